#pragma once

#include <QString>
#include <optional>

// What an update check found. Every path that finds nothing to install (offline,
// not due, any failure, the server says no) yields the one shared none() value.
struct UpdateInfo
{
    bool available = false;
    bool force = false;                      // the reader may not decline it
    std::optional<QString> versionName;
    std::optional<qint64> versionCode;
    std::optional<QString> downloadUrl;      // already resolved against the server origin
    std::optional<QString> releaseNotes;
    std::optional<qint64> sizeBytes;
    std::optional<QString> serverApiBase;    // as the server sent it
    std::optional<QString> sha256;           // hexadecimal, either case
    std::optional<QString> signature;        // Ed25519ph over the archive, base64

    static const UpdateInfo &none();

    bool operator==(const UpdateInfo &) const = default;
};
