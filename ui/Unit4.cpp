#include "ui/Unit4.h"

#include "platform/Controls.h"
#include "platform/ExceptionReport.h"
#include "platform/Look.h"
#include "platform/TextBox.h"
#include "ui/Unit1.h"
#include "velmora/velmora.hpp"

#include <QPushButton>
#include <QShowEvent>
#include <string>

TForm4* Form4 = nullptr;

namespace platform = velmora::platform;

namespace {

constexpr int ClientWidth = 857;
constexpr int ClientHeight = 636;

} // namespace

TForm4::TForm4(QWidget* parent) : Dialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Готов текст"));
    // The window keeps its size; Qt offers the buttons the size allows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(platform::designFont(QStringLiteral("Tahoma"), 11));
    setFixedSize(ClientWidth, ClientHeight);

    createControls();
    connectEvents();

    Button1->setFocus();
    // Centred on the desktop rather than over the main window.
    platform::centreOnScreen(this);
}

void TForm4::createControls() {
    NewWindow = platform::makeTextBox(this, "NewWindow", QString(), {0, 0, 857, 609});
    Bevel1 = platform::makeBevel(this, "Bevel1", {0, 612, 857, 2});
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Копирай текста в клипборда"),
                                   {0, 616, 857, 16});
    platform::setTextColour(Button1, QColor(0xFF, 0x00, 0x00));
    Bevel2 = platform::makeBevel(this, "Bevel2", {0, 634, 857, 2});

    setTabOrder(Button1, NewWindow);
}

void TForm4::connectEvents() {
    platform::connectHandler(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

void TForm4::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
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
