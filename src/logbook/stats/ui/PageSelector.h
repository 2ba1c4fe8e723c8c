#pragma once
// Pages chosen by rows of tab-like buttons over a stack: the buttons wrap onto as many rows as the
// width needs (Qt's tab bar scrolls sideways instead), keep the order the pages were added in,
// and exactly one - the current page's - is checked. Thread: UI thread only.

#include <QRect>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

class TPageSelector : public QWidget {
    Q_OBJECT
public:
    explicit TPageSelector(QWidget* parent = nullptr);

    // Adds a page at the end; the first page added becomes the current one.
    int AddPage(QWidget* page, const QString& caption);
    int Count() const { return int(FButtons.size()); }
    int CurrentIndex() const;
    void SetCurrentIndex(int index);
    QWidget* CurrentPage() const;
    // The button that chooses page `index` (null out of range).
    QToolButton* Button(int index) const;
    // The number of button rows at the present width.
    int RowCount() const { return FRows; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The buttons' places in rows within `width` (into `places` when given); returns the height
    // the rows take.
    int layoutButtons(int width, std::vector<QRect>* places, int* rowCount) const;
    // Places the buttons at the present width and the stack below them.
    void arrangeButtons();

    std::vector<QToolButton*> FButtons;
    QButtonGroup* FGroup;
    QStackedWidget* FStack;
    int FRows = 0;
};
