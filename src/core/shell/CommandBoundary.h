#pragma once
// The boundary every menu, tool-bar and dialog command runs behind. A command that fails with an
// error (a database error or any std::exception) leaves the logbook as it found it: a transaction
// the command began on the logbook connection is rolled back, one message tells the user what
// failed, and the program goes on. A transaction that was already open when the command began
// belongs to the caller and is left to it. Anything that is not a std::exception is not an
// error the program knows how to recover from: it is let through, after the rollback, to the
// unhandled-exception handler, which ends the program.
// Thread: UI thread.

#include <QString>
#include <functional>

namespace platform::db {
class Connection;
}

class TCommandBoundary {
public:
    // logbook may be null or closed (no logbook open: nothing to roll back).
    explicit TCommandBoundary(platform::db::Connection* logbook) : FLogbook(logbook) {}

    // Runs command, named `what` in the message ("Open logbook"); true when it completed.
    bool Run(const QString& what, const std::function<void()>& command);

private:
    void RollBack(bool wasInTransaction, QString* failure);

    platform::db::Connection* FLogbook;
};

// The name a menu or tool-bar caption gives a command: "&Open..." -> "Open".
QString CommandName(QString caption);
