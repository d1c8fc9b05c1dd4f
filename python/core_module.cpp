// The extension module behind the Python package "sintrel": the engine
// library (simulations in memory) and the fit library, with the engine's
// messages as Python exceptions. The package's __init__.py re-exports it.
#include <pybind11/pybind11.h>

#include "python/module_parts.h"

PYBIND11_MODULE(_core, module) {
    module.doc() = "Sintrel: ion-beam-analysis spectra (RBS, MEIS) simulated and fitted in memory.";
    sintrel_python::RegisterErrors(module);
    sintrel_python::RegisterSettings(module);
    sintrel_python::RegisterSimulation(module);
    sintrel_python::RegisterFit(module);
}
