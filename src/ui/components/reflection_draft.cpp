/*
 * Ties a text draft to the reflection of one day, fixed at construction.
 */
#include "ui/components/reflection_draft.h"

#include "services/personal_record.h"

using namespace Qt::StringLiterals;

ReflectionDraft::ReflectionDraft(QObject *parent)
    : TextDraft(u"心得"_s, Reflections::kMaxTextLength, parent)
    , m_day(PersonalRecord::today())
{
    if (const auto stored = PersonalRecord::reflectionOn(m_day))
        setStoredText(stored->text);
}

ReflectionDraft::~ReflectionDraft()
{
    // Saved here, while write() still reaches this class and its members exist.
    save();
}

bool ReflectionDraft::write(const QString &text)
{
    return PersonalRecord::saveReflection(m_day, m_reference, text);
}
