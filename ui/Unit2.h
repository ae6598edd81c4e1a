// The options window: the 66 fields of the transliteration table, the
// official-rules and signature options and the profile commands.
#pragma once

#include "core/table/MappingTable.h"
#include "core/tolatin/CyrillicToLatin.h"
#include "platform/Controls.h"
#include "velmora/velmora.hpp"

#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class TForm2 : public velmora::platform::Dialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // The table the fields show. Typing in a field changes it at once; the
    // engine reads it at every conversion, also while the window is hidden.
    const velmora::TMappingTable& table() const { return m_table; }
    velmora::TMappingTable& table() { return m_table; }
    // The table as the library takes it, for converting and saving: the
    // values of the fields, on the profile opened last ("Отвори") in this
    // run, so that the Latin-to-Cyrillic direction reads what they write as
    // velmora-convert -p reads that profile.
    velmora::Table libraryTable() const;

    // Whether a conversion puts one more empty line above the signature.
    bool signatureOption() const;
    // The rules a conversion follows: the official ones when CheckBox2 is
    // checked. Like the signature option, it counts from the next conversion
    // and is not saved.
    velmora::Rules rules() const;
    // What a conversion does with the letters of other Cyrillic alphabets:
    // ISO 9 when CheckBox3 is checked; counts and is kept like the rules.
    velmora::OtherLetters otherLetters() const;
    // The three options as the library takes them.
    velmora::Options options() const;

    // Shows the table's values in the fields (after the table was changed
    // other than by typing).
    void refreshFields();

    QLabel* StaticText1; // "Главни букви"
    QLabel* StaticText2; // "Малки букви"
    QLabel* StaticText3; // "Буквени съчетания" above the capital combinations
    QLabel* StaticText4; // "Буквени съчетания" above the small ones
    std::array<QLineEdit*, velmora::TMappingTable::kSize> Fields;   // application order
    std::array<QLabel*, velmora::TMappingTable::kSize> FieldLabels; // each field's key
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QFrame* Bevel4;
    QLabel* Label1;       // "*"
    QLabel* Label2;       // the note on a word-final "ия"
    QCheckBox* CheckBox1; // the signature option
    QLabel* CheckBox1Caption;
    QCheckBox* CheckBox2; // the official rules
    QLabel* CheckBox2Caption;
    QCheckBox* CheckBox3; // the letters of other Cyrillic alphabets by ISO 9
    QLabel* CheckBox3Caption;
    QPushButton* Button1; // "Запази"
    QPushButton* Button2; // "Изход"
    QPushButton* Button3; // "Отвори"

    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void connectEvents();
    void createField(std::size_t index, int left, int top, int width);
    QLabel* createCaption(QCheckBox* box, const char* name, const QString& text, int width);

    velmora::TMappingTable m_table;
    QString m_saveFileName; // the files last chosen, offered again next time
    QString m_openFileName;
    std::optional<velmora::Table> m_profile;
};

extern TForm2* Form2;
