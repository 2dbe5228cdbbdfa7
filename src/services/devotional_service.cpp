/*
 * Picks the devotional for the local day and moves the stored position of its sequence. today()
 * sends Sundays to the compiled-in texts and other days to the lamps index, then uses the stages
 * index to label the chosen lamp. Both indexes are checked in full before they are kept in
 * file-level variables, which later calls share. The positions live in the preferences instead,
 * one index and date pair for each sequence, so they outlast the run.
 */
#include "services/devotional_service.h"

#include "platform/platform.h"
#include "services/asset_paths.h"
#include "services/log_categories.h"
#include "services/storage_keys.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The Sunday texts: the program's own words, not the handbook's, so compiled in.
struct SundayTexts
{
    QString title;
    QString source;
    QList<DevotionalEntry> items; // ref, text and note of each
};

const SundayTexts &sundayTexts()
{
    // Built on the first call and then kept for the run. A resource that cannot be opened or
    // parsed leaves the list empty, which sundayEntry answers with the fallback verse.
    static const SundayTexts texts = [] {
        QFile file(QStringLiteral(":/services/sunday_texts.json"));
        const QJsonObject object =
            file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        SundayTexts read{object.value(QLatin1StringView("title")).toString(),
                         object.value(QLatin1StringView("source")).toString(), {}};
        for (const QJsonValue &value : object.value(QLatin1StringView("items")).toArray()) {
            DevotionalEntry item;
            item.ref = value[QLatin1StringView("ref")].toString();
            item.text = value[QLatin1StringView("text")].toString();
            item.note = value[QLatin1StringView("note")].toString();
            read.items.append(item);
        }
        return read;
    }();
    return texts;
}

// Kept for the run from the first successful load.
std::optional<QList<LampEntry>> g_lamps;
std::optional<StageIndex> g_stages;

// Returns false in every case, so that a caller can record the reason and leave in one statement;
// a null error drops the reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// *object is written only on success; on failure the caller's object keeps what it had.
bool readObject(const QString &path, QJsonObject *object, QString *error)
{
    const AssetSource::Text asset = Platform::current().assets().load(path);
    if (!asset.ok)
        return fail(error, asset.error);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(asset.text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("%1: %2 at offset %3")
                               .arg(path, parseError.errorString())
                               .arg(parseError.offset));
    if (!document.isObject())
        return fail(error, QStringLiteral("%1: top level is not an object").arg(path));
    *object = document.object();
    return true;
}

// QJsonObject::value gives Undefined for an absent key, so absent and null members both pass.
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
        qCWarning(lcDevotional).noquote() << QStringLiteral("Error loading the lamps: ") + error;
        co_return Today{std::nullopt, error};
    }
    // An index without lamps is a successful load, not an error, so the reader gets the fallback
    // verse and the stored position does not move.
    if (lamps->isEmpty())
        co_return Today{fallbackEntry(), {}};

    // The position is stored before the stages are loaded. If that load fails, the day already
    // counts as served, and another request on the same day comes back to the same lamp.
    const LampEntry lamp = lamps->at(advanceDailyIndex(PreferenceKeys::devotionalIndex,
                                                PreferenceKeys::devotionalDate, int(lamps->size()), now));
    const std::optional<StageIndex> stages = loadStages(&error);
    if (!stages) {
        qCWarning(lcDevotional).noquote() << QStringLiteral("Error loading the stages: ") + error;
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
    const SundayTexts &texts = sundayTexts();
    if (texts.items.isEmpty())
        return fallbackEntry();
    // This is a copy, so the fields set below do not reach the shared texts.
    DevotionalEntry entry = texts.items.at(advanceDailyIndex(PreferenceKeys::sundayIndex, PreferenceKeys::sundayDate,
                                                             int(texts.items.size()), now));
    entry.isSunday = true;
    entry.sourceLabel = texts.source;
    entry.title = texts.title;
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

// The stored day is tested for difference, not for order, so a clock set back also moves the
// sequence one step. With count 7 and a stored index of 6, a new day gives remainder 6 and index
// 0; a stored -3 gives remainder 4 and index 5. On the same day nothing is written.
int DevotionalService::advanceDailyIndex(const PreferenceKey<qint64> &indexKey,
                                         const PreferenceKey<QString> &dateKey, int count, const QDateTime &now)
{
    if (count < 1)
        return 0;
    PreferencesStore &preferences = Platform::current().preferences();
    const QString today = dayText(now.toLocalTime().date());
    qint64 index = indexKey.read(preferences);
    if (dateKey.read(preferences) != today) {
        // Remainder first, so that no stored value, however large, overflows.
        const qint64 remainder = ((index % count) + count) % count;
        index = (remainder + 1) % count;
        dateKey.write(preferences, today);
        indexKey.write(preferences, index);
    }
    // On an unchanged day the stored index has not been through the remainder, and the list may
    // have become shorter since: a stored 9 with count 7 gives 6, which keeps the caller's at() in
    // range.
    return int(qBound<qint64>(0, index, qint64(count) - 1));
}

// The text is compared with the stored one as it stands, so another format would make a stored day
// look new and move both sequences on.
QString DevotionalService::dayText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString DevotionalService::sourceLabel(const LampEntry &lamp, const StageIndex &stages)
{
    // An unknown stage id gives an empty object, and so a label with an empty theme.
    const QJsonObject stage = stages.value(lamp.stage);
    QString theme = stage.value(QLatin1String("theme")).toString();
    // section() returns the whole title when it holds no separator.
    if (theme.isEmpty())
        theme = stage.value(QLatin1String("title")).toString().section(u'｜', 0, 0);
    bool isNumber = false;
    // "stage_03" leaves "03", which reads as 3 and loses its leading zero. An id that leaves
    // something other than a number gives an empty number text.
    const qint64 number = QString(lamp.stage).remove(QStringLiteral("stage_")).toLongLong(&isNumber);
    const QString numberText = isNumber ? QString::number(number) : QString();
    return QStringLiteral("第%1程 · %2 · %3").arg(numberText, theme, lamp.section);
}

std::optional<QList<LampEntry>> DevotionalService::loadLamps(QString *error)
{
    if (g_lamps)
        return g_lamps;
    QJsonObject index;
    if (!readObject(AssetPaths::lamps(), &index, error))
        return std::nullopt;
    const QJsonValue lampsValue = index.value(QLatin1String("lamps"));
    // An absent or null member counts as an empty list; another type is an error, because
    // toArray() would silently turn it into an empty one.
    if (!lampsValue.isArray() && !lampsValue.isNull() && !lampsValue.isUndefined()) {
        fail(error, QStringLiteral("%1: \"lamps\" is not an array").arg(AssetPaths::lamps()));
        return std::nullopt;
    }
    QList<LampEntry> lamps;
    const QJsonArray array = lampsValue.toArray();
    // One malformed lamp rejects the whole index. The position named in the error counts from 0.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("%1: lamp %2").arg(AssetPaths::lamps()).arg(i);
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
    // Reached only when every lamp has passed, so a failed load leaves the variable unset and the
    // next call reads the asset again.
    g_lamps = lamps;
    return lamps;
}

std::optional<StageIndex> DevotionalService::loadStages(QString *error)
{
    if (g_stages)
        return g_stages;
    QJsonObject index;
    if (!readObject(AssetPaths::stagesIndex(), &index, error))
        return std::nullopt;
    const QJsonValue stagesValue = index.value(QLatin1String("stages"));
    if (!stagesValue.isObject() && !stagesValue.isNull() && !stagesValue.isUndefined()) {
        fail(error, QStringLiteral("%1: \"stages\" is not an object").arg(AssetPaths::stagesIndex()));
        return std::nullopt;
    }
    StageIndex stages;
    const QJsonObject members = stagesValue.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const QString where = QStringLiteral("%1: stage \"%2\"").arg(AssetPaths::stagesIndex(), it.key());
        const QJsonValue value = it.value();
        // A null stage is accepted and stored as an empty object.
        if (!value.isObject() && !value.isNull()) {
            fail(error, where + QStringLiteral(" is not an object"));
            return std::nullopt;
        }
        const QJsonObject stage = value.toObject();
        // These are the two members sourceLabel reads. Without this check toString() would turn a
        // number there into an empty theme.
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

// The next load of each index reads its asset again. The Sunday texts and the stored positions are
// not touched.
void DevotionalService::forgetLoadedIndexes()
{
    g_lamps.reset();
    g_stages.reset();
}
