/*
 * Builds the five-page details dialog and wires each widget to write its value at once through
 * TDiverDetails. Each widget is filled from the stored value before its signal is connected, so
 * loading writes nothing back. Writes go through write(), which turns refusals into an error
 * prompt and ignores everything once finish() has run. OK calls finish(true); reject and the
 * destructor call finish(false), and m_done keeps that to one call. FillCountryCombo and
 * CountryTextFits serve the editable country list.
 */
#include "logbook/details/ui/UserDetailsForm.h"

#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "core/data/DataModul.h"
#include "core/data/DiveList.h"
#include "core/units/ColumnRanges.h"
#include "core/units/FieldTexts.h"
#include "core/units/RefusalTexts.h"
#include "logbook/details/Countries.h"
#include "logbook/details/DiverDetails.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

namespace {

// Characters the Country column takes; a longer text is refused by CountryTextFits.
constexpr int kCountrySize = 50;
// A longer language name is cut to this many characters, not refused.
constexpr int kLanguageSize = 50;
// DateOfBirth is stored as a day count from this date, whole days only. Example: 2 gives 1 January
// 1900.
const QDate kDayZero(1899, 12, 30);

// Tooltip shared by the four phone and fax edits.
const QString kPhoneHint =
    QStringLiteral("Format: Country code (Area/City code) Phone number / Extension\n"
                   "For example: +41 (012) 34 56 789 / 0123");

// Every language Qt knows after C, by display name. The std::set drops duplicates and sorts by
// QString's operator<, which compares UTF-16 code units.
QStringList LanguageNames() {
    std::set<QString> names;
    for (int l = QLocale::C + 1; l <= int(QLocale::LastLanguage); ++l) {
        const QString name = QLocale::languageToString(QLocale::Language(l));
        if (!name.isEmpty())
            names.insert(name);
    }
    return {names.begin(), names.end()};
}

} // namespace

// The list is cleared first, so a second call does not stack the names twice.
void FillCountryCombo(QComboBox& combo, const QString& stored, int fieldSize) {
    combo.clear();
    combo.addItems(CountryNames());
    int index = CountryItemFor(CountryNames(), stored, fieldSize);
    // A stored text that is neither a name nor a cut name is kept as an extra last item, so the
    // dialog shows it unchanged. An empty stored text leaves index -1: nothing selected.
    if (index < 0 && !stored.isEmpty()) {
        combo.addItem(stored);
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
}

// Length is counted in UTF-16 code units, as QString::size counts. Over the limit, the user hears
// and reads the refusal and the edit text goes back to `stored`.
bool CountryTextFits(QComboBox& combo, const QString& text, int fieldSize, const QString& stored) {
    if (text.size() <= fieldSize)
        return true;
    prompts().beep(platform::Beep::Error);
    prompts().error(TooLongText(QStringLiteral("Country"), fieldSize));
    combo.setEditText(stored);
    return false;
}

// m_details is made first, so its transaction is open before any widget below reads a value.
TUserDetailsForm::TUserDetailsForm(platform::db::Connection& db, platform::db::Dataset* userName,
                                   QWidget* parent)
    : QDialog(parent), m_details(std::make_unique<TDiverDetails>(db)), m_userName(userName),
      m_db(db) {
    setObjectName(QStringLiteral("UserDetailsForm"));
    setWindowTitle(QStringLiteral("User Information"));
    setProperty("helpContext", 107); // its page of the user guide
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);
    // Every page gets a QFormLayout, which is what the static_casts to QFormLayout below rely on.
    const auto page = [this](const QString& caption) {
        auto* w = new QWidget;
        new QFormLayout(w);
        Pages->addTab(w, caption);
        return w;
    };

    QWidget* name = page(QStringLiteral("Name"));
    addEdit(name, QStringLiteral("Nickname:"), QStringLiteral("Text"));
    addEdit(name, QStringLiteral("Last name:"), QStringLiteral("Name"));
    addEdit(name, QStringLiteral("First name:"), QStringLiteral("FirstName"));
    addEdit(name, QStringLiteral("Middle name:"), QStringLiteral("MiddleName"));
    addEdit(name, QStringLiteral("Title:"), QStringLiteral("Title"));
    addEdit(name, QStringLiteral("Diving license number:"), QStringLiteral("DivingLicenseNo"));
    addEdit(name, QStringLiteral("Issuing Agency:"), QStringLiteral("DivingLicenseOrg"));
    addEdit(name, QStringLiteral("DAN member number:"), QStringLiteral("DANMemberNumber"));
    addEdit(name, QStringLiteral("Diver ID:"), QStringLiteral("ExternalID"))
        ->setToolTip(QStringLiteral("Assigned by DAN"));

    QWidget* details = page(QStringLiteral("Details"));
    // Valid because page() gave this widget a QFormLayout.
    auto* form = static_cast<QFormLayout*>(details->layout());
    ComboBox2 = new QComboBox(details);
    ComboBox2->addItems(CountryNames());
    // An empty or unknown citizenship gives index -1: no item selected.
    ComboBox2->setCurrentIndex(int(CountryNames().indexOf(m_details->CitizenshipName())));
    // activated fires only on a user's choice, not on setCurrentIndex, so the selection made just
    // above is not written back.
    connect(ComboBox2, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            m_details->SetCitizenshipName(ComboBox2->itemText(i));
    });
    form->addRow(QStringLiteral("Citizenship:"), ComboBox2);
    DBComboBox2 = new QComboBox(details);
    DBComboBox2->setEditable(true);
    // Read before the items are added, so an unknown stored language can be appended as its own
    // item.
    const QString language = m_details->Value(QStringLiteral("Language")).toString();
    DBComboBox2->addItems(LanguageNames());
    // findText matches exactly and case-sensitively by default.
    int li = DBComboBox2->findText(language);
    if (li < 0 && !language.isEmpty()) {
        DBComboBox2->addItem(language);
        li = DBComboBox2->count() - 1;
    }
    // Set before the connect below, so showing the stored language does not write it again.
    DBComboBox2->setCurrentIndex(li);
    connect(DBComboBox2, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        write(QStringLiteral("Language"), text.left(kLanguageSize));
    });
    form->addRow(QStringLiteral("Language:"), DBComboBox2);
    auto* birth = new QLineEdit(details);
    birth->setToolTip(localeFormats().ShortDateFormat);
    birth->setPlaceholderText(DateEntryHint());
    // Re-reads the stored value on each call, so after a refusal or a write the field shows what
    // is actually stored, in the short date format.
    const auto shown = [this] {
        const QVariant born = m_details->Value(QStringLiteral("DateOfBirth"));
        return born.isNull() ? QString()
                             : kDayZero.addDays(qint64(born.toDouble()))
                                   .toString(localeFormats().ShortDateFormat);
    };
    birth->setText(shown());
    // editingFinished comes on Return or when focus leaves the field.
    connect(birth, &QLineEdit::editingFinished, this, [this, birth, shown] {
        const QString typed = birth->text().trimmed();
        // Unchanged text is left alone, so merely leaving the field writes nothing.
        if (typed == shown())
            return;
        if (typed.isEmpty()) {
            write(QStringLiteral("DateOfBirth"), QVariant());
            return;
        }
        // SetDate gives the day count on the same scale as kDayZero, or nothing for text it cannot
        // read.
        const std::optional<double> day = SetDate(typed);
        if (!day) {
            // The stored date stays; the window shows it again.
            prompts().beep(platform::Beep::Error);
            prompts().error(QStringLiteral("Date of birth: \"%1\" is not a date. Type it as %2.")
                                .arg(typed, DateEntryHint()));
            birth->setText(shown());
            return;
        }
        // Nobody is born after today.
        const TColumnRange* range =
            ColumnRangeOf(QStringLiteral("UserName"), QStringLiteral("DateOfBirth"));
        if (range && !StorableValue(*range, *day)) {
            prompts().beep(platform::Beep::Error);
            prompts().error(OutsideRangeText(*range, typed));
            birth->setText(shown());
            return;
        }
        write(QStringLiteral("DateOfBirth"), *day);
        // Shows the stored date again in the standard format, whatever form was typed.
        birth->setText(shown());
    });
    // Registered by hand because this edit is not made by addEdit; Edit("DateOfBirth") finds it
    // through this.
    m_edits[QStringLiteral("DateOfBirth")] = birth;
    form->addRow(QStringLiteral("Date of birth:"), birth);
    addEdit(details, QStringLiteral("Birth place:"), QStringLiteral("BirthPlace"));
    addEdit(details, QStringLiteral("Mother's maiden name:"), QStringLiteral("MothersMaidenName"));
    ComboBox1 = new QComboBox(details);
    for (const char* text : SexTexts)
        ComboBox1->addItem(QString::fromLatin1(text));
    // A null value gives 0, the first item.
    ComboBox1->setCurrentIndex(m_details->Value(QStringLiteral("Sex")).toInt());
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int i) { write(QStringLiteral("Sex"), i); });
    form->addRow(QStringLiteral("Sex:"), ComboBox1);

    QWidget* address = page(QStringLiteral("Address"));
    addEdit(address, QStringLiteral("Street:"), QStringLiteral("Street"));
    addEdit(address, QStringLiteral("Street 2:"), QStringLiteral("Street2"));
    addEdit(address, QStringLiteral("City:"), QStringLiteral("City"));
    addEdit(address, QStringLiteral("State:"), QStringLiteral("State"));
    addEdit(address, QStringLiteral("ZIP:"), QStringLiteral("ZIP"));
    DBComboBox1 = new QComboBox(address);
    DBComboBox1->setEditable(true);
    FillCountryCombo(*DBComboBox1, m_details->Value(QStringLiteral("Country")).toString(),
                     kCountrySize);
    // Fires on each change of the edit text, keystrokes included, so each fitting keystroke is
    // written at once. The stored value is re-read each time, so a refusal restores the latest
    // stored text.
    connect(DBComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        const QString stored = m_details->Value(QStringLiteral("Country")).toString();
        if (CountryTextFits(*DBComboBox1, text, kCountrySize, stored))
            write(QStringLiteral("Country"), text);
    });
    static_cast<QFormLayout*>(address->layout())->addRow(QStringLiteral("Country:"), DBComboBox1);

    QWidget* phone = page(QStringLiteral("Phone"));
    // Each phone-like field gets the same format hint as a tooltip.
    for (const auto& [label, field] : {std::pair{"Phone:", "Phone"},
                                       {"Mobile phone:", "Mobile"},
                                       {"Phone work:", "PhoneWork"},
                                       {"Fax:", "Fax"}})
        addEdit(phone, QString::fromLatin1(label), QString::fromLatin1(field))
            ->setToolTip(kPhoneHint);
    addEdit(phone, QStringLiteral("e-mail:"), QStringLiteral("e-Mail"));
    addEdit(phone, QStringLiteral("Home page:"), QStringLiteral("HomePage"));

    QWidget* notes = page(QStringLiteral("Notes"));
    Notes = new QPlainTextEdit(notes);
    Notes->setPlainText(m_details->Value(QStringLiteral("Notes")).toString());
    // textChanged comes on each edit and writes the whole text; setPlainText above ran before the
    // connect, so loading writes nothing.
    connect(Notes, &QPlainTextEdit::textChanged, this,
            [this] { write(QStringLiteral("Notes"), Notes->toPlainText()); });
    static_cast<QFormLayout*>(notes->layout())->addRow(QStringLiteral("Notes:"), Notes);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ok, &QPushButton::clicked, this, &TUserDetailsForm::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &TUserDetailsForm::ButtonCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Opens on the Name page whatever page was built last.
    Pages->setCurrentIndex(0);
}

// Closing without OK or Cancel still rolls the edits back.
TUserDetailsForm::~TUserDetailsForm() {
    if (!m_done)
        finish(false);
}

// Each field gets a line edit named after its column, a form row, and an m_edits entry for Edit().
QLineEdit* TUserDetailsForm::addEdit(QWidget* page, const QString& label, const QString& field) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(field);
    // No more can be typed than the column holds.
    if (const platform::db::TableInfo* table = m_db.catalogue().table(QStringLiteral("UserName")))
        if (const platform::db::ColumnInfo* column = table->column(field);
            column && column->size > 0)
            edit->setMaxLength(column->size);
    // setText does not emit textEdited, so neither this nor the restore below triggers a write.
    edit->setText(m_details->Value(field).toString());
    connect(edit, &QLineEdit::textEdited, this, [this, field, edit, label](const QString& text) {
        // On refusal the stored value is shown again, so the field never shows text that was not
        // stored.
        if (!write(field, text, label))
            edit->setText(m_details->Value(field).toString());
    });
    static_cast<QFormLayout*>(page->layout())->addRow(label, edit);
    m_edits[field] = edit;
    return edit;
}

// Null for fields without a line edit: the combos and Notes.
QLineEdit* TUserDetailsForm::Edit(const QString& field) const {
    const auto it = m_edits.find(field);
    return it == m_edits.end() ? nullptr : it->second;
}

bool TUserDetailsForm::write(const QString& field, const QVariant& value, const QString& label) {
    // After finish() the transaction is gone: widget signals that still arrive are dropped and
    // reported as accepted.
    if (m_done)
        return true;
    try {
        m_details->SetValue(field, value);
        return true;
    } catch (const platform::db::Error& e) {
        // The stored value stays; the message names the field as the dialog labels it.
        QString name = label.isEmpty() ? field : label;
        // "Last name:" is shown as "Last name" in the message.
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("%1: %2").arg(name, e.message()));
        return false;
    }
}

void TUserDetailsForm::finish(bool commit) {
    // Set first, so writes triggered while the dataset reopens are dropped by write().
    m_done = true;
    if (commit)
        m_details->Ok();
    else
        m_details->Cancel();
    // Reopened after the commit or rollback, so the data module's view of UserName matches what
    // now holds.
    if (m_userName && m_userName->isActive())
        ReopenDataSet(*m_userName);
}

void TUserDetailsForm::ButtonOKClick() {
    finish(true);
    // accept() is not overridden, so the commit must come before it here.
    accept();
}

void TUserDetailsForm::ButtonCancelClick() {
    // Goes through reject(), the one path that rolls back, shared with Esc and the close button.
    reject();
}

void TUserDetailsForm::reject() {
    // Skipped after OK, so an accepted dialog is never rolled back.
    if (!m_done)
        finish(false);
    QDialog::reject();
}

void ShowUserDetails(QWidget* parent) {
    TDiveData* data = DiveData();
    // Does nothing without a data module or an open logbook.
    if (!data || !data->Connection.isOpen())
        return;
    // Built on the stack: its destructor, after exec returns, rolls back anything not yet
    // finished.
    TUserDetailsForm form(data->Connection, &data->tblUserName, parent);
    form.exec();
}
