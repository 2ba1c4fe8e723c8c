/*
 * Returns the installation id kept in the settings and, when the stored text fails
 * IsInstallationId, makes twelve random digits from the system generator and stores them, so later
 * calls return the same id. CurrentFileStamp adds the local time as a day number and the zone's
 * standard offset as a bias.
 */
#include "exchange/dl7/InstallationId.h"

#include "core/base/Registry.h"
#include "platform/time/DateTime.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>

namespace dl7 {

namespace {

const QString Section = QStringLiteral("\\DL7");
const QString Name = QStringLiteral("InstallationId");
constexpr int Digits = 12;

} // namespace

bool IsInstallationId(const QString& text) {
    return text.size() >= 10 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

QString InstallationId() {
    const QString stored = ReadRegString(Section, Name);
    if (IsInstallationId(stored))
        return stored;
    QString id;
    for (int i = 0; i < Digits; ++i)
        id += QChar(u'0' + char16_t(QRandomGenerator::system()->bounded(10)));
    WriteRegString(Section, Name, id);
    return id;
}

TFileStamp CurrentFileStamp() {
    const QDateTime now = QDateTime::currentDateTime();
    const int standardOffset = QTimeZone::systemTimeZone().standardTimeOffset(now); // seconds
    // Negated and turned into minutes because the bias is what is added to local time to reach
    // UTC: a zone at 3600 seconds ahead of UTC gives -60.
    return {DayOfDateTime(now), -standardOffset / 60, InstallationId()};
}

} // namespace dl7
