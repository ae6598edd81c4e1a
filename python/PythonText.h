// Python's str to the library's UTF-8 and back, fast enough that a name of a
// few letters costs little more than its conversion. The characters are read
// where CPython keeps them, so that the encoding, like the conversion, runs
// with the GIL released.
#pragma once

#include <Python.h>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::python {

// The characters of a str as CPython stores them (one, two or four bytes a
// character). A str never changes, so they may be read without the GIL for as
// long as a reference to the str is held.
struct StrView {
    const void* data = nullptr;
    std::size_t length = 0; // characters
    int kind = PyUnicode_1BYTE_KIND;
    bool ascii = true;
};

// Needs the GIL; object must be a str.
StrView viewOf(PyObject* str);

// The most bytes encodeUtf8 writes for text.
std::size_t utf8Bound(const StrView& text);

// The UTF-8 of text: ASCII as it stands (no copy), anything else written into
// buffer, which holds utf8Bound(text) bytes. A surrogate, as a file name
// decoded with "surrogateescape" holds, is written as its three bytes, which
// are not UTF-8: the library passes them through, and newStr reads them as
// the same surrogate again. Needs no GIL.
std::string_view encodeUtf8(const StrView& text, char* buffer);

// encodeUtf8 into a buffer of its own: on the stack for short texts, so that a
// short text costs no allocation.
class Utf8Text {
public:
    explicit Utf8Text(const StrView& text);
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    std::string_view view() const { return m_view; }

private:
    char m_inline[512];
    std::string m_heap;
    std::string_view m_view;
};

// encodeUtf8 into a buffer that grows as needed and is reused, for many
// texts one after another.
class Utf8Buffer {
public:
    std::string_view encode(const StrView& text);

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

// A new str of UTF-8 text (surrogates written by encodeUtf8 come back), or
// null with a Python error set. Needs the GIL.
PyObject* newStr(std::string_view utf8);

} // namespace velmora::python
