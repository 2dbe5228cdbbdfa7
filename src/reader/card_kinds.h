#pragma once

// The seven kinds of card that section text is cut into, with the headings that
// start each of them. A kind's rank is its position in the table and breaks ties
// between headings found at the same offset.

#include "reader/argb.h"
#include <QStringView>

#include <span>

namespace reader {

enum class CardKind {
    CorePerspective, // 🔦 核心视角
    Lamp,            // 💡 路上的灯
    FellowWalkers,   // 🚶 同是路人
    Footprints,      // 👣 过来人的脚印
    Well,            // 🌊 井边叩问
    RoadToday,       // 🗺 今日当行的路
    WalkerNotes,     // ⚠️ 行者须知
};

struct CardKindInfo
{
    CardKind kind;
    QStringView icon;
    QStringView title;
    Argb color;
    std::span<const QStringView> patterns; // matched code unit for code unit
};

// All kinds in rank order.
std::span<const CardKindInfo> cardKinds();
const CardKindInfo &cardKindInfo(CardKind kind);

} // namespace reader
