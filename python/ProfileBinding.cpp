// velmora.Profile: the table of 66 values, a mapping from the entries' names
// ("Edit7Caps"...) to their values that can also be indexed by position, in
// the order the entries apply.
#include "Bindings.h"
#include "Conversion.h"
#include "FastCall.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <pybind11/stl/filesystem.h>
#include <string>
#include <string_view>
#include <utility>

namespace py = pybind11;

namespace velmora::python {

namespace {

// Also the "not found" result of positionOfName, being one past the last position.
constexpr std::size_t kSize = velmora::Table::kSize;

// The position of the entry of that name (a str), or kSize.
std::size_t positionOfName(const velmora::Table& table, const py::handle& name) {
    // name must be a str; both callers check that first. The comparison is exact, so "edit7caps"
    // does not find "Edit7Caps".
    const Utf8Text utf8(viewOf(name.ptr()));
    std::size_t i = 0;
    while (i < kSize && table.name(i) != utf8.view()) {
        ++i;
    }
    return i;
}

// The position of an entry given by its position (negative from the end, as
// in a list) or by its name.
std::size_t indexOf(const velmora::Table& table, const py::handle& entry) {
    // bool is a subclass of int in Python, so profile[True] is the entry at position 1.
    if (PyLong_Check(entry.ptr())) {
        Py_ssize_t index = PyLong_AsSsize_t(entry.ptr());
        // -1 is both a valid index and PyLong_AsSsize_t's sign of failure; only a pending error
        // tells them apart. An int too big for Py_ssize_t is simply out of range here, so its
        // OverflowError is replaced by an IndexError.
        if (index == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            throw py::index_error("profile index out of range");
        }
        // With 66 entries, -1 becomes 65 and -66 becomes 0; -67 becomes -1, which the next check
        // refuses.
        if (index < 0) {
            index += static_cast<Py_ssize_t>(kSize);
        }
        if (index < 0 || index >= static_cast<Py_ssize_t>(kSize)) {
            throw py::index_error("profile index out of range");
        }
        return static_cast<std::size_t>(index);
    }
    if (PyUnicode_Check(entry.ptr())) {
        const std::size_t index = positionOfName(table, entry);
        if (index == kSize) {
            // The key object itself is the error's argument, as with a dict, so the message shows
            // the name that was asked for.
            PyErr_SetObject(PyExc_KeyError, entry.ptr());
            throw py::error_already_set();
        }
        return index;
    }
    throw py::type_error(std::string("profile entries are indexed by position (int) or name "
                                     "(str), not by ") +
                         Py_TYPE(entry.ptr())->tp_name);
}

// The entry is resolved first: an unknown one throws before the table is touched.
void setValue(velmora::Table& table, const py::object& entry, const py::str& value) {
    const std::size_t index = indexOf(table, entry);
    const Utf8Text utf8(viewOf(value.ptr()));
    table.setValue(index, utf8.view());
}

py::list names(const velmora::Table& table) {
    // A list made with a size has empty slots, so each must be filled before Python code sees the
    // list.
    py::list list(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
        list[i] = strOf(table.name(i));
    }
    return list;
}

// The order is also that of the pickled state, which tableOf reads back by position.
py::list values(const velmora::Table& table) {
    py::list list(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
        list[i] = strOf(table.value(i));
    }
    return list;
}

// The profile of 66 values (a pickled one's state).
velmora::Table tableOf(const py::tuple& values) {
    // Checked before the loop, which reads exactly kSize elements.
    if (values.size() != kSize) {
        throw py::value_error("a profile has " + std::to_string(kSize) + " values, not " +
                              std::to_string(values.size()));
    }
    // Starts as the built-in table, but each value is overwritten below, so no default is left in
    // the result.
    velmora::Table table;
    for (std::size_t i = 0; i < kSize; ++i) {
        // Takes the same way as profile[i] = value; the cast throws for an element that is not a
        // str.
        setValue(table, py::int_(i), values[i].cast<py::str>());
    }
    return table;
}

// Counts differences in value, not assignments: an entry set and then set back to its default does
// not count.
std::size_t changedFromDefaults(const velmora::Table& table) {
    static const velmora::Table defaults;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
        // The comparison adds 1 or 0.
        changed += table.value(i) != defaults.value(i);
    }
    return changed;
}

} // namespace

// The empty result means "not usable as a path" and leaves no Python error set, so that each
// caller can raise a TypeError in its own words. A path with a NUL in it throws a ValueError from
// here instead.
std::optional<std::filesystem::path> pathFrom(const py::handle& path) {
    const auto name = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
    if (!name) {
        PyErr_Clear();
        return std::nullopt;
    }
    // PyOS_FSPath returns nothing but str or bytes, so what is not a str can be read as bytes. The
    // system's file calls end a name at the first NUL: "a\0b" would otherwise reach the file "a".
    const bool nul =
        PyUnicode_Check(name.ptr())
            ? PyUnicode_FindChar(name.ptr(), 0, 0, PyUnicode_GET_LENGTH(name.ptr()), 1) != -1
            : std::string_view(PyBytes_AS_STRING(name.ptr()),
                               std::size_t(PyBytes_GET_SIZE(name.ptr())))
                      .find('\0') != std::string_view::npos;
    if (nul) {
        throw py::value_error("embedded null byte");
    }
    try {
        return name.cast<std::filesystem::path>();
    } catch (const py::cast_error&) {
        // A str that the file system's encoding cannot hold.
        return std::nullopt;
    }
}

// Returns a table of its own in all three cases, so a Converter made from a Profile does not
// follow later changes to that Profile.
velmora::Table tableFrom(const py::handle& profile) {
    if (profile.is_none()) {
        return velmora::Table();
    }
    if (py::isinstance<velmora::Table>(profile)) {
        // Copied with the GIL held, so no other Python thread can change the profile halfway
        // through.
        return profile.cast<const velmora::Table&>();
    }
    const std::optional<std::filesystem::path> path = pathFrom(profile);
    if (!path) {
        throw py::type_error(std::string("profile must be a velmora.Profile, a path or None, "
                                         "not ") +
                             Py_TYPE(profile.ptr())->tp_name);
    }
    // From here on only C++ data is used, as no Python object may be touched without the GIL. If
    // open throws, unwinding takes the GIL back before the exception is translated into a Python
    // error.
    py::gil_scoped_release release;
    return velmora::Table::open(*path);
}

namespace {

// Shared by Profile.open and Profile.save, so both refuse a wrong argument with the same message.
std::filesystem::path profilePath(const py::handle& path) {
    std::optional<std::filesystem::path> file = pathFrom(path);
    if (!file) {
        throw py::type_error(std::string("path must be str, bytes or os.PathLike, not ") +
                             Py_TYPE(path.ptr())->tp_name);
    }
    // The move is needed because *file is a part of the optional, not a local variable that return
    // would move by itself.
    return std::move(*file);
}

} // namespace

// Reading and writing an entry both go through indexOf, so positions and names work alike in the
// two; iteration and the in operator deal in names alone, as for a mapping.
void bindProfile(py::module_& module) {
    py::class_<velmora::Table>(module, "Profile", R"(The 66 values of a transliteration table.

The entries apply in order: 60 letters (capital and small), then six
two-letter combinations. Each has a name, its key in a profile file
("Edit7Caps"...), a Cyrillic key that is fixed ("Ж"), and a value, the Latin
text, that is the caller's to change. A Profile is a mapping from the names
to the values that can also be indexed by position:

    profile = velmora.Profile()      # the built-in values
    profile["Edit7Caps"] = "J"       # Ж -> J
    profile[0]                       # the value of the first entry, "A"
    profile.save("mine.ini")

Profile files are INI files (section [Mappings]) in Windows-1251, or UTF-8
with a byte order mark, as the desktop program reads and writes them.)")
        .def(py::init<>(), "A profile of the built-in values: the official system of Bulgaria's "
                           "Transliteration Act.")
        .def_static(
            "open",
            [](const py::object& path) {
                // Done before the GIL is released: it may run the __fspath__ method of a Python
                // object.
                const std::filesystem::path file = profilePath(path);
                py::gil_scoped_release release;
                return velmora::Table::open(file);
            },
            py::arg("path"), R"(The values of a profile file.

As the desktop program opens it: a key the file lacks gives the empty value,
and a file with none of the 66 keys is refused. Raises velmora.ProfileError
(an OSError) when the file cannot be read or is no profile.)")
        .def(
            "save",
            [](const velmora::Table& table, const py::object& path) {
                const std::filesystem::path file = profilePath(path);
                // Saved from a copy: another thread may change the profile
                // while the file is written.
                const velmora::Table values = table;
                // file and values are both this call's own C++ copies, so the writing needs no
                // GIL.
                py::gil_scoped_release release;
                values.save(file);
            },
            py::arg("path"),
            R"(Writes the 66 values into a profile file, keeping whatever else it holds.

All or nothing: a failure leaves the old file as it was. Raises
velmora.ProfileError (an OSError) when the file cannot be written, and
velmora.ProfileValueError (a ValueError) for a value that no profile can
store (a line break or NUL, or more than a profile keeps).)")
        .def("__len__", [](const velmora::Table&) { return kSize; })
        .def(
            "__getitem__",
            [](const velmora::Table& table, const py::object& entry) {
                // indexOf throws for an unknown entry, so value() gets only positions in range.
                return strOf(table.value(indexOf(table, entry)));
            },
            py::arg("entry"),
            "The value of an entry, given by its position (0 to 65, or negative from the end) "
            "or its name.")
        .def("__setitem__", &setValue, py::arg("entry"), py::arg("value"),
             "Sets the value of an entry, given by its position or its name.")
        .def(
            "__contains__",
            [](const velmora::Table& table, const py::object& name) {
                // The type check has to come first, as positionOfName needs a str. Thus 0 in
                // profile is False, although profile[0] works.
                return PyUnicode_Check(name.ptr()) && positionOfName(table, name) < kSize;
            },
            py::arg("name"), "Whether an entry has this name.")
        .def(
            "__iter__", [](const velmora::Table& table) { return py::iter(names(table)); },
            "The names of the entries, in the order they apply.")
        .def("keys", &names, "The names of the 66 entries, in the order they apply.")
        .def("values", &values, "The 66 values, in the order the entries apply.")
        .def(
            "items",
            [](const velmora::Table& table) {
                // Pairs the same names and values, in the same order, as keys() and values() give.
                py::list list(kSize);
                for (std::size_t i = 0; i < kSize; ++i) {
                    list[i] = py::make_tuple(strOf(table.name(i)), strOf(table.value(i)));
                }
                return list;
            },
            "(name, value) of the 66 entries, in the order they apply.")
        .def(
            "entries",
            [](const velmora::Table& table) {
                // A snapshot like the other lists: changing the profile later does not change it.
                py::list list(kSize);
                for (std::size_t i = 0; i < kSize; ++i) {
                    list[i] = py::make_tuple(strOf(table.name(i)), strOf(table.key(i)),
                                             strOf(table.value(i)));
                }
                return list;
            },
            "(name, Cyrillic key, value) of the 66 entries, in the order they apply: "
            "(\"Edit1Caps\", \"А\", \"A\")...")
        .def(
            "copy", [](const velmora::Table& table) { return velmora::Table(table); },
            "An independent copy.")
        .def("__copy__", [](const velmora::Table& table) { return velmora::Table(table); })
        .def("__deepcopy__",
             [](const velmora::Table& table, const py::object&) { return velmora::Table(table); })
        .def(
            "__eq__",
            [](const velmora::Table& table, const py::object& other) -> py::object {
                // NotImplemented lets Python ask the other operand and then fall back on identity,
                // so profile == 5 is False and not an error. As __eq__ is defined without
                // __hash__, pybind11 makes the class unhashable.
                if (!py::isinstance<velmora::Table>(other)) {
                    return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                }
                return py::bool_(table == other.cast<const velmora::Table&>());
            },
            py::is_operator())
        .def("__repr__",
             [](const velmora::Table& table) {
                 // With one value changed this gives "<velmora.Profile: 1 of 66 values changed>".
                 const std::size_t changed = changedFromDefaults(table);
                 return changed == 0 ? std::string("<velmora.Profile: the built-in values>")
                                     : "<velmora.Profile: " + std::to_string(changed) + " of " +
                                           std::to_string(kSize) + " values changed>";
             })
        // Pickled as its values, so that a profile travels to other processes
        // (a process pool, a cluster's workers).
        .def(py::pickle([](const velmora::Table& table) { return py::tuple(values(table)); },
                        [](const py::tuple& state) { return tableOf(state); }));
    // Must follow the class_ definition above, which registers the type that this looks up.
    refuseObjectsWithoutInit<velmora::Table>();
}

} // namespace velmora::python
