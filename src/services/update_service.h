#pragma once

#include "services/update_info.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// The self-update: asks the server for a newer build, keeps the reader's update
// preferences, downloads and verifies the release archive and hands it to the
// updater script. Holds nothing in memory; its state lives in the preferences.
// Never throws: failures become the no-update value or a (false, message) outcome.
class UpdateService
{
public:
    static constexpr std::chrono::milliseconds kCheckLimit{10'000};
    static constexpr std::chrono::milliseconds kDownloadResponseLimit{900'000};
    static constexpr qint64 kDayMs = 86'400'000;
    static constexpr qint64 kWeekMs = 7 * kDayMs;

    // Received bytes divided by the announced length (may pass 1 if the server
    // sends more than it announced).
    using Progress = std::function<void(double)>;

    struct Outcome
    {
        bool ok = false;
        QString message;   // shown to the reader unchanged
        bool operator==(const Outcome &) const = default;
    };

    // Asks the server unless offline or, without `force`, not yet due. The time of
    // the attempt is stored before the request, so a failed check counts too.
    static QCoro::Task<UpdateInfo> checkForUpdate(bool force = false);

    // Whether a check is due now under the chosen frequency; always when forced.
    static bool shouldCheck(bool force);

    // `url` made absolute against the server origin `base`; only a lower-case
    // "http://" or "https://" prefix counts as absolute.
    static std::optional<QString> absoluteUrl(const std::optional<QString> &url, const QString &base);

    // "immediate", "daily" (the default, also for unknown words), "weekly", "manual".
    static QString getFrequency();
    static bool setFrequency(const QString &frequency);
    static bool getOnlyWifi();
    static bool setOnlyWifi(bool onlyWifi);
    static bool getAutoInstall();
    static bool setAutoInstall(bool autoInstall);

    // Download, verification and hand-over to the updater; the only entry the
    // update dialogs need. On success the program should quit soon, so that the
    // updater can replace its files.
    static QCoro::Task<Outcome> performUpdate(UpdateInfo info, Progress onProgress);

    // The archive streamed into the temporary folder under the URL's last path
    // segment; none on any failure (a partial file is removed).
    static QCoro::Task<std::optional<QString>> downloadFile(QString url, Progress onProgress);

    // The file's SHA-256 as 64 lower-case hexadecimal digits, computed on a worker
    // thread; none when the file cannot be read.
    static QCoro::Task<std::optional<QString>> sha256Of(QString filePath);

    // False without an expected digest: an archive the server did not vouch for is
    // never installed. Case-insensitive; white space is not trimmed.
    static QCoro::Task<bool> verifySha256(QString filePath, std::optional<QString> expected);

    // The digest and, when this build trusts release keys, the signature, checked in
    // one pass on a worker thread. False without a digest.
    static QCoro::Task<bool> verifyArchive(QString filePath, UpdateInfo info);

    // Writes the updater script beside the executable and starts it detached; the
    // script waits for this process to end and checks the digest again.
    static Outcome applyUpdate(const QString &archivePath, const QString &sha256);

    // Opens a download page in the browser (the manual check's "立即更新"). Returns
    // the message to show, or empty text when there is nothing to say.
    static QString openDownloadPage(const std::optional<QString> &url);
};
