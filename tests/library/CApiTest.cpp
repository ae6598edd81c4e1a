/*
 * Calls the C interface with good and bad arguments and checks statuses, results and error
 * messages, in places against what the C++ interface gives for the same input. Most handles sit in
 * a Handles, which releases them when the test ends; those made aside are freed by hand. Text
 * comes back either in a buffer the test supplies, cut to its capacity, or in memory the library
 * allocates, which goes back through velmora_free. A failed call leaves its message with the
 * calling thread, so a test reads it right after the call it belongs to.
 */
#include "tests/support/TempFolder.h"
#include "velmora/velmora.h"
#include "velmora/velmora.hpp"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using velmora::test::TempFolder;

// The handles, released at the end of each test.
struct Handles {
    velmora_table* table = nullptr;
    velmora_converter* converter = nullptr;
    velmora_stream* stream = nullptr;
    velmora_to_cyrillic* toCyrillic = nullptr;
    // Runs also when an ASSERT macro leaves the test early. A test fills only the fields it needs,
    // so the free functions get null for the rest. A test that frees one of these handles itself
    // must set the field back to null, or it is freed twice.
    ~Handles() {
        velmora_stream_free(stream);
        velmora_converter_free(converter);
        velmora_table_free(table);
        velmora_to_cyrillic_free(toCyrillic);
    }
};

// Copies the message into a string, which later calls into the library cannot change.
std::string lastError() {
    return velmora_last_error();
}

// "ыЖы" converts to "ыZhы", 2 + 1 + 1 + 2 bytes. A buffer too small keeps
// as many whole characters as fit before its NUL.
TEST(CApiTest, FillsTheCallersBufferOrSaysWhatItNeeds) {
    Handles h;
    ASSERT_EQ(velmora_converter_new(nullptr, 0, &h.converter), VELMORA_OK);
    const std::string text = "ыЖы";
    struct Case {
        const char* name;
        std::size_t capacity;
        velmora_status status;
        // What the buffer must hold up to its NUL, even when the status is a failure.
        std::string written;
    };
    // One byte of the capacity goes to the NUL. Capacity 6 leaves 5 bytes: "ыZh" takes 4, and the
    // fifth would be half of the last "ы", so it is dropped. Capacity 4 leaves 3 bytes, enough for
    // "ы" and "Z", since the two letters made from one "Ж" may be parted.
    const Case cases[] = {
        {"room for the result and its NUL", 7, VELMORA_OK, "ыZhы"},
        {"more room", 100, VELMORA_OK, "ыZhы"},
        {"no room for the NUL: the cut in the last character keeps none of it", 6,
         VELMORA_BUFFER_TOO_SMALL, "ыZh"},
        {"room for whole characters", 5, VELMORA_BUFFER_TOO_SMALL, "ыZh"},
        {"a cut after a Latin letter", 4, VELMORA_BUFFER_TOO_SMALL, "ыZ"},
        {"a cut in the first character", 2, VELMORA_BUFFER_TOO_SMALL, ""},
        {"room for the NUL alone", 1, VELMORA_BUFFER_TOO_SMALL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte more than the largest capacity, 100, so that buffer[c.capacity] exists in every
        // case.
        char buffer[101];
        // With no zero bytes beforehand, the NUL found later must have been written by the call.
        std::memset(buffer, '#', sizeof buffer);
        std::size_t length = 0;
        EXPECT_EQ(
            velmora_convert(h.converter, text.data(), text.size(), buffer, c.capacity, &length),
            c.status);
        // The length is that of the whole result without its NUL, whether or not it fitted.
        EXPECT_EQ(length, 6u);
        EXPECT_EQ(std::string(buffer), c.written);
        // The first byte past the capacity given must still be the filler.
        EXPECT_EQ(buffer[c.capacity], '#') << "written past the capacity";
    }
    // Asking for the size alone.
    std::size_t length = 0;
    // A null buffer is accepted with capacity 0. The length that comes back leaves out the NUL, so
    // a caller needs a buffer of one byte more: 7 here.
    EXPECT_EQ(velmora_convert(h.converter, text.data(), text.size(), nullptr, 0, &length),
              VELMORA_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 6u);
    EXPECT_NE(lastError().find("6 bytes"), std::string::npos) << lastError();
}

// The conversions into the caller's buffer go through a string the thread
// reuses: nothing of an earlier call, long or short, may show in a later one.
TEST(CApiTest, KeepsNothingOfAnEarlierCall) {
    Handles h;
    ASSERT_EQ(velmora_converter_new(nullptr, 0, &h.converter), VELMORA_OK);
    std::string longText;
    // "Жаба " is 9 bytes and becomes the 6 bytes of "Zhaba ", so 360000 bytes go in and 240000
    // come out, which fits the capacity of 300000.
    for (int i = 0; i < 40000; ++i) {
        longText += "Жаба ";
    }
    // The order matters: the longest text comes first, and each later call follows one that left
    // something else behind, including a call that failed and an empty one.
    const struct {
        const char* name;
        std::string input;
        std::size_t capacity;
        velmora_status status;
    } calls[] = {
        {"a text longer than the thread keeps", longText, 300000, VELMORA_OK},
        {"a short text after it", "Щ", 300000, VELMORA_OK},
        {"a buffer too small", "Жаба", 3, VELMORA_BUFFER_TOO_SMALL},
        {"an empty text", "", 10, VELMORA_OK},
        {"a short text again", "Юг", 10, VELMORA_OK},
    };
    // One buffer serves all the calls and is not cleared between them, so the length decides what
    // counts as the result.
    std::vector<char> buffer(300000);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        // The expected text comes from a new C++ converter with default options, which has no
        // earlier call to remember.
        velmora::Converter converter;
        const std::string expected = converter.convert(call.input);
        std::size_t length = 0;
        EXPECT_EQ(velmora_convert(h.converter, call.input.data(), call.input.size(), buffer.data(),
                                  call.capacity, &length),
                  call.status);
        // Holds for the failed call too: "Жаба" needs 5 bytes and is told so, though the capacity
        // is 3.
        EXPECT_EQ(length, expected.size());
        // A buffer too small holds just the beginning of the result, so there is no whole text to
        // compare.
        if (call.status == VELMORA_OK) {
            EXPECT_EQ(std::string(buffer.data(), length), expected);
        }
    }
}

TEST(CApiTest, AllocatesTheResult) {
    Handles h;
    // The signature flag is set, yet velmora_convert_alloc below adds no signature;
    // velmora_convert_text_alloc does.
    ASSERT_EQ(velmora_converter_new(nullptr, VELMORA_OFFICIAL | VELMORA_SIGNATURE, &h.converter),
              VELMORA_OK);
    char* out = nullptr;
    std::size_t length = 0;
    // The lengths are given because a NUL stands inside the text: 10 bytes for "София", 1 for the
    // NUL and 8 for "ЖАБА" make 19. The result is 5 + 1 + 5 = 11 bytes.
    const std::string text("София\0ЖАБА", 19);
    ASSERT_EQ(velmora_convert_alloc(h.converter, text.data(), text.size(), &out, &length),
              VELMORA_OK);
    EXPECT_EQ(std::string(out, length), std::string("Sofia\0ZHABA", 11));
    // The allocated result ends in a NUL that the length does not count.
    EXPECT_EQ(out[length], '\0');
    velmora_free(out);
    // An empty text may be a null pointer.
    ASSERT_EQ(velmora_convert_text_alloc(h.converter, nullptr, 0, &out, &length), VELMORA_OK);
    EXPECT_EQ(std::string(out, length), "\n\nконвертирано с\nVelmora\n");
    velmora_free(out);
    // The C call leaves its first text alone and returns a new one that begins with it, where the
    // C++ function below appends to the string it is given. The lengths are in bytes, so "Жаба"
    // counts 8.
    ASSERT_EQ(velmora_append_ready_text("x\n", 2, "Жаба", 8, "Zhaba\n", 6, &out, &length),
              VELMORA_OK);
    std::string expected = "x\n";
    velmora::appendReadyText(expected, "Жаба", "Zhaba\n");
    EXPECT_EQ(std::string(out, length), expected);
    velmora_free(out);
}

TEST(CApiTest, EditsAndSavesATable) {
    const TempFolder folder;
    const std::string file = (folder.path() / "mine.ini").string();
    Handles h;
    // Indexes count from 0 and the names from 1, so index 6 is Edit7Caps.
    ASSERT_EQ(velmora_table_new(&h.table), VELMORA_OK);
    EXPECT_STREQ(velmora_table_name(h.table, 6), "Edit7Caps");
    EXPECT_STREQ(velmora_table_key(h.table, 6), "Ж");
    ASSERT_EQ(velmora_table_set_value(h.table, 6, "J", 1), VELMORA_OK);
    // Past the last entry the readers return null and the setter returns a status. The length
    // pointer of velmora_table_value may be null.
    EXPECT_EQ(velmora_table_name(h.table, VELMORA_TABLE_SIZE), nullptr);
    EXPECT_EQ(velmora_table_value(h.table, VELMORA_TABLE_SIZE, nullptr), nullptr);
    EXPECT_EQ(velmora_table_set_value(h.table, VELMORA_TABLE_SIZE, "x", 1),
              VELMORA_INVALID_ARGUMENT);
    ASSERT_EQ(velmora_table_save(h.table, file.c_str()), VELMORA_OK);

    // Not part of Handles, so the test frees it below.
    velmora_table* opened = nullptr;
    ASSERT_EQ(velmora_table_open(file.c_str(), &opened), VELMORA_OK);
    std::size_t length = 0;
    EXPECT_STREQ(velmora_table_value(opened, 6, &length), "J");
    EXPECT_EQ(length, 1u);
    ASSERT_EQ(velmora_converter_new(opened, 0, &h.converter), VELMORA_OK);
    // Freed before the conversion: the converter must still give "J" for "Ж", so it cannot depend
    // on the table it was made from.
    velmora_table_free(opened);
    char buffer[16];
    ASSERT_EQ(velmora_convert(h.converter, "Жаба", 8, buffer, sizeof buffer, &length), VELMORA_OK);
    EXPECT_STREQ(buffer, "Jaba");
}

TEST(CApiTest, StreamsAsItConverts) {
    Handles h;
    ASSERT_EQ(velmora_converter_new(nullptr, VELMORA_OFFICIAL, &h.converter), VELMORA_OK);
    ASSERT_EQ(velmora_stream_new(h.converter, &h.stream), VELMORA_OK);
    // The stream keeps what it needs of the converter.
    velmora_converter_free(h.converter);
    // Keeps the destructor of Handles from freeing the converter a second time.
    h.converter = nullptr;
    const std::string text = "Юлия, СОФИЯ";
    std::string streamed;
    // Pieces of 3 bytes cut through letters of 2: the first holds "Ю" and half of "л". The stream
    // has to keep the half until the next piece brings the rest.
    for (std::size_t at = 0; at < text.size(); at += 3) {
        char* out = nullptr;
        std::size_t length = 0;
        const std::string piece = text.substr(at, 3);
        ASSERT_EQ(velmora_stream_feed(h.stream, piece.data(), piece.size(), &out, &length),
                  VELMORA_OK);
        // A feed may give less than it was fed, or nothing, so the output is appended by its
        // length.
        streamed.append(out, length);
        velmora_free(out);
    }
    char* out = nullptr;
    std::size_t length = 0;
    // Gives what the stream still held back. Without it the end of the text could be lost, as the
    // official spelling of "ИЯ" depends on whether the word ends there.
    ASSERT_EQ(velmora_stream_finish(h.stream, &out, &length), VELMORA_OK);
    streamed.append(out, length);
    velmora_free(out);
    EXPECT_EQ(streamed, "Yulia, SOFIA");
}

// A failure that the caller can act on has its own status, and a message
// that says what to do; nothing is made.
TEST(CApiTest, ReportsErrorsByStatusAndMessage) {
    const TempFolder folder;
    Handles h;
    ASSERT_EQ(velmora_table_new(&h.table), VELMORA_OK);
    ASSERT_EQ(velmora_converter_new(nullptr, 0, &h.converter), VELMORA_OK);
    ASSERT_EQ(velmora_stream_new(h.converter, &h.stream), VELMORA_OK);
    // Each capital's value two of the next capital, for 14 entries.
    velmora_table* growing = nullptr;
    ASSERT_EQ(velmora_table_new(&growing), VELMORA_OK);
    // Setting such values succeeds; the growth is refused when a converter is made of the table.
    for (std::size_t i = 0; i < 14; ++i) {
        const std::string twice =
            std::string(velmora_table_key(growing, i + 1)) + velmora_table_key(growing, i + 1);
        ASSERT_EQ(velmora_table_set_value(growing, i, twice.data(), twice.size()), VELMORA_OK);
    }
    // The table accepts a line break in memory; saving is what refuses it.
    ASSERT_EQ(velmora_table_set_value(h.table, 6, "Z\nh", 3), VELMORA_OK);
    const std::string missing = (folder.path() / "missing").string();
    const std::string folderName = folder.path().string();
    const std::string inMissing = (folder.path() / "missing" / "profile.ini").string();

    // Shared by the cases that try to make something. They start null and must be null after every
    // case.
    velmora_converter* converter = nullptr;
    velmora_table* table = nullptr;
    velmora_to_cyrillic* toCyrillic = nullptr;
    char* out = nullptr;
    std::size_t length = 0;
    struct Case {
        const char* name;
        // The call is stored and runs in the loop below, not while the array is built, so the
        // message read after it is its own. The lambdas refer to the locals above, which must
        // outlive the loop.
        std::function<velmora_status()> call;
        velmora_status status;
        std::string message; // a part of it
    };
    // The flag 0x100 appears in the message in decimal, as 256. The saves meant to fail on their
    // path use the growing table, because h.table holds a value that is refused for itself.
    const Case cases[] = {
        {"a null handle", [&] { return velmora_convert_alloc(nullptr, "x", 1, &out, &length); },
         VELMORA_INVALID_ARGUMENT, "converter is NULL"},
        {"a null text that is not empty",
         [&] { return velmora_stream_feed(h.stream, nullptr, 1, &out, &length); },
         VELMORA_INVALID_ARGUMENT, "text is NULL"},
        {"no length", [&] { return velmora_convert(h.converter, "x", 1, nullptr, 0, nullptr); },
         VELMORA_INVALID_ARGUMENT, "length is NULL"},
        {"an unknown flag", [&] { return velmora_converter_new(nullptr, 0x100, &converter); },
         VELMORA_INVALID_ARGUMENT, "unknown flags 256"},
        {"a table past the growth limit",
         [&] { return velmora_converter_new(growing, 0, &converter); }, VELMORA_TABLE_GROWTH,
         "(Edit1Caps) расте твърде много"},
        {"a missing profile", [&] { return velmora_table_open(missing.c_str(), &table); },
         VELMORA_PROFILE_ERROR, "Unable to read " + missing + ": the file does not exist"},
        {"a value no profile holds", [&] { return velmora_table_save(h.table, missing.c_str()); },
         VELMORA_PROFILE_VALUE_ERROR, "Edit7Caps: "},
        // The reason after the path is the system's own words ("Is a
        // directory" here, "Path not found" on Windows).
        {"a save into a folder", [&] { return velmora_table_save(growing, folderName.c_str()); },
         VELMORA_PROFILE_ERROR, "Unable to write to " + folderName + ": "},
        {"a save into a missing folder",
         [&] { return velmora_table_save(growing, inMissing.c_str()); }, VELMORA_PROFILE_ERROR,
         "Unable to write to " + inMissing + ": "},
        {"missing word data",
         [&] { return velmora_to_cyrillic_new(missing.c_str(), nullptr, &toCyrillic); },
         VELMORA_WORD_DATA_ERROR, missing + ": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.status);
        EXPECT_NE(lastError().find(c.message), std::string::npos) << lastError();
        EXPECT_EQ(converter, nullptr);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(toCyrillic, nullptr);
    }
    // Not freed earlier, as several of the cases above use it.
    velmora_table_free(growing);
    // A failed call leaves no result behind.
    char placeholder = 'x';
    // Starting from a pointer that is not null and a length that is not 0 shows that the failing
    // call resets both. The pointer is to a local, so it must never reach velmora_free.
    out = &placeholder;
    length = 1;
    EXPECT_EQ(velmora_convert_alloc(nullptr, "x", 1, &out, &length), VELMORA_INVALID_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(CApiTest, KeepsTheLastErrorMessagePerThread) {
    velmora_converter* converter = nullptr;
    EXPECT_EQ(velmora_converter_new(nullptr, 0x100, &converter), VELMORA_INVALID_ARGUMENT);
    // The new thread starts with an empty message although this one has just failed. Its own
    // failure must then leave this thread's message as it was, and the join makes sure that
    // failure comes before the last check.
    std::thread([] {
        EXPECT_STREQ(velmora_last_error(), "");
        velmora_table* table = nullptr;
        EXPECT_EQ(velmora_table_open("", &table), VELMORA_PROFILE_ERROR);
    }).join();
    EXPECT_EQ(lastError(), "unknown flags 256");
}

TEST(CApiTest, RefusesAStretchItCannotHold) {
    Handles h;
    ASSERT_EQ(velmora_converter_new(nullptr, VELMORA_OFFICIAL, &h.converter), VELMORA_OK);
    ASSERT_EQ(velmora_stream_new(h.converter, &h.stream), VELMORA_OK);
    // Letters without a break are one word to the official rules, so the stream cannot give any of
    // it out before the word ends.
    const std::string letters(64 * 1024, 'a');
    velmora_status status = VELMORA_OK;
    // Stops at the first failure. The bound of 64 pieces, 4 MiB in all, keeps the test from
    // running on if the stream never refuses.
    for (int i = 0; i < 64 && status == VELMORA_OK; ++i) {
        char* out = nullptr;
        std::size_t length = 0;
        status = velmora_stream_feed(h.stream, letters.data(), letters.size(), &out, &length);
        // In the round that is refused there is no result, and velmora_free gets a null pointer.
        velmora_free(out);
    }
    EXPECT_EQ(status, VELMORA_STREAM_REFUSED);
    EXPECT_NE(lastError().find("a word longer than"), std::string::npos) << lastError();
}

TEST(CApiTest, ConvertsBackToCyrillic) {
    Handles h;
    ASSERT_EQ(velmora_to_cyrillic_new(VELMORA_WORD_DATA, nullptr, &h.toCyrillic), VELMORA_OK);
    char buffer[64];
    std::size_t length = 0;
    // The first "a" has to come back as "ъ" and the second as "а", which replacing letter by
    // letter could not tell apart. The result is 16 bytes and a NUL.
    ASSERT_EQ(
        velmora_to_cyrillic_convert(h.toCyrillic, "Balgariya", 9, buffer, sizeof buffer, &length),
        VELMORA_OK);
    EXPECT_STREQ(buffer, "България");
    EXPECT_STREQ(velmora_version(), velmora::version());
}

} // namespace
