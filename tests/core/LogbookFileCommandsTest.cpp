// The logbook file commands: New with its replace question, Open (also compressed) with its retry
// loop, Save As a compressed copy, reopening a listed logbook and the forced Save As on closing.

#include "core/data/LogbookFileCommands.h"
#include "core/base/AppContext.h"
#include "core/data/LogbookFileRules.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/lz/LzFile.h"
#include "support/LogbookFixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using platform::Answer;

namespace {

// Each test gets a fresh temporary folder holding an open current.flb. The prompts and dialogs are
// scripted: queued answers are used in order by the command under test. Their recorded requests
// and texts add up across calls within one test.
class LogbookFileCommandsTest : public ::testing::Test {
protected:
    // The folder must be valid before make writes into it. The prompts are cleared only after the
    // logbook opens, so anything recorded during setup never counts toward a test's prompt totals.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        context.Switches.RegistryBaseKey = "Software\\Fathomlog";
        context.SetProgramFolder(BinDir());
        make("current.flb");
        ASSERT_TRUE(data.OpenLogbook(path("current.flb")));
        prompts.clear();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The connection is local to this helper, so it goes out of scope as soon as the file has been
    // made.
    void make(const QString& name) {
        platform::db::Connection db;
        MakeLogbook(path(name), db);
    }
    // An unreadable or missing file yields an empty array, so it compares unequal to real content
    // without stopping the test.
    QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs dialogs;
    // Members are built in declaration order. context takes prompts and dialogs, which already
    // exist; data takes context; and commands takes data, so this order must stay.
    TAppContext context{prompts, dialogs};
    TDiveData data{context};
    TLogbookFileCommands commands{data};
};

// The first choice, taken.2007.flb, is cleaned to taken.flb, which exists, so a yes/no/cancel
// replace question is asked. Cancel brings the dialog back, and the second choice hits the same
// file. No then ends New with current.flb still the logbook. Later, fresh.2007.flb is cleaned to
// fresh.flb, which does not exist, so no question is asked. That cleaned name becomes both
// NewFileName and the open logbook.
TEST_F(LogbookFileCommandsTest, NewAsksAgainAfterCancelAndEndsAfterNo) {
    make("taken.flb");
    dialogs.queuePath(path("taken.2007.flb")); // cleaned to taken.flb, which exists
    prompts.queue(Answer::Cancel);             // replace? Cancel: the dialog again
    dialogs.queuePath(path("taken.flb"));
    prompts.queue(Answer::No); // No: nothing is created
    commands.New();
    // Two dialog requests and two questions show that Cancel loops back to the dialog while No
    // stops New.
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(prompts.texts("yesNoCancel").size(), 2);
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));

    dialogs.queuePath(path("fresh.2007.flb"));
    commands.New();
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("fresh.flb"));
    EXPECT_EQ(commands.NewFileName, path("fresh.flb"));
    EXPECT_TRUE(commands.LogbookOpen());
}

TEST_F(LogbookFileCommandsTest, OpenExpandsACompressedLogbookBesideIt) {
    make("Trip.flb");
    // The plain file is removed after compressing, so the only source Open can read is the
    // compressed copy. Its expansion is then checked against the original size.
    ASSERT_TRUE(platform::lz::CompressFile(path("Trip.flb"), path("Trip.fl_"), nullptr));
    const QByteArray original = bytes(path("Trip.flb"));
    QFile::remove(path("Trip.flb"));
    dialogs.queuePath(path("Trip.fl_"));
    commands.Open();
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("Trip.flb")); // the case is kept
    EXPECT_EQ(bytes(path("Trip.flb")).size(), original.size());

    // Expanding onto the open logbook is refused; it stays open and unchanged.
    dialogs.queuePath(path("Trip.fl_"));
    // The expanded name is now the open logbook, so a second expansion onto it yields exactly one
    // error and leaves it open.
    commands.Open();
    EXPECT_EQ(prompts.texts("error").size(), 1);
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("Trip.flb"));
    EXPECT_TRUE(commands.LogbookOpen());
}

TEST_F(LogbookFileCommandsTest, OpenRetriesUntilCancelThenKeepsTheCurrentLogbook) {
    dialogs.queuePath(path("missing.flb"));
    dialogs.queuePath(path("missing too.flb"));
    dialogs.queueCancel();
    commands.Open();
    // Three requests: two missing files, each sending Open back to the dialog, then the cancel
    // that ends the loop.
    EXPECT_EQ(dialogs.requests().size(), 3u);
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));
    EXPECT_TRUE(commands.LogbookOpen());

    // A damaged compressed file: reported, and the current logbook opened again.
    QFile bad(path("bad.fl_"));
    // These eleven bytes are not a logbook Open can use, so it is expected to fall back to
    // reopening current.flb.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("SZDD\x88\xF0\x27\x33"
              "Ab\x10",
              11);
    bad.close();
    dialogs.queuePath(path("bad.fl_"));
    commands.Open();
    EXPECT_TRUE(commands.LogbookOpen());
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));
}

TEST_F(LogbookFileCommandsTest, OpenEndsWithNoLogbookWhenTheCurrentOneFailsToo) {
    make("other.flb");
    dialogs.queuePath(path("other.flb"));
    commands.Open();
    // other.flb becomes current and is then closed and deleted, so falling back to it must also
    // fail.
    ASSERT_EQ(AppContext().Switches.LogbookFileName, path("other.flb"));
    // The current logbook disappears; the chosen one does not exist.
    data.CloseDatasets();
    data.Connection.close();
    QFile::remove(path("other.flb"));
    dialogs.queuePath(path("missing.flb"));
    dialogs.queueCancel();
    // The flag starts true, so only an emitted false can satisfy the final check.
    bool lastState = true;
    QObject::connect(&commands, &TLogbookFileCommands::logbookStateChanged,
                     [&](bool open) { lastState = open; });
    commands.Open();
    // The count is cumulative: the earlier open of other.flb, then missing.flb, then the cancel.
    EXPECT_EQ(dialogs.requests().size(), 3u); // no endless loop
    EXPECT_FALSE(lastState);
    EXPECT_FALSE(commands.LogbookOpen());
}

TEST_F(LogbookFileCommandsTest, SaveAsCompressedWritesACopyAndReopens) {
    dialogs.queuePath(path("copy.2007.fl_"));
    int busy = 0;
    // An on signal adds 1 and an off signal adds 10, so one of each gives 11.
    QObject::connect(&commands, &TLogbookFileCommands::busyChanged,
                     [&](bool on) { busy += on ? 1 : 10; });
    commands.SaveAs();
    EXPECT_EQ(busy, 11);
    // The dialog starts at the open logbook's name without its extension and must confirm
    // overwrites.
    EXPECT_EQ(dialogs.requests().back().options.fileName, path("current"));
    EXPECT_TRUE(dialogs.requests().back().options.confirmOverwrite);
    ASSERT_TRUE(QFileInfo::exists(path("copy.fl_")));
    EXPECT_EQ(platform::lz::ExpandedName(path("copy.fl_")), path("copy.flb"));
    // Expanding the copy and comparing it byte for byte with current.flb proves the written copy
    // is complete. The unchanged logbook name shows that a compressed Save As does not switch to
    // the copy.
    ASSERT_TRUE(platform::lz::ExpandFile(path("copy.fl_"), path("back.flb"), nullptr));
    EXPECT_EQ(bytes(path("back.flb")), bytes(path("current.flb")));
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));
    EXPECT_TRUE(commands.LogbookOpen());

    // A folder that cannot be written: reported, nothing left behind, the logbook open again.
    dialogs.queuePath(path("nowhere/copy.fl_"));
    commands.SaveAs();
    EXPECT_EQ(prompts.texts("error").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
    EXPECT_TRUE(commands.LogbookOpen());
}

TEST_F(LogbookFileCommandsTest, SaveAsTypeDecidesForABareName) {
    // With a bare name, the type index queued alongside the path picks the extension. Here 2 gives
    // packed.fl_, and later 1 gives plain.flb.
    dialogs.queuePath(path("packed"), 2);
    commands.SaveAs();
    ASSERT_TRUE(QFileInfo::exists(path("packed.fl_")));
    EXPECT_FALSE(QFileInfo::exists(path("packed.flb")));
    EXPECT_EQ(platform::lz::ExpandedName(path("packed.fl_")), path("packed.flb"));
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));

    dialogs.queuePath(path("plain"), 1);
    commands.SaveAs();
    // Unlike the compressed copy, a plain Save As switches the open logbook to the new file.
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("plain.flb"));
    EXPECT_TRUE(commands.LogbookOpen());
}

TEST_F(LogbookFileCommandsTest, SaveAsNeverWritesOverAFileUnasked) {
    // The dialog asked about the chosen name only; the cleaned name is another file.
    const struct {
        const char* chosen;
        const char* written;
        Answer answer;
        bool replaced;
    } cases[] = {
        {"old.2007.fl_", "old.fl_", Answer::No, false},
        {"old.2007.flb", "old.flb", Answer::No, false},
        {"old.2007.fl_", "old.fl_", Answer::Yes, true},
        {"old.2007.flb", "old.flb", Answer::Yes, true},
    };
    // Each case fills the cleaned target with "keep" before Save As. Its content must change only
    // on Yes. The question has to name the cleaned file, because the dialog confirmed only the
    // chosen one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Reopened every round, since a plain Save As answered Yes leaves old.flb as the open
        // logbook.
        ASSERT_TRUE(data.OpenLogbook(path("current.flb")));
        QFile f(path(c.written));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        prompts.clear();
        dialogs.queuePath(path(c.chosen));
        prompts.queue(c.answer);
        commands.SaveAs();
        EXPECT_EQ(prompts.texts("yesNo"), QStringList{ReplaceFileQuestion(c.written)});
        EXPECT_EQ(bytes(path(c.written)) != "keep", c.replaced);
        EXPECT_TRUE(commands.LogbookOpen());
    }
}

TEST_F(LogbookFileCommandsTest, CompressedSaveAsOntoTheOpenLogbookIsRefused) {
    make("book.fl_");
    // The open logbook here carries the compressed extension itself. Saving compressed onto that
    // same name gives one error and leaves its bytes unchanged.
    ASSERT_TRUE(data.OpenLogbook(path("book.fl_")));
    const QByteArray before = bytes(path("book.fl_"));
    dialogs.queuePath(path("book.fl_"));
    commands.SaveAs();
    EXPECT_EQ(prompts.texts("error").size(), 1);
    EXPECT_EQ(bytes(path("book.fl_")), before);
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("book.fl_"));
    EXPECT_TRUE(commands.LogbookOpen());
}

// Save As onto the open logbook, by its own name, another spelling of it or a link to it, is
// refused by name: the user was asked to replace it, and nothing happening would pass for done.
TEST_F(LogbookFileCommandsTest, SaveAsOntoTheOpenLogbookIsRefusedByName) {
    // The link makes alias.flb reach the open file under another name. The error must quote the
    // name the user chose; for the cleaned spelling, that is current.flb.
    ASSERT_TRUE(QFile::link(path("current.flb"), path("alias.flb")));
    const QByteArray before = bytes(path("current.flb"));
    const struct {
        const char* chosen;
        const char* named;
    } cases[] = {{"current.flb", "'current.flb'"},
                 {"current.2007.flb", "'current.flb'"},
                 {"alias.flb", "'alias.flb'"}};
    for (const auto& [chosen, named] : cases) {
        SCOPED_TRACE(chosen);
        prompts.clear();
        dialogs.queuePath(path(chosen));
        commands.SaveAs();
        const QStringList errors = prompts.texts("error");
        // On failure, every recorded prompt text is printed, joined by '|', to show what was asked
        // instead.
        ASSERT_EQ(errors.size(), 1) << prompts.texts().join('|').toStdString();
        EXPECT_TRUE(errors[0].contains(named)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("is the open logbook")) << errors[0].toStdString();
        EXPECT_EQ(bytes(path("current.flb")), before);
        EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));
        EXPECT_TRUE(commands.LogbookOpen());
    }
}

TEST_F(LogbookFileCommandsTest, NewAndOpenStartInTheOpenLogbooksFolder) {
    // Not in the program's working folder, which may not even be writable.
    for (auto command : {&TLogbookFileCommands::New, &TLogbookFileCommands::Open}) {
        // Pointers to members run New and Open in turn. Each is cancelled at once, and the one new
        // request must start in the open logbook's folder.
        const std::size_t asked = dialogs.requests().size();
        dialogs.queueCancel();
        (commands.*command)();
        ASSERT_EQ(dialogs.requests().size(), asked + 1);
        EXPECT_EQ(QDir(dialogs.requests().back().options.initialDir), QDir(dir.path()));
    }
}

TEST_F(LogbookFileCommandsTest, ReopenOfAMissingFileKeepsTheCurrentLogbook) {
    // A missing listed file returns false and leaves the current logbook open. Once the file
    // exists, the same call switches to it.
    EXPECT_FALSE(commands.Reopen(path("deleted.flb")));
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("current.flb"));
    EXPECT_TRUE(commands.LogbookOpen());
    make("listed.flb");
    EXPECT_TRUE(commands.Reopen(path("listed.flb")));
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("listed.flb"));
}

TEST_F(LogbookFileCommandsTest, ClosingWithTheDefaultLogbookAsksForAName) {
    // With a named logbook, closing asks nothing. With NoName.flb open, closing shows a save
    // dialog. A cancel there ends that call; a queued name then makes CloseQuery write the logbook
    // as named.flb.
    commands.CloseQuery(); // a named logbook: nothing asked
    EXPECT_TRUE(dialogs.requests().empty());
    make("NoName.flb");
    ASSERT_TRUE(data.OpenLogbook(path("NoName.flb")));
    dialogs.queueCancel();
    commands.CloseQuery();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests().front().kind, "save");
    dialogs.queuePath(path("named.flb"));
    commands.CloseQuery();
    EXPECT_TRUE(QFileInfo::exists(path("named.flb")));
}

} // namespace
