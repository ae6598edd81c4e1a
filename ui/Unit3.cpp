#include "ui/Unit3.h"

#include "generated/Version.h"
#include "platform/Controls.h"
#include "platform/ExceptionReport.h"
#include "platform/Look.h"
#include "platform/Url.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

TForm3* Form3 = nullptr;

namespace platform = velmora::platform;

namespace {

const QString kSupportEmail = QStringLiteral(VELMORA_SUPPORT_EMAIL);
const QString kWebsiteHost = QStringLiteral(VELMORA_WEBSITE_HOST);

// Lines 1, 4, 5 and 8 end in a blank, line 9 does not: the text is kept as
// it was written.
const char* const kDescription[] = {
    "Конвертора е създаден с цел да улесни потребителите на които често се налага да ",
    "разполагат с два варианта на един и същи текст (на кирилица и на латиница).",
    "",
    "Програмата предлага бързо и лесно конвертиране от кирилица на латиница като ",
    "предоставя възможност за коригиране на буквената подредба според нуждите и ",
    "изискванията на потребителя.",
    "",
    "Това е първа версия на конвертора и е възможна появата на непредвидени грешки и ",
    "некоректна работа на програмата, за които бих се радвал да ме уведомявате, за да",
    "могат да бъдат премахнати в следващи версии. Това можете да направите на имейл адрес:",
};

void makeLink(QLabel* label) {
    // The window was drawn with the active title bar's blue for its links;
    // the theme's link colour is that blue today and stays readable on a
    // dark theme, where a fixed navy would not.
    platform::setTextColour(label, label->palette().color(QPalette::Active, QPalette::Link));
    label->setCursor(Qt::PointingHandCursor);
}

} // namespace

TForm3::TForm3(QWidget* parent) : Dialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("За програмата"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(482, 250);

    createControls();
    connectEvents();

    platform::centreOnScreen(this);
}

void TForm3::createControls() {
    Label1 = platform::makeLabel(this, "Label1", QStringLiteral("Velmora"), {0, 0, 481, 25});
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::setFontStyle(Label1,
                           {.pixelHeight = 21, .bold = true, .italic = true, .fixedPitch = true});

    Label2 = platform::makeLabel(this, "Label2", QString::fromUtf8(velmora::kWindowVersion),
                                 {0, 24, 481, 13});
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::setFontStyle(Label2, {.pixelHeight = 11, .bold = true});
    platform::setTextColour(Label2, QColor(0xff, 0x00, 0x00));

    Bevel1 = platform::makeBevel(this, "Bevel1", {0, 40, 481, 2});
    Bevel2 = platform::makeBevel(this, "Bevel2", {0, 0, 2, 33});
    Bevel3 = platform::makeBevel(this, "Bevel3", {480, 0, 2, 33});

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 48, 481, 137);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setAcceptRichText(false);
    Memo1->document()->setDocumentMargin(1);
    {
        QStringList lines;
        for (const char* line : kDescription) {
            lines << QString::fromUtf8(line);
        }
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        QTextCursor cursor(Memo1->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(format);
    }
    Memo1->setReadOnly(true);
    {
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Midlight));
        Memo1->setPalette(palette);
    }

    Label3 = platform::makeLabel(this, "Label3", kSupportEmail, {0, 184, 481, 13});
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    makeLink(Label3);

    Label4 = platform::makeLabel(this, "Label4", QStringLiteral("Уеб сайт:"), {160, 200, 49, 13});

    Label5 = platform::makeLabel(this, "Label5", kWebsiteHost, {216, 200, 88, 13});
    makeLink(Label5);

    // The greeting and the signature end near the window's right edge: the
    // signature is the longest text the window draws in its largest font,
    // with room for the wider fonts that stand in for Tahoma on some systems.
    Label6 = platform::makeLabel(this, "Label6", QStringLiteral("Поздрави и успешна работа:"),
                                 {196, 232, 146, 13});

    Label7 = platform::makeLabel(this, "Label7", QStringLiteral("екипът на Velmora"),
                                 {348, 232, 132, 16});
    platform::setFontStyle(Label7, {.pixelHeight = 13, .bold = true, .italic = true});
    platform::setTextColour(Label7, QColor(0x80, 0x00, 0x00));
}

void TForm3::connectEvents() {
    // The links are labels: the window sees their clicks (eventFilter).
    Label3->installEventFilter(this);
    Label5->installEventFilter(this);
}

QString TForm3::mailAddress() {
    // Plain concatenation: the subject goes in without percent-encoding.
    return QStringLiteral("mailto:") + kSupportEmail + QStringLiteral("?subject=") +
           QStringLiteral("Velmora Mail Form") + QStringLiteral("&body=");
}

QString TForm3::webAddress() {
    return QStringLiteral("http://") + kWebsiteHost;
}

void TForm3::Label3Click() {
    platform::openUrl(mailAddress());
}

void TForm3::Label5Click() {
    platform::openUrl(webAddress());
}

void TForm3::FormClick() {
    close();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Label3 || watched == Label5) && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            platform::guarded([this, watched] {
                if (watched == Label3) {
                    Label3Click();
                } else {
                    Label5Click();
                }
            });
        }
        return true;
    }
    return Dialog::eventFilter(watched, event);
}

// A label passes its mouse events on to the window, so the window itself
// checks that the click landed on no control at all: clicks on the labels,
// the description or the separators do not close it.
void TForm3::mousePressEvent(QMouseEvent* event) {
    m_pressedOnFreeArea =
        event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr;
    Dialog::mousePressEvent(event);
}

void TForm3::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressedOnFreeArea && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint()) &&
                       childAt(event->position().toPoint()) == nullptr;
    m_pressedOnFreeArea = false;
    Dialog::mouseReleaseEvent(event);
    if (click) {
        FormClick();
    }
}
