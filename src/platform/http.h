#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <stop_token>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse
{
    int status = 0;          // 0 when no HTTP answer arrived
    QByteArray body;
    HttpHeaders headers;
    QString error;           // empty on a completed exchange, whatever the status
    bool timedOut = false;
    bool tooLarge = false;   // the body passed its size limit and was cut off

    QByteArray header(const QByteArray &name) const;
    bool isOk() const { return status == 200 && error.isEmpty(); }
};

struct DownloadResult
{
    bool ok = false;
    int status = 0;
    qint64 bytes = 0;
    QString error;
    bool cancelled = false;
};

// What one request may take: its whole exchange, body included, within `time`,
// and a body of at most `maxBodyBytes` (a longer one is cut off and fails).
struct RequestLimits
{
    static constexpr qint64 kDefaultMaxBodyBytes = 8 * 1024 * 1024;

    // From any duration that converts exactly, so that a bare time limit still reads as one.
    template<class Rep, class Period>
    RequestLimits(std::chrono::duration<Rep, Period> time, qint64 maxBodyBytes = kDefaultMaxBodyBytes)
        : time(std::chrono::milliseconds(time)), maxBodyBytes(maxBodyBytes) {}

    std::chrono::milliseconds time;
    qint64 maxBodyBytes;
};

// What a download may take: the wait for the response to begin, the longest pause
// between two pieces of the body, and the body's size (a longer body, or a longer
// announced length, fails). The total time is open: a large archive on a slow line
// takes long, and the reader can cancel.
struct DownloadLimits
{
    std::chrono::milliseconds response;
    std::chrono::milliseconds stall;
    qint64 maxBytes;
};

// Whether a request follows redirects. A request that carries a credential (in a
// header, its body or its query) refuses them: Qt sends method, headers and body
// on to wherever the redirect points.
enum class Redirects { Follow, Refuse };

// HTTP over coroutines. Time limits are totals (the request is aborted when the
// limit passes, however busy the connection is); redirects are followed up to 5
// times, never from https to http, and never for a request with an Authorization
// header or one that refuses them (the redirect comes back as the answer).
class Http
{
public:
    static constexpr int kMaxRedirects = 5;
    // What a download may hold in memory before Qt pauses the socket.
    static constexpr qint64 kDownloadBufferBytes = 1024 * 1024;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit Http(QNetworkAccessManager *manager);

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers, RequestLimits limits,
                                  Redirects redirects = Redirects::Follow);
    QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body, RequestLimits limits,
                                   Redirects redirects = Redirects::Follow);

    // Streams the body into a new file at `filePath`, created exclusively (an
    // existing file or link there fails the download, never gets written through).
    // Fails before the body when the announced length passes `limits.maxBytes` or
    // the free space. `progress` is called only when the server announced a length.
    // A stop requested through `stop` aborts the transfer. The file stays on failure:
    // the caller owns it and removes it.
    QCoro::Task<DownloadResult> download(QUrl url, QString filePath, Progress progress,
                                         DownloadLimits limits, std::stop_token stop = {});

    // Requests and downloads started and not yet finished.
    int pending() const;
    // Ends every one of them at once, each coming back failed, so that nothing is left
    // waiting on the network when its owner ends (a test ending with a page's request out).
    void abortAll();

private:
    QNetworkRequest request(const QUrl &url, const HttpHeaders &headers, Redirects redirects) const;
    QCoro::Task<HttpResponse> exchange(QNetworkReply *reply, RequestLimits limits);

    QNetworkAccessManager *m_manager;
};
