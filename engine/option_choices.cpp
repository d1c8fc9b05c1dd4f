#include "engine/option_choices.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace sintrel {

SpectrometerMode spectrometer_mode(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, SpectrometerMode>, 4> kChoices{{
        {"MEIS", SpectrometerMode::Meis},
        {"RBS", SpectrometerMode::Rbs},
        {"SORIS", SpectrometerMode::Soris},
        {"CAICISS", SpectrometerMode::Caiciss},
    }};
    return option_choice(options.mode, kChoices, "mode");
}

ChargeTreatment charge_treatment(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, ChargeTreatment>, 4> kChoices{{
        {"EXCON", ChargeTreatment::ChargeExchange},
        {"EXCOFF", ChargeTreatment::AllCharged},
        {"FFIX", ChargeTreatment::FixedFraction},
        {"FENG", ChargeTreatment::EnergyDependent},
    }};
    return option_choice(options.charge, kChoices, "charge treatment");
}

PeakShape peak_shape(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, PeakShape>, 2> kChoices{{
        {"AGAUS", PeakShape::AsymmetricGaussian},
        {"EMG", PeakShape::ExponentiallyModifiedGaussian},
    }};
    return option_choice(options.peak_shape, kChoices, "peak shape");
}

SolidAngleTreatment solid_angle_treatment(const RunOptions& options) {
    static constexpr std::array<std::pair<std::string_view, SolidAngleTreatment>, 2> kChoices{{
        {"LSLDANG", SolidAngleTreatment::LargeDisc},
        {"ONESLD", SolidAngleTreatment::SinglePoint},
    }};
    return option_choice(options.solid_angle, kChoices, "solid angle");
}

}  // namespace sintrel
