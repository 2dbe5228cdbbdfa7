#include "ui/components/reflection_draft.h"

#include "services/personal_record.h"
#include "ui/log_categories.h"

ReflectionDraft::ReflectionDraft(QObject *parent)
    : QObject(parent)
    , m_day(PersonalRecord::today())
{
    if (const auto stored = PersonalRecord::reflectionOn(m_day))
        m_text = stored->text;
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &ReflectionDraft::save);
}

ReflectionDraft::~ReflectionDraft()
{
    save();
}

void ReflectionDraft::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_pending = true;
    m_saveTimer.start();
    emit textChanged();
}

void ReflectionDraft::save()
{
    m_saveTimer.stop();
    if (!m_pending || !PersonalRecord::isOpen())
        return;
    // Refused: kept pending, so the next change or the page's closing tries again.
    m_pending = !PersonalRecord::saveReflection(m_day, m_reference, m_text);
    if (m_pending)
        qCWarning(lcReflection) << "The reflection could not be stored";
}
