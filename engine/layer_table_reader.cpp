#include "engine/layer_table_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/fortran_format.h"
#include "engine/input_checks.h"
#include "engine/input_messages.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

// Word 11 of the first two lines of a block: thickness and slab count.
constexpr int kLayerValueWord = kMaxColumns;
constexpr std::string_view kLastRuler = "END";

using ColumnPoints = std::array<std::vector<double>, kMaxColumns>;

std::string word_or_empty(const std::vector<std::string>& words, int index) {
    return index < static_cast<int>(words.size()) ? words[index] : std::string();
}

std::string column_field(std::string_view what, int column) {
    return std::string(what) + " of element column " + std::to_string(column + 1);
}

// The points of each column's word; a plain number is a single point. Every
// piece of a graded word must be a number within range. (split_graded drops
// a leading minus sign, so "-0.5" reads as 0.5, as it always has.)
ColumnPoints column_points(const std::vector<std::string>& words, const ValuePlace& line,
                           std::string_view what, const ValueRange& range) {
    ColumnPoints points;
    for (int column = 0; column < kMaxColumns; ++column) {
        const std::string field = column_field(what, column);
        const ValuePlace place{line.file_name, line.line_number, field};
        for (const std::string& piece : split_graded(word_or_empty(words, column))) {
            points[column].push_back(checked_word(place, piece, range));
        }
    }
    return points;
}

// Word 11 of line A or B.
double layer_value(const std::vector<std::string>& words, const ValuePlace& place,
                   const ValueRange& range) {
    return checked_word(place, word_or_empty(words, kLayerValueWord), range);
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
    for (int column = 0; column < kMaxColumns; ++column) {
        checked_value(
            {reader.file_name(), reader.line_number(), column_field("asymmetry factor", column)},
            slab.asymmetry[column], kNonNegativeRange);
    }
    checked_value({reader.file_name(), reader.line_number(), "density (g/cm3)"}, slab.density_g_cm3,
                  kDensityRange_g_cm3);
}

// The compositions of a layer, each at least 0 (checked as read), must add
// up to more than 0 at the top of the layer, or the layer holds nothing.
void check_composition_sum(const ColumnPoints& composition, const ValuePlace& place) {
    double sum = 0.0;
    for (const std::vector<double>& points : composition) sum += first_point(points);
    if (!(sum > 0.0)) {
        throw EngineStop({"Input Error! The compositions of the layer add up to " +
                          free_format_real(sum) + " (" + std::string(place.file_name) + ", line " +
                          std::to_string(place.line_number) +
                          "): at least one element needs a composition above 0"});
    }
}

// A composition given for an empty column counts for nothing: warn and
// clear it through the whole layer.
void clear_compositions_of_empty_columns(const std::array<ElementColumn, kMaxColumns>& columns,
                                         ColumnPoints& composition, std::ostream& log) {
    for (int column = 0; column < kMaxColumns; ++column) {
        if (first_point(composition[column]) == 0.0 || !is_empty_column(columns[column])) continue;
        log << "Warning !!  Composition !=0  for " << format_integer(column + 1, 2)
            << " th Element\n";
        composition[column] = {0.0};
    }
}

// The diffusion value of a ruler line "------+ ... +--   1.50": the second of
// exactly two words, when it is not 0. A ruler is also a comment line: the
// last one is often written "END --+------+--", whose second word is the
// dashes. That word is no number and, on the "END" ruler, keeps the engine's
// old reading (parse_real, a word that is not a number reads as -1 or 1):
// the value of the last ruler is not used by the diffusion anyway. On any
// other ruler the second word must be a diffusion length within range.
std::optional<double> ruler_diffusion(const std::vector<std::string>& words, bool last_ruler,
                                      const ValuePlace& place) {
    if (words.size() != 2) return std::nullopt;
    double value = 0.0;
    if (last_ruler && !parse_free_format_real(words[1], value)) {
        value = parse_real(words[1]);
    } else {
        value = checked_word(place, words[1], kDiffusionLengthRange_1e15_atoms_cm2);
    }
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
        const ValuePlace line_a{reader.file_name(), reader.line_number(), ""};
        ColumnPoints composition =
            column_points(composition_words, line_a, "composition", kCompositionRange);
        top.thickness_atoms_cm2 =
            layer_value(composition_words,
                        {line_a.file_name, line_a.line_number, "thickness (1E15 atoms/cm2)"},
                        kThicknessRange_1e15_atoms_cm2) *
            kAtomsCm2Per1e15AtomsCm2;

        // Line B: close-encounter probabilities and the number of slabs.
        const std::vector<std::string> probability_words = split_line(reader.read_line());
        const ValuePlace line_b{reader.file_name(), reader.line_number(), ""};
        const ColumnPoints probability = column_points(
            probability_words, line_b, "close-encounter probability", kNonNegativeRange);
        // Checked as a real before it becomes a count: a huge word cannot
        // overflow the conversion, and too many slabs meet the messages below.
        const double slab_count_read = std::trunc(layer_value(
            probability_words, {line_b.file_name, line_b.line_number, "number of slabs"},
            {-1.0e30, 1.0e30, false}));
        if (slab_count_read < 1.0) {
            throw EngineStop(
                {message_line("Error!! Layer", layer_number, "has no slab: its number of slabs is",
                              slab_count_read, "(at least 1 is needed)")});
        }

        // Line C: asymmetry factors and density.
        read_asymmetry_and_density(reader, top);

        clear_compositions_of_empty_columns(columns, composition, log);
        check_composition_sum(composition, line_a);

        // Line D: the ruler, the last one beginning "END".
        const std::string ruler = reader.read_line();
        const bool last_ruler = ruler.rfind(kLastRuler, 0) == 0;
        const std::optional<double> diffusion = ruler_diffusion(
            split_line(ruler), last_ruler,
            {reader.file_name(), reader.line_number(), "diffusion length (1E15 atoms/cm2)"});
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
            LayerRange{slabs_before, slabs_before + slab_count, diffusion};
        ++table.layer_count;
        slabs_before += slab_count;
        table.slab_count = slabs_before;

        if (last_ruler) break;
    }
}

}  // namespace sintrel
