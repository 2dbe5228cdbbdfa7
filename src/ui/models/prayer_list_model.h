#pragma once

#include "services/prayer_store.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The reader's prayers that are still being prayed for, newest first, from the
// prayer store.
class PrayerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { TitleRole = Qt::UserRole + 1, ContentRole, CategoryRole, DateRole };

    explicit PrayerListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adds an active prayer dated today at the top; an empty title adds nothing.
    // Returns whether a prayer was added and stored.
    Q_INVOKABLE bool submit(const QString &title, const QString &content);

private:
    QList<Prayer> m_active;
};
