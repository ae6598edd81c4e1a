#pragma once

#include "platform/Controls.h"

class QFrame;
class QPushButton;
class QShowEvent;

// The ready-text window: collects the original and its conversion in one
// text at every showing, and copies it all to the clipboard on request.
class TForm4 : public velmora::platform::Dialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    velmora::platform::TextBox* NewWindow; // the collected texts, which the user may edit
    QFrame* Bevel1;
    QPushButton* Button1; // "Копирай текста в клипборда"
    QFrame* Bevel2;

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void connectEvents();
};

extern TForm4* Form4;
