#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

namespace sintrel {

// Parsed data files shared by the runs of one process: the first run that
// needs a file reads and checks it, later runs (and other threads) take the
// parsed form. An entry is keyed by what it holds (`kind`), the file's
// absolute path, its size and its modification time, so a file that is
// replaced between two runs is read again. A read that fails leaves nothing
// behind: the next run reads the file again and stops with the same message.
class DataTableCache {
public:
    // The parsed form of `path`, made by `read(path)` when no run has made it
    // yet. Reads happen under the cache's lock (first use only).
    template <typename Table, typename Read>
    std::shared_ptr<const Table> get(std::string_view kind, const std::filesystem::path& path,
                                     Read read) {
        const Key key = key_of(kind, path);
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        if (found != entries_.end()) return std::static_pointer_cast<const Table>(found->second);
        std::shared_ptr<const Table> table = std::make_shared<const Table>(read(path));
        entries_.emplace(key, table);
        return table;
    }

private:
    // kind, absolute path, size in bytes, modification time (clock ticks).
    using Key = std::tuple<std::string, std::string, std::uintmax_t, std::int64_t>;
    static Key key_of(std::string_view kind, const std::filesystem::path& path);

    std::mutex mutex_;
    std::map<Key, std::shared_ptr<const void>> entries_;
};

}  // namespace sintrel
