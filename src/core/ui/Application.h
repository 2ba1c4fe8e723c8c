#pragma once
// The application object: routes every exception that escapes an event handler to AppException,
// and installs a terminate handler for those that escape elsewhere.
// Thread: UI thread.

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports an exception caught outside the event loop (the program block) and returns the
    // program's exit code when it ends, or 0 when it goes on.
    static int HandleException(const QObject* sender, std::exception_ptr exception);
};
