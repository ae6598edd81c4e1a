// Renders every window to a PNG file on Qt's offscreen platform, so that the
// layout can be looked at without a display:
//   velmora-screenshots <folder>   writes main, options, about and ready .png
#include "platform/Application.h"
#include "platform/Modal.h"
#include "platform/Recorder.h"
#include "platform/TextBox.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Windows.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <cstdio>

namespace {

bool save(QWidget& window, const QDir& folder, const char* name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "velmora-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velmora::platform::Application application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "velmora-screenshots: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    velmora::ui::createWindows(velmora::ui::showMainWindow);
    // Dialogs show without blocking, so each can be drawn while it is open.
    velmora::platform::Recorder recorder;

    Form1->Input->setText(
        QStringLiteral("Добре дошли! Тази програма пише българския текст с латински букви.\n"
                       "Жабата скочи в езерото, а щъркелът я гледаше от брега.\n"
                       "Юлия и Джордж ядат ябълки в градината.\n"
                       "Дадох ѝ книгата „Ёлка“ от Київ."));
    Form1->CheckBox1->setChecked(true);
    Form1->Button1->click();

    bool ok = save(*Form1, folder, "main");
    ok = save(*Form4, folder, "ready") && ok;
    Form4->hide();
    velmora::platform::showModal(*Form2);
    ok = save(*Form2, folder, "options") && ok;
    Form2->hide();
    velmora::platform::showModal(*Form3);
    ok = save(*Form3, folder, "about") && ok;
    Form3->hide();

    velmora::ui::destroyWindows();
    return ok ? 0 : 1;
}
