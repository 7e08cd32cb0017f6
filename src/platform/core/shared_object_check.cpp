#include "platform/core/shared_object_check.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace plat {

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Shdr = ElfW(Shdr);
using Dyn = ElfW(Dyn);

// What this process is made of, which a library it loads must match.
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr unsigned kMachine = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr unsigned kMachine = EM_S390;
#else
#error "the ELF machine number of this processor is not known"
#endif

// A length of `count` elements of `size` bytes, the largest length when it has no room.
uint64_t Length(uint64_t count, uint64_t size) {
    return count > UINT64_MAX / size ? UINT64_MAX : count * size;
}

// The library's file, open for reading, and its size when it was opened.
struct ElfFile {
    int fd;
    uint64_t size;

    bool Holds(uint64_t offset, uint64_t length) const {
        return offset <= size && length <= size - offset;
    }
    // Reads `count` values from `offset`; false when they do not all lie inside the file or
    // cannot be read.
    template <class T>
    bool Read(uint64_t offset, T* into, size_t count) const {
        const uint64_t length = Length(count, sizeof(T));
        if (!Holds(offset, length)) return false;
        auto* bytes = reinterpret_cast<unsigned char*>(into);
        for (uint64_t done = 0; done < length;) {
            const ssize_t n =
                ::pread(fd, bytes + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<uint64_t>(n);
        }
        return true;
    }
    // Why a part of the library does not lie inside the file.
    std::string Past(const std::string& part, uint64_t offset, uint64_t length) const {
        return "the file ends at byte " + std::to_string(size) + ", before the end of its " + part +
               " (" + std::to_string(length) + " bytes from byte " + std::to_string(offset) + ")";
    }
};

// The loaded segments, as the loader maps them: where an address of the library lies in the
// file.
class Loads {
  public:
    explicit Loads(const std::vector<Phdr>& segments) {
        for (const Phdr& s : segments)
            if (s.p_type == PT_LOAD) loads_.push_back(&s);
    }
    bool Empty() const { return loads_.empty(); }
    // The file offset of `length` bytes at the library's address `address`, when a loaded
    // segment holds them all among the bytes it takes from the file.
    std::optional<uint64_t> FileOffset(uint64_t address, uint64_t length) const {
        for (const Phdr* s : loads_) {
            if (address < s->p_vaddr) continue;
            const uint64_t into = address - s->p_vaddr;
            if (into <= s->p_filesz && length <= s->p_filesz - into) return s->p_offset + into;
        }
        return std::nullopt;
    }

  private:
    std::vector<const Phdr*> loads_;
};

// The segments that the loader reads at their address once the library is mapped: the dynamic
// section, the thread-local data's first image, the notes and properties, the unwind table.
bool ReadInMemory(uint32_t type) {
    return type == PT_DYNAMIC || type == PT_TLS || type == PT_NOTE || type == PT_GNU_PROPERTY ||
           type == PT_GNU_EH_FRAME;
}

std::string CheckSectionHeaders(const ElfFile& f, const Ehdr& h) {
    if (h.e_shoff == 0) return {};  // none: the loader reads none
    if (h.e_shentsize != sizeof(Shdr)) {
        return "section headers of " + std::to_string(h.e_shentsize) + " bytes";
    }
    uint64_t count = h.e_shnum;
    if (count == 0) {
        // More headers than the ELF header counts: the first one holds their number.
        Shdr first;
        if (!f.Read(h.e_shoff, &first, 1))
            return f.Past("section headers", h.e_shoff, sizeof first);
        count = first.sh_size;
    }
    const uint64_t length = Length(count, sizeof(Shdr));
    if (!f.Holds(h.e_shoff, length)) return f.Past("section headers", h.e_shoff, length);
    return {};
}

// The tables the dynamic section names, which the loader reads: the tag of the table's address,
// the tag of its length (0: none), and the bytes it has at least.
struct DynamicTable {
    int64_t tag;
    int64_t lengthTag;
    uint64_t least;
};
constexpr DynamicTable kDynamicTables[] = {
    {DT_STRTAB, DT_STRSZ, 1},
    {DT_SYMTAB, 0, sizeof(ElfW(Sym))},
    {DT_HASH, 0, 2 * sizeof(Elf32_Word)},
    {DT_GNU_HASH, 0, 4 * sizeof(Elf32_Word)},
    {DT_RELA, DT_RELASZ, 0},
    {DT_REL, DT_RELSZ, 0},
    {DT_JMPREL, DT_PLTRELSZ, 0},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, 0},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, 0},
    {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, 0},
#ifdef DT_RELR
    {DT_RELR, DT_RELRSZ, 0},
#endif
    {DT_VERSYM, 0, sizeof(ElfW(Half))},
    {DT_VERNEED, 0, sizeof(ElfW(Verneed))},
    {DT_VERDEF, 0, sizeof(ElfW(Verdef))},
    {DT_INIT, 0, 1},
    {DT_FINI, 0, 1},
};

// Whether a tag's value is a name: an offset into the string table.
bool IsName(int64_t tag) {
    return tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH ||
           tag == DT_AUXILIARY || tag == DT_FILTER;
}

// The dynamic section at its address, read until its end, and each table it names.
std::string CheckDynamic(const ElfFile& f, const Loads& loads, const Phdr& dynamic) {
    const std::optional<uint64_t> at = loads.FileOffset(dynamic.p_vaddr, dynamic.p_filesz);
    if (!at) return "its dynamic section outside its loaded segments";
    std::map<int64_t, uint64_t> values;
    std::optional<uint64_t> furthestName;
    bool ended = false;
    constexpr size_t kChunk = 64;
    Dyn chunk[kChunk];
    const uint64_t entries = dynamic.p_filesz / sizeof(Dyn);
    for (uint64_t first = 0; first < entries && !ended;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, entries - first));
        if (!f.Read(*at + first * sizeof(Dyn), chunk, n)) return "its dynamic section unreadable";
        for (size_t k = 0; k < n && !ended; ++k) {
            const Dyn& d = chunk[k];
            ended = d.d_tag == DT_NULL;
            values[d.d_tag] = d.d_un.d_val;
            if (IsName(d.d_tag))
                furthestName = std::max<uint64_t>(furthestName.value_or(0), d.d_un.d_val);
        }
        first += n;
    }
    if (!ended) return "its dynamic section without an end";

    for (const DynamicTable& t : kDynamicTables) {
        const auto address = values.find(t.tag);
        if (address == values.end()) continue;
        uint64_t length = t.least;
        if (t.lengthTag != 0) {
            const auto given = values.find(t.lengthTag);
            length = std::max(length, given == values.end() ? 0 : given->second);
        }
        if (length > 0 && !loads.FileOffset(address->second, length)) {
            return "the table of its dynamic tag " + std::to_string(t.tag) +
                   " outside its loaded segments";
        }
    }
    if (furthestName) {
        // Each name ends inside the string table, whose last byte ends the last name.
        const auto strtab = values.find(DT_STRTAB);
        const auto strsz = values.find(DT_STRSZ);
        if (strtab == values.end() || strsz == values.end() || *furthestName >= strsz->second) {
            return "a name of its dynamic section outside its string table";
        }
        const std::optional<uint64_t> last =
            loads.FileOffset(strtab->second + strsz->second - 1, 1);
        char end = 1;
        if (!last || !f.Read(*last, &end, 1) || end != 0) return "its string table without an end";
    }
    return {};
}

std::string Examine(const ElfFile& f) {
    Ehdr h{};
    const size_t header = static_cast<size_t>(std::min<uint64_t>(f.size, sizeof h));
    if (!f.Read(0, reinterpret_cast<unsigned char*>(&h), header) || header < SELFMAG ||
        std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) {
        return "not an ELF file";
    }
    if (header < sizeof h) return f.Past("ELF header", 0, sizeof h);
    if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kByteOrder) {
        return "another class or byte order (" + std::to_string(h.e_ident[EI_CLASS]) + ", " +
               std::to_string(h.e_ident[EI_DATA]) + ")";
    }
    if (h.e_ident[EI_VERSION] != EV_CURRENT || h.e_version != EV_CURRENT) {
        return "another ELF version";
    }
    if (h.e_machine != kMachine) {
        return "another processor (machine " + std::to_string(h.e_machine) + ")";
    }
    if (h.e_type != ET_DYN) return "not a shared object (type " + std::to_string(h.e_type) + ")";
    if (h.e_phentsize != sizeof(Phdr)) {
        return "program headers of " + std::to_string(h.e_phentsize) + " bytes";
    }
    std::vector<Phdr> segments(h.e_phnum);
    if (!f.Read(h.e_phoff, segments.data(), segments.size())) {
        return f.Past("program headers", h.e_phoff, Length(h.e_phnum, sizeof(Phdr)));
    }
    if (std::string why = CheckSectionHeaders(f, h); !why.empty()) return why;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Phdr& s = segments[i];
        if (s.p_filesz > 0 && !f.Holds(s.p_offset, s.p_filesz)) {
            return f.Past("segment " + std::to_string(i), s.p_offset, s.p_filesz);
        }
    }
    const Loads loads(segments);
    if (loads.Empty()) return "no segment to load";
    for (size_t i = 0; i < segments.size(); ++i) {
        const Phdr& s = segments[i];
        if (ReadInMemory(s.p_type) && s.p_filesz > 0 && !loads.FileOffset(s.p_vaddr, s.p_filesz)) {
            return "its segment " + std::to_string(i) + " outside its loaded segments";
        }
        if (s.p_type == PT_DYNAMIC) {
            if (std::string why = CheckDynamic(f, loads, s); !why.empty()) return why;
        }
    }
    return {};
}

}  // namespace

std::string CheckSharedObject(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "not a regular file";
    return Examine(ElfFile{fd, static_cast<uint64_t>(st.st_size)});
}

}  // namespace plat
