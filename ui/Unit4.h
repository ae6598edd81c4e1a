#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QPushButton;
class QShowEvent;

namespace velmora::platform {
class TextBox;
}

// The ready-text window: collects the original and its conversion in one
// text at every showing, and copies it all to the clipboard on request.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    velmora::platform::TextBox* NewWindow;
    QFrame* Bevel1;
    QPushButton* Button1;
    QFrame* Bevel2;

    void FormShow();
    void Button1Click();
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm4* Form4;
