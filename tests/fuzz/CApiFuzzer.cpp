// fuzz_capi: the C API as a program calls it, in any order. The input is a
// list of calls: each byte picks a call, the bytes after it its handles (one
// of a few slots, which may be empty: NULL), flags, indexes, buffer sizes and
// texts. Every call must return a status of the API and, on failure, a
// message; a result given in the caller's buffer must fit it and be the
// result given in a buffer of the library's, cut where it does not fit; a
// text streamed in pieces must come out as the whole; a table saved and
// opened again must come back as it was. Buffers are exactly as large as
// the call is told, so that AddressSanitizer sees a byte written past one.

#include "core/tocyrillic/WordData.h"
#include "tests/fuzz/FuzzSupport.h"
#include "velmora/velmora.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using velmora::fuzz::difference;

// The bytes of the input, taken from the front.
class Input {
public:
    explicit Input(std::string_view bytes) : m_bytes(bytes) {}
    bool empty() const { return m_bytes.empty(); }
    std::uint8_t byte() {
        if (m_bytes.empty()) {
            return 0;
        }
        const auto b = static_cast<std::uint8_t>(m_bytes.front());
        m_bytes.remove_prefix(1);
        return b;
    }
    // A text of a length the next byte says (up to 255 bytes, or a few
    // thousand when the byte is 255: long texts reach other paths).
    std::string text() {
        std::size_t length = byte();
        if (length == 255) {
            length = std::size_t(byte()) * 64;
        }
        const std::string_view taken = m_bytes.substr(0, std::min(length, m_bytes.size()));
        m_bytes.remove_prefix(taken.size());
        std::string result(taken);
        // Repeated up to the length asked for, so that a long text costs
        // few bytes of input.
        while (!taken.empty() && result.size() < length) {
            result += taken.substr(0, length - result.size());
        }
        return result;
    }

private:
    std::string_view m_bytes;
};

// A small word list, and a profile to save, in files of this process's own,
// removed at its end.
struct Files {
    std::filesystem::path wordData;
    std::string profile;

    Files() {
        const std::string name =
            "velmora-fuzz-capi-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        wordData = std::filesystem::temp_directory_path() / (name + ".dat");
        profile = (std::filesystem::temp_directory_path() / (name + ".ini")).string();
        // жаба, съм, сам, ще, човек; English OK, the.
        const std::string bytes = velmora::WordData::encode({{"\xE6\xE0\xE1\xE0", 0},
                                                             {"\xF1\xFA\xEC", 12},
                                                             {"\xF1\xE0\xEC", 3},
                                                             {"\xF9\xE5", 10},
                                                             {"\xF7\xEE\xE2\xE5\xEA", 2}},
                                                            {"OK", "the"});
        std::ofstream(wordData, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove(wordData, ignored);
        std::filesystem::remove(profile, ignored);
    }
};

const Files& files() {
    static const Files made;
    return made;
}

void checkStatus(velmora_status status) {
    FUZZ_CHECK(status >= VELMORA_OK && status <= VELMORA_ERROR,
               "status " + std::to_string(int(status)));
    if (status != VELMORA_OK) {
        FUZZ_CHECK(velmora_last_error() != nullptr && *velmora_last_error() != '\0',
                   "a failure without a message");
    }
}

// A result in the library's buffer, as a string (empty after a failure).
std::string taken(velmora_status status, char* out, std::size_t length) {
    checkStatus(status);
    if (status != VELMORA_OK) {
        FUZZ_CHECK(out == nullptr && length == 0, "a failure left a result");
        return {};
    }
    FUZZ_CHECK(out != nullptr && out[length] == '\0', "no NUL after the result");
    std::string result(out, length);
    velmora_free(out);
    return result;
}

// A call into a buffer of capacity bytes against the same call into the
// library's buffer: the same result, cut short at a whole character when it
// does not fit, and always NUL-terminated.
template <typename IntoBuffer>
void checkBuffer(std::size_t capacity, velmora_status allocStatus, const std::string& expected,
                 IntoBuffer&& intoBuffer) {
    std::unique_ptr<char[]> buffer(capacity == 0 ? nullptr : new char[capacity]);
    std::size_t length = 12345;
    const velmora_status status = intoBuffer(buffer.get(), capacity, &length);
    checkStatus(status);
    if (allocStatus != VELMORA_OK) {
        FUZZ_CHECK(status == allocStatus, "buffer " + std::to_string(int(status)) + ", alloc " +
                                              std::to_string(int(allocStatus)));
        return;
    }
    FUZZ_CHECK(length == expected.size(), "length " + std::to_string(length));
    if (expected.size() < capacity) {
        FUZZ_CHECK(status == VELMORA_OK, "fits but " + std::to_string(int(status)));
        FUZZ_CHECK(std::string_view(buffer.get(), length) == expected && buffer[length] == '\0',
                   difference(expected, std::string_view(buffer.get(), length)));
        return;
    }
    FUZZ_CHECK(status == VELMORA_BUFFER_TOO_SMALL, "does not fit but " + std::to_string(status));
    if (capacity > 0) {
        // Cut at a whole character: at most the three bytes of one dropped
        // (the result may hold a NUL of its own, so the NUL after the cut is
        // looked for from the end).
        const std::string_view written(buffer.get(), capacity);
        bool cut = false;
        for (std::size_t kept = capacity - 1; kept + 4 >= capacity && !cut; --kept) {
            cut = written[kept] == '\0' && expected.compare(0, kept, written.data(), kept) == 0;
            if (kept == 0) {
                break;
            }
        }
        FUZZ_CHECK(cut, "a cut result that is no start of the whole: " +
                            difference(expected.substr(0, capacity), written));
    }
}

constexpr std::size_t kSlots = 3;

struct State {
    std::array<velmora_table*, kSlots> tables{};
    std::array<velmora_converter*, kSlots> converters{};
    std::array<velmora_stream*, kSlots> streams{};
    // What each stream was fed and gave since it began its text, and which
    // converter made it (its conversion of the whole is checked at finish).
    std::array<std::string, kSlots> fed{};
    std::array<std::string, kSlots> streamed{};
    std::array<bool, kSlots> refused{};
    std::array<velmora_to_cyrillic*, kSlots> toCyrillic{};

    ~State() {
        for (std::size_t i = 0; i < kSlots; ++i) {
            // Any order: a stream keeps its converter's table alive.
            velmora_converter_free(converters[i]);
            velmora_table_free(tables[i]);
            velmora_stream_free(streams[i]);
            velmora_to_cyrillic_free(toCyrillic[i]);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(std::string_view(reinterpret_cast<const char*>(data), size));
    State state;
    // A copy of each stream's converter, freed with the state.
    std::array<std::unique_ptr<velmora_converter, void (*)(velmora_converter*)>, kSlots> owners = {
        {{nullptr, velmora_converter_free},
         {nullptr, velmora_converter_free},
         {nullptr, velmora_converter_free}}};
    for (int calls = 0; calls < 64 && !input.empty(); ++calls) {
        const std::uint8_t op = input.byte() % 14;
        const std::size_t slot = input.byte() % kSlots;
        switch (op) {
        case 0: {
            velmora_table_free(state.tables[slot]);
            state.tables[slot] = nullptr;
            checkStatus(velmora_table_new(&state.tables[slot]));
            break;
        }
        case 1: {
            const std::size_t index = input.byte() % 70;
            const std::string value = input.text();
            velmora_table* table = state.tables[slot];
            const velmora_status status =
                velmora_table_set_value(table, index, value.data(), value.size());
            checkStatus(status);
            if (status == VELMORA_OK) {
                std::size_t length = 0;
                const char* stored = velmora_table_value(table, index, &length);
                FUZZ_CHECK(stored != nullptr && std::string_view(stored, length) == value,
                           "the value set is not the value read");
            }
            break;
        }
        case 2: {
            const unsigned flags = input.byte();
            const velmora_table* table = input.byte() % 2 ? state.tables[slot] : nullptr;
            velmora_converter_free(state.converters[slot]);
            state.converters[slot] = nullptr;
            const velmora_status status =
                velmora_converter_new(table, flags, &state.converters[slot]);
            checkStatus(status);
            FUZZ_CHECK((status == VELMORA_OK) == (state.converters[slot] != nullptr),
                       "a handle and a failure");
            FUZZ_CHECK(flags < 8 || status != VELMORA_OK, "unknown flags taken");
            break;
        }
        case 3:
        case 4: {
            const velmora_converter* converter = state.converters[slot];
            const std::string text = input.text();
            const std::size_t capacity = input.byte() * (input.byte() % 4 + 1);
            const bool whole = op == 4;
            char* out = nullptr;
            std::size_t length = 0;
            const velmora_status allocStatus =
                whole
                    ? velmora_convert_text_alloc(converter, text.data(), text.size(), &out, &length)
                    : velmora_convert_alloc(converter, text.data(), text.size(), &out, &length);
            const std::string expected = taken(allocStatus, out, length);
            FUZZ_CHECK(converter != nullptr || allocStatus == VELMORA_INVALID_ARGUMENT,
                       "converted without a converter");
            checkBuffer(capacity, allocStatus, expected,
                        [&](char* buffer, std::size_t bufferSize, std::size_t* written) {
                            return whole ? velmora_convert_text(converter, text.data(), text.size(),
                                                                buffer, bufferSize, written)
                                         : velmora_convert(converter, text.data(), text.size(),
                                                           buffer, bufferSize, written);
                        });
            break;
        }
        case 5: {
            velmora_stream_free(state.streams[slot]);
            state.streams[slot] = nullptr;
            const velmora_status status =
                velmora_stream_new(state.converters[slot], &state.streams[slot]);
            checkStatus(status);
            state.fed[slot].clear();
            state.streamed[slot].clear();
            state.refused[slot] = false;
            owners[slot].reset();
            if (status == VELMORA_OK) {
                // The converter may be freed before its stream: the whole
                // text is converted by a converter of its own table and flags.
                owners[slot].reset(state.converters[slot]);
                state.converters[slot] = nullptr;
            }
            break;
        }
        case 6:
        case 7: {
            velmora_stream* stream = state.streams[slot];
            char* out = nullptr;
            std::size_t length = 0;
            velmora_status status;
            if (op == 6) {
                const std::string piece = input.text();
                status = velmora_stream_feed(stream, piece.data(), piece.size(), &out, &length);
                state.fed[slot] += piece;
            } else {
                status = velmora_stream_finish(stream, &out, &length);
            }
            state.streamed[slot] += taken(status, out, length);
            state.refused[slot] = state.refused[slot] || status == VELMORA_STREAM_REFUSED;
            FUZZ_CHECK(stream != nullptr || status == VELMORA_INVALID_ARGUMENT,
                       "fed without a stream");
            if (op == 7 && stream != nullptr) {
                if (!state.refused[slot]) {
                    char* whole = nullptr;
                    std::size_t wholeLength = 0;
                    // Called before taken() reads what it gives back.
                    const velmora_status status =
                        velmora_convert_alloc(owners[slot].get(), state.fed[slot].data(),
                                              state.fed[slot].size(), &whole, &wholeLength);
                    const std::string expected = taken(status, whole, wholeLength);
                    FUZZ_CHECK(state.streamed[slot] == expected,
                               difference(expected, state.streamed[slot]));
                }
                state.fed[slot].clear();
                state.streamed[slot].clear();
                state.refused[slot] = false;
            }
            break;
        }
        case 8: {
            // Saved and opened again: the same values, or a refusal.
            const velmora_table* table = state.tables[slot];
            const std::string& profile = files().profile;
            const velmora_status saved = velmora_table_save(table, profile.c_str());
            checkStatus(saved);
            if (saved == VELMORA_OK) {
                velmora_table* opened = nullptr;
                checkStatus(velmora_table_open(profile.c_str(), &opened));
                FUZZ_CHECK(opened != nullptr, "a saved profile does not open");
                for (std::size_t i = 0; i < VELMORA_TABLE_SIZE; ++i) {
                    std::size_t a = 0;
                    std::size_t b = 0;
                    const char* before = velmora_table_value(table, i, &a);
                    const char* after = velmora_table_value(opened, i, &b);
                    FUZZ_CHECK(std::string_view(before, a) == std::string_view(after, b),
                               difference(std::string_view(before, a), std::string_view(after, b)));
                }
                velmora_table_free(opened);
            }
            break;
        }
        case 9: {
            velmora_to_cyrillic_free(state.toCyrillic[slot]);
            state.toCyrillic[slot] = nullptr;
            const velmora_table* table = input.byte() % 2 ? state.tables[slot] : nullptr;
            const velmora_status status = velmora_to_cyrillic_new(files().wordData.string().c_str(),
                                                                  table, &state.toCyrillic[slot]);
            checkStatus(status);
            FUZZ_CHECK(status == VELMORA_OK, velmora_last_error());
            break;
        }
        case 10: {
            velmora_to_cyrillic* toCyrillic = state.toCyrillic[slot];
            const std::string text = input.text();
            const std::size_t capacity = input.byte() * (input.byte() % 4 + 1);
            char* out = nullptr;
            std::size_t length = 0;
            const velmora_status allocStatus = velmora_to_cyrillic_convert_alloc(
                toCyrillic, text.data(), text.size(), &out, &length);
            const std::string expected = taken(allocStatus, out, length);
            checkBuffer(capacity, allocStatus, expected,
                        [&](char* buffer, std::size_t bufferSize, std::size_t* written) {
                            return velmora_to_cyrillic_convert(toCyrillic, text.data(), text.size(),
                                                               buffer, bufferSize, written);
                        });
            break;
        }
        case 11: {
            const std::string accumulated = input.text();
            const std::string original = input.text();
            const std::string latin = input.text();
            char* out = nullptr;
            std::size_t length = 0;
            const velmora_status status = velmora_append_ready_text(
                accumulated.data(), accumulated.size(), original.data(), original.size(),
                latin.data(), latin.size(), &out, &length);
            const std::string ready = taken(status, out, length);
            FUZZ_CHECK(ready.size() >= accumulated.size() + original.size() + latin.size(),
                       "the ready text lost a part");
            break;
        }
        case 12: {
            // The entries of a table, or of none.
            const velmora_table* table = state.tables[slot];
            const std::size_t index = input.byte() % 70;
            std::size_t length = 0;
            const bool exists = table != nullptr && index < VELMORA_TABLE_SIZE;
            FUZZ_CHECK((velmora_table_name(table, index) != nullptr) == exists, "a name");
            FUZZ_CHECK((velmora_table_key(table, index) != nullptr) == exists, "a key");
            FUZZ_CHECK((velmora_table_value(table, index, &length) != nullptr) == exists,
                       "a value");
            break;
        }
        default: {
            // Null arguments where the API takes pointers.
            std::size_t length = 0;
            char* out = nullptr;
            checkStatus(velmora_convert(state.converters[slot], nullptr, input.byte() % 2, nullptr,
                                        0, &length));
            checkStatus(velmora_convert_alloc(state.converters[slot], "a", 1, nullptr, &length));
            checkStatus(velmora_stream_feed(state.streams[slot], nullptr, 0, &out, nullptr));
            checkStatus(velmora_table_open(nullptr, nullptr));
            checkStatus(velmora_to_cyrillic_convert_alloc(state.toCyrillic[slot], nullptr, 1, &out,
                                                          &length));
            FUZZ_CHECK(out == nullptr, "a result after a failure");
            break;
        }
        }
    }
    return 0;
}
