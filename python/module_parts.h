#pragma once

#include <pybind11/pybind11.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/physics_data.h"
#include "engine/run_input.h"
#include "fit/spectrum_setup.h"
#include "gui/model/settings_document.h"

// The parts of the Python module "sintrel._core" and the handles they pass
// between each other. Every handle is immutable once made, so the engine
// may read it on any thread while Python runs on.
namespace sintrel_python {

namespace py = pybind11;

// The physical data folder and the tables read from it (shared by every
// simulation and thread that uses the handle).
struct DataHandle {
    explicit DataHandle(std::filesystem::path data_folder)
        : folder(std::move(data_folder)),
          data(std::make_unique<sintrel::PhysicsData>(sintrel::DataFileLocator({folder}))) {}

    std::filesystem::path folder;
    std::unique_ptr<sintrel::PhysicsData> data;
};

// A settings file (".mei") read or written in memory: its lines, the main
// window's values and the engine's run description built from them as the
// desktop program builds it.
struct SettingsHandle {
    std::string source;  // file name, or the name given to a text
    std::string text;    // the settings text as read
    korvane::SettingsDocument document;
    korvane::fit::SpectrumSetup setup;
};

// An engine input read from its file ("strag.dat").
struct RunInputHandle {
    std::string source;
    sintrel::RunInput input;
};

void RegisterErrors(py::module_& module);
void RegisterSettings(py::module_& module);
void RegisterSimulation(py::module_& module);
void RegisterFit(py::module_& module);

}  // namespace sintrel_python
