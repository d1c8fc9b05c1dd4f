// Replays saved fuzz inputs without the fuzzer: every file of the folders
// named on the command line (corpus and findings) goes once through the
// target's LLVMFuzzerTestOneInput. A crash, an escaped exception or a wrong
// result ends the program abnormally, which fails the test. Files whose name
// starts with "." (which keep an empty folder in git) are passed over.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs_below(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().filename().string().starts_with(".")) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER...\n";
        return 2;
    }
    std::size_t replayed = 0;
    for (int k = 1; k < argc; ++k) {
        const std::filesystem::path folder = argv[k];
        if (!std::filesystem::is_directory(folder)) {
            std::cerr << "error: " << folder.string() << " is not a folder\n";
            return 2;
        }
        for (const auto& file : inputs_below(folder)) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) {
                std::cerr << "error: cannot read " << file.string() << "\n";
                return 2;
            }
            std::cerr << "replay " << file.string() << "\n";
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::cerr << "error: no input to replay\n";
        return 2;
    }
    std::cerr << replayed << " inputs replayed\n";
    return 0;
}
