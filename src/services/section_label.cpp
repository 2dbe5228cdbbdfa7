/*
 * Turns a stage and section key into display text by matching it against one pattern.
 */
#include "services/section_label.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString sectionLabel(const QString &sectionKey)
{
    static const QRegularExpression key(uR"(^stage_([0-9]{1,3})\.(.+)$)"_s, QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = key.match(sectionKey);
    if (!match.hasMatch())
        return sectionKey;
    // toInt() drops leading zeros, "03" giving 3. The second capture keeps its own dots, as in
    // "3.1".
    return u"第%1程 · %2"_s.arg(QString::number(match.captured(1).toInt()), match.captured(2));
}

QString sectionLabel(const QString &stageId, const QString &sectionId)
{
    return sectionLabel(stageId + u'.' + sectionId);
}
