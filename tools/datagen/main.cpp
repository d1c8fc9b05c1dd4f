// datagen: writes the engine's data files from the numeric inputs kept in
// tools/datagen/input, or checks that a data folder holds exactly those bytes.
//
//   datagen <input-dir> <output-dir>          write every file
//   datagen --check <input-dir> <data-dir>    compare, exit 1 on any difference

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/datagen/generated_files.h"

namespace {

namespace fs = std::filesystem;
using sintrel::datagen::GeneratedFile;

// found reports whether the file opened. A missing or unreadable file gives found false and an
// empty string.
std::string read_file(const fs::path& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Index of the first differing byte, or npos when equal.
std::size_t first_difference(const std::string& a, const std::string& b) {
    // When one string is a prefix of the other, the difference is at the shorter length; for
    // example, "abc" against "abcd" gives 3.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return i;
    }
    return a.size() == b.size() ? std::string::npos : common;
}

int check(const fs::path& input_dir, const fs::path& data_dir) {
    int differing = 0;
    for (const GeneratedFile& file : sintrel::datagen::generate_all(input_dir)) {
        bool found = false;
        // The committed file is read in binary, so line endings are compared byte for byte.
        const std::string committed = read_file(data_dir / file.name, found);
        if (!found) {
            std::printf("%s: missing in %s\n", file.name.c_str(), data_dir.c_str());
            ++differing;
            continue;
        }
        const std::size_t at = first_difference(file.contents, committed);
        if (at != std::string::npos) {
            // The line number is 1 plus the count of newlines in the committed file before the
            // first differing byte.
            const auto line =
                1 + std::count(committed.begin(), committed.begin() + static_cast<long>(at), '\n');
            std::printf("%s: differs from the generated file at byte %zu (line %ld)\n",
                        file.name.c_str(), at, static_cast<long>(line));
            ++differing;
        } else {
            std::printf("%s: identical (%zu bytes)\n", file.name.c_str(), committed.size());
        }
    }
    // Every file is compared and reported before returning, so one run lists all differences; any
    // mismatch or missing file gives exit code 1.
    return differing == 0 ? 0 : 1;
}

int write(const fs::path& input_dir, const fs::path& output_dir) {
    fs::create_directories(output_dir);
    for (const GeneratedFile& file : sintrel::datagen::generate_all(input_dir)) {
        const fs::path path = output_dir / file.name;
        // Binary mode with truncation writes exactly the generated bytes and replaces any older
        // contents, so a later --check on this folder matches.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << file.contents;
        out.close();
        // The state is tested after close, which catches a failed open, write or flush. The first
        // failure stops the loop, and files written before it stay on disk.
        if (!out) {
            std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s (%zu bytes)\n", path.c_str(), file.contents.size());
    }
    return 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: datagen <input-dir> <output-dir>\n"
                 "       datagen --check <input-dir> <data-dir>\n");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Four arguments starting with --check run the comparison. Three arguments whose first
        // does not start with "--" run the writer. Anything else prints usage and exits with 2,
        // and an exception during generation exits with 1.
        if (argc == 4 && std::string(argv[1]) == "--check") return check(argv[2], argv[3]);
        if (argc == 3 && std::string(argv[1]).rfind("--", 0) != 0) return write(argv[1], argv[2]);
        usage();
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datagen: %s\n", error.what());
        return 1;
    }
}
