#include "engine/pcl_files.h"

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/exit_angle_warning.h"
#include "engine/fortran_format.h"
#include "engine/free_format_reader.h"
#include "engine/input_checks.h"
#include "engine/input_messages.h"
#include "engine/input_reader.h"
#include "engine/pcl_geometry.h"
#include "engine/pcl_slab_builder.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kNoFile[] = "NULL";
constexpr char kDirectionMark[] = "#";
constexpr int kDirectionHeaderWords = 4;  // "#", energy, polar angle, azimuth
constexpr int kValuesPerDataLine = 6;
constexpr int kHeaderLine = 2;  // the direction header

// One data line as read: Z, depth, probability, fourth, fifth, areal density.
struct PclRecord {
    std::array<double, kValuesPerDataLine> values{};
    int line_number = 0;

    double z() const { return values[0]; }
    double depth_angstrom() const { return values[1]; }
    double probability() const { return values[2]; }
    double fourth() const { return values[3]; }
    double areal_density_1e15() const { return values[5]; }
};

// An open close-encounter file with its three header lines read.
class PclFile {
public:
    explicit PclFile(const RunContext& context, std::string name)
        : name_(std::move(name)),
          stream_(context.in_working_folder(name_)),
          reader_(stream_, name_) {
        if (!stream_) throw EngineStop({"Cannot open file  " + name_}, /*wait_for_key=*/true);
        reader_.read_line();
        header_words_ = split_line(reader_.read_line());
        reader_.read_line();
    }
    PclFile(const PclFile&) = delete;
    PclFile& operator=(const PclFile&) = delete;

    const std::string& name() const { return name_; }

    // Line 2 as "#", energy, polar angle, azimuth.
    bool has_direction_header() const {
        return header_words_.size() >= kDirectionHeaderWords && header_words_[0] == kDirectionMark;
    }
    // Line 2 with numbers in words 3 and 4 (the polar angle and the azimuth
    // of an output file's direction).
    bool has_direction_angles() const {
        double ignored = 0.0;
        return header_words_.size() >= kDirectionHeaderWords &&
               parse_free_format_real(header_words_[2], ignored) &&
               parse_free_format_real(header_words_[3], ignored);
    }
    // A number of line 2, checked like the input file's values.
    double header_value(int word, std::string_view field, const ValueRange& range) const {
        return checked_word({name_, kHeaderLine, field}, header_words_.at(word), range);
    }

    // The next data line; none at the end of the file (blank lines before
    // the end count for nothing). A line that ends the file before its six
    // values is an error.
    std::optional<PclRecord> next_record() {
        if (reader_.at_end()) return std::nullopt;
        PclRecord record;
        int values_read = 0;
        try {
            reader_.start_list();
            record.line_number = reader_.line_number();
            for (double& value : record.values) {
                value = reader_.next_real();
                ++values_read;
            }
            checked_value({name_, record.line_number, "depth (A)"}, record.depth_angstrom(),
                          kDepthRange_angstrom);
            checked_value({name_, record.line_number, "close-encounter probability"},
                          record.probability(), kNonNegativeRange);
        } catch (const FreeFormatError& error) {
            if (error.kind() == FreeFormatError::Kind::end_of_file && values_read == 0)
                return std::nullopt;
            throw;
        }
        return record;
    }

private:
    std::string name_;
    std::ifstream stream_;
    FreeFormatReader reader_;
    std::vector<std::string> header_words_;
};

double degrees(double radians) {
    return radians / kLegacyRadiansPerDegree;
}

void log_free(const RunContext& context, const FreeLine& line) {
    context.log << line.str() << "\n";
}

// Energy and angles from the headers, with the log lines that show them.
void apply_direction_headers(const RunContext& context, const PclFile& in_file,
                             const PclFile* out_file, EngineState& state) {
    const double energy_keV =
        in_file.header_value(1, "beam energy (keV)", kIncidentEnergyRange_keV);
    const PclDirection incoming{in_file.header_value(2, "polar angle (deg)", kAngleRange_deg),
                                in_file.header_value(3, "azimuth (deg)", kAzimuthRange_deg)};
    std::optional<PclDirection> outgoing;
    if (out_file != nullptr) {
        if (!out_file->has_direction_angles()) {
            throw EngineStop({"Error! Line 2 of the close-encounter output file " +
                                  out_file->name() + " gives no outgoing direction",
                              "(polar angle and azimuth in words 3 and 4), while the input "
                              "file " +
                                  in_file.name() + " gives the incoming one"});
        }
        outgoing = PclDirection{out_file->header_value(2, "polar angle (deg)", kAngleRange_deg),
                                out_file->header_value(3, "azimuth (deg)", kAzimuthRange_deg)};
    }
    const PclGeometry geometry =
        pcl_geometry(incoming, outgoing, state.beam.emergent_angle_rad, state.options.mode);

    state.beam.incident_energy_eV = energy_keV * kEvPerKev;
    state.beam.incident_angle_rad = geometry.incident_angle_rad;
    state.beam.emergent_angle_rad = geometry.emergent_angle_rad;

    log_free(context,
             FreeLine() << "Scattering Angle :" << degrees(geometry.shown_scattering_angle_rad));
    log_free(context, FreeLine() << "THETA1=" << geometry.shown_theta1_deg
                                 << "  PHI1=" << geometry.shown_phi1_deg);
    log_free(context, FreeLine() << "THETA2=" << geometry.shown_theta2_deg
                                 << "  PHI2=" << geometry.shown_phi2_deg);
    context.log << format_text("ENG=", 4) << blanks(1) << format_fixed(energy_keV, 10, 4)
                << blanks(1) << format_text("(keV)", 5) << "\n";
    context.log << format_fixed(degrees(geometry.incident_angle_rad), 5, 1) << format_text(",", 1)
                << format_fixed(degrees(geometry.emergent_angle_rad), 5, 1) << blanks(4)
                << "Incident and Emergent Angles (Deg) with Respect to Surf. Normal\n";
    log_exit_angle_warning(geometry.emergent_angle_rad, context.log);
}

[[noreturn]] void stop_on_disagreement(const PclFile& in_file, const PclFile& out_file) {
    throw EngineStop({"There are disagreement between in and out!!",
                      "Please Check in and out pcl files", "PCLIN  FILE : " + in_file.name(),
                      "PCLOUT FILE : " + out_file.name()});
}

// The atom lines of the input file, each with its probability times the
// outgoing one of the output file's matching line.
std::vector<PclAtomLine> read_atom_lines(PclFile& in_file, PclFile* out_file) {
    std::vector<PclAtomLine> lines;
    while (const std::optional<PclRecord> record = in_file.next_record()) {
        if (static_cast<int>(lines.size()) == kMaxPclDataLines) {
            FreeLine message;
            message << "Error! The close-encounter file " + in_file.name() + " holds more than"
                    << kMaxPclDataLines << "data lines";
            throw EngineStop({message.str().substr(1)});
        }
        double probability = record->probability();
        if (out_file != nullptr) {
            const std::optional<PclRecord> outgoing = out_file->next_record();
            if (!outgoing || outgoing->z() != record->z() ||
                outgoing->depth_angstrom() != record->depth_angstrom() ||
                outgoing->fourth() != record->fourth() ||
                outgoing->areal_density_1e15() != record->areal_density_1e15()) {
                stop_on_disagreement(in_file, *out_file);
            }
            probability *= outgoing->probability();
        }
        lines.push_back({record->z(), record->depth_angstrom(), probability,
                         record->areal_density_1e15(), record->line_number});
    }
    return lines;
}

bool has_diffusion_lengths(const SlabTable& table) {
    for (int slab = 0; slab < table.slab_count; ++slab) {
        if (table.slabs[slab].diffusion_1e15_atoms_cm2 != 0.0) return true;
    }
    return false;
}

void read_files(const RunContext& context, EngineState& state) {
    PclFile in_file(context, state.files.close_encounter_in.str());
    std::optional<PclFile> out_file;
    if (!(state.files.close_encounter_out == kNoFile))
        out_file.emplace(context, state.files.close_encounter_out.str());
    PclFile* out = out_file ? &*out_file : nullptr;

    if (in_file.has_direction_header()) {
        apply_direction_headers(context, in_file, out, state);
    } else {
        log_exit_angle_warning(state.beam.emergent_angle_rad, context.log);
    }

    const std::vector<PclAtomLine> lines = read_atom_lines(in_file, out);

    if (has_diffusion_lengths(state.slabs)) {
        log_free(context, FreeLine() << "Warning. The diffusion values of " +
                                            state.files.input.str() +
                                            " are not applied to the target of the "
                                            "close-encounter files.");
    }
    build_pcl_target(lines, state.detector.min_layer_distance_angstrom, in_file.name(),
                     kHighestCalculableZ, state.columns, state.slabs);
}

}  // namespace

void read_pcl_files(const RunContext& context, EngineState& state) {
    try {
        read_files(context, state);
    } catch (const FreeFormatError& error) {
        throw EngineStop({read_error_line(error)});
    }
}

}  // namespace sintrel
