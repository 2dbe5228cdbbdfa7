#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QLocalServer;

// One program per reader and data folder. The first start holds a lock in the data
// folder and listens on a local socket; a later start finds the lock held, asks the
// running program to come to the front, and stands down.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one program for the folder; false when another
    // runs (and was asked to come to the front) or the folder cannot be locked.
    bool claim(std::chrono::milliseconds handOverLimit = std::chrono::milliseconds(5000));

signals:
    // A later start asked the running program to come to the front.
    void activationRequested();

private:
    bool listen();
    bool handOver(std::chrono::milliseconds limit) const;

    QString m_serverName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
