// Switching the reading typeface or line spacing on the longest section (every card
// open, 1280x800): the GUI thread's time from the change until the frame that shows it
// is handed to the renderer (bindings, text layout, polish and the scene-graph sync),
// as wall time and as the GUI thread's own CPU time. A frame at 60 Hz leaves 16 ms.
#include "app/bootstrap.h"
#include "test_platform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Longest
{
    QString stageId;
    QJsonObject section;
};

// The section with the most text in the built-in handbook.
Longest longestSection()
{
    Longest longest;
    qsizetype most = -1;
    for (int stage = 1; stage <= 24; ++stage) {
        const QString stageId = u"stage_%1"_s.arg(stage, 2, 10, QChar(u'0'));
        QFile file(u":/assets/data/%1.json"_s.arg(stageId));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("sections"_L1).toArray()) {
            const qsizetype size = value["content"_L1].toString().size();
            if (size > most) {
                most = size;
                longest = {stageId, value.toObject()};
            }
        }
    }
    return longest;
}

// Runs the event loop until the window has synchronised a frame, or 2 s have gone.
void waitForSync(QQuickWindow &window)
{
    QEventLoop loop;
    const auto done = QObject::connect(&window, &QQuickWindow::afterSynchronizing, &loop, &QEventLoop::quit,
                                       Qt::QueuedConnection);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(done);
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Bootstrap::prepareApplication();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    TestPlatform platform;

    const Longest longest = longestSection();
    const QString sectionId = longest.section.value("id"_L1).toString();
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{u"startPage"_s, u"SectionPage"_s},
                                 {u"startProperties"_s,
                                  QVariantMap{{u"stageId"_s, longest.stageId},
                                              {u"sectionId"_s, sectionId},
                                              {u"title"_s, sectionId},
                                              {u"sectionData"_s, longest.section.toVariantMap()}}},
                                 {u"width"_s, 1280},
                                 {u"height"_s, 800}});
    engine.load(Bootstrap::mainViewUrl());
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    // The same singletons as the page, through a small object in the same engine.
    QQmlComponent chooser(&engine);
    chooser.setData("import QtQml\nimport Solvane.Ui\nQtObject {\n"
                    "  function choose(aspect, option) { ReadingStyle[aspect] = option }\n}",
                    QUrl(u"qrc:/qt/qml/Solvane/BenchChooser.qml"_s));
    QObject *choose = chooser.create();
    if (!choose)
        return 1;
    settle(1500);
    // Every card open: the most text to lay out again.
    QObject *page = window->findChild<QObject *>(u"sectionPage"_s);
    QObject *state = page ? page->property("sectionState").value<QObject *>() : nullptr;
    QObject *cards = state ? state->property("cards").value<QObject *>() : nullptr;
    if (cards)
        QMetaObject::invokeMethod(cards, "setAllExpanded", Q_ARG(bool, true));
    settle(1500);

    std::printf("section %s · %s: %lld characters, %s cards open, window %dx%d\n", qPrintable(longest.stageId),
                qPrintable(sectionId), static_cast<long long>(longest.section.value("content"_L1).toString().size()),
                cards ? "all" : "no", window->width(), window->height());
    std::printf("%-26s %10s %10s %10s\n", "switch", "wall ms", "cpu ms", "worst ms");

    const QList<std::tuple<const char *, const char *, int>> switches = {
        {"typeface 黑体 -> 宋体", "typeface", 1}, {"typeface 宋体 -> 楷体", "typeface", 2},
        {"typeface 楷体 -> 黑体", "typeface", 0}, {"spacing 标准 -> 紧", "spacing", 0},
        {"spacing 紧 -> 宽", "spacing", 2},       {"spacing 宽 -> 标准", "spacing", 1},
    };
    for (const auto &[label, aspect, option] : switches) {
        QList<double> walls;
        QList<double> cpus;
        for (int round = 0; round < rounds; ++round) {
            // Away and back, so each round lays the same change out afresh.
            const int other = option == 0 ? 1 : 0;
            QMetaObject::invokeMethod(choose, "choose", Q_ARG(QVariant, QString::fromLatin1(aspect)),
                                      Q_ARG(QVariant, other));
            waitForSync(*window);
            settle(100);
            QElapsedTimer wall;
            const double cpuStart = threadCpuMs();
            wall.start();
            QMetaObject::invokeMethod(choose, "choose", Q_ARG(QVariant, QString::fromLatin1(aspect)),
                                      Q_ARG(QVariant, option));
            waitForSync(*window);
            cpus.append(threadCpuMs() - cpuStart);
            walls.append(wall.nsecsElapsed() / 1e6);
            settle(100);
        }
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("%-26s %10.1f %10.1f %10.1f\n", label, walls.at(walls.size() / 2), cpus.at(cpus.size() / 2),
                    walls.last());
    }
    std::printf("(medians of %d rounds; worst = slowest wall time)\n", rounds);
    return 0;
}
