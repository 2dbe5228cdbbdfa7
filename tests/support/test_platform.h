#pragma once

#include "fakes.h"
#include "platform/platform.h"

#include <QTemporaryDir>
#include <memory>

// A Platform over a temporary folder with fakes, installed as the current one for
// the fixture's lifetime. Assets come from the built-in sample unless told otherwise.
class TestPlatform
{
public:
    explicit TestPlatform(QStringList assetRoots = {QStringLiteral(":")});
    ~TestPlatform();

    // A second Platform over the same stores, as after a restart of the program.
    void restart();

    // The server address as the reader sets it: `origin` (a TestServer's), or none,
    // which keeps every request off the network (stored empty, as "offline").
    void setServerAddress(const QString &origin);
    void clearServerAddress();

    Platform &platform() { return *m_platform; }
    PreferencesStore &preferences() { return m_platform->preferences(); }
    MemorySecureStore &secrets() { return *m_secrets; }
    FakeClock &clock() { return *m_clock; }
    RecordingLauncher &launcher() { return *m_launcher; }
    QString dir() const { return m_dir.path(); }

private:
    void build();
    void endPendingRequests();

    QTemporaryDir m_dir;
    QStringList m_assetRoots;
    QHash<QString, QString> m_keptSecrets;
    QDateTime m_keptNow;
    MemorySecureStore *m_secrets = nullptr;
    FakeClock *m_clock = nullptr;
    RecordingLauncher *m_launcher = nullptr;
    std::unique_ptr<Platform> m_platform;
};

// A Platform for the self-update run for real: data, temporary and installation
// folders under `root` (the installation in "Solvane install", a space on purpose)
// and a launcher that really starts processes. Installed as the current one.
// `update` names the "running program" the updater waits for and the keys it trusts.
class InstallationPlatform
{
public:
    explicit InstallationPlatform(const QString &root, UpdateSetup update = {});
    ~InstallationPlatform();

    Platform &platform() { return *m_platform; }
    QString installDir() const { return m_root + QStringLiteral("/Solvane install"); }
    QString tempDir() const { return m_root + QStringLiteral("/tmp"); }

private:
    QString m_root;
    std::unique_ptr<Platform> m_platform;
};
