// The Location page's Site Notes and Wreck Notes sheets and the selected wreck's details on the
// Wrecks sheet. The edits work on the site's and the wreck's rows like the other detail edits:
// typed text is written at a page change and at OK, Escape drops the row's pending edit.

#include "core/data/DataModul.h"
#include "core/shell/ui/RunCommand.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditRelations.h"
#include "logbook/editor/ui/EditRelationsWidgets.h"
#include "platform/db/Dataset.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::db::Dataset;

namespace {

struct TWreckField {
    const char* Caption;
    const char* Field;
};

// Two columns: the ship on the left, its end on the right.
const TWreckField kWreckLeft[] = {
    {"Ship type:", "ShipType"}, {"Nationality:", "Nationality"},
    {"Shipyard:", "Shipyard"},  {"Built:", "Built"},
    {"Length:", "Length"},      {"Beam:", "Beam"},
    {"Draught:", "Draught"},    {"Displacement:", "Displacement"},
};
const TWreckField kWreckRight[] = {
    {"Sank:", "Sank"},
    {"Time:", "SankTime"},
    {"Reason:", "Reason"},
};

QWidget* SheetNamed(QWidget* page, const char* name) {
    return page->findChild<QWidget*>(QString::fromLatin1(name));
}

} // namespace

void TEditRelations::BuildLocationNotes(QWidget* page) {
    QWidget* siteNotes = SheetNamed(page, "TabSheetSiteNotes");
    QWidget* wreckNotes = SheetNamed(page, "TabSheetWreckNotes");
    QWidget* wrecks = SheetNamed(page, "TabSheetWreck");
    GroupBoxSiteNotes =
        Named(new QGroupBox(QStringLiteral("Dive Site: "), siteNotes ? siteNotes : page),
              "GroupBoxSiteNotes");
    (new QVBoxLayout(GroupBoxSiteNotes))
        ->addWidget(DetailEdit(m_data.tblSite, "DBRichEditSite", "Notes", true, GroupBoxSiteNotes)
                        ->Widget());
    GroupBoxWreckNotes =
        Named(new QGroupBox(QStringLiteral("Wreck: "), wreckNotes ? wreckNotes : page),
              "GroupBoxWreckNotes");
    auto* notes = DetailEdit(m_data.tblWreck, "DBRichEditWreck", "Notes", true, GroupBoxWreckNotes);
    (new QVBoxLayout(GroupBoxWreckNotes))->addWidget(notes->Widget());
    m_wreckEdits.push_back(notes);
    // A notes sheet is the notes' group, filling it.
    for (auto [sheet, group] :
         {std::pair{siteNotes, GroupBoxSiteNotes}, std::pair{wreckNotes, GroupBoxWreckNotes}}) {
        if (sheet)
            (new QVBoxLayout(sheet))->addWidget(group);
        else
            AddToSheet(page, group);
    }
    BuildWreckDetails(wrecks ? wrecks : page);
}

void TEditRelations::BuildWreckDetails(QWidget* sheet) {
    auto* group = Named(new QGroupBox(QStringLiteral("Details"), sheet), "GroupBoxWreckDetails");
    auto* grid = new QGridLayout(group);
    auto column = [&](const auto& fields, int at) {
        auto* form = new QFormLayout;
        for (const TWreckField& f : fields) {
            TDBFieldControl* c = DetailEdit(m_data.tblWreck, "DBEditWreck", f.Field, false, group);
            form->addRow(QString::fromLatin1(f.Caption), c->Widget());
            m_wreckEdits.push_back(c);
        }
        grid->addLayout(form, 0, at);
    };
    column(kWreckLeft, 0);
    column(kWreckRight, 1);
    TDBFieldControl* cargo = DetailEdit(m_data.tblWreck, "DBRichEditWreck", "Cargo", true, group);
    m_wreckEdits.push_back(cargo);
    auto* cargoForm = new QFormLayout;
    cargoForm->addRow(QStringLiteral("Cargo:"), cargo->Widget());
    grid->addLayout(cargoForm, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);
    auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
    if (!layout)
        layout = new QVBoxLayout(sheet);
    // Below the wreck list, taking the room the sheet has.
    layout->insertWidget(layout->indexOf(GroupBoxWreck) + 1, group, 1);
}

void TEditRelations::EnableWreckControls(bool on) {
    ChangeWreckBtn->setEnabled(on);
    DeleteWreckBtn->setEnabled(on);
    for (TDBFieldControl* c : m_wreckEdits)
        c->SetReadOnlyColoured(!on);
    Run(QStringLiteral("Show wreck"), [this, on] {
        Dataset& wreck = m_data.tblWreck;
        if (on) {
            if (wreck.controlsDisabled())
                wreck.enableControls();
        } else if (!wreck.controlsDisabled()) {
            // A pending edit belongs to a wreck the user saw: it is kept. Closed, the edits go
            // blank; reopened with them held, they stay blank.
            if (wreck.state() != platform::db::DatasetState::Browse)
                wreck.post();
            wreck.close();
            wreck.disableControls();
            wreck.open();
        }
    });
}

void TEditRelations::ShowSiteNotesCaption() {
    const auto* site = m_form.findChild<QComboBox*>(QStringLiteral("DBLookupComboPlusSites"));
    GroupBoxSiteNotes->setTitle(QStringLiteral("Dive Site") + QStringLiteral(": ") +
                                (site ? site->currentText() : QString()) + QStringLiteral(" "));
}
