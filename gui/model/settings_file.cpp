#include "gui/model/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>

namespace korvane {
namespace {

// Closes a C stream on every path out of the writer.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};

std::string ErrnoText(int error_number) {
    if (error_number == 0) return "write failed";
    return std::generic_category().message(error_number);
}

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, const std::string& reason) {
    throw SettingsFileError("Cannot write settings file " + path.string() + ": " + reason);
}

// A name beside the target that no other writer is likely to use at the
// same moment.
std::filesystem::path TemporarySibling(const std::filesystem::path& path) {
    std::random_device random;
    std::ostringstream suffix;
    suffix << ".tmp" << std::hex << random() << random();
    std::filesystem::path temporary = path;
    temporary += suffix.str();
    return temporary;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::optional<SettingsDocument> ReadSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return SettingsDocument::Parse(text);
}

void WriteSettingsFile(const std::filesystem::path& path, std::string_view text) {
    if (path.empty()) ThrowWriteError(path, "no file name");
    const std::filesystem::path temporary = TemporarySibling(path);
    {
        errno = 0;
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.string().c_str(), "wb"));
        if (!file) ThrowWriteError(path, ErrnoText(errno));
        errno = 0;
        const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                             std::fflush(file.get()) == 0;
        const int write_error = errno;
        const bool closed = std::fclose(file.release()) == 0;
        const int close_error = errno;
        if (!written || !closed) {
            RemoveQuietly(temporary);
            ThrowWriteError(path, ErrnoText(written ? close_error : write_error));
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        RemoveQuietly(temporary);
        ThrowWriteError(path, error.message());
    }
}

}  // namespace korvane
