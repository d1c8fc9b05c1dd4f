#include "gui/results/yield_scale.h"

#include "gui/model/number_text.h"

namespace korvane {

YieldScale YieldScaleFrom(const ScaleSettingTexts& setting) {
    if (!setting.on) return YieldScale{};
    return YieldScale{.factor = ParseReal(setting.factor),
                      .energy_position_keV = ParseReal(setting.position)};
}

}  // namespace korvane
