#include "tools/datagen/isotope_table.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/units_and_constants.h"
#include "tools/datagen/element_symbols.h"
#include "tools/datagen/numeric_table.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

std::map<int, std::vector<Isotope>> read_by_element(const std::filesystem::path& path) {
    std::map<int, std::vector<Isotope>> by_z;
    for (const NumericRow& row : read_numeric_rows(path, 4)) {
        const int z = static_cast<int>(row[0]);
        // Isotopes of one Z keep their file order, and the stable sort in select_isotopes
        // preserves that order among equal abundances.
        by_z[z].push_back(Isotope{static_cast<int>(row[1]), row[2], row[3]});
    }
    return by_z;
}

// Hands the abundance of an isotope that does not fit the seven slots to the
// kept isotopes next to it in mass: split between the two neighbours by the
// lever rule when it lies between them (abundance sum and mean mass both
// unchanged), else all to the nearest one (abundance sum unchanged, mean mass
// off by abundance x mass difference). The element's yield stays whole and
// lands at the kinematic energy nearest to where it belongs.
void give_abundance_to_neighbours(const Isotope& dropped, std::vector<Isotope>& kept) {
    // kept is already sorted by mass number. The last lighter match is therefore the nearest
    // lighter isotope, and the first heavier match the nearest heavier one.
    Isotope* lighter = nullptr;
    Isotope* heavier = nullptr;
    for (Isotope& isotope : kept) {
        if (isotope.mass_u < dropped.mass_u) lighter = &isotope;
        if (isotope.mass_u > dropped.mass_u && heavier == nullptr) heavier = &isotope;
    }
    if (lighter != nullptr && heavier != nullptr) {
        const double span_u = heavier->mass_u - lighter->mass_u;
        // Example: a dropped mass of 30 u between kept 29 u and 32 u gives 1/3 to the heavier and
        // 2/3 to the lighter. The mean mass is unchanged, since (1/3)32 + (2/3)29 = 30.
        const double heavier_share = (dropped.mass_u - lighter->mass_u) / span_u;
        heavier->abundance += dropped.abundance * heavier_share;
        lighter->abundance += dropped.abundance * (1.0 - heavier_share);
    } else if (lighter != nullptr || heavier != nullptr) {
        (lighter != nullptr ? lighter : heavier)->abundance += dropped.abundance;
    } else {
        // Reached only when no kept isotope differs in mass from the dropped one.
        throw std::runtime_error("an isotope was dropped from an element with none kept");
    }
}

ElementIsotopes select_isotopes(int z, std::vector<Isotope> natural) {
    ElementIsotopes element;
    element.z = z;
    // Most abundant first; equal abundances keep the lighter isotope first.
    std::stable_sort(natural.begin(), natural.end(),
                     [](const Isotope& a, const Isotope& b) { return a.abundance > b.abundance; });
    // After the sort, the first kIsotopeSlots isotopes are kept and the rest are dropped in
    // decreasing abundance.
    for (std::size_t i = 0; i < natural.size(); ++i) {
        (i < kIsotopeSlots ? element.kept : element.dropped).push_back(natural[i]);
    }
    std::sort(element.kept.begin(), element.kept.end(),
              [](const Isotope& a, const Isotope& b) { return a.mass_number < b.mass_number; });
    // Reversing lists the dropped isotopes least abundant first, the order the dropped field
    // documents.
    std::reverse(element.dropped.begin(), element.dropped.end());
    for (const Isotope& dropped : element.dropped)
        give_abundance_to_neighbours(dropped, element.kept);
    element.redistributed = !element.dropped.empty();
    return element;
}

}  // namespace

std::vector<ElementIsotopes> load_isotopes(const std::filesystem::path& input_dir) {
    const std::filesystem::path folder = input_dir / "isotopes";
    const auto natural = read_by_element(folder / "nist_isotopes_all.txt");
    const auto stand_ins = read_by_element(folder / "no_natural_isotopes.txt");

    std::vector<ElementIsotopes> elements;
    for (int z = 1; z <= kLastIsotopeTableZ; ++z) {
        const auto found = natural.find(z);
        const auto stand_in = stand_ins.find(z);
        // An element found in both files is rejected rather than merged.
        if (found != natural.end() && stand_in != stand_ins.end()) {
            throw std::runtime_error("Z = " + std::to_string(z) +
                                     " has natural isotopes and a stand-in isotope");
        }
        if (found != natural.end()) {
            elements.push_back(select_isotopes(z, found->second));
        } else if (stand_in != stand_ins.end()) {
            ElementIsotopes element = select_isotopes(z, stand_in->second);
            element.synthetic = true;
            elements.push_back(element);
        } else {
            throw std::runtime_error("no isotope data for Z = " + std::to_string(z));
        }
    }
    return elements;
}

std::string write_isotope_file(const std::vector<ElementIsotopes>& elements) {
    std::string text;
    int expected_z = 1;
    for (const ElementIsotopes& element : elements) {
        // expected_z advances on every element, so a gap, a repeat or a wrong order throws at the
        // first mismatch.
        if (element.z != expected_z++) {
            throw std::runtime_error("isotope table out of order at Z = " +
                                     std::to_string(element.z));
        }
        const std::string symbol(element_symbol(element.z));
        // Masses are written as fixed-width fields with nine decimals, abundances with seven,
        // seven slots per record.
        std::string masses = format("%-2s %2d", symbol.c_str(), element.z);
        std::string abundances = format("%-2s    ", symbol.c_str());
        for (std::size_t slot = 0; slot < kIsotopeSlots; ++slot) {
            const bool filled = slot < element.kept.size();
            const double mass_u = filled ? element.kept[slot].mass_u : 0.0;
            // The fraction becomes a percent, for example 0.9223 gives 92.23.
            const double percent =
                filled ? element.kept[slot].abundance * kPercentPerFraction : 0.0;
            masses += format(" %14.9f", mass_u);
            abundances += format(" %13.7f", percent);
        }
        text += masses + "\n" + abundances + "\n";
    }
    // Catches both a short list and one past Z = 83, since an 84th element would leave expected_z
    // at 85.
    if (expected_z != kLastIsotopeTableZ + 1) {
        throw std::runtime_error("isotope table does not end at Z = 83");
    }
    return text;
}

}  // namespace sintrel::datagen
