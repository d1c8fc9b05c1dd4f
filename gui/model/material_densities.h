#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The table of densities of common materials shipped with the program
// ("material-densities.dat" in the data folder beside it): the density of a
// layer the user neither typed nor listed comes from here when the layer's
// composition is one of its formulas, in proportion (Ti 1 O 2 and
// Ti 0.333 O 0.667 are both TiO2).
namespace korvane {

inline constexpr std::string_view kMaterialDensitiesFileName = "material-densities.dat";
// Two compositions are the same material when every element's atom fraction
// differs by at most this much.
inline constexpr double kAtomFractionTolerance = 0.005;

class MaterialTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MaterialDensity {
    std::string formula;  // "TiO2"
    double density_g_cm3 = 0.0;
    std::string material;  // "titanium dioxide (rutile)"
};

class MaterialDensities {
public:
    MaterialDensities() = default;

    // The table's text: "#" starts a comment line; every other non-blank
    // line holds a formula, a density (g/cm3, above 0) and the material's
    // name. Throws MaterialTableError naming the line that is not so.
    static MaterialDensities Parse(std::string_view text);

    // The first entry with the same elements in the same proportions as the
    // query formula ("Ti 1. O 2."); nothing for a query that is no valid
    // formula or matches no entry.
    std::optional<MaterialDensity> Find(std::string_view query_formula) const;

    const std::vector<MaterialDensity>& Entries() const { return entries_; }

private:
    std::vector<MaterialDensity> entries_;
};

// Reads the table file. Throws MaterialTableError naming the file when it
// cannot be read or a line is not an entry.
MaterialDensities ReadMaterialDensities(const std::filesystem::path& path);

}  // namespace korvane
