#pragma once

#include <filesystem>
#include <istream>
#include <vector>

#include "engine/crosssec/file_line_error.h"
#include "engine/crosssec/r33_reaction.h"

namespace sintrel {

// What the values of a cross-section table are.
enum class R33Values {
    CrossSection_barn_per_sr,  // "Units: mb" (or mb/sr, b, b/sr), converted to barn/sr
    RatioToRutherford,         // "Units: rr"
};

// An elastic-scattering excitation function from an R33 file (Vickridge's
// ASCII format of the IBANDL library): the cross section at one laboratory
// scattering angle against the laboratory energy of the incident ion.
struct R33Table {
    std::filesystem::path file;
    Reaction reaction;  // elastic: target(ion,ion)target
    int incident_z = 0;
    double incident_mass_amu = 0.0;
    int target_z = 0;
    double target_mass_amu = 0.0;
    double theta_deg = 0.0;  // laboratory scattering angle
    R33Values values_are = R33Values::CrossSection_barn_per_sr;
    std::vector<double> energies_keV;  // laboratory, strictly increasing, at least two
    std::vector<double> values;        // barn/sr, or sigma / sigma_Rutherford
};

// Reads an R33 file. The header is "Key: value" lines in any order, of which
// Reaction, Masses, Theta, Units and Data are required and Zeds, Qvalue,
// Distribution, Enfactors and Sigfactors are read when present; every other
// key (Comment, Source, Version, Nvalues, ...) and lines without a key (the
// continuation of a comment) are skipped. Masses and Zeds are accepted in
// the reaction's order (target, incident, outgoing, residual) or with the
// incident ion first; the Reaction decides which. "Data:" is followed by
// lines of E, dE, sigma, dsigma or of E, sigma (blanks, tabs, commas or
// semicolons between numbers) up to "EndData:" or the end of the file. E is
// in keV; Enfactors' first number multiplies the energies and Sigfactors'
// first number the values. Consecutive points at one energy are averaged.
// Line ends may be LF or CRLF.
//
// Throws FileLineError ("file:line: what") for: a file that cannot be read;
// a missing required key; a reaction other than elastic scattering of the
// incident ion (named in the message), or a Qvalue other than 0; Masses or
// Zeds that do not match the reaction; an angular distribution; unknown
// units; Enfactors or Sigfactors with offsets (other than a, 0, 0, 1 and
// a, 0); a data line with a word that is not a number or with other than 2
// or 4 numbers; a non-positive energy, a negative value, decreasing
// energies, or fewer than two points.
R33Table read_r33_file(const std::filesystem::path& file);

// The same from a stream; file names the source in messages.
R33Table read_r33(std::istream& input, const std::filesystem::path& file);

}  // namespace sintrel
