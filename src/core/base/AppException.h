#pragma once
// What happens to an exception that nothing else caught: one diagnostic record in the error log,
// the error shown, and the program ends. The logbook's connection is closed first through the
// application context's LogbookCloser. The Qt side (notify, terminate handler) lives in
// core/ui/Application.h. Thread: UI thread.

#include <QString>
#include <exception>
#include <stdexcept>

class QObject;

// An input/output error (a drive or file that cannot be read).
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AppExceptionOutcome { Continue, EndProgram };

// The handler: reports the exception and tells the caller whether the program ends. Writes the
// record to ErrorLogFileName(), else beside the open logbook, unless NoErrorLog. Never throws.
AppExceptionOutcome AppException(const QObject* sender, std::exception_ptr exception);
