#pragma once

#include "platform/asset_source.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/launcher.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QNetworkAccessManager;

// Where the program lives and may write.
struct PlatformPaths
{
    QString dataDir;        // preferences and fallback secrets
    QString tempDir;        // downloads
    QString installDir;     // the folder holding the executable
    QString executableName; // "solvane" or "solvane.exe"
    QString platformName;   // "windows", "linux", "macos"
};

// What the self-update needs to know about this run.
struct UpdateSetup
{
    qint64 processId = 0;           // the updater waits for it to end; 0: nothing to wait for
    QList<QByteArray> releaseKeys;  // Ed25519 public keys an archive must be signed with; none: the digest alone
};

struct PlatformParts
{
    PlatformPaths paths;
    UpdateSetup update;
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<SecureStore> secureStore;
    std::unique_ptr<AssetSource> assets;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Launcher> launcher;
};

// Everything that touches the operating system, one object for the run. main()
// installs the real one; tests install one over a temporary folder with fakes.
class Platform
{
public:
    explicit Platform(PlatformParts parts);
    ~Platform();

    static Platform &current();
    static bool isInstalled();
    // Makes `platform` the current one (not owned); nullptr uninstalls.
    static void install(Platform *platform);

    struct Options
    {
        QString dataDir;          // empty: the user's application data folder
        bool useKeychain = true;  // false: secrets in an owner-only file in dataDir
        QDateTime fixedNow;       // valid: the clock stands at this moment (tools)
    };
    // The real platform: data under the user's application data folder, the
    // system keychain, assets beside the executable and then the built-in copy.
    static std::unique_ptr<Platform> createDefault(const Options &options);
    static std::unique_ptr<Platform> createDefault() { return createDefault(Options{}); }

    PreferencesStore &preferences() { return *m_parts.preferences; }
    SecureStore &secureStore() { return *m_parts.secureStore; }
    AssetSource &assets() { return *m_parts.assets; }
    Http &http() { return *m_http; }
    Clock &clock() { return *m_parts.clock; }
    Launcher &launcher() { return *m_parts.launcher; }
    const PlatformPaths &paths() const { return m_parts.paths; }
    const UpdateSetup &updateSetup() const { return m_parts.update; }

private:
    PlatformParts m_parts;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<Http> m_http;
};
