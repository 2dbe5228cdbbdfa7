#include "services/devotional_service.h"

#include "platform/platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <array>

Q_LOGGING_CATEGORY(lcDevotional, "solvane.devotional")

namespace {

struct SundayItem
{
    const char16_t *ref;
    const char16_t *text;
    const char16_t *note;
};

constexpr std::array<SundayItem, DevotionalService::kSundayItemCount> kSundayItems{{
    {u"希伯来书 10:25", u"你们不可停止聚会，好像那些停止惯了的人，倒要彼此劝勉；既知道那日子临近，就更当如此。",
     u"今天，去线下与肢体见面吧。信仰不是独行者的路，聚会是身体的需要。"},
    {u"马太福音 18:20", u"因为无论在哪里，有两三个人奉我的名聚会，那里就有我在他们中间。",
     u"周日，找两三个人，奉主的名相聚——祂应许在那里等你。"},
    {u"诗篇 133:1", u"看哪，弟兄和睦同居，是何等的善，何等的美！",
     u"今天别只对着屏幕亮光，去真实的团契里，尝尝弟兄和睦同居的善与美。"},
    {u"使徒行传 2:46", u"他们天天同心合意恒切地在殿里，且在家中擘饼，存着欢喜、诚实的心用饭。",
     u"初代教会没有线上聚会——他们面对面。今天，去见你的肢体。"},
    {u"箴言 27:17", u"铁磨铁，磨出刃来；朋友相感，也是如此。",
     u"一个人磨不出刃。今天去见一位能磨你的朋友，也让他被你磨。"},
    {u"教导书 4:9-10",
     u"两个人总比一个人好，因为二人劳碌同得美好的果效。若是跌倒，这人可以扶起他的同伴；若是孤身跌倒，没有别人扶起他来，这人就有祸了。",
     u"周日，去教会，去小组——有人跌倒时，你在场。"},
    {u"周日寄语", u"安息日，是神设立的礼物。放下工作，走进会众，去见那位活的主，也见祂的百姓。",
     u"今天不读亮光经文——去线下聚会，让神透过祂的百姓对你说话。"},
}};

// Kept for the run from the first successful load.
std::optional<QList<LampEntry>> g_lamps;
std::optional<StageIndex> g_stages;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool readObject(const char *path, QJsonObject *object, QString *error)
{
    const AssetSource::Text asset = Platform::current().assets().load(QString::fromLatin1(path));
    if (!asset.ok)
        return fail(error, asset.error);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(asset.text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("%1: %2 at offset %3")
                               .arg(QLatin1String(path), parseError.errorString())
                               .arg(parseError.offset));
    if (!document.isObject())
        return fail(error, QStringLiteral("%1: top level is not an object").arg(QLatin1String(path)));
    *object = document.object();
    return true;
}

bool isTextOrNothing(const QJsonValue &value)
{
    return value.isString() || value.isNull() || value.isUndefined();
}

} // namespace

QCoro::Task<DevotionalService::Today> DevotionalService::today()
{
    const QDateTime now = Platform::current().clock().now().toLocalTime();
    if (now.date().dayOfWeek() == Qt::Sunday)
        co_return Today{sundayEntry(now), {}};

    QString error;
    const std::optional<QList<LampEntry>> lamps = loadLamps(&error);
    if (!lamps) {
        qCWarning(lcDevotional).noquote() << "Error loading the lamps: " + error;
        co_return Today{std::nullopt, error};
    }
    if (lamps->isEmpty())
        co_return Today{fallbackEntry(), {}};

    const LampEntry lamp = lamps->at(advanceDailyIndex(QLatin1String(kPointerKey),
                                                QLatin1String(kDateKey), int(lamps->size()), now));
    const std::optional<StageIndex> stages = loadStages(&error);
    if (!stages) {
        qCWarning(lcDevotional).noquote() << "Error loading the stages: " + error;
        co_return Today{std::nullopt, error};
    }
    DevotionalEntry entry;
    entry.lamp = lamp;
    entry.sourceLabel = sourceLabel(lamp, *stages);
    entry.title = lamp.ref;
    co_return Today{entry, {}};
}

DevotionalEntry DevotionalService::sundayEntry(const QDateTime &now)
{
    const SundayItem &item = kSundayItems.at(advanceDailyIndex(QLatin1String(kSundayPointerKey),
                                                        QLatin1String(kSundayDateKey),
                                                        kSundayItemCount, now));
    DevotionalEntry entry;
    entry.isSunday = true;
    entry.ref = QString::fromUtf16(item.ref);
    entry.text = QString::fromUtf16(item.text);
    entry.note = QString::fromUtf16(item.note);
    entry.sourceLabel = QStringLiteral("周日 · 去线下见面");
    entry.title = QStringLiteral("周日：去线下，见肢体");
    return entry;
}

DevotionalEntry DevotionalService::fallbackEntry()
{
    DevotionalEntry entry;
    entry.ref = QStringLiteral("诗篇 23:1");
    entry.text = QStringLiteral("耶和华是我的牧者，我必不至缺乏。");
    entry.note = QStringLiteral("亮光经文暂未加载，请稍后再来。");
    entry.title = QStringLiteral("今日亮光");
    return entry;
}

int DevotionalService::advanceDailyIndex(const QString &indexKey, const QString &dateKey, int count,
                                         const QDateTime &now)
{
    if (count < 1)
        return 0;
    PreferencesStore &preferences = Platform::current().preferences();
    const QString today = dayText(now.toLocalTime().date());
    qint64 index = preferences.integer(indexKey).value_or(0);
    if (preferences.string(dateKey).value_or(QString()) != today) {
        // Remainder first, so that no stored value, however large, overflows.
        const qint64 remainder = ((index % count) + count) % count;
        index = (remainder + 1) % count;
        preferences.setString(dateKey, today);
        preferences.setInteger(indexKey, index);
    }
    return int(qBound<qint64>(0, index, qint64(count) - 1));
}

QString DevotionalService::dayText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString DevotionalService::sourceLabel(const LampEntry &lamp, const StageIndex &stages)
{
    const QJsonObject stage = stages.value(lamp.stage);
    QString theme = stage.value(QLatin1String("theme")).toString();
    if (theme.isEmpty())
        theme = stage.value(QLatin1String("title")).toString().section(u'｜', 0, 0);
    bool isNumber = false;
    const qint64 number = QString(lamp.stage).remove(QStringLiteral("stage_")).toLongLong(&isNumber);
    const QString numberText = isNumber ? QString::number(number) : QString();
    return QStringLiteral("第%1程 · %2 · %3").arg(numberText, theme, lamp.section);
}

std::optional<QList<LampEntry>> DevotionalService::loadLamps(QString *error)
{
    if (g_lamps)
        return g_lamps;
    QJsonObject index;
    if (!readObject(kLampsPath, &index, error))
        return std::nullopt;
    const QJsonValue lampsValue = index.value(QLatin1String("lamps"));
    if (!lampsValue.isArray() && !lampsValue.isNull() && !lampsValue.isUndefined()) {
        fail(error, QStringLiteral("%1: \"lamps\" is not an array").arg(QLatin1String(kLampsPath)));
        return std::nullopt;
    }
    QList<LampEntry> lamps;
    const QJsonArray array = lampsValue.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("%1: lamp %2").arg(QLatin1String(kLampsPath)).arg(i);
        if (!array.at(i).isObject()) {
            fail(error, where + QStringLiteral(" is not an object"));
            return std::nullopt;
        }
        QString memberError;
        const std::optional<LampEntry> lamp = LampEntry::fromJson(array.at(i).toObject(), &memberError);
        if (!lamp) {
            fail(error, where + QStringLiteral(": ") + memberError);
            return std::nullopt;
        }
        lamps.append(*lamp);
    }
    g_lamps = lamps;
    return lamps;
}

std::optional<StageIndex> DevotionalService::loadStages(QString *error)
{
    if (g_stages)
        return g_stages;
    QJsonObject index;
    if (!readObject(kStagesPath, &index, error))
        return std::nullopt;
    const QJsonValue stagesValue = index.value(QLatin1String("stages"));
    if (!stagesValue.isObject() && !stagesValue.isNull() && !stagesValue.isUndefined()) {
        fail(error, QStringLiteral("%1: \"stages\" is not an object").arg(QLatin1String(kStagesPath)));
        return std::nullopt;
    }
    StageIndex stages;
    const QJsonObject members = stagesValue.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const QString where = QStringLiteral("%1: stage \"%2\"").arg(QLatin1String(kStagesPath), it.key());
        const QJsonValue value = it.value();
        if (!value.isObject() && !value.isNull()) {
            fail(error, where + QStringLiteral(" is not an object"));
            return std::nullopt;
        }
        const QJsonObject stage = value.toObject();
        for (const QLatin1String key : {QLatin1String("theme"), QLatin1String("title")}) {
            if (!isTextOrNothing(stage.value(key))) {
                fail(error, where + QStringLiteral(": \"%1\" is not a string").arg(key));
                return std::nullopt;
            }
        }
        stages.insert(it.key(), stage);
    }
    g_stages = stages;
    return stages;
}

void DevotionalService::forgetLoadedIndexes()
{
    g_lamps.reset();
    g_stages.reset();
}
