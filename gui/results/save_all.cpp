#include "gui/results/save_all.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "gui/model/result_folders.h"

namespace korvane {
namespace {

constexpr std::size_t kSortSuffixLength = 4;
constexpr std::size_t kSummaryNameWidth = 12;
constexpr std::string_view kSavedHeading = "Files below were saved.\n\n";
constexpr std::string_view kFailedHeading = "\nFiles below could not be saved.\n\n";

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

std::string LastCharacters(std::string_view name) {
    return Lowered(name.size() > kSortSuffixLength ? name.substr(name.size() - kSortSuffixLength)
                                                   : name);
}

std::string SummaryLine(std::string_view name, std::string_view text) {
    std::string line(name);
    if (line.size() < kSummaryNameWidth) line.append(kSummaryNameWidth - line.size(), ' ');
    return line + " " + std::string(text) + "\n";
}

}  // namespace

std::optional<std::string_view> SaveAllDescription(std::string_view file_name) {
    const SaveAllRule* decision = nullptr;
    for (const SaveAllRule& rule : kSaveAllRules) {
        if (MatchesMask(rule.mask, file_name)) decision = &rule;
    }
    if (decision == nullptr || !decision->copied) return std::nullopt;
    return decision->description;
}

std::vector<std::string> SaveAllOrder(std::vector<std::string> file_names) {
    std::sort(file_names.begin(), file_names.end(), [](const std::string& a, const std::string& b) {
        const std::string suffix_a = LastCharacters(a);
        const std::string suffix_b = LastCharacters(b);
        if (suffix_a != suffix_b) return suffix_a < suffix_b;
        const std::string name_a = Lowered(a);
        const std::string name_b = Lowered(b);
        if (name_a != name_b) return name_a < name_b;
        return a < b;
    });
    return file_names;
}

SaveAllOutcome SaveAllToDir(const std::filesystem::path& result_folder,
                            const std::filesystem::path& destination) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(result_folder, error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code type_error;
        if (entry->is_regular_file(type_error)) names.push_back(entry->path().filename().string());
    }
    if (error) {
        throw ResultExportError("Cannot list the result folder " + result_folder.string() + ": " +
                                error.message());
    }
    SaveAllOutcome outcome;
    for (const std::string& name : SaveAllOrder(std::move(names))) {
        const std::optional<std::string_view> description = SaveAllDescription(name);
        if (!description) continue;
        std::error_code copy_error;
        std::filesystem::copy_file(result_folder / name, destination / name,
                                   std::filesystem::copy_options::overwrite_existing, copy_error);
        if (copy_error) {
            outcome.failed.push_back({name, copy_error.message()});
        } else {
            outcome.saved.push_back({name, std::string(*description)});
        }
    }
    return outcome;
}

std::string SaveAllMessage(const SaveAllOutcome& outcome) {
    std::string message(kSavedHeading);
    for (const SavedFile& file : outcome.saved) message += SummaryLine(file.name, file.description);
    if (!outcome.failed.empty()) {
        message += kFailedHeading;
        for (const FailedCopy& file : outcome.failed) {
            message += SummaryLine(file.name, file.reason);
        }
    }
    return message;
}

}  // namespace korvane
