/*
 * Checks what the platform functions do for the rest of the program: report texts, message boxes,
 * file dialogs, addresses, modal dialogs, the clipboard, fonts and the application's style. While
 * a Recorder exists, message boxes, file dialogs, addresses and modal dialogs are noted in its
 * lists, and a test calls a function and then reads the list. Tests without the RecorderTest
 * fixture meet Qt itself, so the address test has to put its own handlers into QDesktopServices.
 * The clipboard, the style and those handlers belong to the whole process, not to one test. The
 * .moc file included at the end holds the meta-object code of UrlCatcher, whose Q_OBJECT stands in
 * a .cpp file.
 */
#include "platform/Clipboard.h"
#include "platform/ExceptionReport.h"
#include "platform/FileDialog.h"
#include "platform/Look.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Recorder.h"
#include "platform/Url.h"
#include "tests/platform/QStringPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace velmora::platform {
namespace {

TEST(ExceptionReportText, FullStopOnlyAfterCharactersAboveIt) {
    struct Case {
        const char* name;
        QString what;
        QString expected;
    };
    // The last character's code is compared with that of the full stop, U+002E. The slash is
    // U+002F, one above, so "C:/dir/" gets a full stop; the hyphen is U+002D, one below, so "a-"
    // stays as it is. The comma, the blank, the line break and the exclamation mark lie below as
    // well. An empty text has no last character and stays empty.
    const Case cases[] = {
        {"letter", "Access violation", "Access violation."},
        {"Cyrillic letter", QStringLiteral("Грешка"), QStringLiteral("Грешка.")},
        {"digit", "Error 5", "Error 5."},
        {"slash, just above the full stop", "C:/dir/", "C:/dir/."},
        {"full stop", "Done.", "Done."},
        {"hyphen, just below the full stop", "a-", "a-"},
        {"exclamation mark", "Stop!", "Stop!"},
        {"closing parenthesis", "(x)", "(x)"},
        {"comma", "a,", "a,"},
        {"blank", "a ", "a "},
        {"line break", "a\n", "a\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exceptionReportText(c.what), c.expected);
    }
}

// GoogleTest makes a new fixture object for each test, so each one has its own recorder and can
// count messages from zero. The title is set every time because exception reports carry it, and no
// test may depend on another having run before.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override { setApplicationTitle(QStringLiteral("Velmora v0.1")); }
    Recorder recorder;
};

// showMessage is given no title: the kind decides it, and the application's title set in SetUp
// does not appear here.
TEST_F(RecorderTest, MessageBoxesAreRecordedWithTheirTitles) {
    showMessage(nullptr, MessageKind::Error, QStringLiteral("bad"));
    showMessage(nullptr, MessageKind::Information, QStringLiteral("good"));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].title, "Error");
    EXPECT_EQ(recorder.messages[0].text, "bad");
    EXPECT_EQ(recorder.messages[1].kind, MessageKind::Information);
    EXPECT_EQ(recorder.messages[1].title, "Information");
    EXPECT_EQ(recorder.messages[1].text, "good");
}

TEST_F(RecorderTest, FileDialogsAnswerWithQueuedNamesAndCancelWhenNoneIsLeft) {
    FileDialogOptions options;
    options.title = QStringLiteral("Save");
    options.filterPattern = QStringLiteral("*.ini");
    // Save and open dialogs draw on the same queue, from the front. The first call takes
    // "/tmp/a.ini", the second takes the empty name, and the third finds the queue used up.
    recorder.nextFileNames = {QStringLiteral("/tmp/a.ini"), QString()};

    EXPECT_EQ(getSaveFileName(nullptr, options), "/tmp/a.ini");
    EXPECT_EQ(getOpenFileName(nullptr, options), QString()); // an empty name cancels
    EXPECT_EQ(getOpenFileName(nullptr, options), QString()); // and so does none
    // Cancelled dialogs are recorded too, so there are three entries although only one call gave a
    // name.
    ASSERT_EQ(recorder.fileDialogs.size(), 3);
    EXPECT_EQ(recorder.fileDialogs[0].title, "Save");
    EXPECT_EQ(recorder.fileDialogs[0].filterPattern, "*.ini");
}

TEST_F(RecorderTest, UrlsAreRecordedAsGiven) {
    // The blanks in the subject stay blanks here: the recorder gets the string before any
    // percent-encoding.
    const QString mail =
        QStringLiteral("mailto:support@velmora.example?subject=Velmora Mail Form&body=");
    openUrl(mail);
    EXPECT_EQ(recorder.urls, QStringList{mail});
}

// Takes the addresses that QDesktopServices would hand to the system.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher() {
        // The handlers are found by scheme, so only mailto and http addresses come here. "open" is
        // looked up by name through the meta-object, so the method must stay a slot with exactly
        // this name.
        for (const char* scheme : {"mailto", "http"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~UrlCatcher() override {
        // The handlers outlast the test unless they are removed. The list of schemes must match
        // the constructor's, or an address opened later would still be meant for this destroyed
        // object.
        for (const char* scheme : {"mailto", "http"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// What the system receives: the address as written, blanks and Cyrillic
// included, percent-encoded the way a mail program decodes it.
TEST(OpenUrl, HandsTheSystemTheAddressAsWritten) {
    // The catcher must exist before openUrl is called, as otherwise the system's own mail program
    // or browser would be asked.
    UrlCatcher catcher;
    const QString mail = QStringLiteral(
        "mailto:support@velmora.example?subject=Velmora Поща от потребител&body=Здравейте, ");
    openUrl(mail);
    openUrl(QStringLiteral("http://velmora.example/"));
    ASSERT_EQ(catcher.urls.size(), 2);
    const QUrl& url = catcher.urls[0];
    EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@velmora.example");
    // The query is split at & and = while still encoded, and each value is decoded afterwards. The
    // blank that ends the body must survive this too.
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Velmora Поща от потребител"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Здравейте, "));
    // Every byte of a character's UTF-8 form is encoded by itself: П is D0 9F and becomes %D0%9F,
    // and a blank becomes %20, not a plus sign. The @, the comma and the separators of the query
    // stay readable.
    EXPECT_EQ(url.toEncoded(),
              "mailto:support@velmora.example?subject=Velmora%20%D0%9F%D0%BE%D1%89%D0%B0%20%D0%BE"
              "%D1%82%20%D0%BF%D0%BE%D1%82%D1%80%D0%B5%D0%B1%D0%B8%D1%82%D0%B5%D0%BB&body=%D0%97"
              "%D0%B4%D1%80%D0%B0%D0%B2%D0%B5%D0%B9%D1%82%D0%B5,%20");
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("http://velmora.example/")));
}

// Counts the showings that the window system did not cause.
class ShowCountingDialog : public QDialog {
public:
    int showings = 0;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (!event->spontaneous()) {
            ++showings;
        }
    }
};

// That the first call returns at all, with the dialog visible, shows that it does not wait for an
// answer. A plain show() on a visible dialog brings no further show event and would leave the
// count at 1, so 2 means that the second call really showed it anew.
TEST_F(RecorderTest, ShowModalShowsWithoutBlockingAndEveryCallIsANewShowing) {
    ShowCountingDialog dialog;
    showModal(dialog);
    EXPECT_TRUE(dialog.isVisible());
    showModal(dialog);
    EXPECT_EQ(dialog.showings, 2);
    EXPECT_EQ(recorder.modalDialogs, (QList<QDialog*>{&dialog, &dialog}));
}

TEST_F(RecorderTest, ExceptionInAGuardedHandlerIsReportedAndTheProgramGoesOn) {
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // guarded stands inside the handler so that the exception ends there and never travels
        // through Qt's signal code. The second click proves that the button still works after the
        // first report.
        guarded([&] {
            ++clicks;
            throw std::runtime_error("Disk full");
        });
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].title, "Velmora v0.1");
    // The report has passed through the full stop rule: "Disk full" ends in a letter and gains
    // one. Its title is the application's, not the "Error" of an ordinary error message.
    EXPECT_EQ(recorder.messages[0].text, "Disk full.");
}

// Throws from its event handling, which the application object must catch.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("Unexpected state!");
        }
        return QObject::event(event);
    }
};

TEST_F(RecorderTest, ApplicationReportsExceptionsThatEscapeEventHandling) {
    ThrowingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers through the application object's notify(), where an exception from any
    // receiver can be caught. If it were not caught there, it would come out of this call and fail
    // the test. The text ends in an exclamation mark, so no full stop is added.
    QCoreApplication::sendEvent(&object, &event);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].title, "Velmora v0.1");
    EXPECT_EQ(recorder.messages[0].text, "Unexpected state!");
}

TEST(ClipboardHasText, OnlyNonEmptyTextCounts) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    struct Case {
        const char* name;
        std::function<void()> fill;
        bool expected;
    };
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Each case fills the clipboard over what the one before left. The text comes first, so the
    // empty text after it has something to replace. The functions hold the clipboard and the
    // picture by reference and must not outlive this test.
    const Case cases[] = {
        {"text", [&] { clipboard->setText(QStringLiteral("текст")); }, true},
        {"empty text", [&] { clipboard->setText(QString()); }, false},
        {"picture only", [&] { clipboard->setImage(picture); }, false},
        {"nothing", [&] { clipboard->clear(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        EXPECT_EQ(clipboardHasText(), c.expected);
    }
}

// The size counts pixels, not points, hence pixelSize. Where the system lacks the family, Qt picks
// another, and the metrics are those of the font really used; QFontInfo names it if Ж is not in
// it.
TEST(DesignFont, MissingWindowsFamiliesFallBackToAFontWithCyrillic) {
    for (const char* family : {"MS Sans Serif", "Tahoma"}) {
        SCOPED_TRACE(family);
        const QFont font = designFont(QString::fromLatin1(family), 11);
        EXPECT_EQ(font.pixelSize(), 11);
        const QFontInfo info(font);
        EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'Ж')) << info.family().toStdString();
    }
}

// The application's style may hand out the menu bar's overflow arrow before
// reading it; drawn, it must be the arrow of the style it is based on.
TEST(ApplicationStyle, TheMenuBarOverflowArrowIsTheBaseStyles) {
    setApplicationStyle();
    const QStyle* style = QApplication::style();
    const auto* proxy = qobject_cast<const QProxyStyle*>(style);
    // A style that is no proxy counts as its own base.
    const QStyle* base = proxy != nullptr ? proxy->baseStyle() : style;
    const QIcon shown = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon own = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Two null icons would agree in everything below, so an icon must be there first.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.availableSizes(), own.availableSizes());
    for (const int side : {12, 16, 32}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            SCOPED_TRACE(testing::Message() << side << " px, mode " << mode);
            EXPECT_EQ(shown.actualSize(QSize(side, side), mode),
                      own.actualSize(QSize(side, side), mode));
            // Scale 2.0 stands for a high-density screen, where a side of 16 asks for up to 32
            // device pixels. Pixmaps have no comparison of their own, so their images are
            // compared.
            for (const qreal scale : {1.0, 2.0}) {
                EXPECT_EQ(shown.pixmap(QSize(side, side), scale, mode).toImage(),
                          own.pixmap(QSize(side, side), scale, mode).toImage());
            }
        }
    }
}

} // namespace
} // namespace velmora::platform

#include "PlatformTest.moc"
