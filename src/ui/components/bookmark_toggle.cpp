#include "ui/components/bookmark_toggle.h"

#include "services/personal_record.h"

BookmarkToggle::BookmarkToggle(QObject *parent)
    : QObject(parent)
{
    connect(this, &BookmarkToggle::sectionChanged, this, &BookmarkToggle::read);
}

void BookmarkToggle::read()
{
    const bool bookmarked = PersonalRecord::isBookmarked(m_stageId, m_sectionId);
    if (bookmarked == m_bookmarked)
        return;
    m_bookmarked = bookmarked;
    emit bookmarkedChanged();
}

bool BookmarkToggle::toggle()
{
    if (m_stageId.isEmpty())
        return false;
    const bool stored = m_bookmarked ? PersonalRecord::removeBookmark(m_stageId, m_sectionId)
                                     : PersonalRecord::addBookmark(m_stageId, m_sectionId, m_title);
    read();
    return stored;
}
