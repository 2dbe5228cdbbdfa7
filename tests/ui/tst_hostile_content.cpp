// Handbook content made to hurt: a section with a verse of two million characters
// and a stage of 2,000 sections. Each page must reach a drawn frame with its memory
// bounded, a long text shown in part with a note and a button for the rest. The
// time and memory to the drawn page are printed (figures, not limits: timing
// belongs in benchmarks).
#include "memory_probe.h"
#include "page_fixture.h"
#include "services/asset_paths.h"
#include "test_platform.h"
#include "ui/pages/section_page_state.h"
#include "ui/pages/stage_page_state.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QImage>

using namespace PageFixture;

class TestHostileContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Bootstrap::prepareApplication(); }
    void longVerseShowsInParts();
    void thousandsOfSectionsStayBounded();
};

namespace {

constexpr qint64 kMemoryBound = 400 * MemoryWatch::kMiB;

// A verse of `length` characters in the lamp card, whose lines are never broken.
QString lampWithVerse(qsizetype length)
{
    return QStringLiteral("💡 路上的灯\n📖 约翰福音 1:1 “") + QString(length, u'道') + QStringLiteral("”\n");
}

// Draws the window as it stands, and says how long since `clock` started.
qint64 untilDrawn(QQuickWindow *window, const QElapsedTimer &clock)
{
    const QImage drawn = window->grabWindow();
    return drawn.isNull() ? -1 : clock.elapsed();
}

void report(const char *what, qint64 ms, const MemoryWatch &memory)
{
    qInfo("%s: drawn after %lld ms, %s", what, ms, qPrintable(memory.describe()));
}

} // namespace

void TestHostileContent::longVerseShowsInParts()
{
    TestPlatform platform;
    const QString verse = lampWithVerse(2'000'000);
    MemoryWatch memory;
    QElapsedTimer clock;
    clock.start();
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "SectionPage",
                                {{"stageId", "stage_01"}, {"sectionId", "1.1"}, {"title", "1.1里"},
                                 {"sectionData", QVariantMap{{"content", verse}}}});
    QVERIFY(window);
    SectionPageState *state = nullptr;
    QTRY_VERIFY((state = topPage(window) ? topPage(window)->property("sectionState").value<SectionPageState *>() : nullptr));
    QTRY_VERIFY(state->body() == SectionPageState::Body::Cards);
    state->cards()->setAllExpanded(true);
    QTRY_VERIFY(find(window, "moreNoteText"));
    report("2,000,000-character verse", untilDrawn(window, clock), memory);
    QVERIFY2(memory.peakGrowthBytes() < kMemoryBound, qPrintable(memory.describe()));

    // What the lamp card leaves out, from the "more" note that ends its items.
    const auto hidden = [state] {
        const QVariantList items = state->cards()->data(state->cards()->index(0), SectionCardModel::ItemsRole).toList();
        return items.constLast().toMap().value("hidden").toLongLong();
    };
    QVERIFY(hidden() > verse.size() - SectionViewItems::kShownStep - 100);
    QVERIFY(text(window, "moreNoteText").startsWith("内容过长"));
    QVERIFY(text(window, "moreNoteText").contains(QString::number(hidden())));

    // Pressed as a screen reader or the keyboard does: the button sits far down the page.
    const qint64 before = hidden();
    QVERIFY(QMetaObject::invokeMethod(find(window, "showMoreButton"), "clicked"));
    QTRY_COMPARE(hidden(), before - SectionViewItems::kShownStep);
    QTRY_VERIFY(text(window, "moreNoteText").contains(QString::number(hidden())));
}

void TestHostileContent::thousandsOfSectionsStayBounded()
{
    QJsonArray sections;
    for (int i = 1; i <= 2000; ++i)
        sections.append(QJsonObject{{"id", QStringLiteral("90.%1").arg(i)},
                                    {"title", QStringLiteral("第%1里").arg(i)},
                                    {"content", QStringLiteral("🔦 核心视角\n") + QString(400, u'路')}});
    AssetFolder files;
    QVERIFY(files.write(AssetPaths::stageFile(u"stage_90").section('/', -1),
                QJsonDocument(QJsonObject{{"sections", sections}}).toJson(QJsonDocument::Compact)));
    TestPlatform platform({files.path(), QStringLiteral(":")});
    MemoryWatch memory;
    QElapsedTimer clock;
    clock.start();
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "StagePage", {{"stageId", "stage_90"}, {"stage", QVariantMap()}});
    QVERIFY(window);
    StagePageState *state = nullptr;
    QTRY_VERIFY((state = find(window, "stagePage") ? find(window, "stagePage")->property("stageState").value<StagePageState *>() : nullptr));
    QTRY_VERIFY_WITH_TIMEOUT(!state->loading(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(find(window, "sectionCard"), 60000);
    report("2,000-section stage", untilDrawn(window, clock), memory);
    QVERIFY2(memory.peakGrowthBytes() < kMemoryBound, qPrintable(memory.describe()));
    QCOMPARE(state->sections()->rowCount(), 2000);
}

QTEST_MAIN(TestHostileContent)
#include "tst_hostile_content.moc"
