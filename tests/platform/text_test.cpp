// Characters, the GBK code page, display columns and number conversions.
#include <gtest/gtest.h>

#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

TEST(Text, CharactersOfUtf8) {
    // The three UTF-8 bytes of 中 count as one character, so five bytes give 3.
    EXPECT_EQ(plat::CharCount("a中b"), 3u);
    EXPECT_EQ(plat::LeftChars("中文abc", 2), "中文");
    // The start is counted from zero: 1 skips 中, and two characters follow from there.
    EXPECT_EQ(plat::MidChars("中文abc", 1, 2), "文a");
    EXPECT_EQ(plat::CharCode("啊"), 0x554A);
    EXPECT_EQ(plat::CharFromCode(0x554A), "啊");
    EXPECT_EQ(plat::CharCount(std::string("\xFF\xFE", 2)), 2u);  // stray bytes count one each
}

TEST(Text, GbkRoundTrip) {
    std::vector<uint8_t> gbk = plat::Utf8ToGbk("A啊B");
    EXPECT_EQ(gbk, (std::vector<uint8_t>{0x41, 0xB0, 0xA1, 0x42}));
    EXPECT_EQ(plat::GbkToUtf8(gbk), "A啊B");
    // The code puts the lead byte high and the second byte low: 0xB0, 0xA1 above become 0xB0A1.
    EXPECT_EQ(plat::GbkCode("啊"), 0xB0A1);
    EXPECT_EQ(plat::CharFromGbkCode(0xB0A1), "啊");
    EXPECT_EQ(plat::Utf8ToGbk("😀"), (std::vector<uint8_t>{'?'}));  // not in the code page
    // A lead byte without its second byte decodes to the replacement character.
    EXPECT_EQ(plat::GbkToUtf8(std::vector<uint8_t>{0x41, 0xB0}), "A\xEF\xBF\xBD");
}

TEST(Text, DisplayColumns) {
    EXPECT_EQ(plat::DisplayColumns("ab中"), 4u);
    EXPECT_EQ(plat::DisplayColumns("😀"), 1u);  // shown as "?"
}

TEST(Text, TrimRemovesSpacesOnly) {
    EXPECT_EQ(plat::Trim("  a b  "), "a b");
    EXPECT_EQ(plat::Trim("\ta\t"), "\ta\t");
}

struct IntCase {
    const char* text;
    int expected;  // 99999 marks an error
    int errorCode;
};

TEST(Convert, SixteenBitWholeNumbers) {
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4), and &HFFFF is read as a sixteen-bit
    // pattern, hence -1. A number out of range raises 6; text that is not wholly a number raises
    // 13.
    const IntCase cases[] = {
        {"12", 12, 0},    {" 12 ", 12, 0},      {"-32768", -32768, 0}, {"32767", 32767, 0},
        {"2.5", 2, 0},    {"3.5", 4, 0},        {"-2.5", -2, 0},       {"1e2", 100, 0},
        {"&HFF", 255, 0}, {"&HFFFF", -1, 0},    {"32768", 99999, 6},   {"abc", 99999, 13},
        {"", 99999, 13},  {"12abc", 99999, 13}, {"1 2", 99999, 13},
    };
    for (const auto& c : cases) {
        if (c.errorCode == 0) {
            EXPECT_EQ(plat::ToInt16(c.text), c.expected) << c.text;
        } else {
            try {
                plat::ToInt16(c.text);
                // Reached only when nothing was thrown; without it a wrongly accepted text would
                // pass unnoticed.
                ADD_FAILURE() << c.text << " converted";
            } catch (const plat::RuntimeError& e) {
                EXPECT_EQ(e.Code(), c.errorCode) << c.text;
            }
        }
    }
}

TEST(Convert, LeadingNumberReadsWhatItCan) {
    EXPECT_EQ(plat::LeadingNumber("1abc"), 1);
    // Blanks are skipped even between digits, so this gives 12, while ToInt16 refuses "1 2" with
    // error 13.
    EXPECT_EQ(plat::LeadingNumber(" 1 2"), 12);
    EXPECT_EQ(plat::LeadingNumber("abc"), 0);
    EXPECT_EQ(plat::LeadingNumber("-3.5x"), -3.5);
}

}  // namespace
