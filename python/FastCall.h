// Functions that a program calls once for each short text, made so that
// CPython calls them without pybind11's dispatcher (a method descriptor, a
// vectorcall function): its argument handling costs more than converting a
// name. pybind11 still makes the classes, and its exception translators
// (ours among them) still raise the errors.
#pragma once

#include <cstddef>
#include <exception>
#include <pybind11/pybind11.h>
#include <span>
#include <string>
#include <typeinfo>

namespace velmora::python {

// Sets the Python error for a C++ exception, as pybind11's dispatcher does.
void raisePythonError(std::exception_ptr thrown);

// f() -> pybind11::object, as the result of a function that CPython calls:
// a new reference, or null with the error set.
template <class F> PyObject* callGuarded(F&& f) noexcept {
    try {
        return f().release().ptr();
    } catch (...) {
        raisePythonError(std::current_exception());
        return nullptr;
    }
}

// The C++ object of an instance of a pybind11 class; throws TypeError for
// anything else, or an instance whose __init__ never ran.
const void* cppObjectOf(PyObject* self, const pybind11::detail::type_info* type);

// pybind11 gives a method an object that __new__ made without __init__ as
// the C++ object's raw memory, allocated on first use (an __init__ would
// construct it in place; ours never do). Afterwards the class refuses such an
// object with a TypeError instead, in every method, property and operator.
template <class T> void refuseObjectsWithoutInit() {
    pybind11::detail::get_type_info(typeid(T), true)->operator_new = [](std::size_t) -> void* {
        throw pybind11::type_error(
            std::string(pybind11::detail::get_type_info(typeid(T))->type->tp_name) +
            " object without __init__: make it by calling the class");
    };
}

template <class T> const T& cppObject(PyObject* self) {
    // Looked up once: finding a class by its C++ type costs a hash of its name.
    static const pybind11::detail::type_info* const type =
        pybind11::detail::get_type_info(typeid(T), true);
    return *static_cast<const T*>(cppObjectOf(self, type));
}

// The arguments of a call f(p1, ..., pN, *, k1, ...) that CPython passes as a
// vectorcall, by name: values[i] for names[i], null where not given. The
// first `positional` names may come by position. Throws TypeError as Python
// does for a call that does not fit.
void parseArguments(const char* function, PyObject* const* args, Py_ssize_t nargs,
                    PyObject* kwnames, std::span<const char* const> names, std::size_t positional,
                    PyObject** values);

// Adds a method to a class as a built-in type has it: a descriptor, which
// CPython calls without making a bound method first. def must outlive the
// class.
void addMethod(const pybind11::handle& cls, PyMethodDef& def);

} // namespace velmora::python
