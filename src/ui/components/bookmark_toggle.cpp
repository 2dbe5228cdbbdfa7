/*
 * Mirrors one section's stored bookmark for the view; a change of section and a press both end in
 * read().
 */
#include "ui/components/bookmark_toggle.h"

#include "platform/platform.h"
#include "services/bookmarks.h"

BookmarkToggle::BookmarkToggle(QObject *parent)
    : QObject(parent)
{
    // Either id triggers this, so a read may run while only one of them is set.
    connect(this, &BookmarkToggle::sectionChanged, this, &BookmarkToggle::read);
}

void BookmarkToggle::read()
{
    const bool bookmarked = Bookmarks::contains(Platform::current().preferences(), m_stageId, m_sectionId);
    if (bookmarked == m_bookmarked)
        return;
    m_bookmarked = bookmarked;
    emit bookmarkedChanged();
}

bool BookmarkToggle::toggle()
{
    if (m_stageId.isEmpty())
        return false;
    Platform &platform = Platform::current();
    const qint64 now = platform.clock().now().toMSecsSinceEpoch();
    const bool stored = m_bookmarked
        ? Bookmarks::remove(platform.preferences(), m_stageId, m_sectionId, now)
        : Bookmarks::add(platform.preferences(), {m_stageId, m_sectionId, m_title, now});
    // Read back instead of flipped, so the button shows what the store holds.
    read();
    return stored;
}
