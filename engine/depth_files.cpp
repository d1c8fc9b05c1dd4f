#include "engine/depth_files.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/depth_profiles.h"
#include "engine/element_file_stem.h"
#include "engine/fortran_format.h"
#include "engine/result_file_stream.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr int kFieldWidth = 11;
constexpr int kDepthDecimals = 3;
constexpr int kFractionDecimals = 5;
constexpr int kThicknessDecimals = 4;

double checked(double value, std::string_view what, int slab_index) {
    if (!std::isfinite(value)) {
        throw std::domain_error("depth profile: the " + std::string(what) + " of slab " +
                                std::to_string(slab_index + 1) + " is not a finite number");
    }
    return value;
}

// One line of a depth file: the depth field, then each value in its field
// after one blank. The line buffer is reused from line to line.
struct DepthLine {
    std::string text;

    DepthLine& start(double depth) {
        text.clear();
        append_fixed_field(text, depth, kFieldWidth, kDepthDecimals);
        return *this;
    }
    DepthLine& fraction(double value) { return field(value, kFractionDecimals); }
    DepthLine& thickness(double value) { return field(value, kThicknessDecimals); }
    void write_to(std::ostream& out) {
        text.push_back('\n');
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    DepthLine& field(double value, int decimals) {
        text.push_back(' ');
        append_fixed_field(text, value, kFieldWidth, decimals);
        return *this;
    }
};

}  // namespace

void write_depth_profiles(const EngineState& state, int column_index,
                          const DepthFileStreams& streams) {
    const SlabTable& table = state.slabs;
    const DepthProfiles profiles = depth_profiles_of(state);
    DepthLine line;
    for (int index = 0; index < table.slab_count; ++index) {
        const Slab& slab = table.slabs[index];
        const auto at = static_cast<std::size_t>(index);
        const double thickness_1e15 =
            checked(profiles.thickness_1e15_atoms_cm2[at], "thickness", index);
        const double middle_1e15 =
            checked(profiles.middle_depth_1e15_atoms_cm2[at], "depth", index);
        const double top_angstrom =
            checked(profiles.top_depth_angstrom[at], "depth in Angstrom", index);
        const double composition = checked(slab.composition[column_index], "composition", index);
        const double probability =
            checked(slab.close_encounter[column_index], "close-encounter probability", index);
        const double weighted = checked(composition * probability, "weighted composition", index);

        line.start(middle_1e15)
            .fraction(composition)
            .thickness(thickness_1e15)
            .write_to(streams.composition);
        line.start(middle_1e15).fraction(probability).write_to(streams.close_encounter);
        line.start(middle_1e15)
            .fraction(weighted)
            .thickness(thickness_1e15)
            .write_to(streams.weighted);
        line.start(top_angstrom).fraction(weighted).write_to(streams.weighted_angstrom);
    }
}

void write_depth_files(const EngineState& state, const std::filesystem::path& result_folder) {
    for (int column = 0; column < kMaxColumns; ++column) {
        if (is_empty_column(state.columns[column])) continue;
        const std::string stem = element_file_stem(state.columns, column);
        ResultFileStream dep(result_folder / (stem + ".dep"));
        ResultFileStream pcl(result_folder / (stem + ".pcl"));
        ResultFileStream pdep(result_folder / (stem + ".pdep"));
        ResultFileStream pdep_angstrom(result_folder / (stem + ".pdepA"));
        write_depth_profiles(state, column,
                             {dep.stream(), pcl.stream(), pdep.stream(), pdep_angstrom.stream()});
        dep.close();
        pcl.close();
        pdep.close();
        pdep_angstrom.close();
    }
}

}  // namespace sintrel
