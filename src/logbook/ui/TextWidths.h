#pragma once
// Widths of texts in one font, each text measured once: the dive table widens its columns to the
// rows in view at every scroll, and shaping the same cell texts again costs a page a frame.
// UI thread only.

#include <QFont>
#include <QHash>
#include <QString>

class TTextWidths {
public:
    // The pixels text needs in font, rounded up: the item view cuts a text longer than its room
    // by a fraction of a pixel. A new font forgets the widths of the old.
    int Width(const QFont& font, const QString& text);
    // How many texts are kept: a few screens' worth at the most. Paging through every dive would
    // otherwise keep every text seen, and each doubling of the table would hold up one page.
    qsizetype Kept() const { return m_widths.size(); }
    static constexpr qsizetype MostKept = 8192;

private:
    QFont m_font;
    bool m_measured = false;
    QHash<QString, int> m_widths;
};
