/*
 * Of calls one private comparer per part of the run input in a fixed order: options, beam, every
 * column slot, slabs and layers, detector, then the raw data file. Each comparer funnels into
 * Same, which appends a labelled line to the shared lines_ buffer whenever two values compare
 * unequal. Enums go through SameEnum as ints. Optionals are reported as a presence flag plus their
 * value with a -1 fallback. Tables are walked entry by entry only where their sizes agree. Because
 * lines_ is a member that Of clears first, one instance can be reused for later comparisons, and
 * each caller gets its own copy of the result.
 */
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run_input.h"

// Field-by-field comparison of two run descriptions: every double with ==
// (so 0.1 and 0.1 + 1 ulp differ), every slab and layer the tables hold.
// Gives one line per field that differs, naming it and both values.
namespace korvane::testing {

class RunInputDifferences {
public:
    std::vector<std::string> Of(const sintrel::RunInput& a, const sintrel::RunInput& b) {
        // Cleared so that lines from an earlier comparison do not carry into this one.
        lines_.clear();
        Options(a.options, b.options);
        Beam(a.beam, b.beam);
        // Every slot up to kMaxColumns is compared, empty ones included; two empty slots give no
        // line, since their has_value flags match.
        for (int k = 0; k < sintrel::kMaxColumns; ++k) Column(k, a.columns[k], b.columns[k]);
        Slabs(a.slabs, b.slabs);
        Detector(a.detector, b.detector);
        // Both sides are mapped to plain strings so that Same can compare and print them whether
        // or not a file is set.
        Same("raw_data_file", a.raw_data_file.value_or("<none>"),
             b.raw_data_file.value_or("<none>"));
        return lines_;
    }

private:
    template <typename T>
    void Same(const std::string& field, const T& a, const T& b) {
        if (a == b) return;
        std::ostringstream line;
        // Seventeen significant digits are enough to print any double distinctly, so 0.1 and the
        // next double above it show as different numbers instead of both printing as 0.1.
        line.precision(17);
        // Without boolalpha, bools print as 1 and 0, so a presence flag reads for example
        // "has_value: 1 != 0".
        line << field << ": " << a << " != " << b;
        lines_.push_back(line.str());
    }

    template <typename E>
    void SameEnum(const std::string& field, E a, E b) {
        // Casting to int lets Same print enum values, which need not have a stream operator of
        // their own.
        Same(field, static_cast<int>(a), static_cast<int>(b));
    }

    void Options(const sintrel::RunOptions& a, const sintrel::RunOptions& b) {
        SameEnum("options.mode", a.mode, b.mode);
        SameEnum("options.calculation", a.calculation, b.calculation);
        SameEnum("options.isotopes", a.isotopes, b.isotopes);
        SameEnum("options.stopping", a.stopping, b.stopping);
        SameEnum("options.emergent_energy", a.emergent_energy, b.emergent_energy);
        SameEnum("options.cross_section", a.cross_section, b.cross_section);
        SameEnum("options.charge", a.charge, b.charge);
        SameEnum("options.peak_shape", a.peak_shape, b.peak_shape);
        SameEnum("options.solid_angle", a.solid_angle, b.solid_angle);
        Same("options.layer_by_layer", a.layer_by_layer, b.layer_by_layer);
        Same("options.pileup", a.pileup, b.pileup);
        SameEnum("options.stepping", a.stepping, b.stepping);
        Same("options.straggling_propagation", a.straggling_propagation, b.straggling_propagation);
    }

    void Beam(const sintrel::BeamSetup& a, const sintrel::BeamSetup& b) {
        Same("beam.incident_energy_eV", a.incident_energy_eV, b.incident_energy_eV);
        Same("beam.z1", a.z1, b.z1);
        Same("beam.m1_amu", a.m1_amu, b.m1_amu);
        Same("beam.incident_angle_rad", a.incident_angle_rad, b.incident_angle_rad);
        Same("beam.emergent_angle_rad", a.emergent_angle_rad, b.emergent_angle_rad);
        Same("beam.scattering_angle_rad", a.scattering_angle_rad, b.scattering_angle_rad);
    }

    void Column(int k, const std::optional<sintrel::ElementColumn>& a_column,
                const std::optional<sintrel::ElementColumn>& b_column) {
        const std::string at = "columns[" + std::to_string(k) + "].";
        Same(at + "has_value", a_column.has_value(), b_column.has_value());
        // If either side is empty, only the has_value line just above is reported for this column.
        if (!a_column || !b_column) return;
        const sintrel::ElementColumn& a = *a_column;
        const sintrel::ElementColumn& b = *b_column;
        Same(at + "z", a.z, b.z);
        Same(at + "chosen_mass_amu given", a.chosen_mass_amu.has_value(),
             b.chosen_mass_amu.has_value());
        // -1.0 stands in for an absent mass, and the "given" line before it tells absence apart
        // from an explicit -1; absent against 2.5 yields "given: 0 != 1" and "chosen_mass_amu: -1
        // != 2.5".
        Same(at + "chosen_mass_amu", a.chosen_mass_amu.value_or(-1.0),
             b.chosen_mass_amu.value_or(-1.0));
        for (std::size_t i = 0; i < a.isotopes.size(); ++i) {
            const std::string iso = at + "isotopes[" + std::to_string(i) + "].";
            Same(iso + "mass_amu", a.isotopes[i].mass_amu, b.isotopes[i].mass_amu);
            Same(iso + "abundance", a.isotopes[i].abundance, b.isotopes[i].abundance);
        }
        Same(at + "equilibrium_ion_fraction", a.equilibrium_ion_fraction,
             b.equilibrium_ion_fraction);
        Same(at + "initial_ion_fraction", a.initial_ion_fraction, b.initial_ion_fraction);
        Same(at + "capture_cross_section_1e15_cm2", a.capture_cross_section_1e15_cm2,
             b.capture_cross_section_1e15_cm2);
        Same(at + "exchange_region_1e15_atoms_cm2", a.exchange_region_1e15_atoms_cm2,
             b.exchange_region_1e15_atoms_cm2);
        Same(at + "stopping_coefficient", a.stopping_coefficient, b.stopping_coefficient);
        Same(at + "straggling_coefficient", a.straggling_coefficient, b.straggling_coefficient);
    }

    void Slabs(const sintrel::SlabTable& a, const sintrel::SlabTable& b) {
        Same("slabs.slab_count", a.slab_count, b.slab_count);
        Same("slabs.layer_count", a.layer_count, b.layer_count);
        // When either count differs, only the count lines are reported, because comparing by index
        // would pair up unrelated slabs or layers.
        if (a.slab_count != b.slab_count || a.layer_count != b.layer_count) return;
        for (int s = 0; s < a.slab_count; ++s) {
            const std::string at = "slabs[" + std::to_string(s) + "].";
            const sintrel::Slab& x = a.slabs[s];
            const sintrel::Slab& y = b.slabs[s];
            // All kMaxColumns composition entries are compared, including those for columns that
            // are unused.
            for (int k = 0; k < sintrel::kMaxColumns; ++k) {
                const std::string col = "[" + std::to_string(k) + "]";
                Same(at + "composition" + col, x.composition[k], y.composition[k]);
                Same(at + "close_encounter" + col, x.close_encounter[k], y.close_encounter[k]);
                Same(at + "asymmetry" + col, x.asymmetry[k], y.asymmetry[k]);
            }
            Same(at + "thickness_atoms_cm2", x.thickness_atoms_cm2, y.thickness_atoms_cm2);
            Same(at + "density_g_cm3", x.density_g_cm3, y.density_g_cm3);
            Same(at + "diffusion_1e15_atoms_cm2", x.diffusion_1e15_atoms_cm2,
                 y.diffusion_1e15_atoms_cm2);
        }
        for (int l = 0; l < a.layer_count; ++l) {
            const std::string at = "layers[" + std::to_string(l) + "].";
            const sintrel::LayerRange& x = a.layers[l];
            const sintrel::LayerRange& y = b.layers[l];
            Same(at + "first_slab", x.first_slab, y.first_slab);
            Same(at + "end_slab", x.end_slab, y.end_slab);
            // Here the value line comes before its "given" flag, the reverse of the chosen-mass
            // order in Column, so the output order differs between the two.
            Same(at + "ruler_diffusion", x.ruler_diffusion_1e15_atoms_cm2.value_or(-1.0),
                 y.ruler_diffusion_1e15_atoms_cm2.value_or(-1.0));
            Same(at + "ruler_diffusion given", x.ruler_diffusion_1e15_atoms_cm2.has_value(),
                 y.ruler_diffusion_1e15_atoms_cm2.has_value());
        }
    }

    void Detector(const sintrel::DetectorSetup& a, const sintrel::DetectorSetup& b) {
// #name turns the field into its label text, so each line reads "detector." plus the field exactly
// as spelled; the #undef keeps the macro local to this method.
#define KORVANE_SAME_DETECTOR_FIELD(name) Same("detector." #name, a.name, b.name)
        KORVANE_SAME_DETECTOR_FIELD(rbs_resolution_keV);
        KORVANE_SAME_DETECTOR_FIELD(kev_per_channel);
        KORVANE_SAME_DETECTOR_FIELD(offset_channel);
        KORVANE_SAME_DETECTOR_FIELD(automatic_offset_flag);
        KORVANE_SAME_DETECTOR_FIELD(meis_resolution_dE_over_E);
        KORVANE_SAME_DETECTOR_FIELD(toroidal_voltage_kV);
        KORVANE_SAME_DETECTOR_FIELD(toroidal_voltage_per_energy_kV_per_keV);
        KORVANE_SAME_DETECTOR_FIELD(caiciss_resolution_ns);
        KORVANE_SAME_DETECTOR_FIELD(seconds_per_channel);
        KORVANE_SAME_DETECTOR_FIELD(flight_path_cm);
        KORVANE_SAME_DETECTOR_FIELD(min_layer_distance_angstrom);
        KORVANE_SAME_DETECTOR_FIELD(surface_half_layer_angstrom);
        KORVANE_SAME_DETECTOR_FIELD(cutoff_energy_keV);
        KORVANE_SAME_DETECTOR_FIELD(straggling_model);
        KORVANE_SAME_DETECTOR_FIELD(straggling_ratio);
        KORVANE_SAME_DETECTOR_FIELD(emg_ratio);
        KORVANE_SAME_DETECTOR_FIELD(target_stopping_coefficient);
        KORVANE_SAME_DETECTOR_FIELD(dose_uC);
        KORVANE_SAME_DETECTOR_FIELD(solid_angle_sr);
        KORVANE_SAME_DETECTOR_FIELD(detection_efficiency);
        KORVANE_SAME_DETECTOR_FIELD(sample_detector_distance_mm);
        KORVANE_SAME_DETECTOR_FIELD(detector_radius_mm);
        KORVANE_SAME_DETECTOR_FIELD(pileup_fraction);
        KORVANE_SAME_DETECTOR_FIELD(effective_resolution);
        KORVANE_SAME_DETECTOR_FIELD(ion_count_factor);
#undef KORVANE_SAME_DETECTOR_FIELD
    }

    std::vector<std::string> lines_;
};

}  // namespace korvane::testing
