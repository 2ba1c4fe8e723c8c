#include "core/store/MarkerRows.h"

#include "core/data/statements/MarkerStatements.h"

#include "core/units/Units.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace {
constexpr int MarkerTextSize = 50;

std::int64_t Second(double minutes) {
    return std::int64_t(std::floor(minutes * 60 + 0.5));
}
} // namespace

int NextMarkerIdx(platform::db::Connection& db, int diveIdx) {
    platform::db::Statement st(db, sql::markers::MaxIdxOfDive);
    st.bind(QStringLiteral(":dive"), diveIdx);
    if (!st.step() || st.isNull(0) || st.integer(0) < 100)
        return 100;
    return int(st.integer(0) + 1);
}

void SaveMarker(platform::db::Connection& db, int DiveIdx, const QString& Text, double Time,
                double Depth, double TimeSpan, double DepthSpan) {
    using platform::db::Statement;
    const QString text = Text.left(MarkerTextSize);
    {
        Statement find(db, sql::markers::OfDive);
        find.bind(QStringLiteral(":dive"), DiveIdx);
        while (find.step()) {
            if (find.isNull(1) || Second(find.real(1)) != Second(Time))
                continue;
            const qint64 row = find.integer(0);
            if (!text.isEmpty()) {
                Statement upd(db, sql::markers::SetText);
                upd.bind(QStringLiteral(":text"), text);
                upd.bind(QStringLiteral(":row"), row);
                upd.execute();
            }
            return;
        }
    }
    const double factor = LengthUnit() == 1 ? MetresPerFoot : 1.0;
    const int idx = NextMarkerIdx(db, DiveIdx);
    Statement add(db, sql::markers::Add);
    add.bind(QStringLiteral(":dive"), DiveIdx);
    add.bind(QStringLiteral(":idx"), idx);
    add.bind(QStringLiteral(":text"),
             text.isEmpty() ? QStringLiteral("Bookmark ") + QString::number(idx - 99) : text);
    add.bind(QStringLiteral(":x"), Time);
    add.bind(QStringLiteral(":y"), Depth * factor);
    add.bind(QStringLiteral(":xc"), Time + TimeSpan / 20);
    add.bind(QStringLiteral(":yc"), (Depth + DepthSpan / 20) * factor);
    add.execute();
}
