/*
 * Maps each text block's fields to the role names that delegates bind to, while the rows and
 * resets come from the base class.
 */
#include "ui/models/text_section_model.h"

QHash<int, QByteArray> TextSectionModel::roleNames() const
{
    return {{TitleRole, "title"}, {BodyRole, "body"}, {IconRole, "iconName"}, {KindRole, "kind"}};
}

QVariant TextSectionModel::cardData(const TextSection &section, int role) const
{
    switch (role) {
    case TitleRole: return section.title;
    case BodyRole: return section.body;
    case IconRole: return section.icon;
    case KindRole: return section.kind;
    default: return {};
    }
}
