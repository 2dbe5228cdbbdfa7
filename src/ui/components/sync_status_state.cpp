#include "ui/components/sync_status_state.h"

#include "services/access_service.h"
#include "services/log_categories.h"
#include "services/sync_service.h"

#include <QPointer>

SyncStatusState::SyncStatusState(QObject *parent)
    : QObject(parent)
{
}

QString SyncStatusState::summary() const
{
    if (m_syncing)
        return QStringLiteral("正在同步…");
    if (!m_error.isEmpty())
        return m_error;
    const std::optional<qint64> last = SyncService::lastSuccess();
    if (!last)
        return QStringLiteral("尚未同步");
    return QStringLiteral("上次同步：")
           + QDateTime::fromMSecsSinceEpoch(*last).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void SyncStatusState::syncNow()
{
    if (!m_syncing)
        runSync();
}

QCoro::Task<> SyncStatusState::runSync()
{
    QPointer self(this);
    m_syncing = true;
    m_error.clear();
    emit changed();

    // A reader who has just set the server address expects this to work at once, not
    // after the next start's login: log in first when no token is held yet.
    const QString base = co_await AccessService::getApiBase();
    if (!base.isEmpty())
        co_await AccessService::ensureToken(base);
    if (!self)
        co_return;
    SyncService &service = SyncService::instance();
    co_await service.init();
    QString error;
    if (!service.isReady()) {
        error = QStringLiteral("未设置服务器地址或尚未登录，无法同步");
    } else {
        const SyncOutcome outcome = co_await service.sync();
        if (outcome.failed()) {
            qCWarning(lcSync).noquote() << "Sync by hand did not complete:" << outcome.error;
            error = QStringLiteral("同步失败，请检查网络后重试");
        } else if (outcome.refusedStatus != 0) {
            error = QStringLiteral("服务器拒绝了同步（%1）").arg(outcome.refusedStatus);
        }
    }
    if (!self)
        co_return;
    m_syncing = false;
    m_error = error;
    emit changed();
}
