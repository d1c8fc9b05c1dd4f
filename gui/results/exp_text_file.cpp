#include "gui/results/exp_text_file.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "gui/results/exp_fields.h"

namespace korvane {
namespace {

// A name beside the target that no other writer uses at the same moment.
std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    std::random_device random;
    std::ostringstream suffix;
    suffix << ".tmp" << std::hex << random() << random();
    std::filesystem::path temporary = path;
    temporary += suffix.str();
    return temporary;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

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
    // The text goes to a new file beside the old one, which is then renamed
    // over it, so a failed write leaves the old file whole.
    const std::filesystem::path temporary = TemporarySibling(path);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) throw ExpDataError("Cannot open " + path.string() + " for writing");
        file << text;
        file.close();
        if (!file) {
            RemoveQuietly(temporary);
            throw ExpDataError("Cannot write " + path.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        RemoveQuietly(temporary);
        throw ExpDataError("Cannot write " + path.string() + ": " + error.message());
    }
}

}  // namespace korvane
