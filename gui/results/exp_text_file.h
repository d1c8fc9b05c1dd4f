#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Measured spectra are read as whole lines. A line of any length is read
// whole, as one line (never cut into pieces): its fields are then bounded by
// the splitter (at most 20 fields of at most kMaxWordLength characters), so an overlong
// title or comment line stays one header line.
namespace korvane {

// The lines of a text file without their line ends ("\n", or "\r\n" as
// Windows writes them). A last line without a line end is a line; an empty
// file has none. Throws ExpDataError naming the file when it cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path);

// Writes the text as the file's whole content, replacing the file. Throws
// ExpDataError naming the file when it cannot be written; the old file is
// then left as it was.
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace korvane
