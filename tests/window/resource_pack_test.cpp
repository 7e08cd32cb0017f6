// The resource pack's index: what a key and a picture number find in a pack written by the
// pack's own writer, a pack with a key twice, a damaged pack and bytes that are no pack.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window/resource_pack.h"

namespace {

// Copies only the characters, with no terminating zero, so "" becomes an empty vector and is
// stored as an entry without data.
std::vector<uint8_t> Data(const std::string& text) {
    return {text.begin(), text.end()};
}

// The stored data as text; "-" when the look-up finds nothing.
std::string Text(std::optional<std::span<const uint8_t>> found) {
    if (!found) return "-";
    // A span owns no bytes, so they are copied into a string here. An empty span gives "", which
    // keeps an entry without data distinct from the "-" of a miss.
    return {found->begin(), found->end()};
}

// The order matters: "seven" has to be added before "second seven" for the duplicate case to hold.
// Several keys are near misses of one another: number 7 must not pick up "GIF/007", and number 8
// of "GIF" must miss although "GIFS/8" is stored.
std::vector<uint8_t> SamplePack() {
    respack::Writer w;
    for (auto [key, data] : std::initializer_list<std::pair<const char*, const char*>>{
             {"GIF/7", "seven"},
             {"ART/Score/Picture", "art"},
             {"GIF/7", "second seven"},
             {"GIF/007", "padded"},
             {"GIF/0", ""},
             {"GIF/32767", "last"},
             {"GIF/32768", "beyond"},
             {"GIF/-1", "negative"},
             {"GIF/", "no number"},
             {"GIFS/8", "other type"},
             {"JPEG/7", "jpeg"},
         }) {
        w.Add(key, Data(data));
    }
    return w.Bytes();
}

TEST(ResourcePackIndex, NumbersAndKeysFindWhatWasStored) {
    const std::vector<uint8_t> pack = SamplePack();
    const respack::Index index(pack);
    struct Case {
        const char* type;
        int32_t id;
        const char* want;
    };
    // INT32_MIN has no positive counterpart in 32 bits, so a look-up that negated the number to
    // write its digits would overflow on it.
    const Case numbered[] = {
        {"GIF", 7, "seven"},  // a key stored twice: the first holds
        {"GIF", 0, ""},       // stored with no data: found, empty
        {"GIF", 32767, "last"},
        {"GIF", 32768, "beyond"},
        {"GIF", -1, "negative"},
        {"GIF", 8, "-"},
        {"GIF", 6, "-"},
        {"GIF", 40000, "-"},
        {"GIF", INT32_MIN, "-"},
        {"JPEG", 7, "jpeg"},
        {"GIFS", 8, "other type"},
        {"JPEG", 8, "-"},
        {"", 7, "-"},
    };
    for (const Case& k : numbered)
        EXPECT_EQ(Text(index.FindNumbered(k.type, k.id)), k.want) << k.type << " " << k.id;
    // Look-up by key takes the text exactly as stored: "GIF/007" is found with its zeros, while
    // "ART/Score", only the beginning of a stored key, finds nothing.
    const std::pair<const char*, const char*> keyed[] = {
        {"ART/Score/Picture", "art"}, {"GIF/007", "padded"}, {"GIF/", "no number"},
        {"GIF/7", "seven"},           {"ART/Score", "-"},    {"", "-"},
    };
    for (auto [key, want] : keyed)
        EXPECT_EQ(Text(index.Find(key)), want) << key;
}

TEST(ResourcePackIndex, ADamagedPackKeepsTheEntriesBeforeTheDamage) {
    respack::Writer w;
    w.Add("GIF/1", Data("one"));
    w.Add("GIF/2", Data("two"));
    w.Add("GIF/3", Data("three"));
    const std::vector<uint8_t> whole = w.Bytes();
    std::vector<uint8_t> otherMagic = whole;
    // Byte 6 lies within the eight bytes of the magic; the change is made in a copy, so the cases
    // cut from the whole pack keep a good one.
    otherMagic[6] = '2';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* want1;
        const char* want2;
        const char* want3;
    };
    // An entry cut short counts as missing: with two bytes gone, "three" must give "-" and not
    // "thr". The 13 depends on the lengths of the last key and data and on the writer's layout, so
    // a change to any of them moves that cut.
    const Case cases[] = {
        {"whole", whole, "one", "two", "three"},
        {"cut in the last data", {whole.begin(), whole.end() - 2}, "one", "two", "-"},
        {"cut in the last key", {whole.begin(), whole.end() - 13}, "one", "two", "-"},
        {"magic only", {whole.begin(), whole.begin() + 8}, "-", "-", "-"},
        {"cut in the magic", {whole.begin(), whole.begin() + 5}, "-", "-", "-"},
        {"no bytes", {}, "-", "-", "-"},
        {"another magic", otherMagic, "-", "-", "-"},
    };
    for (const Case& k : cases) {
        const respack::Index index(k.bytes);
        EXPECT_EQ(Text(index.FindNumbered("GIF", 1)), k.want1) << k.what;
        EXPECT_EQ(Text(index.FindNumbered("GIF", 2)), k.want2) << k.what;
        EXPECT_EQ(Text(index.FindNumbered("GIF", 3)), k.want3) << k.what;
    }
}

}  // namespace
