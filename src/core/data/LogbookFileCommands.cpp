/*
 * Runs the logbook menu commands by choosing files through fileDialogs(), asking through
 * prompts(), and handing the chosen path to the data module's NewLogbook, OpenLogbook and
 * SaveLogbookAs. Chosen names are cleaned with DropInnerExtensions and checked with IsSameFile
 * before anything is written, so the open logbook's file is refused as a target. Compressed files
 * are expanded before they are opened, and a compressed copy is written by closing the connection,
 * compressing the file and opening it again. The windows follow through logbookStateChanged,
 * pictureStripReset and busyChanged.
 */
#include "core/data/LogbookFileCommands.h"

#include "core/base/AppContext.h"
#include "core/base/settings/PalmSettings.h"
#include "core/data/LogbookFileRules.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"
#include "platform/lz/LzFile.h"

#include <QDir>
#include <QFileInfo>

using platform::Answer;
using platform::Beep;
using platform::FileDialogOptions;

namespace {

// Label and pattern pairs; the second pair is the compressed type that Save As recognises through
// the filter index the dialog returns.
const QString kLogbookFilter =
    QStringLiteral("Fathomlog Logbook|*.flb|Compressed Logbook|*.fl_|All files (*.*)|*.*");

// The initial folder is empty while no logbook is open, which leaves the starting folder to the
// dialog.
FileDialogOptions openOptions(const QString& logbook) {
    FileDialogOptions o;
    o.initialDir = LogbookFolder(logbook);
    o.filter = kLogbookFilter;
    o.defaultExt = QStringLiteral(".flb");
    return o;
}

} // namespace

TLogbookFileCommands::TLogbookFileCommands(TDiveData& data, QObject* parent)
    : QObject(parent), m_data(data) {}

bool TLogbookFileCommands::LogbookOpen() const {
    return m_data.Connection.isOpen() && m_data.tblDive.isActive();
}

void TLogbookFileCommands::New() {
    FileDialogOptions o;
    o.title = QStringLiteral("New File");
    o.filter = QStringLiteral("Fathomlog Logbook|*.flb|All files (*.*)|*.*");
    o.defaultExt = QStringLiteral(".flb");
    o.fileName = NewFileName;
    o.initialDir = LogbookFolder(OpenLogbookName());
    std::optional<QString> chosen = fileDialogs().saveFile(o);
    // Cancel from NewLogbook shows the dialog again with the cleaned name. Yes remembers the name
    // for the next proposal and resets the picture strip and the palm import status. Any other
    // answer ends the loop with nothing changed here.
    while (chosen) {
        const QString name = DropInnerExtensions(*chosen);
        const Answer result = m_data.NewLogbook(name);
        if (result == Answer::Cancel) {
            o.fileName = name;
            chosen = fileDialogs().saveFile(o);
            continue;
        }
        if (result == Answer::Yes) {
            NewFileName = name;
            emit pictureStripReset();
            TPalmSettings palm = TPalmSettings::Read();
            palm.ImportStatus = -1;
            palm.Write();
        }
        break;
    }
    emit logbookStateChanged(LogbookOpen());
}

void TLogbookFileCommands::Open() {
    const std::optional<QString> chosen = fileDialogs().openFile(openOptions(OpenLogbookName()));
    if (!chosen)
        return;
    // A refused or failed expansion falls back to the open logbook's name, so the loop below opens
    // that one again instead of the compressed file.
    QString path = IsCompressedLogbookName(*chosen) ? ExpandCompressedLogbook(*chosen) : *chosen;
    if (path.isEmpty())
        path = OpenLogbookName();
    // Each failed open offers the dialog again until one opens or the user cancels.
    while (!m_data.OpenLogbook(path)) {
        const std::optional<QString> again = fileDialogs().openFile(openOptions(OpenLogbookName()));
        if (!again) {
            // The logbook open before is tried once; when it fails too, none stays open.
            if (!IsSameFile(path, OpenLogbookName()))
                m_data.OpenLogbook(OpenLogbookName());
            break;
        }
        path = *again;
    }
    emit pictureStripReset();
    emit logbookStateChanged(LogbookOpen());
}

// The checks run in this order: a readable compressed file, a target other than the open logbook,
// then consent to replace. Only then is anything written, and each refusal returns empty.
QString TLogbookFileCommands::ExpandCompressedLogbook(const QString& path) {
    QString error;
    const QString target = platform::lz::ExpandedName(path, &error);
    if (target.isEmpty()) {
        prompts().beep(Beep::Error);
        prompts().error(QStringLiteral("The file '") + QFileInfo(path).fileName() +
                        QStringLiteral("' is no compressed logbook: ") + error);
        return {};
    }
    const QString targetName = QFileInfo(target).fileName();
    if (IsSameFile(target, OpenLogbookName())) {
        prompts().beep(Beep::Error);
        prompts().error(OpenLogbookRefusedText(target));
        return {};
    }
    if (QFileInfo::exists(target)) {
        prompts().beep(Beep::Question);
        if (prompts().yesNo(ReplaceFileQuestion(targetName)) != Answer::Yes)
            return {};
    }
    if (!platform::lz::ExpandFile(path, target, &error)) {
        prompts().beep(Beep::Error);
        prompts().error(QStringLiteral("The file '") + QFileInfo(path).fileName() +
                        QStringLiteral("' could not be expanded: ") + error);
        return {};
    }
    return target;
}

void TLogbookFileCommands::SaveAs() {
    FileDialogOptions o = openOptions(OpenLogbookName());
    const QFileInfo current(OpenLogbookName());
    // The open logbook's path is proposed without its extension, so the type chosen in the dialog
    // adds it; with nothing open the name is left empty.
    o.fileName = OpenLogbookName().isEmpty() ? QString()
                                             : current.dir().filePath(current.completeBaseName());
    o.confirmOverwrite = true;
    const std::optional<platform::FileChoice> choice = fileDialogs().saveFileOfType(o);
    if (!choice)
        return;
    // The chosen type decides: a bare name under "Compressed Logbook" is a compressed copy.
    const QString chosen = platform::WithTypeExtension(choice->path, o, choice->filterIndex);
    // For example, "log.2007.flb" becomes "log.flb", which is why the checks below look at the
    // cleaned name and not the one the dialog confirmed.
    const QString name = DropInnerExtensions(chosen);
    // The dialog's replace question was about the file the user has open: nothing is written.
    if (IsSameFile(name, OpenLogbookName())) {
        prompts().beep(Beep::Error);
        prompts().error(OpenLogbookRefusedText(name));
        return;
    }
    // The dialog asked about the chosen name only; the cleaned one may be another existing file.
    if (name != choice->path && QFileInfo::exists(name) && !IsSameFile(name, OpenLogbookName())) {
        prompts().beep(Beep::Question);
        if (prompts().yesNo(ReplaceFileQuestion(QFileInfo(name).fileName())) != Answer::Yes)
            return;
    }
    if (IsCompressedLogbookName(name))
        SaveCompressedCopy(name);
    else
        m_data.SaveLogbookAs(name);
    emit pictureStripReset();
    emit logbookStateChanged(LogbookOpen());
}

bool TLogbookFileCommands::SaveCompressedCopy(const QString& target) {
    const QString source = OpenLogbookName();
    if (IsSameFile(source, target)) {
        prompts().beep(Beep::Error);
        prompts().error(OpenLogbookRefusedText(target));
        return false;
    }
    // SaveRecNo must run before the datasets close so RestoreRecNo can return to the same dive.
    // The connection is closed so the file is compressed from disk while nothing holds it open.
    emit busyChanged(true);
    m_data.List.SaveRecNo();
    m_data.CloseDatasets();
    m_data.Connection.close();
    QString error;
    const bool ok = platform::lz::CompressFile(source, target, &error);
    if (!ok) {
        prompts().beep(Beep::Error);
        prompts().error(QStringLiteral("The compressed copy '") + QFileInfo(target).fileName() +
                        QStringLiteral("' could not be written: ") + error);
    }
    // The logbook is opened again whether compression succeeded or not; the dive position is
    // restored only if it opens.
    if (m_data.OpenLogbook(source))
        m_data.List.RestoreRecNo();
    emit busyChanged(false);
    return ok;
}

bool TLogbookFileCommands::Reopen(const QString& path) {
    const bool opened = m_data.OpenLogbook(path);
    // After a failed open, the logbook named in the context is tried once, unless that name is
    // empty.
    if (!opened && !OpenLogbookName().isEmpty())
        m_data.OpenLogbook(OpenLogbookName());
    emit pictureStripReset();
    emit logbookStateChanged(LogbookOpen());
    return opened;
}

void TLogbookFileCommands::CloseQuery() {
    // Only the default logbook's file name triggers Save As; a cancelled dialog simply returns and
    // closing goes on.
    if (IsDefaultLogbook(OpenLogbookName()))
        SaveAs();
}
