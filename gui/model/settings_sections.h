#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"

// One settings file, many owners: each window writes its own lines and
// reads its own keys. Owners register here; the file is their lines in the
// order of their slots.
namespace korvane {

// Where a window's lines stand in the file (the number of its first entry).
enum class SettingsSlot : int {
    MainParameters = 1,      // Mode ... Note
    HeadSkips = 30,          // experimental-data settings: header lines
    DialogFolder = 31,       // IniDataDir
    Smoothing = 32,          // results window
    ScaleDialog = 33,        // YScale, EngPosition, ScaleOnOff
    DoseSettings = 36,       // DoseSwitch, DoseLine, DoseCol
    DepthScale = 39,         // target window's depth unit
    WindowPlacements = 40,   // MainForm ... FormSimMsg
    TargetStructure = 51,    // TargetColRow ... MassList
    DensityList = 63,        // DensityListRow, Density
    ExperimentalFiles = 64,  // ExpFile
    CrossSections = 65,      // CrossSecRow, CrossSec
};

class SettingsSections {
public:
    using Writer = std::function<void(SettingsTextWriter&)>;
    using Reader = std::function<void(const SettingsDocument&)>;
    // A reader of lines that name other files relative to the settings file:
    // it gets the folder of the file read (empty when not known).
    using FolderReader =
        std::function<void(const SettingsDocument&, const std::filesystem::path& folder)>;

    // Writers of the same slot write in the order they were added.
    void AddWriter(SettingsSlot slot, Writer writer);

    // Readers run, in the order they were added, whenever a settings file is
    // read for its parameters (start-up and Load). They must not throw: a
    // value they cannot use is left as it was.
    void AddReader(Reader reader);
    void AddFolderReader(FolderReader reader);

    // The whole file's text, for a file in `destination_folder` (writers
    // that name other files name them relative to it).
    std::string ComposeText(const std::filesystem::path& destination_folder = {}) const;

    // `settings_folder`: the folder of the file the document was read from.
    void ApplyReaders(const SettingsDocument& document,
                      const std::filesystem::path& settings_folder = {}) const;

private:
    std::multimap<int, Writer> writers_;
    std::vector<FolderReader> readers_;
};

}  // namespace korvane
