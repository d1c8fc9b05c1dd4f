#include "engine/crosssec/isotope_cross_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/crosssec/element_symbols.h"
#include "engine/physics/cross_section.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

// Two tables closer in angle than this are taken as the same angle; the
// angle tolerance is widened by it against the rounding of degrees to
// radians and back.
constexpr double kSameAngle_deg = 1e-6;

std::string fixed(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Linear interpolation in a table; nothing outside its energy range.
std::optional<double> table_value(const R33Table& table, double energy_keV) {
    const std::vector<double>& e = table.energies_keV;
    if (energy_keV < e.front() || energy_keV > e.back()) return std::nullopt;
    const auto upper = std::upper_bound(e.begin(), e.end(), energy_keV);
    if (upper == e.end()) return table.values.back();
    const std::size_t i = static_cast<std::size_t>(upper - e.begin());
    const double fraction = (energy_keV - e[i - 1]) / (e[i] - e[i - 1]);
    return table.values[i - 1] + fraction * (table.values[i] - table.values[i - 1]);
}

// sigma (barn/sr) of one table at its own angle.
std::optional<double> table_sigma(const R33Table& table, double energy_eV) {
    const std::optional<double> value = table_value(table, energy_eV / kEvPerKev);
    if (!value || table.values_are == R33Values::CrossSection_barn_per_sr) return value;
    return *value * rutherford_lab(table.incident_z, table.target_z, table.incident_mass_amu,
                                   table.target_mass_amu, energy_eV,
                                   table.theta_deg * kLegacyRadiansPerDegree);
}

bool fits_beam(const R33Table& table, int beam_z, double beam_mass_amu) {
    return table.incident_z == beam_z &&
           std::lround(beam_mass_amu) == table.reaction.incident.mass_number;
}

}  // namespace

std::optional<double> AngleCrossSection::sigma_barn_per_sr(double energy_eV) const {
    double sigma = 0.0;
    for (const WeightedTable& part : tables_) {
        const std::optional<double> value = table_sigma(*part.table, energy_eV);
        if (!value) return std::nullopt;
        sigma += part.weight * *value;
    }
    return sigma;
}

double AngleCrossSection::lowest_energy_keV() const {
    double lowest = 0.0;
    for (const WeightedTable& part : tables_) {
        lowest = std::max(lowest, part.table->energies_keV.front());
    }
    return lowest;
}

double AngleCrossSection::highest_energy_keV() const {
    double highest = tables_.front().table->energies_keV.back();
    for (const WeightedTable& part : tables_) {
        highest = std::min(highest, part.table->energies_keV.back());
    }
    return highest;
}

std::string AngleCrossSection::description() const {
    std::string text;
    for (const WeightedTable& part : tables_) {
        if (!text.empty()) text += " and ";
        text += part.table->reaction.text + " at " + fixed(part.table->theta_deg, 2) +
                " degrees from " + part.table->file.filename().string();
    }
    if (tables_.size() > 1) text += " (interpolated in angle)";
    return text + ", " + fixed(lowest_energy_keV(), 1) + " to " + fixed(highest_energy_keV(), 1) +
           " keV";
}

IsotopeCrossSections::IsotopeCrossSections(int z, double mass_amu, std::vector<R33Table> tables)
    : z_(z), mass_amu_(mass_amu) {
    for (R33Table& table : tables) {
        const ReactionNucleus& target = table.reaction.target;
        if (table.target_z != z ||
            (target.mass_number != 0 && target.mass_number != std::lround(mass_amu))) {
            throw FileLineError(table.file, 0,
                                "the table is for " + nucleus_name(target) +
                                    ", but it is assigned to " + name() + " (Z " +
                                    std::to_string(z) + ", " + fixed(mass_amu, 3) + " amu)");
        }
        for (const auto& other : tables_) {
            if (other->incident_z == table.incident_z &&
                other->reaction.incident.mass_number == table.reaction.incident.mass_number &&
                std::fabs(other->theta_deg - table.theta_deg) < kSameAngle_deg) {
                throw FileLineError(table.file, 0,
                                    "a second table of " + table.reaction.text + " at " +
                                        fixed(table.theta_deg, 2) + " degrees for " + name() +
                                        " (the first is " + other->file.string() + ")");
            }
        }
        tables_.push_back(std::make_shared<const R33Table>(std::move(table)));
    }
}

std::string IsotopeCrossSections::name() const {
    return std::to_string(std::lround(mass_amu_)) + std::string(symbol_of_z(z_));
}

bool IsotopeCrossSections::has_beam(int beam_z, double beam_mass_amu) const {
    return std::any_of(tables_.begin(), tables_.end(),
                       [&](const auto& table) { return fits_beam(*table, beam_z, beam_mass_amu); });
}

AngleCrossSection IsotopeCrossSections::at_angle(int beam_z, double beam_mass_amu,
                                                 double scattering_angle_rad) const {
    const double angle_deg = scattering_angle_rad / kLegacyRadiansPerDegree;
    std::shared_ptr<const R33Table> nearest;
    std::shared_ptr<const R33Table> below;
    std::shared_ptr<const R33Table> above;
    std::string angles;
    for (const auto& table : tables_) {
        if (!fits_beam(*table, beam_z, beam_mass_amu)) continue;
        const double theta = table->theta_deg;
        angles += (angles.empty() ? "" : ", ") + fixed(theta, 2);
        if (!nearest || std::fabs(theta - angle_deg) < std::fabs(nearest->theta_deg - angle_deg)) {
            nearest = table;
        }
        if (theta < angle_deg && (!below || theta > below->theta_deg)) below = table;
        if (theta > angle_deg && (!above || theta < above->theta_deg)) above = table;
    }
    if (nearest &&
        std::fabs(nearest->theta_deg - angle_deg) <= kTableAngleTolerance_deg + kSameAngle_deg) {
        return AngleCrossSection({{nearest, 1.0}});
    }
    if (below && above) {
        const double weight_above =
            (angle_deg - below->theta_deg) / (above->theta_deg - below->theta_deg);
        return AngleCrossSection({{below, 1.0 - weight_above}, {above, weight_above}});
    }
    const std::string isotope = "R33 cross sections of " + name() + " for ions of Z " +
                                std::to_string(beam_z) + " and " + fixed(beam_mass_amu, 3) + " amu";
    if (angles.empty()) throw CrossSectionAngleError(isotope + ": no table for this ion");
    throw CrossSectionAngleError(
        isotope + ": no table at " + fixed(angle_deg, 2) + " degrees; tables at " + angles +
        " degrees (a table must lie within " + fixed(kTableAngleTolerance_deg, 1) +
        " degrees of the angle, or tables on both sides of it)");
}

}  // namespace sintrel
