#include "ui/Windows.h"

#include "platform/ExceptionReport.h"
#include "platform/Look.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QString>

namespace velmora::ui {

void createWindows(const std::function<void()>& mainWindowCreated) {
    platform::setApplicationTitle(QString::fromUtf8(ApplicationTitle));
    platform::setApplicationStyle();

    Form1 = new TForm1();
    if (mainWindowCreated) {
        mainWindowCreated();
    }
    // The other windows belong to the main one: they show over it and go with it.
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
}

void destroyWindows() {
    delete Form1; // and with it the other three
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
}

} // namespace velmora::ui
