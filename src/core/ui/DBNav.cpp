/*
 * Builds a row of tool buttons for the chosen navigator buttons and binds them to a data source.
 * Clicks run through RunCommand and ExecuteNavigatorButton, with OrderDir and ConfirmDelete passed
 * on. NavigatorButtonStates decides which of the moving buttons and Delete are enabled. A
 * database-layer dataset is wrapped in an owned TDatasetNavigatorSource, and its change signals
 * keep the button states current.
 */
#include "core/ui/DBNav.h"

#include "core/base/AppContext.h"

#include "core/shell/ui/RunCommand.h"
#include "core/ui/BtnImages.h"

#include "platform/db/Dataset.h"
#include "platform/dialogs/Prompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
// The three tables are indexed by TNavigateBtn and hold nbCount entries each, in the same order.
const char* const kGlyphs[nbCount] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✕", "↻"};
// The standard icon names of the buttons; the glyph stays as the text beside them.
const char* const kIconNames[nbCount] = {
    "go-first",    "go-previous",         "go-next",       "go-last",      "list-add",
    "list-remove", "document-properties", "document-save", "process-stop", "view-refresh"};
// The buttons' commands as a failure message names them.
const char* const kCommands[nbCount] = {
    "First record",  "Prior record", "Next record", "Last record", "Insert record",
    "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh"};
} // namespace

TDBNavigatorU::TDBNavigatorU(QWidget* parent, std::initializer_list<TNavigateBtn> visible)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DBNavigatorU1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the listed buttons are created; the others stay nullptr in FButtons, which is why every
    // use checks them.
    for (TNavigateBtn b : visible) {
        auto* btn = new QToolButton(this);
        btn->setText(QString::fromUtf8(kGlyphs[b]));
        const QString iconName = QString::fromLatin1(kIconNames[b]);
        if (QIcon::hasThemeIcon(iconName))
            btn->setIcon(ThemeIcon(iconName, -1));
        btn->setAutoRaise(false);
        btn->setMinimumSize(25, 22);
        connect(btn, &QToolButton::clicked, this, [this, b] { BtnClick(b); });
        layout->addWidget(btn);
        FButtons[b] = btn;
    }
    RefreshButtons();
}

void TDBNavigatorU::SetDataSource(TNavigatorDataset* ds) {
    // The connections to a previous dataset are dropped first, so its signals no longer reach this
    // navigator.
    for (auto& c : FWatch)
        disconnect(c);
    FDataSource = ds;
    // An owned wrapper is freed as soon as another source is bound. The dataset overload creates
    // the new wrapper before this call, so the old one is freed only after its replacement exists.
    if (FDatasetSource && ds != FDatasetSource.get())
        FDatasetSource.reset();
    RefreshButtons();
}

void TDBNavigatorU::SetDataSource(platform::db::Dataset* ds, bool canModify) {
    if (!ds) {
        SetDataSource(static_cast<TNavigatorDataset*>(nullptr));
        return;
    }
    auto source = std::make_unique<TDatasetNavigatorSource>(*ds, canModify);
    SetDataSource(source.get());
    FDatasetSource = std::move(source);
    FWatch[0] = connect(ds, &platform::db::Dataset::dataChanged, this,
                        [this](const platform::db::Field* f) {
                            // A signal naming a field is a single value's change and leaves the
                            // button states as they are; only null, a change of the whole record,
                            // refreshes them.
                            if (!f)
                                RefreshButtons();
                        });
    FWatch[1] =
        connect(ds, &platform::db::Dataset::datasetChanged, this, &TDBNavigatorU::RefreshButtons);
    FWatch[2] =
        connect(ds, &platform::db::Dataset::stateChanged, this, &TDBNavigatorU::RefreshButtons);
}

void TDBNavigatorU::SetHint(TNavigateBtn btn, const QString& hint) {
    if (FButtons[btn])
        FButtons[btn]->setToolTip(hint);
}

void TDBNavigatorU::BtnClick(TNavigateBtn btn) {
    const bool done = RunCommand(QString::fromUtf8(kCommands[btn]), [&] {
        // With no active source nothing moves and BeforeAction is not sent, but Click is still
        // emitted.
        if (FDataSource && FDataSource->Active()) {
            emit BeforeAction(btn);
            ExecuteNavigatorButton(*FDataSource, btn, OrderDir, ConfirmDelete, [] {
                return prompts().okCancel(QStringLiteral("Delete record?")) == platform::Answer::Ok;
            });
            RefreshButtons();
        }
        emit Click(btn);
    });
    // When RunCommand returns false the action may have stopped before its own refresh, so the
    // states are set again here.
    if (!done)
        RefreshButtons();
}

void TDBNavigatorU::RefreshButtons() {
    const auto states = NavigatorButtonStates(isEnabled(), FDataSource, OrderDir);
    // Only the moving buttons and Delete change state; the other buttons keep whatever enabling
    // they have.
    for (TNavigateBtn b : {nbFirst, nbPrior, nbNext, nbLast, nbDelete})
        if (FButtons[b])
            FButtons[b]->setEnabled(states[b]);
}

void TDBNavigatorU::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The states depend on isEnabled(), so enabling or disabling the navigator refreshes them.
    if (e->type() == QEvent::EnabledChange)
        RefreshButtons();
}
