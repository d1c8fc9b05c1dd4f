#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/energy_scale.h"

namespace sintrel {

// A measured spectrum named in the input file, put on the simulation's
// energy axis. Lines of the raw-data file are cut into words at blanks and
// commas; a line whose first word is "#" is a comment, otherwise word 1 is
// the channel and word 2 the counts. At most 8192 lines are read (comment
// lines count). In CAICISS mode the channel is divided by 10 (the raw file
// counts in tenths of a channel).
//
// Writes raw_eng_path ("raw.eng"): one line per data line whose channel
// falls on the scale, the channel's mid energy (keV) and the counts, both
// F12.6. Returns the number of lines written. A raw-data file that cannot
// be opened stops the run ("Cannot open file  <name>", key press).
int read_raw_spectrum(const std::filesystem::path& raw_file, SpectrometerMode mode,
                      std::span<const double, kChannelBoundaryCount> boundaries_ev,
                      const std::filesystem::path& raw_eng_path);

// Reads through the raw-data file (same failure as above) and, for each
// element column's file stem, creates "rawdep.<stem>" in output_folder
// when missing, leaving an existing file unchanged.
void read_raw_depth(const std::filesystem::path& raw_file,
                    std::span<const std::string> column_stems,
                    const std::filesystem::path& output_folder);

}  // namespace sintrel
