/*
 * Builds a whole Platform from test parts in a temporary folder and installs it as the current
 * one, so that code under test reaches the fakes. A restart tears it down and builds another on
 * the same folder: preferences come back from their file, while secrets and the clock are carried
 * over in kept copies. The second class does the same on a given root folder, with the system
 * launcher and a given update setup.
 */
#include "test_platform.h"

#include "services/storage_keys.h"

#include <QCoreApplication>
#include <QDir>

TestPlatform::TestPlatform(QStringList assetRoots)
    : m_assetRoots(std::move(assetRoots))
    , m_keptNow(FakeClock().now())
{
    build();
}

TestPlatform::~TestPlatform()
{
    endPendingRequests();
    // Uninstalled in the body, before the members are destroyed, so that the current platform is
    // not left pointing at a dead object.
    Platform::install(nullptr);
}

void TestPlatform::endPendingRequests()
{
    // A request still out when the test ends (a page's report to a silent server) is
    // ended, so that the coroutine awaiting it finishes and is freed.
    m_platform->http().abortAll();
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions alone, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPlatform::build()
{
    PlatformParts parts;
    parts.paths.dataDir = m_dir.path() + "/data";
    parts.paths.tempDir = m_dir.path() + "/tmp";
    parts.paths.installDir = m_dir.path() + "/install";
    parts.paths.executableName = QStringLiteral("solvane");
    parts.paths.platformName = QStringLiteral("linux");
    QDir().mkpath(parts.paths.tempDir);
    QDir().mkpath(parts.paths.installDir);
    parts.preferences = std::make_unique<PreferencesStore>(parts.paths.dataDir + "/preferences.json");
    auto secrets = std::make_unique<MemorySecureStore>();
    secrets->values = m_keptSecrets;
    // Borrowed: the platform owns the store, so this pointer, like those to the clock and
    // launcher, is good only until the platform is reset.
    m_secrets = secrets.get();
    parts.secureStore = std::move(secrets);
    parts.assets = std::make_unique<AssetSource>(m_assetRoots);
    auto clock = std::make_unique<FakeClock>(m_keptNow);
    m_clock = clock.get();
    parts.clock = std::move(clock);
    auto launcher = std::make_unique<RecordingLauncher>();
    m_launcher = launcher.get();
    parts.launcher = std::move(launcher);
    m_platform = std::make_unique<Platform>(std::move(parts));
    Platform::install(m_platform.get());
}

void TestPlatform::restart()
{
    // Copied first, since reset() destroys the objects these pointers lead to.
    m_keptSecrets = m_secrets->values;
    m_keptNow = m_clock->now();
    endPendingRequests();
    m_platform.reset();
    build();
}

void TestPlatform::setServerAddress(const QString &origin)
{
    PreferenceKeys::apiBaseUrl.write(preferences(), origin);
}

void TestPlatform::clearServerAddress()
{
    setServerAddress(QString());
}

InstallationPlatform::InstallationPlatform(const QString &root, UpdateSetup update)
    : m_root(root)
{
    QDir().mkpath(tempDir());
    PlatformParts parts;
    parts.paths = {root + "/data", tempDir(), installDir(), "solvane", "linux"};
    parts.update = std::move(update);
    parts.preferences = std::make_unique<PreferencesStore>(root + "/data/preferences.json");
    parts.secureStore = std::make_unique<MemorySecureStore>();
    parts.assets = std::make_unique<AssetSource>(QStringList{":"});
    parts.clock = std::make_unique<FakeClock>();
    parts.launcher = std::make_unique<SystemLauncher>();
    m_platform = std::make_unique<Platform>(std::move(parts));
    Platform::install(m_platform.get());
}

InstallationPlatform::~InstallationPlatform()
{
    Platform::install(nullptr);
}
