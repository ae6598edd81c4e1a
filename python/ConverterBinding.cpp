// velmora.Converter, its Stream and velmora.to_latin: Cyrillic into Latin
// letters.
#include "Bindings.h"
#include "Conversion.h"
#include "FastCall.h"

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace py = pybind11;

namespace velmora::python {

namespace {

// Starts from the library's own defaults and overwrites these two fields, so any other field of
// Options keeps its default value.
velmora::Options optionsOf(bool official, bool allCyrillic) {
    velmora::Options options;
    options.official = official;
    options.allCyrillic = allCyrillic;
    return options;
}

// A Converter with the table it was made of, so that it can say its profile
// and be pickled.
class BoundConverter {
public:
    // m_converter is built from the member m_table, not from the parameter, which has already been
    // moved from by then. That is correct only because members are initialised in the order of
    // their declaration.
    BoundConverter(velmora::Table table, velmora::Options options)
        : m_table(std::move(table)), m_converter(m_table, options) {}

    const velmora::Table& table() const { return m_table; }
    const velmora::Converter& converter() const { return m_converter; }
    // Read from the converter itself, so that the options reported and pickled are the ones it
    // works with.
    const velmora::Options& options() const { return m_converter.options(); }

private:
    // Must stay declared before m_converter, whose initialiser reads it.
    velmora::Table m_table;
    velmora::Converter m_converter;
};

// A Stream is for one thread at a time, and it is fed with the GIL released:
// threads that share one take turns.
class LockedStream {
public:
    explicit LockedStream(velmora::Stream stream) : m_stream(std::move(stream)) {}

    // Appends to out. The lock covers one piece only, so pieces from two threads never mix inside
    // the stream, but their order is whichever thread comes first.
    void feedTo(std::string_view piece, std::string& out) {
        const std::lock_guard lock(m_mutex);
        m_stream.feedTo(piece, out);
    }

    std::string finish() {
        const std::lock_guard lock(m_mutex);
        return m_stream.finish();
    }

private:
    // A mutex can be neither copied nor moved, and so neither can a LockedStream:
    // Converter.stream() makes it on the heap and hands over a unique_ptr.
    std::mutex m_mutex;
    velmora::Stream m_stream;
};

// to_latin's converters for the built-in table, one for each choice of the
// two options, made once.
const BoundConverter& builtInConverter(bool official, bool allCyrillic) {
    // All four are made at the first call, whichever is asked for; C++ makes other threads wait
    // until that is done. Their order must match the index computed below.
    static const std::array<BoundConverter, 4> converters = {
        BoundConverter(velmora::Table(), optionsOf(false, false)),
        BoundConverter(velmora::Table(), optionsOf(false, true)),
        BoundConverter(velmora::Table(), optionsOf(true, false)),
        BoundConverter(velmora::Table(), optionsOf(true, true)),
    };
    // official counts 2 and allCyrillic 1: official alone gives 2 + 0 = 2, the third element, made
    // with optionsOf(true, false).
    return converters[(official ? 2 : 0) + (allCyrillic ? 1 : 0)];
}

// Runs without the GIL. A long text goes through a Stream in pieces, with a
// look at Python's signals between them. A stream refuses a stretch that it
// cannot hold (a megabyte with no place to cut), which a conversion of the
// whole text takes: then the whole text is converted at once after all.
void convertLong(const velmora::Converter& converter, std::string_view utf8, std::string& out) {
    // A text of exactly kPieceBytes still counts as short: it is converted in one go, with no
    // stream and no look at signals.
    if (utf8.size() <= kPieceBytes) {
        converter.convertTo(utf8, out);
        return;
    }
    // Where this text's output begins, so that the fallback below can drop just that and keep
    // whatever out held before.
    const std::size_t start = out.size();
    velmora::Stream stream = converter.stream();
    // The cuts are made by byte count and may fall inside a UTF-8 character, which the stream has
    // to carry over to the next piece. The last piece is shorter, as substr stops at the end: 2 *
    // kPieceBytes + 1 bytes make three pieces, the last of one byte.
    for (std::size_t at = 0; at < utf8.size() && !stream.refused(); at += kPieceBytes) {
        stream.feedTo(utf8.substr(at, kPieceBytes), out);
        checkSignals();
    }
    // Tested again because the last piece may be the one refused, and then the loop ends without
    // having seen it.
    if (!stream.refused()) {
        stream.finishTo(out);
        return;
    }
    // The pieces before the refusal have already written their output; left there, that part of
    // the text would appear twice.
    out.resize(start);
    converter.convertTo(utf8, out);
}

py::str convertWith(const velmora::Converter& converter, const py::handle& text) {
    return convertOne(
        text, [&](std::string_view utf8, std::string& out) { convertLong(converter, utf8, out); });
}

// Converter.convert and to_latin are what a program calls for each name, so
// CPython calls them directly (FastCall.h).

PyObject* convertMethod(PyObject* self, PyObject* text) {
    // No C++ exception may pass into CPython's C code. callGuarded turns one into a set Python
    // error and a null result, and a normal result into a new reference.
    return callGuarded([&] {
        return convertWith(cppObject<BoundConverter>(self).converter(),
                           checkStr(text, "convert", "text"));
    });
}

// METH_O makes CPython itself refuse keywords and any count of arguments but one, so convertMethod
// gets a single object. The descriptor made from this definition keeps a pointer to it, hence its
// static lifetime. The doc's first line, up to the two dashes, is the signature that Python's
// inspect reads.
PyMethodDef convertDef = {"convert", convertMethod, METH_O, R"(convert($self, text, /)
--

The conversion of a text (any length, line ends included).

Characters that no entry converts stay as they are.)"};

PyObject* toLatin(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return callGuarded([&] {
        static constexpr const char* names[] = {"text", "official", "all_cyrillic", "profile"};
        // Borrowed from the caller and never released here. Uninitialised until parseArguments
        // fills all four, with null for an argument not given.
        PyObject* values[std::size(names)];
        // The 1 lets text alone come by position, and also makes it required: to_latin("Жаба",
        // True) is a TypeError.
        parseArguments("to_latin", args, nargs, kwnames, names, 1, values);
        // A missing argument counts as False, the documented default. Any object is taken by its
        // truth value; PyObject_IsTrue gives -1 when finding it raised an error, which is passed
        // on.
        const auto isTrue = [](PyObject* value) {
            const int truth = value == nullptr ? 0 : PyObject_IsTrue(value);
            if (truth < 0) {
                throw py::error_already_set();
            }
            return truth != 0;
        };
        // Checked before the profile is looked at, so a wrong text costs no reading of a file.
        const py::handle text = checkStr(values[0], "to_latin", "text");
        const bool official = isTrue(values[1]);
        const bool allCyrillic = isTrue(values[2]);
        // profile=None means the same as no profile: both use a shared converter, and nothing is
        // compiled.
        if (values[3] == nullptr || values[3] == Py_None) {
            return convertWith(builtInConverter(official, allCyrillic).converter(), text);
        }
        const BoundConverter converter(tableFrom(values[3]), optionsOf(official, allCyrillic));
        return convertWith(converter.converter(), text);
    });
}

// toLatin has more parameters than a PyCFunction, so the cast goes through a plain function
// pointer. CPython learns the real signature from the flags: change the flags and toLatin's
// parameters together.
PyMethodDef toLatinDef = {"to_latin",
                          reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(toLatin)),
                          METH_FASTCALL | METH_KEYWORDS,
                          R"(to_latin(text, *, official=False, all_cyrillic=False, profile=None)
--

A text in Latin letters: the same as
velmora.Converter(profile, official=..., all_cyrillic=...).convert(text).

    velmora.to_latin("Жаба")                           # "Zhaba"
    velmora.to_latin("София, БЪЛГАРИЯ", official=True) # "Sofia, BULGARIA"

With a profile, the table is made for this call alone (and a profile file
read again): a Converter made once converts many texts faster.)"};

// The unpickling function in bindConverter reads this tuple by position, so the order and the
// count of three must agree there.
py::tuple stateOf(const BoundConverter& self) {
    return py::make_tuple(py::cast(self.table()), self.options().official,
                          self.options().allCyrillic);
}

} // namespace

// Stream is registered before Converter, so that the signature pybind11 writes for
// Converter.stream can show the Python name of its result.
void bindConverter(py::module_& module) {
    py::class_<LockedStream>(module, "Stream",
                             R"(A text that arrives in pieces, converted as it arrives.

feed() returns what converts so far, finish() the rest; the pieces together
are exactly Converter.convert() of the whole. Memory stays small whatever
the size of the text. Made by Converter.stream(); threads that share one
take turns.)")
        .def(
            "feed",
            [](LockedStream& stream, const py::str& piece) {
                return convertOne(piece, [&](std::string_view utf8, std::string& out) {
                    stream.feedTo(utf8, out);
                });
            },
            py::arg("piece"), "Takes the next piece of the text; returns what converts so far.")
        .def(
            "finish",
            [](LockedStream& stream) {
                // Declared outside the block because strOf makes a Python object and needs the GIL
                // back. Waiting for the stream's lock with the GIL held would stop all Python
                // threads while another one feeds a long piece.
                std::string rest;
                {
                    py::gil_scoped_release release;
                    rest = stream.finish();
                }
                return strOf(rest);
            },
            "Ends the text; returns the rest of its conversion. The stream then takes a new "
            "text.");

    py::class_<BoundConverter>(module, "Converter",
                               R"(A table compiled for conversion into Latin letters.

Make one and use it for many texts, from any number of threads at once:

    converter = velmora.Converter(official=True)
    converter.convert("София")                       # "Sofia"
    converter.convert_many(["Жаба", "Мария"])        # ["Zhaba", "Maria"]

profile is a velmora.Profile, the path of a profile file, or None for the
built-in table (the official system of Bulgaria's Transliteration Act).
official adds the Act's rules that a table cannot express (София -> Sofia,
България -> Bulgaria, ЖАБА -> ZHABA); all_cyrillic writes the letters of
other Cyrillic alphabets by ISO 9 (ы -> y, ї -> ï) instead of leaving them
as they are. Raises velmora.TableGrowthError (a ValueError) for a table that
could turn one character into unbounded text, and velmora.ProfileError (an
OSError) when a profile file cannot be read.)")
        .def(py::init([](const py::object& profile, bool official, bool allCyrillic) {
                 // tableFrom takes a Profile, a path or None, here as in to_latin, so both accept
                 // the same profiles.
                 return BoundConverter(tableFrom(profile), optionsOf(official, allCyrillic));
             }),
             py::arg("profile") = py::none(), py::kw_only(), py::arg("official") = false,
             py::arg("all_cyrillic") = false)
        .def(
            "convert_many",
            [](const BoundConverter& self, const py::iterable& texts) {
                // Each text goes through convertLong, so a long one in the list is still converted
                // in pieces.
                return convertMany(texts, [&](std::string_view utf8, std::string& out) {
                    convertLong(self.converter(), utf8, out);
                });
            },
            py::arg("texts"),
            R"(The conversions of many texts, as a list: the same as [convert(t) for t in texts].

texts is any iterable of str (a list, a tuple, a generator). All of them are
converted in one call, with the GIL released while they convert, so that a
long list of short texts (names, addresses) costs far less than a call for
each.)")
        .def(
            "stream",
            [](const BoundConverter& self) {
                return std::make_unique<LockedStream>(self.converter().stream());
            },
            "A Stream that converts a text arriving in pieces.")
        .def_property_readonly(
            "official", [](const BoundConverter& self) { return self.options().official; },
            "Whether the Transliteration Act's rules apply.")
        .def_property_readonly(
            "all_cyrillic", [](const BoundConverter& self) { return self.options().allCyrillic; },
            "Whether other Cyrillic letters are written by ISO 9.")
        .def_property_readonly(
            "profile", [](const BoundConverter& self) { return velmora::Table(self.table()); },
            "A copy of the values the converter was made of.")
        .def("__repr__",
             [](const BoundConverter& self) {
                 // The profile's own repr is nested in it: Converter(official=True) shows as
                 // velmora.Converter(<velmora.Profile: the built-in values>, official=True,
                 // all_cyrillic=False).
                 return "velmora.Converter(" +
                        py::repr(py::cast(self.table())).cast<std::string>() +
                        ", official=" + (self.options().official ? "True" : "False") +
                        ", all_cyrillic=" + (self.options().allCyrillic ? "True" : "False") + ")";
             })
        // Pickled as its values and options, so that it travels to other
        // processes (a process pool, a cluster's workers) and is made there
        // again.
        .def(py::pickle(&stateOf, [](const py::tuple& state) {
            // Checked first, since the elements are then read by position.
            if (state.size() != 3) {
                throw py::value_error("not a pickled velmora.Converter");
            }
            return BoundConverter(state[0].cast<velmora::Table>(),
                                  optionsOf(state[1].cast<bool>(), state[2].cast<bool>()));
        }));

    // Attached here and not with def(), so that calls skip pybind11's dispatcher; the class has to
    // exist by now.
    addMethod(module.attr("Converter"), convertDef);
    // Both calls look the class up by its C++ type, so they must follow the class_ definitions
    // above.
    refuseObjectsWithoutInit<LockedStream>();
    refuseObjectsWithoutInit<BoundConverter>();
    // PyCFunction_NewEx returns a new reference, which reinterpret_steal takes over. The null is
    // the self that toLatin ignores, and the string becomes the function's __module__.
    module.add_object("to_latin", py::reinterpret_steal<py::object>(PyCFunction_NewEx(
                                      &toLatinDef, nullptr, py::str("velmora").ptr())));
}

} // namespace velmora::python
