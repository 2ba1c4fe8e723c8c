/*
 * A non-modal dialog of nine tab pages of dive-selection criteria, each criterion switched on by
 * its own check box. On Apply, the ticked criteria are gathered, checked by SelectionRefusal and
 * turned into a filter clause for the dive list; then the host's callbacks refresh marks,
 * statistics and navigator. Pickers are refilled from the open logbook on each show and whenever
 * the list reopens, carrying user picks over by key or, across logbooks, by text. m_choosing marks
 * index changes the dialog makes itself, so that only the user's changes enter m_picked. Edit
 * texts and picks are stored in user settings under the Select section.
 */
#include "logbook/ui/Query.h"

#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"
#include "core/base/Registry.h"
#include "core/base/settings/WindowSettings.h"
#include "core/data/DataModul.h"
#include "core/shell/MainRules.h"
#include "platform/settings/FormStorage.h"
#include "platform/ui/FormPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Enumerator order is the tab order, the index into kPageCaptions and the index into m_pageBoxes;
// the loops over pages count 9 of them.
enum TPage { Logbook, Location, Buddies, Conditions, Gear, Activities, Type, Fish, RemarksPage };
const char* const kPageCaptions[] = {"Logbook",    "Location", "Buddies", "Conditions", "Gear",
                                     "Activities", "Type",     "Fish",    "Remarks"};
// Page of each lookup in TSelectLookup order. Paired with kLookupStoreNames, the first five go on
// Location, the next three on Conditions, and Suits on Gear.
constexpr TPage kLookupPage[kSelectLookupCount] = {
    Location, Location, Location, Location, Location, Conditions, Conditions, Conditions, Gear};
// Page of each relation list in TSelectRelation order; Gear thus holds both the Suits picker and a
// list.
constexpr TPage kRelationPage[kSelectRelationCount] = {Buddies, Gear, Activities, Type, Fish};

// Typed dates use Qt's letters; a Delphi month letter is an upper-case one.
QString qtDateFormat(QString format) {
    // For example, "dd/mm/yyyy" becomes "dd/MM/yyyy". Any lower-case m is replaced.
    return format.replace(QLatin1Char('m'), QLatin1Char('M'));
}

std::optional<qint64> keyOf(const QComboBox* combo) {
    // No current item gives no bound, rather than a key.
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toLongLong();
}

// Sets a flag for as long as it lives.
class TFlagSet {
public:
    // Restores the earlier value rather than false, so nested uses stay set until the outermost
    // one ends.
    explicit TFlagSet(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~TFlagSet() { m_flag = m_was; }
    TFlagSet(const TFlagSet&) = delete;
    TFlagSet& operator=(const TFlagSet&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

QWidget* TSelectForm::AddPage(const QString& caption) {
    auto* page = new QWidget(Pages);
    // Each page gets a vertical layout before being added, so the tab index equals its TPage
    // value.
    page->setLayout(new QVBoxLayout);
    Pages->addTab(page, caption);
    return page;
}

TSelectForm::TSelectForm(TDiveData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("Select"));
    setProperty("helpContext", 104); // its page of the user guide
    // On top of the program as a window the main window owns, not above every window: a modal
    // dialog opened meanwhile comes above it.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // Non-modal: the main window stays usable while the dialog is open.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    // All nine tabs in view with their whole titles: the dialog is at least as wide as the row.
    Pages->tabBar()->setUsesScrollButtons(false);
    Pages->tabBar()->setElideMode(Qt::ElideNone);
    layout->addWidget(Pages);
    // Indexed by TPage, in the same order AddPage adds the tabs.
    QWidget* pages[9];
    for (int i = 0; i < 9; ++i)
        pages[i] = AddPage(QString::fromLatin1(kPageCaptions[i]));

    // Each box is registered under its page, for MarkTabs and for the untick on every show.
    auto box = [this](TPage page, const char* caption, QWidget* parent) {
        auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
        m_pageBoxes[page].push_back(b);
        connect(b, &QCheckBox::toggled, this, [this] { MarkTabs(); });
        return b;
    };
    // Makes a slot that ticks the given box: touching a criterion's field switches the criterion
    // on.
    auto tickOn = [](QCheckBox* b) { return [b] { b->setChecked(true); }; };

    // Logbook page: ranges.
    auto* grid = new QGridLayout;
    qobject_cast<QVBoxLayout*>(pages[Logbook]->layout())->addLayout(grid);
    cbNumber = box(Logbook, "Number", pages[Logbook]);
    FromNumber = new QComboBox(pages[Logbook]);
    ToNumber = new QComboBox(pages[Logbook]);
    cbDate = box(Logbook, "Date", pages[Logbook]);
    FromDate = new QLineEdit(pages[Logbook]);
    ToDate = new QLineEdit(pages[Logbook]);
    cbImmers = box(Logbook, "Dive Time", pages[Logbook]);
    FromImm = new QLineEdit(pages[Logbook]);
    ToImm = new QLineEdit(pages[Logbook]);
    cbDepth = box(Logbook, "Max Depth", pages[Logbook]);
    FromDepth = new QLineEdit(pages[Logbook]);
    ToDepth = new QLineEdit(pages[Logbook]);
    for (QLineEdit* e : {FromDate, ToDate, FromImm, ToImm, FromDepth, ToDepth})
        e->setObjectName(e == FromDate    ? QStringLiteral("FromDate")
                         : e == ToDate    ? QStringLiteral("ToDate")
                         : e == FromImm   ? QStringLiteral("FromImm")
                         : e == ToImm     ? QStringLiteral("ToImm")
                         : e == FromDepth ? QStringLiteral("FromDepth")
                                          : QStringLiteral("ToDepth"));
    // Grid rows 0 to 3 are Number, Date, Dive Time and Max Depth. The unit labels in column 3 sit
    // beside dive time, row 2, and depth, row 3.
    const std::tuple<QCheckBox*, QWidget*, QWidget*> rows[] = {{cbNumber, FromNumber, ToNumber},
                                                               {cbDate, FromDate, ToDate},
                                                               {cbImmers, FromImm, ToImm},
                                                               {cbDepth, FromDepth, ToDepth}};
    int r = 0;
    for (const auto& [b, from, to] : rows) {
        grid->addWidget(b, r, 0);
        grid->addWidget(from, r, 1);
        grid->addWidget(to, r, 2);
        ++r;
    }
    grid->addWidget(new QLabel(QStringLiteral("min."), pages[Logbook]), 2, 3);
    DepthUnit = new QLabel(pages[Logbook]);
    DepthUnit->setObjectName(QStringLiteral("DepthUnit"));
    grid->addWidget(DepthUnit, 3, 3);
    for (QComboBox* c : {FromNumber, ToNumber})
        connect(c, &QComboBox::activated, this, tickOn(cbNumber));
    for (QLineEdit* e : {FromDate, ToDate})
        connect(e, &QLineEdit::textEdited, this, tickOn(cbDate));
    // Any text is taken, typed or pasted: a unit after the number is read, and what cannot be
    // read is refused on Apply naming the criterion.
    for (QLineEdit* e : {FromImm, ToImm})
        connect(e, &QLineEdit::textEdited, this, tickOn(cbImmers));
    for (QLineEdit* e : {FromDepth, ToDepth})
        connect(e, &QLineEdit::textEdited, this, tickOn(cbDepth));
    // Ticking gives unpicked number pickers the first and last dive; unticking clears them.
    // Pickers the user has picked are left as they are.
    connect(cbNumber, &QCheckBox::toggled, this, [this] {
        for (QComboBox* c : {FromNumber, ToNumber})
            if (!m_picked.contains(c))
                SetOwnChoice(c, OwnChoice(c, cbNumber));
    });

    for (int i = 0; i < kSelectLookupCount; ++i) {
        QWidget* page = pages[kLookupPage[i]];
        auto* row = new QHBoxLayout;
        cbLookup[i] = box(kLookupPage[i], LookupInfo(TSelectLookup(i)).Caption, page);
        Lookups[i] = new QComboBox(page);
        row->addWidget(cbLookup[i]);
        row->addWidget(Lookups[i], 1);
        qobject_cast<QVBoxLayout*>(page->layout())->addLayout(row);
        connect(Lookups[i], &QComboBox::activated, this, tickOn(cbLookup[i]));
        connect(cbLookup[i], &QCheckBox::toggled, this, [this, i] {
            if (!m_picked.contains(Lookups[i]))
                SetOwnChoice(Lookups[i], OwnChoice(Lookups[i], cbLookup[i]));
        });
    }
    for (int i = 0; i < kSelectRelationCount; ++i) {
        QWidget* page = pages[kRelationPage[i]];
        cbRelation[i] = box(kRelationPage[i], RelationInfo(TSelectRelation(i)).Caption, page);
        Relations[i] = new QListWidget(page);
        page->layout()->addWidget(cbRelation[i]);
        page->layout()->addWidget(Relations[i]);
        // itemChanged covers a check box toggled by keyboard or mouse. FillLists blocks the list's
        // signals, so its refill ticks nothing.
        connect(Relations[i], &QListWidget::itemClicked, this, tickOn(cbRelation[i]));
        connect(Relations[i], &QListWidget::itemChanged, this, tickOn(cbRelation[i]));
    }
    cbRemarks = box(RemarksPage, "Remarks", pages[RemarksPage]);
    Remarks = new QLineEdit(pages[RemarksPage]);
    Remarks->setObjectName(QStringLiteral("Remarks"));
    pages[RemarksPage]->layout()->addWidget(cbRemarks);
    pages[RemarksPage]->layout()->addWidget(Remarks);
    connect(Remarks, &QLineEdit::textEdited, this, tickOn(cbRemarks));
    for (QWidget* page : pages)
        qobject_cast<QVBoxLayout*>(page->layout())->addStretch();

    auto* buttons = new QHBoxLayout;
    BitBtnOK = new QPushButton(QStringLiteral("Apply"), this);
    BitBtnOK->setDefault(true);
    BitBtnClose = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnClose);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(BitBtnClose, &QPushButton::clicked, this, [this] { close(); });
    // Any change of item not made by the dialog itself is the user's pick.
    for (const auto& [name, picker] : Pickers())
        connect(picker, &QComboBox::currentIndexChanged, this, [this, picker](int index) {
            // Index changes the dialog makes itself, under TFlagSet, are not picks.
            if (m_choosing)
                return;
            if (index >= 0)
                m_picked.insert(picker);
            else
                m_picked.remove(picker);
        });
    // Opens on the Logbook tab.
    Pages->setCurrentIndex(Logbook);
    // Stored picks wait in m_storedPicks: the pickers are still empty until the first show fills
    // them.
    RestoreFields();
    connect(&m_data, &TDiveData::logbookReplaced, this, [this] { FollowLogbook(); });
    // Dives stored, imported, deleted or renumbered and lookup rows added or removed all end in
    // the list's reopen: the lists offer what the logbook holds now.
    connect(&m_data.List, &TDiveList::listReopened, this, [this] {
        if (isVisible() && m_data.Connection.isOpen())
            FillLists(m_data.Connection.path() == m_listsLogbook, true);
    });
}

namespace {

const QString kSelectSection = QStringLiteral("\\Select");
// The stored names of the lookup pickers, in TSelectLookup order.
const char* const kLookupStoreNames[kSelectLookupCount] = {"Locations", "Sites",      "Platforms",
                                                           "Water",     "Bottoms",    "Weather",
                                                           "Surface",   "Underwater", "Suits"};

} // namespace

std::vector<std::pair<QString, QComboBox*>> TSelectForm::Pickers() const {
    // Number pickers first, then lookups in TSelectLookup order. Each name is the settings section
    // its pick is stored under.
    std::vector<std::pair<QString, QComboBox*>> pickers = {
        {QStringLiteral("FromNumber"), FromNumber}, {QStringLiteral("ToNumber"), ToNumber}};
    for (int i = 0; i < kSelectLookupCount; ++i)
        pickers.emplace_back(QString::fromLatin1(kLookupStoreNames[i]), Lookups[i]);
    return pickers;
}

// A pick is stored as its key (dive number or lookup Idx), so a row added or removed meanwhile
// never moves it to another item; -1: nothing picked.
void TSelectForm::StoreFields() {
    platform::settings::FormStorage storage(UserSettings(), kSelectSection);
    // Placement is written only after a first show, so an unshown dialog leaves the stored
    // placement alone.
    if (m_shown)
        platform::storeFormPlacement(storage, *this);
    // Depths are kept with the unit they are in, so that they name the same depth in another.
    TSelectFormats depthFormats = Formats();
    // The unit the depth edits are currently in, which may differ from the application's unit
    // until FollowLengthUnit runs.
    depthFormats.LengthUnit = m_depthUnit;
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"FromDate", FromDate},   {"ToDate", ToDate},   {"FromImm", FromImm}, {"ToImm", ToImm},
        {"FromDepth", FromDepth}, {"ToDepth", ToDepth}, {"Remarks", Remarks}};
    for (const auto& [name, edit] : edits)
        storage.writeString(QString::fromLatin1(name), QStringLiteral("Text"),
                            edit == FromDepth || edit == ToDepth
                                ? StoredDepthBound(edit->text(), depthFormats)
                                : edit->text());
    // Only user picks are stored; the dialog's own first and last choices are stored as -1.
    for (const auto& [name, picker] : Pickers())
        storage.writeString(name, QStringLiteral("Tag"),
                            picker->currentIndex() < 0 || !m_picked.contains(picker)
                                ? QStringLiteral("-1")
                                : picker->currentData().toString());
}

void TSelectForm::RestoreFields() {
    const platform::settings::FormStorage storage(UserSettings(), kSelectSection);
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"FromDate", FromDate},   {"ToDate", ToDate},   {"FromImm", FromImm}, {"ToImm", ToImm},
        {"FromDepth", FromDepth}, {"ToDepth", ToDepth}, {"Remarks", Remarks}};
    const TSelectFormats formats = Formats();
    // The depth edits now show bounds converted into the current unit, and m_depthUnit records
    // that.
    m_depthUnit = formats.LengthUnit;
    for (const auto& [name, edit] : edits) {
        const QString text = storage.readString(QString::fromLatin1(name), QStringLiteral("Text"));
        edit->setText(edit == FromDepth || edit == ToDepth ? ShownDepthBound(text, formats) : text);
    }
    for (const auto& [name, picker] : Pickers()) {
        bool ok = false;
        const qint64 key =
            storage.readString(name, QStringLiteral("Tag"), QStringLiteral("-1")).toLongLong(&ok);
        // Unreadable values and -1 both leave the picker without a stored pick.
        if (ok && key != -1)
            m_storedPicks.emplace_back(picker, key);
    }
}

void TSelectForm::FollowLengthUnit() {
    const TSelectFormats now = Formats();
    // Depth texts are converted through their stored form from the old unit into the new one. The
    // label is updated either way.
    if (now.LengthUnit != m_depthUnit) {
        TSelectFormats was = now;
        was.LengthUnit = m_depthUnit;
        for (QLineEdit* edit : {FromDepth, ToDepth})
            edit->setText(ShownDepthBound(StoredDepthBound(edit->text(), was), now));
        m_depthUnit = now.LengthUnit;
    }
    DepthUnit->setText(DepthUnitText(now));
}

void TSelectForm::ShowFrom(bool fromPrintDialog) {
    m_fromPrintDialog = fromPrintDialog;
    // raise brings an already visible dialog to the front when it is asked for again.
    show();
    raise();
}

int TSelectForm::OwnChoice(const QComboBox* combo, const QCheckBox* box) const {
    if (!box->isChecked() || combo->count() == 0)
        return -1;
    // With 12 dives and Number ticked, From gets index 0, the lowest number, and To gets 11, the
    // highest. Unticked or empty gives -1.
    return combo == ToNumber ? combo->count() - 1 : 0;
}

void TSelectForm::SetOwnChoice(QComboBox* combo, int index) {
    // The index change made here is the dialog's own, so it is not recorded as a pick.
    const TFlagSet choosing(m_choosing);
    combo->setCurrentIndex(index);
}

void TSelectForm::FillLists(bool sameLogbook, bool keepChecks) {
    platform::db::Connection& db = m_data.Connection;
    // Recorded so that listReopened can tell whether the same logbook is still open.
    m_listsLogbook = db.path();
    auto refill = [this, sameLogbook](QComboBox* combo, QCheckBox* box,
                                      const std::vector<std::pair<qint64, QString>>& items) {
        // Captured before clear(), which drops the current item.
        const bool picked = m_picked.contains(combo) && combo->currentIndex() >= 0;
        const QVariant key = combo->currentData();
        const QString text = combo->currentText();
        int index = -1;
        {
            // clear() and the first addItem both change the current index; the flag keeps these
            // out of m_picked.
            const TFlagSet choosing(m_choosing);
            combo->clear();
            for (const auto& [k, t] : items)
                combo->addItem(t, k);
            index = !picked ? -1
                    : sameLogbook
                        ? combo->findData(key)
                        : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            combo->setCurrentIndex(index);
        }
        if (picked && index < 0) {
            m_picked.remove(combo);
            // A pick no longer present unpicks, and its criterion is switched off rather than left
            // to match something else.
            box->setChecked(false);
        }
        if (!picked)
            SetOwnChoice(combo, OwnChoice(combo, box));
    };
    // In rising order, so that the first to the last item is every dive and a To item above the
    // From item is a higher number, whatever order the dives were stored in.
    std::vector<qint64> diveNumbers = AllDiveNumbers(db);
    // Sorted here, not left to the order the dives were read in.
    std::sort(diveNumbers.begin(), diveNumbers.end());
    std::vector<std::pair<qint64, QString>> numbers;
    for (const qint64 n : diveNumbers)
        numbers.emplace_back(n, QString::number(n));
    refill(FromNumber, cbNumber, numbers);
    refill(ToNumber, cbNumber, numbers);
    for (int i = 0; i < kSelectLookupCount; ++i) {
        std::vector<std::pair<qint64, QString>> items;
        for (const TLookupItem& item :
             LookupItems(db, QString::fromLatin1(LookupInfo(TSelectLookup(i)).Table)))
            items.emplace_back(item.Idx, item.Text);
        refill(Lookups[i], cbLookup[i], items);
    }
    for (int i = 0; i < kSelectRelationCount; ++i) {
        // Keeps the refill from firing itemChanged, which would tick the criterion.
        const QSignalBlocker quiet(Relations[i]);
        std::vector<qint64> keys;
        QStringList texts;
        // Without keepChecks, nothing is carried over and every row starts unchecked.
        for (int row = 0; keepChecks && row < Relations[i]->count(); ++row) {
            if (Relations[i]->item(row)->checkState() != Qt::Checked)
                continue;
            keys.push_back(Relations[i]->item(row)->data(Qt::UserRole).toLongLong());
            texts << Relations[i]->item(row)->text();
        }
        const qsizetype wanted = texts.size();
        qsizetype found = 0;
        Relations[i]->clear();
        for (const TLookupItem& item :
             LookupItems(db, QString::fromLatin1(RelationInfo(TSelectRelation(i)).Table))) {
            auto* row = new QListWidgetItem(item.Text, Relations[i]);
            row->setData(Qt::UserRole, item.Idx);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // One checked item stays one: of two rows of a text, the first.
            bool checked = false;
            if (sameLogbook) {
                checked = std::find(keys.begin(), keys.end(), item.Idx) != keys.end();
            } else if (const qsizetype at = texts.indexOf(item.Text); at >= 0) {
                // Removing a matched text means a second row of that text finds nothing: of two
                // "Ann" rows, only the first is checked for one earlier "Ann".
                texts.remove(at);
                checked = true;
            }
            found += checked;
            row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
        // For example, 3 rows were checked but only 2 were found again: the criterion is switched
        // off so it does not search for less than was asked.
        if (found < wanted)
            cbRelation[i]->setChecked(false);
    }
}

void TSelectForm::FollowLogbook() {
    if (!isVisible()) {
        // While hidden, only noted: the next show refills by text, as for another logbook.
        m_otherLogbook = true;
        return;
    }
    // The selection named dives of the old logbook: the new one lists every dive until Apply.
    if (OnClearMarks)
        OnClearMarks();
    m_data.List.SetDiveFilter(QString());
    if (OnRefreshStatistics)
        OnRefreshStatistics();
    if (OnRefreshNavigator)
        OnRefreshNavigator();
    // By text and keeping checks: the new logbook's keys say nothing about the old one's rows.
    FillLists(false, true);
}

void TSelectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_shown = true;
    const TWindowSettings settings{kSelectSection};
    // The first show is placed by FirstShowPosition relative to the parent's frame; later shows
    // restore the stored placement.
    if (settings.FirstShowFlag(QStringLiteral("BitBtnOK_Tag")) == 0) {
        settings.MarkFirstShown(QStringLiteral("BitBtnOK_Tag"));
        if (parentWidget())
            move(FirstShowPosition(parentWidget()->frameGeometry(), frameGeometry().size()));
    } else {
        platform::restoreFormPlacement(
            platform::settings::FormStorage(UserSettings(), kSelectSection), *this);
    }
    FollowLengthUnit();
    // Set on every show and cleared in reject.
    m_data.List.SelectionDialogOpen = true;
    if (OnInUse)
        OnInUse(true);
    for (const auto& boxes : m_pageBoxes)
        for (QCheckBox* b : boxes)
            b->setChecked(false);
    // Picks are kept by key unless another logbook was opened while the dialog was hidden.
    FillLists(!m_otherLogbook, false);
    m_otherLogbook = false;
    for (const auto& [picker, key] : m_storedPicks)
        picker->setCurrentIndex(picker->findData(key));
    m_storedPicks.clear();
}

void TSelectForm::reject() {
    // Close, Escape and the window manager's close all end here (a dialog's close rejects it).
    QDialog::reject();
    StoreFields();
    m_data.List.SelectionDialogOpen = false;
    // A dialog opened from the print dialog keeps the selection in force when closed.
    if (!m_fromPrintDialog)
        ResetSelection();
}

void TSelectForm::MarkTabs() {
    for (int page = 0; page < 9; ++page) {
        const bool ticked = std::any_of(m_pageBoxes[page].begin(), m_pageBoxes[page].end(),
                                        [](QCheckBox* b) { return b->isChecked(); });
        const QString caption = QString::fromLatin1(kPageCaptions[page]);
        // For example, a ticked Gear criterion shows the tab as "* Gear".
        Pages->setTabText(page, ticked ? QStringLiteral("* ") + caption : caption);
    }
}

TSelectFormats TSelectForm::Formats() const {
    TSelectFormats f;
    // The locale's short date format, with its month letters made Qt's.
    f.DateFormat = qtDateFormat(localeFormats().ShortDateFormat);
    f.DecimalSeparator = localeFormats().DecimalSeparator;
    f.LengthUnit = AppContext().Units.LengthUnit;
    return f;
}

TSelectCriteria TSelectForm::Criteria() const {
    TSelectCriteria c;
    // Each bound is optional: a picker with no current item gives no bound on that side.
    if (cbNumber->isChecked())
        c.Number = {keyOf(FromNumber), keyOf(ToNumber)};
    if (cbDate->isChecked())
        c.Date = TSelectRange{FromDate->text(), ToDate->text()};
    if (cbImmers->isChecked())
        c.DiveTime = TSelectRange{FromImm->text(), ToImm->text()};
    if (cbDepth->isChecked())
        c.MaxDepth = TSelectRange{FromDepth->text(), ToDepth->text()};
    for (int i = 0; i < kSelectLookupCount; ++i)
        if (cbLookup[i]->isChecked() && Lookups[i]->count())
            c.Lookup[i] = std::vector<qint64>{
                keyOf(Lookups[i]).value_or(Lookups[i]->itemData(0).toLongLong())};
    for (int i = 0; i < kSelectRelationCount; ++i) {
        if (!cbRelation[i]->isChecked())
            continue;
        std::vector<qint64> keys;
        for (int row = 0; row < Relations[i]->count(); ++row)
            if (Relations[i]->item(row)->checkState() == Qt::Checked)
                keys.push_back(Relations[i]->item(row)->data(Qt::UserRole).toLongLong());
        // A ticked relation with nothing checked still adds an empty key list.
        c.Checked[i] = keys;
    }
    if (cbRemarks->isChecked())
        c.Remarks = Remarks->text();
    return c;
}

void TSelectForm::BitBtnOKClick() {
    // Converts the depth texts first, so Criteria reads them in the unit now in force.
    FollowLengthUnit(); // the units may have changed meanwhile
    const TSelectCriteria criteria = Criteria();
    const TSelectFormats formats = Formats();
    // A bound that cannot be read or that no dive can reach is refused before anything changes: the
    // selection stays.
    if (const auto refusal = SelectionRefusal(criteria, formats)) {
        m_data.Context.Prompts().beep(platform::Beep::Error);
        m_data.Context.Prompts().error(*refusal);
        // Refused before OnClearMarks or the filter change: marks, filter and fields stay as they
        // were.
        return;
    }
    if (OnClearMarks)
        OnClearMarks();
    // One date for both calls, so the shown criteria and the clause agree even across midnight.
    const QDate today = QDate::currentDate();
    // Writes the criteria as searched back into the fields before the clause is built from the
    // unchanged ones.
    ShowSearched(SearchedCriteria(criteria, formats, today));
    const TSelectionClause clause = BuildSelectionClause(criteria, formats, today);
    // Read again also with the criteria in force: another program may have changed the logbook.
    m_data.List.SetDiveFilter(clause.Text, clause.Values, true);
    if (OnSelectAllListed)
        OnSelectAllListed();
    if (OnRefreshStatistics)
        OnRefreshStatistics();
    if (OnRefreshNavigator)
        OnRefreshNavigator();
    // Stored after the filter is set, so what is stored is what was applied.
    StoreFields();
}

void TSelectForm::ShowSearched(const TSelectCriteria& searched) {
    if (searched.Number) {
        // The numbers searched, not picks: an unpicked bound stays the dialog's own.
        const auto& [from, to] = *searched.Number;
        if (from)
            SetOwnChoice(FromNumber, FromNumber->findData(*from));
        if (to)
            SetOwnChoice(ToNumber, ToNumber->findData(*to));
    }
    // References into searched, which outlives the loop.
    const std::tuple<const std::optional<TSelectRange>&, QLineEdit*, QLineEdit*> ranges[] = {
        {searched.Date, FromDate, ToDate},
        {searched.DiveTime, FromImm, ToImm},
        {searched.MaxDepth, FromDepth, ToDepth}};
    for (const auto& [range, from, to] : ranges) {
        if (!range)
            continue;
        from->setText(range->From);
        to->setText(range->To);
    }
}

void TSelectForm::ResetSelection() {
    if (OnInUse)
        OnInUse(false);
    if (OnClearMarks)
        OnClearMarks();
    // An empty clause lists every dive again.
    m_data.List.SetDiveFilter(QString());
    if (OnRefreshStatistics)
        OnRefreshStatistics();
    if (m_fromPrintDialog && isVisible())
        hide();
    if (OnRefreshNavigator)
        OnRefreshNavigator();
}
