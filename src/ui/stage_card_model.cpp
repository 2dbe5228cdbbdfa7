/*
 * Turns a JSON array into rows for QML views. setEntries() replaces the whole list inside a model
 * reset, and data() serves the fields of a card under the role numbers that roleNames() gives
 * names to, so a new role has to be added to both.
 */
#include "ui/stage_card_model.h"

StageCardModel::StageCardModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void StageCardModel::setEntries(const QJsonArray &entries)
{
    beginResetModel();
    m_cards.clear();
    for (const QJsonValue &entry : entries) {
        // The index handed on counts the cards kept, not the entries read: after an object and a
        // number, the next object gets 1, which is also its row.
        if (entry.isObject())
            m_cards.append(StageCard::fromEntry(entry.toObject(), int(m_cards.size())));
    }
    endResetModel();
}

int StageCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant StageCardModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StageCard &card = m_cards.at(index.row());
    switch (role) {
    case StageIdRole: return card.stageId;
    case NumberRole: return card.number;
    case TitleRole: return card.title;
    case SubtitleRole: return card.subtitle;
    case MetaRole: return card.meta;
    case TintRole: return card.tint;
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
        {TintRole, "tint"},
        {EntryRole, "entry"},
    };
}
