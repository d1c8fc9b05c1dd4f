/*
 * printf-style helpers for fixed-column text. format measures the output with a first vsnprintf
 * call on a copy of the arguments, then writes into a string of that size; aligned_columns builds
 * padded rows from format.
 */
#include "tools/datagen/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace sintrel::datagen {

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    // The first vsnprintf call uses up its va_list, so the measuring pass needs a copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        throw std::runtime_error(std::string("cannot format with pattern ") + pattern);
    }
    // The extra byte holds the terminating null that vsnprintf writes; the resize below removes
    // it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), pattern, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string aligned_columns(const std::vector<std::string>& words, int width) {
    std::string line;
    // "%*s" takes the width from the argument list, which right-pads each word to width characters
    // after one blank.
    for (const std::string& word : words) line += format(" %*s", width, word.c_str());
    return line;
}

}  // namespace sintrel::datagen
