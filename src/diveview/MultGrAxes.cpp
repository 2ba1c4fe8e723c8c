// Axes, traces, markers and alarms of the profile chart: their setters and copies.

#include "diveview/MultGr.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

int RoundEven(double x) {
    // Pixel numbers of a deeply zoomed chart lie far outside any picture: held to 2^30 so that
    // they and their sums stay integers.
    constexpr double kFar = 1 << 30;
    // NaN has no order for the clamp below; it maps to pixel 0.
    if (std::isnan(x))
        return 0;
    return int(std::nearbyint(std::clamp(x, -kFar, kFar)));
}

namespace {

// Rewrites Qt's "1.50e+02" as "1.50E+02": an upper-case E, the exponent with at least
// minDigits digits; the general format drops the mantissa's trailing zeros and a plus sign.
QString DelphiExponent(const QString& qt, int minDigits, bool general) {
    // Text without an 'e', such as the fixed notation that 'g' writes for moderate values, passes
    // through unchanged.
    const qsizetype e = qt.indexOf(QLatin1Char('e'));
    if (e < 0)
        return qt;
    QString mantissa = qt.left(e);
    const int exponent = qt.mid(e + 1).toInt();
    // Only the general format trims: "1.500e+20" keeps mantissa "1.5" and, with minDigits 0,
    // becomes "1.5E20"; the exponent format keeps "1.50e+02" as "1.50E+02" with minDigits 2.
    if (general && mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    QString sign = exponent < 0 ? QStringLiteral("-") : general ? QString() : QStringLiteral("+");
    // minDigits is bounded to 0..4, and rightJustified pads but never cuts, so an exponent of 308
    // keeps three digits even with minDigits 2.
    return mantissa + QLatin1Char('E') + sign +
           QString::number(std::abs(exponent)).rightJustified(qBound(0, minDigits, 4), u'0');
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (value == 0)
        value = 0; // no "-0"
    // Precision is pulled into 1..17; seventeen significant digits are enough to write any double.
    precision = qBound(1, precision, 17);
    switch (format) {
    case ffFixed:
        return QString::number(value, 'f', qBound(0, digits, 18));
    case ffExponent:
        return DelphiExponent(QString::number(value, 'e', precision - 1), digits, false);
    case ffNumber: {
        // QLocale::c() omits group separators by default; resetting the options to
        // DefaultNumberOptions turns them on, so 1234.5 with two digits gives "1,234.50".
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        return c.toString(value, 'f', qBound(0, digits, 18));
    }
    case ffGeneral:
    default: {
        // Fixed notation down to 0.00001, where Qt's 'g' already writes an exponent below 0.0001.
        const QString general = QString::number(value, 'g', precision);
        // Only an exponent of exactly -5 is rewritten: "1.5e-05" loses its point to give "15",
        // which follows "0.0000" as "0.000015"; a leading minus is moved in front, giving
        // "-0.000015".
        if (general.endsWith(QLatin1String("e-05"))) {
            QString mantissa = general.left(general.indexOf(QLatin1Char('e')));
            const bool negative = mantissa.startsWith(QLatin1Char('-'));
            mantissa.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
            return (negative ? QStringLiteral("-0.0000") : QStringLiteral("0.0000")) + mantissa;
        }
        // In the general format, digits is the exponent's minimum width, and a sign is written
        // only for a negative exponent.
        return DelphiExponent(general, digits, true);
    }
    }
}

namespace {

// The decimals (0 .. 3) that write x exactly, -1 when three do not.
int ShortDecimals(double x) {
    // Multiplies by 10 at each step and takes the first d at which the value is an integer within
    // a relative 1e-9: 0.25 gives 2, 1/3 gives -1, and 0 gives 0.
    double scaled = std::abs(x);
    for (int d = 0; d <= 3; ++d, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * scaled)
            return d;
    return -1;
}

} // namespace

double GridValue(double min, double step, int j) {
    const double value = min + j * step;
    // Non-finite values and a zero step come back unrounded, since log10 of a zero step gives no
    // decimal count.
    if (!std::isfinite(value) || !std::isfinite(step) || step == 0)
        return value;
    // Example 10 .. 20 in 7 steps: the step 1.428571… needs more than three decimals, its log10
    // floors to 0, so decimals is 1; min 10 needs none; j = 1 gives 11.428…, rounded to 11.4.
    int decimals = ShortDecimals(step);
    if (decimals < 0)
        decimals = std::max(1 - int(std::floor(std::log10(std::abs(step)))), 0);
    decimals = std::max(decimals, ShortDecimals(min));
    const double scale = std::pow(10.0, decimals);
    // Past 15 significant digits there is nothing left to round away.
    if (decimals > 15 || std::abs(value) * scale > 1e15)
        return value;
    return std::round(value * scale) / scale;
}

TAxis::TAxis(TMultGraph* graph, const QString& caption) : FGraph(graph), FCaption(caption) {}

// These setters go through store, so an equal value is ignored, and changed is emitted only when
// there is no graph or AutoUpdate is on.
void TAxis::SetCaption(const QString& value) {
    store(FCaption, value);
}
void TAxis::SetMin(double value) {
    store(FMin, value);
}
void TAxis::SetMax(double value) {
    store(FMax, value);
}
void TAxis::SetAxisUnit(const QString& value) {
    store(FAxisUnit, value);
}
void TAxis::SetPrecision(int value) {
    store(FPrecision, value);
}
void TAxis::SetDigits(int value) {
    store(FDigits, value);
}

// The unit follows the number directly; no space is added here.
QString TAxis::Label(double value) const {
    return FloatToStrF(value, FFormat, FPrecision, FDigits) + FAxisUnit;
}

// Unlike the store-based setters, this emits changed on every real change, whatever AutoUpdate is.
void TXAxis::SetVisible(TVisibleSetXAxis value) {
    if (FVisible == value)
        return;
    FVisible = value;
    Changed();
}

// Each setter reports on its own, so one copy can emit changed several times; SetFormat emits
// nothing.
void TXAxis::AssignAxis(const TXAxis& source) {
    SetMin(source.Min());
    SetMax(source.Max());
    SetAxisUnit(source.AxisUnit());
    SetFormat(source.Format());
    SetPrecision(source.Precision());
    SetDigits(source.Digits());
    SetCaption(source.Caption());
    SetVisible(source.Visible());
}

void TTrace::SetVisible(TVisibleSetTrace value) {
    store(FVisible, value);
}

// Setters built by this macro emit changed on every real change and, unlike store, do not check
// AutoUpdate.
#define FL_FIRE_ON_CHANGE(setter, field, type)                                                     \
    void TTrace::setter(type value) {                                                              \
        if (field == value)                                                                        \
            return;                                                                                \
        field = value;                                                                             \
        Changed();                                                                                 \
    }
FL_FIRE_ON_CHANGE(SetTAlignment, FAlignment, TLeftRight)
FL_FIRE_ON_CHANGE(SetTraceStyle, FTraceStyle, const TPen&)
FL_FIRE_ON_CHANGE(SetTextColor, FTextColor, const QColor&)
FL_FIRE_ON_CHANGE(SetRegularMin, FRegularMin, double)
FL_FIRE_ON_CHANGE(SetRegularMax, FRegularMax, double)
#undef FL_FIRE_ON_CHANGE

void TTrace::AddPoint(double x, double y) {
    X.push_back(x);
    Y.push_back(y);
}

// Leaves a single point at (0, 0) rather than empty arrays, and rearms the length-mismatch log for
// the next data.
void TTrace::ClearValues() {
    X.assign(1, 0.0);
    Y.assign(1, 0.0);
    LengthMismatchLogged = false;
}

// Copies the samples only; AssignTrace copies the axis and style settings.
void TTrace::AssignValues(const TTrace& source) {
    X = source.X;
    Y = source.Y;
    LengthMismatchLogged = false;
}

void TTrace::AssignTrace(const TTrace& source) {
    SetAxisUnit(source.AxisUnit());
    SetCaption(source.Caption());
    SetDigits(source.Digits());
    SetFormat(source.Format());
    SetMax(source.Max());
    SetMin(source.Min());
    SetPrecision(source.Precision());
    SetRegularMax(source.RegularMax());
    SetRegularMin(source.RegularMin());
    SetTAlignment(source.TAlignment());
    SetTextColor(source.TextColor());
    SetTraceStyle(source.TraceStyle());
    SetVisible(source.Visible());
}

// Equal bounds, as with the default 0 and 0, mean that no regular range is set and every value
// counts; otherwise the bounds may come in either order.
bool TTrace::InRegularRange(double y) const {
    if (FRegularMin == FRegularMax)
        return true;
    return y >= std::min(FRegularMin, FRegularMax) && y <= std::max(FRegularMin, FRegularMax);
}

// Equal Min and Max leave y as it is; otherwise y is pulled into the axis range whichever way the
// axis runs, so Min 50, Max 0 and y -3 give 0.
double TTrace::ClampToRange(double y) const {
    if (FMin == FMax)
        return y;
    return std::clamp(y, std::min(FMin, FMax), std::max(FMin, FMax));
}

TAlarms::TAlarms() {
    // Every row starts with ten interval entries of -1.
    for (int i = 0; i < kAlarmRows; ++i) {
        WarningIntervals[i].assign(10, -1.0);
        AlarmIntervals[i].assign(10, -1.0);
    }
    AlarmStyle.color = Qt::red;
    AlarmStyle.width = 3;
    WarnStyle.color = QColor(255, 200, 0);
    WarnStyle.width = 3;
    GridStyle.color = Qt::gray;
}

void TAlarms::AssignIntervals(const TAlarms& source) {
    WarningIntervals = source.WarningIntervals;
    AlarmIntervals = source.AlarmIntervals;
}

// Returns the first row whose icon rectangle strictly contains the point, so the border pixels
// themselves miss; rows with an empty rectangle are skipped; the result is -1 when no row matches.
int TAlarms::RowAt(int x, int y) const {
    for (int i = 0; i < kAlarmRows; ++i) {
        const QRect& r = IconRects[i];
        if (r.isEmpty())
            continue;
        if (x > r.left() && x < r.x() + r.width() && y > r.top() && y < r.y() + r.height())
            return i;
    }
    return -1;
}

// Counts bits 0..9 only; any higher bits of Visible are ignored.
int TAlarms::VisibleRows() const {
    int n = 0;
    for (int i = 0; i < kAlarmRows; ++i)
        n += (Visible >> i) & 1;
    return n;
}
