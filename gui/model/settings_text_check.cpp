#include "gui/model/settings_text_check.h"

namespace korvane {
namespace {

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr char kNul = '\0';

}  // namespace

std::optional<std::string> NonTextReason(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
        return "it is UTF-16 text (it begins with a UTF-16 byte order mark); save it as plain "
               "8-bit text";
    }
    const std::size_t nul = bytes.find(kNul);
    if (nul != std::string_view::npos) {
        return "it is not plain 8-bit text (byte " + std::to_string(nul + 1) +
               " is a NUL byte, as in UTF-16 text or binary data)";
    }
    return std::nullopt;
}

}  // namespace korvane
