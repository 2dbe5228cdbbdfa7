#pragma once

#include "ui/models/card_list_model.h"

#include <QtQml/qqmlregistration.h>

// One headed block of running text on a fixed page (the preface, the privacy policy).
struct TextSection
{
    QString title;
    QString body;
    QString icon; // empty where the page shows none
    QString kind; // how the page colours it; empty where it does not
};

// A fixed page's headed blocks of text, in page order.
class TextSectionModel : public CardListModel<TextSection>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that shows it")

public:
    enum Role { TitleRole = Qt::UserRole + 1, BodyRole, IconRole, KindRole };

    using CardListModel::CardListModel;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant cardData(const TextSection &section, int role) const override;
};
