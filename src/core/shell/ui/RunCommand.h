#pragma once
// Runs a command of the main window or one of its dialogs behind the command boundary
// (core/shell/CommandBoundary.h) on the open logbook's connection: a failure rolls back what
// the command began, shows one message and returns false.
// Thread: UI thread.

#include <QString>
#include <functional>

bool RunCommand(const QString& what, const std::function<void()>& command);
