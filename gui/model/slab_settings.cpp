#include "gui/model/slab_settings.h"

namespace korvane {
namespace {

constexpr std::size_t kAutoSlabsKeyWidth = 18;
constexpr std::string_view kOnWord = "1";
constexpr std::string_view kOffWord = "0";

}  // namespace

void WriteAutoSlabs(bool automatic, SettingsTextWriter& writer) {
    writer.Line(kAutoSlabsKey, kAutoSlabsKeyWidth, {automatic ? kOnWord : kOffWord});
}

bool ReadAutoSlabs(const SettingsDocument& document) {
    const SettingsLine* line = document.Last(kAutoSlabsKey);
    return line != nullptr && line->Word(1) == kOnWord;
}

}  // namespace korvane
