/*
 * Words the update dialogs from an UpdateInfo fixed at construction, which is why the properties
 * can be CONSTANT. The force flag picks the title's mark and wording, and a missing version leaves
 * a bare "v".
 */
#include "ui/dialogs/update_offer.h"

namespace {

const QString kNoNotes = QStringLiteral("有新版本可用，建议尽快更新。");

} // namespace

UpdateOffer::UpdateOffer(UpdateInfo info, QObject *parent)
    : QObject(parent)
    , m_info(std::move(info))
{
}

QString UpdateOffer::title() const
{
    // The space is added only with the mark, so an optional update's title has no leading blank.
    return forced() ? titleMark() + QLatin1Char(' ') + titleText() : titleText();
}

QString UpdateOffer::titleMark() const
{
    return forced() ? QStringLiteral("⚠️") : QString();
}

QString UpdateOffer::titleText() const
{
    const QString version = m_info.versionName.value_or(QString());
    return forced() ? QStringLiteral("必须更新到 v") + version : QStringLiteral("发现新版本 v") + version;
}

bool UpdateOffer::hasReleaseNotes() const
{
    // Presence is tested first: an empty optional must not be dereferenced.
    return m_info.releaseNotes && !m_info.releaseNotes->isEmpty();
}

QString UpdateOffer::notesText() const
{
    return hasReleaseNotes() ? *m_info.releaseNotes : kNoNotes;
}

QString UpdateOffer::manualTitle() const
{
    return QStringLiteral("发现新版本 v") + m_info.versionName.value_or(QString());
}

QString UpdateOffer::manualText() const
{
    return m_info.releaseNotes.value_or(kNoNotes);
}
