// The engine's and the fit library's failures as Python exceptions. Each
// carries the messages the console programs print: str(error) is the whole
// message, error.lines its lines, and a stopped simulation's error.log the
// run log up to the stop.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/simulate.h"
#include "fit/fit_error.h"
#include "python/module_parts.h"

namespace sintrel_python {
namespace {

constexpr const char* kModuleName = "sintrel._core";

struct ErrorType {
    const char* name;
    const char* base;  // a type of this module, or nullptr for RuntimeError
    const char* doc;
};

constexpr ErrorType kErrorTypes[] = {
    {"SintrelError", nullptr, "A failure of the engine or the fit library."},
    {"InputError", "SintrelError",
     "An input that cannot be read or used: a settings file, an engine input file, a measured "
     "spectrum, a layer or a value. The message names the file, line or value."},
    {"DataFileError", "SintrelError", "A physical data file is missing or damaged."},
    {"SimulationError", "SintrelError",
     "A run that cannot go on. `log` holds the run log up to the stop."},
    {"FitError", "SintrelError",
     "A fit that cannot be set up or run: a bad job, a parameter name that names nothing."},
};

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

void SetPythonError(const char* type_name, const std::vector<std::string>& lines,
                    const std::string* log) {
    const py::object type = py::module_::import(kModuleName).attr(type_name);
    const py::object error = type(JoinedLines(lines));
    error.attr("lines") = py::cast(lines);
    if (log != nullptr) error.attr("log") = *log;
    PyErr_SetObject(type.ptr(), error.ptr());
}

const char* TypeOfStop(sintrel::StopKind kind) {
    switch (kind) {
        case sintrel::StopKind::input:
            return "InputError";
        case sintrel::StopKind::data_file:
            return "DataFileError";
        case sintrel::StopKind::run:
            break;
    }
    return "SimulationError";
}

void TranslateError(std::exception_ptr pending) {
    try {
        if (pending) std::rethrow_exception(pending);
    } catch (const sintrel::SimulationError& error) {
        SetPythonError(TypeOfStop(error.kind()), error.lines(), &error.log());
    } catch (const sintrel::EngineStop& error) {
        SetPythonError(TypeOfStop(error.kind()), error.lines(), nullptr);
    } catch (const korvane::fit::FitError& error) {
        SetPythonError("FitError", {error.what()}, nullptr);
    }
}

}  // namespace

void RegisterErrors(py::module_& module) {
    for (const ErrorType& type : kErrorTypes) {
        const py::object base = type.base ? module.attr(type.base)
                                          : py::module_::import("builtins").attr("RuntimeError");
        PyObject* created = PyErr_NewExceptionWithDoc(
            (std::string(kModuleName) + "." + type.name).c_str(), type.doc, base.ptr(), nullptr);
        if (created == nullptr) throw py::error_already_set();
        module.attr(type.name) = py::reinterpret_steal<py::object>(created);
    }
    py::register_exception_translator(TranslateError);
}

}  // namespace sintrel_python
