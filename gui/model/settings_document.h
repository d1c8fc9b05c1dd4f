#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A settings file as its readers see it: lines of words, the first word of a
// line being its key. Readers look up their own keys; unknown keys are simply
// never asked for.
namespace korvane {

// A text that was empty when written.
inline constexpr std::string_view kEmptyTextMarker = "(null)";

class SettingsLine {
public:
    explicit SettingsLine(std::vector<std::string> words) : words_(std::move(words)) {}

    std::string_view Key() const { return words_.empty() ? std::string_view{} : words_.front(); }

    // Word `index` (the key is word 0); empty text when the line is shorter.
    std::string_view Word(std::size_t index) const;

    // Word `index` as a text value: the empty-text marker reads as empty.
    std::string Text(std::size_t index) const;

    // Word `index` read like atol (0 when missing or without digits).
    std::int64_t Integer(std::size_t index) const;

    std::size_t WordCount() const { return words_.size(); }
    const std::vector<std::string>& Words() const { return words_; }

private:
    std::vector<std::string> words_;
};

class SettingsDocument {
public:
    // Splits a whole file: lines end at "\n" (a "\r" before it belongs to the
    // line end). A line is read whole, however long (a value of a few hundred
    // digits keeps them all; no tail of a line is ever taken for a line of its
    // own); its words are bounded by SplitWords. Lines without words are left
    // out.
    static SettingsDocument Parse(std::string_view text);

    void AddLine(std::vector<std::string> words);

    const std::vector<SettingsLine>& Lines() const { return lines_; }

    // The last line with that key, or null: a key given twice takes its last
    // value, as when the lines are applied in order.
    const SettingsLine* Last(std::string_view key) const;

    // Every line with that key, in file order.
    std::vector<const SettingsLine*> All(std::string_view key) const;

private:
    std::vector<SettingsLine> lines_;
};

}  // namespace korvane
