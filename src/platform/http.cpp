#include "platform/http.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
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

HttpResponse toResponse(QNetworkReply *reply, const Deadline &deadline)
{
    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply->rawHeaderPairs();
    if (reply->isOpen())
        response.body = reply->readAll();
    response.timedOut = deadline.expired();
    if (deadline.expired())
        response.error = QStringLiteral("timed out");
    else if (response.status == 0 && reply->error() != QNetworkReply::NoError)
        response.error = reply->errorString();
    return response;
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

QNetworkRequest Http::request(const QUrl &url, const HttpHeaders &headers) const
{
    QNetworkRequest request(url);
    bool carriesCredentials = false;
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

QCoro::Task<HttpResponse> Http::get(QUrl url, HttpHeaders headers, std::chrono::milliseconds limit)
{
    ReplyPtr reply(m_manager->get(request(url, headers)));
    Deadline deadline(reply.get(), limit);
    co_await reply.get();
    co_return toResponse(reply.get(), deadline);
}

QCoro::Task<HttpResponse> Http::post(QUrl url, HttpHeaders headers, QByteArray body,
                                     std::chrono::milliseconds limit)
{
    ReplyPtr reply(m_manager->post(request(url, headers), body));
    Deadline deadline(reply.get(), limit);
    co_await reply.get();
    co_return toResponse(reply.get(), deadline);
}

QCoro::Task<DownloadResult> Http::download(QUrl url, QString filePath, Progress progress,
                                           std::chrono::milliseconds responseLimit)
{
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return DownloadResult{false, 0, 0, file.errorString()};

    ReplyPtr reply(m_manager->get(request(url, {})));
    Deadline deadline(reply.get(), responseLimit);
    bool writeFailed = false;
    qint64 announced = -1;
    auto drain = [&] {
        if (!reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (!chunk.isEmpty() && file.write(chunk) != chunk.size())
            writeFailed = true;
    };
    // Only the final response counts: a redirect's headers must not stop the clock.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 300 || status >= 400) {
            deadline.stop();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            announced = length.isValid() ? length.toLongLong() : -1;
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 received, qint64) {
                         // Qt reports a made-up total at the end of an unannounced body.
                         if (announced > 0 && progress)
                             progress(received, announced);
                     });
    co_await reply.get();
    drain();
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);
    file.close();

    DownloadResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.bytes = file.size();
    if (deadline.expired())
        result.error = QStringLiteral("timed out");
    else if (reply->error() != QNetworkReply::NoError && result.status == 200)
        result.error = reply->errorString();
    else if (result.status != 200)
        result.error = result.status == 0 ? reply->errorString()
                                          : QStringLiteral("HTTP %1").arg(result.status);
    else if (writeFailed)
        result.error = QStringLiteral("cannot write %1").arg(filePath);
    result.ok = result.error.isEmpty();
    co_return result;
}
