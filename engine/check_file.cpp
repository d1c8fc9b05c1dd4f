#include "engine/check_file.h"

#include <cmath>
#include <fstream>
#include <string>

#include "engine/depth_files.h"
#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/output_file.h"
#include "engine/result_files.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kCheckFileName[] = "strag.chk";
constexpr int kEmptyLinesAfterBeam = 9;
constexpr char kSlabRuler[] = "-----+------+------+--";
constexpr char kLastSlabRuler[] = "END --+------+------+--";

std::string free_line(std::string_view text) {
    return (FreeLine() << text).str();
}

double degrees(double radians) {
    return radians / kLegacyRadiansPerDegree;
}

// Ten values, each in Fw.d and followed by a comma, appended to `line`.
void append_ten_fixed(std::string& line, const std::array<double, kMaxColumns>& values, int width,
                      int decimals) {
    for (double value : values) {
        append_fixed_field(line, value, width, decimals);
        line.push_back(',');
    }
}

std::string ten_fixed(const std::array<double, kMaxColumns>& values, int width, int decimals) {
    std::string line;
    append_ten_fixed(line, values, width, decimals);
    return line;
}

// "A8, 6(A2, A8)": the words separated by " ,".
std::string option_line(const RunOptions& options) {
    std::string line = option_field(option_word(options.mode));
    for (const std::string_view word :
         {option_word(options.calculation), stopping_model_word(options.stopping),
          option_word(options.cross_section), option_word(options.isotopes),
          option_word(options.emergent_energy), layer_by_layer_word(options.layer_by_layer)}) {
        line += format_text(" ,", 2) + option_field(word);
    }
    return line;
}

// Four lines a slab, built in one reused buffer.
void write_slabs(const SlabTable& table, std::ostream& out) {
    const std::string ruler = free_line(kSlabRuler) + "\n";
    std::string lines;
    for (int index = 0; index < table.slab_count; ++index) {
        const Slab& slab = table.slabs[index];
        lines.clear();
        append_ten_fixed(lines, slab.composition, 6, 4);
        append_fixed_field(lines, slab.thickness_atoms_cm2 / kAtomsCm2Per1e15AtomsCm2, 8, 2);
        lines.push_back('\n');
        append_ten_fixed(lines, slab.close_encounter, 6, 4);
        append_integer_field(lines, 1, 3);
        lines.push_back('\n');
        append_ten_fixed(lines, slab.asymmetry, 6, 4);
        lines.push_back('\n');
        const bool last = index == table.slab_count - 1;
        if (last) {
            lines.append(kLastSlabRuler).push_back('\n');
        } else {
            lines.append(ruler);
        }
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
    if (table.slab_count == 0) out << kLastSlabRuler << "\n";
}

// "Fw.d, 4X, A": a value and its description.
std::string described(double value, int width, int decimals, std::string_view text) {
    return format_fixed(value, width, decimals) + blanks(4) + std::string(text);
}

}  // namespace

MassFields mass_fields_of(const EngineState& state) {
    MassFields values{};
    for (int index = 0; index < kMaxColumns; ++index) {
        values[index] = state.columns[index].chosen_mass_amu.value_or(0.0);
    }
    return values;
}

void write_check_lines(const EngineState& state, std::ostream& out,
                       const MassFields* file_mass_fields) {
    const BeamSetup& beam = state.beam;
    const DetectorSetup& detector = state.detector;

    out << free_line("********* Key Word Section (MEIS,RBS)**********") << "\n";
    out << option_line(state.options) << "\n";
    out << free_line("***********************************************") << "\n";
    out << (FreeLine() << beam.incident_energy_eV / kEvPerKev).str() << "\n";
    out << format_integer(static_cast<long long>(std::trunc(beam.z1)), 4) << ","
        << format_fixed(beam.m1_amu, 15, 5) << "\n";
    for (int line = 0; line < kEmptyLinesAfterBeam; ++line) out << "\n";

    for (const ElementColumn& column : state.columns) {
        out << format_integer(static_cast<long long>(std::trunc(column.z)), 6) << ",";
    }
    out << "\n";
    out << ten_fixed(file_mass_fields ? *file_mass_fields : mass_fields_of(state), 6, 3) << "\n";
    out << free_line(kSlabRuler) << "\n";
    write_slabs(state.slabs, out);

    out << format_fixed(degrees(beam.incident_angle_rad), 5, 1) << ","
        << format_fixed(degrees(beam.emergent_angle_rad), 5, 1) << blanks(4)
        << "Incident and Emergent Angles (Deg) with Respect to Surf. Normal\n";

    out << free_line("*************  RBS & MEIS Parameter  ************") << "\n";
    out << described(detector.effective_resolution, 10, 3,
                     "System Energy Resolution ( Omega (keV): RBS) ")
        << "\n";
    out << format_fixed(detector.kev_per_channel, 8, 3) << ","
        << format_integer(detector.offset_channel, 5) << blanks(1)
        << format_integer(detector.automatic_offset_flag, 3) << blanks(4)
        << "keV/channel for RBS , Offset Channel\n";

    out << free_line("*************  MEIS & SORIS Parameter  **********") << "\n";
    out << described(detector.effective_resolution, 10, 3,
                     "System Energy Resolution ( dE/E : MEIS) ")
        << "\n";
    out << described(detector.toroidal_voltage_kV, 7, 4, "Toroidal Voltage (kV)") << "\n";
    out << described(detector.toroidal_voltage_per_energy_kV_per_keV, 13, 8,
                     "Toroidal Voltage(kV)/Particle Energy(keV)  at 256 Channel")
        << "\n";

    const double ns_per_channel = detector.seconds_per_channel / kSecondsPerNs;
    out << free_line("*************  CAICISS Parameter  ***************") << "\n";
    out << described(detector.effective_resolution * ns_per_channel, 10, 3,
                     " System Energy Resolution ( ns : CAICISS )")
        << "\n";
    out << described(ns_per_channel, 7, 4, "ns / channel") << "\n";
    out << described(detector.flight_path_cm / kCmPerMm, 13, 8, " Flight Path Length") << "\n";

    out << free_line("*************************************************") << "\n";
    out << described(detector.cutoff_energy_keV, 10, 3, "Cut Off Energy (keV)") << "\n";
    out << format_integer(detector.straggling_model, 2) << ","
        << format_fixed(detector.straggling_ratio, 6, 3) << blanks(4)
        << "0 :  Linhard Sharf  ,  1: Bohr & Ratio( Ratio * Omega_b **2)\n";
    out << described(detector.target_stopping_coefficient, 7, 3, "Stopping Power Coefficient")
        << "\n";
    out << described(state.sub_angles.entries[0].yield_factor, 8, 4, "Yield Normalize Factor")
        << "\n";
    out << format_text(state.files.raw_data.padded(), 30) << blanks(4) << "Read File\n";
}

void write_check_file(const RunContext& context, const EngineState& state,
                      const MassFields* file_mass_fields) {
    const auto path = context.working_folder / kCheckFileName;
    write_output_file(path, std::string("Cannot create file  ") + kCheckFileName,
                      std::string("Cannot write file  ") + kCheckFileName,
                      [&](std::ostream& out) { write_check_lines(state, out, file_mass_fields); });
    write_depth_files(state, result_folder_path(context));
}

}  // namespace sintrel
