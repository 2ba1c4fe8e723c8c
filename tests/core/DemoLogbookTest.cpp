// The demo logbook the build stores (FLIni.cfg): a newcomer's first look shows dives whose stored
// values are what their profiles record.

#include "core/base/AppContext.h"
#include "support/LogbookFixture.h"
#include "support/StoredDiveChecks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(DemoLogbook, EveryDiveStoresWhatItsProfileRecords) {
    TAppContext context; // its units
    QTemporaryDir dir;
    const QString copy = dir.filePath("demo.flb");
    ASSERT_TRUE(QFile::copy(QDir(BinDir()).filePath("FLIni.cfg"), copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::vector<fixtures::TStoredDive> dives = fixtures::StoredDives(copy);
    ASSERT_EQ(dives.size(), 8u);
    for (std::size_t i = 0; i < dives.size(); ++i)
        fixtures::ExpectAgreesWithProfile(dives[i], "demo dive " + std::to_string(i + 1));
}
