#pragma once

#include <ostream>
#include "engine/crosssec/isotope_cross_sections.h"

#include "engine/data_files.h"
#include "engine/engine_state.h"
#include "engine/physics/charge_fraction.h"
#include "engine/physics/cross_section.h"
#include "engine/physics/silicon_proton.h"
#include "engine/physics/slab_contribution.h"
#include "engine/run_result.h"

namespace sintrel {

// The data tables of a run as the cross section and the charge fraction
// look them up: the run's named-table store, read on first use.
struct RunTableLookups {
    TableLookup tables;                     // e.g. the 28Si(p,p) ratio
    HeliumFractionBySpeed helium_fraction;  // "he1.dat"
};

RunTableLookups make_run_table_lookups(SplineTableStore& store, const DataFileLocator& files,
                                       std::ostream& log);

// How every slab of the run is turned into counts, fixed once the input is read.
struct SlabPassSettings {
    PeakSynthesisSettings peak;
    CrossSectionModel cross_section = CrossSectionModel::Coulomb;
    ChargeTreatment charge = ChargeTreatment::AllCharged;
    ProjectileIon ion;
    double cutoff_eV = 0.0;
    bool layer_by_layer = true;
};

SlabPassSettings make_slab_pass_settings(const EngineState& state);

// One isotope of one element column seen by one detector sub-angle.
struct IsotopeExit {
    int column_index = 0;  // 0-based
    Isotope isotope;
    DetectorSubAngle sub_angle;
    double scattering_angle_rad = 0.0;
    // The isotope's evaluated cross section at this angle, when it has one:
    // used within its energy range, the model (without the built-in nuclear
    // cases) outside it.
    const AngleCrossSection* evaluated = nullptr;
};

// The services a slab pass draws on, fixed for the run.
struct SlabPassRun {
    const SlabPassSettings& settings;
    const RunTableLookups& lookups;
    const DataFileLocator& files;  // "sigma0.dat", read at the first slab with counts
    std::ostream& log;
};

// The slab pass of one isotope: for every slab in depth order that holds the
// column's element and whose emergent energy (state.physics.exit) lies above
// the cut-off, the cross section at the energy of the slab's upper boundary,
// the ion fraction and the slab's peak, added into the column's element
// spectrum, into the spectra of the layers (among the first 50) that hold
// the slab, and into the isotope-layer buffer. The buffer is cleared at the
// start, kept as a block of `column` before the first slab of each input
// layer when it holds counts, and kept once more at the end.
// Without layer-by-layer output only the element spectrum is filled and
// each pass adds one empty block.
void run_slab_pass(EngineState& state, const IsotopeExit& exit, const SlabPassRun& run,
                   ColumnSpectra& column);

}  // namespace sintrel
