// The word filter: fifteen words removed in their order, one pass each, nothing in their place.
#include <gtest/gtest.h>

#include <string>

#include "chat/word_filter.h"

namespace {

TEST(WordFilter, RemovesItsWordsInOrderOnePassEach) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"大家好", "大家好"},
        {"他妈的，真臭", "，真臭"},
        {"Shit and FUCK stay, shit and fuck go", "Shit and FUCK stay,  and  go"},
        // A removal that forms the word again leaves it: one pass per word.
        {"他妈他妈的的", "他妈的"},
        {"ffuckuck", "fuck"},
        // A removal that forms a later word lets that word go too.
        {"色淫情", ""},
        // The longer word goes first and leaves nothing behind.
        {"婊子养的", ""},
        {"婊子养", "养"},
        // No word boundaries.
        {"黄色的书", "的书"},
        {"shitty", "ty"},
        // Characters after a NUL character are filtered like any others.
        {"a\0shit b"s, "a\0 b"s},
        {"她妈的它妈的他妈的", ""},
    };
    for (const auto& [text, filtered] : cases)
        EXPECT_EQ(FilterChat(text), filtered) << text;
}

}  // namespace
