// Velmora's C++ API: Bulgarian Cyrillic into Latin letters by an editable
// table of 66 mappings, and Latin Bulgarian back into Cyrillic.
//
//     #include <velmora/velmora.hpp>
//
//     const velmora::Converter converter;                  // the built-in table
//     std::string latin = converter.convert("Жаба");       // "Zhaba"
//
//     velmora::Options options;
//     options.official = true;                             // the Transliteration Act
//     const velmora::Converter official(velmora::Table(), options);
//     official.convert("София, БЪЛГАРИЯ");                 // "Sofia, BULGARIA"
//
// Text is UTF-8 in and out. Bytes that are not UTF-8 pass through unchanged;
// nothing is ever lost or replaced. Errors the caller can act on are typed
// exceptions derived from velmora::Error, whose what() is a message for a
// person (in English, or in Bulgarian where the desktop program shows the
// same message).
//
// Thread safety: a Converter is immutable once made, and may be used from
// any number of threads at once. A Table, a Stream and a ToCyrillic are
// values: one thread at a time for each, and copies are independent.
// An object of these classes that was moved from may only be assigned to or
// destroyed.
#pragma once

#include "velmora/export.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// The library's version, "1.0.0" and so on.
VELMORA_API const char* version();

// ------------------------------------------------------------------ errors

// Every error the library reports.
class VELMORA_API Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Defined in the library, so that the type information that a catch
    // compares is the library's one.
    ~Error() override;
};

// A table can make more than the growth limit (16384 bytes) of one character,
// as a profile whose values feed one another can: a conversion would take
// unbounded memory, so no Converter is made of it. what() is in Bulgarian.
class VELMORA_API TableGrowthError : public Error {
public:
    TableGrowthError(const std::string& message, std::string entryName, std::size_t bytes);
    ~TableGrowthError() override;
    // The entry whose value makes it grow ("Edit1Caps"...).
    const std::string& entryName() const noexcept { return m_entryName; }
    // How many bytes one character can become, at least.
    std::size_t bytes() const noexcept { return m_bytes; }

private:
    std::string m_entryName;
    std::size_t m_bytes;
};

// A profile file could not be read or written; nothing was changed (a failed
// save leaves the old file as it was). what() is "Unable to read <file>:
// <reason>" or "Unable to write to <file>".
class VELMORA_API ProfileError : public Error {
public:
    ProfileError(const std::string& message, std::filesystem::path file, std::string reason);
    ~ProfileError() override;
    const std::filesystem::path& file() const noexcept { return m_file; }
    // What the system or the profile rules said.
    const std::string& reason() const noexcept { return m_reason; }

private:
    std::filesystem::path m_file;
    std::string m_reason;
};

// A value that no profile can store: a line break or NUL, bytes that are not
// UTF-8, or more than a profile keeps. Nothing was written.
class VELMORA_API ProfileValueError : public Error {
public:
    ProfileValueError(const std::string& message, std::string entryName);
    ~ProfileValueError() override;
    const std::string& entryName() const noexcept { return m_entryName; }

private:
    std::string m_entryName;
};

// The word data of the Latin-to-Cyrillic direction is missing or damaged.
// what() is "<file>: <reason>".
class VELMORA_API WordDataError : public Error {
public:
    WordDataError(const std::string& message, std::filesystem::path file, std::string reason);
    ~WordDataError() override;
    const std::filesystem::path& file() const noexcept { return m_file; }
    // What the system said ("No such file or directory"), or what is wrong
    // with the file ("damaged word data file (wrong size or checksum)").
    const std::string& reason() const noexcept { return m_reason; }

private:
    std::filesystem::path m_file;
    std::string m_reason;
};

// ------------------------------------------------------------------- table

// The 66 mappings, in the order they apply: 60 letters (capital and small),
// then six two-letter combinations. Each has a name (its key in a profile,
// "Edit1Caps"...), a fixed key (the Cyrillic letters) and a value (the Latin
// text, the caller's to change).
class VELMORA_API Table {
public:
    static constexpr std::size_t kSize = 66;

    // The built-in values.
    Table();
    Table(const Table& other);
    Table(Table&& other) noexcept;
    Table& operator=(const Table& other);
    Table& operator=(Table&& other) noexcept;
    ~Table();

    // The values of a profile file (Windows-1251 or UTF-8 with a byte order
    // mark, section [Mappings]), as the desktop program opens it: a key the
    // file lacks gives the empty value, and a file with none of the 66 keys
    // is refused. Throws ProfileError.
    static Table open(const std::filesystem::path& profile);
    // Writes the 66 values into a profile file, keeping whatever else it
    // holds; all or nothing. Throws ProfileError, ProfileValueError.
    void save(const std::filesystem::path& profile) const;

    // index < kSize; std::out_of_range otherwise.
    std::string_view name(std::size_t index) const;
    std::string_view key(std::size_t index) const;
    std::string_view value(std::size_t index) const;
    void setValue(std::size_t index, std::string_view value);

    friend VELMORA_API bool operator==(const Table& a, const Table& b);

private:
    friend class Converter;
    friend class ToCyrillic;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// ----------------------------------------------------------- to Latin letters

struct Options {
    // The rules of Bulgaria's Transliteration Act that a table cannot
    // express: София -> Sofia, България -> Bulgaria, ЖАБА -> ZHABA.
    bool official = false;
    // The letters of other Cyrillic alphabets written by ISO 9:1995 (ы -> y,
    // ї -> ï) instead of being left as they are.
    bool allCyrillic = false;
    // The desktop program's signature: convertText ends with an empty line,
    // "конвертирано с" and "Velmora" (and one more empty line first).
    bool signature = false;
};

class Stream;

// A table compiled for conversion. Making one takes some microseconds; make it
// once and use it for many texts, from many threads.
class VELMORA_API Converter {
public:
    // The built-in table, no options.
    Converter();
    // Throws TableGrowthError.
    explicit Converter(const Table& table, Options options = {});

    // The conversion of a text (any length, lines and line ends included).
    std::string convert(std::string_view text) const;
    // The conversion as the desktop program's "конвертирай" makes it: every
    // line ended, then the signature lines (with Options::signature, the
    // extra empty line too).
    std::string convertText(std::string_view text) const;

    // A stream for converting a text that arrives in pieces.
    Stream stream() const;

    const Options& options() const noexcept;

    // convert, appending to out: a caller that reuses one string for many
    // texts (names, lines, records) pays for no allocation once it has grown.
    // If it throws, out may hold part of the conversion after what it held.
    void convertTo(std::string_view text, std::string& out) const;

private:
    friend class Stream;
    struct Impl;
    std::shared_ptr<const Impl> m_impl;
};

// A text that arrives in pieces, cut anywhere (even inside a character): feed
// returns what converts so far, finish the rest. The pieces together are
// exactly Converter::convert of the whole. Memory stays small whatever the
// size of the text: only the bytes after the last place where the text can be
// cut wait for more. A stretch that has no such place for 1 MiB (a "word" of
// a million letters under the official rules; less for a table whose letters
// grow long) is refused: the feed that meets it still returns the conversion
// of the text before it, and the next feed or finish throws Error, as every
// call after it does. After finish the stream takes a new text. A Stream
// keeps what it needs of its Converter, which may go first.
class VELMORA_API Stream {
public:
    Stream(Stream&& other) noexcept;
    Stream& operator=(Stream&& other) noexcept;
    ~Stream();

    std::string feed(std::string_view piece);
    std::string finish();

    // feed and finish, appending to out (see Converter::convertTo).
    void feedTo(std::string_view piece, std::string& out);
    void finishTo(std::string& out);

    // Whether the stream has met a stretch it refuses: a caller that reads
    // its pieces from a slow source can stop at once, rather than at the
    // next feed's Error.
    bool refused() const noexcept;

private:
    friend class Converter;
    struct Impl;
    explicit Stream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The ready text: the Cyrillic original and its Latin version in one text,
// under headings that tell readers the Latin version follows, appended to
// what was accumulated before.
VELMORA_API void appendReadyText(std::string& accumulated, std::string_view original,
                                 std::string_view latin);

// --------------------------------------------------------- back to Cyrillic

// Latin Bulgarian (the official system, chat spellings such as "6te",
// "4ovek", or a mix) back into Cyrillic, each word chosen with a Bulgarian
// word list. Addresses, numbers, English words and Cyrillic text stay as
// they are.
class VELMORA_API ToCyrillic {
public:
    // The installed word data. Throws WordDataError.
    ToCyrillic();
    // The word data at that path. Throws WordDataError.
    explicit ToCyrillic(const std::filesystem::path& wordData);
    // Reads also what a table writes (a profile's values). Throws WordDataError.
    ToCyrillic(const std::filesystem::path& wordData, const Table& table);
    ToCyrillic(const ToCyrillic& other);
    ToCyrillic(ToCyrillic&& other) noexcept;
    ToCyrillic& operator=(const ToCyrillic& other);
    ToCyrillic& operator=(ToCyrillic&& other) noexcept;
    ~ToCyrillic();

    std::string convert(std::string_view text);

    // The word data that ToCyrillic() reads: the first that exists of
    // bulgarian-words.dat beside the library (Windows), in the share/velmora
    // folder of the library's installation, and where this build installs
    // it; when none exists, where the library's installation keeps it (the
    // path that the WordDataError names): beside the DLL on Windows, in
    // share/velmora of the prefix elsewhere.
    static std::filesystem::path installedWordData();

    // The same word data, shared rather than read again, reading also what
    // the table writes, as ToCyrillic(wordData, table) does: word data read
    // once serves every table.
    ToCyrillic withTable(const Table& table) const;

    // A text that arrives in pieces, cut anywhere (even inside a character):
    // feed returns what converts so far, finish the rest; then a new text may
    // follow. Only the last stretch between blanks waits, and the one before
    // it until the word after it is complete, so memory stays small (some
    // hundred KiB) and time linear whatever the bytes; a stretch of more than
    // 32 KiB without a blank is converted in parts (cut between words, or
    // else before a character), in convert as in a stream. The pieces
    // together are always convert of the whole text. convert in between
    // takes no part in the stream.
    std::string feed(std::string_view piece);
    std::string finish();

private:
    struct Impl;
    explicit ToCyrillic(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// ------------------------------------------------- errors that say more

// A file that was read but is no profile: it holds none of the 66 keys in
// a section [Mappings] (another program's settings, say), and opening it
// would empty every value. Table::open throws it; nothing was changed.
class VELMORA_API ProfileFormatError : public ProfileError {
public:
    ProfileFormatError(const std::string& message, std::filesystem::path file, std::string reason);
    ~ProfileFormatError() override;
};

// A value holds a character that no profile can store: a line break or
// NUL, which would break the file's lines, or bytes that are not UTF-8.
// Table::save throws it before touching the file.
class VELMORA_API ProfileCharacterError : public ProfileValueError {
public:
    ProfileCharacterError(const std::string& message, std::string entryName, std::string character);
    ~ProfileCharacterError() override;
    // The character as UTF-8, or the bytes that are not UTF-8.
    const std::string& character() const noexcept { return m_character; }

private:
    std::string m_character;
};

// A value takes more bytes in the file than opening the profile keeps
// (2047), so it would come back cut. Table::save throws it before writing.
class VELMORA_API ProfileValueLengthError : public ProfileValueError {
public:
    ProfileValueLengthError(const std::string& message, std::string entryName, std::size_t bytes);
    ~ProfileValueLengthError() override;
    // Its length in the file's encoding.
    std::size_t bytes() const noexcept { return m_bytes; }

private:
    std::size_t m_bytes;
};

} // namespace velmora
