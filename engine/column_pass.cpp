#include "engine/column_pass.h"

#include <cmath>
#include <optional>
#include <span>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/isotope_table.h"
#include "engine/physics/charge_fraction.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr char kIsotopeHeading[] = "Straggling & Stopping Calc.";
constexpr int kIsotopeHeadingWidth = 30;

// An empty line, then (I3, F9.3, A30): Z, the isotope mass and the heading.
void print_isotope_heading(std::ostream& log, double z, double mass_amu) {
    log << "\n"
        << format_integer(static_cast<long long>(z), 3) << format_fixed(mass_amu, 9, 3)
        << format_text(kIsotopeHeading, kIsotopeHeadingWidth) << "\n";
}

// The slab pass reads the exit values of the column's slabs only: the
// emergent pass may leave out walks no such slab needs.
void emergent_pass(EngineState& state, const EnergyLossRun& energy_loss, const ExitGeometry& exit,
                   int column_index) {
    RunPhysics& physics = state.physics;
    if (state.options.calculation == CalculationMode::exact) {
        emergent_exact(energy_loss, physics.incident, exit, physics.emergent, column_index);
    } else {
        emergent_mean(energy_loss, physics.incident, physics.slab_runs, exit, physics.emergent,
                      column_index);
    }
    choose_exit_set(physics.emergent, state.options.emergent_energy, state.slabs.slab_count,
                    physics.exit);
}

// The charge-exchange path lengths of the column's slabs along this exit.
void prepare_exit_paths(EngineState& state, const ElementColumn& column,
                        double emergent_angle_rad) {
    RunPhysics& physics = state.physics;
    const auto count = static_cast<std::size_t>(state.slabs.slab_count);
    exit_path_lengths(column.exchange_region_1e15_atoms_cm2,
                      physics.slab_thickness_atoms_cm2.first(count), emergent_angle_rad,
                      physics.exit_path_length_1e15_atoms_cm2.first(count));
}

// The evaluated cross section of an isotope for the run's ion at this
// angle, when the run has tables for it; a log line says where it comes
// from. No table at the angle (and none bracketing it) stops the run.
std::optional<AngleCrossSection> evaluated_cross_section(const EngineState& state, double z,
                                                         double mass_amu,
                                                         double scattering_angle_rad,
                                                         std::ostream& log) {
    for (const IsotopeCrossSections& isotope : state.evaluated_cross_sections) {
        if (isotope.z() != static_cast<int>(z) ||
            std::lround(isotope.mass_amu()) != std::lround(mass_amu) ||
            !isotope.has_beam(static_cast<int>(state.beam.z1), state.beam.m1_amu)) {
            continue;
        }
        try {
            AngleCrossSection at_angle = isotope.at_angle(static_cast<int>(state.beam.z1),
                                                          state.beam.m1_amu, scattering_angle_rad);
            log << " Cross section : " << at_angle.description()
                << "; the chosen model outside that range\n";
            return at_angle;
        } catch (const CrossSectionAngleError& error) {
            throw EngineStop({std::string("Input Error! ") + error.what()}, false, StopKind::input);
        }
    }
    return std::nullopt;
}

}  // namespace

double sub_angle_scattering_angle(double incident_angle_rad, double emergent_angle_rad) {
    return kLegacyStraightAngle_rad - incident_angle_rad - emergent_angle_rad;
}

void calculate_column(EngineState& state, int column_index, const EnergyLossRun& energy_loss,
                      const SlabPassRun& slab_pass, ColumnSpectra& column_spectra) {
    const ElementColumn& column = state.columns[column_index];
    const IsotopeList isotopes = isotopes_to_calculate(column, state.options.isotopes);
    std::ostream& log = slab_pass.log;
    for (const DetectorSubAngle& sub_angle : state.sub_angles.view()) {
        const double scattering_angle_rad =
            sub_angle_scattering_angle(state.beam.incident_angle_rad, sub_angle.emergent_angle_rad);
        prepare_exit_paths(state, column, sub_angle.emergent_angle_rad);
        for (int i = 0; i < isotopes.count; ++i) {
            const Isotope& isotope = isotopes.isotopes[i];
            if (isotope.mass_amu == 0.0) continue;
            print_isotope_heading(log, column.z, isotope.mass_amu);
            // The run log is block-buffered when it goes to a file; pushing it
            // out once per isotope lets a watcher follow the run as it goes.
            log.flush();
            emergent_pass(
                state, energy_loss,
                ExitGeometry{isotope.mass_amu, sub_angle.emergent_angle_rad, scattering_angle_rad},
                column_index);
            const std::optional<AngleCrossSection> evaluated = evaluated_cross_section(
                state, column.z, isotope.mass_amu, scattering_angle_rad, log);
            log << (FreeLine() << "Convolution").str() << "\n";
            run_slab_pass(state,
                          IsotopeExit{column_index, isotope, sub_angle, scattering_angle_rad,
                                      evaluated ? &*evaluated : nullptr},
                          slab_pass, column_spectra);
        }
    }
}

}  // namespace sintrel
