#include "ui/Unit2.h"

#include "platform/Controls.h"
#include "platform/DisplayedPath.h"
#include "platform/FileDialog.h"
#include "platform/Look.h"
#include "platform/MessageBox.h"
#include "profile/IniDocument.h"
#include "profile/LocalFileSystem.h"
#include "profile/Profile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QValidator>
#include <algorithm>
#include <filesystem>
#include <limits>

TForm2* Form2 = nullptr;

using velmora::TMappingTable;
namespace platform = velmora::platform;

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path toPath(const QString& fileName) {
    return velmora::pathFromUtf8(fileName.toStdString());
}

// The folder the profile dialogs start in: "profiles" below the current
// folder. While there is no such folder (it is not created), "Запази" starts
// in the current folder itself, and "Отвори" in the ready profiles installed
// with the program (or the current folder when they are missing); saving
// never starts there, where users cannot write. A dialog handed a path that
// is no folder takes its last part for a file name and would propose saving
// as "profiles", so only existing folders are handed on.
enum class Purpose { Save, Open };

// Started in its own folder (as the Windows Start-menu shortcut starts it),
// the program's "profiles" is the installed ready profiles: saving starts in
// the user's documents instead.
QString profilesFolder(Purpose purpose) {
    const QDir current = QDir::current();
    const QString profiles = current.filePath(QStringLiteral("profiles"));
    const QString ready = platform::readyProfilesFolder();
    if (QFileInfo(profiles).isDir()) {
        const QString canonical = QFileInfo(profiles).canonicalFilePath();
        if (purpose == Purpose::Save && canonical == QFileInfo(ready).canonicalFilePath()) {
            const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            return QFileInfo(documents).isDir() ? documents : QDir::homePath();
        }
        return profiles;
    }
    return purpose == Purpose::Open && QFileInfo(ready).isDir() ? ready : current.path();
}

platform::FileDialogOptions profileDialogOptions(Purpose purpose, const QString& title,
                                                 const QString& proposedName) {
    platform::FileDialogOptions options;
    options.title = title;
    options.filterName = QStringLiteral("Ini File");
    options.filterPattern = QStringLiteral("*.ini");
    options.defaultSuffix = QStringLiteral("ini");
    options.initialFolder = profilesFolder(purpose);
    options.proposedName = proposedName;
    return options;
}

// The number and the case in a field's name: "Edit7Caps" is 7 and capital.
struct FieldPlace {
    int number;
    bool capital;
};

FieldPlace placeOf(const std::string& name) {
    const QString text = fromUtf8(name);
    const bool capital = text.endsWith(QLatin1String("Caps"));
    const qsizetype suffix = capital ? 4 : 5;
    return {text.mid(4, text.size() - 4 - suffix).toInt(), capital};
}

// The field's key, as the window labels it.
QString keyOf(const std::string& entryName, const TMappingTable& table) {
    for (const velmora::TMapping& entry : table) {
        if (entry.Name == entryName) {
            return fromUtf8(entry.Key);
        }
    }
    return {};
}

// Names the character and the field the user sees it in (by the field's
// key, as the window labels it, and by its name).
QString encodingErrorText(const velmora::ProfileCharacterError& error, const TMappingTable& table) {
    const QString character = fromUtf8(error.character());
    QString shown;
    if (character.size() == 1 &&
        (character.front().unicode() < 0x20 || character.front() == u'\x7f')) {
        shown = QStringLiteral("U+%1")
                    .arg(character.front().unicode(), 4, 16, QLatin1Char('0'))
                    .toUpper();
    } else {
        shown = QStringLiteral("„%1“").arg(character);
    }
    const QString key = keyOf(error.entryName(), table);
    // Every other character fits a profile: Windows-1251, or UTF-8 when a
    // value needs it.
    return QStringLiteral("Знакът %1 в полето на „%2“ (%3) не може да бъде записан в профил: "
                          "стойността е един ред текст, без нов ред и без знак NUL. "
                          "Профилът не е записан.")
        .arg(shown, key, fromUtf8(error.entryName()));
}

QString tooLongErrorText(const velmora::ProfileValueLengthError& error,
                         const TMappingTable& table) {
    return QStringLiteral("Стойността в полето на „%1“ (%2) заема %3 байта във файла, а профилът "
                          "пази най-много %4: при отваряне тя би била отрязана. Съкратете я. "
                          "Профилът не е записан.")
        .arg(keyOf(error.entryName(), table), fromUtf8(error.entryName()))
        .arg(error.bytes())
        .arg(velmora::IniDocument::kMaxValueLength);
}

// A field takes no more than a profile can save (see valueFitsProfile):
// typing or pasting past it changes nothing.
class ProfileValueValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        const QByteArray text = input.toUtf8();
        return velmora::valueFitsProfile(std::string_view(text.constData(), text.size()))
                   ? Acceptable
                   : Invalid;
    }
};

} // namespace

TForm2::TForm2(QWidget* parent) : Dialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Опции"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::designFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(546, 349);

    createControls();
    connectEvents();

    CheckBox1->setFocus();
    platform::centreOnScreen(this);
}

void TForm2::createControls() {
    StaticText1 =
        platform::makeLabel(this, "StaticText1", QStringLiteral("Главни букви"), {8, 8, 84, 17});
    StaticText2 =
        platform::makeLabel(this, "StaticText2", QStringLiteral("Малки букви"), {8, 112, 80, 17});
    StaticText3 = platform::makeLabel(this, "StaticText3", QStringLiteral("Буквени съчетания"),
                                      {408, 8, 119, 17});
    StaticText4 = platform::makeLabel(this, "StaticText4", QStringLiteral("Буквени съчетания"),
                                      {408, 112, 119, 17});
    for (QLabel* heading : {StaticText1, StaticText2, StaticText3, StaticText4}) {
        platform::setFontStyle(heading, {.bold = true});
    }

    // Fields are created in application order, which is also their focus order.
    for (std::size_t index = 0; index < m_table.size(); ++index) {
        const FieldPlace place = placeOf(m_table[index].Name);
        const int top = place.capital ? 40 : 144;
        if (place.number > 30) {
            createField(index, 408 + 32 * (place.number - 31), top, 33);
        } else {
            const int row = (place.number - 1) / 15;
            const int column = (place.number - 1) % 15;
            createField(index, 8 + 24 * column, top + 40 * row, 25);
        }
    }

    Bevel1 = platform::makeBevel(this, "Bevel1", {0, 104, 545, 2});
    Bevel2 = platform::makeBevel(this, "Bevel2", {1, 208, 545, 2});
    Bevel3 = platform::makeBevel(this, "Bevel3", {384, 8, 2, 90});
    Bevel4 = platform::makeBevel(this, "Bevel4", {384, 112, 2, 90});

    Label1 = platform::makeLabel(this, "Label1", QStringLiteral("*"), {352, 168, 0, 0});
    Label1->adjustSize();

    Label2 = platform::makeLabel(this, "Label2",
                                 QStringLiteral("* \"ия\", когато е в края на думата, на латиница "
                                                "ще се изписва като \"ia\""),
                                 {392, 168, 140, 39});
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The letters of other Cyrillic alphabets, and the official rules, in the
    // free area above the signature option; both off at start, so that a
    // conversion gives the table's own values until the user asks for more.
    CheckBox3 = platform::makeCheckBox(this, "CheckBox3", QString(), {8, 224, 441, 34});
    CheckBox3Caption =
        createCaption(CheckBox3, "CheckBox3Caption",
                      QStringLiteral("другите кирилски букви по ISO 9: ы → y, ё → ë, ї → ï, "
                                     "ђ → đ (без отметка остават на кирилица, оцветени)"),
                      441);
    CheckBox2 = platform::makeCheckBox(this, "CheckBox2", QString(), {8, 272, 441, 34});
    CheckBox2Caption =
        createCaption(CheckBox2, "CheckBox2Caption",
                      QStringLiteral("по Закона за транслитерацията: „ия“ в края на думата → "
                                     "„ia“, България → Bulgaria, ЖАБА → ZHABA"),
                      441);
    CheckBox1 = platform::makeCheckBox(this, "CheckBox1", QString(), {8, 320, 217, 25});
    CheckBox1->setChecked(true);
    CheckBox1Caption =
        createCaption(CheckBox1, "CheckBox1Caption",
                      QStringLiteral("добавяй 'Velmora' след конвертирания текст"), 217);

    Button3 = platform::makeButton(this, "Button3", QStringLiteral("Отвори"), {464, 280, 75, 17});
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Запази"), {464, 304, 75, 17});
    Button2 = platform::makeButton(this, "Button2", QStringLiteral("Изход"), {464, 328, 75, 17});

    QWidget::setTabOrder(CheckBox3, CheckBox2);
    QWidget::setTabOrder(CheckBox2, CheckBox1);
    QWidget::setTabOrder(CheckBox1, Button1);
    QWidget::setTabOrder(Button1, Fields.front());
    for (std::size_t index = 1; index < Fields.size(); ++index) {
        QWidget::setTabOrder(Fields[index - 1], Fields[index]);
    }
    QWidget::setTabOrder(Fields.back(), Button2);
    QWidget::setTabOrder(Button2, Button3);
    QWidget::setTabOrder(Button3, CheckBox3);
}

void TForm2::connectEvents() {
    // An escaping exception goes to the default report; the window stays usable.
    platform::connectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    platform::connectHandler(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    platform::connectHandler(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    CheckBox1Caption->installEventFilter(this);
    CheckBox2Caption->installEventFilter(this);
    CheckBox3Caption->installEventFilter(this);
}

// A check box cannot wrap its caption, so the caption is a label of its own
// beside the box, which toggles it when clicked (see eventFilter). width is
// that of the box with its caption.
QLabel* TForm2::createCaption(QCheckBox* box, const char* name, const QString& text, int width) {
    box->setAccessibleName(text);
    const QStyle* style = box->style();
    const int captionLeft = box->x() + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    const int captionWidth = box->x() + width - captionLeft;
    QLabel* caption =
        platform::makeLabel(this, name, text, {captionLeft, box->y(), captionWidth, box->height()});
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Two lines of a stand-in font can need a pixel or two more than the
    // box; the window's bottom edge is the limit.
    caption->resize(captionWidth, std::clamp(caption->heightForWidth(captionWidth), box->height(),
                                             height() - box->y()));
    return caption;
}

void TForm2::createField(std::size_t index, int left, int top, int width) {
    const velmora::TMapping& entry = m_table[index];

    auto* field = new QLineEdit(fromUtf8(entry.Value), this);
    field->setObjectName(fromUtf8(entry.Name));
    field->setMaxLength(std::numeric_limits<int>::max()); // as long as a profile can save
    field->setValidator(new ProfileValueValidator(field));
    field->setGeometry(left, top, width, 21);
    field->setCursorPosition(0);
    connect(field, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { m_table.setValue(index, text.toStdString()); });
    Fields[index] = field;

    // The key stands above its field, as a labelled edit field draws it.
    auto* label = new QLabel(fromUtf8(entry.Key), this);
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setBuddy(field);
    label->adjustSize();
    label->move(left, top - label->height() - 3);
    FieldLabels[index] = label;
}

bool TForm2::signatureOption() const {
    return CheckBox1->isChecked();
}

velmora::Rules TForm2::rules() const {
    return CheckBox2->isChecked() ? velmora::Rules::Official : velmora::Rules::Table;
}

velmora::OtherLetters TForm2::otherLetters() const {
    return CheckBox3->isChecked() ? velmora::OtherLetters::Iso9 : velmora::OtherLetters::Kept;
}

velmora::Options TForm2::options() const {
    velmora::Options options;
    options.official = CheckBox2->isChecked();
    options.allCyrillic = CheckBox3->isChecked();
    options.signature = signatureOption();
    return options;
}

velmora::Table TForm2::libraryTable() const {
    velmora::Table table = m_profile.value_or(velmora::Table());
    for (std::size_t index = 0; index < m_table.size(); ++index) {
        table.setValue(index, m_table[index].Value);
    }
    return table;
}

void TForm2::refreshFields() {
    for (std::size_t index = 0; index < m_table.size(); ++index) {
        const QString value = fromUtf8(m_table[index].Value);
        if (Fields[index]->text() != value) {
            Fields[index]->setText(value);
            Fields[index]->setCursorPosition(0);
        }
    }
}

void TForm2::Button1Click() {
    const QString fileName = platform::getSaveFileName(
        this, profileDialogOptions(Purpose::Save, QStringLiteral("Запази профил с настройки"),
                                   m_saveFileName));
    if (fileName.isEmpty()) {
        return;
    }
    m_saveFileName = fileName;
    try {
        libraryTable().save(toPath(fileName));
    } catch (const velmora::ProfileCharacterError& error) {
        // Refused before anything was written. A velmora::ProfileError is left
        // to the default report, which names the file.
        platform::showMessage(this, platform::MessageKind::Error,
                              encodingErrorText(error, m_table));
        return;
    } catch (const velmora::ProfileValueLengthError& error) {
        platform::showMessage(this, platform::MessageKind::Error, tooLongErrorText(error, m_table));
        return;
    }
    platform::showMessage(this, platform::MessageKind::Information,
                          QStringLiteral("Записа на Вашия профил приключи успешно !"));
}

void TForm2::Button2Click() {
    close();
}

void TForm2::Button3Click() {
    const QString proposedName =
        m_openFileName.isEmpty() ? QStringLiteral("pers_pro") : m_openFileName;
    const QString fileName = platform::getOpenFileName(
        this, profileDialogOptions(Purpose::Open, QStringLiteral("Отвори профил с настройки"),
                                   proposedName));
    if (fileName.isEmpty()) {
        return;
    }
    m_openFileName = fileName;
    try {
        // Changes nothing when the file cannot be read.
        velmora::Table opened = velmora::Table::open(toPath(fileName));
        for (std::size_t index = 0; index < m_table.size(); ++index) {
            m_table.setValue(index, std::string(opened.value(index)));
        }
        m_profile = std::move(opened);
    } catch (const velmora::ProfileFormatError&) {
        platform::showMessage(this, platform::MessageKind::Error,
                              QStringLiteral("Файлът „%1“ не е профил: в него няма нито един от "
                                             "66-те ключа (Edit1Caps … Edit33Small) в раздел "
                                             "[Mappings]. Настройките не са променени.")
                                  .arg(platform::displayedPath(fileName)));
        return;
    } catch (const velmora::ProfileError&) {
        platform::showMessage(this, platform::MessageKind::Error,
                              QStringLiteral("Профилът „%1“ не може да бъде отворен: файлът не "
                                             "съществува или не може да бъде прочетен. "
                                             "Настройките не са променени.")
                                  .arg(platform::displayedPath(fileName)));
        return;
    }
    refreshFields();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    QCheckBox* const box = watched == CheckBox1Caption   ? CheckBox1
                           : watched == CheckBox2Caption ? CheckBox2
                           : watched == CheckBox3Caption ? CheckBox3
                                                         : nullptr;
    if (box != nullptr && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        box->setFocus(Qt::MouseFocusReason);
        box->click();
        return true;
    }
    return Dialog::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event) {
    refreshFields();
    Dialog::showEvent(event);
}
