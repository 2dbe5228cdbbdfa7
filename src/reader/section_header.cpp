/*
 * Builds the title card text and derives a stage's number and role from its id. The role functions
 * build on each other: withStageRole() asks stageRole(), which looks up the result of
 * stageNumber().
 */
#include "reader/section_header.h"

#include <QStringBuilder>
#include <QStringList>

#include <array>

namespace reader {

namespace {

// Indexed by stage number minus one, so the order matters; a title may occur more than once.
constexpr std::array<QStringView, 24> kRoles = {
    u"创造主", u"保惠师", u"管家", u"牧人", u"建造者", u"守望者", u"同行者", u"受托者",
    u"管家", u"治理者", u"代求者", u"见证者", u"工作者", u"同行者", u"供应者", u"受托者",
    u"预备者", u"受苦者", u"安息者", u"探索者", u"传承者", u"转型者", u"工人", u"同行者",
};

} // namespace

QString headerText(QStringView title, QStringView subtitle, QStringView location)
{
    QStringList lines;
    if (!title.isEmpty())
        lines.append(title.toString());
    if (!subtitle.isEmpty())
        lines.append(u'（' % subtitle % u'）');
    if (!location.isEmpty())
        lines.append(location.toString());
    return lines.join(u'\n');
}

// Joins digits from anywhere in the id: "s1_2" gives 12. An id without digits counts as stage 1
// and so gets the first role, while "s0" gives 0 and no role.
int stageNumber(QStringView stageId)
{
    QString digits;
    for (QChar c : stageId) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : 1;
}

QString stageRole(QStringView stageId)
{
    const int number = stageNumber(stageId);
    return number >= 1 && number <= int(kRoles.size()) ? kRoles[number - 1].toString() : QString();
}

QString withStageRole(QStringView stageId, const QString &cardText)
{
    const QString role = stageRole(stageId);
    return role.isEmpty() ? cardText : QString(u'【' % role % u"】\n\n" % cardText);
}

bool isStopoverId(QStringView id)
{
    return id.contains(u"驻足") || id.endsWith(u"_zhu") || id == u"zhu";
}

} // namespace reader
