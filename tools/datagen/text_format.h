#pragma once

#include <string>
#include <vector>

namespace sintrel::datagen {

// printf-style formatting into a string; the data files are fixed-column
// text, so every number goes through one of these formats.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The words right-aligned in columns of the given width, each preceded by
// one blank (so that words wider than the column still stay apart).
std::string aligned_columns(const std::vector<std::string>& words, int width);

}  // namespace sintrel::datagen
