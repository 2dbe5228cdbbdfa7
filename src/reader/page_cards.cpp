/*
 * Copies a parse result's cards in their order and rewrites the text of two kinds on the way.
 */
#include "reader/page_cards.h"

#include "reader/footprint.h"
#include "reader/section_header.h"

namespace reader {

QList<SectionCard> pageCards(const ParseResult &parsed, QStringView stageId)
{
    QList<SectionCard> cards;
    for (SectionCard card : parsed.sections) {
        if (card.kind == CardKind::CorePerspective) {
            card.content = withStageRole(stageId, card.content);
        } else if (card.kind == CardKind::Footprints) {
            card.content = footprintCardText(card.content);
            // Tested after the rewriting, because a text that is only the heading becomes empty
            // there.
            if (card.content.isEmpty())
                continue;
        }
        cards.append(std::move(card));
    }
    return cards;
}

} // namespace reader
