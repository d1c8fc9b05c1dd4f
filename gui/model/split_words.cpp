#include "gui/model/split_words.h"

namespace korvane {
namespace {

constexpr char kQuote = '"';

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '|';
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence that starts with this byte (1 for ASCII and
// for bytes that start no valid sequence).
std::size_t Utf8SequenceLength(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0 && byte < 0xF8) return 4;
    if (byte >= 0xE0) return byte < 0xF0 ? 3 : 1;
    if (byte >= 0xC0) return 2;
    return 1;
}

// Drops an incomplete multi-byte character left at the end of a cut word.
void DropPartialCharacter(std::string& word) {
    std::size_t start = word.size();
    while (start > 0 && IsUtf8Continuation(word[start - 1])) --start;
    if (start == 0) return;
    const std::size_t lead = start - 1;
    if (Utf8SequenceLength(word[lead]) > word.size() - lead) word.resize(lead);
}

// Collects the words of one line within the per-line bounds.
class WordCollector {
public:
    void Begin() {
        in_word_ = true;
        truncated_ = false;
        current_.clear();
    }
    void Add(char c) {
        if (current_.size() < kMaxWordLength) {
            current_.push_back(c);
        } else {
            truncated_ = true;
        }
    }
    void End() {
        if (!in_word_) return;
        in_word_ = false;
        if (truncated_) DropPartialCharacter(current_);
        if (words_.size() < kMaxWordsPerLine) words_.push_back(std::move(current_));
        current_.clear();
    }
    bool InWord() const { return in_word_; }
    std::vector<std::string> Take() { return std::move(words_); }

private:
    std::vector<std::string> words_;
    std::string current_;
    bool in_word_ = false;
    bool truncated_ = false;
};

}  // namespace

std::vector<std::string> SplitWords(std::string_view line) {
    WordCollector words;
    bool in_quotes = false;
    for (char c : line) {
        if (in_quotes) {
            if (c == kQuote) {
                in_quotes = false;
                words.End();
            } else {
                words.Add(c);
            }
        } else if (c == kQuote) {
            words.End();
            words.Begin();
            in_quotes = true;
        } else if (IsSeparator(c)) {
            words.End();
        } else {
            if (!words.InWord()) words.Begin();
            words.Add(c);
        }
    }
    words.End();
    return words.Take();
}

}  // namespace korvane
