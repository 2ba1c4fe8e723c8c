#pragma once
// The "Logbook" menu's commands: New, Open (also of a compressed copy), Save As (also as a
// compressed copy), opening a listed logbook again, and the Save As forced when the program closes
// with the unnamed default logbook. Which file, in which order, and the questions around the data
// module's open, create and compact operations.
//
// Asks through fileDialogs() and prompts() of the current context; the windows follow through the
// signals. Compressing and expanding run synchronously on the UI thread, into a temporary file in
// the target's folder renamed into place when complete, so a failure leaves the target untouched.
// UI thread only; nothing throws beyond what the data module's datasets throw.

#include "core/data/DataModul.h"

#include <QObject>
#include <QString>

class TLogbookFileCommands : public QObject {
    Q_OBJECT
public:
    explicit TLogbookFileCommands(TDiveData& data, QObject* parent = nullptr);

    void New();
    void Open();
    void SaveAs();
    // Opens a logbook of the reopen list; when that fails the logbook open before is opened again
    // and false returned (the list then forgets the path).
    bool Reopen(const QString& path);
    // The program closes: the unnamed default logbook is saved under a name first. Closing goes
    // on whatever the user answers.
    void CloseQuery();

    // Expands a compressed logbook next to it under the name it records; empty when refused,
    // declined or failed (each reported).
    QString ExpandCompressedLogbook(const QString& path);
    // Writes a compressed copy of the open logbook to `target`; the logbook is closed meanwhile
    // and opened again at the same dive. False after a reported failure.
    bool SaveCompressedCopy(const QString& target);

    // A logbook is open: the commands that need one may run.
    bool LogbookOpen() const;

    // The file name the New dialog proposes next (the last one created).
    QString NewFileName;

signals:
    // A logbook was created, opened or saved: the dive window sets its picture strip again from
    // the view actions.
    void pictureStripReset();
    // A compressed copy is being written (true) or done (false): the interface stays blocked.
    void busyChanged(bool busy);
    // Whether a logbook is open changed or may have: commands that need one follow it.
    void logbookStateChanged(bool open);

private:
    // The open logbook's name, as the data module's context holds it.
    const QString& OpenLogbookName() const { return m_data.Context.Switches.LogbookFileName; }

    TDiveData& m_data;
};
