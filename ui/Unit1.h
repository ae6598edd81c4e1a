#pragma once

#include <QMainWindow>

class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velmora::platform {
class TextBox;
}

// The main window: the input and output boxes, the convert and clipboard
// commands, and the menu that leads to the other windows.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QFrame* Bevel4;
    QFrame* Bevel5;
    QFrame* Bevel6;
    QFrame* Bevel7;
    QFrame* Bevel8;
    velmora::platform::TextBox* Input;
    QCheckBox* CheckBox1;
    QPushButton* Button2;
    QLabel* StaticText1;
    QPushButton* Button3;
    QPushButton* Button1;
    velmora::platform::TextBox* Output;

    QMenuBar* MainMenu1;
    QMenu* N1;
    QAction* N2;
    QMenu* N3;
    QAction* N4;
    QMenu* N5;
    QAction* N7;
    QAction* N9;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    bool InputKeyDown(QKeyEvent& key);
    bool Output1KeyDown(QKeyEvent& key);
    void N2Click();
    void N4Click();
    void N7Click();
    void N9Click();

private:
    void createControls(QWidget* client);
    void createMenu();
    void connectEvents();
};

extern TForm1* Form1;
