/*
 * Serialises one dive sheet as worksheet XML. Row 1 holds the headers and data starts at row 3,
 * while column G holds the model name in row 1 and the DC number's label and value in rows 3 and
 * 4. Each helper opens a cell element through cell, which leaves the element open for its caller
 * to close.
 */
#include "exchange/excel/SheetXml.h"

#include <QXmlStreamWriter>

// Letters count in bijective base 26. Column 26 gives c = 27, so 'A' is written and c becomes 1,
// which gives another 'A', making "AA"; column 701 gives "ZZ".
QString ColumnName(int column) {
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

namespace {

void cell(QXmlStreamWriter& w, int row, int column, int style) {
    w.writeStartElement(QStringLiteral("c"));
    w.writeAttribute(QStringLiteral("r"), ColumnName(column) + QString::number(row));
    // Style 0 is omitted, since a cell without an s attribute takes index 0.
    if (style)
        w.writeAttribute(QStringLiteral("s"), QString::number(style));
}

void text(QXmlStreamWriter& w, int row, int column, int style, const QString& value) {
    cell(w, row, column, style);
    w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
    w.writeStartElement(QStringLiteral("is"));
    w.writeTextElement(QStringLiteral("t"), value);
    w.writeEndElement();
    w.writeEndElement();
}

void number(QXmlStreamWriter& w, int row, int column, int style, double value) {
    cell(w, row, column, style);
    // Seventeen significant digits let any double read back unchanged.
    w.writeTextElement(QStringLiteral("v"), QString::number(value, 'g', 17));
    w.writeEndElement();
}

} // namespace

QByteArray SheetXml(const TExcelSheet& sheet, const TSheetStyles& styles) {
    constexpr int kInfoColumn = 6; // G
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(
        QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeStartElement(QStringLiteral("sheetData"));

    w.writeStartElement(QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("r"), QStringLiteral("1"));
    for (std::size_t c = 0; c < sheet.Columns.size(); ++c)
        text(w, 1, int(c), styles.Header, sheet.Columns[c].Header);
    // Cells without text pad row 1 out to AlignedHeaders columns, carrying only the header style.
    for (int c = int(sheet.Columns.size()); c < sheet.AlignedHeaders; ++c) {
        cell(w, 1, c, styles.Header);
        w.writeEndElement();
    }
    text(w, 1, kInfoColumn, styles.Model, sheet.ModelName);
    w.writeEndElement();

    std::vector<int> columnStyles;
    for (const TExcelColumn& c : sheet.Columns)
        columnStyles.push_back(styles.Formats.at(c.Format));
    // Rows 3 and 4 are always written, so the DC number's label and value appear even with no
    // data. Two data rows end at row 4, and five end at row 7.
    const std::size_t lastRow = std::max<std::size_t>(sheet.Rows.size() + 2, 4);
    for (std::size_t r = 3; r <= lastRow; ++r) {
        w.writeStartElement(QStringLiteral("row"));
        w.writeAttribute(QStringLiteral("r"), QString::number(r));
        if (r - 3 < sheet.Rows.size()) {
            const std::vector<double>& values = sheet.Rows[r - 3];
            for (std::size_t c = 0; c < values.size(); ++c)
                number(w, int(r), int(c), columnStyles[c], values[c]);
        }
        if (r == 3)
            text(w, 3, kInfoColumn, 0, QStringLiteral("DC Number"));
        else if (r == 4)
            number(w, 4, kInfoColumn, 0, sheet.DcNumber);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}
