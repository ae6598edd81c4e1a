// How every conversion of the module runs: the str read where CPython keeps
// it, the GIL released while it is encoded and converted, the result made a
// str. For one text and for many in one call.
#pragma once

#include "PythonText.h"

#include <algorithm>
#include <cstddef>
#include <pybind11/pybind11.h>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::python {

// A str of the library's UTF-8 (see newStr).
inline pybind11::str strOf(std::string_view utf8) {
    PyObject* str = newStr(utf8);
    if (str == nullptr) {
        throw pybind11::error_already_set();
    }
    return pybind11::reinterpret_steal<pybind11::str>(str);
}

// The most memory a thread keeps for its next conversion (see convertOne).
inline constexpr std::size_t kKeptResultBytes = 64 * 1024;

// A text longer than this converts in pieces of this size, so that Ctrl+C
// is seen between them (checkSignals); the pieces together give the
// conversion of the whole.
inline constexpr std::size_t kPieceBytes = 256 * 1024;

// Called without the GIL in a long conversion: takes it for a moment to run
// Python's signal handlers, and throws what one of them raised
// (KeyboardInterrupt), as a long call of Python's own does.
inline void checkSignals() {
    pybind11::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
        throw pybind11::error_already_set();
    }
}

// text, which must be a str (TypeError naming the argument otherwise).
inline pybind11::handle checkStr(PyObject* text, const char* function, const char* argument) {
    if (!PyUnicode_Check(text)) {
        throw pybind11::type_error(std::string(function) + "() argument '" + argument +
                                   "' must be str, not " + Py_TYPE(text)->tp_name);
    }
    return text;
}

// convert(std::string_view utf8, std::string& out), which appends the
// conversion to out, runs without the GIL; text is a str. The conversion goes
// into a string of the thread's that the next call reuses, so that a text
// costs no allocation but its str.
template <class Convert> pybind11::str convertOne(const pybind11::handle& text, Convert&& convert) {
    const StrView view = viewOf(text.ptr());
    thread_local std::string result;
    result.clear();
    {
        pybind11::gil_scoped_release release;
        if (view.ascii || view.length <= kPieceBytes) {
            const Utf8Text utf8(view);
            convert(utf8.view(), result);
        } else {
            // Encoded in pieces too, with a look at the signals between them.
            std::string utf8;
            for (std::size_t at = 0; at < view.length; at += kPieceBytes) {
                StrView piece = view;
                piece.data = static_cast<const char*>(view.data) + at * std::size_t(view.kind);
                piece.length = std::min(kPieceBytes, view.length - at);
                utf8 += Utf8Text(piece).view();
                checkSignals();
            }
            convert(utf8, result);
        }
    }
    pybind11::str str = strOf(result);
    // What a long text made it grow to is let go.
    if (result.capacity() > kKeptResultBytes) {
        std::string().swap(result);
    }
    return str;
}

// The conversion of each str of an iterable, as a list, with the GIL
// released while they convert (convert as convertOne's). The items are taken into a tuple first: a
// list that another thread changes meanwhile cannot take a text away from
// under the conversion. They go in batches, each converted into one buffer
// that the next reuses, so that the buffers stay small and in the cache, and
// a short text costs little more than its conversion and its str.
template <class Convert>
pybind11::list convertMany(const pybind11::handle& texts, Convert&& convert) {
    if (PyUnicode_Check(texts.ptr()) || PyBytes_Check(texts.ptr())) {
        throw pybind11::type_error("convert_many() takes an iterable of str, not a single " +
                                   std::string(Py_TYPE(texts.ptr())->tp_name));
    }
    const auto items = pybind11::reinterpret_steal<pybind11::tuple>(PySequence_Tuple(texts.ptr()));
    if (!items) {
        throw pybind11::error_already_set();
    }
    const std::size_t count = static_cast<std::size_t>(PyTuple_GET_SIZE(items.ptr()));
    pybind11::list list(count);

    // On the heap: a thread may have a small stack (threading.stack_size).
    constexpr std::size_t kBatch = 1024;
    std::vector<StrView> views(std::min(kBatch, count));
    std::vector<std::size_t> ends(views.size());
    std::string results;
    Utf8Buffer buffer;
    for (std::size_t first = 0; first < count; first += kBatch) {
        // Between batches, with the GIL: Ctrl+C stops a long list.
        if (first > 0 && PyErr_CheckSignals() != 0) {
            throw pybind11::error_already_set();
        }
        const std::size_t size = std::min(kBatch, count - first);
        for (std::size_t i = 0; i < size; ++i) {
            PyObject* item = PyTuple_GET_ITEM(items.ptr(), static_cast<Py_ssize_t>(first + i));
            if (!PyUnicode_Check(item)) {
                throw pybind11::type_error("convert_many() item " + std::to_string(first + i) +
                                           " is not a str but " + Py_TYPE(item)->tp_name);
            }
            views[i] = viewOf(item);
        }
        {
            pybind11::gil_scoped_release release;
            results.clear();
            std::size_t unchecked = 0;
            for (std::size_t i = 0; i < size; ++i) {
                convert(buffer.encode(views[i]), results);
                ends[i] = results.size();
                // Long texts make a batch long: a look between them too.
                unchecked += views[i].length;
                if (unchecked >= kPieceBytes) {
                    checkSignals();
                    unchecked = 0;
                }
            }
        }
        std::size_t start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            PyObject* str = newStr(std::string_view(results).substr(start, ends[i] - start));
            if (str == nullptr) {
                throw pybind11::error_already_set();
            }
            PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(first + i), str);
            start = ends[i];
        }
    }
    return list;
}

} // namespace velmora::python
