#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::datagen {

// The engine's isotope table covers Z = 1..83 with at most seven isotopes.
inline constexpr int kLastIsotopeTableZ = 83;
inline constexpr std::size_t kIsotopeSlots = 7;

struct Isotope {
    int mass_number = 0;
    double mass_u = 0.0;
    double abundance = 0.0;  // atom fraction
};

struct ElementIsotopes {
    int z = 0;
    std::vector<Isotope> kept;     // ordered by mass number, at most kIsotopeSlots
    std::vector<Isotope> dropped;  // natural isotopes left out (least abundant first)
    bool redistributed = false;    // abundance of the dropped isotopes moved to kept ones
    bool synthetic = false;        // no natural isotope: a single stand-in isotope
};

// Natural isotopes for Z = 1..83 from the compilation in
// <input>/isotopes/nist_isotopes_all.txt (columns Z A mass abundance), with
// the stand-in isotopes of no_natural_isotopes.txt for elements that have
// none. Elements with more than seven isotopes keep the seven most abundant,
// and the abundance of each dropped isotope goes to its kept neighbours in
// mass, so the element's abundances still sum to 1: the engine weights yields
// by abundance and averages masses without dividing by the abundance sum.
std::vector<ElementIsotopes> load_isotopes(const std::filesystem::path& input_dir);

// Text of "isotope.dat": two records per element, Z = 1..83 in order; the
// first holds the symbol, Z and seven masses (u), the second the symbol and
// seven abundances (percent); empty slots are 0.
std::string write_isotope_file(const std::vector<ElementIsotopes>& elements);

}  // namespace sintrel::datagen
