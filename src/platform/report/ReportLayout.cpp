#include "platform/report/ReportLayout.h"

#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace platform::report {

QString ReportRows::value(int row, const QString& field) const {
    const int column = fields.indexOf(field);
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= rows[static_cast<size_t>(row)].size())
        return {};
    return rows[static_cast<size_t>(row)][column];
}

namespace {

constexpr double kEpsilon = 1e-9;

const Band* FirstEnabled(const ReportDefinition& report, BandKind kind) {
    for (const Band& band : report.bands)
        if (band.kind == kind && band.enabled)
            return &band;
    return nullptr;
}

class Paginator {
public:
    Paginator(const ReportDefinition& report, const ReportRows& rows)
        : report_(report), rows_(rows), title_(FirstEnabled(report, BandKind::Title)),
          header_(FirstEnabled(report, BandKind::PageHeader)),
          footer_(FirstEnabled(report, BandKind::PageFooter)),
          detail_(FirstEnabled(report, BandKind::Detail)) {
        for (const Band& band : report.bands)
            if (band.kind == BandKind::GroupHeader && band.enabled)
                groups_.push_back(&band);
        out_.title = report.title;
        out_.page = report.page;
    }

    DisplayList Run() {
        const int rowCount = static_cast<int>(rows_.rows.size());
        const int row0 = rowCount > 0 ? 0 : -1;
        StartPage(row0);
        if (title_)
            Place(*title_, row0, y_);
        y_ += title_ ? Height(*title_, row0) : 0;
        std::vector<QString> groupValues(groups_.size());
        for (int row = 0; row < rowCount; ++row) {
            bool changed = false;
            for (size_t g = 0; g < groups_.size(); ++g) {
                const QString value = rows_.value(row, groups_[g]->groupField);
                changed = changed || row == 0 || value != groupValues[g];
                groupValues[g] = value;
                if (changed)
                    PlaceBody(*groups_[g], row);
            }
            if (detail_)
                PlaceBody(*detail_, row);
        }
        for (const Band& band : report_.bands)
            if (band.kind == BandKind::Body && band.enabled)
                PlaceBody(band, row0);
        out_.pageCount = page_;
        return std::move(out_);
    }

private:
    double Height(const Band& band, int row) const {
        double height = band.height;
        for (const Printable& item : band.items)
            if (item.enabled && item.kind == ItemKind::Memo)
                height = std::max(height, item.bounds.top + MemoHeight(item, row));
        return height;
    }

    double MemoHeight(const Printable& item, int row) const {
        const double lines = static_cast<double>(MemoLines(item, row).size());
        return std::max(item.bounds.height(), lines * LineHeightMm(item.font));
    }

    QStringList MemoLines(const Printable& item, int row) const {
        return WrapText(item.font, ItemText(item, row), item.bounds.width());
    }

    QString ItemText(const Printable& item, int row) const {
        const bool fromField = item.kind == ItemKind::FieldText ||
                               (item.kind == ItemKind::Memo && !item.field.isEmpty());
        return fromField ? rows_.value(row, item.field) : item.text;
    }

    void StartPage(int row) {
        ++page_;
        const PageGeometry& g = report_.page;
        y_ = g.topMargin;
        bodyOnPage_ = false;
        bodyBottom_ = g.length - g.bottomMargin;
        if (footer_) {
            bodyBottom_ -= footer_->height;
            Place(*footer_, row, bodyBottom_);
        }
        if (header_) {
            Place(*header_, row, y_);
            y_ += Height(*header_, row);
        }
    }

    void PlaceBody(const Band& band, int row) {
        const double height = Height(band, row);
        if (bodyOnPage_ && (band.forceNewPage || y_ + height > bodyBottom_ + kEpsilon))
            StartPage(row);
        Place(band, row, y_);
        y_ += height;
        bodyOnPage_ = true;
    }

    void Place(const Band& band, int row, double top) {
        const double left = report_.page.leftMargin;
        for (const Printable& item : band.items) {
            if (!item.enabled)
                continue;
            PlacedItem placed;
            placed.page = page_;
            placed.band = band.name;
            placed.item = item.name;
            placed.kind = item.kind;
            placed.rect = {left + item.bounds.left, top + item.bounds.top, left + item.bounds.right,
                           top + item.bounds.bottom};
            placed.font = item.font;
            placed.alignment = item.alignment;
            placed.shape = item.shape;
            placed.penWidth = item.penWidth;
            placed.penColor = item.penColor;
            placed.penStyle = item.penStyle;
            placed.brush = item.brush;
            placed.picture = item.picture;
            placed.fit = item.fit;
            placed.custom = item.custom;
            if (item.kind == ItemKind::Label || item.kind == ItemKind::FieldText ||
                item.kind == ItemKind::Memo)
                placed.text = ItemText(item, row);
            if (item.kind == ItemKind::Memo) {
                placed.lines = MemoLines(item, row);
                placed.lineHeight = LineHeightMm(item.font);
                placed.rect.bottom = placed.rect.top + MemoHeight(item, row);
            }
            out_.items.push_back(std::move(placed));
        }
    }

    const ReportDefinition& report_;
    const ReportRows& rows_;
    const Band* title_;
    const Band* header_;
    const Band* footer_;
    const Band* detail_;
    std::vector<const Band*> groups_;
    DisplayList out_;
    int page_ = 0;
    double y_ = 0;
    double bodyBottom_ = 0;
    bool bodyOnPage_ = false;
};

} // namespace

DisplayList LayOut(const ReportDefinition& report, const ReportRows& rows) {
    return Paginator(report, rows).Run();
}

} // namespace platform::report
