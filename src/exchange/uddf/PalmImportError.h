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

// "Invalid Roamwise Palm logbook:" on a line of its own, then `detail`.
EKelpmarkImport InvalidPalmLogbook(const QString& detail);

// The value of an element that does not convert or lies outside its range.
EKelpmarkImport InvalidPalmValue(const QString& element, const QString& value);
