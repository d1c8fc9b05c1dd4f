#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The name of an exported file: the type chosen in a save dialog supplies
// the extension when the name typed has none.
namespace korvane {

// The extension a dialog filter stands for, without the dot: "svg" for
// "*.svg (Scalable Vector Graphics) (*.svg)" (the last "*.ext" pattern in
// parentheses); empty for a filter without one ("(*)").
std::string FilterSuffix(std::string_view filter);

// The name typed, with "." + suffix added when it has no extension of its
// own (and a suffix is given).
std::filesystem::path WithTypeSuffix(const std::filesystem::path& typed, std::string_view suffix);

// "<file>  already exists.\nDo you want to replace it?"
std::string ReplaceFileQuestion(const std::filesystem::path& path);

}  // namespace korvane
