#include "exchange/uddf/PalmImportError.h"

EKelpmarkImport::EKelpmarkImport(const QString& message)
    : std::runtime_error(message.toUtf8().toStdString()) {}

EKelpmarkImport InvalidPalmLogbook(const QString& detail) {
    return EKelpmarkImport(QStringLiteral("Invalid Roamwise Palm logbook:\r\n") + detail);
}

EKelpmarkImport InvalidPalmValue(const QString& element, const QString& value) {
    return InvalidPalmLogbook(
        QStringLiteral("The value \"%1\" of \"%2\" is not valid.").arg(value.left(40), element));
}
