#include "engine/detector_lines_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/exit_angle_warning.h"
#include "engine/fortran_format.h"
#include "engine/input_checks.h"
#include "engine/input_messages.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

double read_one_real(FreeFormatReader& reader, std::string_view field, const ValueRange& range) {
    reader.start_list();
    return next_checked_real(reader, field, range);
}

// The place of the value just read, for a check made after the read.
ValuePlace here(const FreeFormatReader& reader, std::string_view field) {
    return {reader.file_name(), reader.line_number(), field};
}

// keV/channel, offset channel, automatic-offset flag. The offset channel
// and the flag are checked as reals before they become integers.
void read_channel_line(FreeFormatReader& reader, DetectorSetup& detector) {
    reader.start_list();
    double offset_channel = 0.0;
    double automatic_offset_flag = 0.0;
    try {
        detector.kev_per_channel = reader.next_real();
        offset_channel = reader.next_real();
        automatic_offset_flag = reader.next_real();
    } catch (const FreeFormatError& error) {
        if (error.kind() != FreeFormatError::Kind::conversion) throw;
        throw EngineStop(channel_line_help());
    }
    checked_value(here(reader, "keV/channel"), detector.kev_per_channel, kChannelWidthRange_keV);
    checked_value(here(reader, "offset channel"), offset_channel, kOffsetChannelRange);
    checked_value(here(reader, "automatic offset flag"), automatic_offset_flag, kSmallFlagRange);
    detector.offset_channel = static_cast<int>(std::trunc(offset_channel));
    detector.automatic_offset_flag = static_cast<int>(std::trunc(automatic_offset_flag));
}

// Straggling model, straggling ratio, EMG ratio. The model and the ratio
// must be numbers; only the EMG peak shape needs the third value, and for
// the other shapes a line without it is accepted as it always was.
void read_straggling_line(FreeFormatReader& reader, bool emg_shape, DetectorSetup& detector) {
    reader.start_list();
    detector.straggling_model = next_checked_integer(reader, "straggling model", kSmallFlagRange);
    detector.straggling_ratio = next_checked_real(reader, "straggling ratio", kNonNegativeRange);
    try {
        detector.emg_ratio = reader.next_real();
    } catch (const FreeFormatError&) {
        if (emg_shape) throw EngineStop(emg_ratio_help());
        return;
    }
    checked_value(here(reader, "EMG ratio"), detector.emg_ratio, kNonNegativeRange);
    if (emg_shape && detector.emg_ratio == 0.0) throw EngineStop(emg_ratio_zero_help());
}

// Optional: sample-detector distance and detector diameter (mm).
void read_detector_geometry_line(FreeFormatReader& reader, DetectorSetup& detector) {
    try {
        reader.start_list();
        detector.sample_detector_distance_mm = reader.next_real();
        detector.detector_radius_mm = 0.5 * reader.next_real();
    } catch (const FreeFormatError& error) {
        if (error.kind() == FreeFormatError::Kind::conversion)
            throw EngineStop(detector_geometry_help());
        detector.detector_radius_mm = 0.0;
        return;
    }
    checked_value(here(reader, "distance sample-detector (mm)"),
                  detector.sample_detector_distance_mm, kNonNegativeRange);
    checked_value(here(reader, "detector radius (mm)"), detector.detector_radius_mm,
                  kNonNegativeRange);
}

// Optional: pile-up fraction. Without pile-up correction a line that is no
// number is passed over, as it always was: the value is not used.
void read_pileup_line(FreeFormatReader& reader, bool pileup_on, DetectorSetup& detector) {
    try {
        reader.start_list();
        detector.pileup_fraction = reader.next_real();
    } catch (const FreeFormatError& error) {
        if (error.kind() == FreeFormatError::Kind::conversion && pileup_on) {
            throw EngineStop(pileup_fraction_help());
        }
        detector.pileup_fraction = 0.0;
        return;
    }
    checked_value(here(reader, "pile-up fraction"), detector.pileup_fraction, kNonNegativeRange);
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Optional: the raw-data file name, the first 30 characters of the line. A
// file that cannot be opened is reported, and the run goes on without it.
void read_raw_data_line(FreeFormatReader& reader, const RunContext& context, RunFiles& files) {
    files.raw_data = RawDataName("NULL");
    if (!reader.at_end()) files.raw_data = RawDataName(reader.read_line());
    const std::string name = trimmed(files.raw_data.padded());
    std::ifstream raw_file;
    if (!name.empty()) raw_file.open(context.in_working_folder(name));
    if (!raw_file) {
        context.log << (FreeLine() << "Warning. "
                                   << "There is no rawdata file written in strag.dat file.")
                           .str()
                    << "\n\n";
        files.raw_data = RawDataName("NULL");
        return;
    }
    context.log << format_text("Rawdata :", 10) << blanks(1)
                << format_text(files.raw_data.padded(), 30) << "\n";
}

// RBS: keV; MEIS and SORIS: dE/E; CAICISS: channels (ns over ns per channel).
double effective_resolution(SpectrometerMode mode, const DetectorSetup& detector) {
    switch (mode) {
        case SpectrometerMode::Rbs:
            return detector.rbs_resolution_keV;
        case SpectrometerMode::Meis:
        case SpectrometerMode::Soris:
            return detector.meis_resolution_dE_over_E;
        case SpectrometerMode::Caiciss:
            return detector.caiciss_resolution_ns / (detector.seconds_per_channel / kSecondsPerNs);
    }
    return 0.0;
}

}  // namespace

void read_detector_lines(FreeFormatReader& reader, const RunContext& context, EngineState& state) {
    DetectorSetup& detector = state.detector;
    BeamSetup& beam = state.beam;

    reader.start_list();
    beam.incident_angle_rad = next_checked_real(reader, "incident angle (deg)", kAngleRange_deg) *
                              kLegacyRadiansPerDegree;
    beam.emergent_angle_rad = next_checked_real(reader, "emergent angle (deg)", kAngleRange_deg) *
                              kLegacyRadiansPerDegree;

    reader.skip_lines(1);  // "RBS & MEIS"
    detector.rbs_resolution_keV = read_one_real(reader, "RBS resolution (keV)", kNonNegativeRange);
    read_channel_line(reader, detector);

    reader.skip_lines(1);  // "MEIS & SORIS"
    detector.meis_resolution_dE_over_E =
        read_one_real(reader, "resolution dE/E", kRelativeResolutionRange);
    detector.toroidal_voltage_kV = read_one_real(reader, "toroidal voltage (kV)", kVoltageRange);
    detector.toroidal_voltage_per_energy_kV_per_keV =
        read_one_real(reader, "toroidal voltage / particle energy", kVoltageRange);

    reader.skip_lines(1);  // "CAICISS"
    detector.caiciss_resolution_ns =
        read_one_real(reader, "CAICISS resolution (ns)", kNonNegativeRange);
    detector.seconds_per_channel =
        read_one_real(reader, "ns / channel", kNonNegativeRange) * kSecondsPerNs;
    detector.flight_path_cm =
        read_one_real(reader, "flight path (mm)", kNonNegativeRange) * kCmPerMm;

    reader.skip_lines(1);  // "Close Encounter Probability"
    detector.min_layer_distance_angstrom =
        read_one_real(reader, "minimum distance between layers (A)", kNonNegativeRange);
    detector.surface_half_layer_angstrom =
        read_one_real(reader, "surface half layer (A)", kNonNegativeRange);

    reader.skip_lines(1);
    detector.cutoff_energy_keV =
        read_one_real(reader, "cut-off energy (keV)", kCutoffEnergyRange_keV);
    read_straggling_line(
        reader, state.options.peak_shape == PeakShape::ExponentiallyModifiedGaussian, detector);
    detector.target_stopping_coefficient =
        read_one_real(reader, "stopping power coefficient", kNonNegativeRange);

    reader.start_list();
    detector.dose_uC = next_checked_real(reader, "dose (uC)", kNonNegativeRange);
    detector.solid_angle_sr = next_checked_real(reader, "solid angle (sr)", kSolidAngleRange_sr);
    detector.detection_efficiency =
        next_checked_real(reader, "detection efficiency", kNonNegativeRange);

    read_detector_geometry_line(reader, detector);
    read_pileup_line(reader, state.options.pileup, detector);
    read_raw_data_line(reader, context, state.files);
    // With close-encounter files the directions come from their headers,
    // which check the angle themselves.
    if (state.files.close_encounter_in == "NULL")
        log_exit_angle_warning(beam.emergent_angle_rad, context.log);

    const SpectrometerMode mode = state.options.mode;
    if (mode == SpectrometerMode::Caiciss && !(detector.seconds_per_channel > 0.0)) {
        throw EngineStop({"Input Error! ns / channel must be above 0 in CAICISS mode"});
    }
    detector.effective_resolution = effective_resolution(mode, detector);
}

}  // namespace sintrel
