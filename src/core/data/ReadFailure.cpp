/*
 * Turns database errors into one user sentence, with a fixed text when a needed part is missing.
 */
#include "core/data/ReadFailure.h"

using platform::db::Error;

QString AsSentence(QString text) {
    // Adds a full stop unless the text already ends in '.', '!' or '?'.
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')) &&
        !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QString ReadFailure(const Error& e) {
    if (e.kind() == Error::Kind::Missing)
        return QStringLiteral("A part of the logbook that this program needs is missing.");
    return AsSentence(e.message());
}
