/*
 * Assembles the extension module: the error translator is registered first, then the classes,
 * which must exist before the loop at the end can look them up and set their module name.
 */
#include "Bindings.h"
#include "Errors.h"

namespace py = pybind11;

PYBIND11_MODULE(_velmora, module) {
    module.doc() = "Velmora's library for Python; import velmora, which holds all of it.";
    velmora::python::registerErrors();
    velmora::python::bindProfile(module);
    velmora::python::bindConverter(module);
    velmora::python::bindToCyrillic(module);
    module.attr("__version__") = velmora::version();
    // The package re-exports them: they show, and pickle, as velmora.X.
    for (const char* name : {"Profile", "Converter", "Stream", "ToCyrillic"}) {
        module.attr(name).attr("__module__") = "velmora";
    }
}
