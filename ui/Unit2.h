#pragma once

#include "core/MappingTable.h"

#include <QDialog>

// The options window: the 66 mapping fields, the signature option and the
// profile commands. (Placeholder until the window is built.)
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    const velmora::TMappingTable& table() const { return m_table; }
    velmora::TMappingTable& table() { return m_table; }
    bool signatureOption() const { return true; }

private:
    velmora::TMappingTable m_table;
};

extern TForm2* Form2;
