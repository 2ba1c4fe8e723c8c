// An existing workbook edited as a package: only the workbook's sheet list, its relationships,
// the content types and the appended styles change; every other part is carried over as stored.
#include "exchange/excel/SheetPlan.h"
#include "exchange/excel/SheetXml.h"
#include "exchange/excel/WorkbookFile.h"
#include "exchange/excel/WorkbookWriters.h"
#include "exchange/excel/XmlParts.h"
#include "exchange/excel/ZipPackage.h"
#include "platform/fileread/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

namespace {

// No workbook of dive sheets comes near this; a larger file is not read into memory.
constexpr qint64 kMaxWorkbookBytes = 512LL * 1024 * 1024;

// Package paths of the parts this code reads or rewrites; the calculation chain is only ever
// removed, never rewritten.
const QString kWorkbook = QStringLiteral("xl/workbook.xml");
const QString kWorkbookRels = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kTypes = QStringLiteral("[Content_Types].xml");
const QString kStyles = QStringLiteral("xl/styles.xml");
const QString kCalcChain = QStringLiteral("xl/calcChain.xml");
// Each sheet added here gets a relationship of this type and a content-type Override of the next
// constant.
const QString kSheetType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
const QString kSheetContent =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelationshipNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelsNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kTypesNs =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");

// Every failure leaves through TWorkbookError. Until autoRemove is switched off near the end of
// UpdateWorkbook, a throw also deletes the temporary copy, so the stored workbook stays as it was.
[[noreturn]] void refuse(const QString& text) {
    throw TWorkbookError(text.toStdString());
}

// Attribute values are always written in double quotes, which toHtmlEscaped escapes along with <,
// > and &.
QString escaped(const QString& s) {
    return s.toHtmlEscaped();
}

// A part of the package as text with its elements down to the depth the writer edits.
struct Part {
    QString Text;
    std::vector<TXmlElement> Elements;
    TTextEdits Edits;

    Part(const QByteArray& bytes, int depth, const QString& ns, const QString& root,
         const QString& name, const QString& fileName)
        : Text(QString::fromUtf8(bytes)) {
        // Callers pass 1 where the edited elements are the root's children, and 2 where they are
        // grandchildren, such as sheet under sheets or xf under cellXfs.
        TXmlScan scan = ScanXml(Text, depth);
        if (!scan.Error.isEmpty() || !scan.Elements.front().Is(ns, root))
            refuse(QStringLiteral("The workbook '%1' cannot be read: its part '%2' is not "
                                  "understood.")
                       .arg(fileName, name));
        Elements = std::move(scan.Elements);
    }
    // Element 0 is the root, which is why callers look up top-level lists with Child(0, …) and
    // Children(0, …).
    const TXmlElement& Root() const { return Elements.front(); }
    // The index of the first child of `parent` of this name; -1 when there is none.
    int Child(int parent, const QString& ns, const QString& name) const {
        // A linear scan matching on the direct parent's index, so an element of the same name
        // nested deeper under another child is not found.
        for (std::size_t i = 0; i < Elements.size(); ++i)
            if (Elements[i].Parent == parent && Elements[i].Is(ns, name))
                return int(i);
        return -1;
    }
    std::vector<int> Children(int parent, const QString& ns, const QString& name) const {
        std::vector<int> out;
        for (std::size_t i = 0; i < Elements.size(); ++i)
            if (Elements[i].Parent == parent && Elements[i].Is(ns, name))
                out.push_back(int(i));
        return out;
    }
    // Offsets always index the text as read: edits are only recorded in Edits and applied in
    // Result. Element indexes and positions therefore stay valid however many edits are queued.
    QString Whole(int index) const {
        const TXmlElement& e = Elements[std::size_t(index)];
        return Text.mid(e.Begin, e.End - e.Begin);
    }
    // Sets the element's content (its start tag optionally replaced), also of an empty one.
    void SetContent(int index, const QString& content, const QString& startTag = {}) {
        const TXmlElement& e = Elements[std::size_t(index)];
        QString open = startTag.isEmpty() ? Text.mid(e.Begin, e.ContentBegin - e.Begin) : startTag;
        if (e.Empty) {
            open = openTag(open);
            Edits.Replace(e.Begin, e.End,
                          open + content + QStringLiteral("</") + e.Qualified(e.Name) +
                              QLatin1Char('>'));
            return;
        }
        if (!startTag.isEmpty())
            Edits.Replace(e.Begin, e.ContentBegin, startTag);
        Edits.Replace(e.ContentBegin, e.ContentEnd, content);
    }
    // New children go at ContentEnd, after the existing ones. An empty element has no such
    // position, so it is filled through SetContent instead.
    void Append(int index, const QString& children, const QString& startTag = {}) {
        const TXmlElement& e = Elements[std::size_t(index)];
        if (e.Empty) {
            SetContent(index, children, startTag);
            return;
        }
        if (!startTag.isEmpty())
            Edits.Replace(e.Begin, e.ContentBegin, openTag(startTag));
        Edits.Insert(e.ContentEnd, children);
    }
    // Only the element's own range is cleared; whitespace around it stays in the text.
    void Remove(int index) {
        const TXmlElement& e = Elements[std::size_t(index)];
        Edits.Replace(e.Begin, e.End, {});
    }
    QByteArray Result() const { return Edits.Apply(Text).toUtf8(); }

    // A start tag as an opening one ("<a/>" becomes "<a>").
    static QString openTag(QString tag) {
        if (tag.endsWith(QLatin1String("/>"))) {
            tag.chop(2);
            tag += QLatin1Char('>');
        }
        return tag;
    }
};

// The start tag of a list element with its count attribute set.
QString withCount(const Part& part, int index, int count) {
    const TXmlElement& e = part.Elements[std::size_t(index)];
    QString open = part.Text.mid(e.Begin, e.ContentBegin - e.Begin);
    static const QRegularExpression countAttr(
        QStringLiteral("\\scount\\s*=\\s*(?:\"[^\"]*\"|'[^']*')"));
    open.remove(countAttr);
    open.chop(open.endsWith(QLatin1String("/>")) ? 2 : 1);
    return open + QStringLiteral(" count=\"%1\">").arg(count);
}

// Adds the dive sheets' cell styles after the workbook's own, whose indexes stay as they are.
TSheetStyles appendStyles(Part& styles, const std::vector<TExcelSheet>& sheets,
                          const QString& fileName) {
    // The distinct format codes of all sheets, in set order. Each one gets a single numFmt and a
    // single xf, which every sheet shares.
    std::set<QString> codes;
    for (const TExcelSheet& s : sheets)
        for (const TExcelColumn& c : s.Columns)
            codes.insert(c.Format);

    // Starts from one past the largest numFmtId on any scanned element, and never below 164. For
    // example, ids 0, 164 and 170 give 171, so no new format collides with an existing one.
    int nextFormat = 164; // first id of custom number formats
    for (const TXmlElement& e : styles.Elements)
        if (e.Attributes.hasAttribute(QStringLiteral("numFmtId")))
            nextFormat = std::max(nextFormat, e.Attribute(QStringLiteral("numFmtId")).toInt() + 1);

    // Both lists must exist, because the new xfs and the new font are appended to them.
    const int fonts = styles.Child(0, kMainNs, QStringLiteral("fonts"));
    const int xfs = styles.Child(0, kMainNs, QStringLiteral("cellXfs"));
    if (fonts < 0 || xfs < 0)
        refuse(QStringLiteral("The workbook '%1' cannot be read: its styles are not understood.")
                   .arg(fileName));
    // New xfs take indexes from xfCount up, and the new font takes index fontCount, which the
    // Model xf names as its fontId. For example, with 2 xfs and 3 codes, Header is 2, Model is 3,
    // the formats are 4 to 6, and the new count is 7.
    const int fontCount = int(styles.Children(fonts, kMainNs, QStringLiteral("font")).size());
    const int xfCount = int(styles.Children(xfs, kMainNs, QStringLiteral("xf")).size());
    const TXmlElement& root = styles.Root();
    // New elements are named through the root's Qualified, so that they match the way the part
    // names its own elements.
    const QString xf = root.Qualified(QStringLiteral("xf"));

    TSheetStyles result;
    QString newFormats, newXfs;
    int xfIndex = xfCount;
    result.Header = xfIndex++;
    newXfs += QStringLiteral("<%1 numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                             "xfId=\"0\" applyAlignment=\"1\"><%2 horizontal=\"right\"/></%1>")
                  .arg(xf, root.Qualified(QStringLiteral("alignment")));
    result.Model = xfIndex++;
    newXfs += QStringLiteral("<%1 numFmtId=\"0\" fontId=\"%2\" fillId=\"0\" borderId=\"0\" "
                             "xfId=\"0\" applyFont=\"1\"/>")
                  .arg(xf)
                  .arg(fontCount);
    for (const QString& code : codes) {
        const int id = nextFormat++;
        newFormats += QStringLiteral("<%1 numFmtId=\"%2\" formatCode=\"%3\"/>")
                          .arg(root.Qualified(QStringLiteral("numFmt")))
                          .arg(id)
                          .arg(escaped(code));
        result.Formats[code] = xfIndex++;
        newXfs += QStringLiteral("<%1 numFmtId=\"%2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
                                 "xfId=\"0\" applyNumberFormat=\"1\"/>")
                      .arg(xf)
                      .arg(id);
    }

    // xfIndex is now one past the last appended xf, so it is the list's new count.
    styles.Append(xfs, newXfs, withCount(styles, xfs, xfIndex));
    // A bold blue font, appended exactly once; its position, fontCount, must equal the fontId
    // written into the Model xf above.
    styles.Append(
        fonts,
        QStringLiteral("<%1><%2/><%3 val=\"11\"/><%4 rgb=\"FF0000FF\"/>"
                       "<%5 val=\"Calibri\"/></%1>")
            .arg(root.Qualified(QStringLiteral("font")), root.Qualified(QStringLiteral("b")),
                 root.Qualified(QStringLiteral("sz")), root.Qualified(QStringLiteral("color")),
                 root.Qualified(QStringLiteral("name"))),
        withCount(styles, fonts, fontCount + 1));
    const int numFmts = styles.Child(0, kMainNs, QStringLiteral("numFmts"));
    if (numFmts < 0) {
        // numFmts is the style sheet's first child.
        const QString list = root.Qualified(QStringLiteral("numFmts"));
        styles.Edits.Insert(
            root.ContentBegin,
            QStringLiteral("<%1 count=\"%2\">%3</%1>").arg(list).arg(codes.size()).arg(newFormats));
    } else {
        // Existing numFmt children plus one per distinct code give the new count.
        const int existing =
            int(styles.Children(numFmts, kMainNs, QStringLiteral("numFmt")).size());
        styles.Append(numFmts, newFormats,
                      withCount(styles, numFmts, existing + int(codes.size())));
    }
    return result;
}

// OriginalIndex is the position in the stored sheet list, or -1 for a sheet that did not take a
// stored one's place. Content is set only for sheets whose part is written in this call.
struct SheetEntry {
    QString Name;
    QString Tag; // the <sheet> element as stored; empty for a new sheet
    QString Rid;
    QString Part; // package path, without leading '/'
    int OriginalIndex = -1;
    const TExcelSheet* Content = nullptr;
};

// An absolute target loses its leading slash; a relative one is resolved against xl/. For example,
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet2.xml" gives
// "xl/worksheets/sheet2.xml".
QString partOfTarget(const QString& target) {
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

// Sets index-valued attributes (localSheetId, activeTab, firstSheet) to the sheets' new places.
QString remapIndexes(const QString& workbook, const std::vector<int>& newIndexOf) {
    static const QRegularExpression re(
        QStringLiteral("(\\s(?:localSheetId|activeTab|firstSheet)\\s*=\\s*[\"'])(\\d+)([\"'])"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(workbook); it.hasNext();) {
        const auto m = it.next();
        const int old = m.captured(2).toInt();
        const int now = old >= 0 && old < int(newIndexOf.size()) ? newIndexOf[std::size_t(old)] : 0;
        out += QStringView(workbook).mid(last, m.capturedStart(2) - last);
        out += QString::number(std::max(now, 0));
        last = m.capturedEnd(2);
    }
    out += QStringView(workbook).mid(last);
    return out;
}

} // namespace

// Judged by the suffix alone, in any letter case; the content is checked later in UpdateWorkbook.
void CheckWorkbookKind(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("xlsm") || suffix == QLatin1String("xltm") ||
        suffix == QLatin1String("xlsb") || suffix == QLatin1String("xls"))
        refuse(QStringLiteral("The workbook '%1' is a macro-enabled, binary or legacy Excel "
                              "workbook. Dives can be exported only into an Excel workbook "
                              "(*.xlsx).")
                   .arg(fileName));
}

// Reads the workbook into memory up to kMaxWorkbookBytes and copies it to a temporary file beside
// it. The package in that copy is then edited, committed and put in place of the original. Until
// then the original is never written.
void UpdateWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets) {
    CheckWorkbookKind(fileName);
    CheckWorkbookWritable(fileName);
    CheckWorkbookNotOpen(fileName);
    const QString real = RealWorkbookPath(fileName);
    const platform::fileread::TFileBytes original =
        platform::fileread::ReadRegularFile(real, kMaxWorkbookBytes);
    if (!original.Ok())
        refuse(QStringLiteral("The workbook '%1' cannot be opened.").arg(fileName));
    const QByteArray& bytes = original.Bytes;
    // A file beginning with these bytes is refused as a legacy workbook before any zip reading.
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0")))
        refuse(QStringLiteral("The workbook '%1' is a legacy Excel workbook. Dives can be "
                              "exported only into an Excel workbook (*.xlsx).")
                   .arg(fileName));

    // Opened with the real path, so the copy is made where the workbook itself lives.
    QTemporaryFile temp;
    OpenWorkbookTemporary(temp, real);
    // Written past Qt's buffer: a refused write (a full disk, a file-size limit) keeps the
    // system's reason, where the buffer's failure says "Unknown error".
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(temp.handle(), bytes.constData() + done, std::size_t(bytes.size() - done));
        // An interrupted write is retried. A write of zero bytes is reported as EIO, since errno
        // then carries no reason.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            refuse(QStringLiteral("The workbook '%1' could not be written (%2).")
                       .arg(fileName, QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO))));
        done += n;
    }
    temp.close();

    TZipPackage package(temp.fileName(), fileName);
    Part types(package.Read(kTypes), 1, kTypesNs, QStringLiteral("Types"), kTypes, fileName);
    // Content types mentioning macroEnabled, or a vbaProject part, mark a workbook with macros.
    if (types.Text.contains(QLatin1String("macroEnabled"), Qt::CaseInsensitive) ||
        package.Has(QStringLiteral("xl/vbaProject.bin")))
        refuse(QStringLiteral("The workbook '%1' holds macros. Dives can be exported only into "
                              "an Excel workbook without macros (*.xlsx).")
                   .arg(fileName));
    Part workbook(package.Read(kWorkbook), 2, kMainNs, QStringLiteral("workbook"), kWorkbook,
                  fileName);
    Part rels(package.Read(kWorkbookRels), 1, kPackageRelsNs, QStringLiteral("Relationships"),
              kWorkbookRels, fileName);
    Part styles(package.Read(kStyles), 2, kMainNs, QStringLiteral("styleSheet"), kStyles, fileName);

    // The sheets as listed, with the parts their relationships name.
    const int sheetList = workbook.Child(0, kMainNs, QStringLiteral("sheets"));
    if (sheetList < 0)
        refuse(QStringLiteral("The workbook '%1' has no sheet list.").arg(fileName));
    // ids gathers every relationship Id, not only those of sheets, so that new rIds collide with
    // none of them.
    std::map<QString, int> relationOf; // Id -> element
    std::set<QString> ids, parts;
    for (const int r : rels.Children(0, kPackageRelsNs, QStringLiteral("Relationship"))) {
        const QString id = rels.Elements[std::size_t(r)].Attribute(QStringLiteral("Id"));
        ids.insert(id);
        relationOf.emplace(id, r);
    }
    // Entries keep the stored order. maxSheetId gathers the highest sheetId so that new sheets are
    // numbered above it.
    std::vector<SheetEntry> entries;
    int maxSheetId = 0;
    for (const int index : workbook.Children(sheetList, kMainNs, QStringLiteral("sheet"))) {
        const TXmlElement& element = workbook.Elements[std::size_t(index)];
        SheetEntry e;
        e.Tag = workbook.Whole(index);
        e.Name = element.Attribute(QStringLiteral("name"));
        e.Rid = element.Attribute(kRelationshipNs, QStringLiteral("id"));
        e.OriginalIndex = int(entries.size());
        maxSheetId = std::max(maxSheetId, element.Attribute(QStringLiteral("sheetId")).toInt());
        // A sheet whose r:id matches no relationship keeps an empty Part.
        const auto r = relationOf.find(e.Rid);
        if (r != relationOf.end())
            e.Part = partOfTarget(
                rels.Elements[std::size_t(r->second)].Attribute(QStringLiteral("Target")));
        parts.insert(e.Part);
        entries.push_back(e);
    }

    // Styles are appended before any sheet XML is produced, since SheetXml needs the new xf
    // indexes.
    const TSheetStyles sheetStyles = appendStyles(styles, sheets, fileName);

    std::vector<SheetEntry> removed;
    QStringList names;
    for (const SheetEntry& e : entries)
        names << e.Name;
    // names is kept in step with entries, so each later dive sheet is planned against the list as
    // it stands after the earlier ones.
    for (const TExcelSheet& s : sheets) {
        const TSheetPlan plan = PlanDiveSheet(names, s.Name, s.DiveNumber, true);
        // A refill reuses the first stored sheet in place: its Tag, Rid and Part stay, and only
        // the name in the tag changes. Its part is then overwritten with the dive's rows, and it
        // is never counted as removed.
        if (plan.Refill) {
            SheetEntry& only = entries.front();
            if (only.Name != s.Name && !only.Tag.isEmpty()) {
                static const QRegularExpression nameRe(
                    QStringLiteral("\\sname\\s*=\\s*(?:\"[^\"]*\"|'[^']*')"));
                only.Tag.replace(nameRe, QStringLiteral(" name=\"%1\"").arg(escaped(s.Name)));
            }
            only.Name = s.Name;
            only.Content = &s;
            names.front() = s.Name;
            continue;
        }
        SheetEntry added;
        added.Name = s.Name;
        added.Content = &s;
        // The new sheet inherits the removed one's OriginalIndex, so an index attribute that named
        // the old sheet follows its replacement. Only stored sheets (non-empty Tag) are recorded
        // for deleting parts; one added earlier in this call simply disappears.
        if (plan.Removed >= 0) {
            const SheetEntry& old = entries[std::size_t(plan.Removed)];
            added.OriginalIndex = old.OriginalIndex;
            if (!old.Tag.isEmpty())
                removed.push_back(old);
            entries.erase(entries.begin() + plan.Removed);
        }
        entries.insert(entries.begin() + plan.InsertAt, added);
        ApplySheetPlan(names, plan, s.Name);
    }

    const TXmlElement& sheetsElement = workbook.Elements[std::size_t(sheetList)];
    QString newRelations, newOverrides;
    // One number serves both the part and the relationship id, and it only moves forward. For
    // example, with sheet1 to sheet3 and rId1 to rId5 taken, the first new sheet gets sheet6.xml
    // and rId6.
    int nextNumber = 1;
    for (SheetEntry& e : entries) {
        // Only sheets added in this call get a new part; stored and refilled sheets keep theirs.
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
        e.Tag = QStringLiteral("<%1 xmlns:r=\"%2\" name=\"%3\" sheetId=\"%4\" r:id=\"%5\"/>")
                    .arg(sheetsElement.Qualified(QStringLiteral("sheet")), kRelationshipNs,
                         escaped(e.Name))
                    .arg(++maxSheetId)
                    .arg(e.Rid);
        // The target is written absolute, with a leading slash, which partOfTarget reads back
        // without the xl/ prefix.
        newRelations += QStringLiteral("<%1 Id=\"%2\" Type=\"%3\" Target=\"/%4\"/>")
                            .arg(rels.Root().Qualified(QStringLiteral("Relationship")), e.Rid,
                                 kSheetType, e.Part);
        newOverrides +=
            QStringLiteral("<%1 PartName=\"/%2\" ContentType=\"%3\"/>")
                .arg(types.Root().Qualified(QStringLiteral("Override")), e.Part, kSheetContent);
    }

    std::set<QString> removedIds, removedParts;
    // The sheet's own relationships part is deleted with it. For example,
    // "xl/worksheets/sheet2.xml" also removes "xl/worksheets/_rels/sheet2.xml.rels". removedParts
    // holds slash-led names, as Override PartNames use.
    for (const SheetEntry& old : removed) {
        removedIds.insert(old.Rid);
        removedParts.insert(QStringLiteral("/") + old.Part);
        package.Remove(old.Part);
        const QFileInfo part(old.Part);
        package.Remove(part.path() + QStringLiteral("/_rels/") + part.fileName() +
                       QStringLiteral(".rels"));
    }
    // The formula cache may name cells of deleted sheets; the reader rebuilds it.
    const bool dropChain = !removed.empty() && package.Has(kCalcChain);
    if (dropChain) {
        package.Remove(kCalcChain);
        removedParts.insert(QStringLiteral("/") + kCalcChain);
    }
    // Drops the relationships of deleted sheets, and the calcChain relationship (matched by its
    // target's ending) when that part was removed.
    for (const int r : rels.Children(0, kPackageRelsNs, QStringLiteral("Relationship"))) {
        const TXmlElement& e = rels.Elements[std::size_t(r)];
        if (removedIds.count(e.Attribute(QStringLiteral("Id"))) ||
            (dropChain &&
             e.Attribute(QStringLiteral("Target")).endsWith(QLatin1String("calcChain.xml"))))
            rels.Remove(r);
    }
    for (const int o : types.Children(0, kTypesNs, QStringLiteral("Override")))
        if (removedParts.count(
                types.Elements[std::size_t(o)].Attribute(QStringLiteral("PartName"))))
            types.Remove(o);
    // New entries go after the kept ones, at the end of each root.
    rels.Append(0, newRelations);
    types.Append(0, newOverrides);

    // The size covers every stored position, including those of removed sheets. A removed sheet's
    // slot that no replacement took stays 0.
    std::vector<int> newIndexOf(entries.size() + removed.size(), 0);
    QString list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].OriginalIndex >= 0)
            newIndexOf[std::size_t(entries[i].OriginalIndex)] = int(i);
        list += entries[i].Tag;
    }
    // The whole sheet list is replaced by the tags in their new order. Index attributes are
    // remapped only after all workbook edits are applied, so they act on the final text.
    workbook.SetContent(sheetList, list);
    const QString workbookText = remapIndexes(workbook.Edits.Apply(workbook.Text), newIndexOf);

    // Only sheets with Content are written; every other sheet part stays as stored.
    for (const SheetEntry& e : entries)
        if (e.Content)
            package.Write(e.Part, SheetXml(*e.Content, sheetStyles));
    package.Write(kWorkbook, workbookText.toUtf8());
    package.Write(kWorkbookRels, rels.Result());
    package.Write(kTypes, types.Result());
    package.Write(kStyles, styles.Result());
    package.Commit();
    CheckWorkbookNotOpen(fileName); // opened meanwhile by another program
    temp.setAutoRemove(false); // from here on the file is the caller's (see PutWorkbookInPlace)
    PutWorkbookInPlace(temp.fileName(), real, fileName);
}
