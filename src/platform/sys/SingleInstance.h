#pragma once
// One running copy per user. The first copy holds a lock file and listens on a local socket in
// the user's runtime folder; a later copy finds the lock taken, asks the running copy to raise its
// main window and ends.
// Thread: UI thread (needs a Qt event loop to receive requests). Nothing throws.

#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform::sys {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the lock and the socket ("Fathomlog"); folder: the runtime folder (empty: the
    // user's runtime folder, see runtimeFolder()).
    explicit SingleInstance(QString key, QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: this is the only copy; it keeps the lock for its lifetime and emits raiseRequested
    // when a later copy starts. False: another copy runs; it has been asked to raise its window
    // (waits at most handoverMs for the running copy to accept the request).
    bool claim(int handoverMs = 3000);

    QString socketPath() const;

signals:
    void raiseRequested();

private:
    void serve(QLocalSocket* peer);

    QString m_key;
    QString m_folder;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
};

} // namespace platform::sys
