#include "tools/srim2table/stopping_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sintrel::srim2table {

namespace {

double log_log_interpolate(const std::vector<double>& x, const std::vector<double>& y, double u) {
    const auto upper = std::upper_bound(x.begin(), x.end(), u);
    std::size_t i = static_cast<std::size_t>(upper - x.begin());
    i = std::clamp<std::size_t>(i, 1, x.size() - 1) - 1;
    const double t = std::log(u / x[i]) / std::log(x[i + 1] / x[i]);
    return std::exp(std::log(y[i]) + t * (std::log(y[i + 1]) - std::log(y[i])));
}

}  // namespace

StoppingTable read_stopping_table(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot open the file");
    StoppingTable table;
    for (std::string& line : table.header) {
        if (!std::getline(in, line))
            throw std::runtime_error(path.string() + ": fewer than 7 header lines");
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double energy = 0.0;
        if (!(words >> energy)) continue;  // blank line
        std::array<double, kTableElements> values{};
        for (double& v : values) {
            if (!(words >> v)) {
                throw std::runtime_error(path.string() + ": a record has fewer than 93 numbers");
            }
        }
        if (!table.energies_kev.empty() && energy <= table.energies_kev.back()) {
            throw std::runtime_error(path.string() + ": energies do not increase");
        }
        table.energies_kev.push_back(energy);
        table.stopping.push_back(values);
    }
    if (table.energies_kev.size() < 2 || table.energies_kev.size() > kMaxTableEnergies) {
        throw std::runtime_error(path.string() + ": the table needs 2 to 299 energies");
    }
    return table;
}

std::string write_stopping_table(const StoppingTable& table) {
    std::string text;
    for (const std::string& line : table.header) text += line + "\n";
    char buffer[32];
    for (std::size_t i = 0; i < table.energies_kev.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%10.5g", table.energies_kev[i]);
        text += buffer;
        for (double s : table.stopping[i]) {
            std::snprintf(buffer, sizeof buffer, " %.4e", s);
            text += buffer;
        }
        text += "\n";
    }
    return text;
}

std::size_t replace_column(StoppingTable& table, const SrimStoppingTable& srim) {
    if (srim.target_z < 1 || srim.target_z > kTableElements) {
        throw std::runtime_error("target Z = " + std::to_string(srim.target_z) +
                                 " is outside 1..92");
    }
    std::vector<double> total(srim.energies_kev.size());
    for (std::size_t i = 0; i < total.size(); ++i) {
        total[i] = srim.electronic[i] + srim.nuclear[i];
        if (!(total[i] > 0.0)) throw std::runtime_error("SRIM stopping must be positive");
    }
    const std::size_t column = static_cast<std::size_t>(srim.target_z - 1);
    const double low_kev = srim.energies_kev.front();
    const double high_kev = srim.energies_kev.back();
    auto old_value = [&](double e_kev) {
        std::vector<double> old_column;
        for (const auto& row : table.stopping) old_column.push_back(row[column]);
        return log_log_interpolate(table.energies_kev, old_column, e_kev);
    };
    const double low_scale = total.front() / old_value(low_kev);
    const double high_scale = total.back() / old_value(high_kev);
    std::size_t inside = 0;
    for (std::size_t i = 0; i < table.energies_kev.size(); ++i) {
        const double e = table.energies_kev[i];
        double& value = table.stopping[i][column];
        if (e < low_kev) {
            value *= low_scale;
        } else if (e > high_kev) {
            value *= high_scale;
        } else {
            value = log_log_interpolate(srim.energies_kev, total, e);
            ++inside;
        }
    }
    return inside;
}

}  // namespace sintrel::srim2table
