#include "engine/data_table_cache.h"

#include <system_error>

namespace sintrel {

DataTableCache::Key DataTableCache::key_of(std::string_view kind,
                                           const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    std::error_code size_ec;
    const std::uintmax_t size = std::filesystem::file_size(path, size_ec);
    std::error_code time_ec;
    const auto written = std::filesystem::last_write_time(path, time_ec);
    return Key{std::string(kind), absolute.string(), size_ec ? 0 : size,
               time_ec ? 0 : static_cast<std::int64_t>(written.time_since_epoch().count())};
}

}  // namespace sintrel
