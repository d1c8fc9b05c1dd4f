#include "tools/golden-compare/scratch_folder.h"

#include <unistd.h>

#include <random>
#include <stdexcept>
#include <system_error>

namespace korvane::golden {
namespace {

constexpr int kNameAttempts = 100;

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name_prefix) {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path candidate =
            temporary / (name_prefix + "-" + std::to_string(::getpid()) + "-" +
                         std::to_string(random() % 1000000000));
        // create_directory reports false when the folder already exists, so a
        // folder of another run is never reused.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a fresh folder below " + temporary.string());
}

ScratchFolder::~ScratchFolder() {
    if (keep_) return;
    std::error_code ignored_in_destructor;
    std::filesystem::remove_all(path_, ignored_in_destructor);
}

}  // namespace korvane::golden
