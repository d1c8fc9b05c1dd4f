#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>

namespace sintrel {

// Appended to a result file's name while it is being written.
inline constexpr char kPartialFileSuffix[] = ".part";

// One result file. The text goes to a temporary file beside it (the name
// with kPartialFileSuffix appended), which close() renames to the file's own
// name once everything has been written; any earlier file of that name is
// removed when the stream is made. So a run that stops, or a write that
// fails, leaves no result file half-written: a stream that is destroyed
// without a successful close() removes its temporary file (a process that is
// killed outright may leave only a file with the temporary name).
// Construction throws std::runtime_error naming the file when it cannot be
// created; close() throws when anything written did not reach the file (a
// full disk) or the file cannot take its name, so a failed write never
// passes for a complete result.
class ResultFileStream {
public:
    explicit ResultFileStream(std::filesystem::path path);
    ~ResultFileStream();

    ResultFileStream(const ResultFileStream&) = delete;
    ResultFileStream& operator=(const ResultFileStream&) = delete;
    ResultFileStream(ResultFileStream&&) = delete;
    ResultFileStream& operator=(ResultFileStream&&) = delete;

    std::ostream& stream() { return out_; }
    // The file's own name (not the temporary one).
    const std::filesystem::path& path() const { return path_; }

    // Flushes and closes the file and gives it its name; throws
    // std::runtime_error on a write error (the temporary file is removed).
    void close();

private:
    void discard() noexcept;

    std::filesystem::path path_;
    std::filesystem::path partial_path_;
    std::ofstream out_;
    bool pending_ = true;  // the temporary file exists and is not yet renamed
};

}  // namespace sintrel
