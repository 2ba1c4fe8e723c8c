#pragma once
// File dialogs shown as Qt dialogs, parented to the active window.

#include "platform/dialogs/FileDialogs.h"

namespace platform {

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QStringList> openFiles(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    std::optional<QString> directory(const FileDialogOptions& options) override;
    std::optional<FileChoice> openFileOfType(const FileDialogOptions& options) override;
    std::optional<FileChoice> saveFileOfType(const FileDialogOptions& options) override;
};

} // namespace platform
