#include "ui/models/prayer_list_model.h"

PrayerListModel::PrayerListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    for (const Prayer &prayer : PrayerStore::all()) {
        if (prayer.isActive())
            m_active.append(prayer);
    }
}

int PrayerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_active.size());
}

QVariant PrayerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_active.size())
        return {};
    const Prayer &item = m_active.at(index.row());
    switch (role) {
    case TitleRole: return item.title;
    case ContentRole: return item.content;
    case CategoryRole: return item.category;
    case DateRole: return item.date;
    default: return {};
    }
}

QHash<int, QByteArray> PrayerListModel::roleNames() const
{
    return {{TitleRole, "title"}, {ContentRole, "details"}, {CategoryRole, "category"}, {DateRole, "date"}};
}

bool PrayerListModel::submit(const QString &title, const QString &content)
{
    const std::optional<Prayer> added = PrayerStore::add(title, content);
    if (!added)
        return false;
    beginInsertRows({}, 0, 0);
    m_active.prepend(*added);
    endInsertRows();
    return true;
}
