// An existing workbook edited as a package: only the workbook's sheet list, its relationships,
// the content types and the appended styles change; every other part is carried over as stored.
#include "exchange/excel/SheetPlan.h"
#include "exchange/excel/SheetXml.h"
#include "exchange/excel/WorkbookWriters.h"
#include "exchange/excel/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <optional>
#include <set>

namespace {

const QString kWorkbook = QStringLiteral("xl/workbook.xml");
const QString kWorkbookRels = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kTypes = QStringLiteral("[Content_Types].xml");
const QString kStyles = QStringLiteral("xl/styles.xml");
const QString kCalcChain = QStringLiteral("xl/calcChain.xml");
const QString kSheetType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
const QString kSheetContent =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

[[noreturn]] void refuse(const QString& text) {
    throw TWorkbookError(text.toStdString());
}

QString attribute(const QString& tag, const QString& name) {
    const QRegularExpression re(QStringLiteral("\\s") + QRegularExpression::escape(name) +
                                QStringLiteral("\\s*=\\s*\"([^\"]*)\""));
    const auto m = re.match(tag);
    if (!m.hasMatch())
        return {};
    QString v = m.captured(1);
    v.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return v;
}

QString escaped(const QString& s) {
    return s.toHtmlEscaped();
}

// The relationship id attribute of a <sheet> element, whatever its prefix.
QString relationshipId(const QString& tag) {
    static const QRegularExpression re(QStringLiteral("\\s[\\w.-]+:id\\s*=\\s*\"([^\"]*)\""));
    return re.match(tag).captured(1);
}

struct Span {
    qsizetype begin = -1, end = -1; // [begin, end) of the whole element
};

// The first element of this name: its start tag up to its end tag (or the empty tag).
Span element(const QString& xml, const QString& name, qsizetype from = 0) {
    const QRegularExpression open(QStringLiteral("<") + name + QStringLiteral("[\\s/>]"));
    const auto m = open.match(xml, from);
    if (!m.hasMatch())
        return {};
    Span s;
    s.begin = m.capturedStart();
    const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), s.begin);
    if (tagEnd < 0)
        return {};
    if (xml[tagEnd - 1] == QLatin1Char('/')) {
        s.end = tagEnd + 1;
        return s;
    }
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype c = xml.indexOf(close, tagEnd);
    if (c < 0)
        return {};
    s.end = c + close.size();
    return s;
}

int countChildren(const QString& xml, const Span& span, const QString& child) {
    const QRegularExpression re(QStringLiteral("<") + child + QStringLiteral("[\\s/>]"));
    int n = 0;
    for (auto it = re.globalMatch(xml.mid(span.begin, span.end - span.begin)); it.hasNext();
         it.next())
        ++n;
    return n;
}

// Appends children to a list element and sets its count.
void appendChildren(QString& xml, const QString& list, const QString& child,
                    const QString& children, int added) {
    const Span s = element(xml, list);
    if (s.begin < 0)
        refuse(QStringLiteral("The workbook's styles are not understood."));
    const int existing = countChildren(xml, s, child);
    const qsizetype tagEnd = xml.indexOf(QLatin1Char('>'), s.begin);
    QString open = xml.mid(s.begin, tagEnd - s.begin + 1);
    const bool empty = open.endsWith(QLatin1String("/>"));
    if (empty)
        open.chop(2);
    else
        open.chop(1);
    static const QRegularExpression countAttr(QStringLiteral("\\scount\\s*=\\s*\"\\d*\""));
    open.remove(countAttr);
    open += QStringLiteral(" count=\"%1\">").arg(existing + added);
    const QString inner =
        empty ? QString() : xml.mid(tagEnd + 1, s.end - (tagEnd + 1) - (list.size() + 3));
    xml.replace(s.begin, s.end - s.begin,
                open + inner + children + QStringLiteral("</") + list + QLatin1Char('>'));
}

// Adds the dive sheets' cell styles after the workbook's own, whose indexes stay as they are.
TSheetStyles appendStyles(QString& xml, const std::vector<TExcelSheet>& sheets) {
    std::set<QString> codes;
    for (const TExcelSheet& s : sheets)
        for (const TExcelColumn& c : s.Columns)
            codes.insert(c.Format);

    int nextFormat = 164; // first id of custom number formats
    static const QRegularExpression idRe(QStringLiteral("numFmtId\\s*=\\s*\"(\\d+)\""));
    for (auto it = idRe.globalMatch(xml); it.hasNext();)
        nextFormat = std::max(nextFormat, it.next().captured(1).toInt() + 1);

    const Span fonts = element(xml, QStringLiteral("fonts"));
    const Span xfs = element(xml, QStringLiteral("cellXfs"));
    if (fonts.begin < 0 || xfs.begin < 0)
        refuse(QStringLiteral("The workbook's styles are not understood."));
    const int fontIndex = countChildren(xml, fonts, QStringLiteral("font"));
    int xfIndex = countChildren(xml, xfs, QStringLiteral("xf"));

    TSheetStyles styles;
    QString newFormats, newXfs;
    styles.Header = xfIndex++;
    newXfs +=
        QStringLiteral("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                       "applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>");
    styles.Model = xfIndex++;
    newXfs += QStringLiteral("<xf numFmtId=\"0\" fontId=\"%1\" fillId=\"0\" borderId=\"0\" "
                             "xfId=\"0\" applyFont=\"1\"/>")
                  .arg(fontIndex);
    for (const QString& code : codes) {
        const int id = nextFormat++;
        newFormats += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>")
                          .arg(id)
                          .arg(escaped(code));
        styles.Formats[code] = xfIndex++;
        newXfs += QStringLiteral("<xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                                 "xfId=\"0\" applyNumberFormat=\"1\"/>")
                      .arg(id);
    }

    appendChildren(xml, QStringLiteral("cellXfs"), QStringLiteral("xf"), newXfs,
                   2 + int(codes.size()));
    appendChildren(xml, QStringLiteral("fonts"), QStringLiteral("font"),
                   QStringLiteral("<font><b/><sz val=\"11\"/><color rgb=\"FF0000FF\"/>"
                                  "<name val=\"Calibri\"/></font>"),
                   1);
    if (element(xml, QStringLiteral("numFmts")).begin < 0) {
        // numFmts is the style sheet's first child.
        const Span sheet = element(xml, QStringLiteral("styleSheet"));
        const qsizetype at = xml.indexOf(QLatin1Char('>'), sheet.begin) + 1;
        xml.insert(
            at,
            QStringLiteral("<numFmts count=\"%1\">%2</numFmts>").arg(codes.size()).arg(newFormats));
    } else {
        appendChildren(xml, QStringLiteral("numFmts"), QStringLiteral("numFmt"), newFormats,
                       int(codes.size()));
    }
    return styles;
}

struct SheetEntry {
    QString Name;
    QString Tag; // the <sheet> element as stored; empty for a new sheet
    QString Rid;
    QString Part; // package path, without leading '/'
    int OriginalIndex = -1;
    const TExcelSheet* Content = nullptr;
};

QString partOfTarget(const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

void removeTag(QString& xml, const QRegularExpression& re) {
    const auto m = re.match(xml);
    if (m.hasMatch())
        xml.remove(m.capturedStart(), m.capturedLength());
}

void removeRelationship(QString& rels, const QString& id) {
    const QRegularExpression re(QStringLiteral("<Relationship\\s[^>]*Id\\s*=\\s*\"") +
                                QRegularExpression::escape(id) + QStringLiteral("\"[^>]*/>"));
    removeTag(rels, re);
}

void removeOverride(QString& types, const QString& part) {
    const QRegularExpression re(QStringLiteral("<Override\\s[^>]*PartName\\s*=\\s*\"/") +
                                QRegularExpression::escape(part) + QStringLiteral("\"[^>]*/>"));
    removeTag(types, re);
}

void insertBeforeClose(QString& xml, const QString& list, const QString& text) {
    const qsizetype at = xml.lastIndexOf(QStringLiteral("</") + list + QLatin1Char('>'));
    if (at < 0)
        refuse(QStringLiteral("The workbook's package is not understood."));
    xml.insert(at, text);
}

// Sets index-valued attributes (localSheetId, activeTab, firstSheet) to the sheets' new places.
void remapIndexes(QString& workbook, const std::vector<int>& newIndexOf) {
    static const QRegularExpression re(
        QStringLiteral("(\\s(?:localSheetId|activeTab|firstSheet)\\s*=\\s*\")(\\d+)(\")"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(workbook); it.hasNext();) {
        const auto m = it.next();
        const int old = m.captured(2).toInt();
        const int now = old >= 0 && old < int(newIndexOf.size()) ? newIndexOf[std::size_t(old)] : 0;
        out += workbook.mid(last, m.capturedStart(2) - last) + QString::number(std::max(now, 0));
        last = m.capturedEnd(2);
    }
    out += workbook.mid(last);
    workbook = out;
}

} // namespace

void CheckWorkbookKind(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("xlsm") || suffix == QLatin1String("xltm") ||
        suffix == QLatin1String("xlsb") || suffix == QLatin1String("xls"))
        refuse(QStringLiteral("The workbook '%1' is a macro-enabled, binary or legacy Excel "
                              "workbook. Dives can be exported only into an Excel workbook "
                              "(*.xlsx).")
                   .arg(fileName));
}

void UpdateWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets) {
    CheckWorkbookKind(fileName);
    QFile original(fileName);
    if (!original.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("The workbook '%1' cannot be opened.").arg(fileName));
    const QByteArray bytes = original.readAll();
    original.close();
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0")))
        refuse(QStringLiteral("The workbook '%1' is a legacy Excel workbook. Dives can be "
                              "exported only into an Excel workbook (*.xlsx).")
                   .arg(fileName));

    const QFileInfo target(fileName);
    QTemporaryFile temp(
        target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        refuse(QStringLiteral("No file can be written in '%1'.").arg(target.absolutePath()));
    temp.close();

    TZipPackage package(temp.fileName());
    QString types = QString::fromUtf8(package.Read(kTypes));
    if (types.contains(QLatin1String("macroEnabled"), Qt::CaseInsensitive) ||
        package.Has(QStringLiteral("xl/vbaProject.bin")))
        refuse(QStringLiteral("The workbook '%1' holds macros. Dives can be exported only into "
                              "an Excel workbook without macros (*.xlsx).")
                   .arg(fileName));
    QString workbook = QString::fromUtf8(package.Read(kWorkbook));
    QString rels = QString::fromUtf8(package.Read(kWorkbookRels));
    QString styles = QString::fromUtf8(package.Read(kStyles));

    // The sheets as listed, with the parts their relationships name.
    const Span sheetsSpan = element(workbook, QStringLiteral("sheets"));
    if (sheetsSpan.begin < 0)
        refuse(QStringLiteral("The workbook '%1' has no sheet list.").arg(fileName));
    std::vector<SheetEntry> entries;
    std::set<QString> ids, parts;
    int maxSheetId = 0;
    static const QRegularExpression relRe(QStringLiteral("<Relationship\\s[^>]*>"));
    for (auto it = relRe.globalMatch(rels); it.hasNext();) {
        const QString tag = it.next().captured(0);
        ids.insert(attribute(tag, QStringLiteral("Id")));
    }
    static const QRegularExpression sheetRe(QStringLiteral("<sheet\\s[^>]*>"));
    const QString sheetList = workbook.mid(sheetsSpan.begin, sheetsSpan.end - sheetsSpan.begin);
    for (auto it = sheetRe.globalMatch(sheetList); it.hasNext();) {
        SheetEntry e;
        e.Tag = it.next().captured(0);
        e.Name = attribute(e.Tag, QStringLiteral("name"));
        e.Rid = relationshipId(e.Tag);
        e.OriginalIndex = int(entries.size());
        maxSheetId = std::max(maxSheetId, attribute(e.Tag, QStringLiteral("sheetId")).toInt());
        for (auto r = relRe.globalMatch(rels); r.hasNext();) {
            const QString tag = r.next().captured(0);
            if (attribute(tag, QStringLiteral("Id")) == e.Rid)
                e.Part = partOfTarget(attribute(tag, QStringLiteral("Target")));
        }
        parts.insert(e.Part);
        entries.push_back(e);
    }

    const TSheetStyles sheetStyles = appendStyles(styles, sheets);

    std::vector<SheetEntry> removed;
    for (const TExcelSheet& s : sheets) {
        QStringList names;
        for (const SheetEntry& e : entries)
            names << e.Name;
        const TSheetPlan plan = PlanDiveSheet(names, s.Name, s.DiveNumber, true);
        if (plan.Refill) {
            SheetEntry& only = entries.front();
            if (only.Name != s.Name && !only.Tag.isEmpty()) {
                static const QRegularExpression nameRe(
                    QStringLiteral("\\sname\\s*=\\s*\"[^\"]*\""));
                only.Tag.replace(nameRe, QStringLiteral(" name=\"%1\"").arg(escaped(s.Name)));
            }
            only.Name = s.Name;
            only.Content = &s;
            continue;
        }
        SheetEntry added;
        added.Name = s.Name;
        added.Content = &s;
        if (plan.Removed >= 0) {
            const SheetEntry& old = entries[std::size_t(plan.Removed)];
            added.OriginalIndex = old.OriginalIndex;
            if (!old.Tag.isEmpty())
                removed.push_back(old);
            entries.erase(entries.begin() + plan.Removed);
        }
        entries.insert(entries.begin() + plan.InsertAt, added);
    }

    int nextNumber = 1;
    for (SheetEntry& e : entries) {
        if (!e.Tag.isEmpty() || !e.Content)
            continue;
        while (parts.count(QStringLiteral("xl/worksheets/sheet%1.xml").arg(nextNumber)) ||
               package.Has(QStringLiteral("xl/worksheets/sheet%1.xml").arg(nextNumber)) ||
               ids.count(QStringLiteral("rId%1").arg(nextNumber)))
            ++nextNumber;
        e.Part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(nextNumber);
        e.Rid = QStringLiteral("rId%1").arg(nextNumber);
        parts.insert(e.Part);
        ids.insert(e.Rid);
        // The prefix is declared on the element: the workbook may declare it nowhere else.
        e.Tag = QStringLiteral("<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships\" name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>")
                    .arg(escaped(e.Name))
                    .arg(++maxSheetId)
                    .arg(e.Rid);
        insertBeforeClose(rels, QStringLiteral("Relationships"),
                          QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"/%3\"/>")
                              .arg(e.Rid, kSheetType, e.Part));
        insertBeforeClose(types, QStringLiteral("Types"),
                          QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                              .arg(e.Part, kSheetContent));
    }
    for (const SheetEntry& old : removed) {
        removeRelationship(rels, old.Rid);
        removeOverride(types, old.Part);
        package.Remove(old.Part);
        const QFileInfo part(old.Part);
        package.Remove(part.path() + QStringLiteral("/_rels/") + part.fileName() +
                       QStringLiteral(".rels"));
    }

    // The formula cache may name cells of deleted sheets; the reader rebuilds it.
    if (!removed.empty() && package.Has(kCalcChain)) {
        package.Remove(kCalcChain);
        removeOverride(types, kCalcChain);
        static const QRegularExpression chainRe(
            QStringLiteral("<Relationship\\s[^>]*Target\\s*=\\s*\"[^\"]*calcChain.xml\"[^>]*/>"));
        removeTag(rels, chainRe);
    }

    std::vector<int> newIndexOf(entries.size() + removed.size(), 0);
    QString list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].OriginalIndex >= 0)
            newIndexOf[std::size_t(entries[i].OriginalIndex)] = int(i);
        list += entries[i].Tag;
    }
    const qsizetype open = workbook.indexOf(QLatin1Char('>'), sheetsSpan.begin) + 1;
    const qsizetype close = sheetsSpan.end - QStringLiteral("</sheets>").size();
    workbook.replace(open, close - open, list);
    remapIndexes(workbook, newIndexOf);

    for (const SheetEntry& e : entries)
        if (e.Content)
            package.Write(e.Part, SheetXml(*e.Content, sheetStyles));
    package.Write(kWorkbook, workbook.toUtf8());
    package.Write(kWorkbookRels, rels.toUtf8());
    package.Write(kTypes, types.toUtf8());
    package.Write(kStyles, styles.toUtf8());
    package.Commit();
    ReplaceTarget(temp.fileName(), fileName);
}
