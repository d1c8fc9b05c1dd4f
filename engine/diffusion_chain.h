#pragma once

#include <span>
#include <vector>

namespace sintrel {

// One Crank-Nicolson step of the diffusion equation through a stack of slabs,
// for profiles y (atom fractions, densities) given per slab.
//
// Slab j exchanges with the slab below it through the weight
//   w(j) = k(j+1) / (t(j) + t(j+1)),
// where t is the slab thickness (atoms/cm2) and k the coefficient of the
// lower slab (diffusivity times time step, (atoms/cm2)^2). With a = w(j-1) and
// c = w(j), zero-flux boundaries at the surface and at the bottom, one step is
//   (t + a + c) y'(j) - a y'(j-1) - c y'(j+1) = a y(j-1) + (t - a - c) y(j) + c y(j+1),
// a symmetric tridiagonal system solved by the Thomas algorithm. Summing the
// rows shows that sum(t * y) is kept, so a constant profile stays constant.
//
// A slab without a positive thickness holds no atoms: it takes no part in the
// exchange, its neighbours exchange directly, and its own values stay as they
// are. This keeps the system regular (every pivot exceeds the slab's
// thickness) and the amount unchanged.
class DiffusionChain {
public:
    // Both spans run over the same slabs, top down. The coefficients hold
    // for every step advanced with this chain.
    DiffusionChain(std::span<const double> thickness_atoms_cm2,
                   std::span<const double> coefficient_atoms2_cm4);

    // True when no two slabs exchange anything: a step leaves every profile
    // exactly as it is.
    bool is_still() const { return still_; }

    // Advances one profile (one value per slab) by one step in place.
    void advance(std::span<double> profile) const;

private:
    std::vector<int> members_;         // slabs with atoms, top down
    std::vector<double> thickness_;    // atoms/cm2 of each member
    std::vector<double> weight_;       // exchange weight between member m and m + 1
    std::vector<double> pivot_;        // eliminated diagonal of each row
    std::vector<double> upper_ratio_;  // eliminated upper entry over the pivot
    bool still_ = true;
};

}  // namespace sintrel
