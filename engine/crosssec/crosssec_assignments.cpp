#include "engine/crosssec/crosssec_assignments.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/crosssec/element_symbols.h"
#include "engine/crosssec/number_words.h"

namespace sintrel {

namespace {

constexpr double kHeaviestMass_amu = 300.0;
constexpr int kMassDigits = 17;  // enough for a double to read back unchanged

constexpr std::string_view kHeader =
    "# Evaluated cross sections: R33 files assigned to isotopes.\n"
    "# Z  mass[amu]  R33 file (relative paths from this file's folder)\n";

// The problem with a Z and a mass, or nothing when both are acceptable.
std::optional<std::string> isotope_problem(double z, double mass_amu) {
    if (!(z >= 1.0 && z <= kHighestSymbolZ && z == std::floor(z))) {
        return "Z must be a whole number from 1 to " + std::to_string(kHighestSymbolZ);
    }
    if (!(mass_amu > 0.0 && mass_amu < kHeaviestMass_amu) || std::lround(mass_amu) < z) {
        return "the mass must be the isotope's mass in amu (a number above Z, below 300)";
    }
    return std::nullopt;
}

// Splits off the first word (blanks or tabs end it); returns it and leaves
// the rest in text.
std::string_view first_word(std::string_view& text) {
    text = trimmed(text);
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    return word;
}

}  // namespace

std::vector<CrossSectionAssignment> read_crosssec_assignments(std::istream& input,
                                                              const std::filesystem::path& file,
                                                              const std::filesystem::path& folder) {
    std::vector<CrossSectionAssignment> assignments;
    std::string raw;
    int line_number = 0;
    while (std::getline(input, raw)) {
        ++line_number;
        std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& what) { throw FileLineError(file, line_number, what); };
        const std::string_view z_word = first_word(line);
        const std::string_view mass_word = first_word(line);
        std::string_view path = trimmed(line);
        if (path.empty()) fail("expected Z, mass in amu and an R33 file");
        const std::optional<double> z = number_of_word(z_word);
        const std::optional<double> mass = number_of_word(mass_word);
        if (!z) fail("Z \"" + std::string(z_word) + "\" is not a number");
        if (!mass) fail("the mass \"" + std::string(mass_word) + "\" is not a number");
        if (const auto problem = isotope_problem(*z, *mass)) fail(*problem);
        if (path.front() == '"') {
            if (path.size() < 2 || path.back() != '"')
                fail("the file name lacks its closing quote");
            path = path.substr(1, path.size() - 2);
            if (path.empty()) fail("an empty file name");
        }
        std::filesystem::path r33(std::string{path});
        if (r33.is_relative()) r33 = folder / r33;
        assignments.push_back({static_cast<int>(*z), *mass, r33});
    }
    if (input.bad()) throw FileLineError(file, 0, "read error");
    return assignments;
}

std::vector<CrossSectionAssignment> read_crosssec_assignment_file(
    const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) throw FileLineError(file, 0, "cannot open the file");
    return read_crosssec_assignments(input, file, file.parent_path());
}

std::string crosssec_assignment_text(const std::vector<CrossSectionAssignment>& assignments) {
    std::string text(kHeader);
    for (const CrossSectionAssignment& a : assignments) {
        if (const auto problem = isotope_problem(a.z, a.mass_amu)) {
            throw std::invalid_argument("cross-section assignment: " + *problem);
        }
        const std::string path = a.r33_file.generic_string();
        if (path.empty() || path.find_first_of("\"\r\n") != std::string::npos) {
            throw std::invalid_argument(
                "cross-section assignment: the R33 file name must be non-empty and hold no "
                "line break or double quote: \"" +
                path + "\"");
        }
        const bool quote = trimmed(path) != path || path.front() == '#';
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%-3d %.*g  ", a.z, kMassDigits, a.mass_amu);
        text += numbers + (quote ? "\"" + path + "\"" : path) + "\n";
    }
    return text;
}

void write_crosssec_assignment_file(const std::filesystem::path& file,
                                    const std::vector<CrossSectionAssignment>& assignments) {
    const std::string text = crosssec_assignment_text(assignments);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        output << text;
        output.close();
        if (!output) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw FileLineError(file, 0, "cannot write the file");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw FileLineError(file, 0, "cannot replace the file: " + error.message());
    }
}

std::vector<IsotopeCrossSections> load_cross_sections(
    const std::vector<CrossSectionAssignment>& assignments) {
    struct Group {
        int z;
        double mass_amu;
        std::vector<R33Table> tables;
    };
    std::vector<Group> groups;
    for (const CrossSectionAssignment& a : assignments) {
        R33Table table = read_r33_file(a.r33_file);
        Group* group = nullptr;
        for (Group& g : groups) {
            if (g.z == a.z && std::lround(g.mass_amu) == std::lround(a.mass_amu)) group = &g;
        }
        if (group == nullptr) group = &groups.emplace_back(Group{a.z, a.mass_amu, {}});
        group->tables.push_back(std::move(table));
    }
    std::vector<IsotopeCrossSections> isotopes;
    for (Group& g : groups) isotopes.emplace_back(g.z, g.mass_amu, std::move(g.tables));
    return isotopes;
}

std::vector<IsotopeCrossSections> load_assigned_cross_sections(
    const std::filesystem::path& assignment_file) {
    return load_cross_sections(read_crosssec_assignment_file(assignment_file));
}

}  // namespace sintrel
