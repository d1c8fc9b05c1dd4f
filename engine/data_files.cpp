#include "engine/data_files.h"

#include <system_error>

#include "engine/engine_stop.h"

namespace sintrel {

DataFileLocator DataFileLocator::for_executable(const std::filesystem::path& executable_path) {
    std::vector<std::filesystem::path> folders{"."};
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(executable_path, ec);
    if (!ec && !exe.empty()) folders.push_back(exe.parent_path() / "data");
    return DataFileLocator(std::move(folders));
}

std::filesystem::path DataFileLocator::find_optional(const std::string& name) const {
    for (const auto& folder : folders_) {
        std::filesystem::path candidate = folder / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::filesystem::path DataFileLocator::find(const std::string& name) const {
    std::filesystem::path found = find_optional(name);
    if (found.empty())
        throw EngineStop({"Cannot open file  " + name}, /*wait_for_key=*/true, StopKind::data_file);
    return found;
}

}  // namespace sintrel
