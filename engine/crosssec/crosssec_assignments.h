#pragma once

// The assignment file "crosssec.dat": which R33 files give the cross section
// of which isotope. It lies beside the engine input file and is optional;
// without it every cross section comes from the chosen model.
//
// Text, one assignment per line:
//
//     # comment
//     8   15.995   O16pp165.r33
//     8   15.995   O16pp170.r33
//     14  27.977   tables/Si28pp.r33
//
// Z (a whole number), the isotope's mass in amu, then the R33 file: the rest
// of the line, without leading and trailing blanks, optionally in double
// quotes (needed only when the name begins or ends with a blank). A relative
// path is taken from the folder of the assignment file. Blank lines and lines
// whose first non-blank character is "#" are skipped. Several lines for one
// isotope give it several tables (other angles, other beams). Words are
// separated by blanks or tabs; line ends may be LF or CRLF.

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crosssec/file_line_error.h"
#include "engine/crosssec/isotope_cross_sections.h"

namespace sintrel {

inline constexpr std::string_view kCrossSectionAssignmentFile = "crosssec.dat";

struct CrossSectionAssignment {
    int z = 0;
    double mass_amu = 0.0;
    std::filesystem::path r33_file;  // as written (writer) or resolved (reader)
};

// Reads the assignments; relative R33 paths are joined to folder. Throws
// FileLineError (file:line) for a line without three fields, a Z that is not
// a whole number from 1 to 103, a mass that is not a positive number below
// 300 amu (or whose rounded value is below Z), an unclosed quote.
std::vector<CrossSectionAssignment> read_crosssec_assignments(std::istream& input,
                                                              const std::filesystem::path& file,
                                                              const std::filesystem::path& folder);

// The same from a file, relative paths from its folder; FileLineError when
// the file cannot be read.
std::vector<CrossSectionAssignment> read_crosssec_assignment_file(
    const std::filesystem::path& file);

// The text of an assignment file (a comment header, then one line per
// assignment, paths as given, with "/" separators). Throws
// std::invalid_argument for an assignment the reader would refuse (bad Z or
// mass, an empty path, a path with a line break or a double quote).
std::string crosssec_assignment_text(const std::vector<CrossSectionAssignment>& assignments);

// Writes the text to a temporary file beside file and renames it over file,
// so a failed write leaves the old file. Throws std::invalid_argument as
// above, FileLineError when the file cannot be written.
void write_crosssec_assignment_file(const std::filesystem::path& file,
                                    const std::vector<CrossSectionAssignment>& assignments);

// The isotopes of the assignments with their tables read, in the order of
// their first assignment; the assignments of one isotope (Z and rounded
// mass) join. Throws the FileLineError of an R33 file, or of a table
// assigned to the wrong isotope.
std::vector<IsotopeCrossSections> load_cross_sections(
    const std::vector<CrossSectionAssignment>& assignments);

// The same for the assignments of an assignment file; also throws the
// FileLineError of the assignment file.
std::vector<IsotopeCrossSections> load_assigned_cross_sections(
    const std::filesystem::path& assignment_file);

}  // namespace sintrel
