#include "ui/Unit1.h"

#include "core/BoxConversion.h"
#include "core/TextConversion.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "core/tolatin/LeftLetters.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Look.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/TextBox.h"
#include "platform/Url.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Windows.h"
#include "velmora/velmora.hpp"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextCharFormat>
#include <optional>
#include <string>

TForm1* Form1 = nullptr;

namespace platform = velmora::platform;

namespace {

constexpr int ClientWidth = 657;
constexpr int ClientHeight = 409;

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(velmora::ui::ApplicationTitle));
    // A fixed single border: the system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 11));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);
    createControls(client);
    createMenu();
    connectEvents();

    setFixedSize(ClientWidth, ClientHeight + MainMenu1->sizeHint().height());
    platform::centreOnScreen(this);
    Button1->setFocus();
    // The first paste or typing replaces the prompt instead of joining it.
    Input->selectAllText();
}

QTextCharFormat TForm1::leftLetterFormat() {
    QTextCharFormat format;
    format.setBackground(QColor(0xFF, 0xE8, 0x8C));
    return format;
}

void TForm1::createControls(QWidget* client) {
    Bevel1 = platform::makeBevel(client, "Bevel1", {0, 0, 657, 2});
    Input = platform::makeTextBox(
        client, "Input", QStringLiteral("тук въведете текста който желаете да конвертирате..."),
        {0, 8, 657, 185});

    CheckBox1 = platform::makeCheckBox(client, "CheckBox1", QStringLiteral("в нов прозорец"),
                                       {8, 200, 97, 17});

    Button2 = platform::makeButton(client, "Button2", QStringLiteral("от"), {120, 200, 33, 17});
    platform::setFontStyle(Button2, {.bold = true});
    platform::setTextColour(Button2, QColor(0x00, 0xFF, 0x00));
    Button2->setToolTip(QStringLiteral("Извлечи текст от клипборда (Ctrl+v)"));

    StaticText1 =
        platform::makeLabel(client, "StaticText1", QStringLiteral("клипборд"), {168, 200, 52, 17});

    Button3 = platform::makeButton(client, "Button3", QStringLiteral("към"), {232, 200, 33, 17});
    platform::setFontStyle(Button3, {.bold = true});
    platform::setTextColour(Button3, QColor(0xFF, 0x00, 0x00));
    Button3->setToolTip(QStringLiteral("Добави текста в клипборда (Ctrl+c)"));

    Button1 =
        platform::makeButton(client, "Button1", QStringLiteral("конвертирай"), {576, 200, 75, 17});

    Output = platform::makeTextBox(client, "Output",
                                   QStringLiteral("тук ще се появи конвертирания текст..."),
                                   {0, 224, 657, 185});

    Bevel2 = platform::makeBevel(client, "Bevel2", {0, 200, 2, 17});
    Bevel6 = platform::makeBevel(client, "Bevel6", {112, 200, 2, 17});
    Bevel5 = platform::makeBevel(client, "Bevel5", {160, 200, 2, 17});
    Bevel7 = platform::makeBevel(client, "Bevel7", {224, 200, 2, 17});
    Bevel8 = platform::makeBevel(client, "Bevel8", {272, 200, 2, 17});
    Bevel4 = platform::makeBevel(client, "Bevel4", {568, 200, 2, 17});
    Bevel3 = platform::makeBevel(client, "Bevel3", {656, 200, 2, 17});

    setTabOrder(Button1, CheckBox1);
    setTabOrder(CheckBox1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Output);
    setTabOrder(Output, Input);
}

void TForm1::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    N1 = MainMenu1->addMenu(QStringLiteral("Основни"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("Изход"));
    N2->setObjectName(QStringLiteral("N2"));

    N3 = MainMenu1->addMenu(QStringLiteral("Опции"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = N3->addAction(QStringLiteral("Опции"));
    N4->setObjectName(QStringLiteral("N4"));
    N10 = N3->addAction(QStringLiteral("Латиница → кирилица"));
    N10->setObjectName(QStringLiteral("N10"));
    N10->setCheckable(true);

    N5 = MainMenu1->addMenu(QStringLiteral("Помощ"));
    N5->setObjectName(QStringLiteral("N5"));
    N7 = N5->addAction(QStringLiteral("Проверка за нова версия"));
    N7->setObjectName(QStringLiteral("N7"));
    N9 = N5->addAction(QStringLiteral("За програмата"));
    N9->setObjectName(QStringLiteral("N9"));
}

void TForm1::connectEvents() {
    platform::connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    platform::connectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    platform::connectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    platform::connectHandler(N2, &QAction::triggered, this, &TForm1::N2Click);
    platform::connectHandler(N4, &QAction::triggered, this, &TForm1::N4Click);
    platform::connectHandler(N7, &QAction::triggered, this, &TForm1::N7Click);
    platform::connectHandler(N9, &QAction::triggered, this, &TForm1::N9Click);
    platform::connectHandler(N10, &QAction::triggered, this, &TForm1::N10Click);
}

void TForm1::Button1Click() {
    // The other direction has no signature and no ready text: both are for
    // readers of the Latin version.
    if (N10->isChecked()) {
        m_cyrillic.convert(*Input, *Output, Form2->libraryTable());
        Output->setReadOnlyText(true);
        return;
    }
    // Input goes into Output converted a piece at a time, so that a large
    // text is never held whole outside the two boxes; a text whose result
    // Output could not sensibly hold is refused before anything changes.
    std::optional<velmora::Converter> converter;
    try {
        converter.emplace(Form2->libraryTable(), Form2->options());
    } catch (const velmora::TableGrowthError& error) {
        // Nothing is converted, and the options keep the values for the user
        // to mend.
        platform::showMessage(this, platform::MessageKind::Error, QString::fromUtf8(error.what()));
        return;
    }
    // The box's limits are measured by the engine's own form of the table,
    // which knows the size of a result without making it.
    const velmora::CyrillicToLatin measure(Form2->table(), Form2->rules(), Form2->otherLetters());
    const velmora::BoxConversion conversion(measure);
    const auto readInput = [&](const velmora::BoxConversion::Sink& sink) {
        Input->readUtf8(conversion.pieceSize(), sink);
    };
    const velmora::BoxConversion::Shape shape{Input->textLength(), Input->longestLineLength()};
    if (const std::string refusal = conversion.refusal(shape, readInput); !refusal.empty()) {
        platform::showMessage(this, platform::MessageKind::Error, QString::fromStdString(refusal));
        return;
    }
    const QTextCharFormat marked = leftLetterFormat();
    {
        platform::TextBox::Writer output(*Output);
        const auto write = [&](std::string_view converted) {
            velmora::cyrillic::splitAtLettersOutsideTable(
                converted, [&](std::string_view piece, bool outside) {
                    outside ? output.appendUtf8(piece, marked) : output.appendUtf8(piece);
                });
        };
        // refusal() showed that the stream holds every stretch of the text.
        velmora::Stream stream = converter->stream();
        std::string converted;
        readInput([&](std::string_view piece) {
            converted.clear();
            stream.feedTo(piece, converted);
            write(converted);
        });
        converted.clear();
        stream.finishTo(converted);
        write(converted);
        // The reader ends every line, the last one too.
        output.appendUtf8(velmora::signatureEnding(false, Form2->signatureOption()));
    }
    Output->setReadOnlyText(true);
    if (CheckBox1->isChecked()) {
        platform::showModal(*Form4);
    }
}

void TForm1::Button2Click() {
    if (platform::clipboardHasText()) {
        Input->pasteAtCaret();
    } else {
        platform::showMessage(this, platform::MessageKind::Error,
                              QStringLiteral("Клипборда не съдържа текст!"));
    }
}

void TForm1::Button3Click() {
    Output->selectAllText();
    Output->copySelection();
}

void TForm1::N2Click() {
    close();
}

void TForm1::N4Click() {
    platform::showModal(*Form2);
}

void TForm1::N7Click() {
    // The web site's home page: the about window's address and a "/".
    platform::openUrl(TForm3::webAddress() + u'/');
}

void TForm1::N9Click() {
    platform::showModal(*Form3);
}

void TForm1::N10Click() {
    if (N10->isChecked() && !m_cyrillic.load(this)) {
        N10->setChecked(false);
    }
    const bool toCyrillic = N10->isChecked();
    setWindowTitle(QString::fromUtf8(velmora::ui::ApplicationTitle) +
                   (toCyrillic ? velmora::ui::CyrillicDirection::titleSuffix() : QString()));
    // The ready text quotes the Cyrillic original for readers of the Latin
    // version: in the other direction there is none to make.
    CheckBox1->setEnabled(!toCyrillic);
}
