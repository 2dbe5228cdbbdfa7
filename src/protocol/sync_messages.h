#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// What a server takes in one push or merge; a device sends within it.
namespace SyncLimits {
inline constexpr int kMaxEntries = 1000;
inline constexpr int kMaxKeyLength = 128;
// No device stores a text over 1 MB; a server's body limit usually cuts earlier.
inline constexpr int kMaxValueLength = 1024 * 1024;
inline constexpr int kMaxFirstSyncStampLength = 128;
// A reading record's key is "stage.section", as the read report makes it.
inline constexpr int kMaxSectionKeyLength = 2 * 64 + 1;
} // namespace SyncLimits

// One synced preference as a device sends it.
struct SentEntry
{
    QString key;
    QJsonValue value;     // text, number, boolean or array of texts; the reading record as its text
    qint64 updatedAtMs = 0; // when it last changed on the device (WireTime on the wire)

    QJsonObject toJson() const;

    bool operator==(const SentEntry &) const = default;
};

// The push and merge body.
struct SyncRequest
{
    // "device_id": when this installation first synced, in decimal milliseconds. Not the
    // device's UUID (LoginRequest). Devices of older releases send none.
    std::optional<QString> firstSyncStamp;
    QList<SentEntry> entries;

    QByteArray write() const;
    // The whole body or nothing: every entry must keep its form (a reading record the
    // read-map rule, each text JsonInput's), at most SyncLimits::kMaxEntries of them;
    // the error names what broke it.
    static std::optional<SyncRequest> parse(const QByteArray &body, QString *error);

    bool operator==(const SyncRequest &) const = default;
};

// The pull and merge reply: the entries the device is to hold.
struct SyncReply
{
    struct Entry
    {
        QString key;
        QVariant value; // as written: 5 an integer, 5.0 a real (TypedJson); absent or null: invalid or null

        bool operator==(const Entry &) const = default;
    };

    QList<Entry> entries;
    QString serverTime; // opaque to a device: it asks for what changed since, with it

    QJsonObject toJson() const;
    QByteArray write() const;
    // None, with why in `error`, unless the body is a JSON object with an "entries" array
    // whose every item has a text "key", and a text "server_time".
    static std::optional<SyncReply> parse(const QByteArray &body, QString *error);

    bool operator==(const SyncReply &) const = default;
};

// The push reply, which a device does not read.
struct PushReply
{
    qint64 stored = 0;
    QString serverTime;

    QJsonObject toJson() const;
    static std::optional<PushReply> parse(const QByteArray &body);

    bool operator==(const PushReply &) const = default;
};

namespace SyncPull {
// The pull's path and query: everything changed since `serverTime` (a reply's
// "server_time", percent-encoded as encodeURIComponent does), or all when empty.
QString pathAndQuery(const QString &serverTime);
inline constexpr char kSinceParameter[] = "since";
} // namespace SyncPull
