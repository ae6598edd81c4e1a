#pragma once

#include "ui/CyrillicDirection.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextCharFormat;

namespace velmora::platform {
class TextBox;
}

// The main window: the input and output boxes, the convert and clipboard
// commands, and the menu that leads to the other windows.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QFrame* Bevel1;                     // the line under the menu
    velmora::platform::TextBox* Input;  // the text to convert
    QCheckBox* CheckBox1;               // "в нов прозорец": also show the ready text
    QPushButton* Button2;               // "от": paste from the clipboard into Input
    QLabel* StaticText1;                // "клипборд", between "от" and "към"
    QPushButton* Button3;               // "към": copy all of Output to the clipboard
    QPushButton* Button1;               // "конвертирай": convert Input into Output
    velmora::platform::TextBox* Output; // the conversion and the signature
    QFrame* Bevel2;                     // the short separators of the command row,
    QFrame* Bevel6;                     // left to right
    QFrame* Bevel5;
    QFrame* Bevel7;
    QFrame* Bevel8;
    QFrame* Bevel4;
    QFrame* Bevel3;

    QMenuBar* MainMenu1;
    QMenu* N1;    // "Основни"
    QAction* N2;  // "Изход": close the program
    QMenu* N3;    // "Опции"
    QAction* N4;  // "Опции": show the options window
    QAction* N10; // "Латиница → кирилица": checked, "конвертирай" reads Latin and writes Cyrillic
    QMenu* N5;    // "Помощ"
    QAction* N7; // "Проверка за нова версия": open the web site to check for a new version
    QAction* N9; // "За програмата": show the about window

    // How Output marks the Cyrillic letters that the conversion left (those
    // a reader of Latin letters cannot read): a light background.
    static QTextCharFormat leftLetterFormat();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void N2Click();
    void N4Click();
    void N7Click();
    void N9Click();
    void N10Click();

private:
    void createControls(QWidget* client);
    void createMenu();
    void connectEvents();

    velmora::ui::CyrillicDirection m_cyrillic;
};

extern TForm1* Form1;
