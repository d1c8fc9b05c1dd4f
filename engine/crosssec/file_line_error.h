#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace sintrel {

// A fault in a user's data file, with where it is: what() reads
// "file:line: what" (or "file: what" when no single line is at fault, line 0).
class FileLineError : public std::runtime_error {
public:
    FileLineError(std::filesystem::path file, int line, std::string what)
        : std::runtime_error(message(file, line, what)),
          file_(std::move(file)),
          line_(line),
          what_(std::move(what)) {}

    const std::filesystem::path& file() const { return file_; }
    int line() const { return line_; }  // 1-based; 0 for the whole file
    const std::string& problem() const { return what_; }

private:
    static std::string message(const std::filesystem::path& file, int line,
                               const std::string& what) {
        std::string text = file.string();
        if (line > 0) text.append(":").append(std::to_string(line));
        return text.append(": ").append(what);
    }

    std::filesystem::path file_;
    int line_;
    std::string what_;
};

}  // namespace sintrel
