/*
 * Tests a SettingsStore that keeps sectioned string settings in an INI file at a path inside a
 * temporary folder. Each test writes through one store and reads back through the same or a second
 * store on that path. It checks lookups, removal and the file's bytes and permission bits. The
 * last test checks that writes made while a Batch is open stay out of the file until the outermost
 * Batch ends, while reads already see them.
 */
#include "platform/settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::settings::SettingsStore;

namespace {
struct SettingsStoreTest : ::testing::Test {
    QTemporaryDir dir;
    // The "sub" folder does not exist yet, so the first successful write shows the store creates
    // missing folders.
    QString path() const { return dir.filePath(QStringLiteral("sub/App.ini")); }
};

// Yields an empty array when the file cannot be opened, so a missing file still compares cleanly.
QByteArray fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(SettingsStoreTest, ValuesRoundTripThroughSectionsAndStayPrivate) {
    SettingsStore store(path());
    // A missing value reads back as false, so value() returns something testable as a bool.
    EXPECT_FALSE(store.value("\\Main", "FileName_Caption"));
    ASSERT_TRUE(store.setValue("\\Main", "FileName_Caption", "/home/u/a, b.flb"));
    // An empty section name addresses the top level of the file.
    ASSERT_TRUE(store.setValue("", "Directory", "/opt/fathomlog/"));
    // Nested sections are written with backslashes, and a key may itself contain '/'.
    ASSERT_TRUE(store.setValue("\\DiveTable\\Columns", "Width/Depth", "40"));

    // A second object on the same file sees the same values.
    SettingsStore other(path());
    EXPECT_EQ(other.value("\\Main", "FileName_Caption"), QString("/home/u/a, b.flb"));
    EXPECT_EQ(other.value("", "Directory"), QString("/opt/fathomlog/"));
    EXPECT_EQ(other.value("\\DiveTable\\Columns", "Width/Depth"), QString("40"));
    // Section lookup is case-sensitive, so "\\main" finds nothing.
    EXPECT_FALSE(other.value("\\main", "FileName_Caption")) << "one canonical spelling";
    EXPECT_EQ(other.childSections("\\DiveTable"), QStringList{"Columns"});
    EXPECT_EQ(other.valueNames("\\DiveTable\\Columns"), QStringList{"Width/Depth"});

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // Only the owner may read and write the file (0600).
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("[Main]")) << ini.constData();
    // Either header form is accepted for the nested section.
    EXPECT_TRUE(ini.contains("[DiveTable]") || ini.contains("[DiveTable/Columns]"));
}

TEST_F(SettingsStoreTest, RemovingASectionTakesItsSubsectionsAndLeavesOthers) {
    SettingsStore store(path());
    store.setValue("\\Main", "A", "1");
    store.setValue("\\Main\\Sub", "B", "2");
    store.setValue("\\Palm", "C", "3");
    ASSERT_TRUE(store.removeSection("\\Main"));
    EXPECT_FALSE(store.sectionExists("\\Main"));
    EXPECT_FALSE(store.value("\\Main\\Sub", "B"));
    EXPECT_EQ(store.value("\\Palm", "C"), QString("3"));
    ASSERT_TRUE(store.removeValue("\\Palm", "C"));
    EXPECT_FALSE(store.contains("\\Palm", "C"));
    store.setValue("", "Root", "x");
    // Removing the empty section clears the values at the top level.
    ASSERT_TRUE(store.removeSection(""));
    EXPECT_FALSE(store.value("", "Root"));
}

TEST_F(SettingsStoreTest, UnwritablePlaceFailsWithoutThrowing) {
    // No folder can be created under /proc, so writes fail and report false without throwing, and
    // nothing is readable afterwards.
    SettingsStore store(QStringLiteral("/proc/fathomlog-none/App.ini"));
    EXPECT_FALSE(store.setValue("\\Main", "A", "1"));
    EXPECT_FALSE(store.value("\\Main", "A"));
}

TEST_F(SettingsStoreTest, ABatchReachesTheFileOnlyWhenTheOutermostBatchEnds) {
    SettingsStore store(path());
    ASSERT_TRUE(store.setValue("\\Main", "Old", "kept"));
    const QByteArray before = fileText(path());
    {
        const SettingsStore::Batch batch(store);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(store.setValue("\\Main", QString("V%1").arg(i), QString::number(i)));
        {
            // The inner Batch and the removal each go through other store objects on the same
            // file. The test expects both to join the change set opened by `batch`, so "Old" is
            // gone for every store but still present in the file.
            const SettingsStore::Batch inner(SettingsStore{path()});
            EXPECT_TRUE(SettingsStore(path()).removeValue("\\Main", "Old"));
        }
        EXPECT_EQ(store.value("\\Main", "V49"), QString("49")) << "reads see the open change set";
        EXPECT_FALSE(SettingsStore(path()).contains("\\Main", "Old"));
        EXPECT_EQ(fileText(path()), before) << "nothing written while the change set is open";
    }
    const QByteArray after = fileText(path());
    EXPECT_TRUE(after.contains("V0=0") && after.contains("V49=49")) << after.constData();
    EXPECT_FALSE(after.contains("Old=")) << after.constData();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The file written when the batch ends keeps mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Outside a batch each write reaches the file at once.
    ASSERT_TRUE(store.setValue("\\Main", "After", "1"));
    EXPECT_TRUE(fileText(path()).contains("After=1"));
}
