// A pull of N synced keys applied while a window animates: how long the sync takes,
// how long until the file holds it, and the longest gap between two frames.
// "worker" is the program's way (one write, on the store's worker thread); "gui thread"
// waits for that write on the GUI thread, as a blocking store would; "key by key" stores
// the keys one at a time, each written before the next, as the store did before batches.
#include "platform/platform.h"
#include "services/storage_keys.h"
#include "services/sync_service.h"
#include "test_server.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char *kScene = R"(
import QtQuick
Rectangle {
    width: 480; height: 320; color: "#202830"
    Rectangle {
        width: 120; height: 120; anchors.centerIn: parent; color: "#d4a574"
        NumberAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite }
    }
})";

QByteArray pullReply(int keys)
{
    QByteArray entries;
    entries.reserve(keys * 48);
    for (int i = 0; i < keys; ++i)
        entries += (i ? "," : "") + QStringLiteral(R"({"key":"bookmark_%1","value":"page %1"})").arg(i).toUtf8();
    return R"({"entries":[)" + entries + R"(],"server_time":"1"})";
}

// The longest gap between two frames while `work` runs, in milliseconds.
struct FrameWatch
{
    explicit FrameWatch(QQuickWindow &window)
    {
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
            const qint64 now = clock.elapsed();
            if (last >= 0)
                longest = std::max(longest, now - last);
            last = now;
            ++frames;
        });
        clock.start();
    }
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    int frames = 0;
};

enum class Mode { KeyByKey, GuiThread, Worker };

void clearSynced(PreferencesStore &preferences)
{
    for (const QString &key : preferences.keys()) {
        if (SyncService::isSynced(key) || key == PreferenceKeys::lastSyncTime.name)
            preferences.remove(key);
    }
    preferences.flush();
}

void run(QQuickView &view, TestServer &server, int keys, Mode mode)
{
    PreferencesStore &preferences = Platform::current().preferences();
    clearSynced(preferences);
    server.route(QStringLiteral("/api/v1/sync/pull"), TestServer::json(pullReply(keys)));
    SyncService &sync = SyncService::instance();
    QCoro::waitFor(sync.init());

    // Let the window settle, then watch it through the sync.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    FrameWatch watch(view);
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (mode == Mode::KeyByKey) {
        for (int i = 0; i < keys; ++i) {
            preferences.setString(QStringLiteral("bookmark_%1").arg(i), QStringLiteral("page %1").arg(i));
            preferences.flush();
        }
    } else {
        error = QCoro::waitFor(sync.sync()).error;
    }
    const qint64 applied = timer.elapsed();
    if (mode == Mode::GuiThread)
        preferences.flush();
    while (preferences.writesPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 written = timer.elapsed();
    // A thread held to the end draws no frame at all: that wait counts as a gap too.
    watch.longest = std::max(watch.longest, watch.clock.elapsed() - std::max<qint64>(watch.last, 0));
    while (timer.elapsed() < written + 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const char *name = mode == Mode::KeyByKey ? "key by key" : mode == Mode::GuiThread ? "gui thread" : "worker";
    std::printf("%6d keys  %-10s  applied %6lld ms  written %6lld ms  longest frame gap %6lld ms  %s\n", keys, name,
                applied, written, watch.longest, qPrintable(error));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Platform::Options options;
    options.dataDir = dir.path();
    options.useKeychain = false;
    const auto platform = Platform::createDefault(options);
    Platform::install(platform.get());

    TestServer server;
    if (!server.start())
        return 1;
    PreferenceKeys::apiBaseUrl.write(platform->preferences(), server.origin());
    QCoro::waitFor(platform->secureStore().write(SecretKeys::authToken.name, QStringLiteral("bench")));

    QFile scene(dir.filePath(QStringLiteral("scene.qml")));
    if (!scene.open(QIODevice::WriteOnly) || scene.write(kScene) < 0)
        return 1;
    scene.close();
    QQuickView view;
    view.setSource(QUrl::fromLocalFile(scene.fileName()));
    view.show();

    // Key by key takes minutes even at 5,000 keys: only on request.
    if (qEnvironmentVariableIsSet("SOLVANE_BENCH_KEY_BY_KEY"))
        run(view, server, 5000, Mode::KeyByKey);
    for (const int keys : {5000, 50000}) {
        run(view, server, keys, Mode::GuiThread);
        run(view, server, keys, Mode::Worker);
    }
    return 0;
}
