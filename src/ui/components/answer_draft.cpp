/*
 * Ties a text draft to one section's stored answer.
 */
#include "ui/components/answer_draft.h"

#include "services/personal_record.h"

using namespace Qt::StringLiterals;

AnswerDraft::AnswerDraft(QObject *parent)
    : TextDraft(u"回答"_s, Answers::kMaxTextLength, parent)
{
}

AnswerDraft::~AnswerDraft()
{
    // Saved here because write() no longer dispatches to this class once the base destructor runs.
    save();
}

void AnswerDraft::componentComplete()
{
    if (!PersonalRecord::isOpen())
        return;
    if (const auto stored = PersonalRecord::answerFor(m_stageId, m_sectionId))
        setStoredText(stored->text);
}

bool AnswerDraft::write(const QString &text)
{
    // Without a stage id nothing is written.
    return !m_stageId.isEmpty() && PersonalRecord::saveAnswer(m_stageId, m_sectionId, m_title, text);
}
