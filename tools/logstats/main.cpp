// Prints every figure of the statistics window for all dives of a logbook as JSON, by page and
// label, in the units of the user's settings.
//
//   logstats LOGBOOK

#include "args/CommandLine.h"
#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/units/UnitSettings.h"
#include "logbook/stats/StatisticPages.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    toolargs::TCommandLine args(argc, argv,
                                "usage: logstats LOGBOOK\n"
                                "Prints the statistics of all dives of LOGBOOK as JSON.\n",
                                {}, 1, 1);
    if (args.Exit)
        return *args.Exit;
    QCoreApplication app(argc, argv);
    TAppContext context;
    ReadUnitSettings();
    const std::uint8_t lengthUnit = context.Units.LengthUnit;
    try {
        platform::db::Connection db;
        db.open(QString::fromLocal8Bit(args.Files[0].c_str()), DatabasePassword(),
                platform::db::Connection::OpenMode::ReadOnly);
        TDiveStatistics statistics(db, lengthUnit, TKeyCondition{true, {}});
        const QByteArray json =
            QJsonDocument(StatisticsJson(statistics, lengthUnit)).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "logstats: %s\n", e.what());
        return 1;
    }
    return 0;
}
