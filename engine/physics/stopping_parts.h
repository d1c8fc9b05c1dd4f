#pragma once

namespace sintrel {

// Electronic and nuclear stopping cross sections of one element, eV/(1E15 atoms/cm2).
struct StoppingParts {
    double electronic = 0.0;
    double nuclear = 0.0;

    double total() const { return electronic + nuclear; }
};

}  // namespace sintrel
