/*
 * Checks a shown Qt window for layout faults by reading geometry, fonts and style metrics from its
 * widgets. A Checker walks the window's visible children once, running text, least-size,
 * row-height and cell checks on each, and keeps the outermost controls to test every pair for
 * overlap. Faults settles pending layouts before a run; FaultsOnEveryPage repeats it for each tab
 * page, and FaultsAtBothSizes repeats that at the frame's smallest size before restoring the first
 * size. ShownWindows watches Show events application-wide and posts a handler call for each new
 * window, closing or rejecting it afterwards, and Unexcused drops faults that a listed prefix
 * names.
 */
#include "support/ui/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace layoutcheck {
namespace {

// A pixel of slack for rounding in the style's arithmetic.
constexpr int Slack = 1;

// The same name appears in fault texts and in shot file names, so two unnamed widgets of one class
// read alike.
QString Name(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                    : w.objectName();
}

// Mnemonic markers are not shown.
QString Shown(QString text) {
    // A doubled ampersand survives the removal of single ones and comes back as one: "Save &&
    // &Quit" becomes "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Multi-line text is as wide as its widest line: "ab\nabcd" measures as "abcd". Empty text
// measures 0.
int TextWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// A number, a time or a measure cut with an ellipsis: a believable other value.
bool ElidedNumber(const QString& text) {
    // The first alternative is a number ending in an ellipsis, such as "12.5…" or "1,500..."; the
    // second starts with one, such as "…45". Blanks around the text are trimmed before matching.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9.,:/ ]*(…|\\.\\.\\.)$|"
                                                          "^(…|\\.\\.\\.)[-+0-9.,:/ ]*[0-9]"));
    return number.match(text.trimmed()).hasMatch();
}

bool Visible(const QWidget& w, const QWidget& window) {
    // isVisible() is true only when the widget and all its ancestors are shown, so a window that
    // is not shown yields no checked widgets and no faults.
    return w.isVisibleTo(&window) && w.isVisible();
}

// Inside a scroll area's content: the content may extend past what the area shows.
bool InScrolledContent(const QWidget& w, const QWidget& window) {
    // Item views are scroll areas too but do not count here, so widgets inside a table are held to
    // the window's bounds.
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            if (!qobject_cast<const QAbstractItemView*>(area))
                return true;
    return false;
}

// A control a person reads or uses; controls inside another control are part of it.
bool IsControl(const QWidget& w) {
    // Plain containers such as frames, group boxes and stacked widgets are not controls, so they
    // take no part in the overlap and place checks.
    return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w) ||
           qobject_cast<const QTabBar*>(&w) || qobject_cast<const QAbstractSlider*>(&w) ||
           qobject_cast<const QProgressBar*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QPlainTextEdit*>(&w);
}

// For example the line edit of an editable combo box or a spin box. This only keeps such parts out
// of the overlap and place checks; the text and size checks still run on them.
bool InsideControl(const QWidget& w, const QWidget& window) {
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (IsControl(*p))
            return true;
    return false;
}

// A document window or a window of its own inside the window is checked on its own.
bool InOtherWindow(const QWidget& w, const QWidget& window) {
    // The walk starts at `w` itself, so a widget that is a window or an MDI child frame is skipped
    // along with everything under it; the checked window is never reached.
    for (const QWidget* p = &w; p && p != &window; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p))
            return true;
    return false;
}

// The widget's own rectangle in the window's coordinates, with no clipping.
QRect InWindow(const QWidget& w, const QWidget& window) {
    return QRect(w.mapTo(&window, QPoint(0, 0)), w.size());
}

// What of the control can be seen: its rectangle cut by each of its parents'.
QRect SeenPart(const QWidget& w, const QWidget& window) {
    // A 200x30 child at 0,0 inside a 150x30 parent gives a seen part of 150x30; a widget wholly
    // scrolled or clipped away gives an empty rectangle.
    QRect seen = InWindow(w, window);
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        seen &= InWindow(*p, window);
    return seen & window.rect();
}

class Checker {
public:
    // Holds a reference to the window, so the window must outlive the checker; the window's name
    // is computed once for all faults.
    Checker(QWidget& window) : m_window(window), m_name(WindowName(window)) {}

    // A label with empty text is left out of the overlap list, and the continue also skips its
    // place check.
    QStringList Run() {
        std::vector<QWidget*> controls;
        for (QWidget* w : m_window.findChildren<QWidget*>()) {
            if (!Visible(*w, m_window) || InOtherWindow(*w, m_window))
                continue;
            CheckText(*w);
            CheckLeastSize(*w);
            CheckRows(*w);
            CheckCells(*w);
            if (IsControl(*w) && !InsideControl(*w, m_window) &&
                !SeenPart(*w, m_window).isEmpty()) {
                if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty())
                    continue;
                controls.push_back(w);
                CheckPlace(*w);
            }
        }
        // Each overlapping pair is reported once, on the control that findChildren listed first.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect both =
                    SeenPart(*controls[i], m_window) & SeenPart(*controls[j], m_window);
                // Overlaps of up to Slack pixels are allowed in either direction: 2x1 px passes,
                // 2x2 px is reported.
                if (both.width() > Slack && both.height() > Slack)
                    Fault(*controls[i], QStringLiteral("lies over %1 (%2 x %3 px)")
                                            .arg(Name(*controls[j]))
                                            .arg(both.width())
                                            .arg(both.height()));
            }
        // Faults come in the order found and may repeat; AddUnique removes repeats when pages are
        // combined.
        return m_faults;
    }

private:
    // Every fault reads "<window> / <control>: <what>", the form Unexcused matches prefixes
    // against.
    void Fault(const QWidget& w, const QString& what) {
        m_faults << QStringLiteral("%1 / %2: %3").arg(m_name, Name(w), what);
    }
    // Reports only when the text needs more than the room plus Slack: needing 101 in 100 passes,
    // needing 102 is reported.
    void Cut(const QWidget& w, const QString& text, int needed, int room) {
        if (needed > room + Slack)
            Fault(w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room));
    }

    // A widget given a least size (a chart, a panel) squeezed below it by a window too small for
    // its layout: what it draws is cut. A widget of the program's own that draws its content
    // (no layout, not a control) may say what it needs in its least size hint instead: drawn
    // smaller its texts shrink past reading.
    void CheckLeastSize(const QWidget& w) {
        // A zero dimension of the least size is not checked. With a least size of 200x100 and a
        // width of 198, 198 + 1 < 200 reports a squeeze.
        QSize least = w.minimumSize();
        if (!IsControl(w) && !w.layout() && w.metaObject()->className()[0] != 'Q')
            least = least.expandedTo(w.minimumSizeHint());
        if ((least.width() > 0 && w.width() + Slack < least.width()) ||
            (least.height() > 0 && w.height() + Slack < least.height()))
            Fault(w, QStringLiteral("is squeezed to %1x%2 below its least size %3x%4")
                         .arg(w.width())
                         .arg(w.height())
                         .arg(least.width())
                         .arg(least.height()));
        else if (!least.isEmpty() && !InScrolledContent(w, m_window)) {
            // Reached only when not squeezed, with both least dimensions positive and outside
            // scrolled content: the widget is then checked for being clipped by its parents or the
            // window.
            const QRect seen = SeenPart(w, m_window);
            const QRect own = InWindow(w, m_window);
            if (seen.width() + Slack < own.width() || seen.height() + Slack < own.height())
                Fault(w, QStringLiteral("shows %1x%2 of its %3x%4")
                             .arg(seen.width())
                             .arg(seen.height())
                             .arg(own.width())
                             .arg(own.height()));
        }
    }

    // Scrolled content may legitimately reach past the area, so it is skipped. Only the direct
    // parent is checked for cutting, and a parent that is the window is left to the first test.
    void CheckPlace(const QWidget& w) {
        if (InScrolledContent(w, m_window))
            return;
        const QRect own = InWindow(w, m_window);
        if (!m_window.rect().contains(own))
            Fault(w, QStringLiteral("lies outside the window (%1,%2 %3x%4 in %5x%6)")
                         .arg(own.x())
                         .arg(own.y())
                         .arg(own.width())
                         .arg(own.height())
                         .arg(m_window.width())
                         .arg(m_window.height()));
        else if (const QWidget* parent = w.parentWidget();
                 parent && parent != &m_window && !parent->rect().contains(w.geometry()))
            Fault(w, QStringLiteral("is cut by %1").arg(Name(*parent)));
    }

    // Only the header's default row height is compared, not rows given their own heights.
    void CheckRows(QWidget& w) {
        auto* view = qobject_cast<QTableView*>(&w);
        if (!view)
            return;
        // With text 16 px high, rows of 32 px are reported and rows of 31 px pass.
        const int row = view->verticalHeader()->defaultSectionSize();
        const int text = view->fontMetrics().height();
        // Rows twice as high as their text show half the rows the grid has room for.
        if (row >= 2 * text)
            Fault(w, QStringLiteral("rows of %1 px for text of %2 px").arg(row).arg(text));
    }

    // A table's cells in view show their whole text: each column wholly in view is as wide as
    // its texts in the rows shown, with the margins the view keeps. One fault per column.
    void CheckCells(QWidget& w) {
        // Needs both a table view and a model; a view without a model is skipped.
        auto* view = qobject_cast<QTableView*>(&w);
        if (!view || !view->model())
            return;
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        // rowAt returns -1 when no row sits at the top of the viewport, as with an empty model.
        const int first = view->rowAt(0);
        if (first < 0)
            return;
        // When the rows end above the viewport's bottom pixel, rowAt there gives -1 and the
        // model's last row is used instead.
        int last = view->rowAt(view->viewport()->height() - 1);
        if (last < 0)
            last = model->rowCount(root) - 1;
        // A focus frame margin of 2 gives 2 * (2 + 1) = 6 px taken from the column for both sides.
        const int margin =
            2 * (w.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // A shown grid line takes 1 px of each column's width.
        const int grid = view->showGrid() ? 1 : 0;
        for (int column = 0; column < model->columnCount(root); ++column) {
            const int at = view->columnViewportPosition(column);
            const int width = view->columnWidth(column);
            if (view->isColumnHidden(column) || width <= 0 || at < 0 ||
                at + width > view->viewport()->width())
                continue; // not wholly in view: scrolled to
            for (int row = first; row <= last; ++row) {
                if (view->isRowHidden(row))
                    continue;
                const QModelIndex index = model->index(row, column, root);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const QVariant font = index.data(Qt::FontRole);
                // A font set by the model for the cell wins; otherwise the view's font measures
                // the text.
                const QFontMetrics fm(font.canConvert<QFont>() ? font.value<QFont>()
                                                               : view->font());
                const int needed = TextWidth(fm, text) + margin;
                // In an 80 px column with a grid and a 6 px margin, text 70 px wide needs 76 and
                // passes; text 75 px wide needs 81 against 79 and is reported.
                if (needed > width - grid + Slack) {
                    Cut(w,
                        QStringLiteral("cell %1 of column %2: %3")
                            .arg(row)
                            .arg(model->headerData(column, Qt::Horizontal).toString(), text),
                        needed, width - grid);
                    break;
                }
            }
        }
    }

    // A combo box shows its current text in its edit field and offers every item in the same
    // place: the widest item fits too. An editable one's text is its line edit's, measured as one.
    void CheckCombo(QComboBox& combo) {
        // The option is filled as the style needs it to place the edit field, so the field's width
        // follows the combo's frame and editability.
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        option.frame = combo.hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, &combo);
        // The style draws the text 1 px in from each side of the field.
        const int room = field.width() - 2;
        const QFontMetrics fm = combo.fontMetrics();
        // An item's icon adds its width plus 4 px of spacing before the text.
        const auto needed = [&](int item) {
            const int icon = combo.itemIcon(item).isNull() ? 0 : combo.iconSize().width() + 4;
            return fm.horizontalAdvance(combo.itemText(item)) + icon;
        };
        // A non-editable combo's shown text is checked for an elided number and for width.
        if (!combo.isEditable() && combo.currentIndex() >= 0) {
            const QString text = combo.currentText();
            if (ElidedNumber(text))
                Fault(combo, QStringLiteral("shows the cut number \"%1\"").arg(text));
            Cut(combo, text, needed(combo.currentIndex()), room);
        }
        // Ties keep the earlier item. An empty combo leaves widest at -1 and nothing more is
        // checked; the current item is not measured twice.
        int widest = -1;
        for (int i = 0; i < combo.count(); ++i)
            if (widest < 0 || needed(i) > needed(widest))
                widest = i;
        if (widest >= 0 && widest != combo.currentIndex())
            Cut(combo, QStringLiteral("item %1").arg(combo.itemText(widest)), needed(widest), room);
    }

    // The branches are tried in order and the first matching kind of widget returns; widgets of no
    // listed kind get no text check.
    void CheckText(QWidget& w) {
        const QFontMetrics fm = w.fontMetrics();
        QStyle* style = w.style();
        if (auto* label = qobject_cast<QLabel*>(&w)) {
            // Rich text, word wrap, or auto format with text that looks rich sends the label to
            // the height check only; width is not measured for it.
            if (label->textFormat() == Qt::RichText || label->wordWrap() ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
                // Wrapped or rich text: the lines it breaks into at its width must fit its height.
                if (label->text().isEmpty() || !label->pixmap().isNull())
                    return;
                // heightForWidth gives the height the label's text takes when laid out at its
                // current width.
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height() + Slack)
                    Fault(w, QStringLiteral("\"%1\" needs %2 px of height at its width, has %3")
                                 .arg(label->text().left(40))
                                 .arg(needed)
                                 .arg(label->height()));
                return;
            }
            // Ampersands are treated as mnemonics only for a label with a buddy; otherwise the
            // text is measured as it stands.
            const QString text = label->buddy() ? Shown(label->text()) : label->text();
            if (text.isEmpty())
                return;
            if (ElidedNumber(text))
                Fault(w, QStringLiteral("shows the cut number \"%1\"").arg(text));
            // The room is the contents rectangle less the label's margin on all four sides.
            const QRect room = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            // A negative indent means the default: half the width of "x" for a framed label, else
            // none.
            const int indent = label->indent() >= 0
                                   ? label->indent()
                                   : (label->frameWidth() > 0 ? fm.horizontalAdvance('x') / 2 : 0);
            Cut(w, text, TextWidth(fm, text), room.width() - indent);
            // With a line height of 16, a descent of 4 and two lines, 32 px fit a room of 27 (27 +
            // 1 + 4 = 32) but not one of 26.
            const int lines = int(text.count(QLatin1Char('\n'))) + 1;
            if (lines * fm.height() > room.height() + Slack + fm.descent())
                Fault(w, QStringLiteral("\"%1\" needs %2 px of height, has %3")
                             .arg(text)
                             .arg(lines * fm.height())
                             .arg(room.height()));
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
            const QString text = edit->displayText();
            if (text.isEmpty())
                return;
            if (ElidedNumber(text))
                Fault(w, QStringLiteral("shows the cut number \"%1\"").arg(text));
            const QMargins tm = edit->textMargins();
            // The frame width counts only for a framed edit, on both sides.
            const int frame = edit->hasFrame()
                                  ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit)
                                  : 0;
            // The line edit keeps 2 px on each side of its text.
            const int room = edit->width() - 2 * frame - tm.left() - tm.right() - 4;
            Cut(w, text, fm.horizontalAdvance(text), room);
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(&w)) {
            CheckCombo(*combo);
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
            const QString text = Shown(button->text());
            if (text.isEmpty())
                return;
            // An icon-only tool button shows no text, so nothing is measured.
            if (qobject_cast<QToolButton*>(&w) &&
                static_cast<QToolButton*>(&w)->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            // An icon adds its width plus 4 px of spacing to the text it shares the button with.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            int room = button->width();
            // Check boxes and radio buttons lose their indicator and its spacing; other buttons
            // lose the button margin and the frame on both sides.
            if (qobject_cast<QCheckBox*>(&w) || qobject_cast<QRadioButton*>(&w))
                room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
            else
                room -= style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w);
            Cut(w, text, TextWidth(fm, text) + icon, room);
            return;
        }
        if (auto* bar = qobject_cast<QTabBar*>(&w)) {
            // Tabs on the left or right run down the bar, so their length is measured along the
            // height.
            const bool vertical =
                bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast ||
                bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast;
            const int space = style->pixelMetric(
                vertical ? QStyle::PM_TabBarTabVSpace : QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QString text = Shown(bar->tabText(i));
                const QRect tab = bar->tabRect(i);
                // A tab outside the bar's rectangle is reported once and not measured further.
                if (!bar->rect().contains(tab)) {
                    Fault(w, QStringLiteral("tab \"%1\" lies beyond the tab row").arg(text));
                    continue;
                }
                const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4;
                // The room is the tab's length less the spacing the style keeps around tab text.
                Cut(w, QStringLiteral("tab %1").arg(text), fm.horizontalAdvance(text) + icon,
                    (vertical ? tab.height() : tab.width()) - space);
            }
            return;
        }
        if (auto* header = qobject_cast<QHeaderView*>(&w)) {
            // Only horizontal headers with a model are checked, since only column titles are
            // compared with section widths.
            if (header->orientation() != Qt::Horizontal)
                return;
            if (!header->model())
                return;
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const QFontMetrics hfm(header->font());
            // A title over a column with selected cells is drawn bold.
            QFont bold = header->font();
            bold.setBold(true);
            const QFontMetrics boldMetrics(bold);
            const auto* view = qobject_cast<const QAbstractItemView*>(header->parentWidget());
            // A section counts as highlighted only when the header highlights sections, its parent
            // is an item view, and that view's selection reaches the column.
            const auto highlighted = [&](int section) {
                return header->highlightSections() && view && view->selectionModel() &&
                       view->selectionModel()->columnIntersectsSelection(section,
                                                                         view->rootIndex());
            };
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const int at = header->sectionViewportPosition(section);
                const int size = header->sectionSize(section);
                // As for cells, a section partly scrolled out of view is skipped.
                if (size <= 0 || at < 0 || at + size > header->viewport()->width())
                    continue; // not wholly in view: scrolled to
                const QString text =
                    header->model()->headerData(section, Qt::Horizontal).toString();
                if (text.isEmpty())
                    continue;
                // A title needs its text plus the header margin on both sides.
                int needed = TextWidth(highlighted(section) ? boldMetrics : hfm, text) + 2 * margin;
                // The sorted column also needs room for the sort mark and one more margin.
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                    needed +=
                        style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
                Cut(w, QStringLiteral("column %1").arg(text), needed, size);
            }
        }
    }

    // Referenced, not owned.
    QWidget& m_window;
    QString m_name;
    QStringList m_faults;
};

// Each round delivers pending layout requests and then other events, which may post new requests;
// three rounds let such follow-up layouts apply before measuring.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// The widget that is resized as a whole: an MDI child's frame, else the window itself.
QWidget& Frame(QWidget& window) {
    // For a window inside an MDI area its sub-window frame is resized and grabbed, not the inner
    // widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        return *sub;
    return window;
}

// With FL_LAYOUT_SHOTS set to a folder, each window is kept there as PNG pictures at each size
// and page checked (tools/guideshots/layoutshots.sh).
void Shot(QWidget& window, const QString& page) {
    // Without the variable no picture is taken. A page suffix "-tabs-2" turns an 800x600 window
    // "Main" into "<folder>/Main-800x600-tabs-2.png".
    const QString folder = qEnvironmentVariable("FL_LAYOUT_SHOTS");
    if (folder.isEmpty())
        return;
    QWidget& frame = Frame(window);
    frame.grab().save(QStringLiteral("%1/%2-%3x%4%5.png")
                          .arg(folder, Name(window))
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(page));
}

// Keeps the first occurrence and the order of `to`.
void AddUnique(QStringList& to, const QStringList& faults) {
    for (const QString& f : faults)
        if (!to.contains(f))
            to << f;
}

} // namespace

// Shares Name, so fault prefixes and this name agree.
QString WindowName(const QWidget& window) {
    return Name(window);
}

// Settling first lets layouts posted by earlier changes take effect before anything is measured.
QStringList Faults(QWidget& window) {
    Settle();
    return Checker(window).Run();
}

// The page shown at the start is checked first; each other visible, enabled tab page is then shown
// in turn. Hidden or disabled tabs are not checked, and tab widgets inside other windows are
// skipped.
QStringList FaultsOnEveryPage(QWidget& window) {
    QStringList all = Faults(window);
    Shot(window, QString());
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window) || InOtherWindow(*tabs, window))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            if (i != shown && tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
                tabs->setCurrentIndex(i);
                AddUnique(all, Faults(window));
                Shot(window, QStringLiteral("-%1-%2").arg(Name(*tabs)).arg(i));
            }
        // Restores each tab widget's page before moving on, and the final Settle lays the restored
        // pages out again.
        tabs->setCurrentIndex(shown);
    }
    Settle();
    return all;
}

// A layout with SetNoConstraint does not enforce its minimum, so its hint is not used. The size is
// at least 1x1.
QSize SmallestSize(const QWidget& window) {
    QWidget& frame = Frame(const_cast<QWidget&>(window));
    QSize smallest = frame.minimumSize();
    if (frame.layout() && frame.layout()->sizeConstraint() != QLayout::SetNoConstraint)
        smallest = smallest.expandedTo(frame.minimumSizeHint());
    return smallest.expandedTo(QSize(1, 1));
}

// Faults at the first size are prefixed with it, e.g. "[800x600] ".
QStringList FaultsAtBothSizes(QWidget& window) {
    QWidget& frame = Frame(window);
    const QSize first = frame.size();
    QStringList all;
    for (const QString& f : FaultsOnEveryPage(window))
        all << QStringLiteral("[%1x%2] %3").arg(first.width()).arg(first.height()).arg(f);
    const QSize smallest = SmallestSize(window);
    // When the smallest size equals the first, the window is checked only once.
    if (smallest != first) {
        frame.resize(smallest);
        Settle();
        // The size read back after resizing, which a window may not take exactly as asked, labels
        // those faults.
        const QSize at = frame.size();
        for (const QString& f : FaultsOnEveryPage(window))
            all << QStringLiteral("[%1x%2] %3").arg(at.width()).arg(at.height()).arg(f);
        // The first size is restored and laid out again even when faults were found.
        frame.resize(first);
        Settle();
    }
    return all;
}

// Each prefix is tried on the fault without its size and on the whole fault, so "Main / table"
// excuses it at any size and "[400x300] Main" only at that size; a fault without "] " is still
// matched in full.
QStringList Unexcused(const QStringList& faults, const QStringList& exceptionPrefixes) {
    QStringList left;
    for (const QString& f : faults) {
        const QString bare =
            f.mid(f.indexOf(QLatin1String("] ")) + 2); // the fault without its size
        const bool excused = std::any_of(
            exceptionPrefixes.begin(), exceptionPrefixes.end(),
            [&](const QString& prefix) { return bare.startsWith(prefix) || f.startsWith(prefix); });
        if (!excused)
            left << f;
    }
    return left;
}

// The filter is installed on the application, so it sees the events of every object while this
// lives.
ShownWindows::ShownWindows(std::function<void(QWidget&)> handle) : m_handle(std::move(handle)) {
    qApp->installEventFilter(this);
}

// Removing the filter stops any further windows being caught; handler calls already posted are
// tied to this object as context.
ShownWindows::~ShownWindows() {
    qApp->removeEventFilter(this);
}

bool ShownWindows::eventFilter(QObject* watched, QEvent* event) {
    // Only a window's own Show counts; pop-ups, tool tips and windows already being handled are
    // ignored.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && !m_handling.contains(w)) {
            // Counted until the posted call runs, which Waiting reports.
            ++m_waiting;
            // Posted: a modal dialog is handled from its own loop once it runs.
            QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(w)] {
                --m_waiting;
                Handle(window);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

// A window hidden, deleted or already in hand by the time the call runs is skipped.
void ShownWindows::Handle(QPointer<QWidget> window) {
    if (!window || !window->isVisible() || m_handling.contains(window.data()))
        return;
    QWidget* handling = window.data();
    // While the handler runs, the window is in m_handling, so showing it again does not post a
    // second call.
    m_handling << handling;
    m_handle(*window);
    m_handling.removeOne(handling);
    // The handler may already have closed or deleted the window; otherwise a dialog is rejected,
    // which ends its modal loop, and any other window is closed.
    if (!window || !window->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window.data()))
        dialog->reject();
    else
        window->close();
}

} // namespace layoutcheck
