/*
 * Builds a QFileDialog from FileDialogOptions, runs it modally and returns the chosen paths. The
 * public methods differ only in accept mode, file mode and whether the chosen type index comes
 * back. The filter becomes Qt's ";;" separated list, and a type's 1-based position in that list is
 * the index used to preselect it, to look up its extension and to report the choice.
 */
#include "platform/ui/QtFileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace platform {
namespace {

// Wide enough for the name, size, type and date columns in full.
constexpr int FileDialogWidth = 860;
constexpr int FileDialogHeight = 480;

std::optional<QStringList> run(const FileDialogOptions& o, QFileDialog::AcceptMode accept,
                               QFileDialog::FileMode mode, int* filterIndex = nullptr) {
    QFileDialog dialog(QApplication::activeWindow(), o.title);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (!o.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The list is built even when o.filter is empty, because the suffix lookup and the returned
    // index both search it. With an empty filter the dialog keeps its own name filters.
    const QStringList filters = qtFileFilter(o.filter).split(QStringLiteral(";;"));
    if (!o.filter.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside 1..count leaves the dialog's own first filter selected.
        if (o.filterIndex >= 1 && o.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[o.filterIndex - 1]);
    }
    // A name typed without an extension gets the chosen type's own (a text export must not end
    // in ".flb"); types without one of their own fall back to the default extension.
    auto useSuffixOf = [&dialog, &o, &filters](const QString& nameFilter) {
        // indexOf gives -1 for a filter not in the list, so such a filter looks up type index 0.
        const int index = int(filters.indexOf(nameFilter)) + 1;
        QString ext = TypeExtension(o.filter, index);
        if (ext.isEmpty())
            ext = o.defaultExt;
        // setDefaultSuffix takes the extension without its dot.
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
    };
    // The suffix is set once for the initial filter, since the signals below fire only on changes.
    useSuffixOf(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useSuffixOf);
    // The type list changes without that signal when the type is set by program.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        QObject::connect(types, &QComboBox::currentTextChanged, &dialog, useSuffixOf);
    if (!o.initialDir.isEmpty())
        dialog.setDirectory(o.initialDir);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    // Qt's default size cuts the size and date columns; widen it within the screen.
    const QScreen* screen =
        dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The size is at least the dialog's hint and the fixed minimum, and at most the screen's
        // available area. A 600x400 hint on a 1366x728 area gives 860x480; on an area 800 wide the
        // width becomes 800.
        dialog.resize(
            std::min(std::max(dialog.sizeHint().width(), FileDialogWidth), area.width()),
            std::min(std::max(dialog.sizeHint().height(), FileDialogHeight), area.height()));
    }
    // The detail view's columns fit what they show; the name column takes the rest.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        // Column 0 holds the name and stretches; the other columns size to their contents.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // A cancelled dialog and an accept with no selected file both give no result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (filterIndex)
        *filterIndex = std::max<int>(1, filters.indexOf(dialog.selectedNameFilter()) + 1);
    return dialog.selectedFiles();
}

std::optional<QString> one(const std::optional<QStringList>& files) {
    if (!files)
        return std::nullopt;
    // Only the first selected path is returned, converted to the platform's native separators.
    return QDir::toNativeSeparators(files->front());
}

std::optional<FileChoice> typed(const FileDialogOptions& o, QFileDialog::AcceptMode accept,
                                QFileDialog::FileMode mode) {
    // Seeded with the requested index; run overwrites it only when a file was accepted.
    int filterIndex = o.filterIndex;
    const auto path = one(run(o, accept, mode, &filterIndex));
    if (!path)
        return std::nullopt;
    return FileChoice{*path, filterIndex};
}

} // namespace

std::optional<QString> QtFileDialogs::openFile(const FileDialogOptions& options) {
    // With mustExist the dialog accepts only an existing file; otherwise any name may be typed.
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

std::optional<FileChoice> QtFileDialogs::openFileOfType(const FileDialogOptions& options) {
    return typed(options, QFileDialog::AcceptOpen,
                 options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
}

std::optional<FileChoice> QtFileDialogs::saveFileOfType(const FileDialogOptions& options) {
    // AnyFile with AcceptSave lets a new name be typed; the overwrite question depends on
    // o.confirmOverwrite inside run.
    return typed(options, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

} // namespace platform
