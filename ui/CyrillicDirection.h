// The main window's other direction, Latin text into Cyrillic: the word data
// it needs (read when the direction is first chosen, and kept), and the
// conversion of one text box into another.
#pragma once

#include "velmora/velmora.hpp"

#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace velmora::platform {
class TextBox;
}

namespace velmora::ui {

class CyrillicDirection {
public:
    // The window's caption while the direction is in force.
    static QString titleSuffix();

    // Reads the word data unless it is read already. On failure says why in
    // a message box over parent (in Bulgarian) and returns false.
    bool load(QWidget* parent);

    // Converts input's text into output, a piece of whole lines at a time,
    // reading also what the table writes. Only after a successful load().
    void convert(const platform::TextBox& input, platform::TextBox& output,
                 const Table& table) const;

    // Where the word data is read from: by default the installed file
    // (ToCyrillic::installedWordData); tests give their own.
    static void setWordDataPath(std::optional<std::filesystem::path> path);

private:
    // The word data as read; each conversion reads it with the table of the
    // moment.
    std::optional<ToCyrillic> m_words;
};

} // namespace velmora::ui
