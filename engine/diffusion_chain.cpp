#include "engine/diffusion_chain.h"

#include <stdexcept>
#include <string>

namespace sintrel {

DiffusionChain::DiffusionChain(std::span<const double> thickness_atoms_cm2,
                               std::span<const double> coefficient_atoms2_cm4) {
    if (thickness_atoms_cm2.size() != coefficient_atoms2_cm4.size()) {
        throw std::invalid_argument(
            "diffusion chain: " + std::to_string(thickness_atoms_cm2.size()) + " thicknesses but " +
            std::to_string(coefficient_atoms2_cm4.size()) + " coefficients");
    }
    for (std::size_t slab = 0; slab < thickness_atoms_cm2.size(); ++slab) {
        if (!(thickness_atoms_cm2[slab] > 0.0)) continue;
        if (!members_.empty()) {
            // The lower slab's coefficient over the two thicknesses.
            const double weight =
                coefficient_atoms2_cm4[slab] / (thickness_.back() + thickness_atoms_cm2[slab]);
            weight_.push_back(weight);
            if (weight != 0.0) still_ = false;
        }
        members_.push_back(static_cast<int>(slab));
        thickness_.push_back(thickness_atoms_cm2[slab]);
    }

    // Forward elimination of the matrix, the same for every profile.
    const std::size_t count = members_.size();
    pivot_.resize(count);
    upper_ratio_.resize(count);
    for (std::size_t m = 0; m < count; ++m) {
        const double above = m > 0 ? weight_[m - 1] : 0.0;
        const double below = m + 1 < count ? weight_[m] : 0.0;
        const double diagonal = thickness_[m] + above + below;
        pivot_[m] = m > 0 ? diagonal - above * upper_ratio_[m - 1] : diagonal;
        upper_ratio_[m] = below / pivot_[m];
    }
}

void DiffusionChain::advance(std::span<double> profile) const {
    if (still_) return;
    const std::size_t count = members_.size();
    std::vector<double> eliminated(count);
    for (std::size_t m = 0; m < count; ++m) {
        const double value = profile[members_[m]];
        const double above = m > 0 ? weight_[m - 1] : 0.0;
        const double below = m + 1 < count ? weight_[m] : 0.0;
        double right_side = (thickness_[m] - above - below) * value;
        if (m > 0) right_side += above * profile[members_[m - 1]];
        if (m + 1 < count) right_side += below * profile[members_[m + 1]];
        if (m > 0) right_side += above * eliminated[m - 1];
        eliminated[m] = right_side / pivot_[m];
    }
    for (std::size_t m = count; m-- > 0;) {
        double value = eliminated[m];
        if (m + 1 < count) value += upper_ratio_[m] * profile[members_[m + 1]];
        profile[members_[m]] = value;
    }
}

}  // namespace sintrel
