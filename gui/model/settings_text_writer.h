#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Builds the text of a settings file line by line: a key left-aligned in a
// fixed field, then its values separated by blanks.
namespace korvane {

// A value as it is written so that the word splitter gives it back whole:
// an empty text becomes the empty-text marker, line ends and other control
// characters become blanks, double quotes (which no value can carry) become
// single quotes, and a value with a blank, tab or "|" is put in quotes.
std::string EncodeSettingsValue(std::string_view text);

class SettingsTextWriter {
public:
    SettingsTextWriter() = default;
    // A writer for a file in that folder: lines that name other files name
    // them relative to it.
    explicit SettingsTextWriter(std::filesystem::path destination_folder)
        : destination_folder_(std::move(destination_folder)) {}

    // The folder of the file being written (empty when not known).
    const std::filesystem::path& DestinationFolder() const { return destination_folder_; }

    // key, padded with blanks to key_width characters (at least one blank),
    // then the encoded values separated by single blanks, then "\n".
    void Line(std::string_view key, std::size_t key_width,
              std::initializer_list<std::string_view> values);
    void Line(std::string_view key, std::size_t key_width, const std::vector<std::string>& values);

    // Words written as they stand, for texts whose blanks separate words that
    // the readers expect apart (a composition cell "Si 1.0" is a name and an
    // amount). Line ends and other control characters become blanks, so the
    // line stays one line; an empty text becomes the empty-text marker.
    void VerbatimLine(std::string_view key, std::size_t key_width, std::string_view words);

    // A text value that is always written in quotes (the note).
    void QuotedLine(std::string_view key, std::size_t key_width, std::string_view value);

    const std::string& Text() const { return text_; }

private:
    void BeginLine(std::string_view key, std::size_t key_width);
    void AppendValue(std::string_view value, bool first);

    std::filesystem::path destination_folder_;
    std::string text_;
};

}  // namespace korvane
