#pragma once
// The Roamwise Palm import's own exception: a file that is no Palm logbook, or one whose values
// the logbook cannot take. Its message is what the Import command shows the user.

#include <QString>
#include <stdexcept>

class EKelpmarkImport : public std::runtime_error {
public:
    explicit EKelpmarkImport(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// What a refused value is named by: the element holding it, or the attribute or child of an
// element that holds it, so that the message points at the text at fault.
class TValueName {
public:
    TValueName(const QString& element) : m_element(element) {}
    TValueName(const char* element) : m_element(QString::fromLatin1(element)) {}
    static TValueName Attribute(const QString& element, const char* attribute);
    static TValueName Child(const QString& element, const char* child);
    // The same name with what the value is, for an element whose name alone does not say it.
    TValueName Described(const char* what) const;
    // A child of the element this name ends in ("year" of "date" in "birth": "year" in "date").
    TValueName Part(const char* child) const;

    // "max_depth", the attribute "index" of "suit", "hour" in "time" (quotes included), with the
    // description in parentheses after it.
    QString Text() const;

private:
    QString m_element, m_part, m_what;
    bool m_attribute = false;
};

// "Invalid Roamwise Palm logbook:" on a line of its own, then `detail`.
EKelpmarkImport InvalidPalmLogbook(const QString& detail);

// A value that does not convert or lies outside its range.
EKelpmarkImport InvalidPalmValue(const TValueName& name, const QString& value);

// A value beyond the sensible range of the logbook field it lands in, from `min` to `max`;
// `readAs`, when given, is the value in the unit of the bounds.
EKelpmarkImport OutOfRangePalmValue(const TValueName& name, const QString& value,
                                    const QString& min, const QString& max,
                                    const QString& readAs = {});
