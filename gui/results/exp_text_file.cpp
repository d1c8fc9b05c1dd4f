#include "gui/results/exp_text_file.h"

#include <fstream>

#include "gui/model/replace_file.h"
#include "gui/results/exp_fields.h"

namespace korvane {

std::vector<std::string> ReadTextLines(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ExpDataError("Cannot open " + path.string() + " for reading");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (file.bad()) throw ExpDataError("Cannot read " + path.string());
    return lines;
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    // Readers see either the old file or the whole new one.
    try {
        ReplaceFileWithText(path, text);
    } catch (const std::filesystem::filesystem_error& error) {
        throw ExpDataError("Cannot write " + path.string() + ": " + error.code().message());
    }
}

}  // namespace korvane
