#include "gui/forms/simulation_output_tail.h"

#include <fstream>
#include <system_error>
#include <utility>

namespace korvane {

OutputFileTail::OutputFileTail(std::filesystem::path path) : path_(std::move(path)) {}

void OutputFileTail::ReadGrowth() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (error) return;  // not there yet
    if (size < offset_) {
        // Written anew from its start: what was kept back belongs to the old text.
        offset_ = 0;
        pending_.clear();
    }
    if (size == offset_) return;
    std::ifstream file(path_, std::ios::binary);
    if (!file) return;
    file.seekg(static_cast<std::streamoff>(offset_));
    std::string added(static_cast<std::size_t>(size - offset_), '\0');
    file.read(added.data(), static_cast<std::streamsize>(added.size()));
    added.resize(static_cast<std::size_t>(file.gcount()));
    offset_ += added.size();
    pending_ += added;
}

std::string OutputFileTail::ReadNewLines() {
    ReadGrowth();
    const std::size_t last_line_end = pending_.rfind('\n');
    if (last_line_end == std::string::npos) return {};
    std::string lines = pending_.substr(0, last_line_end + 1);
    pending_.erase(0, last_line_end + 1);
    return lines;
}

std::string OutputFileTail::ReadRest() {
    ReadGrowth();
    return std::exchange(pending_, std::string());
}

}  // namespace korvane
