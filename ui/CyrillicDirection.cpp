#include "ui/CyrillicDirection.h"

#include "platform/DisplayedPath.h"
#include "platform/MessageBox.h"
#include "platform/TextBox.h"

#include <system_error>
#include <utility>

namespace velmora::ui {

namespace {

std::optional<std::filesystem::path>& wordDataPath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

} // namespace

QString CyrillicDirection::titleSuffix() {
    return QStringLiteral(" — латиница → кирилица");
}

void CyrillicDirection::setWordDataPath(std::optional<std::filesystem::path> path) {
    wordDataPath() = std::move(path);
}

bool CyrillicDirection::load(QWidget* parent) {
    if (m_words) {
        return true;
    }
    const std::filesystem::path path =
        wordDataPath() ? *wordDataPath() : ToCyrillic::installedWordData();
    try {
        m_words.emplace(path);
        return true;
    } catch (const WordDataError&) {
        // Said below, in the user's words.
    }
    std::error_code error;
    const QString what = std::filesystem::exists(path, error)
                             ? QStringLiteral("е повреден или не може да се прочете")
                             : QStringLiteral("липсва");
    platform::showMessage(parent, platform::MessageKind::Error,
                          QStringLiteral("Посоката латиница → кирилица не може да се използва: "
                                         "файлът с българските думи %1:\n%2")
                              .arg(what, platform::displayedPath(path)));
    return false;
}

void CyrillicDirection::convert(const platform::TextBox& input, platform::TextBox& output,
                                const Table& table) const {
    // The whole lines that readLinesUtf8 gives end in a line break, where a
    // word always ends, so each piece converts as the whole text would.
    // The line break that readLinesUtf8 adds after the last line is not
    // the text's: each piece's final break waits until more text follows.
    ToCyrillic converter = m_words->withTable(table);
    platform::TextBox::Writer writer(output);
    std::string converted;
    bool breakHeld = false;
    const auto write = [&] {
        std::string_view text = converted;
        if (text.empty()) {
            return;
        }
        if (breakHeld) {
            writer.appendUtf8("\n");
        }
        breakHeld = text.back() == '\n';
        if (breakHeld) {
            text.remove_suffix(1);
        }
        writer.appendUtf8(text);
    };
    input.readLinesUtf8([&](std::string_view lines) {
        converted = converter.feed(lines);
        write();
    });
    converted = converter.finish();
    write();
}

} // namespace velmora::ui
