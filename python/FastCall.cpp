/*
 * Supports functions that CPython calls directly and not through pybind11: it finds the C++ object
 * behind self, sorts vectorcall arguments into an array by name, attaches a method descriptor to a
 * class, and turns C++ exceptions into Python errors. The helpers report failure by throwing;
 * callGuarded catches that and hands it to raisePythonError, so the caller gets either a result or
 * a set error.
 */
#include "FastCall.h"

#include <algorithm>
#include <string>

namespace py = pybind11;

namespace velmora::python {

void raisePythonError(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (py::error_already_set& error) {
        // Already a Python error: it goes back as it was raised.
        error.restore();
    } catch (...) {
        // The module's own translators first, then every module's and
        // pybind11's own, as its dispatcher tries them.
        if (py::detail::apply_exception_translators(
                py::detail::get_local_internals().registered_exception_translators) ||
            py::detail::apply_exception_translators(
                py::detail::get_internals().registered_exception_translators)) {
            // A translator that took the exception has set the Python error.
            return;
        }
        PyErr_SetString(PyExc_SystemError, "an unknown C++ exception in velmora");
    }
}

const void* cppObjectOf(PyObject* self, const py::detail::type_info* type) {
    py::detail::type_caster_generic caster(type);
    // The false forbids implicit conversions: self must be a real instance.
    if (!caster.load(self, false) || caster.value == nullptr) {
        throw py::type_error(std::string("expected an initialised ") + type->type->tp_name +
                             ", not " + Py_TYPE(self)->tp_name);
    }
    return caster.value;
}

void parseArguments(const char* function, PyObject* const* args, Py_ssize_t nargs,
                    PyObject* kwnames, std::span<const char* const> names, std::size_t positional,
                    PyObject** values) {
    if (static_cast<std::size_t>(nargs) > positional) {
        throw py::type_error(std::string(function) + "() takes " + std::to_string(positional) +
                             " positional argument" + (positional == 1 ? "" : "s") + " but " +
                             std::to_string(nargs) + " were given");
    }
    // Null means not given, which the checks for duplicates and missing arguments rely on.
    std::fill(values, values + names.size(), nullptr);
    std::copy(args, args + nargs, values);
    const Py_ssize_t keywords = kwnames == nullptr ? 0 : PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* name = PyTuple_GET_ITEM(kwnames, k);
        std::size_t i = 0;
        while (i < names.size() && PyUnicode_CompareWithASCIIString(name, names[i]) != 0) {
            ++i;
        }
        if (i == names.size()) {
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                                 py::str(name).cast<std::string>() + "'");
        }
        // Catches f("a", text="b"), where the position has already filled the slot, as well as a
        // repeated keyword.
        if (values[i] != nullptr) {
            throw py::type_error(std::string(function) + "() got multiple values for argument '" +
                                 py::str(name).cast<std::string>() + "'");
        }
        // Keyword values follow the positional ones: with nargs 1, the second keyword's value is
        // args[2].
        values[i] = args[nargs + k];
    }
    // Positional names are also the required ones; the others may stay null.
    for (std::size_t i = 0; i < positional; ++i) {
        if (values[i] == nullptr) {
            throw py::type_error(std::string(function) + "() missing required argument '" +
                                 names[i] + "'");
        }
    }
}

void addMethod(const py::handle& cls, PyMethodDef& def) {
    PyObject* method = PyDescr_NewMethod(reinterpret_cast<PyTypeObject*>(cls.ptr()), &def);
    if (method == nullptr) {
        throw py::error_already_set();
    }
    cls.attr(def.ml_name) = py::reinterpret_steal<py::object>(method);
}

} // namespace velmora::python
