#include "gui/model/split_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

using Words = std::vector<std::string>;

TEST(SplitWords, SeparatorsAndQuotes) {
    struct Case {
        const char* line;
        Words words;
    };
    const Case cases[] = {
        {"Mode            0", {"Mode", "0"}},
        {"a\tb|c  d", {"a", "b", "c", "d"}},
        {"  lead and trail  ", {"lead", "and", "trail"}},
        {"||a||", {"a"}},
        {"", {}},
        {" \t| ", {}},
        {"Note            \"two words\"", {"Note", "two words"}},
        {"Note \"tab\tand|bar\"", {"Note", "tab\tand|bar"}},
        {"Note \"\"", {"Note", ""}},
        {"Note \"(null)\"", {"Note", "(null)"}},
        {"abc\"def ghi\"", {"abc", "def ghi"}},  // a quote ends the word before it
        {"\"one\"two", {"one", "two"}},          // the closing quote ends the word
        {"key \"never closed", {"key", "never closed"}},
        {"x \"a\" \"b c\" d", {"x", "a", "b c", "d"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitWords(c.line), c.words) << c.line;
}

TEST(SplitWords, AtMostTwentyWords) {
    std::string line;
    for (int i = 0; i < 30; ++i) line.append("w").append(std::to_string(i)).append(" ");
    const Words words = SplitWords(line);
    ASSERT_EQ(words.size(), kMaxWordsPerLine);
    EXPECT_EQ(words.front(), "w0");
    EXPECT_EQ(words.back(), "w19");
}

TEST(SplitWords, LongWordsAreCutAtTheWordLength) {
    const std::string long_word(kMaxWordLength + 300, 'x');
    const Words words =
        SplitWords("key " + long_word + " next \"" + std::string(kMaxWordLength + 1, 'q') + "\"");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1], std::string(kMaxWordLength, 'x'));
    EXPECT_EQ(words[2], "next");
    EXPECT_EQ(words[3], std::string(kMaxWordLength, 'q'));
}

TEST(SplitWords, ANumberOfHundredsOfDigitsKeepsThemAll) {
    // "%f" of -1E308: 316 characters, which a cut at 79 made -1E77.
    const std::string lowest(316 - 7, '1');
    const std::string value = "-" + lowest + ".000000";
    const Words words = SplitWords("Eng " + value + " " + value);
    EXPECT_EQ(words, (Words{"Eng", value, value}));
}

TEST(SplitWords, CutWordsKeepWholeUtf8Characters) {
    // One byte short of the length, then a two-byte character: only one
    // byte would fit.
    const std::string head(kMaxWordLength - 1, 'a');
    const Words words = SplitWords(head + "\xC3\xA9" + "bc");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], head);
    // Exactly fitting: two bytes short and the two-byte character.
    const std::string shorter(kMaxWordLength - 2, 'a');
    const Words fitting = SplitWords(shorter + "\xC3\xA9" + "zz");
    EXPECT_EQ(fitting[0], shorter + "\xC3\xA9");
}

}  // namespace
}  // namespace korvane
