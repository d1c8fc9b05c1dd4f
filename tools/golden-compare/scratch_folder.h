#pragma once

// A fresh, uniquely named folder below the system's temporary folder, removed
// with everything in it when the object goes, unless kept for inspection.
// Unique per process and call, so cases may run side by side (ctest -j).

#include <filesystem>
#include <string>

namespace korvane::golden {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name_prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace korvane::golden
