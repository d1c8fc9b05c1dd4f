#pragma once

#include <string>

namespace sintrel::datagen {

// printf-style formatting into a string; the data files are fixed-column
// text, so every number goes through one of these formats.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sintrel::datagen
