#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The engine's result files in the result folder, by element file key.
namespace korvane {

inline constexpr std::string_view kTotalSpectrumFileName = "MEIS.eng";
inline constexpr std::string_view kPileupSpectrumFileName = "MEIS.epup";

std::string ElementSpectrumFileName(std::string_view key);  // key + ".teng"
std::string LayerSpectraFileName(std::string_view key);     // key + ".eng"
std::string DepthProfileAFileName(std::string_view key);    // key + ".pdepA"
std::string DepthProfileE15FileName(std::string_view key);  // key + ".pdep"

// The file of that name in the folder, its name matched without regard to
// letter case ("MEIS.eng" finds "meis.eng"); an exact match is preferred.
// Nothing when the folder holds no such file.
std::optional<std::filesystem::path> FindResultFile(const std::filesystem::path& folder,
                                                    std::string_view name);

}  // namespace korvane
