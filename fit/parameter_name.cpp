#include "fit/parameter_name.h"

#include <charconv>

#include "fit/fit_error.h"

namespace korvane::fit {
namespace {

constexpr std::string_view kLayerPrefix = "layer";
constexpr std::string_view kSpectrumPrefix = "spectrum";
constexpr std::string_view kThicknessWord = "thickness";
constexpr std::string_view kFractionWord = "fraction";

struct NamedKind {
    std::string_view text;
    ParameterKind kind;
};
constexpr NamedKind kDetectorAndBeamNames[] = {
    {"calibration.gain", ParameterKind::CalibrationGain},
    {"calibration.offset", ParameterKind::CalibrationOffset},
    {"resolution", ParameterKind::Resolution},
    {"charge", ParameterKind::Charge},
    {"energy", ParameterKind::Energy},
};

[[noreturn]] void Unknown(std::string_view text) {
    throw FitError("unknown parameter name \"" + std::string(text) +
                   "\" (known: layerN.thickness, layerN.fraction.El, calibration.gain, "
                   "calibration.offset, resolution, charge, energy, each of the last five "
                   "also as spectrumK.<name>)");
}

// The positive whole number that `text` begins with after `prefix`, and the
// rest after the '.' that must follow it.
std::optional<std::pair<int, std::string_view>> NumberedPrefix(std::string_view text,
                                                               std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    text.remove_prefix(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end == text.data() || number < 1) return std::nullopt;
    std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (!rest.starts_with('.')) return std::nullopt;
    rest.remove_prefix(1);
    return std::pair{number, rest};
}

}  // namespace

ParameterName ParseParameterName(std::string_view text) {
    ParameterName name;
    if (const auto layer = NumberedPrefix(text, kLayerPrefix)) {
        name.layer = layer->first - 1;
        std::string_view rest = layer->second;
        if (rest == kThicknessWord) {
            name.kind = ParameterKind::LayerThickness;
            return name;
        }
        if (rest.starts_with(kFractionWord) && rest.size() > kFractionWord.size() + 1 &&
            rest[kFractionWord.size()] == '.') {
            name.kind = ParameterKind::LayerFraction;
            name.element = std::string(rest.substr(kFractionWord.size() + 1));
            return name;
        }
        Unknown(text);
    }
    std::string_view rest = text;
    if (const auto spectrum = NumberedPrefix(text, kSpectrumPrefix)) {
        name.spectrum = spectrum->first - 1;
        rest = spectrum->second;
    }
    for (const NamedKind& named : kDetectorAndBeamNames) {
        if (rest == named.text) {
            name.kind = named.kind;
            return name;
        }
    }
    Unknown(text);
}

std::string ParameterNameText(const ParameterName& name) {
    std::string text;
    if (name.spectrum)
        text = std::string(kSpectrumPrefix) + std::to_string(*name.spectrum + 1) + ".";
    switch (name.kind) {
        case ParameterKind::LayerThickness:
            return std::string(kLayerPrefix) + std::to_string(name.layer + 1) + "." +
                   std::string(kThicknessWord);
        case ParameterKind::LayerFraction:
            return std::string(kLayerPrefix) + std::to_string(name.layer + 1) + "." +
                   std::string(kFractionWord) + "." + name.element;
        default:
            break;
    }
    for (const NamedKind& named : kDetectorAndBeamNames) {
        if (named.kind == name.kind) return text + std::string(named.text);
    }
    return text;
}

bool IsTargetParameter(ParameterKind kind) {
    return kind == ParameterKind::LayerThickness || kind == ParameterKind::LayerFraction;
}

std::string_view ParameterUnit(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::LayerThickness:
            return "1E15 atoms/cm2";
        case ParameterKind::LayerFraction:
            return "atom fraction";
        case ParameterKind::CalibrationGain:
            return "keV/channel";
        case ParameterKind::CalibrationOffset:
            return "channel";
        case ParameterKind::Resolution:
            return "keV FWHM or dE/E";
        case ParameterKind::Charge:
            return "uC";
        case ParameterKind::Energy:
            return "keV";
    }
    return "";
}

}  // namespace korvane::fit
