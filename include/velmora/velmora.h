/* Velmora's C API: Bulgarian Cyrillic into Latin letters by an editable table
 * of 66 mappings, and Latin Bulgarian back into Cyrillic, for C and for every
 * language that calls C (the form an FFI binds). The same library as the C++
 * API of velmora.hpp, which documents the behaviour in full.
 *
 *     #include <velmora/velmora.h>
 *
 *     velmora_converter* converter;
 *     char* latin;
 *     size_t length;
 *     if (velmora_converter_new(NULL, VELMORA_OFFICIAL, &converter) != VELMORA_OK ||
 *         velmora_convert_alloc(converter, "София", 10, &latin, &length) != VELMORA_OK) {
 *         fprintf(stderr, "%s\n", velmora_last_error());
 *     }
 *     ... latin is "Sofia", length 5 ...
 *     velmora_free(latin);
 *     velmora_converter_free(converter);
 *
 * Text is UTF-8, given as a pointer and a length in bytes (it need not end in
 * NUL, and may hold NUL; a null pointer is an empty text when the length is
 * 0). Bytes that are not UTF-8 pass through unchanged. File names are UTF-8.
 *
 * Results come back in one of two ways:
 *   - into the caller's buffer (out, capacity): the result and a NUL after
 *     it when it fits (its length < capacity), VELMORA_OK; otherwise as many
 *     whole characters as fit before a NUL (nothing when capacity is 0, and
 *     out may then be NULL), VELMORA_BUFFER_TOO_SMALL. Either way *length is
 *     the whole result's length, without the NUL, as snprintf counts it: call
 *     again with capacity *length + 1;
 *   - in a buffer the library allocates (the functions named ..._alloc, and
 *     the stream's): *out holds the result followed by a NUL, *length its
 *     length; release it with velmora_free. On failure *out is NULL.
 *
 * Errors: every function that can fail returns a velmora_status, and on
 * anything but VELMORA_OK sets the message that velmora_last_error() then
 * gives on the same thread. No C++ exception leaves the library.
 *
 * Threads: a velmora_converter is immutable and may be used from any number
 * of threads at once. A table, a stream and a to-Cyrillic converter are used
 * by one thread at a time. Handles are released by their ..._free function
 * (NULL is accepted), in any order: a stream keeps what it needs of its
 * converter. */
#ifndef VELMORA_H
#define VELMORA_H

#include "velmora/export.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum velmora_status {
    VELMORA_OK = 0,
    /* The result did not fit the caller's buffer; *length is its size. */
    VELMORA_BUFFER_TOO_SMALL = 1,
    /* A null pointer where a handle or a result is needed, an entry index
     * of 66 or more, or an unknown flag. */
    VELMORA_INVALID_ARGUMENT = 2,
    VELMORA_OUT_OF_MEMORY = 3,
    /* The table can make more than 16384 bytes of one character; the
     * message (in Bulgarian) names the entry. No converter was made. */
    VELMORA_TABLE_GROWTH = 4,
    /* A profile file could not be read or written; nothing changed. */
    VELMORA_PROFILE_ERROR = 5,
    /* A value that no profile can store; the message names its entry.
     * Nothing was written. */
    VELMORA_PROFILE_VALUE_ERROR = 6,
    /* The word data of the Latin-to-Cyrillic direction is missing or
     * damaged; the message names the file and the reason. */
    VELMORA_WORD_DATA_ERROR = 7,
    /* A stream met a stretch of text with no place to cut (see
     * velmora_stream_feed). */
    VELMORA_STREAM_REFUSED = 8,
    /* Any other failure. */
    VELMORA_ERROR = 9
} velmora_status;

/* The number of entries in a table. */
#define VELMORA_TABLE_SIZE 66

/* Flags of a converter (velmora_converter_new), any of them or 0. */
/* The rules of Bulgaria's Transliteration Act that a table cannot express:
 * София -> Sofia, България -> Bulgaria, ЖАБА -> ZHABA. */
#define VELMORA_OFFICIAL 0x1u
/* The letters of other Cyrillic alphabets by ISO 9 (ы -> y, ї -> ï). */
#define VELMORA_ALL_CYRILLIC 0x2u
/* velmora_convert_text adds one more empty line before the signature. */
#define VELMORA_SIGNATURE 0x4u

typedef struct velmora_table velmora_table;
typedef struct velmora_converter velmora_converter;
typedef struct velmora_stream velmora_stream;
typedef struct velmora_to_cyrillic velmora_to_cyrillic;

/* The library's version, "1.0.0" and so on. */
VELMORA_API const char* velmora_version(void);

/* The message of the calling thread's last failure ("" before any): valid
 * until the thread's next failing call. */
VELMORA_API const char* velmora_last_error(void);

/* Releases a buffer that the library allocated; NULL is accepted. */
VELMORA_API void velmora_free(void* buffer);

/* ------------------------------------------------------------------ table */

/* The built-in values. */
VELMORA_API velmora_status velmora_table_new(velmora_table** table);
/* The values of a profile file, as the desktop program opens it (a key the
 * file lacks gives the empty value). VELMORA_PROFILE_ERROR. */
VELMORA_API velmora_status velmora_table_open(const char* profile, velmora_table** table);
VELMORA_API void velmora_table_free(velmora_table* table);
/* Writes the 66 values into a profile file, keeping whatever else it holds;
 * all or nothing. VELMORA_PROFILE_ERROR, VELMORA_PROFILE_VALUE_ERROR. */
VELMORA_API velmora_status velmora_table_save(const velmora_table* table, const char* profile);

/* An entry's name (its key in a profile, "Edit1Caps"...), its Cyrillic key
 * and its Latin value, NUL-terminated; NULL for an index of 66 or more. The
 * value stays valid until it is set again or the table is freed; *length
 * (when length is not NULL) is its length, which counts a NUL inside. */
VELMORA_API const char* velmora_table_name(const velmora_table* table, size_t index);
VELMORA_API const char* velmora_table_key(const velmora_table* table, size_t index);
VELMORA_API const char* velmora_table_value(const velmora_table* table, size_t index,
                                            size_t* length);
VELMORA_API velmora_status velmora_table_set_value(velmora_table* table, size_t index,
                                                   const char* value, size_t length);

/* -------------------------------------------------------- to Latin letters */

/* A converter of the table (NULL: the built-in one) with the flags. Making
 * one takes some microseconds: make it once, use it for many texts.
 * VELMORA_TABLE_GROWTH. */
VELMORA_API velmora_status velmora_converter_new(const velmora_table* table, unsigned flags,
                                                 velmora_converter** converter);
VELMORA_API void velmora_converter_free(velmora_converter* converter);

/* The conversion of a text. */
VELMORA_API velmora_status velmora_convert(const velmora_converter* converter, const char* text,
                                           size_t text_length, char* out, size_t capacity,
                                           size_t* length);
VELMORA_API velmora_status velmora_convert_alloc(const velmora_converter* converter,
                                                 const char* text, size_t text_length, char** out,
                                                 size_t* length);
/* The conversion as the desktop program makes it: every line ended, then
 * the signature lines. */
VELMORA_API velmora_status velmora_convert_text(const velmora_converter* converter,
                                                const char* text, size_t text_length, char* out,
                                                size_t capacity, size_t* length);
VELMORA_API velmora_status velmora_convert_text_alloc(const velmora_converter* converter,
                                                      const char* text, size_t text_length,
                                                      char** out, size_t* length);

/* A text that arrives in pieces, cut anywhere (even inside a character):
 * each feed gives what converts so far, finish the rest; together they are
 * velmora_convert of the whole. Memory stays small whatever the text's size.
 * A stretch with no place to cut for 1 MiB (a "word" of a million letters
 * under the official rules) is refused: the feed that meets it still gives
 * the conversion of the text before it, and the next feed or finish, as
 * every one after it, returns VELMORA_STREAM_REFUSED. After finish the
 * stream takes a new text. */
VELMORA_API velmora_status velmora_stream_new(const velmora_converter* converter,
                                              velmora_stream** stream);
VELMORA_API void velmora_stream_free(velmora_stream* stream);
VELMORA_API velmora_status velmora_stream_feed(velmora_stream* stream, const char* piece,
                                               size_t piece_length, char** out, size_t* length);
VELMORA_API velmora_status velmora_stream_finish(velmora_stream* stream, char** out,
                                                 size_t* length);

/* The ready text: accumulated, then the Cyrillic original and its Latin
 * version under headings that tell readers the Latin version follows. */
VELMORA_API velmora_status velmora_append_ready_text(const char* accumulated,
                                                     size_t accumulated_length,
                                                     const char* original, size_t original_length,
                                                     const char* latin, size_t latin_length,
                                                     char** out, size_t* length);

/* ------------------------------------------------------- back to Cyrillic */

/* Latin Bulgarian back into Cyrillic with the word data file (NULL: the
 * installed one), reading also what the table writes (NULL: no table).
 * VELMORA_WORD_DATA_ERROR. */
VELMORA_API velmora_status velmora_to_cyrillic_new(const char* word_data,
                                                   const velmora_table* table,
                                                   velmora_to_cyrillic** to_cyrillic);
VELMORA_API void velmora_to_cyrillic_free(velmora_to_cyrillic* to_cyrillic);
VELMORA_API velmora_status velmora_to_cyrillic_convert(velmora_to_cyrillic* to_cyrillic,
                                                       const char* text, size_t text_length,
                                                       char* out, size_t capacity, size_t* length);
VELMORA_API velmora_status velmora_to_cyrillic_convert_alloc(velmora_to_cyrillic* to_cyrillic,
                                                             const char* text, size_t text_length,
                                                             char** out, size_t* length);

#ifdef __cplusplus
}
#endif

#endif /* VELMORA_H */
