/*
 * Writes one compact JSON line to standard error for each request or server event. begin() and
 * noteDevice() leave a timer and a shortened device in thread-local state; write() joins these
 * with the request and response, then clears them for the thread's next request. All lines pass
 * through emitLine(), whose mutex keeps lines from different threads whole.
 */
#include "request_log.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <mutex>

namespace {

struct Current
{
    QElapsedTimer timer;
    QString device;
};

// One per thread, so begin(), noteDevice() and write() must run on the same thread for a request.
thread_local Current current;
std::mutex outputMutex;

void emitLine(QJsonObject line)
{
    line.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    const std::lock_guard lock(outputMutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

QString clientAddress(const httplib::Request &req, bool behindProxy)
{
    // Only a trusted proxy's header is believed; the nearest hop is last in the list.
    if (behindProxy && req.has_header("X-Forwarded-For")) {
        const QString chain = QString::fromStdString(req.get_header_value("X-Forwarded-For"));
        return chain.section(QLatin1Char(','), -1).trimmed();
    }
    return QString::fromStdString(req.remote_addr);
}

} // namespace

namespace RequestLog {

void begin()
{
    current.timer.start();
    current.device.clear();
}

void noteDevice(const QString &deviceId)
{
    current.device = shortDevice(deviceId);
}

// Shows at most 8 characters and never more than half: 32 characters show 8, 10 show 5.
QString shortDevice(const QString &deviceId)
{
    return deviceId.left(std::min<qsizetype>(8, deviceId.size() / 2)) + QStringLiteral("…");
}

void write(const httplib::Request &req, const httplib::Response &res, bool behindProxy)
{
    QJsonObject line{{QStringLiteral("remote"), clientAddress(req, behindProxy)},
                     {QStringLiteral("method"), QString::fromStdString(req.method)},
                     {QStringLiteral("path"), QString::fromStdString(req.path)},
                     {QStringLiteral("status"), res.status}};
    // Without begin() the field is left out. Two decimals are kept: 1,234,567 ns becomes 1.23.
    if (current.timer.isValid())
        line.insert(QStringLiteral("ms"), double(current.timer.nsecsElapsed() / 10000) / 100.0);
    if (!current.device.isEmpty())
        line.insert(QStringLiteral("device"), current.device);
    emitLine(line);
    current.timer.invalidate();
    current.device.clear();
}

void message(const QString &level, const QString &text)
{
    emitLine({{QStringLiteral("level"), level}, {QStringLiteral("message"), text}});
}

} // namespace RequestLog
