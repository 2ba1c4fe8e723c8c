/*
 * Builds the import's error messages. EKelpmarkImport carries the text as UTF-8 inside
 * std::runtime_error. TValueName composes the name of a refused value, and the helper functions
 * put the common heading before each detail and quote at most 40 characters of the value.
 */
#include "exchange/uddf/PalmImportError.h"

EKelpmarkImport::EKelpmarkImport(const QString& message)
    : std::runtime_error(message.toUtf8().toStdString()) {}

TValueName TValueName::Attribute(const QString& element, const char* attribute) {
    TValueName name(element);
    name.m_part = QString::fromLatin1(attribute);
    name.m_attribute = true;
    return name;
}

TValueName TValueName::Child(const QString& element, const char* child) {
    TValueName name(element);
    name.m_part = QString::fromLatin1(child);
    return name;
}

TValueName TValueName::Described(const char* what) const {
    TValueName name = *this;
    name.m_what = QString::fromUtf8(what);
    return name;
}

TValueName TValueName::Part(const char* child) const {
    // A name that ends in a child part nests the new child under that part; otherwise the new
    // child goes under the element. For example, Child("birth", "date").Part("year") gives "year"
    // in "date", while Attribute("suit", "index").Part("x") gives "x" in "suit".
    return Child(m_part.isEmpty() || m_attribute ? m_element : m_part, child);
}

QString TValueName::Text() const {
    const auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    QString text;
    if (m_part.isEmpty())
        text = quoted(m_element);
    else if (m_attribute)
        text = QStringLiteral("the attribute %1 of %2").arg(quoted(m_part), quoted(m_element));
    else
        text = QStringLiteral("%1 in %2").arg(quoted(m_part), quoted(m_element));
    // For example, Child("date", "hour").Described("the day") reads: "hour" in "date" (the day).
    return m_what.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(m_what);
}

EKelpmarkImport InvalidPalmLogbook(const QString& detail) {
    return EKelpmarkImport(QStringLiteral("Invalid Roamwise Palm logbook:\r\n") + detail);
}

EKelpmarkImport InvalidPalmValue(const TValueName& name, const QString& value) {
    // The value is cut to 40 characters, so a long text does not flood the message.
    return InvalidPalmLogbook(
        QStringLiteral("The value \"%1\" of %2 is not valid.").arg(value.left(40), name.Text()));
}

EKelpmarkImport OutOfRangePalmValue(const TValueName& name, const QString& value,
                                    const QString& min, const QString& max, const QString& readAs) {
    // readAs appears only when given, as " (read as 27)" after the range.
    const QString read = readAs.isEmpty() ? QString() : QStringLiteral(" (read as %1)").arg(readAs);
    return InvalidPalmLogbook(
        QStringLiteral("The value \"%1\" of %2 is outside the range %3 to %4%5.")
            .arg(value.left(40), name.Text(), min, max, read));
}
