#pragma once
// A one-line label for a text of any length, such as a file name or a folder: it never asks its
// window for more room than a short text needs, shows as much of the text as fits with the middle
// elided, and gives the whole text as its hint.

#include <QLabel>

class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void SetWholeText(const QString& text);
    const QString& WholeText() const { return m_whole; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Elide();
    int Chrome() const;

    QString m_whole;
};
