#include "platform/sys/SingleInstance.h"

#include "platform/sys/Folders.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace platform::sys {
namespace {
constexpr char kRaiseRequest[] = "raise\n";
}

SingleInstance::SingleInstance(QString key, QString folder, QObject* parent)
    : QObject(parent), m_key(std::move(key)),
      m_folder(folder.isEmpty() ? runtimeFolder() : std::move(folder)),
      m_lock(m_folder + QLatin1Char('/') + m_key + QLatin1String(".lock")) {
    // A lock is stale only when its owner process is gone, however old it is.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

void SingleInstance::serve(QLocalSocket* peer) {
    m_pending[peer] += peer->readAll();
    QByteArray& got = m_pending[peer];
    // Only the one known request is accepted; anything else is dropped.
    if (got.size() > 64 || !QByteArray(kRaiseRequest).startsWith(got)) {
        m_pending.remove(peer);
        peer->abort();
        return;
    }
    if (got == kRaiseRequest) {
        m_pending.remove(peer);
        peer->disconnectFromServer();
        emit raiseRequested();
    }
}

QString SingleInstance::socketPath() const {
    return m_folder + QLatin1Char('/') + m_key + QLatin1String(".sock");
}

bool SingleInstance::claim(int handoverMs) {
    if (m_lock.tryLock(0)) {
        QLocalServer::removeServer(socketPath());
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* peer = m_server->nextPendingConnection()) {
                connect(peer, &QLocalSocket::disconnected, this,
                        [this, peer] { m_pending.remove(peer); });
                connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                connect(peer, &QLocalSocket::readyRead, this, [this, peer] { serve(peer); });
                if (peer->bytesAvailable() > 0)
                    serve(peer);
            }
        });
        // Without the socket this copy still runs alone; a later copy just cannot raise it.
        m_server->listen(socketPath());
        return true;
    }
    // The running copy may still be starting: retry until its socket answers.
    const QDeadlineTimer deadline(handoverMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(200)) {
            socket.write(kRaiseRequest);
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return false;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace platform::sys
