#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gui/results/series.h"

// Reading a measured spectrum: header lines, an optional rescaling of the
// counts to the main window's dose, and channel numbers turned into energies.
namespace korvane {

// At most this many points are read from a file...
inline constexpr std::size_t kMaxExpPoints = 8192;
// ...and at most this many of its header lines are kept for the energy copy.
inline constexpr std::size_t kMaxKeptHeaderLines = 10;

// What the first column of a file holds.
enum class ChannelMode : int {
    Ask = -1,     // ask the user when every step is exactly 1
    Energy = 0,   // energies in keV
    Channel = 1,  // channel numbers
};

// A stored or passed integer as a mode: -1 asks, 1 is channels, anything
// else energies.
ChannelMode ChannelModeFromInteger(long long value);

// The experimental-data settings dialog's dose choice, its numbers parsed.
struct DoseSetting {
    bool on = false;  // "Dose Setting": "On"
    int line = 1;     // "Line": 1-based header line that holds the dose
    int column = 2;   // "Col": 1-based field of the dose in that line
};

struct ExpReadSettings {
    int header_lines = 1;  // lines before the data
    DoseSetting dose;
    // The dose may be asked about only on a first reading, never on a
    // re-reading (a normalisation is not applied twice).
    bool ask_dose = true;
    std::string main_dose_text;  // the main window's dose (uC) as typed
    ChannelMode channel_mode = ChannelMode::Ask;
    double offset_channel = 0.0;    // channel of zero energy
    double kev_per_channel = 0.01;  // keV
};

// The two questions a reading may ask; each is answered Yes (true) or No.
class ExpReadQuestions {
public:
    virtual ~ExpReadQuestions() = default;
    // The file's dose differs from the main window's: rescale the counts?
    virtual bool NormalizeDose(const std::string& question) = 0;
    // Every step of the first column is 1: are these channel numbers?
    virtual bool XAxisIsChannelNumber(const std::string& question) = 0;
};

inline constexpr std::string_view kChannelNumberQuestion = "X-axis == Channel Number ?";

// "Do you want to normalize the dose to <main dose>?\nFile (<file>) has Value = <field>".
std::string DoseQuestion(std::string_view main_dose_text, const std::filesystem::path& file,
                         std::string_view dose_field);

struct ExpReadResult {
    // Energy (keV) and counts times the dose factor, in file order.
    std::vector<SeriesPoint> points;
    // The first header lines (at most ten), as the energy copy carries them:
    // the dose line, after a normalisation, holds its fields but the last.
    std::vector<std::string> kept_header_lines;
    bool channel_numbers = false;
    double dose_factor = 1.0;
};

// Reads the file with these settings, asking what it must. Throws
// ExpDataError when the file cannot be read, a data line's count is not a
// number, or a first-column value, an energy made from a channel number or a
// count (after the dose factor) lies outside the bounds of exp_point_limits.h
// (the message names file and line; nothing is read from it), and
// NumberFormatError when the dose must be compared and the main window's
// dose is not a number.
ExpReadResult ReadExpData(const std::filesystem::path& file, const ExpReadSettings& settings,
                          ExpReadQuestions& questions);

// The same for lines already read; `file` names them in questions and
// messages.
ExpReadResult ReadExpLines(const std::vector<std::string>& lines, const std::filesystem::path& file,
                           const ExpReadSettings& settings, ExpReadQuestions& questions);

}  // namespace korvane
