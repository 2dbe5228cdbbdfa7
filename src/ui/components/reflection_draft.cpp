#include "ui/components/reflection_draft.h"

#include "platform/platform.h"
#include "services/reflections.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReflection, "solvane.reflection")

ReflectionDraft::ReflectionDraft(QObject *parent)
    : QObject(parent)
    , m_day(Platform::current().clock().now().toLocalTime().date())
{
    if (const auto stored = Reflections::forDay(Platform::current().preferences(), m_day))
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
    if (!m_pending || !Platform::isInstalled())
        return;
    const qint64 now = Platform::current().clock().now().toMSecsSinceEpoch();
    // Refused: kept pending, so the next change or the page's closing tries again.
    m_pending = !Reflections::save(Platform::current().preferences(), {m_day, m_reference, m_text, now});
    if (m_pending)
        qCWarning(lcReflection) << "The reflection could not be stored";
}
