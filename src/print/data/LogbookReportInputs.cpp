/*
 * Turns the open logbook's dive list and statistics into plain inputs for the list and statistics
 * reports. ListColumnsOf keeps only the window's columns that have a visible field. ListRows then
 * reads each dive's display text for those columns' field names, passing each through PrintedText.
 * ReadStatistics copies the statistics object's tables into the report input as texts.
 */
#include "print/data/LogbookReportInputs.h"

#include "core/data/DataModul.h"
#include "core/units/UnitTexts.h"
#include "logbook/stats/StatisticPages.h"
#include "platform/db/Field.h"

#include <QFileInfo>

namespace print {

// The file name and the user name are joined with nothing between them.
QString ReportFileLabel(TDiveData& data) {
    return QFileInfo(data.Context.Switches.LogbookFileName).fileName() + data.Tables.GetUserName();
}

namespace {

// Left, and any value the switch does not list, maps to Qt::AlignLeft.
Qt::Alignment AlignmentOf(TColumnAlignment alignment) {
    switch (alignment) {
    case TColumnAlignment::Right:
        return Qt::AlignRight;
    case TColumnAlignment::Centre:
        return Qt::AlignHCenter;
    case TColumnAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

std::vector<ListColumn> ListColumnsOf(const std::vector<TDiveColumn>& columns,
                                      platform::db::Dataset& list, const QFontMetrics& titleFont) {
    std::vector<ListColumn> out;
    for (const TDiveColumn& c : columns) {
        const platform::db::Field* field = list.findField(c.FieldName);
        // A field the list keeps hidden is no column of the window.
        if (!field || !field->isVisible())
            continue;
        ListColumn column;
        column.title = field->displayLabel();
        column.field = c.FieldName;
        column.width = c.Width;
        column.titleTextHeight = titleFont.boundingRect(column.title).height();
        column.alignment = AlignmentOf(c.Alignment);
        // The column's own Visible flag is kept apart from the field's visibility, which was
        // tested above.
        column.visible = c.Visible;
        column.freeText = field->type() == platform::db::FieldType::Text ||
                          field->type() == platform::db::FieldType::Memo;
        out.push_back(column);
    }
    return out;
}

platform::report::ReportRows ListRows(platform::db::Dataset& list, const QStringList& fields) {
    platform::report::ReportRows rows;
    rows.fields = fields;
    // Field positions are looked up once rather than per row. A name the dataset lacks keeps -1
    // and prints an empty text in every row; a name found twice takes its last match.
    std::vector<int> indexes;
    for (const QString& name : fields) {
        int index = -1;
        for (int i = 0; i < list.fieldCount(); ++i)
            if (list.fieldAt(i).name() == name)
                index = i;
        indexes.push_back(index);
    }
    for (int row = 0; row < list.recordCount(); ++row) {
        QStringList texts;
        for (const int index : indexes)
            texts << (index < 0 ? QString()
                                : PrintedText(list.fieldAt(index).name(),
                                              list.valueAt(row, index).isNull(),
                                              list.displayTextAt(row, index)));
        rows.rows.push_back(texts);
    }
    return rows;
}

// Only Immersion and OutTime are treated as times of day. A null one whose shown text is blank or
// only spaces prints NotSetText; every other text prints as shown, so a null Depth shown blank
// stays blank.
QString PrintedText(const QString& field, bool isNull, const QString& shown) {
    const bool timeOfDay = field == QLatin1String("Immersion") || field == QLatin1String("OutTime");
    return timeOfDay && isNull && shown.trimmed().isEmpty() ? NotSetText : shown;
}

void ReadStatistics(TDiveStatistics& statistics, std::uint8_t lengthUnit,
                    StatisticsReportInput& input) {
    for (const TDepthBandRow& row : statistics.DepthTable())
        input.depthRows.push_back(DepthRowTexts(row, lengthUnit));
    for (const TStatAttribute attribute : AllStatAttributes) {
        // operator[] creates the attribute's entry on first use, so every attribute gets a key
        // even with no rows; rows are appended to any already there.
        std::vector<QStringList>& rows = input.counts[StatAttributeName(attribute)];
        for (const TCountRow& row : statistics.CountTable(attribute))
            rows.push_back({row.Text, QString::number(row.DiveCount)});
    }
    input.nitroxCount = QString::number(statistics.NitroxDives());
}

} // namespace print
