#pragma once

#include "ui/models/card_list_model.h"

#include <QMap>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One card of the stage page's section grid.
struct SectionGridCard
{
    QString sectionId; // the section's id, or its 1-based grid position
    QString badge;     // above the title: "3.2里", "行者须知", or nothing
    QString title;
    QString subtitle;
    QString location;
    int tint = 0;           // which of the section-card gradients the card wears
    QVariantMap pageInputs; // what the section page is opened with
    bool read = false;      // the reading record holds a mark for the section
};

// The stage page's section cards, in grid order.
class SectionGridModel : public CardListModel<SectionGridCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the stage page state")

public:
    enum Role {
        SectionIdRole = Qt::UserRole + 1,
        BadgeRole,
        TitleRole,
        SubtitleRole,
        LocationRole,
        TintRole,
        PageInputsRole,
        ReadRole,
    };

    explicit SectionGridModel(QObject *parent = nullptr);

    // Marks the cards whose section `record` holds (keyed "stageId.sectionId", as
    // marks are stored) as read, and the others as unread; only changed cards are told.
    void setReadMarks(const QString &stageId, const QMap<QString, qint64> &record);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant cardData(const SectionGridCard &card, int role) const override;
};
