// The C API over the C++ one: each function catches what the C++ API throws
// and turns it into a status and the thread's last error message.
#include "core/text/Utf8.h"
#include "profile/LocalFileSystem.h"
#include "velmora/velmora.h"
#include "velmora/velmora.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct velmora_table {
    velmora::Table table;
};

struct velmora_converter {
    velmora::Converter converter;
};

struct velmora_stream {
    velmora::Stream stream;
};

struct velmora_to_cyrillic {
    velmora::ToCyrillic toCyrillic;
};

namespace {

thread_local std::string t_lastError;

velmora_status failed(velmora_status status, const char* message) noexcept {
    try {
        t_lastError = message;
    } catch (...) {
        // No room for the message: the status still says what failed.
        t_lastError.clear();
    }
    return status;
}

// Runs body, which returns a status, and turns every exception into one;
// the API's plain Error into plainError.
template <typename Body>
velmora_status guarded(Body&& body, velmora_status plainError = VELMORA_ERROR) noexcept {
    try {
        return body();
    } catch (const velmora::TableGrowthError& error) {
        return failed(VELMORA_TABLE_GROWTH, error.what());
    } catch (const velmora::ProfileError& error) {
        return failed(VELMORA_PROFILE_ERROR, error.what());
    } catch (const velmora::ProfileValueError& error) {
        return failed(VELMORA_PROFILE_VALUE_ERROR, error.what());
    } catch (const velmora::WordDataError& error) {
        return failed(VELMORA_WORD_DATA_ERROR, error.what());
    } catch (const velmora::Error& error) {
        return failed(plainError, error.what());
    } catch (const std::bad_alloc&) {
        return failed(VELMORA_OUT_OF_MEMORY, "out of memory");
    } catch (const std::out_of_range& error) {
        return failed(VELMORA_INVALID_ARGUMENT, error.what());
    } catch (const std::exception& error) {
        return failed(VELMORA_ERROR, error.what());
    } catch (...) {
        return failed(VELMORA_ERROR, "unknown error");
    }
}

velmora_status nullArgument(const char* name) noexcept {
    return guarded(
        [&] { return failed(VELMORA_INVALID_ARGUMENT, (std::string(name) + " is NULL").c_str()); });
}

// A text given as pointer and length; null is the empty text.
std::string_view textOf(const char* text, std::size_t length) {
    return text == nullptr ? std::string_view() : std::string_view(text, length);
}

bool textIsValid(const char* text, std::size_t length) {
    return text != nullptr || length == 0;
}

// The result in the caller's buffer (see velmora.h).
velmora_status deliver(std::string_view result, char* out, std::size_t capacity,
                       std::size_t* length) {
    *length = result.size();
    if (result.size() < capacity) {
        std::memcpy(out, result.data(), result.size());
        out[result.size()] = '\0';
        return VELMORA_OK;
    }
    if (capacity > 0) {
        const std::size_t kept =
            velmora::utf8::lengthWithoutCutShortEnd(result.substr(0, capacity - 1));
        std::memcpy(out, result.data(), kept);
        out[kept] = '\0';
    }
    return failed(VELMORA_BUFFER_TOO_SMALL,
                  ("the result takes " + std::to_string(result.size()) +
                   " bytes and a NUL, more than the buffer's " + std::to_string(capacity))
                      .c_str());
}

// The result in a buffer of the library's.
velmora_status deliverAllocated(std::string_view result, char** out, std::size_t* length) {
    char* buffer = static_cast<char*>(std::malloc(result.size() + 1));
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(buffer, result.data(), result.size());
    buffer[result.size()] = '\0';
    *out = buffer;
    *length = result.size();
    return VELMORA_OK;
}

// A string per thread that the conversions into the caller's buffer convert
// into, so that a short text costs no allocation; what a long text made it
// grow to is let go after the call.
class ThreadBuffer {
public:
    ThreadBuffer() : m_text(buffer()) { m_text.clear(); }
    ~ThreadBuffer() {
        if (m_text.capacity() > kKeptBytes) {
            std::string().swap(m_text);
        }
    }
    ThreadBuffer(const ThreadBuffer&) = delete;
    ThreadBuffer& operator=(const ThreadBuffer&) = delete;

    std::string& text() { return m_text; }

private:
    static constexpr std::size_t kKeptBytes = 64 * 1024;

    static std::string& buffer() {
        thread_local std::string text;
        return text;
    }

    std::string& m_text;
};

template <typename Handle, typename... Args> velmora_status make(Handle** handle, Args&&... args) {
    *handle = new Handle{std::forward<Args>(args)...};
    return VELMORA_OK;
}

// The name of the argument that a function taking a handle and a text lacks,
// or null.
const char* missingInput(const void* handle, const char* handleName, const char* text,
                         std::size_t length) {
    return handle == nullptr ? handleName : !textIsValid(text, length) ? "text" : nullptr;
}

// What the functions that give a text in the caller's buffer share: the
// checks, then the text that make(std::string&) writes delivered.
template <typename Make>
velmora_status intoBuffer(char* out, std::size_t capacity, std::size_t* length, const char* missing,
                          Make&& make) noexcept {
    if (length == nullptr) {
        return nullArgument("length");
    }
    *length = 0;
    if (out == nullptr && capacity > 0) {
        return nullArgument("out");
    }
    if (missing != nullptr) {
        return nullArgument(missing);
    }
    return guarded([&] {
        ThreadBuffer made;
        make(made.text());
        return deliver(made.text(), out, capacity, length);
    });
}

// The same in a buffer of the library's.
template <typename Make>
velmora_status intoAllocated(char** out, std::size_t* length, const char* missing, Make&& make,
                             velmora_status plainError = VELMORA_ERROR) noexcept {
    if (out == nullptr || length == nullptr) {
        return nullArgument(out == nullptr ? "out" : "length");
    }
    *out = nullptr;
    *length = 0;
    if (missing != nullptr) {
        return nullArgument(missing);
    }
    return guarded([&] { return deliverAllocated(make(), out, length); }, plainError);
}

} // namespace

extern "C" {

const char* velmora_version(void) {
    return velmora::version();
}

const char* velmora_last_error(void) {
    return t_lastError.c_str();
}

void velmora_free(void* buffer) {
    std::free(buffer);
}

velmora_status velmora_table_new(velmora_table** table) {
    if (table == nullptr) {
        return nullArgument("table");
    }
    *table = nullptr;
    return guarded([&] { return make(table); });
}

velmora_status velmora_table_open(const char* profile, velmora_table** table) {
    if (table == nullptr || profile == nullptr) {
        return nullArgument(table == nullptr ? "table" : "profile");
    }
    *table = nullptr;
    return guarded(
        [&] { return make(table, velmora::Table::open(velmora::pathFromUtf8(profile))); });
}

void velmora_table_free(velmora_table* table) {
    delete table;
}

velmora_status velmora_table_save(const velmora_table* table, const char* profile) {
    if (table == nullptr || profile == nullptr) {
        return nullArgument(table == nullptr ? "table" : "profile");
    }
    return guarded([&] {
        try {
            table->table.save(velmora::pathFromUtf8(profile));
        } catch (const velmora::ProfileError& error) {
            // "Unable to write to <path>: Is a directory", as the programs
            // say it (opening names the reason already).
            return failed(VELMORA_PROFILE_ERROR,
                          (error.what() + std::string(": ") + error.reason()).c_str());
        }
        return VELMORA_OK;
    });
}

const char* velmora_table_name(const velmora_table* table, size_t index) {
    // The names and keys are NUL-terminated where the table keeps them.
    return table == nullptr || index >= velmora::Table::kSize ? nullptr
                                                              : table->table.name(index).data();
}

const char* velmora_table_key(const velmora_table* table, size_t index) {
    return table == nullptr || index >= velmora::Table::kSize ? nullptr
                                                              : table->table.key(index).data();
}

const char* velmora_table_value(const velmora_table* table, size_t index, size_t* length) {
    if (table == nullptr || index >= velmora::Table::kSize) {
        return nullptr;
    }
    const std::string_view value = table->table.value(index);
    if (length != nullptr) {
        *length = value.size();
    }
    return value.data();
}

velmora_status velmora_table_set_value(velmora_table* table, size_t index, const char* value,
                                       size_t length) {
    if (table == nullptr || !textIsValid(value, length)) {
        return nullArgument(table == nullptr ? "table" : "value");
    }
    return guarded([&] {
        table->table.setValue(index, textOf(value, length));
        return VELMORA_OK;
    });
}

velmora_status velmora_converter_new(const velmora_table* table, unsigned flags,
                                     velmora_converter** converter) {
    if (converter == nullptr) {
        return nullArgument("converter");
    }
    *converter = nullptr;
    constexpr unsigned known = VELMORA_OFFICIAL | VELMORA_ALL_CYRILLIC | VELMORA_SIGNATURE;
    if ((flags & ~known) != 0) {
        return failed(VELMORA_INVALID_ARGUMENT,
                      ("unknown flags " + std::to_string(flags & ~known)).c_str());
    }
    velmora::Options options;
    options.official = (flags & VELMORA_OFFICIAL) != 0;
    options.allCyrillic = (flags & VELMORA_ALL_CYRILLIC) != 0;
    options.signature = (flags & VELMORA_SIGNATURE) != 0;
    return guarded([&] {
        return make(converter,
                    velmora::Converter(table ? table->table : velmora::Table(), options));
    });
}

void velmora_converter_free(velmora_converter* converter) {
    delete converter;
}

velmora_status velmora_convert(const velmora_converter* converter, const char* text,
                               size_t text_length, char* out, size_t capacity, size_t* length) {
    return intoBuffer(out, capacity, length,
                      missingInput(converter, "converter", text, text_length),
                      [&](std::string& latin) {
                          converter->converter.convertTo(textOf(text, text_length), latin);
                      });
}

velmora_status velmora_convert_alloc(const velmora_converter* converter, const char* text,
                                     size_t text_length, char** out, size_t* length) {
    return intoAllocated(out, length, missingInput(converter, "converter", text, text_length),
                         [&] { return converter->converter.convert(textOf(text, text_length)); });
}

velmora_status velmora_convert_text(const velmora_converter* converter, const char* text,
                                    size_t text_length, char* out, size_t capacity,
                                    size_t* length) {
    return intoBuffer(out, capacity, length,
                      missingInput(converter, "converter", text, text_length),
                      [&](std::string& latin) {
                          latin = converter->converter.convertText(textOf(text, text_length));
                      });
}

velmora_status velmora_convert_text_alloc(const velmora_converter* converter, const char* text,
                                          size_t text_length, char** out, size_t* length) {
    return intoAllocated(out, length, missingInput(converter, "converter", text, text_length), [&] {
        return converter->converter.convertText(textOf(text, text_length));
    });
}

velmora_status velmora_stream_new(const velmora_converter* converter, velmora_stream** stream) {
    if (stream == nullptr || converter == nullptr) {
        return nullArgument(stream == nullptr ? "stream" : "converter");
    }
    *stream = nullptr;
    return guarded([&] { return make(stream, converter->converter.stream()); });
}

void velmora_stream_free(velmora_stream* stream) {
    delete stream;
}

velmora_status velmora_stream_feed(velmora_stream* stream, const char* piece, size_t piece_length,
                                   char** out, size_t* length) {
    return intoAllocated(
        out, length, missingInput(stream, "stream", piece, piece_length),
        [&] { return stream->stream.feed(textOf(piece, piece_length)); }, VELMORA_STREAM_REFUSED);
}

velmora_status velmora_stream_finish(velmora_stream* stream, char** out, size_t* length) {
    return intoAllocated(
        out, length, stream == nullptr ? "stream" : nullptr,
        [&] { return stream->stream.finish(); }, VELMORA_STREAM_REFUSED);
}

velmora_status velmora_append_ready_text(const char* accumulated, size_t accumulated_length,
                                         const char* original, size_t original_length,
                                         const char* latin, size_t latin_length, char** out,
                                         size_t* length) {
    const char* missing = !textIsValid(accumulated, accumulated_length) ? "accumulated"
                          : !textIsValid(original, original_length)     ? "original"
                          : !textIsValid(latin, latin_length)           ? "latin"
                                                                        : nullptr;
    return intoAllocated(out, length, missing, [&] {
        std::string ready(textOf(accumulated, accumulated_length));
        velmora::appendReadyText(ready, textOf(original, original_length),
                                 textOf(latin, latin_length));
        return ready;
    });
}

velmora_status velmora_to_cyrillic_new(const char* word_data, const velmora_table* table,
                                       velmora_to_cyrillic** to_cyrillic) {
    if (to_cyrillic == nullptr) {
        return nullArgument("to_cyrillic");
    }
    *to_cyrillic = nullptr;
    return guarded([&] {
        const std::filesystem::path file =
            word_data ? velmora::pathFromUtf8(word_data) : velmora::ToCyrillic::installedWordData();
        return table ? make(to_cyrillic, velmora::ToCyrillic(file, table->table))
                     : make(to_cyrillic, velmora::ToCyrillic(file));
    });
}

void velmora_to_cyrillic_free(velmora_to_cyrillic* to_cyrillic) {
    delete to_cyrillic;
}

velmora_status velmora_to_cyrillic_convert(velmora_to_cyrillic* to_cyrillic, const char* text,
                                           size_t text_length, char* out, size_t capacity,
                                           size_t* length) {
    return intoBuffer(out, capacity, length,
                      missingInput(to_cyrillic, "to_cyrillic", text, text_length),
                      [&](std::string& cyrillic) {
                          cyrillic = to_cyrillic->toCyrillic.convert(textOf(text, text_length));
                      });
}

velmora_status velmora_to_cyrillic_convert_alloc(velmora_to_cyrillic* to_cyrillic, const char* text,
                                                 size_t text_length, char** out, size_t* length) {
    return intoAllocated(
        out, length, missingInput(to_cyrillic, "to_cyrillic", text, text_length),
        [&] { return to_cyrillic->toCyrillic.convert(textOf(text, text_length)); });
}

} // extern "C"
