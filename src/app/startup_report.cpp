/*
 * Measures one start of the program and writes the result as a compact JSON object. Attaching
 * hooks the swap signal of the engine's first root window, so it has to come after the QML is
 * loaded; with no root object, or one that is not a QQuickWindow, nothing is hooked. The first
 * swap delivered takes both measurements and writes them.
 */
#include "app/startup_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

// Milliseconds since the process began (before the dynamic loader ran), where the
// system tells; otherwise -1.
double msSinceProcessStart()
{
#if defined(Q_OS_LINUX)
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The program name in parentheses may itself hold spaces or parentheses, so splitting starts
    // two characters after the last one. Index 0 is then field 3, and index 19 is field 22.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    // Start ticks count from boot with suspended time included, so the clock must too. At 100
    // ticks a second, 5000 ticks are 50000 ms; a clock at 50400 ms gives 400.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
#else
    return -1;
#endif
}

qint64 peakMemoryKb()
{
#if defined(Q_OS_LINUX)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

} // namespace

namespace StartupReport {

void attachIfRequested(QQmlApplicationEngine &engine)
{
    const QString target = qEnvironmentVariable("SOLVANE_STARTUP_REPORT");
    if (target.isEmpty() || engine.rootObjects().isEmpty())
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [target] {
        // The signal comes with each frame; the queued connection runs this in the window's
        // thread, even when a render thread emits it.
        static bool reported = false;
        if (reported)
            return;
        reported = true;
        QFile out(target);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QJsonObject report{{QStringLiteral("first_frame_ms"), msSinceProcessStart()},
                                     {QStringLiteral("peak_rss_kb"), peakMemoryKb()}};
            out.write(QJsonDocument(report).toJson(QJsonDocument::Compact));
        }
        if (qEnvironmentVariableIntValue("SOLVANE_STARTUP_EXIT") == 1)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }, Qt::QueuedConnection);
}

} // namespace StartupReport
