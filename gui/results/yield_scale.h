#pragma once

#include <string>

// The scale marker: yields at low energy are multiplied by a factor so that
// small peaks below a chosen energy become visible beside large ones.
namespace korvane {

// The scale dialog's values as typed.
struct ScaleSettingTexts {
    bool on = false;                // "Setting": "On" / "Off"
    std::string factor = "10";      // "Scale"
    std::string position = "85.0";  // "Energy Position", keV
};

struct YieldScale {
    double factor = 1.0;
    double energy_position_keV = 0.0;

    // A simulated point at or below the position is scaled (85.0 keV with
    // the position at 85.0 is).
    double SimulatedYield(double energy_keV, double yield) const {
        return energy_keV <= energy_position_keV ? yield * factor : yield;
    }
    // An experimental point is scaled only below the position (its smoothed
    // energy exactly at the position is not).
    double ExperimentalYield(double energy_keV, double yield) const {
        return energy_keV < energy_position_keV ? yield * factor : yield;
    }
};

// The scale in force: the typed factor and position when the setting is on,
// otherwise the factor 1 (nothing changes). Throws NumberFormatError when the
// setting is on and a value is not a number.
YieldScale YieldScaleFrom(const ScaleSettingTexts& setting);

}  // namespace korvane
