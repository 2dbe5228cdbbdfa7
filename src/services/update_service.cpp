/*
 * Finds a newer release on the server and carries it through to the updater script. checkForUpdate
 * sends the query, applies a server move and resolves the download URL; the UpdateInfo it returns
 * is what performUpdate takes. performUpdate runs downloadFile, verifyArchive and applyUpdate in
 * that order, and the order matters, since applyUpdate starts the updater without looking into the
 * archive itself. Settings, clock, network and process launcher are reached through
 * Platform::current(). Hashing and the archive check run on worker threads.
 */
#include "services/update_service.h"

#include "platform/disk_space.h"
#include "platform/platform.h"
#include "services/access_service.h"
#include "services/archive_check.h"
#include "services/log_categories.h"
#include "services/settings_service.h"
#include "services/storage_keys.h"
#include "services/update_reply.h"
#include "services/updater_launch.h"

#include <QCoro/QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

// The reader sees these texts as they stand, so the technical cause of a failure goes to the log
// instead.
const QString kNoUrl = QStringLiteral("下载地址为空");
const QString kDownloadFailed = QStringLiteral("下载失败，请检查网络后重试");
const QString kVerifyFailed = QStringLiteral("文件校验失败，请重新下载");
const QString kLaunchFailed = QStringLiteral("启动更新器失败");
const QString kUpdating = QStringLiteral("正在更新，请稍候...");
const QString kOpenFailed = QStringLiteral("打开下载链接失败");
const QString kCancelled = QStringLiteral("已取消更新");
// QTemporaryDir replaces the six X with random characters, so two downloads never share a folder.
const QString kDownloadFolderPattern = QStringLiteral("solvane-update-XXXXXX");

PreferencesStore &preferences()
{
    return Platform::current().preferences();
}

// Milliseconds since the epoch in UTC, so a change of time zone does not shift the check interval.
qint64 nowMs()
{
    return Platform::current().clock().now().toMSecsSinceEpoch();
}

// Nothing but the web ever leaves the program: a file: or other scheme from a
// server or a stored setting must not read local files or start handlers.
bool isWebUrl(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

// The archive's name as the server's URL gives it, if it is a plain file name:
// it must never lead outside the temporary folder.
std::optional<QString> archiveName(const QString &url)
{
    const QString name = url.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0);
    // A slash needs no test, as the split above removed it. Backslash and colon count because
    // Windows reads them as a separator and a drive mark.
    const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
                       && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
                       && std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (!plain)
        return std::nullopt;
    return name;
}

// A free function without shared state, so QtConcurrent can run it on a worker thread. The device
// is read piece by piece, so memory use does not grow with the archive.
std::optional<QString> hashFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

const UpdateInfo &UpdateInfo::none()
{
    static const UpdateInfo value;
    return value;
}

QCoro::Task<UpdateInfo> UpdateService::checkForUpdate(bool force)
{
    const QString base = co_await AccessService::getApiBase();
    // The address is tested before the time is stored, so a check that ends here does not use up
    // the interval.
    if (base.isEmpty() || !shouldCheck(force))
        co_return UpdateInfo::none();
    // Forced checks store the time as well: one made at 10:00 puts off the next daily check until
    // after 10:00 the next day.
    PreferenceKeys::updateLastCheck.write(preferences(), nowMs());

    const QString deviceUuid = co_await AccessService::getDeviceId();
    if (deviceUuid.isEmpty())
        co_return UpdateInfo::none();
    // Joined as text, exactly as stored: the server origin is the reader's setting.
    const QUrl url(base
                   + UpdateCheckQuery{Platform::current().paths().platformName, SOLVANE_VERSION_CODE, deviceUuid}.pathAndQuery());
    if (!isWebUrl(url)) {
        qCWarning(lcUpdate) << "Update check skipped: the server address is not a web address";
        co_return UpdateInfo::none();
    }
    // The device id in the query logs in on its own: it must not follow a redirect.
    const HttpResponse response = co_await Platform::current().http().get(
        url, {}, RequestLimits(kCheckLimit, kCheckReplyBytes), Redirects::Refuse);
    if (!response.isOk()) {
        qCInfo(lcUpdate).noquote() << "Update check failed:"
                                   << (response.error.isEmpty() ? QString::number(response.status)
                                                                : response.error);
        co_return UpdateInfo::none();
    }
    const std::optional<UpdateReply> reply = UpdateReply::parse(response);
    if (!reply) {
        qCWarning(lcUpdate) << "Update check: the answer is not a valid update reply";
        co_return UpdateInfo::none();
    }
    // A server may move the program elsewhere with any answer, an update or not.
    const QString movedTo = reply->serverApiBase().value_or(QString());
    if (!movedTo.isEmpty() && movedTo != base) {
        if (isWebUrl(QUrl(movedTo)))
            SettingsService::setServerAddress(movedTo);
        else
            qCWarning(lcUpdate) << "Update check: ignored a move to a non-web address";
    }
    if (!reply->updateAvailable())
        co_return UpdateInfo::none();
    std::optional<UpdateInfo> info = reply->offer();
    if (!info) {
        qCWarning(lcUpdate) << "Update check: the offered build is not a valid description";
        co_return UpdateInfo::none();
    }
    info->downloadUrl = absoluteUrl(info->downloadUrl, movedTo.isEmpty() ? base : movedTo);
    co_return *info;
}

bool UpdateService::shouldCheck(bool force)
{
    if (force)
        return true;
    const QString frequency = getFrequency();
    // A clock that was set back makes this negative, and daily and weekly checks then wait until
    // it has caught up. The comparisons below are strict: after exactly 86,400,000 ms a daily
    // check is not yet due.
    const qint64 elapsed = nowMs() - PreferenceKeys::updateLastCheck.read(preferences());
    if (frequency == QLatin1String("immediate"))
        return true;
    if (frequency == QLatin1String("weekly"))
        return elapsed > kWeekMs;
    if (frequency == QLatin1String("manual"))
        return false;
    return elapsed > kDayMs;
}

std::optional<QString> UpdateService::absoluteUrl(const std::optional<QString> &url, const QString &base)
{
    if (!url || url->isEmpty())
        return url;
    const QString trimmed = url->trimmed();
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://")))
        return trimmed;
    QString origin = base;
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return trimmed.startsWith(QLatin1Char('/')) ? origin + trimmed : origin + QLatin1Char('/') + trimmed;
}

QString UpdateService::getFrequency()
{
    return PreferenceKeys::updateFrequency.read(preferences());
}

// The word is stored unchecked; shouldCheck treats one it does not know as daily.
bool UpdateService::setFrequency(const QString &frequency)
{
    return PreferenceKeys::updateFrequency.write(preferences(), frequency);
}

// performUpdate reads neither this nor getAutoInstall, so a caller that wants them to count must
// test them first.
bool UpdateService::getOnlyWifi()
{
    return PreferenceKeys::updateOnlyWifi.read(preferences());
}

bool UpdateService::setOnlyWifi(bool onlyWifi)
{
    return PreferenceKeys::updateOnlyWifi.write(preferences(), onlyWifi);
}

bool UpdateService::getAutoInstall()
{
    return PreferenceKeys::updateAutoInstall.read(preferences());
}

bool UpdateService::setAutoInstall(bool autoInstall)
{
    return PreferenceKeys::updateAutoInstall.write(preferences(), autoInstall);
}

// The arguments are taken by value because a coroutine outlives the caller's temporaries once it
// suspends. The stop token counts until verification ends; after applyUpdate begins, a cancel has
// no effect.
QCoro::Task<UpdateService::Outcome> UpdateService::performUpdate(UpdateInfo info, Progress onProgress,
                                                                 std::stop_token stop)
{
    if (!info.downloadUrl || info.downloadUrl->isEmpty())
        co_return Outcome{false, kNoUrl};
    const std::optional<QString> archive =
        co_await downloadFile(*info.downloadUrl, std::move(onProgress), info.sizeBytes, stop);
    // Tested before the missing archive, so that a download ended by the reader is reported as
    // cancelled and not as a network failure. The download may also have finished just before the
    // stop, and then its file must go.
    if (stop.stop_requested()) {
        if (archive)
            discardDownload(*archive);
        co_return Outcome{false, kCancelled};
    }
    if (!archive)
        co_return Outcome{false, kDownloadFailed};
    const bool verified = co_await verifyArchive(*archive, info);
    // Verification does not see the token, so a cancel during it takes effect here. A failed check
    // outranks the cancel in the message.
    if (!verified || stop.stop_requested()) {
        discardDownload(*archive);
        co_return Outcome{false, verified ? kCancelled : kVerifyFailed};
    }
    // The digest is present here, since verifyArchive returns false without one. The updater needs
    // it in lower case.
    co_return applyUpdate(*archive, info.sha256->toLower());
}

QCoro::Task<std::optional<QString>> UpdateService::downloadFile(QString url, Progress onProgress,
                                                                std::optional<qint64> announcedSize,
                                                                std::stop_token stop)
{
    const QUrl source(url);
    const std::optional<QString> name = archiveName(url);
    const QString tempDir = Platform::current().paths().tempDir;
    // mkpath comes last, so a refused URL creates no folder. An empty tempDir would put the
    // download into the current folder.
    if (!isWebUrl(source) || !name || tempDir.isEmpty() || !QDir().mkpath(tempDir)) {
        qCWarning(lcUpdate).noquote() << "Download refused: not a web address or not a plain file name:" << url;
        co_return std::nullopt;
    }
    // A negative size counts as unknown, which selects the general cap below and skips the test
    // for free space.
    if (announcedSize && *announcedSize < 0)
        announcedSize.reset();
    const qint64 maxBytes = announcedSize ? *announcedSize + kSizeSlackBytes : kDownloadCapBytes;
    if (announcedSize && !hasRoomFor(tempDir, *announcedSize)) {
        qCWarning(lcUpdate) << "Download refused: not enough free space for" << *announcedSize << "bytes";
        co_return std::nullopt;
    }
    // Made fresh and owner-only, so nobody else can plant a link in it or swap the
    // archive between its check and the updater's unpacking. Removed on failure.
    QTemporaryDir folder(QDir(tempDir).filePath(kDownloadFolderPattern));
    if (!folder.isValid()) {
        qCWarning(lcUpdate).noquote() << "No private download folder:" << folder.errorString();
        co_return std::nullopt;
    }
    const QString target = folder.filePath(*name);
    Http::Progress progress;
    // Calling an empty std::function throws, so without a callback progress stays empty too. The
    // conversion to double comes before the division: 512 of 1024 bytes gives 0.5, where integers
    // would give 0.
    if (onProgress) {
        progress = [onProgress](qint64 received, qint64 total) {
            onProgress(double(received) / double(total));
        };
    }
    const DownloadLimits limits{kDownloadResponseLimit, kDownloadStallLimit, maxBytes};
    const DownloadResult result =
        co_await Platform::current().http().download(source, target, progress, limits, stop);
    if (!result.ok) {
        qCWarning(lcUpdate).noquote() << "Download failed:" << result.error;
        co_return std::nullopt;
    }
    // Reached only after a complete download: on the returns above, the destructor of folder
    // deletes it with any partial file. From here on the caller owns the file and its folder.
    folder.setAutoRemove(false);
    co_return target;
}

// The file goes first, because rmdir removes only an empty folder. Should the file be locked, both
// stay.
void UpdateService::discardDownload(const QString &archivePath)
{
    QFile::remove(archivePath);
    QDir().rmdir(QFileInfo(archivePath).absolutePath());
}

QCoro::Task<std::optional<QString>> UpdateService::sha256Of(QString filePath)
{
    // A release archive is large: hashing it on the UI thread would freeze the window.
    co_return co_await QtConcurrent::run(hashFile, filePath);
}

QCoro::Task<bool> UpdateService::verifySha256(QString filePath, std::optional<QString> expected)
{
    if (!expected || expected->isEmpty())
        co_return false;
    const std::optional<QString> actual = co_await sha256Of(filePath);
    // A file that cannot be read has no digest and counts as a mismatch.
    co_return actual && actual->toLower() == expected->toLower();
}

QCoro::Task<bool> UpdateService::verifyArchive(QString filePath, UpdateInfo info)
{
    if (!info.sha256 || info.sha256->isEmpty())
        co_return false;
    // run copies its arguments, so the worker shares no data with this coroutine. A missing
    // signature is passed as empty text, and ArchiveCheck decides what that means for the given
    // keys.
    const ArchiveCheck::Result result =
        co_await QtConcurrent::run(ArchiveCheck::verify, filePath, *info.sha256, info.signature.value_or(QString()),
                                   Platform::current().updateSetup().releaseKeys);
    if (result != ArchiveCheck::Result::Accepted)
        qCWarning(lcUpdate) << "Archive refused:" << ArchiveCheck::describe(result);
    co_return result == ArchiveCheck::Result::Accepted;
}

// Runs to its end on the calling thread. The archive must have passed verifyArchive, and both
// paths should be absolute, because the script starts in another working folder.
UpdateService::Outcome UpdateService::applyUpdate(const QString &archivePath, const QString &sha256)
{
    const PlatformPaths &paths = Platform::current().paths();
    const std::optional<UpdaterLaunch> launch = UpdaterLaunch::forPlatform(
        paths.platformName, paths.installDir, archivePath, Platform::current().updateSetup().processId, sha256);
    if (!launch) {
        qCWarning(lcUpdate).noquote() << "No updater for this platform:" << paths.platformName;
        return {false, kLaunchFailed};
    }
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // half-written script under the final name.
    QSaveFile script(launch->scriptPath);
    if (!script.open(QIODevice::WriteOnly) || script.write(launch->scriptText) != launch->scriptText.size()
        || !script.flush() || !script.commit()) { // flushed first: commit misses a short final write
        qCWarning(lcUpdate).noquote() << "Cannot write the updater:" << script.errorString();
        return {false, kLaunchFailed};
    }
    const QString workingDir = QFileInfo(archivePath).absolutePath();
    if (!Platform::current().launcher().startDetached(launch->program, launch->arguments, workingDir)) {
        qCWarning(lcUpdate).noquote() << "Cannot start the updater:" << launch->program;
        return {false, kLaunchFailed};
    }
    // Success means only that the updater was started; what it does later goes to its own log.
    return {true, kUpdating};
}

QString UpdateService::openDownloadPage(const std::optional<QString> &url)
{
    if (!url || url->isEmpty())
        return kNoUrl;
    const QUrl parsed(*url, QUrl::StrictMode);
    if (!isWebUrl(parsed))
        return kOpenFailed;
    Platform::current().launcher().openUrl(parsed);
    return {};
}
