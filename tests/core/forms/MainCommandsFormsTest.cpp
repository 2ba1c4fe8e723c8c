// The main window's logbook file commands and dive commands offscreen: caption and reopen list,
// the dialogs of renumbering, time-zone adjustment and the dive template, delete, the forced Save
// As on closing, and the commands that need a logbook.

#include "MainWindowLogbookFixture.h"
#include "core/base/AppContext.h"
#include "core/ui/AdjustTimeZone.h"
#include "core/ui/DiveTempl.h"
#include "core/ui/Main.h"
#include "core/ui/RenumberDialog.h"
#include "platform/dialogs/FileDialogs.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

class MainCommandsTest : public MainWindowLogbookTest {
protected:
    QStringList reopenItems() const {
        QStringList out;
        for (QAction* a : main->ReopenMenu->actions())
            out << a->text();
        return out;
    }
    // Runs `step` on the modal dialog the next command shows.
    template <class T> void onDialog(std::function<void(T&)> step) {
        QTimer::singleShot(0, [step] {
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()))
                step(*d);
        });
    }

    int storedNumber(int idx) {
        platform::db::Statement s(data->Connection, "SELECT DiveNumber FROM Dives WHERE Idx = :i");
        s.bind("i", idx);
        return s.step() ? int(s.integer(0)) : -1;
    }
};

TEST_F(MainCommandsTest, CaptionAndReopenListFollowTheOpenedLogbooks) {
    EXPECT_TRUE(main->windowTitle().startsWith("a.flb - Fathomlog"))
        << main->windowTitle().toStdString();
    EXPECT_TRUE(main->NewAction->isEnabled() && main->DeleteDiveAction->isEnabled());
    for (int n = 1; n <= 10; ++n) {
        make(QStringLiteral("l%1.flb").arg(n));
        dialogs.queuePath(path(QStringLiteral("l%1.flb").arg(n)));
        main->OpenAction->trigger();
    }
    // Ten logbooks opened after a.flb: a.flb dropped out as the tenth-oldest.
    ASSERT_EQ(main->ReopenMenu->actions().size(), 9);
    EXPECT_EQ(reopenItems().first(), "1. " + path("l9.flb"));
    EXPECT_EQ(reopenItems().last(), "9. " + path("l1.flb"));

    // Entry 3 opened: the left logbook comes first, the opened one is no longer listed.
    main->ReopenMenu->actions().at(2)->trigger();
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("l7.flb"));
    EXPECT_EQ(reopenItems().mid(0, 4),
              QStringList({"1. " + path("l10.flb"), "2. " + path("l9.flb"), "3. " + path("l8.flb"),
                           "4. " + path("l6.flb")}));

    // A listed file that was deleted: the current logbook stays, the entry goes.
    QFile::remove(path("l9.flb"));
    main->ReopenMenu->actions().at(1)->trigger();
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("l7.flb"));
    EXPECT_FALSE(reopenItems().join('|').contains("l9.flb"));
    EXPECT_TRUE(main->windowTitle().startsWith("l7.flb - Fathomlog"));
}

TEST_F(MainCommandsTest, CommandsNeedingALogbookAreDisabledWithoutOne) {
    make("b.flb");
    dialogs.queuePath(path("b.flb"));
    main->OpenAction->trigger();
    data->CloseDatasets();
    data->Connection.close();
    QFile::remove(path("b.flb"));
    dialogs.queuePath(path("missing.flb"));
    dialogs.queueCancel();
    main->OpenAction->trigger();
    EXPECT_FALSE(main->SaveAsAction->isEnabled() || main->InsertAction->isEnabled() ||
                 main->DeleteDiveAction->isEnabled() || main->Renumber1->isEnabled() ||
                 main->AdjustTimeZoneAction->isEnabled() || main->DiveTemplate1->isEnabled());
    EXPECT_TRUE(main->NewAction->isEnabled() && main->OpenAction->isEnabled());
    // No logbook is open, so the caption names none.
    EXPECT_EQ(main->windowTitle().toStdString(), "Fathomlog");
    dialogs.queuePath(path("a.flb"));
    main->OpenAction->trigger();
    EXPECT_TRUE(main->SaveAsAction->isEnabled() && main->InsertAction->isEnabled());
    EXPECT_TRUE(main->windowTitle().startsWith("a.flb - Fathomlog"));
}

TEST_F(MainCommandsTest, DeleteAsksAndTakesTheCurrentRow) {
    data->tblDive.locate("Idx", 12);
    prompts.queue(platform::Answer::No);
    main->DeleteDiveAction->trigger();
    EXPECT_EQ(prompts.texts("yesNo").last(), "Do you really want to delete 1 dive(s)?");
    EXPECT_EQ(data->tblDive.recordCount(), 3);
    EXPECT_TRUE(main->DiveSelection.empty());
    prompts.queue(platform::Answer::Yes);
    main->DeleteDiveAction->trigger();
    EXPECT_EQ(data->tblDive.recordCount(), 2);
    EXPECT_EQ(main->RxLabelDives->text(), "2 dive(s)");
    EXPECT_EQ(data->List.CurrentDiveIdx(), 13); // the row before it, newest first
}

TEST_F(MainCommandsTest, DeleteInAnEmptyLogbookAsksAboutOneDive) {
    make("empty.flb");
    ASSERT_TRUE(data->OpenLogbook(path("empty.flb")));
    prompts.queue(platform::Answer::Yes);
    main->DeleteDiveAction->trigger();
    EXPECT_EQ(prompts.texts("yesNo").last(), "Do you really want to delete 1 dive(s)?");
    EXPECT_TRUE(prompts.texts("error").isEmpty());
    EXPECT_TRUE(data->tblDive.isEmpty());
}

TEST_F(MainCommandsTest, RenumberDialogProposesOneAndRefusesNonNumbers) {
    TRenumberDialog zero(-1);
    EXPECT_EQ(zero.InitialNumber->text(), "1");
    // Every key reaches the field: a mark typed is seen there, never dropped unseen.
    zero.InitialNumber->clear();
    QTest::keyClicks(zero.InitialNumber, "12.5");
    EXPECT_EQ(zero.InitialNumber->text(), "12.5");

    const std::vector<int> before = {storedNumber(11), storedNumber(12), storedNumber(13)};
    // A start number is a whole number: a fraction, a decimal mark whose reading is not sure, a
    // lone sign, a word or nothing renumbers nothing, the refusal names the field and the text
    // stays to be corrected.
    for (const char* typed : {"12.5", "1.000", "x", "", "-", "1e3", "9999999999"}) {
        SCOPED_TRACE(typed);
        prompts.clear();
        onDialog<TRenumberDialog>([typed](TRenumberDialog& d) {
            d.InitialNumber->clear();
            QTest::keyClicks(d.InitialNumber, QString::fromLatin1(typed));
            d.ButtonOK->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.InitialNumber->text(), QString::fromLatin1(typed));
            d.reject();
        });
        main->Renumber1->trigger();
        ASSERT_EQ(prompts.texts("error").size(), 1);
        EXPECT_TRUE(prompts.texts("error").first().startsWith("Initial Number: "))
            << prompts.texts("error").first().toStdString();
        EXPECT_EQ((std::vector<int>{storedNumber(11), storedNumber(12), storedNumber(13)}), before);
    }

    // Dives are numbered from 1: a start below it is refused naming the field and its least
    // value, never silently taken as 1.
    for (const char* typed : {"0", "-5", "-0"}) {
        SCOPED_TRACE(typed);
        prompts.clear();
        onDialog<TRenumberDialog>([typed](TRenumberDialog& d) {
            d.InitialNumber->setText(QString::fromLatin1(typed));
            d.ButtonOK->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.InitialNumber->text(), QString::fromLatin1(typed));
            d.reject();
        });
        main->Renumber1->trigger();
        ASSERT_EQ(prompts.texts("error").size(), 1);
        EXPECT_EQ(prompts.texts("error").first(),
                  QStringLiteral("Initial Number: %1 is below the least dive number, 1.")
                      .arg(QString::fromLatin1(typed)));
        EXPECT_EQ((std::vector<int>{storedNumber(11), storedNumber(12), storedNumber(13)}), before);
    }

    prompts.clear();
    onDialog<TRenumberDialog>([](TRenumberDialog& d) {
        d.InitialNumber->setText("20");
        d.ButtonOK->click();
    });
    main->Renumber1->trigger();
    EXPECT_TRUE(prompts.texts("error").isEmpty());
    data->tblDive.last();
    EXPECT_EQ(data->tblDive.value("DiveNumber").toInt(), 20); // newest first: the oldest last
}

TEST_F(MainCommandsTest, TimeZoneDialogReadsItsMaskedFields) {
    const struct {
        const char* days;
        const char* hours;
        bool minus;
        double minutes;
    } cases[] = {
        {"", "0130", false, 90},    {"", "0130", true, -90}, {"1", "", false, 1440},
        {"1", "2500", false, 1440}, {"", "0160", false, 0},
    };
    for (const auto& c : cases) {
        TAdjustTimeZone d;
        QTest::keyClicks(d.Days, c.days);
        d.Hours->setCursorPosition(0);
        QTest::keyClicks(d.Hours, c.hours);
        if (c.minus)
            d.rbMinus->setChecked(true);
        EXPECT_NEAR(d.GetOffset() * 1440, c.minutes, 1e-6) << c.days << "|" << c.hours;
    }

    // Through the window: dive 1 moved by three days passes the others; numbers follow again.
    data->tblDive.locate("Idx", 11);
    onDialog<TAdjustTimeZone>([](TAdjustTimeZone& d) {
        QTest::keyClicks(d.Days, "3");
        d.accept();
    });
    main->AdjustTimeZoneAction->trigger();
    EXPECT_EQ(storedNumber(11), 3);
    EXPECT_TRUE(main->DiveSelection.empty());
}

TEST_F(MainCommandsTest, DiveTemplateDialog) {
    data->SetTemplateDive(12);
    onDialog<TDiveTempl>([](TDiveTempl& d) {
        EXPECT_EQ(d.DiveNumber->currentText(), "2");
        EXPECT_EQ(d.DiveNumber->count(), 3);
        for (const char* typed : {"two", "2.5", ""}) {
            d.DiveNumber->setEditText(QString::fromLatin1(typed));
            d.accept(); // refused: stays open, the field named
            EXPECT_TRUE(d.isVisible()) << typed;
        }
        d.UseTempl->setChecked(!d.UseTempl->isChecked());
        d.reject();
    });
    prompts.clear();
    main->DiveTemplate1->trigger();
    EXPECT_EQ(data->Tables.TemplateDiveIdx, 12);
    EXPECT_EQ(prompts.texts("error").size(), 3);
    for (const QString& error : prompts.texts("error"))
        EXPECT_TRUE(error.startsWith("Dive Number: ")) << error.toStdString();
    onDialog<TDiveTempl>([](TDiveTempl& d) {
        EXPECT_FALSE(d.UseTempl->isChecked()); // Cancel put it back
        d.rbLastDive->setChecked(true);
        EXPECT_FALSE(d.DiveNumber->isEnabled());
        d.DiveNumber->setEditText("9");
        d.accept();
    });
    main->DiveTemplate1->trigger();
    EXPECT_EQ(data->Tables.TemplateDiveIdx, -1);
}

TEST_F(MainCommandsTest, ClosingWithTheDefaultLogbookStartsSaveAs) {
    make("NoName.flb");
    dialogs.queuePath(path("NoName.flb"));
    main->OpenAction->trigger();
    const auto before = dialogs.requests().size();
    dialogs.queueCancel();
    EXPECT_TRUE(main->close()); // closes although Save As was cancelled
    ASSERT_EQ(dialogs.requests().size(), before + 1);
    EXPECT_EQ(dialogs.requests().back().kind, "save");
}

} // namespace

namespace {

TEST_F(MainCommandsTest, CompressedSaveAsBlocksTheWindowMeanwhile) {
    bool modalMeanwhile = false;
    // The logbook reopens while the progress window is still up.
    QObject::connect(data, &TDiveData::captionChanged, [&] {
        const auto* progress = main->findChild<QProgressDialog*>("CompressProgress");
        modalMeanwhile = progress && progress->isVisible() && progress->isModal();
    });
    dialogs.queuePath(path("copy.fl_"));
    main->SaveAsAction->trigger();
    EXPECT_TRUE(QFile::exists(path("copy.fl_")));
    EXPECT_TRUE(modalMeanwhile);
    QCoreApplication::processEvents();
    const auto* progress = main->findChild<QProgressDialog*>("CompressProgress");
    EXPECT_TRUE(!progress || !progress->isVisible());
    EXPECT_EQ(AppContext().Switches.LogbookFileName, path("a.flb"));
}

} // namespace
