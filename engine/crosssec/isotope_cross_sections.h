#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/crosssec/r33_file.h"

namespace sintrel {

// A table's angle serves a scattering angle within this many degrees of it.
inline constexpr double kTableAngleTolerance_deg = 0.5;

// No table is at the scattering angle and none brackets it.
class CrossSectionAngleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The evaluated cross section of one isotope for one beam at one laboratory
// scattering angle: one table, or two tables on either side of the angle
// interpolated linearly in angle.
class AngleCrossSection {
public:
    struct WeightedTable {
        std::shared_ptr<const R33Table> table;
        double weight = 1.0;
    };

    explicit AngleCrossSection(std::vector<WeightedTable> tables) : tables_(std::move(tables)) {}

    // sigma (barn/sr, laboratory) at the ion's laboratory energy: linear in
    // energy between a table's points; a ratio table is multiplied by the
    // Rutherford value at its own angle. Nothing outside the energy range of
    // a table (of both tables when two are interpolated): the caller then
    // uses its model.
    std::optional<double> sigma_barn_per_sr(double energy_eV) const;

    // The energy range with values (keV), where the tables overlap.
    double lowest_energy_keV() const;
    double highest_energy_keV() const;

    // "16O(p,p)16O at 165 degrees from O16pp165.r33, 1000 to 3000 keV" (both
    // tables and the angle when two are interpolated).
    std::string description() const;

    const std::vector<WeightedTable>& tables() const { return tables_; }

private:
    std::vector<WeightedTable> tables_;
};

// The R33 tables assigned to one isotope (Z and mass), possibly several
// angles and beams. Immutable after construction, so one object can serve
// several threads.
class IsotopeCrossSections {
public:
    // Throws FileLineError naming a table's file when its target is not this
    // isotope (other Z, or a mass number other than the rounded mass; tables
    // of a natural element fit every isotope of it), and when two tables for
    // one beam are at the same angle.
    IsotopeCrossSections(int z, double mass_amu, std::vector<R33Table> tables);

    int z() const { return z_; }
    double mass_amu() const { return mass_amu_; }
    std::string name() const;  // "16O"

    // Whether any table is for this ion (Z and rounded mass).
    bool has_beam(int beam_z, double beam_mass_amu) const;

    // The cross section at a laboratory scattering angle (rad) for the ion:
    // the table nearest in angle when it lies within kTableAngleTolerance_deg,
    // else the nearest tables below and above the angle, interpolated. Throws
    // CrossSectionAngleError naming the isotope, the angle and the tables'
    // angles when neither exists.
    AngleCrossSection at_angle(int beam_z, double beam_mass_amu, double scattering_angle_rad) const;

    const std::vector<std::shared_ptr<const R33Table>>& tables() const { return tables_; }

private:
    int z_;
    double mass_amu_;
    std::vector<std::shared_ptr<const R33Table>> tables_;
};

}  // namespace sintrel
