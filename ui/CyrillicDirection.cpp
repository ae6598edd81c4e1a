#include "ui/CyrillicDirection.h"

#include "core/tocyrillic/LatinToCyrillic.h"
#include "platform/DisplayedPath.h"
#include "platform/MessageBox.h"
#include "platform/TextBox.h"

#include <QCoreApplication>
#include <system_error>
#include <utility>

namespace velmora::ui {

namespace {

std::optional<std::filesystem::path>& wordDataPath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::filesystem::path programFolder() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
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
        wordDataPath() ? *wordDataPath() : WordData::find(programFolder());
    std::string reason;
    m_words = WordData::load(path, reason);
    if (m_words) {
        return true;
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
                                LatinReadings readings) const {
    // The whole lines that readLinesUtf8 gives end in a line break, where a
    // word always ends, so each piece converts as the whole text would.
    // The line break that readLinesUtf8 adds after the last line is not
    // the text's: each piece's final break waits until more text follows.
    LatinToCyrillic converter(m_words, std::move(readings));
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
        converted.clear();
        converter.feed(lines, converted);
        write();
    });
    converted.clear();
    converter.finish(converted);
    write();
}

} // namespace velmora::ui
