// The about window: product name, version, a short description, and the two
// links (support e-mail, web site).
#pragma once

#include "platform/Controls.h"

class QFrame;
class QLabel;
class QMouseEvent;
class QTextEdit;

class TForm3 : public velmora::platform::Dialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // The addresses the two links open.
    static QString mailAddress();
    static QString webAddress();

    QLabel* Label1; // product name
    QLabel* Label2; // version
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QTextEdit* Memo1;
    QLabel* Label3; // support e-mail, a link
    QLabel* Label4;
    QLabel* Label5; // web site, a link
    QLabel* Label6;
    QLabel* Label7; // the signature, "екипът на Velmora"

    void Label3Click();
    void Label5Click();
    void FormClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createControls();
    void connectEvents();

    bool m_pressedOnFreeArea = false;
};

extern TForm3* Form3;
