/*
 * Serialises a laid-out display list into indented JSON, one object per placed item. Each object
 * names the item's kind, gives its rectangle rounded to hundredths of a millimetre, and carries
 * its text and font. Memo items export their wrapped lines rather than their raw text.
 */
#include "platform/report/DisplayListJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace platform::report {

namespace {
double Hundredths(double mm) {
    // For example, 12.3456 mm becomes 1234.56, which rounds to 1235 and gives 12.35.
    return std::round(mm * 100.0) / 100.0;
}
} // namespace

QString ItemKindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Label:
        return QStringLiteral("label");
    case ItemKind::FieldText:
        return QStringLiteral("field");
    case ItemKind::Memo:
        return QStringLiteral("memo");
    case ItemKind::Shape:
        return QStringLiteral("shape");
    case ItemKind::Picture:
        return QStringLiteral("picture");
    case ItemKind::Custom:
        return QStringLiteral("custom");
    }
    // This is reached only when the value lies outside the enumerators, and it yields an empty
    // name.
    return {};
}

QByteArray DisplayListJson(const DisplayList& list) {
    QJsonArray items;
    for (const PlacedItem& item : list.items) {
        // A memo exports the lines the layout wrapped, joined by newlines, so the JSON matches
        // what is painted; other kinds export their text field.
        const QString text =
            item.kind == ItemKind::Memo ? item.lines.join(QLatin1Char('\n')) : item.text;
        items.append(QJsonObject{
            {QStringLiteral("page"), item.page},
            {QStringLiteral("band"), item.band},
            {QStringLiteral("item"), item.item},
            {QStringLiteral("kind"), ItemKindName(item.kind)},
            {QStringLiteral("left"), Hundredths(item.rect.left)},
            {QStringLiteral("top"), Hundredths(item.rect.top)},
            {QStringLiteral("right"), Hundredths(item.rect.right)},
            {QStringLiteral("bottom"), Hundredths(item.rect.bottom)},
            {QStringLiteral("text"), text},
            {QStringLiteral("font"), QJsonObject{{QStringLiteral("face"), item.font.face},
                                                 {QStringLiteral("size"), item.font.size},
                                                 {QStringLiteral("bold"), item.font.bold}}},
        });
    }
    // The result is a top-level array; an empty display list gives an empty array.
    return QJsonDocument(items).toJson(QJsonDocument::Indented);
}

} // namespace platform::report
