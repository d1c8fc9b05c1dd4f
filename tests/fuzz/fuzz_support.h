#pragma once

// Helpers shared by the fuzz targets: a scratch folder per input, the input
// bytes as text, and the way a target reports a wrong result.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace korvane::fuzz {

// The bytes of one input as a string.
inline std::string text_of(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh folder below the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device device;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("korvane-fuzz-" + std::to_string(stamp) + "-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A reader accepted an input but gave a result it must never give (a wrong
// success): the fuzzer records the input as a crash.
[[noreturn]] inline void wrong_result(std::string_view what) {
    std::fprintf(stderr, "wrong result: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace korvane::fuzz
