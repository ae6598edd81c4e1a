/*
 * Passes text between Python's str and UTF-8. viewOf reads where and how a str keeps its
 * characters while the GIL is held; utf8Bound turns that into a buffer size and encodeUtf8 fills
 * the buffer without calling into Python. Utf8Text and Utf8Buffer join those two steps to storage
 * of their own, so a view they give lasts no longer than that storage or, for ASCII, than the str
 * it points into. newStr makes the way back.
 */
#include "PythonText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <pybind11/pybind11.h>

namespace velmora::python {

namespace {

// Checks no bounds and writes no terminator: out must have room for utf8Bound bytes, and the end
// of what was written is returned. Surrogates take the three-byte branch like other units of their
// size, so 0xD83D becomes ED A0 BD.
template <class Unit> char* encodeUnits(const Unit* units, std::size_t length, char* out) {
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t c = units[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isAscii(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    std::uint64_t high = 0;
    // Whole words are merged first and tested once at the end; memcpy because p need not be
    // aligned for a 64-bit read.
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; p < end; ++p) {
        high |= static_cast<unsigned char>(*p);
    }
    // The mask holds the top bit of each byte, so the byte order of the words does not matter.
    return (high & 0x8080808080808080u) == 0;
}

} // namespace

StrView viewOf(PyObject* str) {
    // Only strings made by the long-deprecated legacy calls need this.
    if (PyUnicode_READY(str) != 0) {
        throw pybind11::error_already_set();
    }
    StrView view;
    // Borrowed: no reference is taken here, so the caller keeps the str alive while the view is in
    // use.
    view.data = PyUnicode_DATA(str);
    view.length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(str));
    view.kind = PyUnicode_KIND(str);
    view.ascii = PyUnicode_IS_ASCII(str);
    return view;
}

std::size_t utf8Bound(const StrView& text) {
    if (text.ascii) {
        // No buffer is needed, since encodeUtf8 returns the str's own bytes.
        return 0;
    }
    // Latin-1 takes at most two bytes a character; two-byte units three (a
    // surrogate too); four-byte units four.
    switch (text.kind) {
    case PyUnicode_1BYTE_KIND:
        return 2 * text.length;
    case PyUnicode_2BYTE_KIND:
        return 3 * text.length;
    default:
        return 4 * text.length;
    }
}

std::string_view encodeUtf8(const StrView& text, char* buffer) {
    if (text.ascii) {
        return {static_cast<const char*>(text.data), text.length};
    }
    char* end = nullptr;
    switch (text.kind) {
    case PyUnicode_1BYTE_KIND:
        end = encodeUnits(static_cast<const Py_UCS1*>(text.data), text.length, buffer);
        break;
    case PyUnicode_2BYTE_KIND:
        end = encodeUnits(static_cast<const Py_UCS2*>(text.data), text.length, buffer);
        break;
    default:
        end = encodeUnits(static_cast<const Py_UCS4*>(text.data), text.length, buffer);
        break;
    }
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

Utf8Text::Utf8Text(const StrView& text) {
    const std::size_t bound = utf8Bound(text);
    char* buffer = m_inline;
    // The bound decides, not the final size: 170 two-byte units (510) stay inline, 300 Latin-1
    // characters (600) go to the heap.
    if (bound > sizeof m_inline) {
        m_heap.resize(bound);
        buffer = m_heap.data();
    }
    m_view = encodeUtf8(text, buffer);
}

std::string_view Utf8Buffer::encode(const StrView& text) {
    const std::size_t bound = utf8Bound(text);
    if (bound > m_capacity) {
        // At least doubling keeps reallocations few: with capacity 100, a bound of 120 gives 200.
        // The old bytes are dropped, so the view from an earlier call ends here.
        m_capacity = std::max(bound, 2 * m_capacity);
        m_data = std::make_unique_for_overwrite<char[]>(m_capacity);
    }
    // The pointer is still null if only ASCII has come so far, which encodeUtf8 never touches.
    return encodeUtf8(text, m_data.get());
}

PyObject* newStr(std::string_view utf8) {
    // CPython's decoder is quick on ASCII too, but a result of a few letters
    // is made faster still by copying it in.
    if (isAscii(utf8)) {
        PyObject* str = PyUnicode_New(static_cast<Py_ssize_t>(utf8.size()), 127);
        // An empty view may have a null data pointer, which memcpy must not be given.
        if (str != nullptr && !utf8.empty()) {
            std::memcpy(PyUnicode_1BYTE_DATA(str), utf8.data(), utf8.size());
        }
        return str;
    }
    return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "surrogatepass");
}

} // namespace velmora::python
