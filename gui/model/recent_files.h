#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

// The settings files the user loaded or saved last, newest first, kept in a
// small text file in the program folder (one path a line).
namespace korvane {

inline constexpr std::size_t kRecentFileCount = 8;
inline constexpr std::string_view kRecentFilesName = "Korvane.recent";

// The list with `file` in front: an earlier entry of the same file goes, and
// the list keeps at most kRecentFileCount entries.
std::vector<std::filesystem::path> WithRecentFile(std::vector<std::filesystem::path> list,
                                                  const std::filesystem::path& file);

// The list a file holds (empty lines passed over, at most kRecentFileCount);
// empty when the file does not exist.
std::vector<std::filesystem::path> ReadRecentFiles(const std::filesystem::path& list_file);

// Writes the list. False when the file cannot be written: the list is a
// convenience, and the program goes on without it.
bool WriteRecentFiles(const std::filesystem::path& list_file,
                      const std::vector<std::filesystem::path>& list);

}  // namespace korvane
