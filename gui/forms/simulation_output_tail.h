#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Follows a text file another process is writing (the engine's standard
// output while it runs): each read returns only what was added since the
// previous one, so the file is never read twice.
namespace korvane {

class OutputFileTail {
public:
    explicit OutputFileTail(std::filesystem::path path);

    // The complete lines added since the last read, line ends included; a
    // line still being written is kept back until its end arrives. Empty
    // while the file does not exist yet or has not grown. A file that became
    // shorter (written anew) is followed again from its start.
    std::string ReadNewLines();

    // Everything not returned yet, including a last line without a line end
    // (once the writer has finished).
    std::string ReadRest();

private:
    // Appends the bytes past `offset_` to `pending_`.
    void ReadGrowth();

    std::filesystem::path path_;
    std::uintmax_t offset_ = 0;  // bytes of the file read so far
    std::string pending_;        // read, but not returned yet
};

}  // namespace korvane
