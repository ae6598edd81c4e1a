#include "Errors.h"

#include <exception>
#include <filesystem>
#include <string_view>
#include <utility>
#include <velmora/velmora.hpp>

namespace py = pybind11;

namespace velmora::python {

namespace {

struct ErrorClasses {
    py::handle error;
    py::handle profile;
    py::handle profileValue;
    py::handle tableGrowth;
    py::handle wordData;
};

// Kept for the life of the process: the translator may run until the
// interpreter ends, and a reference dropped after that would crash it.
ErrorClasses& errorClasses() {
    static ErrorClasses classes;
    return classes;
}

// A message or a name (valid UTF-8 from the library, but the system's part of
// a message is its own; an odd byte must not hide the error).
py::object text(std::string_view utf8) {
    return py::reinterpret_steal<py::object>(
        PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace"));
}

// A file name as os.fsdecode gives it.
py::object fileName(const std::filesystem::path& file) {
    const std::string& native = file.native();
    return py::reinterpret_steal<py::object>(
        PyUnicode_DecodeFSDefaultAndSize(native.data(), static_cast<Py_ssize_t>(native.size())));
}

template <class... Args> void raise(py::handle errorClass, Args&&... args) {
    try {
        const py::object error = errorClass(std::forward<Args>(args)...);
        PyErr_SetObject(errorClass.ptr(), error.ptr());
    } catch (py::error_already_set& failure) {
        failure.restore();
    }
}

} // namespace

void registerErrors() {
    const py::module_ errors = py::module_::import("velmora._errors");
    const auto errorClass = [&](const char* name) {
        return py::object(errors.attr(name)).release();
    };
    ErrorClasses& classes = errorClasses();
    classes.error = errorClass("Error");
    classes.profile = errorClass("ProfileError");
    classes.profileValue = errorClass("ProfileValueError");
    classes.tableGrowth = errorClass("TableGrowthError");
    classes.wordData = errorClass("WordDataError");

    py::register_exception_translator([](std::exception_ptr thrown) {
        const ErrorClasses& classes = errorClasses();
        try {
            std::rethrow_exception(thrown);
        } catch (const velmora::TableGrowthError& e) {
            raise(classes.tableGrowth, text(e.what()), text(e.entryName()), e.bytes());
        } catch (const velmora::ProfileValueError& e) {
            raise(classes.profileValue, text(e.what()), text(e.entryName()));
        } catch (const velmora::ProfileError& e) {
            raise(classes.profile, text(e.what()), fileName(e.file()), text(e.reason()));
        } catch (const velmora::WordDataError& e) {
            raise(classes.wordData, text(e.what()), fileName(e.file()), text(e.reason()));
        } catch (const velmora::Error& e) {
            raise(classes.error, text(e.what()));
        }
    });
}

} // namespace velmora::python
