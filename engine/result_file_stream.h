#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>

namespace sintrel {

// One result file, created (or rewritten from its start) when constructed.
// Construction throws std::runtime_error naming the file when it cannot be
// created; close() throws when anything written did not reach the file (a
// full disk), so a failed write never passes for a complete result.
class ResultFileStream {
public:
    explicit ResultFileStream(std::filesystem::path path);

    std::ostream& stream() { return out_; }
    const std::filesystem::path& path() const { return path_; }

    // Flushes and closes the file; throws std::runtime_error on a write error.
    void close();

private:
    std::filesystem::path path_;
    std::ofstream out_;
};

}  // namespace sintrel
