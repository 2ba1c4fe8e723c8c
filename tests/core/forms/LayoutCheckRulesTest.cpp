// The layout check's own rules on small windows made for them: what it counts as a fault, and the
// catcher that reaches every window shown, a modal dialog from inside its own loop.

#include "support/ui/FormsTestApp.h"
#include "support/ui/LayoutCheck.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Adds nothing to FormsTest; the tests below only group under this name.
class LayoutCheckRulesTest : public FormsTest {};

// One row of the combo-box table: whether the box is editable, the items it holds, the index made
// current, and the box's width in pixels.
struct ComboCase {
    const char* what;
    bool editable;
    QStringList items;
    int current;
    int width;
    QString fault; // the fault's start after the window's name; empty: none
};

} // namespace

// Each case builds a fresh window holding one combo box named Box. It keeps only the faults about
// Box, each cut to start at "Box:", so a fault "Window / Box: ..." is compared as "Box: ...".
TEST_F(LayoutCheckRulesTest, AComboBoxShowsItsCurrentTextAndItsWidestItemWhole) {
    const QString longItem = QStringLiteral("A value far wider than the field");
    // At width 80, "current text cut" makes the long item current, so the fault quotes the text
    // itself. "another item cut" keeps "1.5" current, so the fault names the long item as "item
    // ...". The editable case checks the prefix only up to the item. With no items, index -1 at
    // width 40 must raise no fault.
    const ComboCase cases[] = {
        {"wide enough", false, {"1.5", "2.0", longItem}, 0, 400, {}},
        {"current text cut", false, {"1.5", longItem}, 1, 80, "Box: \"" + longItem + "\" needs"},
        {"another item cut",
         false,
         {"1.5", longItem},
         0,
         80,
         "Box: \"item " + longItem + "\" needs"},
        {"editable, an item cut", true, {"1.5", longItem}, 0, 80, "Box: \"item " + longItem},
        {"no items", false, {}, -1, 40, {}},
    };
    // A new window for each case keeps one case's widgets and faults out of the next.
    for (const ComboCase& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        auto* combo = new QComboBox(&window);
        combo->setObjectName(QStringLiteral("Box"));
        combo->setEditable(c.editable);
        combo->addItems(c.items);
        combo->setCurrentIndex(c.current);
        // The height comes from the box's own size hint, so only the chosen width can cut its
        // text.
        combo->setGeometry(0, 0, c.width, combo->sizeHint().height());
        // The window is 10 pixels wider than the box, so the box lies wholly inside it.
        window.resize(c.width + 10, 60);
        window.show();
        QStringList faults;
        for (const QString& f : layoutcheck::Faults(window))
            if (f.contains(QLatin1String("/ Box:")))
                faults << f.mid(f.indexOf(QLatin1String("/ ")) + 2);
        // An empty expected fault means Box must raise no fault at all in this case.
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join("\n").toStdString();
        } else {
            // ASSERT stops the test on a wrong count, so faults[0] is never read from an empty
            // list.
            ASSERT_EQ(faults.size(), 1) << c.what << ": " << faults.join("\n").toStdString();
            EXPECT_TRUE(faults[0].startsWith(c.fault)) << c.what << ": " << faults[0].toStdString();
        }
    }
}

// A table's cells in view and its titles, bold over selected rows, show their whole text.
TEST_F(LayoutCheckRulesTest, ATableShowsItsCellsInViewAndItsTitlesWhole) {
    const QString wide = QStringLiteral("2901 psi, a value far wider than its column");
    const QString title = QStringLiteral("Pressure at the start");
    // Each case sets column 1's width (0 means just the title's plain width), the one row holding
    // the wide text, and whether every row is selected.
    struct Case {
        const char* what;
        int width;      // of column 1
        int wideRow;    // the row of the wide text, -1 none
        bool selectAll; // every row selected: the titles bold
        QString fault;  // the fault's start after the window's name; empty: none
    } cases[] = {
        {"wide enough", 400, 0, false, {}},
        {"a cell cut", 60, 0, false, "Grid: \"cell 0 of column " + title + ": " + wide},
        {"a cut cell scrolled out of view", 400, 190, false, {}},
        {"a cut cell out of view, its column narrow", 60, 190, false, {}},
        {"a title cut only when bold", 0, -1, true, "Grid: \"column " + title + "\" needs"},
        {"the same title, nothing selected", 0, -1, false, {}},
    };
    // A fresh window, view and model for each case, so selections and scrolling never carry over.
    for (const Case& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        auto* view = new QTableView(&window);
        view->setObjectName(QStringLiteral("Grid"));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // 200 rows are far more than the 300-pixel-high view shows, so row 190 lies below the
        // visible rows while row 0 is in view.
        QStandardItemModel model(200, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("No"), title});
        for (int row = 0; row < 200; ++row) {
            model.setItem(row, 0, new QStandardItem(QString::number(row)));
            // A wideRow of -1 matches no row, so every cell in column 1 holds "1" and only the
            // title can be cut.
            model.setItem(row, 1, new QStandardItem(row == c.wideRow ? wide : QStringLiteral("1")));
        }
        view->setModel(&model);
        QHeaderView* header = view->horizontalHeader();
        // The header's margin is read from the style for this header, so the plain width below
        // matches how the header lays out its text.
        const int margin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // Just wide enough for the title in the header's own font, not in bold.
        const int plain = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
        // For a width of 0, the column gets exactly the plain title width plus both margins. The
        // title then fits until selecting every row turns it bold.
        view->setColumnWidth(1, c.width ? c.width : plain);
        view->setGeometry(0, 0, 560, 300);
        window.resize(580, 320);
        window.show();
        // The selection comes after show, so the check sees the header as it is drawn with the
        // rows selected.
        if (c.selectAll)
            view->selectAll();
        QStringList faults;
        for (const QString& f : layoutcheck::Faults(window))
            if (f.contains(QLatin1String("/ Grid:")))
                faults << f.mid(f.indexOf(QLatin1String("/ ")) + 2);
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join("\n").toStdString();
        } else {
            ASSERT_EQ(faults.size(), 1) << c.what << ": " << faults.join("\n").toStdString();
            EXPECT_TRUE(faults[0].startsWith(c.fault)) << c.what << ": " << faults[0].toStdString();
        }
    }
}

// The catcher records each window it handles by name, with " modal" added for modal ones. The
// expected list shows each window once, in the order shown: Plain, then the dialog.
TEST_F(LayoutCheckRulesTest, EveryWindowShownIsHandledOnceAndClosedAModalOneFromItsOwnLoop) {
    QStringList handled;
    layoutcheck::ShownWindows shown([&](QWidget& window) {
        handled << window.objectName() + (window.isModal() ? " modal" : "");
    });
    QWidget plain;
    plain.setObjectName(QStringLiteral("Plain"));
    plain.show();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Dialog"));
    // exec runs the dialog's own event loop and only returns once the dialog is closed, so the
    // catcher has to reach it from inside that loop and reject it.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "the catcher answers the dialog";
    // Lets anything still queued for the handled windows run before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.Waiting(), 0);
    EXPECT_FALSE(plain.isVisible()) << "closed once handled";
    EXPECT_EQ(handled, (QStringList{"Plain", "Dialog modal"}));
}
