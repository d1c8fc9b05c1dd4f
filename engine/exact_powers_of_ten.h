#pragma once

#include <array>

namespace sintrel {

// The powers of ten that binary64 holds exactly: 10^0 to 10^22 (5^22 < 2^53),
// for the exact fast paths of number reading and fixed-point writing.
inline constexpr int kMaxExactPowerOfTen = 22;
inline constexpr std::array<double, kMaxExactPowerOfTen + 1> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace sintrel
