/*
 * Gives the device an identity, trades it for a login token, and records which sections were read.
 * An identity leads to a login, a login to a stored token, and a token to the authorization of a
 * reading report. A reading mark goes into the preferences first and is reported to the server
 * afterwards, so a silent server cannot lose it. The identity and the token sit in the secure
 * store, the override and the reading record in the preferences.
 */
#include "services/access_service.h"

#include "platform/platform.h"
#include "protocol/api_paths.h"
#include "protocol/login.h"
#include "protocol/read_report.h"
#include "services/log_categories.h"
#include "services/reading_record.h"
#include "services/settings_service.h"
#include "services/storage_keys.h"

#include <QUuid>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The order counts: logIn tries the second path only when the first gives no successful response.
constexpr std::array kLoginPaths{ApiPaths::deviceLogin, ApiPaths::devLogin};

QString describe(const HttpResponse &response)
{
    // A response without an error text is named by its status, so status 503 reads "HTTP 503".
    return response.error.isEmpty() ? QStringLiteral("HTTP %1").arg(response.status) : response.error;
}

// The token travels in a header: refuse anything that could break out of it.
bool isUsableToken(const QString &token)
{
    // Needs its own test, because all_of is true for an empty range.
    if (token.isEmpty())
        return false;
    // Accepts 0x21 to 0x7e only. A token ending in a line feed (0x0a) fails, as does one with a
    // space or a non-ASCII character.
    return std::all_of(token.begin(), token.end(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

} // namespace

QCoro::Task<QString> AccessService::getDeviceId()
{
    // The override is returned before the secure store is touched, and it is not written there.
    const QString override = PreferenceKeys::deviceIdOverride.read(Platform::current().preferences());
    if (!override.isEmpty())
        co_return override;

    // A lookup carries a status, which keeps a failed read apart from an identity that does not
    // exist yet. Only the latter may lead to a new one.
    const SecretLookup stored = co_await Platform::current().secureStore().lookup(SecretKeys::deviceId.name);
    if (stored.status == SecretLookup::Status::Failed) {
        // A fresh identity now would replace the real one once the store answers again.
        qCWarning(lcAccess) << "The device identity could not be read";
        co_return QString();
    }
    if (!stored.value.isEmpty())
        co_return stored.value;

    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The new identity is handed out only after it is stored. Otherwise the next call would create
    // a different one and the server would see another device.
    const bool written = co_await Platform::current().secureStore().write(SecretKeys::deviceId.name, created);
    if (!written) {
        qCWarning(lcAccess) << "The device identity could not be stored";
        co_return QString();
    }
    co_return created;
}

QCoro::Task<QString> AccessService::getApiBase()
{
    co_return SettingsService::serverAddress();
}

// The base is taken by value because a coroutine can still be suspended after a caller's temporary
// is gone.
QCoro::Task<std::optional<QString>> AccessService::ensureToken(QString base, bool force)
{
    // Read even when a login is forced, since this token is the fallback if that login fails.
    const QString cached =
        (co_await Platform::current().secureStore().read(SecretKeys::authToken.name)).value_or(QString());
    if (!cached.isEmpty() && !force)
        co_return cached;
    if (!base.isEmpty()) {
        // logIn has already stored the token it returns, so nothing is written here.
        std::optional<QString> fresh = co_await logIn(base);
        if (fresh)
            co_return fresh;
    }
    // A cached token gets this far only with force set, when the base is empty or the login
    // failed.
    if (!cached.isEmpty())
        co_return cached;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AccessService::logIn(QString base)
{
    const QString deviceUuid = co_await getDeviceId();
    // Without an identity no request is sent, and ensureToken falls back to the cached token.
    if (deviceUuid.isEmpty())
        co_return std::nullopt;
    const QByteArray body = LoginRequest{deviceUuid}.write();
    const HttpHeaders headers{{"Content-Type", "application/json"}};

    for (const QLatin1StringView path : kLoginPaths) {
        // The device id alone logs in: it goes nowhere a redirect points.
        const HttpResponse response = co_await Platform::current().http().post(
            QUrl(base + path), headers, body, RequestLimits(kLoginLimit, kLoginReplyBytes), Redirects::Refuse);
        // Any unsuccessful response, whether a transport error or an HTTP status, moves on to the
        // next path.
        if (!response.isOk()) {
            qCDebug(lcAccess).noquote() << "Device login at" << path << "failed:" << describe(response);
            continue;
        }
        const std::optional<LoginReply> reply = LoginReply::parse(response.body);
        // A successful response with an unusable body ends the login: the remaining path is not
        // tried and the stored token is left as it was.
        if (!reply || !isUsableToken(reply->token)) {
            qCDebug(lcAccess).noquote() << "Device login at" << path << "gave no usable token";
            co_return std::nullopt;
        }
        // A token that cannot be stored is not returned either, so callers get the same token that
        // the store holds.
        const bool written = co_await Platform::current().secureStore().write(SecretKeys::authToken.name, reply->token);
        if (!written) {
            qCWarning(lcAccess) << "The login token could not be stored";
            co_return std::nullopt;
        }
        co_return reply->token;
    }
    co_return std::nullopt;
}

QCoro::Task<> AccessService::refreshLogin()
{
    const QString base = co_await getApiBase();
    if (!base.isEmpty())
        co_await ensureToken(base, true);
}

QCoro::Task<bool> AccessService::markRead(QString stageId, QString sectionId)
{
    // A mark the preferences refuse is not reported, so the server is not told of a reading this
    // device did not record.
    if (!markReadLocal(stageId, sectionId))
        co_return false;
    // A mark is shown as saved only once it is in the file.
    const bool written = co_await Platform::current().preferences().written();
    if (!written)
        qCWarning(lcAccess) << "The reading mark is kept in memory but not saved yet";
    const QString base = co_await getApiBase();
    if (!base.isEmpty())
        co_await reportRead(base, stageId, sectionId);
    co_return written;
}

QCoro::Task<ReadingRecord> AccessService::localSnapshot()
{
    co_return readMap();
}

bool AccessService::markReadLocal(const QString &stageId, const QString &sectionId)
{
    // Reads the whole record, adds one entry and writes it all back. There is no suspension point
    // in between, so no other coroutine on this thread can slip in a mark that this write would
    // lose.
    ReadingRecord record = readMap();
    // Stage "stage_03" and section "3.1" give the key "stage_03.3.1", with the current time in
    // milliseconds as its value.
    record.insert(stageId + u'.' + sectionId, Platform::current().clock().now().toMSecsSinceEpoch());
    if (!PreferenceKeys::readMap.write(Platform::current().preferences(), ReadingRecords::encode(record))) {
        qCWarning(lcAccess) << "The reading mark could not be stored";
        return false;
    }
    return true;
}

ReadingRecord AccessService::readMap()
{
    return ReadingRecords::decode(Platform::current().preferences().value(PreferenceKeys::readMap.name));
}

QCoro::Task<> AccessService::reportRead(QString base, QString stageId, QString sectionId)
{
    // Logs in only when no token is cached. With no token at all the report still goes out, just
    // without the Authorization header.
    const std::optional<QString> token = co_await ensureToken(base);
    HttpHeaders headers{{"Content-Type", "application/json"}};
    if (token)
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    const QByteArray body = ReadReport{stageId, sectionId}.write();
    const HttpResponse response =
        co_await Platform::current().http().post(QUrl(base + ApiPaths::readReport), headers, body, kReportLimit);
    // Best effort: the sync carries the whole record later.
    if (response.status == 0)
        qCDebug(lcAccess).noquote() << "Reading report not delivered:" << describe(response);
}
