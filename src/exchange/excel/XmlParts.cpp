/*
 * Scans XML text into a flat list of elements with their character ranges, and collects range
 * replacements that are applied to that text in one pass. A caller scans a part and finds elements
 * by namespace and name. It then records edits at their Begin, ContentBegin, ContentEnd or End and
 * calls Apply on the same text.
 */
#include "exchange/excel/XmlParts.h"

#include <QXmlStreamReader>
#include <algorithm>

TXmlScan ScanXml(const QString& text, int maxDepth) {
    TXmlScan scan;
    QXmlStreamReader reader(text);
    std::vector<int> open; // indexes of the scanned elements entered, or -1 below maxDepth
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype at = qsizetype(reader.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            const int depth = int(open.size());
            if (depth > maxDepth) {
                // Elements below maxDepth still get a -1 entry, so each end tag pops its own
                // start. With maxDepth 1, a grandchild of the root is skipped.
                open.push_back(-1);
                continue;
            }
            TXmlElement e;
            e.Namespace = reader.namespaceUri().toString();
            e.Name = reader.name().toString();
            e.Prefix = reader.prefix().toString();
            e.Attributes = reader.attributes();
            e.Depth = depth;
            e.Parent = open.empty() ? -1 : open.back();
            // The offset is just past the start tag, which holds no other '<'.
            e.ContentBegin = at;
            e.Begin = text.lastIndexOf(QLatin1Char('<'), at - 1);
            open.push_back(int(scan.Elements.size()));
            scan.Elements.push_back(std::move(e));
        } else if (token == QXmlStreamReader::EndElement) {
            const int index = open.back();
            open.pop_back();
            if (index < 0)
                continue;
            TXmlElement& e = scan.Elements[std::size_t(index)];
            e.End = at;
            // An empty-element tag yields its end token at the same offset as its start, so no
            // content lies between them.
            e.Empty = at == e.ContentBegin;
            e.ContentEnd = e.Empty ? e.ContentBegin : text.lastIndexOf(QLatin1Char('<'), at - 1);
        }
    }
    if (reader.hasError())
        scan.Error = reader.errorString();
    else if (scan.Elements.empty())
        scan.Error = QStringLiteral("no element");
    return scan;
}

void TTextEdits::Replace(qsizetype begin, qsizetype end, const QString& text) {
    m_edits.push_back({begin, end, text});
}

QString TTextEdits::Apply(const QString& original) const {
    std::vector<Edit> edits = m_edits;
    // The sort is stable, so several inserts at one position come out in the order they were
    // recorded.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.Begin < b.Begin; });
    QString out;
    qsizetype length = original.size();
    for (const Edit& e : edits)
        length += e.Text.size();
    out.reserve(length);
    qsizetype last = 0;
    for (const Edit& e : edits) {
        out += QStringView(original).mid(last, e.Begin - last);
        out += e.Text;
        // Text between edits is copied from the original. For example, "abcdef" with Replace(1, 3,
        // "X") and Insert(4, "Y") becomes "aXdYef".
        last = std::max(last, e.End);
    }
    out += QStringView(original).mid(last);
    return out;
}
