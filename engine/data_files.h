#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_table_cache.h"

namespace sintrel {

// Where the engine looks for its data files ("isotope.dat", stopping tables,
// ...): the working folder first, then the data folder installed beside the
// executable. Set up once at the start of a run.
class DataFileLocator {
public:
    DataFileLocator() = default;
    explicit DataFileLocator(std::vector<std::filesystem::path> folders)
        : folders_(std::move(folders)) {}

    // The working folder, then <folder of the executable>/data.
    static DataFileLocator for_executable(const std::filesystem::path& executable_path);

    // Path of the first existing file of that name; throws EngineStop with
    // "Cannot open file  <name>" (and the key-press wait) when none exists.
    std::filesystem::path find(const std::string& name) const;

    // Same search without the stop: empty path when not found.
    std::filesystem::path find_optional(const std::string& name) const;

    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    // Parsed tables shared by every copy of this locator (the runs of one
    // PhysicsData); none by default, and then every run reads its files.
    DataTableCache* table_cache() const { return table_cache_.get(); }
    void share_table_cache(std::shared_ptr<DataTableCache> cache) {
        table_cache_ = std::move(cache);
    }

private:
    std::vector<std::filesystem::path> folders_{"."};
    std::shared_ptr<DataTableCache> table_cache_;
};

// The parsed form of the data file at `path`: from the locator's table cache
// when it has one (read there on first use), else read now.
template <typename Table, typename Read>
std::shared_ptr<const Table> parsed_data_file(const DataFileLocator& files, std::string_view kind,
                                              const std::filesystem::path& path, Read read) {
    if (DataTableCache* cache = files.table_cache()) return cache->get<Table>(kind, path, read);
    return std::make_shared<const Table>(read(path));
}

}  // namespace sintrel
