#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One card of the stage page's section grid.
struct SectionGridCard
{
    QString sectionId; // the section's id, or its 1-based grid position
    QString title;
    QString subtitle;
    QString location;
    int tint = 0;           // which of the section-card gradients the card wears
    QVariantMap pageInputs; // what the section page is opened with
    bool read = false;      // the reading record holds a mark for the section
};

// The stage page's section cards, in grid order.
class SectionGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the stage page state")

public:
    enum Role {
        SectionIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        LocationRole,
        TintRole,
        PageInputsRole,
        ReadRole,
    };

    explicit SectionGridModel(QObject *parent = nullptr);

    void setCards(QList<SectionGridCard> cards);
    // Marks the cards whose section `record` holds (keyed "stageId.sectionId", as
    // marks are stored) as read, and the others as unread; only changed cards are told.
    void setReadMarks(const QString &stageId, const QMap<QString, qint64> &record);
    const QList<SectionGridCard> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SectionGridCard> m_cards;
};
