#include "gui/results/result_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace korvane {
namespace {

bool SameWithoutCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string WithExtension(std::string_view key, std::string_view extension) {
    return std::string(key) + std::string(extension);
}

}  // namespace

std::string ElementSpectrumFileName(std::string_view key) {
    return WithExtension(key, ".teng");
}
std::string LayerSpectraFileName(std::string_view key) {
    return WithExtension(key, ".eng");
}
std::string DepthProfileAFileName(std::string_view key) {
    return WithExtension(key, ".pdepA");
}
std::string DepthProfileE15FileName(std::string_view key) {
    return WithExtension(key, ".pdep");
}

std::optional<std::filesystem::path> FindResultFile(const std::filesystem::path& folder,
                                                    std::string_view name) {
    std::error_code error;
    const std::filesystem::path exact = folder / std::string(name);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    std::optional<std::filesystem::path> found;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code type_error;
        if (!entry->is_regular_file(type_error)) continue;
        const std::string entry_name = entry->path().filename().string();
        // The first in name order, so that the choice does not depend on the
        // folder's listing order.
        if (SameWithoutCase(entry_name, name) &&
            (!found || entry_name < found->filename().string())) {
            found = entry->path();
        }
    }
    return found;
}

}  // namespace korvane
