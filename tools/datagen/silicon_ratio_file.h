#pragma once

#include <string>

namespace sintrel::datagen {

// "28Si-p-p-28Si-150deg.dat" as shipped: no evaluated cross section is
// bundled, so the ratio to Rutherford is 1 over the engine's whole window,
// 1000 to 2992 keV, with comment lines that say so and how to replace it.
std::string write_silicon_proton_ratio_file();

}  // namespace sintrel::datagen
