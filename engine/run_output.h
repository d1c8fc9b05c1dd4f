#pragma once

#include <filesystem>

#include "engine/engine_state.h"
#include "engine/run_context.h"
#include "engine/run_result.h"

namespace sintrel {

// The density files around the diffusion of the target: one line per slab
// with its number and density (g/cm3).
inline constexpr char kInitialDensityFile[] = "dens_ini.num";
inline constexpr char kFinalDensityFile[] = "dens_end.num";

// Writes a density file into the working folder, replacing it. Throws
// EngineStop when it cannot be created or written.
void write_density_file(const RunContext& context, const char* file_name, const SlabTable& table);

// Throws EngineStop naming the spectrum and channel of the first value of
// the result that is not a finite number (which no result file may hold).
void check_result_values(const RunResult& result);

// Writes every spectrum file of a simulation into result_folder: the six
// files of each element column, then the four total files.
void write_result_files(const RunResult& result, const std::filesystem::path& result_folder);

// Puts the measured spectrum named in the input on the run's energy axis:
// "raw.eng" in the working folder and a "rawdep.<stem>" file per column.
void write_raw_data_files(const RunContext& context, const std::string& raw_data_file,
                          const RunResult& result);

}  // namespace sintrel
