/*
 * Holds the fixed table of card kinds with the heading spellings that open each, and hands it out
 * whole or one row at a time. Both functions refer to static data, so their results stay valid
 * while the program runs.
 */
#include "reader/card_kinds.h"

#include <array>

namespace reader {

namespace {

// U+26A0 U+FE0F is written "⚠️", U+26A0 alone "⚠".
constexpr std::array<QStringView, 5> kCore = {
    u"🔦核心视角", u"🔦 核心视角", u"🔦【核心视角】", u"核心视角：", u"【核心视角】"};
// Spacing and brackets count in a match, so each spelling found in texts needs its own entry.
constexpr std::array<QStringView, 6> kLamp = {
    u"💡【路上的灯】", u"💡 路上的灯", u"💡路上的灯", u"💡  【路上的灯】", u"【路上的灯】", u"季度复盘模板"};
constexpr std::array<QStringView, 5> kFellow = {
    u"🚶 【同是路人】", u"🚶🚶同是路人", u"🚶【同是路人】", u"🚶 同是路人", u"🚶同是路人"};
constexpr std::array<QStringView, 7> kFootprints = {
    u"👣 【过来人的脚印】", u"👣👣过来人", u"👣👣", u"👣 过来人的脚印", u"👣【过来人的脚印】",
    u"👣过来人的脚印", u"👣过来人"};
constexpr std::array<QStringView, 5> kWell = {
    u"🌊 【井边叩问】", u"🌊【井边叩问】", u"🌊 井边叩问", u"🌊  【井边叩问】", u"🌊井边叩问"};
constexpr std::array<QStringView, 5> kRoad = {
    u"🗺 【今日当行的路】", u"🗺【今日当行的路】", u"🗺 今日当行的路", u"🗺  【今日当行的路】",
    u"🗺今日当行的路"};
// Signs with and without U+FE0F are listed separately, since that code unit stands between the
// sign and the words and would break a match.
constexpr std::array<QStringView, 17> kNotes = {
    u"\u26A0\uFE0F 【行者须知", u"\u26A0\uFE0F【行者须知", u"\u26A0\uFE0F 行者须知",
    u"\u26A0\uFE0F  【行者须知", u"\u26A0\uFE0F行者须知", u"\u26A0【行者须知", u"\u26A0 行者须知",
    u"\u26A0  【行者须知", u"\u26A0行者须知", u"行者须知】", u"【行者须知】",
    u"\u26A0\uFE0F 文化敏感提示", u"\u26A0\uFE0F 领路人实用指引", u"\u26A0\uFE0F 心理安全机制",
    u"\u26A0\uFE0F 原则层面的讨论", u"\u26A0\uFE0F 危机识别与处理", u"\u26A0\uFE0F 注意事项"};

// Rows must keep the order of CardKind, because cardKindInfo() uses the enum value as the index:
// Well is 4 and so the fifth row.
const std::array<CardKindInfo, 7> kKinds = {{
    {CardKind::CorePerspective, u"🔦", u"核心视角", kCore},
    {CardKind::Lamp, u"💡", u"路上的灯", kLamp},
    {CardKind::FellowWalkers, u"🚶", u"同是路人", kFellow},
    {CardKind::Footprints, u"👣", u"过来人的脚印", kFootprints},
    {CardKind::Well, u"🌊", u"井边叩问", kWell},
    {CardKind::RoadToday, u"🗺", u"今日当行的路", kRoad},
    {CardKind::WalkerNotes, u"\u26A0\uFE0F", u"行者须知", kNotes},
}};

} // namespace

std::span<const CardKindInfo> cardKinds()
{
    return kKinds;
}

// The index is not checked, so kind must be one of the declared enumerators.
const CardKindInfo &cardKindInfo(CardKind kind)
{
    return kKinds[static_cast<size_t>(kind)];
}

} // namespace reader
