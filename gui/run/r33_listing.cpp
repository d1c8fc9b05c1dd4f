#include "gui/run/r33_listing.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>

#include "engine/crosssec/r33_file.h"

namespace korvane {
namespace {

constexpr std::string_view kR33Extension = ".r33";
constexpr std::string_view kUnitsKey = "units";
constexpr std::string_view kSourceKey = "source";
constexpr std::string_view kCommentKey = "comment";
constexpr std::string_view kDataKey = "data";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The header values the engine's reader skips: units as written, source.
struct HeaderTexts {
    std::string units;
    std::string source;
    std::string comment;
};

HeaderTexts ReadHeaderTexts(const std::filesystem::path& file) {
    HeaderTexts texts;
    std::ifstream input(file);
    std::string line;
    while (std::getline(input, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = Lower(Trimmed(std::string_view(line).substr(0, colon)));
        const std::string value = Trimmed(std::string_view(line).substr(colon + 1));
        if (key == kDataKey) break;
        if (key == kUnitsKey && texts.units.empty()) texts.units = value;
        if (key == kSourceKey && texts.source.empty()) texts.source = value;
        if (key == kCommentKey && texts.comment.empty()) texts.comment = value;
    }
    return texts;
}

bool IsR33File(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error) &&
           Lower(entry.path().extension().string()) == kR33Extension;
}

}  // namespace

R33ListingRow ListR33File(const std::filesystem::path& file) {
    R33ListingRow row;
    row.file = file;
    try {
        const sintrel::R33Table table = sintrel::read_r33_file(file);
        const HeaderTexts texts = ReadHeaderTexts(file);
        row.reaction = table.reaction.text;
        row.target_z = table.reaction.target.z;
        row.target_mass_number = table.reaction.target.mass_number;
        row.theta_deg = table.theta_deg;
        row.lowest_energy_keV = table.energies_keV.front();
        row.highest_energy_keV = table.energies_keV.back();
        row.units = texts.units;
        row.source = texts.source.empty() ? texts.comment : texts.source;
    } catch (const std::exception& error) {
        row.problem = error.what();
    }
    return row;
}

std::vector<R33ListingRow> ListR33Folder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (IsR33File(entry)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<R33ListingRow> rows;
    rows.reserve(files.size());
    for (const auto& file : files) rows.push_back(ListR33File(file));
    return rows;
}

std::optional<R33Summary> DescribeR33File(const std::filesystem::path& file) {
    try {
        const sintrel::R33Table table = sintrel::read_r33_file(file);
        return R33Summary{.reaction = table.reaction.text, .theta_deg = table.theta_deg};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> AssignmentProblem(const R33ListingRow& row,
                                             const TargetIsotope& isotope) {
    if (row.problem) return row.file.filename().string() + " cannot be used: " + *row.problem;
    const bool other_element = row.target_z != isotope.z;
    const bool other_isotope =
        row.target_mass_number != 0 &&
        !SameIsotope(row.target_z, row.target_mass_number, isotope.z, isotope.mass_amu);
    if (other_element || other_isotope) {
        return row.file.filename().string() + " is a table of " + row.reaction + ", not of " +
               isotope.label;
    }
    return std::nullopt;
}

}  // namespace korvane
