#pragma once

#include <optional>
#include <string>
#include <string_view>

// The names of fit parameters, as job files and the Fit window give them:
//
//   layerN.thickness       areal density of layer N (from the surface, 1 up),
//                          1E15 atoms/cm2; the layer's slabs keep their
//                          proportions
//   layerN.fraction.El     atom fraction of element El in layer N; the
//                          layer's other elements share the rest in their
//                          proportions
//   calibration.gain       keV per channel
//   calibration.offset     channel of zero energy
//   resolution             detector resolution: keV FWHM (RBS), dE/E (MEIS,
//                          toroidal analyser)
//   charge                 dose, uC (with the solid angle held, the product
//                          charge x solid angle)
//   energy                 incident energy, keV
//
// The detector and beam parameters may carry a prefix "spectrumK." (K from
// 1) to apply to one spectrum of the fit only; without it they apply to
// every spectrum, which then share one value.
namespace korvane::fit {

enum class ParameterKind {
    LayerThickness,
    LayerFraction,
    CalibrationGain,
    CalibrationOffset,
    Resolution,
    Charge,
    Energy,
};

struct ParameterName {
    ParameterKind kind = ParameterKind::Charge;
    int layer = -1;               // 0-based layer row (layer parameters)
    std::string element;          // element name (fractions)
    std::optional<int> spectrum;  // 0-based spectrum; none: every spectrum

    friend bool operator==(const ParameterName&, const ParameterName&) = default;
};

// Reads a parameter name. Throws FitError naming the text when it is none of
// the forms above.
ParameterName ParseParameterName(std::string_view text);

// The name as it is written (ParseParameterName gives it back).
std::string ParameterNameText(const ParameterName& name);

// True for the parameters of the target, shared by every spectrum.
bool IsTargetParameter(ParameterKind kind);

// The unit shown beside a value ("1E15 atoms/cm2", "keV/channel", ...).
std::string_view ParameterUnit(ParameterKind kind);

}  // namespace korvane::fit
