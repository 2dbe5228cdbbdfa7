/*
 * Assembles the objects through which the program reaches the operating system and keeps a global
 * pointer to the one in use. The default factory fills in paths, update data, stores, clock and
 * launcher, and the constructor takes them over and adds the network objects. Creating a platform
 * does not make it current: the caller has to install it and keep it alive, because the global
 * pointer does not own it.
 */
#include "platform/platform.h"

#include "platform/keychain_secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace {

Platform *g_current = nullptr;

QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    // Every system other than Windows and macOS reports this name.
    return QStringLiteral("linux");
#endif
}

QString executableName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("solvane.exe");
#else
    return QStringLiteral("solvane");
#endif
}

// The keys this build was made to trust (SOLVANE_UPDATE_PUBLIC_KEYS, checked by CMake).
QList<QByteArray> builtInReleaseKeys()
{
    QList<QByteArray> keys;
    // Empty pieces are skipped, so a stray comma adds no key: "a,,b" gives two keys.
    for (const QByteArray &key : QByteArray(SOLVANE_UPDATE_PUBLIC_KEYS).split(','))
        if (!key.isEmpty())
            keys.append(QByteArray::fromBase64(key));
    return keys;
}

} // namespace

// The clock is captured as a raw pointer after the parts have moved in, so it stays valid as long
// as this object keeps its clock. Members are destroyed in reverse order, so the clock goes before
// the preferences; the store's final flush must therefore not ask for the time.
Platform::Platform(PlatformParts parts)
    : m_parts(std::move(parts))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_http(std::make_unique<Http>(m_network.get()))
{
    // Changes are stamped by the run's clock, so a test's fake time reaches them too.
    m_parts.preferences->setClock([clock = m_parts.clock.get()] { return clock->now().toMSecsSinceEpoch(); });
}

Platform::~Platform()
{
    // Another platform may have been installed since; only its own registration is withdrawn.
    if (g_current == this)
        g_current = nullptr;
}

Platform &Platform::current()
{
    // The assertion is absent from release builds, where a call before install would dereference
    // null. Code that may run that early asks isInstalled() first.
    Q_ASSERT_X(g_current, "Platform::current", "no platform installed");
    return *g_current;
}

bool Platform::isInstalled()
{
    return g_current != nullptr;
}

void Platform::install(Platform *platform)
{
    g_current = platform;
}

// Needs a running QCoreApplication, which supplies the executable's folder and the names that make
// up the data folder. The paths come first because the preferences store reads its file as soon as
// it is constructed.
std::unique_ptr<Platform> Platform::createDefault(const Options &options)
{
    PlatformParts parts;
    parts.paths.dataDir = options.dataDir.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                              : options.dataDir;
    parts.paths.tempDir = QDir::tempPath();
    parts.paths.installDir = QCoreApplication::applicationDirPath();
    parts.paths.executableName = executableName();
    parts.paths.platformName = platformName();
    parts.update = {QCoreApplication::applicationPid(), builtInReleaseKeys()};
    QDir().mkpath(parts.paths.dataDir);

    parts.preferences = std::make_unique<PreferencesStore>(parts.paths.dataDir + QStringLiteral("/preferences.json"));
    const QString secretsFile = parts.paths.dataDir + QStringLiteral("/secrets.json");
    if (options.useKeychain)
        parts.secureStore = std::make_unique<KeychainSecureStore>(QStringLiteral("Solvane"), secretsFile);
    else
        parts.secureStore = std::make_unique<FileSecureStore>(secretsFile);
    parts.assets = std::make_unique<AssetSource>(
        QStringList{parts.paths.installDir, QStringLiteral(":")});
    if (options.fixedNow.isValid())
        parts.clock = std::make_unique<FixedClock>(options.fixedNow);
    else
        parts.clock = std::make_unique<SystemClock>();
    parts.launcher = std::make_unique<SystemLauncher>();
    return std::make_unique<Platform>(std::move(parts));
}
