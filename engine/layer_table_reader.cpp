#include "engine/layer_table_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/input_messages.h"
#include "engine/input_units.h"
#include "engine/text_helpers.h"

namespace sintrel {

namespace {

// Word 11 of the first two lines of a block: thickness and slab count.
constexpr int kLayerValueWord = kMaxColumns;
constexpr std::string_view kLastRuler = "END";

using ColumnPoints = std::array<std::vector<double>, kMaxColumns>;

std::string word_or_empty(const std::vector<std::string>& words, int index) {
    return index < static_cast<int>(words.size()) ? words[index] : std::string();
}

// The points of each column's word; a plain number is a single point.
ColumnPoints column_points(const std::vector<std::string>& words) {
    ColumnPoints points;
    for (int column = 0; column < kMaxColumns; ++column) {
        points[column] = graded_points(word_or_empty(words, column));
    }
    return points;
}

double first_point(const std::vector<double>& points) {
    return points.empty() ? 0.0 : points.front();
}

// Value of a column in slab k (0-based) of a layer of n slabs. The first slab
// takes the first point, a plain number holds through the layer, a graded
// word is evaluated at k / (n - 1); a layer of two slabs evaluates its second
// slab at the top as well.
double value_in_slab(const std::vector<double>& points, int k, int n) {
    if (k == 0 || points.size() < 2) return first_point(points);
    const double x = n == 2 ? 0.0 : static_cast<double>(k) / (n - 1);
    return graded_value(points, x);
}

// A free-format message line without its leading blank.
template <typename... Items>
std::string message_line(const Items&... items) {
    FreeLine line;
    (line << ... << items);
    return line.str().substr(1);
}

// Line C: the ten asymmetry factors and the density; a missing density makes
// the list run into the ruler line, which is no number.
void read_asymmetry_and_density(FreeFormatReader& reader, Slab& slab) {
    reader.start_list();
    try {
        for (double& factor : slab.asymmetry) factor = reader.next_real();
        slab.density_g_cm3 = reader.next_real();
    } catch (const FreeFormatError& error) {
        if (error.kind() != FreeFormatError::Kind::conversion) throw;
        throw EngineStop(missing_density_lines());
    }
}

// A composition given for an empty column counts for nothing: warn and
// clear it through the whole layer.
void clear_compositions_of_empty_columns(const std::array<ElementColumn, kMaxColumns>& columns,
                                         ColumnPoints& composition, std::ostream& log) {
    for (int column = 0; column < kMaxColumns; ++column) {
        if (first_point(composition[column]) == 0.0 || !columns[column].empty()) continue;
        log << "Warning !!  Composition !=0  for " << format_integer(column + 1, 2)
            << " th Element\n";
        composition[column] = {0.0};
    }
}

// The diffusion value of a ruler line "------+ ... +--   1.50": the second of
// exactly two words, when it is not 0.
std::optional<double> ruler_diffusion(const std::vector<std::string>& words) {
    if (words.size() != 2) return std::nullopt;
    const double value = parse_real(words[1]);
    if (value == 0.0) return std::nullopt;
    return value;
}

}  // namespace

void read_layer_table(FreeFormatReader& reader,
                      const std::array<ElementColumn, kMaxColumns>& columns, SlabTable& table,
                      std::ostream& log) {
    int slabs_before = 0;  // slabs of the layers read so far
    while (true) {
        if (slabs_before + 1 > kMaxSlabs) {
            throw EngineStop({message_line("Error!! Total Slab < ", kMaxSlabs)});
        }
        const int layer_number = table.layer_count + 1;  // counted from 1, as the user does
        Slab& top = table.slabs[slabs_before];

        // Line A: compositions and the slab thickness.
        const std::vector<std::string> composition_words = split_line(reader.read_line());
        ColumnPoints composition = column_points(composition_words);
        top.thickness_atoms_cm2 = parse_real(word_or_empty(composition_words, kLayerValueWord)) *
                                  kAtomsCm2PerInputThickness;

        // Line B: close-encounter probabilities and the number of slabs.
        const std::vector<std::string> probability_words = split_line(reader.read_line());
        const ColumnPoints probability = column_points(probability_words);
        const double slab_count_read =
            std::trunc(parse_real(word_or_empty(probability_words, kLayerValueWord)));
        if (slab_count_read < 1.0) {
            throw EngineStop(
                {message_line("Error!! Layer", layer_number, "has no slab: its number of slabs is",
                              slab_count_read, "(at least 1 is needed)")});
        }

        // Line C: asymmetry factors and density.
        read_asymmetry_and_density(reader, top);

        clear_compositions_of_empty_columns(columns, composition, log);

        // Line D: the ruler, the last one beginning "END".
        const std::string ruler = reader.read_line();
        const double total_read = slabs_before + slab_count_read;
        if (total_read > kMaxSlabs) {
            throw EngineStop({message_line("Error!! # of Slab is over", total_read),
                              message_line("Total Slab is required less than", kMaxSlabs)});
        }
        const int slab_count = static_cast<int>(slab_count_read);
        for (int k = 0; k < slab_count; ++k) {
            Slab& slab = table.slabs[slabs_before + k];
            if (k > 0) {
                slab.thickness_atoms_cm2 = top.thickness_atoms_cm2;
                slab.density_g_cm3 = top.density_g_cm3;
                slab.asymmetry = top.asymmetry;
            }
            for (int column = 0; column < kMaxColumns; ++column) {
                slab.composition[column] = value_in_slab(composition[column], k, slab_count);
                slab.close_encounter[column] = value_in_slab(probability[column], k, slab_count);
            }
            slab.diffusion_1e15_atoms_cm2 = 0.0;
        }

        table.layers[table.layer_count] =
            LayerRange{slabs_before, slabs_before + slab_count, ruler_diffusion(split_line(ruler))};
        ++table.layer_count;
        slabs_before += slab_count;
        table.slab_count = slabs_before;

        if (ruler.rfind(kLastRuler, 0) == 0) break;
    }
}

}  // namespace sintrel
