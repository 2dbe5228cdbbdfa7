/*
 * Turns sync outcomes into the one line of text the settings row shows. The state rests on two
 * members: m_syncing, and m_problem, which is filled from the service's last outcome at
 * construction and again after each sync started by hand; an empty m_problem means there is
 * nothing to report. runSync() emits changed() when it starts and when it ends, so bindings read
 * summary() again at both points.
 */
#include "ui/components/sync_status_state.h"

#include "services/log_categories.h"
#include "services/storage_keys.h"
#include "services/sync_service.h"
#include "ui/synced_settings.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// What a reader calls the synced key.
QString labelOf(const QString &key)
{
    if (key.startsWith(PreferenceKeys::readMap.name))
        return u"阅读记录"_s;
    if (key.startsWith(PreferenceKeys::bookmarkPrefix))
        return u"书签"_s;
    // Everything after the first dot is shown, later dots included: "a.b.c" gives "b.c".
    if (key.startsWith(PreferenceKeys::journalPrefix))
        return u"心得 "_s + key.section(u'.', 1);
    return u"设置"_s;
}

} // namespace

SyncStatusState::SyncStatusState(QObject *parent)
    : QObject(parent)
{
    // The start's sync may have stopped before this page opened.
    if (const auto &last = SyncService::instance().lastOutcome())
        m_problem = problemOf(*last);
}

QString SyncStatusState::problemOf(const SyncOutcome &outcome)
{
    switch (outcome.failure) {
    case SyncOutcome::Failure::Unreachable:
        return u"同步失败，请检查网络后重试"_s;
    case SyncOutcome::Failure::BadReply:
        return u"服务器的回复有误，本次同步未作任何更改"_s;
    case SyncOutcome::Failure::CannotStore:
        return u"无法在本机保存同步的内容，请检查磁盘空间"_s;
    case SyncOutcome::Failure::None:
        break;
    }
    // Reached only when the sync itself did not fail. The number counts keys while the labels are
    // merged: three bookmarks and one setting read as 4 项 with "书签、设置".
    if (!outcome.heldBack.isEmpty()) {
        QStringList labels;
        for (const QString &key : outcome.heldBack) {
            if (!labels.contains(labelOf(key)))
                labels.append(labelOf(key));
        }
        return u"%1 项内容过大，无法同步：%2"_s.arg(outcome.heldBack.size()).arg(labels.join(u"、"_s));
    }
    if (outcome.refusedStatus != 0)
        return u"服务器拒绝了同步（%1）"_s.arg(outcome.refusedStatus);
    return {};
}

QString SyncStatusState::summary() const
{
    // The order ranks the messages: a running sync hides an old problem, and a problem hides the
    // time of the last success.
    if (m_syncing)
        return u"正在同步…"_s;
    if (!m_problem.isEmpty())
        return m_problem;
    const std::optional<qint64> last = SyncService::lastSuccess();
    if (!last)
        return u"尚未同步"_s;
    return u"上次同步："_s + QDateTime::fromMSecsSinceEpoch(*last).toString(u"yyyy-MM-dd HH:mm"_s);
}

void SyncStatusState::syncNow()
{
    if (!m_syncing)
        runSync();
}

QCoro::Task<> SyncStatusState::runSync()
{
    // The page may close during either wait while the coroutine goes on, so members are touched
    // again only after this pointer is checked.
    QPointer self(this);
    m_syncing = true;
    m_problem.clear();
    emit changed();

    // A reader who has just set the server address expects this to work at once, not
    // after the next start's login: prepare logs in first when no token is held yet.
    SyncService &service = SyncService::instance();
    const bool ready = co_await service.prepare();
    if (!self)
        co_return;
    // Kept in a local until the last check, because the object may be gone by the time the text is
    // known.
    QString problem;
    if (!ready) {
        problem = u"未设置服务器地址或尚未登录，无法同步"_s;
    } else {
        const SyncOutcome outcome = co_await service.sync();
        // Comes before the check of self, so applied settings are announced even when the page has
        // closed meanwhile.
        SyncedSettings::instance().announceApplied();
        if (outcome.failed())
            qCWarning(lcSync).noquote() << "Sync by hand did not complete:" << outcome.error;
        problem = problemOf(outcome);
    }
    if (!self)
        co_return;
    m_syncing = false;
    m_problem = problem;
    emit changed();
}
