/*
 * Runs one update attempt as a coroutine and mirrors it in the dialog's properties. run() starts
 * attempt() once per object; progress reports and the final outcome write the members and emit
 * changed(). cancel() and the destructor both signal the same stop source, whose token the update
 * service receives.
 */
#include "ui/dialogs/update_progress_state.h"

#include "services/update_service.h"
#include "ui/dialogs/update_offer.h"

#include <QPointer>
#include <cmath>

UpdateProgressState::UpdateProgressState(QObject *parent)
    : QObject(parent)
    , m_status(QStringLiteral("准备下载..."))
{
}

UpdateProgressState::~UpdateProgressState()
{
    m_stop.request_stop();
}

QString UpdateProgressState::buttonText() const
{
    return m_ok ? QStringLiteral("关闭") : QStringLiteral("重试");
}

void UpdateProgressState::run(UpdateOffer *offer)
{
    if (m_started || !offer)
        return;
    m_started = true;
    // The info is passed by value, so the coroutine does not depend on the offer living through
    // the download.
    attempt(offer->info());
}

void UpdateProgressState::cancel()
{
    m_stop.request_stop();
}

QString UpdateProgressState::downloadingStatus(double share)
{
    // A share of 0.374 gives 37 and 0.376 gives 38; the second percent sign is literal.
    return QStringLiteral("下载中 %1%").arg(std::llround(share * 100));
}

QCoro::Task<> UpdateProgressState::attempt(UpdateInfo info)
{
    QPointer self(this);
    m_status = QStringLiteral("正在下载...");
    emit changed();
    // A named callback: g++ 12 destroys a lambda temporary inside co_await twice.
    UpdateService::Progress onProgress = [self](double share) {
        // A report may arrive after the dialog has been destroyed.
        if (!self)
            return;
        self->m_progress = share;
        self->m_status = downloadingStatus(share);
        emit self->changed();
    };
    const UpdateService::Outcome outcome = co_await UpdateService::performUpdate(info, std::move(onProgress), m_stop.get_token());
    if (!self)
        co_return;
    m_done = true;
    m_ok = outcome.ok;
    m_status = outcome.message;
    // A failed attempt keeps the progress it had reached.
    if (m_ok)
        m_progress = 1;
    emit changed();
    if (m_ok)
        emit handedOver();
}
