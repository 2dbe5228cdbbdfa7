/*
 * Brings up the lamps tab and the devotional detail page in a window and checks what they show,
 * what a click does and what gets stored; the cutting of long verses is tested directly as a
 * function. Content writes small JSON indexes to a temporary folder, TestPlatform is given that
 * folder, and an engine then loads the page, whose items are looked up by object name. Where
 * Content is used, it comes first and the engine last, so the page finds its data on loading and
 * the engine is destroyed before the folder.
 */
#include "app/bootstrap.h"
#include "page_fixture.h"
#include "services/asset_paths.h"
#include "services/devotional_service.h"
#include "services/storage_keys.h"
#include "test_platform.h"
#include "ui/text/verse_excerpt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The lamps tab and the devotional detail page, over small index fixtures.
class TestDevotionalPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once for each row it added.
    void verseExcerpt_data();
    void verseExcerpt();

    void todayCardAndDetail_data();
    void todayCardAndDetail();
    void failureCardOpensNothing();
    void completionCountsOncePerPage();
    void unstorableCompletionKeepsTheButton();
};

namespace {

// One character over the 80 that an excerpt keeps, so the card has to cut this verse while the
// detail page shows it whole.
const QString kLongVerse = QString(81, u'光');
// The raw string is closed and reopened around the long verse. This relies on kLongVerse being
// defined above it, since constants in one source file are initialised from top to bottom. The
// second lamp has an empty interp, which leads to the placeholder explanation in the weekday row.
const QByteArray kLamps = R"({"lamps":[
    {"stage":"stage_02","section":"2.1","ref":"约翰福音 8:12","text":"我是世界的光。","interp":"跟从祂的，就不在黑暗里走。"},
    {"stage":"stage_03","section":"3.2","ref":"诗篇 119:105","text":")" + kLongVerse.toUtf8() + R"(","interp":""}]})";
// Only the part of the title before the bar is expected on the pages: "守望｜灯" appears as "守望" in
// "第3程 · 守望 · 3.2".
const QByteArray kStages = R"({"stages":{"stage_03":{"title":"守望｜灯","theme":""}}})";

// Owns a temporary folder with the two index files at the relative paths the app looks them up by.
// The folder is deleted with the object, so it has to outlive the platform and engine that read
// from it.
class Content
{
public:
    Content(const QByteArray &lamps, const QByteArray &stages)
    {
        write(AssetPaths::lamps(), lamps);
        write(AssetPaths::stagesIndex(), stages);
    }
    QString path() const { return m_dir.path(); }

private:
    void write(const QString &relative, const QByteArray &content)
    {
        // A null array leaves the file out altogether, whereas an empty one that is not null still
        // creates an empty file.
        if (content.isNull())
            return;
        const QString path = m_dir.path() + '/' + relative;
        // QFile does not create missing folders, so those in the relative path are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir m_dir;
};

using PageFixture::click;
using PageFixture::findItem;
using PageFixture::load;
using PageFixture::topPage;

// The page on top once the stack has finished moving, so that clicks land where they aim.
QQuickItem *settledTopPage(QQuickWindow *window)
{
    // Null when the stack does not come to rest, so a page that is still moving is never handed
    // out.
    return PageFixture::settled(window) ? topPage(window) : nullptr;
}

QVariant propertyOf(QQuickItem *page, const QString &name, const char *property)
{
    // A missing item yields a text such as "<no cardTitle>", so a failed comparison names the item
    // that was not found instead of crashing on a null pointer.
    QQuickItem *item = findItem(page, name);
    return item ? item->property(property) : QVariant(QStringLiteral("<no %1>").arg(name));
}

QString text(QQuickItem *page, const QString &name)
{
    return propertyOf(page, name, "text").toString();
}

bool isShown(QQuickItem *item)
{
    // Size counts as well as visibility, because an item can be visible and still take up no room.
    // A null item counts as not shown, so the result of findItem can be passed in unchecked.
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

QDateTime local(const QString &text)
{
    // The result is in local time; a text in another format gives an invalid date and time.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

void TestDevotionalPages::initTestCase()
{
    // Runs once, before the first test and so before any engine is created.
    Bootstrap::prepareApplication();
}

void TestDevotionalPages::init()
{
    // Loaded indexes are kept for the whole process. Without this, which runs before every test
    // and every data row, a row could be served the lamps of the one before it.
    DevotionalService::forgetLoadedIndexes();
}

void TestDevotionalPages::verseExcerpt_data()
{
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QString>("shown");
    // Lengths are in UTF-16 units, of which the candle emoji takes two. After 79 characters it
    // fills units 80 and 81, so a cut at 80 would split it, and it is dropped whole. After 78 it
    // ends exactly at 80 and stays.
    const QString seventyNine(79, u'道');
    const QString emoji = QStringLiteral("🕯");
    QTest::newRow("short") << "我是世界的光。" << "我是世界的光。";
    QTest::newRow("exactly 80") << QString(80, u'道') << QString(80, u'道');
    QTest::newRow("81") << QString(81, u'道') << QString(80, u'道') + u'…';
    QTest::newRow("emoji across the cut") << seventyNine + emoji + "道" << seventyNine + u'…';
    QTest::newRow("emoji ending at the cut") << seventyNine.left(78) + emoji + "道道" << seventyNine.left(78) + emoji + u'…';
    // The e is unit 80 and its combining accent unit 81. Keeping 80 units would strip the accent
    // from its letter, so both go.
    QTest::newRow("accent after the cut") << seventyNine + "e\u0301" << seventyNine + u'…';
}

void TestDevotionalPages::verseExcerpt()
{
    QFETCH(QString, verse);
    QFETCH(QString, shown);
    // The leading colons are needed: inside the class the plain name means this test slot, which
    // hides the function under test.
    QCOMPARE(::verseExcerpt(verse), shown);
}

void TestDevotionalPages::todayCardAndDetail_data()
{
    QTest::addColumn<QByteArray>("lamps");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cardVerse");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("explanationHeading");
    QTest::addColumn<QString>("explanation");

    // The first request ever serves the second lamp: a verse of 81 characters without interpretation.
    QTest::newRow("weekday") << kLamps << "2026-03-04 10:00" << "今日亮光" << "calendar-today"
                             << "诗篇 119:105" << QString(80, u'光') + u'…' << "第3程 · 守望 · 3.2"
                             << "诗篇 119:105" << "默想与解读" << "（本篇暂无解读）";
    QTest::newRow("Sunday") << kLamps << "2026-03-08 10:00" << "今日 · 周日" << "church"
                            << "周日：去线下，见肢体" << "因为无论在哪里，有两三个人奉我的名聚会，那里就有我在他们中间。"
                            << "周日 · 去线下见面" << "马太福音 18:20" << "周日提醒"
                            << "周日，找两三个人，奉主的名相聚——他应许在那里等你。";
    // An empty list is valid data and not a failure: the card falls back to a fixed verse, and the
    // empty source later means that the detail page hides its badge.
    QTest::newRow("no lamps") << QByteArray(R"({"lamps":[]})") << "2026-03-04 10:00" << "今日亮光"
                              << "calendar-today" << "今日亮光" << "耶和华是我的牧者，我必不至缺乏。" << ""
                              << "诗篇 23:1" << "默想与解读" << "亮光经文暂未加载，请稍后再来。";
}

void TestDevotionalPages::todayCardAndDetail()
{
    QFETCH(QByteArray, lamps);
    QFETCH(QString, now);
    QFETCH(QString, heading);
    QFETCH(QString, icon);
    QFETCH(QString, title);
    QFETCH(QString, cardVerse);
    QFETCH(QString, source);
    QFETCH(QString, reference);
    QFETCH(QString, explanationHeading);
    QFETCH(QString, explanation);

    Content content(lamps, kStages);
    TestPlatform platform({content.path()});
    // The clock is set before the page is loaded, since the date decides between the weekday card
    // and the Sunday one.
    platform.clock().set(local(now));
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "DevotionalPage");
    QVERIFY(window);
    QQuickItem *tab = topPage(window);
    // Loading may take a few turns of the event loop, so this check is retried. Once the card is
    // there, the failure card and the loading indicator must be gone, which is checked without
    // waiting.
    QTRY_VERIFY(isShown(findItem(tab, "todayCard")));
    QVERIFY(!isShown(findItem(tab, "failureCard")));
    QVERIFY(!isShown(findItem(tab, "loadingIndicator")));

    QCOMPARE(text(tab, "cardHeading"), heading);
    QCOMPARE(propertyOf(tab, "cardIcon", "name").toString(), icon);
    QCOMPARE(text(tab, "cardTitle"), title);
    QCOMPARE(text(tab, "cardVerse"), cardVerse);
    QCOMPARE(text(tab, "cardSource"), source);

    QVERIFY(click(window, findItem(tab, "todayCard")));
    QQuickItem *detail = settledTopPage(window);
    QCOMPARE(detail->objectName(), QString("devotionalDetailPage"));
    QCOMPARE(text(detail, "sourceBadgeText"), source);
    QCOMPARE(isShown(findItem(detail, "sourceBadge")), !source.isEmpty());
    QCOMPARE(text(detail, "entryTitle"), title);
    // The detail page puts the verse in quotation marks and never shortens it, even where the card
    // ended in an ellipsis.
    QVERIFY(text(detail, "quotedVerse").startsWith(u'“'));
    QVERIFY(text(detail, "quotedVerse").endsWith(u'”'));
    QVERIFY(!text(detail, "quotedVerse").contains(u'…'));
    QCOMPARE(text(detail, "reference"), reference);
    QCOMPARE(propertyOf(detail, "reference", "horizontalAlignment").toInt(), int(Qt::AlignRight));
    QCOMPARE(text(detail, "explanationHeading"), explanationHeading);
    QCOMPARE(text(detail, "explanation"), explanation);
    QCOMPARE(propertyOf(detail, "thoughtsField", "placeholderText").toString(), QString("记录你的感动..."));
}

void TestDevotionalPages::failureCardOpensNothing()
{
    // The JSON parses, but "lamps" is a string instead of a list, so it is the shape of the data
    // that makes loading fail.
    Content content(QByteArray(R"({"lamps":"none"})"), kStages);
    TestPlatform platform({content.path()});
    QQmlApplicationEngine engine;
    // Announced before loading, as the warning comes during it. Qt Test also fails the test if the
    // expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error loading the lamps: "));
    QQuickWindow *window = load(engine, "DevotionalPage");
    QVERIFY(window);
    QQuickItem *tab = topPage(window);
    QTRY_VERIFY(isShown(findItem(tab, "failureCard")));
    QVERIFY(!isShown(findItem(tab, "todayCard")));
    QCOMPARE(text(tab, "failureText"), QString("今日亮光加载失败"));
    QVERIFY(click(window, findItem(tab, "failureCard")));
    // Leaves time for a page to be pushed by mistake; comparing at once would pass before the
    // stack had changed.
    QTest::qWait(50);
    QCOMPARE(topPage(window), tab);
}

void TestDevotionalPages::completionCountsOncePerPage()
{
    Content content(kLamps, kStages);
    TestPlatform platform({content.path()});
    QQmlApplicationEngine engine;
    QQuickWindow *window = load(engine, "DevotionalPage");
    QVERIFY(window);
    QQuickItem *tab = topPage(window);
    QTRY_VERIFY(isShown(findItem(tab, "todayCard")));

    // Each opening creates a button that can be pressed once, so the stored count equals the
    // number of the opening: 1 after the first, 2 after the second.
    for (int opening = 1; opening <= 2; ++opening) {
        QVERIFY(click(window, findItem(tab, "todayCard")));
        QQuickItem *detail = settledTopPage(window);
        QCOMPARE(detail->objectName(), QString("devotionalDetailPage"));
        // The reflection is kept: the second opening shows what the first one typed.
        QCOMPARE(text(detail, "thoughtsField"), opening == 1 ? QString() : QString("今天很感动"));
        findItem(detail, "thoughtsField")->setProperty("text", "今天很感动");

        QQuickItem *button = findItem(detail, "completeButton");
        QCOMPARE(button->property("text").toString(), QString("完成今日亮光"));
        QVERIFY(button->isEnabled());
        QVERIFY(click(window, button));
        QTRY_COMPARE(button->property("text").toString(), QString("今日已完成 ✓"));
        QVERIFY(!button->isEnabled());
        // The second click goes to the disabled button and must not raise the count, which is read
        // only after a short wait.
        QVERIFY(click(window, button));
        QTest::qWait(50);
        QCOMPARE(platform.preferences().integer(PreferenceKeys::devotionalDays.name), std::optional<qint64>(opening));

        // Back, as the app bar's arrow does.
        QVERIFY(QMetaObject::invokeMethod(detail->property("header").value<QObject *>(), "back"));
        QCOMPARE(settledTopPage(window), tab);
    }
}

void TestDevotionalPages::unstorableCompletionKeepsTheButton()
{
    // No Content is needed here, because the entry is handed straight to the detail page.
    TestPlatform platform;
    // A folder where the preferences file belongs: nothing can be stored.
    const QString file = platform.preferences().filePath();
    // The file must go first, as a folder cannot be created at a path that a file occupies.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    QQmlApplicationEngine engine;
    const QVariantMap entry{{"isSunday", false}, {"title", "约翰福音 8:12"}, {"verse", "我是世界的光。"}};
    QQuickWindow *window = load(engine, "DevotionalDetailPage", {{"entry", entry}});
    QVERIFY(window);
    QQuickItem *button = findItem(topPage(window), "completeButton");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot write preferences"));
    QVERIFY(click(window, button));
    QTest::qWait(50);
    // A failed write must not look like a completion: the button stays enabled with its first
    // text, so the reader can try again.
    QVERIFY(button->isEnabled());
    QCOMPARE(button->property("text").toString(), QString("完成今日亮光"));
}

// The test class is defined in this source file, so the output of moc has to be included here as
// well; otherwise its meta-object code is missing at link time.
QTEST_MAIN(TestDevotionalPages)
#include "tst_devotional_pages.moc"
