#pragma once

#include <optional>
#include <string>
#include <string_view>

// A settings file is 8-bit text. A file saved as UTF-16 (as some editors do
// on Windows) holds a NUL byte beside every ASCII character, so no key of it
// would ever be found: such a file is refused, not read as an empty one.
namespace korvane {

// Why the bytes are not 8-bit text: a UTF-16 byte order mark (FF FE or
// FE FF) at the start, or a NUL byte anywhere. Nothing when they are text.
std::optional<std::string> NonTextReason(std::string_view bytes);

}  // namespace korvane
