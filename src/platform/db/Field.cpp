/*
 * Implements a field's value access and its text conversion on top of its Dataset. A Field holds
 * no value: every read asks the dataset for the active row (the edit buffer, a view's row or the
 * current row) and takes this field's entry from it, and every write goes back through the
 * dataset's setFieldValue. Text goes through onGetText/onSetText when they are bound, otherwise
 * through defaultText and setDefaultText, which format and parse by the field's type using the
 * default QLocale. DateTime values are doubles whose whole part is shown as a date and whose
 * fraction is shown as a time.
 */
#include "platform/db/Field.h"

#include "platform/db/Dataset.h"
#include "platform/time/DateText.h"
#include "platform/time/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace platform::db {

Field::Field(Dataset& dataset, int index, QString name, FieldType type, int size, bool calculated)
    : m_dataset(dataset), m_index(index), m_name(std::move(name)), m_type(type), m_size(size),
      m_calculated(calculated) {}

// An empty set of valid characters accepts any character.
bool Field::isValidChar(QChar c) const {
    if (m_validChars.isEmpty())
        return true;
    return m_validChars.contains(c);
}

// With no active row or a negative index the value is null, and every accessor and defaultText
// then work on that null.
QVariant Field::value() const {
    auto* row = m_dataset.activeRow();
    return row && m_index >= 0 ? m_dataset.rowValue(*row, *this) : QVariant();
}

// Doubles are rounded to the nearest integer, halves away from zero, instead of being truncated:
// 2.5 gives 3 and -2.5 gives -3.
qint64 Field::asInteger() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

double Field::asFloat() const {
    return value().toDouble();
}

// Among strings, only "true" in any case and "1" count as true; every other string is false.
bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare("true", Qt::CaseInsensitive) == 0 || v.toString() == "1";
    return v.toLongLong() != 0;
}

// Byte arrays are read as UTF-8, and doubles keep 15 significant digits without locale formatting,
// so 0.1 prints as "0.1".
QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Strings become their UTF-8 bytes.
QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Field::setValue(const QVariant& value) {
    m_dataset.setFieldValue(*this, value);
}

QString Field::getText(bool display) const {
    if (onGetText)
        return onGetText(*this, display);
    return defaultText();
}

// Null shows as empty text for every type. For DateTime a display format wins; otherwise 3.0 shows
// only a date, 0.25 only a time, and 3.25 both.
QString Field::defaultText() const {
    const QVariant v = value();
    if (v.isNull())
        return QString();
    const QLocale locale;
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Smallint:
    case FieldType::AutoInc:
        return QString::number(asInteger());
    case FieldType::Float:
        return locale.toString(v.toDouble(), 'g', 15);
    case FieldType::DateTime: {
        const double d = v.toDouble();
        const QDateTime dt = DateTimeOfDay(d);
        if (!m_displayFormat.isEmpty())
            return locale.toString(dt, m_displayFormat);
        if (d == std::trunc(d))
            return ShortDateText(dt.date(), locale);
        if (std::trunc(d) == 0)
            return locale.toString(dt.time(), QLocale::ShortFormat);
        return ShortDateText(dt.date(), locale) + QLatin1Char(' ') +
               locale.toString(dt.time(), QLocale::ShortFormat);
    }
    case FieldType::Boolean:
        return asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return asString();
    }
}

// A bound onSetText takes over entirely: no trimming or type check is done, and the handler must
// call setValue itself.
void Field::setText(const QString& text) {
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    setDefaultText(text);
}

// Text types keep the text untrimmed, so blank text stays a string; every other type is trimmed,
// and blank text stores null. On failure nothing is stored and Error(Usage) naming the display
// label is thrown.
void Field::setDefaultText(const QString& text) {
    const QString t = text.trimmed();
    auto invalid = [this] {
        return Error(Error::Kind::Usage,
                     QStringLiteral("The text is not a valid value for the field '%1'.")
                         .arg(displayLabel()));
    };
    if (m_type == FieldType::Text || m_type == FieldType::Memo || m_type == FieldType::Unknown) {
        setValue(text);
        return;
    }
    if (t.isEmpty()) {
        setValue(QVariant());
        return;
    }
    const QLocale locale;
    bool ok = false;
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Smallint:
    case FieldType::AutoInc: {
        // The locale's form is tried first, with its group separators, then the C form, so "1234"
        // parses in any locale.
        qlonglong n = locale.toLongLong(t, &ok);
        if (!ok)
            n = t.toLongLong(&ok);
        if (!ok)
            throw invalid();
        setValue(n);
        return;
    }
    case FieldType::Float: {
        double d = locale.toDouble(t, &ok);
        if (!ok)
            d = t.toDouble(&ok);
        if (!ok)
            throw invalid();
        setValue(d);
        return;
    }
    case FieldType::Boolean: {
        const QString l = t.toLower();
        if (l == "true" || l == "1" || l == "yes")
            setValue(true);
        else if (l == "false" || l == "0" || l == "no")
            setValue(false);
        else
            throw invalid();
        return;
    }
    case FieldType::DateTime: {
        // A plain number is stored as the day value directly.
        double d = locale.toDouble(t, &ok);
        if (ok) {
            setValue(d);
            return;
        }
        // Formats are tried in order, the display format first, skipping empty ones; for each
        // format a full date-time is tried before a time alone.
        for (const QString& format :
             {m_displayFormat, locale.dateTimeFormat(QLocale::ShortFormat),
              locale.dateFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::ShortFormat)}) {
            if (format.isEmpty())
                continue;
            const QDateTime dt = locale.toDateTime(t, format);
            if (dt.isValid()) {
                setValue(DayOfDateTime(dt));
                return;
            }
            const QTime time = locale.toTime(t, format);
            if (time.isValid()) {
                setValue(time.msecsSinceStartOfDay() / MSecsPerDay);
                return;
            }
        }
        throw invalid();
    }
    // Blob and any other types accept no text.
    default:
        throw invalid();
    }
}

} // namespace platform::db
