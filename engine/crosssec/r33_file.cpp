#include "engine/crosssec/r33_file.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/crosssec/element_symbols.h"
#include "engine/crosssec/number_words.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr double kLargestAngle_deg = 180.0;

// Enfactors a, b, c, d and Sigfactors a, b that leave the data unchanged
// (a = 1); only the scale a is applied, the other terms must keep these.
constexpr double kNeutralFactors[] = {1.0, 0.0, 0.0, 1.0};

// The header keys the reader uses (lower case, as compared).
constexpr std::string_view kReactionKey = "reaction";
constexpr std::string_view kMassesKey = "masses";
constexpr std::string_view kZedsKey = "zeds";
constexpr std::string_view kQvalueKey = "qvalue";
constexpr std::string_view kDistributionKey = "distribution";
constexpr std::string_view kThetaKey = "theta";
constexpr std::string_view kUnitsKey = "units";
constexpr std::string_view kEnfactorsKey = "enfactors";
constexpr std::string_view kSigfactorsKey = "sigfactors";
constexpr std::string_view kDataKey = "data";
constexpr std::string_view kEndDataKey = "enddata";

bool is_used_key(std::string_view key) {
    return key == kReactionKey || key == kMassesKey || key == kZedsKey || key == kQvalueKey ||
           key == kDistributionKey || key == kThetaKey || key == kUnitsKey ||
           key == kEnfactorsKey || key == kSigfactorsKey;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The key of a "Key: value" line, lower case; empty when the line has no colon.
std::string key_of(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {};
    return lower(trimmed(line.substr(0, colon)));
}

struct HeaderValue {
    std::string text;
    int line = 0;
};

struct DataPoint {
    double energy = 0.0;
    double value = 0.0;
    int line = 0;
};

std::string number_text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

class R33Reader {
public:
    explicit R33Reader(const std::filesystem::path& file) : file_(file) {}

    R33Table read(std::istream& input) {
        read_lines(input);
        R33Table table;
        table.file = file_;
        check_distribution();
        table.reaction = elastic_reaction();
        read_masses(table);
        read_zeds(table);
        table.theta_deg = theta_deg();
        table.values_are = values_are();
        const double energy_factor = scale_factor(kEnfactorsKey, "Enfactors", 4);
        const double value_factor =
            scale_factor(kSigfactorsKey, "Sigfactors", 2) *
            (table.values_are == R33Values::RatioToRutherford ? 1.0 : unit_to_barn_per_sr());
        fill_points(table, energy_factor, value_factor);
        return table;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw FileLineError(file_, line, what);
    }

    void read_lines(std::istream& input) {
        std::string raw;
        int number = 0;
        bool in_data = false;
        while (std::getline(input, raw)) {
            ++number;
            std::string_view line = trimmed(raw);
            if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
            if (line.empty()) continue;
            const std::string key = key_of(line);
            if (in_data) {
                if (key == kEndDataKey) return;
                read_data_line(line, number);
                continue;
            }
            if (key == kDataKey) {
                in_data = true;
                data_line_ = number;
                continue;
            }
            if (!is_used_key(key)) continue;
            if (header_.count(key) != 0) {
                fail(number, "a second \"" + std::string(line.substr(0, line.find(':'))) +
                                 ":\" line (the first is line " +
                                 std::to_string(header_[key].line) + ")");
            }
            header_[key] = {std::string(trimmed(line.substr(line.find(':') + 1))), number};
        }
        if (!in_data) fail(0, "no \"Data:\" line: the file holds no data");
    }

    void read_data_line(std::string_view line, int number) {
        const std::vector<std::string> words = list_words(line);
        std::vector<double> numbers;
        for (const std::string& word : words) {
            const std::optional<double> value = number_of_word(word);
            if (!value) fail(number, "not a number in the data: \"" + word + "\"");
            numbers.push_back(*value);
        }
        if (numbers.size() != 2 && numbers.size() != 4) {
            fail(number,
                 "a data line holds E and sigma (2 numbers) or E, dE, sigma, dsigma "
                 "(4 numbers); this one holds " +
                     std::to_string(numbers.size()));
        }
        points_.push_back({numbers[0], numbers.size() == 4 ? numbers[2] : numbers[1], number});
    }

    const HeaderValue& required(std::string_view key, const char* name) const {
        const auto found = header_.find(std::string(key));
        if (found == header_.end()) {
            fail(0, std::string("no \"") + name + ":\" line");
        }
        return found->second;
    }

    const HeaderValue* optional(std::string_view key) const {
        const auto found = header_.find(std::string(key));
        return found == header_.end() ? nullptr : &found->second;
    }

    std::vector<double> numbers_of(const HeaderValue& value, const char* name) const {
        std::vector<double> numbers;
        for (const std::string& word : list_words(value.text)) {
            const std::optional<double> number = number_of_word(word);
            if (!number) {
                fail(value.line,
                     std::string("not a number in \"") + name + ":\": \"" + word + "\"");
            }
            numbers.push_back(*number);
        }
        if (numbers.empty()) fail(value.line, std::string("no value after \"") + name + ":\"");
        return numbers;
    }

    void check_distribution() const {
        const HeaderValue* distribution = optional(kDistributionKey);
        if (distribution == nullptr) return;
        const std::string kind = lower(distribution->text);
        if (kind == "energy") return;
        if (kind == "angle" || kind == "theta") {
            fail(distribution->line,
                 "an angular distribution (\"Distribution: " + distribution->text +
                     "\") cannot be used: only cross sections against energy at one angle "
                     "(\"Distribution: Energy\") are read");
        }
        fail(distribution->line,
             "unknown distribution \"" + distribution->text + "\" (Energy expected)");
    }

    Reaction elastic_reaction() {
        const HeaderValue& value = required(kReactionKey, "Reaction");
        const std::optional<Reaction> reaction = parse_reaction(value.text);
        if (!reaction) fail(value.line, "unreadable reaction \"" + value.text + "\"");
        if (!reaction->is_elastic()) {
            fail(value.line, "the reaction " + reaction->text +
                                 " is not elastic scattering of the incident ion; only "
                                 "elastic tables (such as 16O(p,p)16O) can be used");
        }
        if (const HeaderValue* q = optional(kQvalueKey)) {
            for (double q_keV : numbers_of(*q, "Qvalue")) {
                if (q_keV != 0.0) {
                    fail(q->line, "Qvalue " + number_text(q_keV) + " is not 0: the reaction " +
                                      reaction->text + " is not elastic scattering");
                }
            }
        }
        reaction_ = *reaction;
        return *reaction;
    }

    // True when a pair of file values lists the target first (the reaction's
    // order), false when the incident ion comes first; fails when neither
    // order fits. matches(value, nucleus) says whether a value fits a nucleus.
    template <typename Matches>
    bool target_first(const std::vector<double>& values, const HeaderValue& where, const char* name,
                      Matches matches) const {
        const ReactionNucleus& target = reaction_.target;
        const ReactionNucleus& ion = reaction_.incident;
        bool fits_target_first =
            values.size() >= 2 && matches(values[0], target) && matches(values[1], ion);
        bool fits_ion_first =
            values.size() >= 2 && matches(values[0], ion) && matches(values[1], target);
        if (values.size() >= 4) {
            const bool rest_fits =
                matches(values[2], reaction_.outgoing) && matches(values[3], reaction_.residual);
            fits_target_first = fits_target_first && rest_fits;
            fits_ion_first = fits_ion_first && rest_fits;
        }
        if (!fits_target_first && !fits_ion_first) {
            fail(where.line, std::string(name) + " \"" + where.text +
                                 "\" do not match the reaction " + reaction_.text);
        }
        return fits_target_first;
    }

    void read_masses(R33Table& table) const {
        const HeaderValue& value = required(kMassesKey, "Masses");
        const std::vector<double> masses = numbers_of(value, "Masses");
        for (double mass : masses) {
            if (!(mass > 0.0)) fail(value.line, "a mass that is not positive in \"Masses:\"");
        }
        const bool first_is_target =
            target_first(masses, value, "Masses", [](double mass, const ReactionNucleus& n) {
                return n.mass_number == 0 || std::lround(mass) == n.mass_number;
            });
        table.target_mass_amu = first_is_target ? masses[0] : masses[1];
        table.incident_mass_amu = first_is_target ? masses[1] : masses[0];
    }

    void read_zeds(R33Table& table) const {
        table.target_z = reaction_.target.z;
        table.incident_z = reaction_.incident.z;
        const HeaderValue* value = optional(kZedsKey);
        if (value == nullptr) return;
        const std::vector<double> zeds = numbers_of(*value, "Zeds");
        target_first(zeds, *value, "Zeds", [](double z, const ReactionNucleus& n) {
            return std::lround(z) == n.z && std::fabs(z - n.z) < 1e-6;
        });
    }

    double theta_deg() const {
        const HeaderValue& value = required(kThetaKey, "Theta");
        const std::vector<double> theta = numbers_of(value, "Theta");
        if (theta.size() != 1 || !(theta[0] > 0.0) || theta[0] > kLargestAngle_deg) {
            fail(value.line,
                 "\"Theta:\" must be one laboratory angle above 0 and up to 180 "
                 "degrees, not \"" +
                     value.text + "\"");
        }
        return theta[0];
    }

    R33Values values_are() const {
        const HeaderValue& value = required(kUnitsKey, "Units");
        const std::string units = lower(value.text);
        if (units == "rr") return R33Values::RatioToRutherford;
        if (units == "mb" || units == "mb/sr" || units == "b" || units == "b/sr") {
            return R33Values::CrossSection_barn_per_sr;
        }
        fail(value.line,
             "unknown units \"" + value.text + "\" (mb, mb/sr, b, b/sr or rr expected)");
    }

    double unit_to_barn_per_sr() const {
        const std::string units = lower(required(kUnitsKey, "Units").text);
        return units.front() == 'm' ? kBarnPerMillibarn : 1.0;
    }

    // The scale factor (first number) of Enfactors or Sigfactors; the other
    // numbers must keep their neutral values (0, 0, 1 and 0).
    double scale_factor(std::string_view key, const char* name, std::size_t count) const {
        const HeaderValue* value = optional(key);
        if (value == nullptr) return 1.0;
        const std::vector<double> factors = numbers_of(*value, name);
        if (factors.size() > count) {
            fail(value->line, std::string("\"") + name + ":\" holds more than " +
                                  std::to_string(count) + " numbers");
        }
        if (!(factors[0] > 0.0)) {
            fail(value->line,
                 std::string("the scale factor in \"") + name + ":\" must be positive");
        }
        for (std::size_t i = 1; i < factors.size(); ++i) {
            if (factors[i] != kNeutralFactors[i]) {
                fail(value->line, std::string("\"") + name + ": " + value->text +
                                      "\": only a scale factor is applied; offsets and "
                                      "the other terms must be " +
                                      (count == 4 ? "0, 0, 1" : "0"));
            }
        }
        return factors[0];
    }

    void fill_points(R33Table& table, double energy_factor, double value_factor) const {
        std::size_t same_energy_count = 0;
        for (const DataPoint& point : points_) {
            if (!(point.energy > 0.0)) {
                fail(point.line, "the energy " + number_text(point.energy) + " is not positive");
            }
            if (point.value < 0.0) {
                fail(point.line, "the cross section " + number_text(point.value) + " is negative");
            }
            const double energy_keV = point.energy * energy_factor;
            const double value = point.value * value_factor;
            if (!table.energies_keV.empty() && energy_keV == table.energies_keV.back()) {
                // Average consecutive points at one energy.
                ++same_energy_count;
                double& mean = table.values.back();
                mean += (value - mean) / static_cast<double>(same_energy_count);
                continue;
            }
            if (!table.energies_keV.empty() && energy_keV < table.energies_keV.back()) {
                fail(point.line, "the energy " + number_text(point.energy) +
                                     " follows a higher one: energies must increase");
            }
            same_energy_count = 1;
            table.energies_keV.push_back(energy_keV);
            table.values.push_back(value);
        }
        if (table.energies_keV.size() < 2) {
            fail(data_line_, "fewer than two data points at different energies");
        }
    }

    std::filesystem::path file_;
    std::map<std::string, HeaderValue> header_;
    std::vector<DataPoint> points_;
    int data_line_ = 0;
    Reaction reaction_;
};

}  // namespace

R33Table read_r33(std::istream& input, const std::filesystem::path& file) {
    return R33Reader(file).read(input);
}

R33Table read_r33_file(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) throw FileLineError(file, 0, "cannot open the file");
    R33Table table = read_r33(input, file);
    if (input.bad()) throw FileLineError(file, 0, "read error");
    return table;
}

}  // namespace sintrel
