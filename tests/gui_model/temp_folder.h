/*
 * Gives tests a scratch folder. TempFolder creates a randomly named directory under the system
 * temporary path when constructed and removes it with everything inside when destroyed. WriteFile
 * and ReadFile move whole files in binary mode.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace korvane::testing {

// A fresh folder under the system temporary folder, removed with its content
// when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        std::ostringstream name;
        // Two random_device draws written in hex make the folder name.
        name << "korvane_gui_model_" << std::hex << random() << random();
        path_ = std::filesystem::temp_directory_path() / name.str();
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that only one object removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses make this a variable initialisation rather than a function
    // declaration.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace korvane::testing
