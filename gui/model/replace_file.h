#pragma once

#include <filesystem>
#include <string_view>

namespace korvane {

// Writes the text to a temporary file beside `path` and then renames it over
// `path`, so that readers see either the old file or the whole new one.
// Throws std::filesystem::filesystem_error when it cannot; the temporary file
// is then removed and `path` is untouched.
void ReplaceFileWithText(const std::filesystem::path& path, std::string_view text);

}  // namespace korvane
