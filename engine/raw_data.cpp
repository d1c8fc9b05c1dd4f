#include "engine/raw_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/output_file.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"

namespace sintrel {
namespace {

constexpr int kMaxRawLines = 8192;        // lines read from a raw-data file, comments included
constexpr std::size_t kLineLength = 200;  // characters kept of each line
constexpr std::size_t kWordLength = 30;   // characters kept of each word
constexpr double kCaicissRawChannelsPerChannel = 10.0;
constexpr int kEnergyFieldWidth = 12;
constexpr int kEnergyFieldDecimals = 6;

struct RawPoint {
    double channel;
    double counts;
};

bool is_word_separator(char c) {
    return c == ' ' || c == ',';
}

// The first two words of a line, cut at blanks and commas; missing words
// are empty.
struct LeadingWords {
    std::string_view first;
    std::string_view second;
    int count = 0;
};

LeadingWords leading_words(std::string_view line) {
    LeadingWords words;
    std::size_t pos = 0;
    while (words.count < 2) {
        while (pos < line.size() && is_word_separator(line[pos])) ++pos;
        if (pos >= line.size()) break;
        std::size_t end = pos;
        while (end < line.size() && !is_word_separator(line[end])) ++end;
        std::string_view word = line.substr(pos, std::min(end - pos, kWordLength));
        (words.count == 0 ? words.first : words.second) = word;
        ++words.count;
        pos = end;
    }
    return words;
}

// Fw.d as in every result file: a value too wide for its field gets a field
// just wide enough; a count that is not finite cannot be written as a number
// and becomes w asterisks.
void append_fixed(std::string& out, double value, int width, int decimals) {
    if (!std::isfinite(value)) {
        out.append(static_cast<std::size_t>(width), '*');
        return;
    }
    out += format_fixed(value, width, decimals);
}

std::ifstream open_raw_file(const std::filesystem::path& raw_file) {
    std::ifstream in(raw_file);
    if (!in) throw EngineStop({"Cannot open file  " + raw_file.string()}, /*wait_for_key=*/true);
    return in;
}

// Reads one line as the engine sees it: at most 200 characters, without the
// carriage return of a file written with DOS line ends.
bool read_raw_line(std::ifstream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLineLength) line.resize(kLineLength);
    return true;
}

}  // namespace

int read_raw_spectrum(const std::filesystem::path& raw_file, SpectrometerMode mode,
                      std::span<const double, kChannelBoundaryCount> boundaries_ev,
                      const std::filesystem::path& raw_eng_path) {
    std::vector<RawPoint> points;
    {
        std::ifstream in = open_raw_file(raw_file);
        std::string line;
        for (int taken = 0; taken < kMaxRawLines && read_raw_line(in, line); ++taken) {
            const LeadingWords words = leading_words(line);
            if (words.count == 0) continue;  // a blank line holds no point
            if (words.first == "#") continue;
            points.push_back({parse_real(words.first), parse_real(words.second)});
        }
    }

    int written = 0;
    write_output_file(
        raw_eng_path, "Cannot open file  " + raw_eng_path.string(),
        "Cannot write file  " + raw_eng_path.string(), [&](std::ostream& out) {
            std::string text;
            for (const RawPoint& point : points) {
                double channel = point.channel;
                if (mode == SpectrometerMode::Caiciss) channel /= kCaicissRawChannelsPerChannel;
                channel = std::trunc(channel);
                if (!(channel >= 0.0 && channel < static_cast<double>(kChannelCount))) continue;
                const auto c = static_cast<std::size_t>(channel);
                const double mid_energy_kev =
                    (boundaries_ev[c] + boundaries_ev[c + 1]) * kHalfKevPerEv;
                text.assign("  ");
                append_fixed(text, mid_energy_kev, kEnergyFieldWidth, kEnergyFieldDecimals);
                text.push_back(' ');
                append_fixed(text, point.counts, kEnergyFieldWidth, kEnergyFieldDecimals);
                text.push_back('\n');
                out << text;
                ++written;
            }
        });
    return written;
}

void read_raw_depth(const std::filesystem::path& raw_file,
                    std::span<const std::string> column_stems,
                    const std::filesystem::path& output_folder) {
    {
        std::ifstream in = open_raw_file(raw_file);
        std::string line;
        for (int taken = 0; taken < kMaxRawLines && read_raw_line(in, line); ++taken) {
        }
    }
    for (const std::string& stem : column_stems) {
        const std::filesystem::path depth_file = output_folder / ("rawdep." + stem);
        // Append mode creates a missing file and leaves an existing one as it is.
        std::ofstream touch(depth_file, std::ios::app);
        if (!touch) throw EngineStop({"Cannot open file  " + depth_file.string()});
    }
}

}  // namespace sintrel
