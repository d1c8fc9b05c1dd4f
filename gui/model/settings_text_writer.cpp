#include "gui/model/settings_text_writer.h"

#include "gui/model/settings_document.h"

namespace korvane {
namespace {

constexpr char kQuote = '"';
constexpr char kQuoteReplacement = '\'';

bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code < 32 && c != '\t') || code == 127;
}

bool IsWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == '|';
}

// The value's characters with those that cannot survive a line-based,
// quote-delimited file replaced.
std::string Sanitised(std::string_view text) {
    std::string clean(text);
    for (char& c : clean) {
        if (IsControl(c)) c = ' ';
        if (c == kQuote) c = kQuoteReplacement;
    }
    return clean;
}

}  // namespace

std::string EncodeSettingsValue(std::string_view text) {
    if (text.empty()) return std::string(kEmptyTextMarker);
    std::string clean = Sanitised(text);
    for (char c : clean) {
        if (IsWordSeparator(c)) return kQuote + clean + kQuote;
    }
    return clean;
}

void SettingsTextWriter::BeginLine(std::string_view key, std::size_t key_width) {
    text_.append(key);
    const std::size_t padding = key.size() < key_width ? key_width - key.size() : 1;
    text_.append(padding, ' ');
}

void SettingsTextWriter::AppendValue(std::string_view value, bool first) {
    if (!first) text_.push_back(' ');
    text_.append(EncodeSettingsValue(value));
}

void SettingsTextWriter::Line(std::string_view key, std::size_t key_width,
                              std::initializer_list<std::string_view> values) {
    BeginLine(key, key_width);
    bool first = true;
    for (std::string_view value : values) {
        AppendValue(value, first);
        first = false;
    }
    text_.push_back('\n');
}

void SettingsTextWriter::Line(std::string_view key, std::size_t key_width,
                              const std::vector<std::string>& values) {
    BeginLine(key, key_width);
    bool first = true;
    for (const std::string& value : values) {
        AppendValue(value, first);
        first = false;
    }
    text_.push_back('\n');
}

void SettingsTextWriter::VerbatimLine(std::string_view key, std::size_t key_width,
                                      std::string_view words) {
    BeginLine(key, key_width);
    std::string clean(words.empty() ? kEmptyTextMarker : words);
    for (char& c : clean) {
        if (IsControl(c)) c = ' ';
    }
    text_.append(clean);
    text_.push_back('\n');
}

void SettingsTextWriter::QuotedLine(std::string_view key, std::size_t key_width,
                                    std::string_view value) {
    BeginLine(key, key_width);
    text_.push_back(kQuote);
    text_.append(value.empty() ? std::string(kEmptyTextMarker) : Sanitised(value));
    text_.push_back(kQuote);
    text_.push_back('\n');
}

}  // namespace korvane
