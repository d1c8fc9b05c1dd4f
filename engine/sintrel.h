#pragma once

// Sintrel as a library: everything a program needs to describe a run in
// memory, simulate it and read its spectra, without files in between.
//
//     #include "engine/sintrel.h"
//
//     sintrel::PhysicsData data(sintrel::DataFileLocator({data_folder}));
//     sintrel::RunInput input;          // fill it in code ...
//     // ... or read an engine input file with sintrel::read_run_input.
//     sintrel::RunResult result = sintrel::simulate(input, data);
//
// Linking: find_package(Sintrel) and target_link_libraries(app Sintrel::engine)
// after the engine is installed (cmake --install); the package variable
// Sintrel_DATA_DIR names the installed physical data folder (the data_folder
// above; <prefix>/share/sintrel/data).
//
// Units. A RunInput holds the engine's units, which are not always the input
// file's: energies in eV (the file gives keV), angles in radians from the
// surface normal (the file gives degrees), slab thicknesses in atoms/cm2 (the
// file gives 1E15 atoms/cm2), times in seconds, flight paths in cm, the
// detector radius (not its diameter) in mm. A field whose name carries a
// unit (`_keV`, `_1e15_cm2`, `_angstrom`, ...) is in that unit. The reader
// also fills values it derives from the file: a RunInput built in code sets
// `detector.effective_resolution` itself (keV in RBS, dE/E in MEIS and SORIS,
// channels in CAICISS); `beam.scattering_angle_rad` and
// `detector.ion_count_factor` are computed by every simulation and need not
// be set. engine/units_and_constants.h holds the reader's conversion factors: use
// them to give the very numbers of an input file (its degree is
// 0.01745329251993889 rad, a little less than pi/180). Options come from
// run_options_from_keywords (the words of an input file's keyword line) or
// resolve_run_options (typed choices, with the defaults of the chosen mode
// for the rest).
//
// Spectra. RunResult::columns holds one ColumnSpectra per element column
// the input holds (RunInput::columns entries that are not std::nullopt), in
// column order. The element, layer and isotope-layer spectra are
// accumulated values that carry the sign of the channel scale: multiply them
// by spectrum_sign(result.mode) for yields (counts per channel). The total
// and the pile-up spectra already hold yields. Channel c's energy range is
// result.boundary_energy_eV[c] .. [c + 1].
//
// Ownership. simulate() takes its input by const reference and never changes
// it; the RunResult it returns owns all its data. A PhysicsData is neither
// copyable nor movable and must outlive every simulation that uses it.
//
// Threads. Any number of simulate() calls may run at the same time on
// different threads with one shared PhysicsData: its isotope and X-ray tables
// are read from their files once, under a lock, on first use, and only read
// afterwards; the parsed SRIM 2011 files, spline tables and sigma0
// coefficients are kept for later simulations the same way (with the
// stopping columns worked out from the SRIM 2011 files), and the other
// stopping coefficients are read by each simulation. A RunInput may be
// shared between threads as well; a RunResult belongs to the caller that
// received it. Nothing else in the engine is global. A caller that waits for
// one simulation with idle cores may share its element columns between
// threads with simulate_column_groups() (the same spectra, no log).
//
// Errors. simulate() throws SimulationError (an EngineStop) for a run that
// cannot go on: a missing or damaged data file, an input the physics cannot
// take. Its lines() are the messages the console program would print and
// log() is the run log up to the stop; std::bad_alloc passes through.
// read_run_input throws EngineStop for an input file that cannot be read,
// naming the file and the value.
//
// Sizes. A target has at most 2500 slabs in at most 2500 layers and ten
// element columns (engine/engine_limits.h); a RunInput takes memory only for
// the slabs and layers written into it.

#include "engine/data_files.h"
#include "engine/energy_scale.h"
#include "engine/engine_stop.h"
#include "engine/input_reader.h"
#include "engine/physics_data.h"
#include "engine/result_files.h"
#include "engine/run_context.h"
#include "engine/run_input.h"
#include "engine/run_options.h"
#include "engine/run_result.h"
#include "engine/simulate.h"
#include "engine/units_and_constants.h"
