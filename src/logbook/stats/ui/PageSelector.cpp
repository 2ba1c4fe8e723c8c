/*
 * Lays out its tool buttons by hand, without a layout. layoutButtons flows the buttons into rows
 * for a given width, and arrangeButtons applies that at the present width and puts the stack below
 * them. A button group keeps the buttons exclusive and sends clicks to SetCurrentIndex, which
 * keeps the checked button and the stack's page together. The size hints report height for width,
 * so the parent can give the wrapped rows room.
 */
#include "logbook/stats/ui/PageSelector.h"

#include <QButtonGroup>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int kGap = 2; // between buttons and between rows
}

TPageSelector::TPageSelector(QWidget* parent)
    : QWidget(parent), FGroup(new QButtonGroup(this)), FStack(new QStackedWidget(this)) {
    FGroup->setExclusive(true);
    connect(FGroup, &QButtonGroup::idClicked, this, &TPageSelector::SetCurrentIndex);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Height depends on width, because narrower widths wrap the buttons onto more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TPageSelector::AddPage(QWidget* page, const QString& caption) {
    // The index serves as both the button's group id and its place in the stack, since both grow
    // by one per page.
    const int index = Count();
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setObjectName(QStringLiteral("Page") + QString::number(index));
    FGroup->addButton(button, index);
    FButtons.push_back(button);
    FStack->addWidget(page);
    if (index == 0)
        button->setChecked(true);
    // Shown explicitly because the button is placed by setGeometry and may be added after the
    // selector is already visible.
    button->show();
    arrangeButtons();
    updateGeometry();
    return index;
}

int TPageSelector::CurrentIndex() const {
    return Count() == 0 ? -1 : FStack->currentIndex();
}

void TPageSelector::SetCurrentIndex(int index) {
    if (index < 0 || index >= Count())
        return;
    // Checked even when the page is already current, so a programmatic change also moves the
    // checked button.
    FButtons[std::size_t(index)]->setChecked(true);
    if (FStack->currentIndex() == index)
        return;
    FStack->setCurrentIndex(index);
    emit currentChanged(index);
}

QWidget* TPageSelector::CurrentPage() const {
    return FStack->currentWidget();
}

QToolButton* TPageSelector::Button(int index) const {
    return index >= 0 && index < Count() ? FButtons[std::size_t(index)] : nullptr;
}

int TPageSelector::layoutButtons(int width, std::vector<QRect>* places, int* rowCount) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int rows = FButtons.empty() ? 0 : 1;
    for (QToolButton* b : FButtons) {
        const QSize size = b->sizeHint();
        // A button wider than the whole width still gets a row of its own.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
            ++rows;
        }
        if (places)
            places->emplace_back(x, y, size.width(), size.height());
        x += size.width() + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    if (rowCount)
        *rowCount = rows;
    // Returns zero with no buttons; otherwise the rows plus one gap below the last. For example,
    // at width 200, three buttons 80 wide and 24 high sit at x 0 and 82 on the first row, the
    // third wraps to y 26, and the result is 52.
    return rows == 0 ? 0 : y + rowHeight + kGap;
}

void TPageSelector::arrangeButtons() {
    std::vector<QRect> places;
    const int top = layoutButtons(width(), &places, &FRows);
    for (std::size_t i = 0; i < places.size(); ++i)
        FButtons[i]->setGeometry(places[i]);
    // The stack takes whatever height is left below the buttons, never a negative one.
    FStack->setGeometry(0, top, width(), std::max(0, height() - top));
}

int TPageSelector::heightForWidth(int width) const {
    // Button rows plus the stack's minimum height.
    return layoutButtons(width, nullptr, nullptr) + FStack->minimumSizeHint().height();
}

QSize TPageSelector::sizeHint() const {
    const QSize stack = FStack->sizeHint();
    return {stack.width(), heightForWidth(stack.width())};
}

QSize TPageSelector::minimumSizeHint() const {
    // The width is at least that of the widest button, so every button fits even when each has a
    // row of its own.
    int widest = 0;
    for (const QToolButton* b : FButtons)
        widest = std::max(widest, b->sizeHint().width());
    const QSize stack = FStack->minimumSizeHint();
    const int w = std::max(widest, stack.width());
    return {w, heightForWidth(w)};
}

void TPageSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeButtons();
}
