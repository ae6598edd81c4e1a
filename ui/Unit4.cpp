#include "ui/Unit4.h"

#include "core/ReadyText.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/TextBox.h"
#include "ui/Unit1.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <string>

TForm4* Form4 = nullptr;

namespace platform = velmora::platform;

namespace {

constexpr int ClientWidth = 857;
constexpr int ClientHeight = 636;

} // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Готов текст"));
    // The window keeps its size; Qt offers the buttons the size allows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(platform::designFont(QStringLiteral("Tahoma"), 11));
    setFixedSize(ClientWidth, ClientHeight);

    NewWindow = new platform::TextBox(this);
    NewWindow->setObjectName(QStringLiteral("NewWindow"));
    NewWindow->setGeometry(0, 0, 857, 609);

    Bevel1 = platform::makeBevel(this, QStringLiteral("Bevel1"), {0, 612, 857, 2});

    Button1 = new QPushButton(QStringLiteral("Копирай текста в клипборда"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(0, 616, 857, 16);
    Button1->setAutoDefault(false);
    QPalette palette = Button1->palette();
    palette.setColor(QPalette::ButtonText, QColor(0xFF, 0x00, 0x00));
    Button1->setPalette(palette);

    Bevel2 = platform::makeBevel(this, QStringLiteral("Bevel2"), {0, 634, 857, 2});

    setTabOrder(Button1, NewWindow);
    Button1->setFocus();

    // Centred on the desktop rather than over the main window.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    QGuiApplication::primaryScreen()->availableGeometry()));

    platform::connectHandler(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    NewWindow->setKeyDownHandler(platform::keyDownHandler(this, &TForm4::FormKeyDown));
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show is the window system restoring the window, not a new
    // showing, and must not add another block.
    if (!event->spontaneous()) {
        platform::guarded([this] { FormShow(); });
    }
}

void TForm4::FormShow() {
    // Appending a line depends only on whether the text so far ends a line, so
    // the block is composed after a stand-in for the box's text and added at
    // the end: the user's edits and the undo history stay.
    std::string block = NewWindow->hasOpenLastLine() ? std::string(" ") : std::string();
    const std::size_t standIn = block.size();
    velmora::appendReadyText(block, Form1->Input->text().toStdString(),
                             Form1->Output->text().toStdString());
    NewWindow->insertAtEnd(
        QString::fromUtf8(block.data() + standIn, static_cast<qsizetype>(block.size() - standIn)));
}

void TForm4::Button1Click() {
    NewWindow->selectAllText();
    NewWindow->copySelection();
}

bool TForm4::FormKeyDown(QKeyEvent& key) {
    if (platform::isCtrlKey(key, Qt::Key_A)) {
        NewWindow->selectAllText();
        return true;
    }
    return false;
}
