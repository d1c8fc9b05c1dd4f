#include "gui/model/settings_document.h"

#include "gui/model/number_text.h"
#include "gui/model/split_words.h"

namespace korvane {

std::string_view SettingsLine::Word(std::size_t index) const {
    return index < words_.size() ? std::string_view(words_[index]) : std::string_view{};
}

std::string SettingsLine::Text(std::size_t index) const {
    const std::string_view word = Word(index);
    return word == kEmptyTextMarker ? std::string{} : std::string(word);
}

std::int64_t SettingsLine::Integer(std::size_t index) const {
    return LeadingInteger(Word(index));
}

SettingsDocument SettingsDocument::Parse(std::string_view text) {
    SettingsDocument document;
    while (!text.empty()) {
        std::size_t length = text.find('\n');
        length = length == std::string_view::npos ? text.size() : length + 1;
        std::string_view line = text.substr(0, length);
        text.remove_prefix(length);
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        }
        document.AddLine(SplitWords(line));
    }
    return document;
}

void SettingsDocument::AddLine(std::vector<std::string> words) {
    if (words.empty()) return;
    lines_.emplace_back(std::move(words));
}

const SettingsLine* SettingsDocument::Last(std::string_view key) const {
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
        if (line->Key() == key) return &*line;
    }
    return nullptr;
}

std::vector<const SettingsLine*> SettingsDocument::All(std::string_view key) const {
    std::vector<const SettingsLine*> found;
    for (const SettingsLine& line : lines_) {
        if (line.Key() == key) found.push_back(&line);
    }
    return found;
}

}  // namespace korvane
