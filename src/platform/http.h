#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse
{
    int status = 0;          // 0 when no HTTP answer arrived
    QByteArray body;
    HttpHeaders headers;
    QString error;           // empty on a completed exchange, whatever the status
    bool timedOut = false;

    QByteArray header(const QByteArray &name) const;
    bool isOk() const { return status == 200 && error.isEmpty(); }
};

struct DownloadResult
{
    bool ok = false;
    int status = 0;
    qint64 bytes = 0;
    QString error;
};

// HTTP over coroutines. Time limits are totals (the request is aborted when the
// limit passes, however busy the connection is); redirects are followed up to 5
// times, never from https to http, and never for a request with an Authorization
// header (its redirect comes back as the answer).
class Http
{
public:
    static constexpr int kMaxRedirects = 5;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit Http(QNetworkAccessManager *manager);

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers, std::chrono::milliseconds limit);
    QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body,
                                   std::chrono::milliseconds limit);

    // Streams the body to `filePath` chunk by chunk. `responseLimit` bounds the wait
    // for the response to begin; the body itself has no limit. `progress` is called
    // only when the server announced a length.
    QCoro::Task<DownloadResult> download(QUrl url, QString filePath, Progress progress,
                                         std::chrono::milliseconds responseLimit);

private:
    QNetworkRequest request(const QUrl &url, const HttpHeaders &headers) const;

    QNetworkAccessManager *m_manager;
};
