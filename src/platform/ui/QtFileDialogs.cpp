#include "platform/ui/QtFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform {
namespace {

std::optional<QStringList> run(const FileDialogOptions& o, QFileDialog::AcceptMode accept,
                               QFileDialog::FileMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), o.title);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (!o.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!o.filter.isEmpty())
        dialog.setNameFilter(qtFileFilter(o.filter));
    QString ext = o.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
    if (!o.initialDir.isEmpty())
        dialog.setDirectory(o.initialDir);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> one(const std::optional<QStringList>& files) {
    if (!files)
        return std::nullopt;
    return QDir::toNativeSeparators(files->front());
}

} // namespace

std::optional<QString> QtFileDialogs::openFile(const FileDialogOptions& options) {
    return one(run(options, QFileDialog::AcceptOpen,
                   options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
}

std::optional<QStringList> QtFileDialogs::openFiles(const FileDialogOptions& options) {
    return run(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

std::optional<QString> QtFileDialogs::saveFile(const FileDialogOptions& options) {
    return one(run(options, QFileDialog::AcceptSave, QFileDialog::AnyFile));
}

std::optional<QString> QtFileDialogs::directory(const FileDialogOptions& options) {
    return one(run(options, QFileDialog::AcceptOpen, QFileDialog::Directory));
}

} // namespace platform
