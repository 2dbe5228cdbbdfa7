#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

// The reader's prayers that are still being prayed for, newest first. Kept in the
// preferences store so a prayer typed in is there the next time (log-out and
// account deletion clear it with everything else); three samples seed an empty list.
class PrayerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr auto kStoreKey = "prayer_list";
    enum Role { TitleRole = Qt::UserRole + 1, ContentRole, CategoryRole, DateRole };

    explicit PrayerListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adds an active prayer dated today at the top; an empty title adds nothing.
    // Returns whether a prayer was added and stored.
    Q_INVOKABLE bool submit(const QString &title, const QString &content);

    static QJsonArray samplePrayers();

private:
    QList<QJsonObject> activePrayers() const;

    QJsonArray m_all;
    QList<QJsonObject> m_active;
};
