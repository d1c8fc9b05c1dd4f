#include "gui/run/replace_file.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace korvane {

void ReplaceFileWithText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path temporary = path;
    temporary += ".part" + std::to_string(::getpid());
    std::error_code ignored;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        if (!file) {
            std::filesystem::remove(temporary, ignored);
            throw std::filesystem::filesystem_error("cannot write", temporary,
                                                    std::make_error_code(std::errc::io_error));
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw std::filesystem::filesystem_error("cannot replace", temporary, path, error);
    }
}

}  // namespace korvane
