#include "services/prayer_store.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonObject toJson(const Prayer &prayer)
{
    return {{u"id"_s, prayer.id},           {u"title"_s, prayer.title},   {u"content"_s, prayer.content},
            {u"category"_s, prayer.category}, {u"status"_s, prayer.status}, {u"date"_s, prayer.date}};
}

Prayer fromJson(const QJsonObject &object)
{
    const auto text = [&object](const QString &name) { return object.value(name).toString(); };
    return {text(u"id"_s),     text(u"title"_s),  text(u"content"_s),
            text(u"category"_s), text(u"status"_s), text(u"date"_s)};
}

QJsonArray storedArray()
{
    const std::optional<QString> stored = PreferenceKeys::prayerList.find(Platform::current().preferences());
    const QJsonDocument document = stored ? QJsonDocument::fromJson(stored->toUtf8()) : QJsonDocument();
    if (document.isArray())
        return document.array();
    QJsonArray samples;
    for (const Prayer &prayer : PrayerStore::samples())
        samples.append(toJson(prayer));
    return samples;
}

} // namespace

bool Prayer::isActive() const
{
    return status == u"active"_s;
}

namespace PrayerStore {

QList<Prayer> samples()
{
    return {{u"1"_s, u"公司融资顺利"_s, u"求神带领这次融资谈判"_s, u"事业"_s, u"active"_s, u"2026-03-15"_s},
            {u"2"_s, u"团队合一"_s, u"求神帮助团队成员合一"_s, u"团队"_s, u"answered"_s, u"2026-03-10"_s},
            {u"3"_s, u"家庭平安"_s, u"求神保守家人健康"_s, u"家庭"_s, u"active"_s, u"2026-03-20"_s}};
}

QList<Prayer> all()
{
    QList<Prayer> prayers;
    for (const QJsonValue &value : storedArray())
        prayers.append(fromJson(value.toObject()));
    return prayers;
}

std::optional<Prayer> add(const QString &title, const QString &content)
{
    const QString trimmedTitle = title.trimmed();
    if (trimmedTitle.isEmpty())
        return std::nullopt;
    const QDateTime now = Platform::current().clock().now();
    const Prayer added{QString::number(now.toMSecsSinceEpoch()), trimmedTitle, content.trimmed(),
                       u"祷告"_s, u"active"_s, now.date().toString(u"yyyy-MM-dd"_s)};
    QJsonArray next = storedArray();
    next.prepend(toJson(added));
    const QString text = QString::fromUtf8(QJsonDocument(next).toJson(QJsonDocument::Compact));
    if (!PreferenceKeys::prayerList.write(Platform::current().preferences(), text))
        return std::nullopt;
    return added;
}

} // namespace PrayerStore
