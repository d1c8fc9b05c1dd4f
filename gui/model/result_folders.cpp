#include "gui/model/result_folders.h"

#include <cctype>
#include <system_error>

namespace korvane {
namespace {

char Folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The bracket expression starting at mask[open] ("[0-9]", "[abc]"): whether c
// is in it, and where the mask continues. An unclosed bracket stands for
// itself.
struct BracketMatch {
    bool valid = false;
    bool matches = false;
    std::size_t next = 0;
};

BracketMatch MatchBracket(std::string_view mask, std::size_t open, char c) {
    const std::size_t close = mask.find(']', open + 1);
    if (close == std::string_view::npos) return {};
    BracketMatch result{.valid = true, .matches = false, .next = close + 1};
    const char folded = Folded(c);
    for (std::size_t i = open + 1; i < close; ++i) {
        if (i + 2 < close && mask[i + 1] == '-') {
            if (Folded(mask[i]) <= folded && folded <= Folded(mask[i + 2])) result.matches = true;
            i += 2;
        } else if (Folded(mask[i]) == folded) {
            result.matches = true;
        }
    }
    return result;
}

bool MatchFrom(std::string_view mask, std::size_t m, std::string_view name, std::size_t n) {
    while (m < mask.size()) {
        const char token = mask[m];
        if (token == '*') {
            // Collapse runs of stars, then try every split of the rest.
            while (m < mask.size() && mask[m] == '*') ++m;
            if (m == mask.size()) return true;
            for (std::size_t start = n; start <= name.size(); ++start) {
                if (MatchFrom(mask, m, name, start)) return true;
            }
            return false;
        }
        if (n == name.size()) return false;
        if (token == '?') {
            ++m;
            ++n;
            continue;
        }
        if (token == '[') {
            const BracketMatch bracket = MatchBracket(mask, m, name[n]);
            if (bracket.valid) {
                if (!bracket.matches) return false;
                m = bracket.next;
                ++n;
                continue;
            }
        }
        if (Folded(token) != Folded(name[n])) return false;
        ++m;
        ++n;
    }
    return n == name.size();
}

}  // namespace

bool MatchesMask(std::string_view mask, std::string_view name) {
    return MatchFrom(mask, 0, name, 0);
}

std::vector<UndeletedFile> DeleteMatchingFiles(const std::filesystem::path& folder,
                                               std::span<const std::string_view> masks) {
    std::vector<UndeletedFile> undeleted;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code type_error;
        if (!entry->is_regular_file(type_error)) continue;
        const std::string name = entry->path().filename().string();
        bool matched = false;
        for (std::string_view mask : masks) matched = matched || MatchesMask(mask, name);
        if (!matched) continue;
        std::error_code remove_error;
        std::filesystem::remove(entry->path(), remove_error);
        if (remove_error) undeleted.push_back({entry->path(), remove_error.message()});
    }
    if (error) {
        throw FolderListingError(std::string(kCannotListFolderMessage) + " " + folder.string() +
                                 ": " + error.message());
    }
    return undeleted;
}

std::vector<UndeletedFile> CleanSpcDir(const std::filesystem::path& program_folder,
                                       std::span<const std::string_view> masks) {
    const std::filesystem::path spc = program_folder / kSpcFolderName;
    std::error_code error;
    std::filesystem::create_directories(spc, error);
    if (error || !std::filesystem::is_directory(spc, error)) {
        throw ResultFolderError(std::string(kCannotCreateSpcMessage));
    }
    return DeleteMatchingFiles(spc, masks);
}

}  // namespace korvane
