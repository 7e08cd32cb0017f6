// A small stand-in for libFuzzer's main, for compilers without it: runs every seed file named on
// the command line (or found in a named folder), then -runs=N mutations of them made from a
// generator seeded with -seed=S. A crash or a sanitizer report ends the run, as in libFuzzer; a
// single file given alone is run once, to reproduce a finding.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

void Run(const Bytes& b) {
    LLVMFuzzerTestOneInput(b.data(), b.size());
}

// Bytes that parsers of this program treat specially.
constexpr uint8_t kInteresting[] = {0,   1,    '$',  ' ',  '0', '9', '-',
                                    '.', 0x7F, 0x80, 0xFF, 18,  19,  3};

Bytes Mutate(Bytes b, const std::vector<Bytes>& seeds, std::mt19937& rng, size_t maxLen) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : size_t{rng() % n}; };
    int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 7) {
            case 0:  // flip a bit
                if (!b.empty()) b[pick(b.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:  // a random byte
                if (!b.empty()) b[pick(b.size())] = static_cast<uint8_t>(rng());
                break;
            case 2:  // an interesting byte
                if (!b.empty()) b[pick(b.size())] = kInteresting[pick(std::size(kInteresting))];
                break;
            case 3:  // insert a byte
                b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)),
                         kInteresting[pick(std::size(kInteresting))]);
                break;
            case 4:  // delete a run
                if (!b.empty()) {
                    size_t at = pick(b.size());
                    size_t n = 1 + pick(std::min<size_t>(16, b.size() - at));
                    b.erase(b.begin() + static_cast<long>(at),
                            b.begin() + static_cast<long>(at + n));
                }
                break;
            case 5:  // duplicate a run
                if (!b.empty()) {
                    size_t at = pick(b.size());
                    size_t n = 1 + pick(std::min<size_t>(300, b.size() - at));
                    Bytes run(b.begin() + static_cast<long>(at),
                              b.begin() + static_cast<long>(at + n));
                    b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), run.begin(),
                             run.end());
                }
                break;
            default:  // splice with another seed
                if (!seeds.empty()) {
                    const Bytes& other = seeds[pick(seeds.size())];
                    size_t cut = pick(b.size() + 1);
                    size_t from = pick(other.size() + 1);
                    b.resize(cut);
                    b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
                }
                break;
        }
    }
    if (b.size() > maxLen) b.resize(maxLen);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    unsigned seed = 1;
    size_t maxLen = 4096;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("-runs=", 0) == 0) {
            runs = std::atol(a.c_str() + 6);
        } else if (a.rfind("-seed=", 0) == 0) {
            seed = static_cast<unsigned>(std::atol(a.c_str() + 6));
        } else if (a.rfind("-max_len=", 0) == 0) {
            maxLen = static_cast<size_t>(std::atol(a.c_str() + 9));
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "ignoring option %s\n", a.c_str());
        } else {
            inputs.emplace_back(a);
        }
    }
    // One file alone: reproduce it.
    if (inputs.size() == 1 && std::filesystem::is_regular_file(inputs[0])) {
        Run(test::ReadBytes(inputs[0]));
        std::printf("ran %s\n", inputs[0].c_str());
        return 0;
    }
    std::vector<Bytes> seeds;
    for (const auto& in : inputs) {
        if (std::filesystem::is_directory(in)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(in)) {
                if (e.is_regular_file()) files.push_back(e.path());
            }
            std::sort(files.begin(), files.end());  // the same order on every machine
            for (const auto& f : files)
                seeds.push_back(test::ReadBytes(f));
        } else if (std::filesystem::is_regular_file(in)) {
            seeds.push_back(test::ReadBytes(in));
        }
    }
    Run(Bytes{});
    for (const Bytes& s : seeds)
        Run(s);
    std::mt19937 rng(seed);
    for (long r = 0; r < runs; ++r) {
        Bytes base = seeds.empty() ? Bytes{} : seeds[rng() % seeds.size()];
        Run(Mutate(std::move(base), seeds, rng, maxLen));
    }
    std::printf("done: %zu seeds, %ld runs\n", seeds.size(), runs);
    return 0;
}
