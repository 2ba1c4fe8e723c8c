#pragma once
// A shown main window over a logbook "a.flb" of three dives (1 to 3, keys 11 to 13), in a context
// of its own with scripted prompts and file dialogs.
#include "core/base/AppContext.h"
#include "core/data/DataModul.h"
#include "core/ui/Main.h"
#include "platform/dialogs/FileDialogs.h"
#include "support/LogbookFixture.h"
#include "support/ui/FormsTestApp.h"

#include <QTemporaryDir>

class MainWindowLogbookTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        own.SetProgramFolder(BinDir());
        make("a.flb");
        Exec(db("a.flb"), "INSERT INTO Dives (Idx, DiveNumber, Date, Immersion) VALUES "
                          "(11, 1, 45001, 0.5), (12, 2, 45002, 0.5), (13, 3, 45003, 0.5)");
        m_db.close();
        data = Own(own.DiveData, std::make_unique<TDiveData>(own));
        ASSERT_TRUE(data->OpenLogbook(path("a.flb")));
        main = Own(own, std::make_unique<TMainForm>());
        main->show();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void make(const QString& name) {
        platform::db::Connection c;
        MakeLogbook(path(name), c);
    }
    // A connection of the test's own to `name` (the one opened before is closed).
    platform::db::Connection& db(const QString& name) {
        m_db.close();
        m_db.open(path(name), QString::fromLatin1(DefaultDatabasePassword));
        return m_db;
    }

    QTemporaryDir dir;
    platform::ScriptedPrompts prompts;
    platform::ScriptedFileDialogs dialogs;
    TAppContext own{prompts, dialogs};
    platform::db::Connection m_db;
    TDiveData* data = nullptr;
    TMainForm* main = nullptr;
};
