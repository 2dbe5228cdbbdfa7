#include "app/single_instance.h"

#include "app/log_categories.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

// Socket names are short file names in the temporary folder: derive one from the data folder.
QString serverNameFor(const QString &dataDir)
{
    const QByteArray digest =
        QCryptographicHash::hash(QDir(dataDir).absolutePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("solvane-") + QString::fromLatin1(digest.left(24));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_serverName(serverNameFor(dataDir))
    , m_lock((QDir().mkpath(dataDir), dataDir + QStringLiteral("/instance.lock")))
{
    // Held for the whole run; a lock left by a program that died is recognised by its process id.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(std::chrono::milliseconds handOverLimit)
{
    if (m_lock.tryLock(0))
        return listen();
    if (m_lock.error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance) << "The data folder cannot be locked; another start may be running";
        return false;
    }
    if (!handOver(handOverLimit))
        qCWarning(lcInstance) << "Another Solvane runs on this data folder but did not answer";
    return false;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left under the name is from a program that died.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        // Still the one program; only a later start cannot bring this one forward.
        qCWarning(lcInstance).noquote() << "Cannot listen for later starts:" << m_server->errorString();
        return true;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine() && socket->bytesAvailable() < 64)
                    return;
                // Only the first line counts; anything else a local peer sends is dropped.
                if (socket->readLine(64) == kActivate)
                    emit activationRequested();
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstance::handOver(std::chrono::milliseconds limit) const
{
    // The running program may still be starting and not listen yet: try until the limit.
    const QDeadlineTimer deadline(limit);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(500)) {
            socket.write(kActivate);
            return socket.waitForBytesWritten(1000);
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}
