/*
 * Fills a store with the reader's marks, bookmarks, reflections, answers, prayers and completed
 * days, exports it and compares both files word for word with the texts below.
 * RecordExport::collect takes a snapshot of the store at a given time, and write turns it into a
 * Markdown and a JSON file. The zone is set before the first time is parsed, because days, clock
 * times and the +08:00 offsets depend on it. Removed entries and private settings are stored as
 * well, to show that they stay out.
 */
#include "platform/platform.h"
#include "scoped_time_zone.h"
#include "services/completed_days.h"
#include "services/prayer_store.h"
#include "services/record_export.h"
#include "services/storage_keys.h"
#include "test_platform.h"

#include <QFile>
#include <QTest>

namespace {

qint64 at(const char *localTime)
{
    return QDateTime::fromString(QString::fromLatin1(localTime), Qt::ISODate).toMSecsSinceEpoch();
}

// A file that cannot be opened reads as empty, so a missing export fails the comparison with the
// expected text.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reader's own text is quoted line by line, so a line that begins with # does not become a
// heading, and an empty line still gets its > to hold the quote together. Where a reference or a
// prayer's content is empty, its separator is left out too.
const char *const kMarkdown = R"(# 我的记录

导出于 2026-03-04 10:00

## 阅读记录

- 2026-03-04 09:15 · 第3程 · 驻足
- 2026-03-03 21:05 · 第1程 · 1.2

## 我的书签

- 第3程 · 3.1 根与枝（加入于 2026-03-03 08:00）

## 我的心得

### 2026-03-04 · 诗篇 23:1

> 耶和华是我的牧者
>
> # 不是标题

### 2026-03-02

> 安静

## 我的回答

### 3.1里 根与枝（第3程 · 3.1，2026-03-04 08:00）

> 扎根
> # 不是标题

## 我的祷告

- [进行中] 家庭平安：求神保守家人健康（祷告，2026-03-03）
- [2026-03-04 应允] 团队合一（祷告，2026-03-02）

## 光照天数

共 2 天
)";

// The keys of each object are in alphabetical order, as QJsonObject keeps them, so a new field has
// to be put in at its place here. In this raw string \n is a backslash and an n, just as the JSON
// file spells a line break. The field answered appears only on the prayer that was answered.
const char *const kJson = R"({
    "answers": [
        {
            "saved_at": "2026-03-04T08:00:00+08:00",
            "section": "3.1",
            "stage": "stage_03",
            "text": "扎根\n# 不是标题",
            "title": "3.1里 根与枝"
        }
    ],
    "bookmarks": [
        {
            "added_at": "2026-03-03T08:00:00+08:00",
            "section": "3.1",
            "stage": "stage_03",
            "title": "根与枝"
        }
    ],
    "completed_devotional_days": [
        "2026-03-02",
        "2026-03-04"
    ],
    "exported_at": "2026-03-04T10:00:00+08:00",
    "prayers": [
        {
            "category": "祷告",
            "content": "求神保守家人健康",
            "date": "2026-03-03",
            "status": "active",
            "title": "家庭平安"
        },
        {
            "answered": "2026-03-04",
            "category": "祷告",
            "content": "",
            "date": "2026-03-02",
            "status": "answered",
            "title": "团队合一"
        }
    ],
    "reading_record": [
        {
            "read_at": "2026-03-04T09:15:00+08:00",
            "section": "stage_03.驻足"
        },
        {
            "read_at": "2026-03-03T21:05:00+08:00",
            "section": "stage_01.1.2"
        }
    ],
    "reflections": [
        {
            "day": "2026-03-04",
            "reference": "诗篇 23:1",
            "saved_at": "2026-03-04T07:30:00+08:00",
            "text": "耶和华是我的牧者\n\n# 不是标题"
        },
        {
            "day": "2026-03-02",
            "reference": "",
            "saved_at": "2026-03-02T07:30:00+08:00",
            "text": "安静"
        }
    ]
}
)";

} // namespace

class TestRecordExport : public QObject
{
    Q_OBJECT

private slots:
    void writesTheReadersRecordAndNothingSecret();
    void failureIsReported();
};

void TestRecordExport::writesTheReadersRecordAndNothingSecret()
{
    ScopedTimeZone shanghai("Asia/Shanghai");
    TestPlatform platform;
    PreferencesStore &store = platform.preferences();
    store.setString(PreferenceKeys::readMap.name, QStringLiteral(R"({"stage_01.1.2":%1,"stage_03.驻足":%2})")
                                    .arg(at("2026-03-03T21:05:00")).arg(at("2026-03-04T09:15:00")));
    Bookmarks::add(store, {"stage_03", "3.1", "根与枝", at("2026-03-03T08:00:00")});
    Bookmarks::add(store, {"stage_05", "5.1", "已删", at("2026-03-03T08:00:00")});
    // The removed bookmark has no line in either expected text, so a removal that still showed up
    // in the export would fail the comparison. The removed prayer below works the same way.
    Bookmarks::remove(store, "stage_05", "5.1", at("2026-03-03T09:00:00"));
    Reflections::save(store, {QDate(2026, 3, 4), "诗篇 23:1", "耶和华是我的牧者\n\n# 不是标题", at("2026-03-04T07:30:00")});
    Reflections::save(store, {QDate(2026, 3, 2), "", "安静", at("2026-03-02T07:30:00")});
    Answers::save(store, {"stage_03", "3.1", "3.1里 根与枝", "扎根\n# 不是标题", at("2026-03-04T08:00:00")});
    const auto day = [](const char *localTime) { return QDateTime::fromString(QString::fromLatin1(localTime), Qt::ISODate); };
    QVERIFY(PrayerStore::add(store, "家庭平安", "求神保守家人健康", day("2026-03-03T08:00:00")));
    const std::optional<Prayer> answered = PrayerStore::add(store, "团队合一", "", day("2026-03-02T08:00:00"));
    // The optional is tested first, since reading the id of a prayer that was not added would be
    // undefined.
    QVERIFY(answered && PrayerStore::markAnswered(store, answered->id, QDate(2026, 3, 4)));
    const std::optional<Prayer> removed = PrayerStore::add(store, "已删的祷告", "", day("2026-03-01T08:00:00"));
    QVERIFY(removed && PrayerStore::remove(store, removed->id, at("2026-03-02T08:00:00")));
    // Stored with the later day first, while the JSON lists the days in ascending order.
    store.setString(CompletedDays::kKey, R"(["2026-03-04","2026-03-02"])");
    // What must never leave: identities, the server, the sync's state.
    store.setString(PreferenceKeys::firstSyncStamp.name, "1772587815042");
    store.setString(PreferenceKeys::deviceIdOverride.name, "4f6c-override");
    store.setString(PreferenceKeys::apiBaseUrl.name, "https://salon.example");
    store.setString(PreferenceKeys::lastSyncTime.name, "1772587815999");
    platform.secrets().values.insert(SecretKeys::authToken.name, "tok-secret");
    platform.secrets().values.insert(SecretKeys::deviceId.name, "3b2e-identity");

    const RecordSnapshot snapshot = RecordExport::collect(store, QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    // The chosen name has no ending: write adds .md for one file and .json for the other.
    const QString chosen = platform.dir() + "/我的记录";
    QCOMPARE(RecordExport::write(snapshot, chosen), std::nullopt);

    const QByteArray markdown = contentOf(platform.dir() + "/我的记录.md");
    const QByteArray json = contentOf(platform.dir() + "/我的记录.json");
    QCOMPARE(QString::fromUtf8(markdown), QString::fromUtf8(kMarkdown));
    QCOMPARE(QString::fromUtf8(json), QString::fromUtf8(kJson));
    // Each entry is a stored value from above or a telling part of one. A further private value
    // stored above needs an entry here as well, or the check will not look for it.
    for (const QByteArray secret : {"1772587815042", "override", "salon.example", "1772587815999", "tok-secret", "identity"}) {
        QVERIFY2(!markdown.contains(secret) && !json.contains(secret), secret.constData());
    }
}

// The folder does not exist, so write has to return a message. It begins with the file's name and
// not with the whole path.
void TestRecordExport::failureIsReported()
{
    TestPlatform platform;
    const RecordSnapshot snapshot = RecordExport::collect(platform.preferences(), platform.clock().now());
    const auto error = RecordExport::write(snapshot, platform.dir() + "/no-such-folder/记录.md");
    QVERIFY(error);
    QVERIFY2(error->startsWith("记录.md: "), qPrintable(*error));
    QCOMPARE(RecordExport::markdownPath("a.MD"), QString("a.MD"));
    // An ending .md in any case is replaced, so a.MD gives a.json. Another ending is taken as part
    // of the name and .json is added after it.
    QCOMPARE(RecordExport::jsonPath("a.MD"), QString("a.json"));
    QCOMPARE(RecordExport::jsonPath("a.txt"), QString("a.txt.json"));
}

QTEST_GUILESS_MAIN(TestRecordExport)
#include "tst_record_export.moc"
