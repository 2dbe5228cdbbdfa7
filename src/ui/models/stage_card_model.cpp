/*
 * Builds the stage cards from the content index's array and replaces the whole list in one reset.
 * StageCard does the reading of each entry; this model picks the entries and exposes the finished
 * fields as roles.
 */
#include "ui/models/stage_card_model.h"

StageCardModel::StageCardModel(QObject *parent)
    : CardListModel(parent)
{
}

void StageCardModel::setEntries(const QJsonArray &entries)
{
    QList<StageCard> cards;
    for (const QJsonValue &entry : entries) {
        // The position is the count of cards kept so far, so a skipped entry leaves no gap in
        // fallback numbers or colours: object, text, object gives positions 0 and 1.
        if (entry.isObject())
            cards.append(StageCard::fromEntry(entry.toObject(), int(cards.size())));
    }
    setCards(std::move(cards));
}

QVariant StageCardModel::cardData(const StageCard &card, int role) const
{
    switch (role) {
    case StageIdRole: return card.stageId;
    case NumberRole: return card.number;
    case TitleRole: return card.title;
    case SubtitleRole: return card.subtitle;
    case MetaRole: return card.meta;
    case ColorFromRole: return card.colorFrom;
    case ColorToRole: return card.colorTo;
    // Converted to a variant map, whose members QML can read by name.
    case EntryRole: return card.entry.toVariantMap();
    default: return {};
    }
}

QHash<int, QByteArray> StageCardModel::roleNames() const
{
    return {
        {StageIdRole, "stageId"},
        {NumberRole, "number"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {MetaRole, "meta"},
        {ColorFromRole, "colorFrom"},
        {ColorToRole, "colorTo"},
        {EntryRole, "entry"},
    };
}
