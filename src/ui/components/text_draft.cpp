/*
 * Holds a text while it is edited and decides when it reaches write(). A change within the limit
 * goes into m_unsaved and restarts a single-shot timer; the timer, a direct save() or a change
 * over the limit then stores it. m_unsaved is emptied only by a successful write or by
 * setStoredText(), so a failed save leaves it pending.
 */
#include "ui/components/text_draft.h"

#include "services/personal_record.h"
#include "services/written_text.h"
#include "ui/log_categories.h"

using namespace Qt::StringLiterals;

TextDraft::TextDraft(QString what, qsizetype limit, QObject *parent)
    : QObject(parent)
    , m_what(std::move(what))
    , m_limit(limit)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &TextDraft::save);
}

void TextDraft::setStoredText(const QString &text)
{
    m_text = text;
    m_unsaved.reset();
    emit textChanged();
}

void TextDraft::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    // With a limit of 5 and "abcde" pending, typing "abcdef" stores "abcde" at once. The message
    // is set after save(), whose own failure message would otherwise replace it.
    if (!WrittenText::fits(text, m_limit)) {
        // The text within the limit typed just before is kept; this one is not.
        save();
        setProblem(WrittenText::overLimitMessage(m_what, text.size(), m_limit));
        return;
    }
    m_unsaved = text;
    setProblem({});
    m_saveTimer.start();
}

void TextDraft::save()
{
    m_saveTimer.stop();
    if (!m_unsaved || !PersonalRecord::isOpen())
        return;
    if (write(*m_unsaved)) {
        m_unsaved.reset();
        return;
    }
    // Kept pending: the next change or the field's closing tries again.
    qCWarning(lcReflection).noquote() << "Not stored:" << m_what;
    setProblem(u"%1没有保存成功：再改一个字或离开本页时会再试。"_s.arg(m_what));
}

void TextDraft::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}
