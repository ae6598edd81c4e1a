#pragma once

#include <QDialog>

// The about window. (Placeholder until the window is built.)
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
};

extern TForm3* Form3;
