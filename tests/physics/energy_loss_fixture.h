#pragma once

// A run state for the energy-loss tests: beam, element columns and slabs set
// by hand, stopping from the engine's data files (ZIG85 unless chosen
// otherwise), prepared as a run prepares it.

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/engine_state.h"
#include "engine/physics/energy_loss.h"
#include "engine/run_physics_setup.h"

namespace sintrel::testing {

inline constexpr double kDegree = 3.14159265358979323846 / 180.0;
inline constexpr double kHelium4_amu = 4.002603;
inline constexpr double kProton_amu = 1.007825;
inline constexpr double kSilicon28_amu = 27.9769265;
inline constexpr double kOxygen16_amu = 15.9949146;
inline constexpr double kGold197_amu = 196.9665687;

// Fractions of the columns 0, 1, ...: the first column alone, and SiO2 with
// Si in column 0 and O in column 1.
inline constexpr std::array<double, kMaxColumns> kOnlyFirst{1.0};
inline constexpr std::array<double, kMaxColumns> kSilicaSiO2{1.0 / 3.0, 2.0 / 3.0};

struct TestBeam {
    const char* mode = "RBS";
    double z1 = 2.0;
    double m1_amu = kHelium4_amu;
    double energy_keV = 2000.0;
    double incident_deg = 0.0;
    double emergent_deg = 10.0;
    double cutoff_keV = 10.0;
    const char* stopping = "ZIG85";
};

class EnergyLossFixture {
public:
    explicit EnergyLossFixture(const TestBeam& beam = {}) {
        EngineState& s = *state;
        s.options = run_options_from_keywords({beam.mode, beam.stopping});
        s.beam.z1 = beam.z1;
        s.beam.m1_amu = beam.m1_amu;
        s.beam.incident_energy_eV = beam.energy_keV * 1000.0;
        s.beam.incident_angle_rad = beam.incident_deg * kDegree;
        s.beam.emergent_angle_rad = beam.emergent_deg * kDegree;
        s.beam.scattering_angle_rad =
            3.141592653589 - s.beam.incident_angle_rad - s.beam.emergent_angle_rad;
        s.detector.cutoff_energy_keV = beam.cutoff_keV;
        s.detector.target_stopping_coefficient = 1.0;
    }

    // Element column j (0-based) with Z2 and its two coefficients.
    void column(int j, double z2, double stopping_coefficient = 1.0,
                double straggling_coefficient = 1.0) {
        ElementColumn& c = state->columns[j];
        c.z = z2;
        c.stopping_coefficient = stopping_coefficient;
        c.straggling_coefficient = straggling_coefficient;
    }

    // Appends `count` slabs of the given thickness (1E15 atoms/cm2) and
    // fractions (of columns 0, 1, ...).
    void slabs(int count, double thickness_1e15, std::array<double, kMaxColumns> fractions) {
        SlabTable& table = state->slabs;
        for (int i = 0; i < count; ++i) {
            Slab& slab = table.slabs[table.slab_count++];
            slab.thickness_atoms_cm2 = thickness_1e15 * 1e15;
            slab.composition = fractions;
        }
    }

    // Prepares the physics as a run does and tabulates the target's stopping.
    EnergyLossRun prepare() {
        prepare_run_physics(*state, DataFileLocator({data_folder()}), log);
        EnergyLossRun run = energy_loss_run(*state, log);
        tabulate_target_stopping(run);
        return run;
    }

    // The table's stopping of element z2 at energy_eV, eV/(1E15 atoms/cm2).
    double stopping(double energy_eV, double z2) {
        return stopping_cross_section(state->physics.stopping, state->physics.stopping_setup,
                                      energy_eV / 1000.0, z2);
    }

    IncidentPath& incident() { return state->physics.incident; }
    EmergentSets& emergent() { return state->physics.emergent; }

    static std::filesystem::path data_folder() {
        return std::filesystem::path(KORVANE_SOURCE_DIR) / "data";
    }

    std::unique_ptr<EngineState> state = make_run_state();
    std::ostringstream log;
};

}  // namespace sintrel::testing
