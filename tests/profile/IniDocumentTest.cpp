#include "profile/IniDocument.h"

#include "core/table/MappingTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

using velmora::IniDocument;
using namespace std::string_literals;

namespace {

struct WriteCase {
    const char* name;
    std::string before;
    std::string after; // after writing Edit1Caps=A into section Mappings
};

const WriteCase kWriteCases[] = {
    {"empty document", "", "[Mappings]\r\nEdit1Caps=A\r\n"},
    {"replaced in place, CR LF kept", "[Mappings]\r\nEdit1Caps=old\r\nX=1\r\n",
     "[Mappings]\r\nEdit1Caps=A\r\nX=1\r\n"},
    {"replaced in place, LF kept", "[Mappings]\nEdit1Caps=old\nX=1\n",
     "[Mappings]\nEdit1Caps=A\nX=1\n"},
    {"replaced in place, CR kept", "[Mappings]\rEdit1Caps=old\rX=1\r",
     "[Mappings]\rEdit1Caps=A\rX=1\r"},
    {"replaced last line without a line end", "[Mappings]\r\nEdit1Caps=old",
     "[Mappings]\r\nEdit1Caps=A"},
    {"names in other cases and with blanks", "  [ mAPPINGS ]  \r\n\t edit1caps \t=  old \r\n",
     "  [ mAPPINGS ]  \r\nEdit1Caps=A\r\n"},
    {"only the first of duplicate keys", "[Mappings]\r\nEdit1Caps=1\r\nEdit1Caps=2\r\n",
     "[Mappings]\r\nEdit1Caps=A\r\nEdit1Caps=2\r\n"},
    {"only the first of duplicate sections", "[Mappings]\r\nX=1\r\n[Mappings]\r\nEdit1Caps=old\r\n",
     "[Mappings]\r\nX=1\r\nEdit1Caps=A\r\n[Mappings]\r\nEdit1Caps=old\r\n"},
    {"missing key after the last line of the section, before the blank lines",
     "[Mappings]\r\nX=1\r\n; note\r\n\r\n  \r\n[Next]\r\nEdit1Caps=n\r\n",
     "[Mappings]\r\nX=1\r\n; note\r\nEdit1Caps=A\r\n\r\n  \r\n[Next]\r\nEdit1Caps=n\r\n"},
    {"missing key in an empty section", "[Mappings]\n\n[Next]\n",
     "[Mappings]\nEdit1Caps=A\r\n\n[Next]\n"},
    {"missing key after a last line without a line end", "[Mappings]\r\nX=1",
     "[Mappings]\r\nX=1\r\nEdit1Caps=A\r\n"},
    {"missing key after a header without a line end", "[Mappings]",
     "[Mappings]\r\nEdit1Caps=A\r\n"},
    {"a comment is not the key", "[Mappings]\r\n;Edit1Caps=old\r\n",
     "[Mappings]\r\n;Edit1Caps=old\r\nEdit1Caps=A\r\n"},
    {"a line without \"=\" is not the key", "[Mappings]\r\nEdit1Caps\r\n",
     "[Mappings]\r\nEdit1Caps\r\nEdit1Caps=A\r\n"},
    {"a key before any section is not the key", "Edit1Caps=old\r\n[Mappings]\r\n",
     "Edit1Caps=old\r\n[Mappings]\r\nEdit1Caps=A\r\n"},
    {"missing section at the end", "; c\r\n[Other]\r\nEdit1Caps=o\r\n",
     "; c\r\n[Other]\r\nEdit1Caps=o\r\n[Mappings]\r\nEdit1Caps=A\r\n"},
    {"missing section after a last line without a line end", "[Other]\nk=v",
     "[Other]\nk=v\r\n[Mappings]\r\nEdit1Caps=A\r\n"},
    {"missing section after a CR line end", "[Other]\rk=v\r",
     "[Other]\rk=v\r[Mappings]\r\nEdit1Caps=A\r\n"},
    {"a header lacking \"]\" is not the section", "[Mappings\r\n",
     "[Mappings\r\n[Mappings]\r\nEdit1Caps=A\r\n"},
    {"UTF-8 byte order mark kept, section found", "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=old\r\n",
     "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=A\r\n"},
    {"byte order mark alone", "\xEF\xBB\xBF", "\xEF\xBB\xBF[Mappings]\r\nEdit1Caps=A\r\n"},
    {"NUL and binary bytes elsewhere kept",
     "\x01\x00\xFF\r\n[Mappings]\r\nEdit1Caps=old\r\n\x00\x80"s,
     "\x01\x00\xFF\r\n[Mappings]\r\nEdit1Caps=A\r\n\x00\x80"s},
};

} // namespace

TEST(IniDocument, WritesByTheRules) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        IniDocument document(c.before);
        const IniDocument::Entry entries[] = {{"Edit1Caps", "A"}};
        document.writeStrings("Mappings", entries);
        EXPECT_EQ(document.bytes(), c.after);
    }
}

TEST(IniDocument, WritesValuesVerbatim) {
    IniDocument document;
    const IniDocument::Entry entries[] = {{"Edit1Caps", "  'quoted' = \"x\" ;  "}};
    document.writeStrings("Mappings", entries);
    EXPECT_EQ(document.bytes(), "[Mappings]\r\nEdit1Caps=  'quoted' = \"x\" ;  \r\n");
}

// writeStrings does in one pass what one write per key does; the literal
// sequence of writes is the reference.
TEST(IniDocument, WriteStringsMatchesOneWritePerKey) {
    const velmora::TMappingTable table;
    std::vector<IniDocument::Entry> entries;
    for (const auto& entry : table) {
        entries.push_back({entry.Name, entry.Value});
    }
    entries.push_back({"EDIT7CAPS", "again"}); // a key written twice
    entries.push_back({"Edit2Caps", ""});

    std::vector<std::string> documents;
    for (const WriteCase& c : kWriteCases) {
        documents.push_back(c.before);
    }
    documents.push_back("[Mappings]\r\nedit30small=x\r\nEdit1Caps=y\r\n\r\n[B]\r\nEdit2Caps=z\r\n");

    for (const std::string& before : documents) {
        SCOPED_TRACE(before);
        IniDocument oneByOne(before);
        for (const auto& entry : entries) {
            oneByOne.writeStrings("Mappings", std::span(&entry, 1));
        }
        IniDocument batch(before);
        batch.writeStrings("Mappings", entries);
        EXPECT_EQ(batch.bytes(), oneByOne.bytes());
    }
}

TEST(IniDocument, ReadsManyKeysAsOneReadEach) {
    const IniDocument document("[m]\r\nb=2\r\na=1\r\nB=3\r\n");
    const std::string_view keys[] = {"a", "B", "c", "A"};
    const auto values = document.readStrings("M", keys);
    ASSERT_EQ(values.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(values[i], document.readStrings("M", std::span(&keys[i], 1))[0]);
    }
    EXPECT_EQ(values[1], "2");
    EXPECT_EQ(values[2], std::nullopt);
    EXPECT_EQ(document.readStrings("nope", std::span(keys, 1))[0], std::nullopt);
}
