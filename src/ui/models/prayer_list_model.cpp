#include "ui/models/prayer_list_model.h"

#include "platform/platform.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject prayer(const QString &id, const QString &title, const QString &content,
                   const QString &category, const QString &status, const QString &date)
{
    return {{"id", id},         {"title", title},   {"content", content},
            {"category", category}, {"status", status}, {"date", date}};
}

QJsonArray loadStored()
{
    const auto stored = Platform::current().preferences().string(PrayerListModel::kStoreKey);
    if (!stored)
        return PrayerListModel::samplePrayers();
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    return document.isArray() ? document.array() : PrayerListModel::samplePrayers();
}

} // namespace

PrayerListModel::PrayerListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_all(loadStored())
{
    m_active = activePrayers();
}

QJsonArray PrayerListModel::samplePrayers()
{
    return {prayer("1", "公司融资顺利", "求神带领这次融资谈判", "事业", "active", "2026-03-15"),
            prayer("2", "团队合一", "求神帮助团队成员合一", "团队", "answered", "2026-03-10"),
            prayer("3", "家庭平安", "求神保守家人健康", "家庭", "active", "2026-03-20")};
}

QList<QJsonObject> PrayerListModel::activePrayers() const
{
    QList<QJsonObject> active;
    for (const QJsonValue &value : m_all) {
        const QJsonObject object = value.toObject();
        if (object.value("status").toString() == QLatin1String("active"))
            active.append(object);
    }
    return active;
}

int PrayerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_active.size());
}

QVariant PrayerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_active.size())
        return {};
    const QJsonObject &item = m_active.at(index.row());
    switch (role) {
    case TitleRole: return item.value("title").toString();
    case ContentRole: return item.value("content").toString();
    case CategoryRole: return item.value("category").toString();
    case DateRole: return item.value("date").toString();
    default: return {};
    }
}

QHash<int, QByteArray> PrayerListModel::roleNames() const
{
    return {{TitleRole, "title"}, {ContentRole, "details"}, {CategoryRole, "category"}, {DateRole, "date"}};
}

bool PrayerListModel::submit(const QString &title, const QString &content)
{
    const QString trimmedTitle = title.trimmed();
    if (trimmedTitle.isEmpty())
        return false;
    const QDateTime now = Platform::current().clock().now();
    const QJsonObject added = prayer(QString::number(now.toMSecsSinceEpoch()), trimmedTitle,
                                     content.trimmed(), QStringLiteral("祷告"), QStringLiteral("active"),
                                     now.date().toString(QStringLiteral("yyyy-MM-dd")));
    QJsonArray next = m_all;
    next.prepend(added);
    const QString text = QString::fromUtf8(QJsonDocument(next).toJson(QJsonDocument::Compact));
    if (!Platform::current().preferences().setString(kStoreKey, text))
        return false;
    beginInsertRows({}, 0, 0);
    m_all = next;
    m_active.prepend(added);
    endInsertRows();
    return true;
}
