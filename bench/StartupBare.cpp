// The floor of the main window's start-up: a Qt program with nothing but a
// window holding two plain text boxes of the main window's size and prompts,
// built like velmora (same build type, same Qt, same link style).
// bench/startup.sh times both from the process start to the mapped window.
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    window.setFixedSize(657, 409);
    auto* input = new QPlainTextEdit(&window);
    input->setGeometry(0, 8, 657, 185);
    input->setPlainText(QStringLiteral("тук въведете текста който желаете да конвертирате..."));
    auto* output = new QPlainTextEdit(&window);
    output->setGeometry(0, 224, 657, 185);
    output->setPlainText(QStringLiteral("тук ще се появи конвертирания текст..."));
    window.show();
    return QApplication::exec();
}
