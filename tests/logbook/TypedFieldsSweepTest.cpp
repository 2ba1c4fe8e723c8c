// Hostile texts typed into every field a user can type into, the fields found from the windows
// themselves (so a field added later is swept too): the dive editor's pages with their sheets, and
// the diver's details. Each text is either stored as the user meant or refused with a message
// that names the field, the old value kept; after OK and a reopen the window shows what is stored.
// One editor session per text, every field typed in it.

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/ui/UserName.h"
#include "core/units/ColumnRanges.h"
#include "core/units/FieldTexts.h"
#include "core/units/Units.h"
#include "logbook/details/ui/UserDetailsForm.h"
#include "logbook/editor/ui/DBFieldEdit.h"
#include "logbook/editor/ui/EditDan.h"
#include "logbook/editor/ui/EditForm.h"
#include "logbook/editor/ui/EditLookups.h"
#include "logbook/editor/ui/EditRelations.h"
#include "logbook/ui/Query.h"
#include "platform/db/Field.h"
#include "platform/db/Statement.h"
#include "platform/settings/FormStorage.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"
#include "support/ui/HostileTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <iostream>
#include <map>

namespace {

// What a text means in a field of a quantity, in the unit the field shows (metric, imperial), or
// none when the field must refuse it. Texts not listed mean their number.
struct Meaning {
    const char* Text;
    TypedQuantity Quantity;
    std::optional<double> Metric;
    std::optional<double> Imperial;
};
const Meaning kMeanings[] = {
    {"60 ft", TypedQuantity::Length, 18.288, 60},
    {"60m", TypedQuantity::Length, 60, 60 / 0.3048},
    {"1500 ft", TypedQuantity::Length, 457.2, 1500},
    {"20 \u00b0F", TypedQuantity::Temperature, (20 - 32) * 5.0 / 9, 20},
    {"3 bar", TypedQuantity::Pressure, 3, 3 * 14.5037737730209215165},
    {"3 bar", TypedQuantity::PartialPressure, 3, 3},
    {"3,000 psi", TypedQuantity::Pressure, 3000 / 14.5037737730209215165, 3000},
    // A fish's length, in cm or inches, in the units of lengths.
    {"60 ft", TypedQuantity::SmallLength, 1828.8, 720},
    {"60m", TypedQuantity::SmallLength, 6000, 6000 / 2.54},
    {"1500 ft", TypedQuantity::SmallLength, 45720, 18000},
};

// A number as a person types it where the decimal mark is a point: digits grouped by commas, or
// one decimal mark (a comma too where it cannot be a group of three).
std::optional<double> PlainNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    static const QRegularExpression grouped(QStringLiteral(R"(^-?\d{1,3}(,\d{3})+(\.\d+)?$)"));
    static const QRegularExpression plain(QStringLiteral(R"(^-?\d{1,19}([.,]\d+)?$)"));
    if (grouped.match(t).hasMatch())
        return QString(t).remove(QLatin1Char(',')).toDouble();
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

std::optional<double> MeantInShownUnit(TypedQuantity q, const QString& text) {
    for (const Meaning& m : kMeanings)
        if (m.Quantity == q && text == QString::fromUtf8(m.Text))
            return LengthUnit() == 0 ? m.Metric : m.Imperial;
    return PlainNumber(text);
}

// A duration as the user means it, in days: whole minutes (with their unit) or hours and minutes
// below sixty; a lone minus marks it as not set. A fraction of a minute, or a negative one, is no
// duration.
std::optional<double> MeantDuration(const QString& text) {
    QString t = text.trimmed();
    if (t == QLatin1String("-"))
        return -1.0;
    if (t.startsWith(QLatin1Char('-')))
        return std::nullopt;
    static const QRegularExpression unit(QStringLiteral(R"(\s*min(\.|utes?)?$)"));
    t.remove(unit);
    static const QRegularExpression hm(QStringLiteral(R"(^(\d{1,5})\s*[:h]\s*(\d{1,2})$)"));
    if (const QRegularExpressionMatch m = hm.match(t); m.hasMatch()) {
        if (m.captured(2).toInt() > 59)
            return std::nullopt;
        return (m.captured(1).toInt() * 60 + m.captured(2).toInt()) / 1440.0;
    }
    const std::optional<double> minutes = PlainNumber(t);
    if (minutes && std::trunc(*minutes) != *minutes)
        return std::nullopt;
    return minutes ? std::optional(*minutes / 1440) : std::nullopt;
}

// A whole number: no fraction, however it is written.
std::optional<double> MeantWhole(const QString& text) {
    QString t = text.trimmed();
    static const QRegularExpression pieces(QStringLiteral(R"(\s*pieces?$)"));
    t.remove(pieces);
    const std::optional<double> n = PlainNumber(t);
    return n && std::trunc(*n) == *n ? n : std::nullopt;
}

// The hostile texts, and the negative numbers a field keeping a negative mark of "not set" (an
// interval, an alarm) reads as that mark.
std::vector<Hostile> EditorTexts() {
    std::vector<Hostile> texts = HostileTexts();
    texts.push_back({"minus one", "-1"});
    texts.push_back({"negative hours and minutes", "-1:30"});
    return texts;
}

double Today() {
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

class TypedFieldsSweep : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // A row on each list, so that the lists' detail fields are swept too; or none.
        const auto row = [this](const char* sql) {
            return QString::fromLatin1(withListRows() ? sql : "DELETE FROM Marker WHERE 0");
        };
        data = OpenNewContextLogbook(
            context, dir.filePath("sweep.flb"),
            {"DELETE FROM Site", "DELETE FROM Location", "DELETE FROM Water", "DELETE FROM Weather",
             "INSERT INTO Weather (Idx, Text) VALUES (1, 'Sunny'), (2, 'Rain')",
             "INSERT INTO Location (Idx, Text, Country, Depth) VALUES (1, 'Egypt', 'Egypt', 12.5)",
             "INSERT INTO Water (Idx, Text, Type) VALUES (1, 'Sea', 2)",
             "INSERT INTO Site (Idx, Text, LocationIdx, WaterIdx, Altitude) VALUES "
             "(1, 'Reef', 1, 1, 10)",
             "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion, SiteIdx, WeatherIdx, "
             "Tank1Idx, Profile) VALUES (10, 1, 45001, 0.5, 1, 1, 1, NULL)",
             row("INSERT INTO Buddy (Idx, Text, Name, DateOfBirth) VALUES (1, 'Ann', 'Lee', "
                 "29000)"),
             row("INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (10, 1)"),
             row("INSERT INTO Fish (Idx, Text, TypLength) VALUES (1, 'Grouper', 80)"),
             row("INSERT INTO FishRelation (DiveIdx, Idx, Length, Amount) VALUES (10, 1, 60, 2)"),
             row("INSERT INTO Tank (Idx, Text, Volume, NominalPressure) VALUES "
                 "(1, 'Steel', 12, 232)"),
             row("INSERT INTO Wreck (Idx, SiteIdx, Text, Length) VALUES (1, 1, 'Hull', 120)")});
        ASSERT_NE(data, nullptr) << prompts.texts().join("|").toStdString();
        form = Own(context, std::make_unique<TEditForm>(
                                *data, platform::settings::FormStorage(store, "Edit"), nullptr));
        InstallEditLookups(*form, *data);
        InstallEditRelations(*form, *data);
        InstallEditDan(*form, *data);
    }
    virtual bool withListRows() const { return true; }

    // Runs `inside` in the editor on dive 10, then presses OK.
    void edit(const std::function<void()>& inside) {
        ASSERT_TRUE(data->tblDive.locate("Idx", 10));
        QTimer::singleShot(0, form, [this, inside] {
            inside();
            if (form->isVisible())
                form->ButtonOK->click();
            if (form->isVisible()) {
                ADD_FAILURE() << "OK did not close the editor: "
                              << prompts.texts().join("|").toStdString();
                form->ButtonCancel->click();
            }
        });
        form->EditCurrentDive();
    }

    // The data-aware edits the user can type into now, on every page and sub-page in turn.
    void forEveryShownEdit(const std::function<void(TDBFieldControl&)>& each) {
        QTabWidget* pages = form->PageControl1;
        for (int p = 0; p < pages->count(); ++p) {
            if (!pages->isTabEnabled(p) || !pages->isTabVisible(p))
                continue;
            pages->setCurrentIndex(p);
            std::vector<QTabWidget*> subs;
            for (QTabWidget* sub : pages->widget(p)->findChildren<QTabWidget*>())
                subs.push_back(sub);
            forShown(each);
            for (QTabWidget* sub : subs)
                for (int s = 0; s < sub->count(); ++s)
                    if (sub->isTabEnabled(s) && sub->isTabVisible(s)) {
                        sub->setCurrentIndex(s);
                        forShown(each);
                    }
        }
    }
    void forShown(const std::function<void(TDBFieldControl&)>& each) {
        for (QWidget* w : form->findChildren<QWidget*>()) {
            auto* control = dynamic_cast<TDBFieldControl*>(w);
            if (!control || control->IsReadOnly() || !w->isVisible() || !w->isEnabled())
                continue;
            // An edit of an empty list has no row to store into.
            const platform::db::Dataset* d = control->BoundDataset();
            if (!d || !d->isActive() || d->isEmpty())
                continue;
            const QString key = w->objectName();
            if (m_seen.contains(key))
                continue;
            m_seen.insert(key);
            each(*control);
        }
    }

    static QString Key(TDBFieldControl& c) {
        const platform::db::Field& f = c.BoundDataset()->field(c.FieldName());
        return f.originTable() + "." + f.originColumn();
    }

    // One text into every field; checks each field's outcome at once, and after OK what the
    // logbook holds. The fields are left by Return, Tab and a click in turn.
    void sweep(const Hostile& h, int round) {
        m_seen.clear();
        m_expected.clear();
        int field = round;
        edit([&] {
            QApplication::setActiveWindow(form);
            forEveryShownEdit([&](TDBFieldControl& c) { typeAndCheck(c, h, LeaveOf(field++)); });
            // The site's detail sheet opens from its button; its OK writes the site.
            form->SelectPage(LocationSheet);
            if (auto* siteEdit = form->findChild<QAbstractButton*>("SpeedButtonSiteEdit");
                siteEdit && siteEdit->isEnabled()) {
                siteEdit->click();
                forShown([&](TDBFieldControl& c) { typeAndCheck(c, h, LeaveOf(field++)); });
                if (auto* ok = form->findChild<QPushButton*>("ButtonSEditOK"))
                    ok->click();
            }
            // Written with the dive before OK.
            form->SelectPage(NotesSheet);
        });
        EXPECT_FALSE(data->Connection.inTransaction());
        expectStoredAsMeant();
    }
    static Leave LeaveOf(int field) {
        static const Leave ways[] = {Leave::Return, Leave::Tab, Leave::Click};
        return ways[field % 3];
    }

    // What the logbook holds after OK: the value meant, or the one kept when the text was refused.
    struct Expected {
        QString Table, Column;
        QVariant Idx;
        QVariant Value;
    };
    void expectStoredAsMeant() {
        for (const auto& [key, e] : m_expected) {
            SCOPED_TRACE(key.toStdString());
            QString sql =
                QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Idx = :i").arg(e.Column, e.Table);
            if (e.Table.endsWith(QLatin1String("Relation")))
                sql += QStringLiteral(" AND DiveIdx = 10");
            platform::db::Statement s(data->Connection, sql);
            s.bind("i", e.Idx);
            ASSERT_TRUE(s.step());
            const QVariant stored = s.value(0);
            if (e.Value.isNull() || stored.isNull()) {
                EXPECT_EQ(stored.isNull(), e.Value.isNull())
                    << "stored " << stored.toString().toStdString() << ", meant "
                    << e.Value.toString().toStdString();
                continue;
            }
            if (e.Value.typeId() == QMetaType::QString) {
                EXPECT_EQ(stored.toString(), e.Value.toString());
            } else {
                const double meant = e.Value.toDouble();
                EXPECT_NEAR(stored.toDouble(), meant, 1e-6 + 1e-6 * std::abs(meant))
                    << "stored " << stored.toString().toStdString();
            }
        }
    }

    void typeAndCheck(TDBFieldControl& c, const Hostile& h, Leave leave) {
        QWidget* w = c.Widget();
        platform::db::Dataset& d = *c.BoundDataset();
        platform::db::Field& f = d.field(c.FieldName());
        const QString key = Key(c);
        SCOPED_TRACE((key + " / " + h.Name).toStdString());
        const auto expect = [&](bool ok, const QString& what) {
            if (!ok)
                ADD_FAILURE() << what.toStdString();
        };
        // What the logbook is to hold after OK, by table, column and row.
        const platform::db::Field* idx = d.findField("Idx");
        const bool kept = !f.originTable().isEmpty() && idx && !idx->value().isNull();
        const auto remember = [&](const QVariant& value) {
            if (kept)
                m_expected[f.originTable() + "." + f.originColumn() + "#" +
                           idx->value().toString()] = {f.originTable(), f.originColumn(),
                                                       idx->value(), value};
        };
        const QVariant old = f.value();
        QString text = h.Text;
        auto* line = qobject_cast<QLineEdit*>(w);
        // Filled to the column's size, or to the edit's limit where it keeps one.
        if (text.isNull())
            text = kTwoByte.repeated(f.type() == platform::db::FieldType::Text && f.size() > 0
                                         ? f.size()
                                     : line && line->maxLength() < 32767 ? line->maxLength()
                                                                         : 50);
        const qsizetype errorsBefore = prompts.texts("error").size();
        TypeAsUser(w, text, leave);
        const QStringList errors = prompts.texts("error").mid(errorsBefore);
        if (!errors.isEmpty()) {
            expect(errors.size() == 1, "one message: " + errors.join("|"));
            // The refusal names the field; the field keeps its value.
            expect(errors[0].contains(QRegularExpression(QStringLiteral("^[A-Z][^:]{1,40}: "))),
                   "the message names the field: " + errors[0]);
            expect(f.value() == old, "the old value kept: " + f.value().toString());
            if (line) {
                // The user gives up on the text: the stored value shown again.
                c.Reload();
                line->setText(f.text());
            }
            remember(old);
            outcomes[key + " / " + h.Name] = "refused";
            return;
        }
        if (line && leave != Leave::Return)
            expect(!line->hasFocus(), QStringLiteral("the field was not left"));
        c.UpdateRecord();
        const FieldTextBinding* b = FindFieldTextBinding(f.originTable(), f.originColumn());
        const EntryHandler handler = b ? b->Entry : EntryHandler::None;
        const TColumnRange* range = ColumnRangeOf(f.originTable(), f.originColumn());
        const QString typed = line ? line->text() : qobject_cast<QPlainTextEdit*>(w)->toPlainText();
        const auto rowValue = [&d](const QString& n) {
            const auto* o = d.findField(n);
            return o ? o->value() : QVariant();
        };
        std::optional<TypedQuantity> q = QuantityOf(handler);
        if (handler == EntryHandler::SetValue)
            q = f.originColumn().startsWith("PPO2") ? TypedQuantity::PartialPressure
                                                    : TypedQuantity::Percent;
        const bool whole = handler == EntryHandler::SetIntValue ||
                           handler == EntryHandler::SetPieces || (range && range->Whole);
        std::optional<QVariant> meant;
        if (whole || q || handler == EntryHandler::SetTime) {
            // Read from what was typed, not from what the field shows now.
            std::optional<double> number = whole ? MeantWhole(text)
                                           : q   ? MeantInShownUnit(*q, text)
                                                 : MeantDuration(text);
            // A whole number below the column's range is no value it takes.
            if (whole && number && range && !text.trimmed().isEmpty() && *number < range->Min)
                number.reset();
            expect(number.has_value(), "taken without a message: " + f.value().toString());
            if (number && text.trimmed().isEmpty())
                meant = QVariant();
            else if (number && (whole || handler == EntryHandler::SetTime))
                meant = QVariant(*number);
            else if (number)
                meant = EntryValue(handler, QString::number(*number, 'g', 17), rowValue);
        } else if (handler == EntryHandler::None) {
            // Free text is stored as the edit holds it.
            expect(f.value().toString() == typed, "stored as typed: " + f.value().toString());
            meant = QVariant(typed);
        } else {
            meant = EntryValue(handler, text, rowValue);
            expect(meant.has_value(), QStringLiteral("dropped without a message"));
            // A position takes degrees, minutes, seconds and a hemisphere, no other word.
            if (handler == EntryHandler::SetCoordinate)
                expect(
                    !text.contains(QRegularExpression(QStringLiteral("[a-df-mo-rt-vx-z]"),
                                                      QRegularExpression::CaseInsensitiveOption)),
                    "a position taken from a text with other words: " + text);
            // Nobody is born after today.
            if (f.originColumn() == "DateOfBirth" && meant && !meant->isNull())
                expect(meant->toDouble() <= Today(), "a date of birth to come taken: " + text);
        }
        if (meant && !meant->isNull() && meant->typeId() != QMetaType::QString)
            expect(std::abs(f.value().toDouble() - meant->toDouble()) < 1e-6,
                   "stored " + f.value().toString() + ", meant " + meant->toString());
        if (meant)
            remember(*meant);
        outcomes[key + " / " + h.Name] = "taken";
    }

    // After OK, a reopened editor shows in each field what the logbook holds.
    void reopenShowsWhatIsStored() {
        m_seen.clear();
        edit([&] {
            forEveryShownEdit([&](TDBFieldControl& c) {
                platform::db::Dataset& d = *c.BoundDataset();
                const platform::db::Field& f = d.field(c.FieldName());
                if (f.originTable().isEmpty() || !d.findField("Idx") || d.isEmpty() ||
                    d.field("Idx").value().isNull())
                    return;
                SCOPED_TRACE(Key(c).toStdString());
                platform::db::Statement s(data->Connection,
                                          QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Idx = :i")
                                              .arg(f.originColumn(), f.originTable()));
                s.bind("i", d.field("Idx").value());
                ASSERT_TRUE(s.step());
                const QVariant stored = s.value(0);
                const QString shown =
                    qobject_cast<QLineEdit*>(c.Widget())
                        ? qobject_cast<QLineEdit*>(c.Widget())->text()
                        : qobject_cast<QPlainTextEdit*>(c.Widget())->toPlainText();
                EXPECT_EQ(shown, f.text());
                if (stored.isNull())
                    EXPECT_TRUE(f.value().isNull() || f.text() == shown);
                else
                    EXPECT_EQ(f.value().toString(), stored.toString());
            });
            form->ButtonCancel->click();
        });
    }

    QVariant fixtureValue(const QString& field) {
        platform::db::Statement s(
            data->Connection,
            QStringLiteral("SELECT \"%1\" FROM UserName ORDER BY Idx LIMIT 1").arg(field));
        return s.step() ? s.value(0) : QVariant();
    }

    void expectNamesTrimmed() {
        for (const char* t : {"Site", "Location", "Water", "Weather", "Suit", "Buddy", "Gear",
                              "Activity", "Type", "Fish", "Wreck", "Tank"}) {
            SCOPED_TRACE(t);
            platform::db::Statement s(
                data->Connection,
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Text <> TRIM(Text)").arg(t));
            ASSERT_TRUE(s.step());
            EXPECT_EQ(s.integer(0), 0);
        }
    }

    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    platform::settings::SettingsStore store{dir.filePath("edit.ini")};
    TDiveData* data = nullptr;
    TEditForm* form = nullptr;
    QSet<QString> m_seen;
    std::map<QString, Expected> m_expected;
    std::map<QString, QString> outcomes;
};

TEST_F(TypedFieldsSweep, EveryEditorFieldStoresWhatIsMeantOrRefusesNamingIt) {
    int round = 0;
    for (const Hostile& h : EditorTexts()) {
        SCOPED_TRACE(h.Name);
        sweep(h, round++);
        reopenShowsWhatIsStored();
    }
    expectNamesTrimmed();
    // The sweep reached the pages' fields.
    for (const char* key : {"Dives.MaxDepth", "Dives.AirTemperature", "Dives.PStart",
                            "Dives.Remarks", "Dives.Weight", "Site.Altitude"})
        EXPECT_TRUE(outcomes.count(QString::fromLatin1(key) + " / letters")) << key;
}

// The same with imperial units shown, for the texts that hold a number.
TEST_F(TypedFieldsSweep, WithImperialUnitsEveryEditorFieldStoresWhatIsMeantOrRefusesNamingIt) {
    TUnitChoices& units = context.Units;
    units.LengthUnit = units.TemperatureUnit = units.PressureUnit = units.VolumeUnit =
        units.WeightUnit = 1;
    int round = 0;
    for (const Hostile& h : EditorTexts()) {
        if (!h.Text.contains(QRegularExpression(QStringLiteral("\\d"))) || h.Text.size() > 20)
            continue;
        SCOPED_TRACE(h.Name);
        sweep(h, round++);
    }
    EXPECT_TRUE(outcomes.count("Dives.MaxDepth / feet"));
}

// The diver's details: every edit and editable list of every page, one dialog per text; after OK
// a reopened dialog shows what the logbook holds.
TEST_F(TypedFieldsSweep, EveryDiverDetailStoresWhatIsTypedOrRefusesNamingIt) {
    for (const Hostile& h : HostileTexts()) {
        SCOPED_TRACE(h.Name);
        std::map<QString, QString> typed;
        {
            const qsizetype errorsBefore = prompts.texts("error").size();
            TUserDetailsForm details(data->Connection, nullptr, nullptr);
            details.show();
            for (QTabWidget* pages : details.findChildren<QTabWidget*>())
                for (int p = 0; p < pages->count(); ++p) {
                    pages->setCurrentIndex(p);
                    for (QWidget* w : pages->widget(p)->findChildren<QWidget*>()) {
                        if (!w->isVisible() || !w->isEnabled())
                            continue;
                        auto* line = qobject_cast<QLineEdit*>(w);
                        auto* memo = qobject_cast<QPlainTextEdit*>(w);
                        if ((!line || line->isReadOnly()) && !memo)
                            continue;
                        const QString name = line && qobject_cast<QComboBox*>(w->parentWidget())
                                                 ? w->parentWidget()->objectName()
                                                 : w->objectName();
                        SCOPED_TRACE(name.toStdString());
                        QString text = h.Text;
                        if (text.isNull())
                            text = kTwoByte.repeated(50);
                        const qsizetype before = prompts.texts("error").size();
                        TypeAsUser(w, text, false);
                        if (prompts.texts("error").size() > before) {
                            const QString e = prompts.texts("error").last();
                            EXPECT_TRUE(e.contains(
                                QRegularExpression(QStringLiteral("^[A-Z][^:]{1,40}: "))))
                                << e.toStdString();
                            continue;
                        }
                        typed[name] = line ? line->text() : memo->toPlainText();
                    }
                }
            QStringList names;
            for (const auto& [n, t] : typed)
                names << n;
            EXPECT_TRUE(typed.count("Street")) << names.join(",").toStdString();
            details.ButtonOKClick();
            (void)errorsBefore;
        }
        EXPECT_FALSE(data->Connection.inTransaction());
        TUserDetailsForm again(data->Connection, nullptr, nullptr);
        for (const auto& [name, text] : typed) {
            SCOPED_TRACE(name.toStdString());
            if (QLineEdit* e = again.Edit(name)) {
                const QVariant stored = fixtureValue(name);
                EXPECT_EQ(e->text(), name == "DateOfBirth" ? e->text() : stored.toString());
                if (name != "DateOfBirth") {
                    EXPECT_EQ(stored.toString(), text);
                } else if (!h.Text.trimmed().isEmpty()) {
                    // The date typed, never one to come.
                    const std::optional<double> day = SetDate(h.Text);
                    ASSERT_TRUE(day.has_value()) << "taken without a message";
                    EXPECT_DOUBLE_EQ(stored.toDouble(), *day);
                    EXPECT_LE(stored.toDouble(), Today());
                }
            }
        }
    }
}

// The same logbook with no row on the lists.
class TypedFieldsSweepEmptyLists : public TypedFieldsSweep {
protected:
    bool withListRows() const override { return false; }
};

// With no buddy, fish or tank on the list, the detail edits have no row to keep a text in: they
// are read-only, not only coloured so, and a key typed into them changes nothing.
TEST_F(TypedFieldsSweepEmptyLists, DetailEditsOfAnEmptyListAreReadOnly) {
    const QPalette standard = QApplication::style()->standardPalette();
    edit([&] {
        for (const int page : {int(BuddiesSheet), int(TabSheetFish), int(GasTankSheet)}) {
            form->SelectPage(page);
            std::vector<QWidget*> shown;
            for (QWidget* w : form->Sheet(page)->findChildren<QWidget*>()) {
                auto* control = dynamic_cast<TDBFieldControl*>(w);
                if (!control || !w->isVisible())
                    continue;
                const platform::db::Dataset* d = control->BoundDataset();
                const bool noRow = !d || !d->isActive() || d->isEmpty();
                const bool looksReadOnly =
                    w->palette().color(QPalette::Base) == standard.color(QPalette::Button);
                if (!noRow && !looksReadOnly)
                    continue;
                SCOPED_TRACE((QString::number(page) + " " + w->objectName()).toStdString());
                shown.push_back(w);
                EXPECT_TRUE(control->IsReadOnly());
                EXPECT_TRUE(looksReadOnly);
                auto* line = qobject_cast<QLineEdit*>(w);
                const QString before =
                    line ? line->text() : qobject_cast<QPlainTextEdit*>(w)->toPlainText();
                w->setFocus();
                QTest::keyClicks(w, "7");
                EXPECT_EQ(line ? line->text() : qobject_cast<QPlainTextEdit*>(w)->toPlainText(),
                          before);
            }
            // The lists are empty: their detail edits were there to check.
            if (page != GasTankSheet) {
                EXPECT_FALSE(shown.empty()) << page;
            }
        }
        form->ButtonCancel->click();
    });
}

// The program options: every edit of the window, one opening per text; after OK the window opened
// again shows what the options and the logbook hold.
TEST_F(TypedFieldsSweep, EveryProgramOptionStoresWhatIsMeantOrRefusesNamingIt) {
    TUserNameForm form;
    form.SetUserNameTable(&data->tblUserName);
    const auto edits = [&form] {
        std::vector<QLineEdit*> found;
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly())
                found.push_back(e);
        return found;
    };
    for (const Hostile& h : HostileTexts()) {
        SCOPED_TRACE(h.Name);
        form.show();
        QApplication::setActiveWindow(&form);
        std::vector<QLineEdit*> typed = edits();
        ASSERT_EQ(typed.size(), 2u); // the nickname and the markers' maximum
        for (QLineEdit* e : typed) {
            SCOPED_TRACE(e->objectName().toStdString());
            const TProgramOptions old = ProgramOptions();
            QString text = h.Text.isNull() ? kTwoByte.repeated(e->maxLength()) : h.Text;
            const qsizetype before = prompts.texts("error").size();
            TypeAsUser(e, text, false);
            if (prompts.texts("error").size() > before) {
                const QString error = prompts.texts("error").last();
                EXPECT_TRUE(
                    error.contains(QRegularExpression(QStringLiteral("^[A-Z][^:]{1,40}: "))))
                    << error.toStdString();
                EXPECT_EQ(ProgramOptions(), old);
                continue;
            }
            if (e == form.EditMax) {
                // A number of markers: what the field shows is what is kept.
                bool ok = false;
                const int shown = e->text().toInt(&ok);
                EXPECT_TRUE(ok) << "dropped without a message: " << e->text().toStdString();
                EXPECT_EQ(ProgramOptions().UpDownMax, shown) << e->text().toStdString();
            }
        }
        const QString nickname = form.DBEdit1->text();
        form.ButtonOK->click();
        ASSERT_FALSE(form.isVisible()) << prompts.texts().join("|").toStdString();
        EXPECT_FALSE(data->Connection.inTransaction());
        form.SaveOptions();
        form.show();
        EXPECT_EQ(form.EditMax->text(), ReadRegString("\\UserName", "UpDownMax_Position"));
        EXPECT_EQ(form.EditMax->text(), QString::number(ProgramOptions().UpDownMax));
        EXPECT_EQ(form.DBEdit1->text(), nickname);
        platform::db::Statement s(data->Connection,
                                  QStringLiteral("SELECT Text FROM UserName ORDER BY Idx LIMIT 1"));
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.value(0).toString(), nickname);
        form.ButtonCancel->click();
    }
}

// The markers' maximum takes only digits from the keys, but a paste brings any text, and a zero
// passes the key filter: what the field shows after it is left is what the options hold, and a
// text that is no number is refused naming the field.
TEST_F(TypedFieldsSweep, TheMarkerMaximumShowsWhatItKeeps) {
    TUserNameForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.UpDownMax->SetPosition(42);
    const struct {
        const char* text;
        bool paste;
        const char* shown;
        int kept;
        bool refused;
    } cases[] = {
        {"0", false, "1", 1, false},     {"000", false, "1", 1, false},
        {"Rain", true, "1", 1, true},    {"7", false, "7", 7, false},
        {"-5", true, "7", 7, true},      {"1e39", true, "7", 7, true},
        {" 12 ", true, "12", 12, false}, {"1500 ft", true, "150", 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const qsizetype before = prompts.texts("error").size();
        form.EditMax->setFocus();
        form.EditMax->selectAll();
        QTest::keyClick(form.EditMax, Qt::Key_Delete);
        if (c.paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.text));
            form.EditMax->paste(); // as the context menu's Paste does
        } else {
            QTest::keyClicks(form.EditMax, QString::fromUtf8(c.text));
        }
        form.EditMax->clearFocus();
        EXPECT_EQ(form.EditMax->text(), c.shown);
        EXPECT_EQ(ProgramOptions().UpDownMax, c.kept);
        const QStringList errors = prompts.texts("error").mid(before);
        EXPECT_EQ(errors.size(), c.refused ? 1 : 0) << errors.join("|").toStdString();
        for (const QString& e : errors)
            EXPECT_TRUE(e.startsWith("Generate maximum of: ")) << e.toStdString();
    }
    form.ButtonCancel->click();
}

// The selection dialog: each bound field alone, every text, one dialog per text. A text is
// refused with a message naming the criterion or searched as meant; after Apply the fields show
// the bounds searched, and a dialog made again shows them too. Besides the hostile texts typed,
// the dialog's own: a unit or word after a bound, a paste of what the keys would not make.
struct SelectionText {
    const char* Name;
    QString Text;
    bool Paste;
};
std::vector<SelectionText> SelectionTexts() {
    std::vector<SelectionText> out;
    for (const Hostile& h : HostileTexts())
        out.push_back({h.Name, h.Text, false});
    out.push_back({"fathoms", "20 fathoms", false});
    out.push_back({"hours", "1 h", false});
    out.push_back({"feet without blank", "20ft", false});
    out.push_back({"pasted words and numbers", "-5 abc 60 ft", true});
    out.push_back({"pasted feet", "60 ft", true});
    return out;
}

// What a bound field's text means in the unit it shows, or none when it must be refused. A
// converted depth is searched as the list rounds it: to a tenth of a metre.
std::optional<double> MeantBound(const QString& field, const QString& text) {
    if (field.endsWith("Depth")) {
        if (text.trimmed() == "20ft")
            return 6.096;
        return MeantInShownUnit(TypedQuantity::Length, text);
    }
    // Minutes may be typed as hours, or with the unit the field shows after them.
    if (text.trimmed() == "1 h")
        return 60;
    static const QRegularExpression withUnit(QStringLiteral("^\\s*(\\S+?)\\s*min\\.?\\s*$"));
    if (const QRegularExpressionMatch m = withUnit.match(text); m.hasMatch())
        return PlainNumber(m.captured(1));
    return PlainNumber(text);
}
double BoundSlack(const QString& field) {
    return field.endsWith("Depth") ? 0.05 : 1e-6;
}

// The criterion box of a bound field.
QCheckBox* BoxOf(TSelectForm& select, const QString& field) {
    if (field.endsWith("Imm"))
        return select.cbImmers;
    if (field.endsWith("Depth"))
        return select.cbDepth;
    if (field.endsWith("Date"))
        return select.cbDate;
    return select.cbRemarks;
}

TEST_F(TypedFieldsSweep, EverySelectionBoundIsSearchedAsMeantOrRefusedNamingIt) {
    const QStringList numeric = {"FromImm", "ToImm", "FromDepth", "ToDepth"};
    for (const SelectionText& h : SelectionTexts()) {
        SCOPED_TRACE(h.Name);
        TSelectForm select(*data);
        select.ShowFrom(false);
        QApplication::setActiveWindow(&select);
        std::vector<QLineEdit*> fields;
        for (int p = 0; p < select.Pages->count(); ++p) {
            select.Pages->setCurrentIndex(p);
            for (QLineEdit* e : select.Pages->widget(p)->findChildren<QLineEdit*>())
                if (e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
                    !qobject_cast<QComboBox*>(e->parentWidget()))
                    fields.push_back(e);
        }
        ASSERT_GE(fields.size(), 7u);
        std::map<QString, QString> shownAfterApply;
        for (QLineEdit* e : fields) {
            SCOPED_TRACE(e->objectName().toStdString());
            for (QCheckBox* b : select.findChildren<QCheckBox*>())
                b->setChecked(false);
            for (QLineEdit* other : fields)
                other->clear();
            select.Pages->setCurrentWidget(e->parentWidget());
            QString text = h.Text.isNull()
                               ? kTwoByte.repeated(e->maxLength() < 32767 ? e->maxLength() : 50)
                               : h.Text;
            if (h.Paste) {
                e->setFocus();
                QApplication::clipboard()->setText(text);
                QTest::keySequence(e, QKeySequence::Paste);
                e->clearFocus();
            } else {
                TypeAsUser(e, text, false);
            }
            const QString held = e->text();
            const qsizetype before = prompts.texts("error").size();
            select.BitBtnOK->click();
            if (prompts.texts("error").size() > before) {
                const QString error = prompts.texts("error").last();
                EXPECT_EQ(prompts.texts("error").size(), before + 1);
                EXPECT_TRUE(
                    error.contains(QRegularExpression(QStringLiteral("^[A-Z][^:]{1,40}: "))))
                    << error.toStdString();
                EXPECT_EQ(e->text(), held); // kept for the user to correct
                continue;
            }
            const TSelectCriteria shown = select.Criteria();
            // The fields show the bounds searched: searching them again searches the same.
            const TSelectCriteria again =
                SearchedCriteria(shown, select.Formats(), QDate::currentDate());
            const auto same = [](const std::optional<TSelectRange>& a,
                                 const std::optional<TSelectRange>& b) {
                return a.has_value() == b.has_value() &&
                       (!a || (a->From == b->From && a->To == b->To));
            };
            EXPECT_TRUE(same(shown.Date, again.Date) && same(shown.DiveTime, again.DiveTime) &&
                        same(shown.MaxDepth, again.MaxDepth))
                << e->text().toStdString();
            const QString name = e->objectName();
            ASSERT_FALSE(name.isEmpty());
            if (name.endsWith("Date") && shown.Date) {
                // A bound searched is a date the dialog reads.
                EXPECT_TRUE(SetDate(e->text()).has_value())
                    << "\"" << e->text().toStdString() << "\"";
            } else if (numeric.contains(name)) {
                // Nothing was dropped: what was pasted or typed is searched as meant.
                EXPECT_EQ(held, text);
                const std::optional<double> meant = MeantBound(name, text);
                EXPECT_TRUE(meant.has_value()) << "searched without a message";
                if (meant && !text.trimmed().isEmpty()) {
                    // The field read as a number is typed: digits grouped by a comma too.
                    const std::optional<double> shown = MeantBound(name, e->text());
                    ASSERT_TRUE(shown.has_value()) << e->text().toStdString();
                    EXPECT_NEAR(*shown, *meant, BoundSlack(name));
                }
            } else if (name == "Remarks") {
                EXPECT_EQ(e->text(), held);
            }
            shownAfterApply[name] = e->text();
        }
        select.close();
        // Made again, the dialog shows what the last Apply searched.
        TSelectForm reopened(*data);
        for (QLineEdit* e : reopened.findChildren<QLineEdit*>())
            if (e->objectName() == "Remarks" && shownAfterApply.count("Remarks")) {
                EXPECT_EQ(e->text(), shownAfterApply["Remarks"]);
            }
    }
}

// A bound the settings file holds, whatever its text, is read as one typed: refused naming the
// criterion (and kept in its field), or searched as meant.
TEST_F(TypedFieldsSweep, EverySelectionBoundFromTheSettingsFileIsReadAsTyped) {
    const QStringList bounds = {"FromImm", "ToImm", "FromDepth", "ToDepth", "FromDate", "ToDate"};
    for (const SelectionText& h : SelectionTexts()) {
        SCOPED_TRACE(h.Name);
        const QString text = h.Text.isNull() ? kTwoByte.repeated(50) : h.Text;
        for (const QString& name : bounds) {
            SCOPED_TRACE(name.toStdString());
            UserSettings().removeSection(QStringLiteral("\\Select"));
            platform::settings::FormStorage(UserSettings(), QStringLiteral("\\Select"))
                .writeString(name, QStringLiteral("Text"), text);
            TSelectForm select(*data);
            select.ShowFrom(false);
            auto* e = select.findChild<QLineEdit*>(name);
            ASSERT_NE(e, nullptr);
            BoxOf(select, name)->setChecked(true);
            const qsizetype before = prompts.texts("error").size();
            select.BitBtnOK->click();
            if (prompts.texts("error").size() > before) {
                const QString error = prompts.texts("error").last();
                const QString caption = BoxOf(select, name)->text();
                EXPECT_TRUE(error.startsWith(caption + QStringLiteral(": ")))
                    << error.toStdString();
                EXPECT_EQ(e->text(), text);
            } else if (!name.endsWith("Date")) {
                const std::optional<double> meant = MeantBound(name, text);
                EXPECT_TRUE(meant.has_value()) << "searched without a message";
                if (meant && !text.trimmed().isEmpty()) {
                    // The field read as a number is typed: digits grouped by a comma too.
                    const std::optional<double> shown = MeantBound(name, e->text());
                    ASSERT_TRUE(shown.has_value()) << e->text().toStdString();
                    EXPECT_NEAR(*shown, *meant, BoundSlack(name));
                }
            } else {
                EXPECT_TRUE(SetDate(e->text()).has_value()) << e->text().toStdString();
            }
            select.close();
        }
    }
}

} // namespace
