/*
 * Builds the "Adjust Local Time" dialog: a sign, a one-digit days field and a masked hh:mm field.
 * GetOffset hands their shown texts and the sign to TimeZoneOffset, which does all the parsing and
 * range checks.
 */
#include "core/ui/AdjustTimeZone.h"

#include "core/base/settings/SettingsSections.h"
#include "core/store/TimeZoneRules.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/Main.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

TAdjustTimeZone::TAdjustTimeZone(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AdjustTimeZone"));
    setWindowTitle(QStringLiteral("Adjust Local Time"));
    setProperty("helpContext", 19); // its page of the user guide
    rbPlus = new QRadioButton(QStringLiteral("+"), this);
    rbMinus = new QRadioButton(QStringLiteral("-"), this);
    rbPlus->setChecked(true);
    Days = new QLineEdit(this);
    Days->setObjectName(QStringLiteral("Days"));
    // One optional digit with a blank as the placeholder, so an empty field shows a single space,
    // which TimeZoneOffset reads as 0.
    Days->setInputMask(QStringLiteral("9; "));
    Hours = new QLineEdit(this);
    Hours->setObjectName(QStringLiteral("Hours"));
    // Each digit place is optional and a blank marks an empty one, so the shown text always has
    // the form "hh:mm" with blanks in it.
    Hours->setInputMask(QStringLiteral("99:99; "));
    auto* sign = new QHBoxLayout;
    sign->addWidget(rbPlus);
    sign->addWidget(rbMinus);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(sign);
    form->addRow(QStringLiteral("Days:"), Days);
    form->addRow(QStringLiteral("Hours:"), Hours);
    form->addRow(buttons);
    // The fields are narrow; the frame must still show the whole caption.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

double TAdjustTimeZone::GetOffset() const {
    // The shown text keeps the blanks of empty digit places, which count as 0.
    return TimeZoneOffset(Days->displayText(), Hours->displayText(), rbMinus->isChecked());
}

void TAdjustTimeZone::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Called on every show; PlaceOnFirstShow moves the dialog only while its stored flag is still
    // 0.
    PlaceOnFirstShow(this, MainForm(), TimeZoneSection, QStringLiteral("ButtonOK_Tag"));
}
