#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::datagen {

struct GeneratedFile {
    std::string name;      // file name inside data/
    std::string contents;  // exact bytes of the file
};

// Every engine data file, built from the numeric inputs below input_dir.
std::vector<GeneratedFile> generate_all(const std::filesystem::path& input_dir);

}  // namespace sintrel::datagen
