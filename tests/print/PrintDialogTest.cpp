// The print dialog's option enabling and values, and the report form's dispatch: a report that
// is not built is named, a built one opens a preview of its pages on the printer's page, and
// printing without a printer goes to the preview instead.

#include "print/ui/PrintDialog.h"
#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "platform/dialogs/Prompts.h"
#include "platform/draw/RecordingCanvas.h"
#include "print/PrintChoices.h"
#include "print/PrintOptions.h"
#include "print/ui/DiveReports.h"
#include "print/ui/PrintPreview.h"
#include "print/ui/PrinterDescription.h"
#include "print/ui/ReportForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class PrintDialogTest : public ::testing::Test {
protected:
    platform::settings::FormStorage Storage() {
        return {platform::settings::SettingsStore(folder.filePath("settings.ini")), "Print"};
    }
    // Looks a control up by its object name in the dialog; findChild returns null when there is
    // none, and the tests dereference the result directly, so a renamed control makes a test crash
    // rather than fail.
    template <class T> T* Child(const QString& name) { return dialog.findChild<T*>(name); }
    // findChildren searches recursively, so this finds every preview under the parent window,
    // including those placed under the dialog, which is itself a child of the parent.
    QList<TPrintPrevForm*> Previews() { return parent.findChildren<TPrintPrevForm*>(); }

    // Members are built in declaration order: the folder exists before the dialog's Storage()
    // call, and the parent exists before the form and dialog that take its address.
    QTemporaryDir folder;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs files;
    TAppContext context{prompts, files};
    QWidget parent;
    TPrintForm form{&parent};
    // The dialog reads its stored choices from the Print section of settings.ini in this test's
    // own folder, so each test starts from the defaults.
    TPrintDialog dialog{form, Storage(), &parent};
};

TEST_F(PrintDialogTest, ReportChoiceEnablesItsOptions) {
    struct Case {
        int report;
        bool scale, font, statistics;
    };
    // Report 0 enables the scale edit, its up-down and the traces box; reports 1 and 2 enable the
    // font size and colour; only report 2 enables the statistics box; report 3 enables none of
    // them.
    for (const Case c : {Case{0, true, false, false}, Case{1, false, true, false},
                         Case{2, false, true, true}, Case{3, false, false, false}}) {
        SCOPED_TRACE(c.report);
        // Changing the combo's index is enough to re-enable the options and to change
        // Choices().report; no other call is needed.
        Child<QComboBox>("ComboBox1")->setCurrentIndex(c.report);
        EXPECT_EQ(Child<QLineEdit>("Edit1")->isEnabled(), c.scale);
        EXPECT_EQ(Child<QSpinBox>("UpDown1")->isEnabled(), c.scale);
        EXPECT_EQ(Child<QCheckBox>("CheckBoxTraces")->isEnabled(), c.scale);
        EXPECT_EQ(Child<QLineEdit>("Edit2")->isEnabled(), c.font);
        EXPECT_EQ(Child<QComboBox>("ColorComboBox1")->isEnabled(), c.font);
        EXPECT_EQ(Child<QCheckBox>("CheckBoxFish")->isEnabled(), c.statistics);
        EXPECT_EQ(dialog.Choices().report, c.report);
    }
    // After the loop report 3 is current, so the fish box is already off; the combo going off
    // shows that EnableButtons(false) overrides the report's own enabling.
    dialog.EnableButtons(false);
    EXPECT_FALSE(Child<QComboBox>("ComboBox1")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>("CheckBoxFish")->isEnabled());
}

// A typed scale or font size is taken when the field is left (or Preview/OK pressed) exactly as
// the field then shows it; anything else is refused naming the field and its range, and the
// field shows the kept value again.
TEST_F(PrintDialogTest, TypedScaleAndFontSizeAreTakenAsShownOrRefused) {
    auto* scale = Child<QLineEdit>("Edit1");
    auto* scaleUpDown = Child<QSpinBox>("UpDown1");
    auto* font = Child<QLineEdit>("Edit2");
    auto* fontUpDown = Child<QSpinBox>("UpDown2");
    // setText alone does not emit textEdited in Qt, so both signals are emitted here as a user's
    // typing and then leaving the field would emit them.
    const auto type = [](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
    };
    struct Case {
        const char* typed;
        int position;      // the scale in tenths after leaving the field
        const char* shown; // the field's text then
        bool refused;
    };
    // Starting from 8 means the first case has to move the value. Each later case starts from the
    // value the case before kept, which is why every refused case shows 0.7.
    scaleUpDown->setValue(8);
    // "0,5" shows that a comma is taken as the decimal point, and " 0.7 " that spaces are trimmed.
    // "0.05" is below 0.3 and "5" is above 1.0, so both are refused. "0.55" becomes 6 tenths and
    // is shown as 0.6. "1" is shown as 1.0, and the bound 0.3 is accepted.
    for (const Case c :
         {Case{"0,5", 5, "0.5", false}, Case{" 0.7 ", 7, "0.7", false},
          Case{"0.05", 7, "0.7", true}, Case{"5", 7, "0.7", true}, Case{"abc", 7, "0.7", true},
          Case{"", 7, "0.7", true}, Case{"0.55", 6, "0.6", false}, Case{"1", 10, "1.0", false},
          Case{"0.3", 3, "0.3", false}}) {
        SCOPED_TRACE(c.typed);
        // Clearing before each case means the error list holds only this case's refusal, if any.
        prompts.clear();
        type(scale, c.typed);
        EXPECT_EQ(scaleUpDown->value(), c.position);
        EXPECT_EQ(dialog.Choices().scalePosition, c.position);
        // ProfileScale is the position in tenths, for example 7 / 10.0 = 0.7.
        EXPECT_DOUBLE_EQ(dialog.ProfileScale(), c.position / 10.0);
        EXPECT_EQ(scale->text(), c.shown);
        EXPECT_EQ(prompts.texts("error"),
                  c.refused ? QStringList{QStringLiteral("Profile scale: \"%1\" is not a number "
                                                         "from 0.3 to 1.0.")
                                              .arg(QString::fromLatin1(c.typed).trimmed())}
                            : QStringList{});
    }
    struct FontCase {
        const char* typed;
        int size;
        bool refused;
    };
    // Whole numbers from 5 to 20 are taken. 25 and 4 are outside that range and 12.5 is not whole,
    // so each keeps the 12 of the first case; " 20 " is trimmed and taken, and 5, the lower bound,
    // is accepted.
    for (const FontCase c :
         {FontCase{"12", 12, false}, FontCase{"25", 12, true}, FontCase{"4", 12, true},
          FontCase{"12.5", 12, true}, FontCase{"abc", 12, true}, FontCase{"", 12, true},
          FontCase{" 20 ", 20, false}, FontCase{"5", 5, false}}) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        type(font, c.typed);
        EXPECT_EQ(fontUpDown->value(), c.size);
        EXPECT_EQ(dialog.Choices().fontSize, c.size);
        // The field is rewritten with the kept size, so a refused text such as "abc" is replaced
        // by "12".
        EXPECT_EQ(font->text(), QString::number(c.size));
        EXPECT_EQ(prompts.texts("error"),
                  c.refused ? QStringList{QStringLiteral("Font size: \"%1\" is not a whole "
                                                         "number from 5 to 20.")
                                              .arg(QString::fromLatin1(c.typed).trimmed())}
                            : QStringList{});
    }
    // Moving the up-down rewrites the edit with one decimal, so 8 shows as "0.8".
    scaleUpDown->setValue(8);
    EXPECT_EQ(scale->text(), "0.8");
    EXPECT_DOUBLE_EQ(dialog.ProfileScale(), 0.8);
}

// Preview... and OK take what the fields show first; a refused text builds nothing.
TEST_F(PrintDialogTest, PreviewAndOkCheckTheTypedValuesFirst) {
    std::vector<print::PrintChoices> built;
    // The builder records the choices of each build; its single band of height 10 with no rows is
    // enough to open a preview.
    form.SetBuilder(
        0, [&](const print::ReportPage&, const print::PrintChoices& choices, print::ReportOutput) {
            built.push_back(choices);
            print::BuiltReport report;
            platform::report::Band detail;
            detail.height = 10;
            report.definition.bands.push_back(detail);
            return report;
        });
    Child<QComboBox>("ComboBox1")->setCurrentIndex(0);
    auto* scale = Child<QLineEdit>("Edit1");
    // The text is set without editingFinished, so only Preview's own check can see "7", which is
    // above 1.0.
    scale->setText("7");
    Child<QPushButton>("ButtonPreview")->click();
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(prompts.texts("error").size(), 1);
    // The refused text gives way to the kept scale, which in a fresh dialog is 10 tenths, shown as
    // "1.0".
    EXPECT_EQ(scale->text(), "1.0");
    // "0,4" is taken by Preview itself, so both builds below receive scale position 4.
    scale->setText("0,4");
    Child<QPushButton>("ButtonPreview")->click();
    ASSERT_EQ(built.size(), 2u); // the pages shown and, with them, those Save as PDF writes
    EXPECT_EQ(built[0].scalePosition, 4);
    EXPECT_EQ(built[1].scalePosition, 4);
    EXPECT_EQ(scale->text(), "0.4");
    for (TPrintPrevForm* p : Previews())
        delete p;
}

// Select... opens the dive selection for printing; the selection made from here ends when the
// dialog closes, and only then.
TEST_F(PrintDialogTest, SelectOpensTheSelectionWhichEndsWhenTheDialogCloses) {
    auto* select = Child<QPushButton>("ButtonSelect");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->text(), "Select...");
    EXPECT_EQ(select->toolTip(), "Select dives");
    int opened = 0, ended = 0;
    // These counters replace the dialog's hooks, so the test sees when the selection is opened and
    // ended without a real dive list.
    dialog.OnSelectDives = [&] { ++opened; };
    dialog.OnEndSelection = [&] { ++ended; };
    dialog.show();
    EXPECT_TRUE(select->isVisible());
    EXPECT_TRUE(select->isEnabled());
    select->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ended, 0);
    // Closing the dialog ends the selection that was opened from it, and it does so exactly once.
    dialog.reject();
    EXPECT_EQ(ended, 1);
    // Shown again and closed without selecting: nothing to end.
    dialog.show();
    dialog.reject();
    EXPECT_EQ(ended, 1);
    // Disabling the buttons also disables Select..., as it does the report options.
    dialog.EnableButtons(false);
    EXPECT_FALSE(select->isEnabled());
}

// The selection opened from the stay-on-top print dialog stands on it from the moment it shows
// (the window manager reads a window's owner when it maps it), also when the main window's Select
// had opened it before; once the print dialog closes it stands on the main window again.
TEST_F(PrintDialogTest, SelectionShowsStandingOnThePrintDialog) {
    // Records the window's transient parent at every Show event, that is, the owner it has at the
    // moment it is shown; returning false lets the event go on.
    struct OwnerAtShow : QObject {
        QWidget& window;
        QList<QWindow*> owners;
        explicit OwnerAtShow(QWidget& w) : window(w) { w.installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                owners << window.windowHandle()->transientParent();
            return false;
        }
    };
    parent.show();
    dialog.show();
    // Two passes: a selection not yet shown, and one already visible, as when the main window's
    // Select had opened it, so it must be given the dialog as owner without keeping its old one.
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore);
        QDialog selection(&parent);
        if (openedBefore)
            selection.show();
        // The filter is installed after any earlier show, so it records only the shows that happen
        // from ShowStandingOn onward.
        OwnerAtShow seen(selection);
        int shown = 0;
        // The callback must run once, and the one Show it causes must already see the dialog's
        // window as owner.
        print::ShowStandingOn(selection, dialog, [&] {
            ++shown;
            selection.show();
        });
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(selection.isVisible());
        ASSERT_EQ(seen.owners.size(), 1);
        EXPECT_EQ(seen.owners[0], dialog.windowHandle());
        // The last owner recorded equals the parent's window, so a Show happened after
        // StandOnParent, and the selection ends up visible under the parent again.
        print::StandOnParent(selection);
        EXPECT_TRUE(selection.isVisible());
        EXPECT_EQ(selection.windowHandle()->transientParent(), parent.windowHandle());
        EXPECT_EQ(seen.owners.back(), parent.windowHandle());
    }
}

// Report 2 and an unticked box are stored even when the dialog is closed by reject, and a second
// dialog on the same storage reads them back.
TEST_F(PrintDialogTest, ChoicesAreKeptWhenTheDialogCloses) {
    Child<QComboBox>("ComboBox1")->setCurrentIndex(2);
    Child<QCheckBox>("CheckBoxBud")->setChecked(false);
    dialog.reject();
    TPrintDialog again(form, Storage(), &parent);
    EXPECT_EQ(again.Choices().report, 2);
    EXPECT_FALSE(again.findChild<QCheckBox*>("CheckBoxBud")->isChecked());
}

TEST_F(PrintDialogTest, ReportNotBuiltIsNamed) {
    // No builder is set for report 1 in this test, so PreviewReport names it in an information
    // prompt and opens no preview.
    Child<QComboBox>("ComboBox1")->setCurrentIndex(1);
    form.PreviewReport(1, dialog.Choices());
    EXPECT_EQ(prompts.texts("information"),
              QStringList{"The report \"Logbook\" is not available in this version."});
    EXPECT_TRUE(Previews().isEmpty());
    // OK prints nothing then, and the dialog stays.
    dialog.show();
    // OK on that report neither closes the dialog nor leaves the button disabled.
    Child<QPushButton>("ButtonOK")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Child<QPushButton>("ButtonOK")->isEnabled());
}

TEST_F(PrintDialogTest, BuiltReportIsPreviewedOnThePrintersPage) {
    int builds = 0;
    print::ReportPage given;
    // The builder returns four rows under a detail band of height 100. Each build checks the font
    // size given, and the first build, which makes the pages shown, keeps its page.
    form.SetBuilder(1, [&](const print::ReportPage& page, const print::PrintChoices& choices,
                           print::ReportOutput) {
        if (builds++ == 0) // the pages shown; then those Save as PDF writes
            given = page;
        // 10 is the font size a fresh dialog's choices carry.
        EXPECT_EQ(choices.fontSize, 10);
        print::BuiltReport built;
        platform::report::Band detail;
        detail.height = 100;
        built.definition.bands.push_back(detail);
        built.rows.rows = {{"1"}, {"2"}, {"3"}, {"4"}};
        return built;
    });
    form.PreviewReport(1, dialog.Choices());
    ASSERT_EQ(Previews().size(), 1);
    EXPECT_EQ(Previews()[0]->Pages().Count(), 2);
    // The expected page comes from the form's own printer, so the check holds whatever printer the
    // machine has.
    const print::ReportPage page =
        print::SetupReportPage(print::DescribePrinter(form.Printer()), 18, 10);
    // The preview builds twice: once for the pages shown and once for the pages Save as PDF
    // writes.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(given.Sheet(), page.Sheet());
    EXPECT_GE(given.leftMargin, 18);
    // Deleting the preview here makes the count of 1 below mean a new preview, opened by
    // PrintReport.
    delete Previews()[0];

    const bool printed = form.PrintReport(1, dialog.Choices());
    // Only the case without a printer is checked. PrintReport then returns false, says no printer
    // is installed, and falls back to a preview.
    if (!form.CanPrint()) {
        EXPECT_FALSE(printed); // nothing is reported as printed
        EXPECT_TRUE(prompts.texts("information").join(' ').contains("No printer is installed"));
        EXPECT_EQ(Previews().size(), 1);
    }
}

TEST_F(PrintDialogTest, PreviewGetsTheReportForTheScreenItsPdfTheOneForPrinting) {
    std::vector<print::ReportOutput> outputs;
    std::vector<double> dots;
    form.SetBuilder(0, [&](const print::ReportPage& page, const print::PrintChoices&,
                           print::ReportOutput output) {
        // Records each build's output and the page's dot size in order, so both builds can be told
        // apart after the save.
        outputs.push_back(output);
        dots.push_back(page.dotSize);
        print::BuiltReport built;
        platform::report::Band detail;
        detail.height = 100;
        built.definition.bands.push_back(detail);
        built.rows.rows = {{"1"}};
        return built;
    });
    form.PreviewReport(0, dialog.Choices());
    ASSERT_EQ(Previews().size(), 1);
    // queuePath scripts the answer of the save file dialog, so no real dialog opens.
    const QString pdf = folder.filePath("profile.pdf");
    files.queuePath(pdf);
    Previews()[0]->ToolButton("ToolButtonSaveAsPdf")->trigger();
    using print::ReportOutput;
    EXPECT_EQ(outputs, (std::vector{ReportOutput::Preview, ReportOutput::Printer}));
    ASSERT_EQ(dots.size(), 2u);
    // With 600 in both directions, 25.4 / hypot(600, 600) = 25.4 / 848.5 ≈ 0.0299, the dot the
    // Printer build gets.
    EXPECT_NEAR(dots[1], 25.4 / std::hypot(600, 600), 1e-4) << "the dot of the PDF written";
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// What the preview shows is what Save as PDF writes: a dive, selection, logbook or paper
// changed after it opened does not reach the file.
TEST_F(PrintDialogTest, SaveAsPdfWritesThePagesThePreviewShows) {
    // The builder reads this counter by reference, so any build made after it changes would
    // produce one row instead of five.
    int dives = 5; // the report's rows as the program holds them now
    int builds = 0;
    form.SetBuilder(1,
                    [&](const print::ReportPage&, const print::PrintChoices&, print::ReportOutput) {
                        ++builds;
                        print::BuiltReport built;
                        platform::report::Band detail;
                        detail.kind = platform::report::BandKind::Detail;
                        detail.height = 100;
                        built.definition.bands.push_back(detail);
                        built.rows.fields = {"Dive"};
                        for (int dive = 1; dive <= dives; ++dive)
                            built.rows.rows.push_back({QString::number(dive)});
                        return built;
                    });
    form.PreviewReport(1, dialog.Choices());
    ASSERT_EQ(Previews().size(), 1);
    // The page count is taken from the preview's display list, and it must be more than one, so
    // that a rebuild with a single dive would show up in the PDF.
    const int shown = Previews()[0]->List().pageCount;
    ASSERT_GT(shown, 1);
    const int buildsShown = builds;
    // The dive count and the paper are both changed after the preview opened; neither may reach
    // the file.
    dives = 1;
    form.Printer().setPageSize(QPageSize(QPageSize::A3));
    const QString pdf = folder.filePath("shown.pdf");
    files.queuePath(pdf);
    Previews()[0]->ToolButton("ToolButtonSaveAsPdf")->trigger();
    EXPECT_EQ(builds, buildsShown) << "nothing is built anew for the file";
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The [^s] after Page excludes "/Pages", so only page objects are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(page), shown);
    // The third MediaBox number is the page width in points; times 25.4 / 72 it is millimetres,
    // for example 595 pt ≈ 209.9 mm, which must match the width of the page previewed, not that of
    // A3.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    const QRegularExpressionMatch a4 = box.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(a4.hasMatch());
    const QStringList corners = a4.captured(1).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(corners.size(), 4);
    EXPECT_NEAR(corners[2].toDouble() * 25.4 / 72, Previews()[0]->List().page.width, 1);
    EXPECT_EQ(prompts.texts("information"), QStringList{"The report was saved as " + pdf + "."});
}

// Page Setup opened on a paper of the user's own size shows that size, and OK, after the
// orientation alone was changed or nothing, keeps it.
TEST_F(PrintDialogTest, PageSetupShowsAndKeepsACustomPaper) {
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn ? "landscape ticked" : "OK alone");
        // Each pass starts from a portrait paper of 150 × 200 mm, so that the second pass does not
        // inherit the first pass's turn.
        form.Printer().setPageOrientation(QPageLayout::Portrait);
        form.Printer().setPageSize(QPageSize(QSizeF(150, 200), QPageSize::Millimeter));
        QString shown;
        double width = 0, length = 0;
        // The Setup... click blocks in the modal page setup dialog, and a zero-time timer runs
        // inside that dialog's event loop, reads its paper, width and height controls by object
        // name, ticks landscape in the second pass and accepts.
        QTimer::singleShot(0, &dialog, [&] {
            auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(setup);
            // If a control is missing, the guards leave the text empty or the size 0, so the
            // expectations fail instead of the test crashing.
            if (auto* papers = setup->findChild<QComboBox*>("pageSizeCombo"))
                shown = papers->currentText();
            if (auto* w = setup->findChild<QDoubleSpinBox*>("pageWidth"))
                width = w->value();
            if (auto* l = setup->findChild<QDoubleSpinBox*>("pageHeight"))
                length = l->value();
            if (auto* landscape = setup->findChild<QRadioButton*>("landscape"); landscape && turn)
                landscape->click();
            setup->accept();
        });
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Setup...")
                button->click();
        EXPECT_EQ(shown, "Custom");
        EXPECT_DOUBLE_EQ(width, 150);
        EXPECT_DOUBLE_EQ(length, 200);
        const QPageLayout layout = form.Printer().pageLayout();
        EXPECT_EQ(layout.pageSize().id(), QPageSize::Custom);
        const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
        // Landscape swaps the sheet's sides, so 150 × 200 becomes 200 × 150.
        EXPECT_NEAR(sheet.width(), turn ? 200 : 150, 0.01);
        EXPECT_NEAR(sheet.height(), turn ? 150 : 200, 0.01);
        const print::StoredPrinter stored = print::ReadStoredPrinter(UserSettings());
        // The stored size is in tenths of a millimetre: 150 mm is stored as 1500 and 200 mm as
        // 2000.
        EXPECT_EQ(stored.paperWidth, 1500);
        EXPECT_EQ(stored.paperLength, 2000);
        EXPECT_EQ(stored.orientation, turn ? 1 : 0);
        EXPECT_EQ(print::StoredPaper(stored).id(), QPageSize::Custom);
    }
}

// Save as PDF starts where the exports start, beside the open logbook, and tells where the file
// went; a file that cannot be written is named in an error and nothing is said to be saved.
TEST_F(PrintDialogTest, SaveAsPdfStartsBesideTheLogbookAndTellsWhereItSaved) {
    // The folder name contains a space, so the start folder must come through a path with a space
    // intact.
    const QString logbooks = folder.filePath("My Logbooks");
    ASSERT_TRUE(QDir().mkpath(logbooks));
    context.Switches.LogbookFileName = logbooks + "/demo.flb";
    form.SetBuilder(1,
                    [](const print::ReportPage&, const print::PrintChoices&, print::ReportOutput) {
                        print::BuiltReport built;
                        platform::report::Band detail;
                        detail.height = 100;
                        built.definition.bands.push_back(detail);
                        built.rows.rows = {{"1"}};
                        return built;
                    });
    form.PreviewReport(1, dialog.Choices());
    ASSERT_EQ(Previews().size(), 1);
    const QString pdf = logbooks + "/list.pdf";
    const QString unwritable = folder.filePath("no such folder/list.pdf");
    // Two answers are queued: the first is a path the save can write, the second is in a folder
    // that does not exist.
    files.queuePath(pdf);
    files.queuePath(unwritable);
    QAction* save = Previews()[0]->ToolButton("ToolButtonSaveAsPdf");
    save->trigger();
    // One save asks for one path, so the second answer stays queued for the next trigger.
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].options.initialDir, logbooks);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(prompts.texts("information"), QStringList{"The report was saved as " + pdf + "."});
    EXPECT_TRUE(prompts.texts("error").isEmpty());
    prompts.clear();
    // The second save uses the unwritable path; it yields one error naming the file and no "saved
    // as" message.
    save->trigger();
    EXPECT_TRUE(prompts.texts("information").isEmpty());
    ASSERT_EQ(prompts.texts("error").size(), 1);
    EXPECT_TRUE(prompts.texts("error")[0].contains(unwritable))
        << prompts.texts("error")[0].toStdString();
}

// The dive window's chart as the profile report draws it: grey in both (the dialog's grey scale
// is ticked), its pens as on screen in the preview and widened to the page for the printer.
TEST_F(PrintDialogTest, DiveProfileChartIsScaledForThePrinterOnly) {
    // The snapshot factory gives a window of 1000 × 700 with a top panel, a profile panel and a
    // chart whose trace 0 is blue with a pen width of 2.
    RegisterDiveReports(form, [] {
        print::DiveWindowSnapshot w;
        w.client = QSize(1000, 700);
        w.controls["TopPanel"] = {QRect(0, 0, 1000, 100), 8, {}, true};
        w.controls["ProfilPanel"] = {QRect(0, 100, 1000, 400), 8, {}, true};
        w.controls["FMGraph"] = {QRect(0, 0, 1000, 400), 8, {}, true};
        auto chart = std::make_shared<TQRMultGraph>();
        chart->MultGraph.Trace(0)->SetTraceStyle({Qt::blue, 2});
        w.chart = chart;
        return w;
    });
    print::PrintChoices choices = dialog.Choices();
    choices.greyScale = true;
    std::vector<int> widths;
    for (const print::ReportOutput output :
         {print::ReportOutput::Preview, print::ReportOutput::Printer}) {
        // The same choices are built once for each output, so any difference between the two
        // charts comes from the output alone.
        const std::optional<platform::report::DisplayList> list =
            form.Build(print::kDiveProfile, choices, output);
        ASSERT_TRUE(list);
        const platform::report::PlacedItem* chart = nullptr;
        // The chart is found by its item name; if several items match, the last one is kept.
        for (const platform::report::PlacedItem& item : list->items)
            if (item.item == QLatin1String("QRMultGraph"))
                chart = &item;
        ASSERT_TRUE(chart && chart->custom);
        platform::draw::RecordingCanvas canvas;
        (*chart->custom)(canvas, QRect(0, 0, 4000, 2000), 600);
        int widest = 0;
        for (const platform::draw::DrawOp& op : canvas.ops) {
            if (op.kind != platform::draw::DrawOp::Line)
                continue;
            // With grey scale ticked, no line may keep the trace's blue, in the preview or for the
            // printer.
            EXPECT_NE(op.pen.color, QColor(Qt::blue)) << "the depth trace is black";
            widest = std::max(widest, op.pen.width);
        }
        widths.push_back(widest);
    }
    // The preview keeps the screen width of 2, while the printer's pens are wider.
    EXPECT_EQ(widths[0], 2);
    EXPECT_GT(widths[1], 2);
}

TEST_F(PrintDialogTest, PreviewFromTheModalDialogBelongsToIt) {
    form.SetBuilder(0, [](const print::ReportPage&, const print::PrintChoices&,
                          print::ReportOutput) { return print::BuiltReport{}; });
    // With the dialog application-modal, the preview it opens is expected among the dialog's own
    // children.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    form.PreviewReport(0, dialog.Choices());
    const auto previews = dialog.findChildren<TPrintPrevForm*>();
    ASSERT_EQ(previews.size(), 1);
    prompts.clear();
    previews[0]->ToolButton("ToolButtonPrint")->trigger();
    // With a printer, printing from the preview closes the dialog. Without one, the message
    // mentions saving as PDF, and both the dialog and its preview stay open.
    if (form.CanPrint()) {
        EXPECT_FALSE(dialog.isVisible()); // printed: the dialog closes with the preview
    } else {
        EXPECT_TRUE(prompts.texts("information").join(' ').contains("saved as PDF"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.findChildren<TPrintPrevForm*>().size(), 1);
    }
}

} // namespace
