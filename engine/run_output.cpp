#include "engine/run_output.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/output_file.h"
#include "engine/raw_data.h"
#include "engine/result_files.h"
#include "engine/total_files.h"

namespace sintrel {

namespace {

constexpr char kRawEnergyFile[] = "raw.eng";

void check_finite(const ChannelSpectrum& spectrum, const std::string& name) {
    for (int channel = spectrum.first_channel; channel <= spectrum.last_channel(); ++channel) {
        if (!std::isfinite(spectrum.at(channel))) {
            throw EngineStop({"Error! " + name + ": the yield of channel " +
                              std::to_string(channel) + " is not a finite number"});
        }
    }
}

}  // namespace

void check_result_values(const RunResult& result) {
    for (const ColumnSpectra& column : result.columns) {
        check_finite(column.element, "element spectrum " + column.file_stem);
        for (std::size_t layer = 0; layer < column.layers.size(); ++layer) {
            check_finite(column.layers[layer],
                         "layer " + std::to_string(layer + 1) + " spectrum " + column.file_stem);
        }
        for (const ChannelSpectrum& block : column.isotope_blocks)
            check_finite(block, "isotope-layer spectrum " + column.file_stem);
    }
    check_finite(result.total, "total spectrum");
    check_finite(result.pileup_removed, "pile-up spectrum");
    check_finite(result.pileup_added, "pile-up spectrum");
}

void write_density_file(const RunContext& context, const char* file_name, const SlabTable& table) {
    write_output_file(
        context.in_working_folder(file_name), std::string("Cannot create file  ") + file_name,
        std::string("Cannot write file  ") + file_name, [&](std::ostream& out) {
            for (int slab = 0; slab < table.slab_count; ++slab) {
                out << (FreeLine() << slab + 1 << table.slabs[slab].density_g_cm3).str() << "\n";
            }
        });
}

void write_result_files(const RunResult& result, const std::filesystem::path& result_folder) {
    const SpectrumAxes axes = spectrum_axes(result);
    for (const ColumnSpectra& column : result.columns) {
        write_column_files(column, axes, result_folder);
    }
    write_total_files(result, result_folder);
}

void write_raw_data_files(const RunContext& context, const std::string& raw_data_file,
                          const RunResult& result) {
    const std::filesystem::path raw_file = context.in_working_folder(raw_data_file);
    const SpectrumAxes axes = spectrum_axes(result);
    read_raw_spectrum(raw_file, result.mode, axes.boundaries_eV,
                      context.working_folder / kRawEnergyFile);
    std::vector<std::string> stems;
    for (const ColumnSpectra& column : result.columns) stems.push_back(column.file_stem);
    read_raw_depth(raw_file, stems, context.working_folder);
}

}  // namespace sintrel
