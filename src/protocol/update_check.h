#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// The update check's query. Joined by plain concatenation, nothing escaped: the
// platform is a fixed word and the device UUID plain hexadecimal.
struct UpdateCheckQuery
{
    QString platform;
    qint64 versionCode = 0;   // the asking build's own
    QString deviceUuid;       // "device_id": the login identity, so it never follows a redirect

    QString pathAndQuery() const;
    // None unless the version code is 1 to 15 decimal digits and a platform is named.
    static std::optional<UpdateCheckQuery> parse(QString platform, const QString &versionCode, QString deviceUuid);

    bool operator==(const UpdateCheckQuery &) const = default;
};

// A version code as a query or a download path carries it: 1 to 15 decimal digits.
std::optional<qint64> parseVersionCode(const QString &text);

// A release archive's path on the server: under ApiPaths::updateDownload.
QString updateDownloadPath(const QString &platform, qint64 versionCode, const QString &fileName);

// The build a server offers.
struct ReleaseOffer
{
    // Beyond these a number is no version or archive size (and a size would overflow
    // a download's arithmetic): read as absent.
    static constexpr qint64 kMaxVersionCode = 2147483647;
    static constexpr qint64 kMaxSizeBytes = qint64(1) << 40;

    std::optional<QString> versionName;
    std::optional<qint64> versionCode;
    std::optional<QString> downloadUrl; // absolute, or relative to the server's base URL
    std::optional<QString> releaseNotes;
    std::optional<qint64> sizeBytes;
    std::optional<QString> sha256;      // hexadecimal, either case
    std::optional<QString> signature;   // Ed25519ph over the archive, base64

    QJsonObject toJson() const;

    bool operator==(const ReleaseOffer &) const = default;
};

// The update check's answer, read strictly: a member of the wrong JSON type makes the
// part it belongs to unusable, so a confused server never offers half an update. JSON
// null counts as an absent member; "update_available" and "force" count only when true.
struct UpdateCheckReply
{
    bool updateAvailable = false;
    bool force = false;                   // the reader may not decline it
    std::optional<QString> serverApiBase; // the base URL to use from now on
    // The offered build; "latest" absent or null reads as an empty offer, and one of the
    // wrong type, or with a member of the wrong type, as none.
    std::optional<ReleaseOffer> latest;

    QJsonObject toJson() const;
    QByteArray write() const;
    // None for a text that is not a JSON object or a "server_api_base" that is not text.
    static std::optional<UpdateCheckReply> parse(const QByteArray &utf8);

    bool operator==(const UpdateCheckReply &) const = default;
};
