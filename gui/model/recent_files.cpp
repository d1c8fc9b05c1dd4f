#include "gui/model/recent_files.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace korvane {

std::vector<std::filesystem::path> WithRecentFile(std::vector<std::filesystem::path> list,
                                                  const std::filesystem::path& file) {
    const std::filesystem::path entry = file.lexically_normal();
    std::erase(list, entry);
    list.insert(list.begin(), entry);
    if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
    return list;
}

std::vector<std::filesystem::path> ReadRecentFiles(const std::filesystem::path& list_file) {
    std::vector<std::filesystem::path> list;
    std::ifstream file(list_file);
    for (std::string line; list.size() < kRecentFileCount && std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) list.emplace_back(line);
    }
    return list;
}

bool WriteRecentFiles(const std::filesystem::path& list_file,
                      const std::vector<std::filesystem::path>& list) {
    std::ofstream file(list_file, std::ios::trunc);
    for (const std::filesystem::path& entry : list) file << entry.string() << "\n";
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace korvane
