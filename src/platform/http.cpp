#include "platform/http.h"

#include "platform/disk_space.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Aborts the reply when the limit passes; remembers that it did.
class Deadline
{
public:
    Deadline(QNetworkReply *reply, std::chrono::milliseconds limit)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
            m_expired = true;
            reply->abort();
        });
        m_timer.start(limit);
    }
    void stop() { m_timer.stop(); }
    bool expired() const { return m_expired; }

private:
    QTimer m_timer;
    bool m_expired = false;
};

// Aborts the reply from the event loop rather than inside one of its own signals,
// so that the waiting coroutine never resumes in the middle of a slot.
void abortSoon(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

qint64 announcedLength(const QNetworkReply *reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

int statusOf(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

// Why a download that ran its course failed; empty when it did not.
QString transferError(const QNetworkReply *reply, const Deadline &deadline)
{
    const int status = statusOf(reply);
    if (deadline.expired())
        return QStringLiteral("timed out");
    if (reply->error() != QNetworkReply::NoError && status == 200)
        return reply->errorString();
    if (status != 200)
        return status == 0 ? reply->errorString() : QStringLiteral("HTTP %1").arg(status);
    return {};
}

// Why a body of the announced length must not be taken; empty when it may.
QString refusal(qint64 announced, qint64 maxBytes, const QString &dir)
{
    if (announced > maxBytes)
        return QStringLiteral("announced %1 bytes, more than %2").arg(announced).arg(maxBytes);
    if (announced > 0 && !hasRoomFor(dir, announced))
        return QStringLiteral("not enough free space for %1 bytes").arg(announced);
    return {};
}

} // namespace

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Http::Http(QNetworkAccessManager *manager)
    : m_manager(manager)
{
}

int Http::pending() const
{
    const QList<QNetworkReply *> replies = m_manager->findChildren<QNetworkReply *>();
    return int(std::count_if(replies.begin(), replies.end(), [](QNetworkReply *reply) { return reply->isRunning(); }));
}

void Http::abortAll()
{
    // Every reply is the manager's child until it is deleted.
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>()) {
        if (reply->isRunning())
            reply->abort();
    }
}

QNetworkRequest Http::request(const QUrl &url, const HttpHeaders &headers, Redirects redirects) const
{
    QNetworkRequest request(url);
    bool carriesCredentials = redirects == Redirects::Refuse;
    for (const auto &[name, value] : headers) {
        request.setRawHeader(name, value);
        carriesCredentials |= name.compare("Authorization", Qt::CaseInsensitive) == 0;
    }
    // Qt sends every header on to wherever a redirect points, so a request carrying
    // credentials does not follow redirects at all; others follow up to 5, never
    // from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         carriesCredentials ? QNetworkRequest::ManualRedirectPolicy
                                            : QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    return request;
}

QCoro::Task<HttpResponse> Http::get(QUrl url, HttpHeaders headers, RequestLimits limits, Redirects redirects)
{
    return exchange(m_manager->get(request(url, headers, redirects)), limits);
}

QCoro::Task<HttpResponse> Http::post(QUrl url, HttpHeaders headers, QByteArray body, RequestLimits limits,
                                     Redirects redirects)
{
    return exchange(m_manager->post(request(url, headers, redirects), body), limits);
}

QCoro::Task<HttpResponse> Http::exchange(QNetworkReply *started, RequestLimits limits)
{
    ReplyPtr reply(started);
    Deadline deadline(reply.get(), limits.time);
    HttpResponse response;
    // Read as it arrives, so that an endless body is cut off at the limit instead
    // of piling up in the reply's buffer.
    auto take = [&] {
        if (response.tooLarge || !reply->isOpen())
            return;
        response.body += reply->readAll();
        if (response.body.size() > limits.maxBodyBytes) {
            response.tooLarge = true;
            response.body.clear();
            abortSoon(reply.get());
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        if (!isRedirect(statusOf(reply.get())) && announcedLength(reply.get()) > limits.maxBodyBytes) {
            response.tooLarge = true;
            abortSoon(reply.get());
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    co_await reply.get();
    take();
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);

    response.status = statusOf(reply.get());
    response.headers = reply->rawHeaderPairs();
    response.timedOut = deadline.expired();
    if (response.tooLarge) {
        response.body.clear();
        response.error = QStringLiteral("reply larger than %1 bytes").arg(limits.maxBodyBytes);
    } else if (deadline.expired()) {
        response.error = QStringLiteral("timed out");
    } else if (response.status == 0 && reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
    }
    co_return response;
}

QCoro::Task<DownloadResult> Http::download(QUrl url, QString filePath, Progress progress,
                                           DownloadLimits limits, std::stop_token stop)
{
    // Exclusive creation: a file or link planted at the path is never written through.
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        co_return DownloadResult{false, 0, 0, file.errorString()};

    ReplyPtr reply(m_manager->get(request(url, {}, Redirects::Follow)));
    // Keeps memory flat: Qt stops reading the socket while this much waits unread.
    reply->setReadBufferSize(kDownloadBufferBytes);
    Deadline deadline(reply.get(), limits.response);
    QTimer stallTimer;
    stallTimer.setSingleShot(true);
    stallTimer.setInterval(limits.stall);
    DownloadResult result;
    qint64 announced = -1;
    auto fail = [&](const QString &error) {
        if (result.error.isEmpty())
            result.error = error;
        abortSoon(reply.get());
    };
    QObject::connect(&stallTimer, &QTimer::timeout, reply.get(),
                     [&] { fail(QStringLiteral("stalled for %1 ms").arg(limits.stall.count())); });
    std::stop_callback onStop(stop, [&] {
        result.cancelled = true;
        fail(QStringLiteral("cancelled"));
    });

    auto drain = [&] {
        if (!result.error.isEmpty() || !reply->isOpen())
            return;
        stallTimer.start();
        const QByteArray chunk = reply->readAll();
        result.bytes += chunk.size();
        if (result.bytes > limits.maxBytes)
            fail(QStringLiteral("body longer than %1 bytes").arg(limits.maxBytes));
        else if (!chunk.isEmpty() && file.write(chunk) != chunk.size())
            fail(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()));
    };
    // Only the final response counts: a redirect's headers must not stop the clock.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        if (isRedirect(statusOf(reply.get())))
            return;
        deadline.stop();
        stallTimer.start();
        announced = announcedLength(reply.get());
        if (const QString refused = refusal(announced, limits.maxBytes, QFileInfo(filePath).absolutePath());
            !refused.isEmpty())
            fail(refused);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 received, qint64) {
                         // Qt reports a made-up total at the end of an unannounced body.
                         if (announced > 0 && progress && result.error.isEmpty())
                             progress(received, announced);
                     });
    co_await reply.get();
    drain();
    stallTimer.stop();
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);
    file.close();

    result.status = statusOf(reply.get());
    if (result.error.isEmpty())
        result.error = transferError(reply.get(), deadline);
    result.ok = result.error.isEmpty();
    co_return result;
}
