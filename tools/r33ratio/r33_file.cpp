#include "tools/r33ratio/r33_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <stdexcept>

namespace sintrel::r33ratio {

namespace {

constexpr double kMillibarnPerBarn = 1000.0;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Numbers of a value list separated by blanks, tabs, commas or semicolons.
std::vector<double> numbers_of(const std::string& text, bool& all_read) {
    std::vector<double> values;
    all_read = true;
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str() + word.size()) all_read = false;
        values.push_back(v);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return values;
}

}  // namespace

R33CrossSection read_r33(const std::filesystem::path& path) {
    std::ifstream in(path);
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(path.string() + ": " + what);
    };
    if (!in) fail("cannot open the file");
    R33CrossSection r33;
    std::map<std::string, std::string> keys;
    std::vector<std::pair<double, double>> points;
    bool in_data = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trim(line);
        if (text.empty()) continue;
        const std::string key_part = lower(text.substr(0, text.find(':')));
        if (in_data) {
            if (key_part == "enddata") {
                in_data = false;
                continue;
            }
            bool ok = false;
            const std::vector<double> v = numbers_of(text, ok);
            if (!ok || (v.size() != 4 && v.size() != 2)) fail("unreadable data line: " + text);
            points.emplace_back(v[0], v.size() == 4 ? v[2] : v[1]);
            continue;
        }
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) continue;
        if (key_part == "data") {
            in_data = true;
            continue;
        }
        keys[key_part] = trim(text.substr(colon + 1));
    }
    if (points.empty()) fail("no data points between \"Data:\" and \"EndData:\"");

    auto numbers_of_key = [&](const std::string& key) {
        bool ok = false;
        std::vector<double> v = numbers_of(keys.at(key), ok);
        if (!ok) fail("unreadable \"" + key + "\" line");
        return v;
    };
    if (keys.count("distribution") && lower(keys["distribution"]) != "energy") {
        fail("only energy distributions (\"Distribution: Energy\") can be converted");
    }
    if (!keys.count("theta")) fail("no \"Theta:\" line");
    r33.theta_deg = numbers_of_key("theta").at(0);
    r33.reaction = keys.count("reaction") ? keys["reaction"] : "";
    if (keys.count("zeds")) {
        const std::vector<double> z = numbers_of_key("zeds");
        if (z.size() >= 2) {
            r33.projectile_z = static_cast<int>(z[0]);
            r33.target_z = static_cast<int>(z[1]);
        }
    }
    if (keys.count("masses")) {
        const std::vector<double> m = numbers_of_key("masses");
        if (m.size() >= 2 && m[0] > 0.0 && m[1] > 0.0) {
            r33.projectile_mass_u = m[0];
            r33.target_mass_u = m[1];
        }
    }
    const std::string units = keys.count("units") ? lower(keys["units"]) : "";
    double value_factor = 1.0;  // to mb/sr
    if (units == "rr") {
        r33.ratio_to_rutherford = true;
    } else if (units == "mb" || units == "mb/sr") {
        value_factor = 1.0;
    } else if (units == "b" || units == "b/sr") {
        value_factor = kMillibarnPerBarn;
    } else {
        fail("unknown \"Units:\" \"" + units + "\" (mb, mb/sr, b, b/sr or rr expected)");
    }
    double energy_factor = 1.0;
    if (keys.count("enfactors")) {
        const std::vector<double> f = numbers_of_key("enfactors");
        if (!f.empty()) energy_factor = f[0];
        if (f.size() >= 2 && f[1] != 0.0)
            fail("an energy offset in \"Enfactors:\" is not supported");
    }
    if (keys.count("sigfactors")) {
        const std::vector<double> f = numbers_of_key("sigfactors");
        if (!f.empty()) value_factor *= f[0];
        if (f.size() >= 2 && f[1] != 0.0) fail("an offset in \"Sigfactors:\" is not supported");
    }

    std::sort(points.begin(), points.end());
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i;
        double sum = 0.0;
        while (j < points.size() && points[j].first == points[i].first) sum += points[j++].second;
        r33.energies_kev.push_back(points[i].first * energy_factor);
        r33.values.push_back(sum / static_cast<double>(j - i) * value_factor);
        i = j;
    }
    return r33;
}

}  // namespace sintrel::r33ratio
