#pragma once

#include "clock.h"

#include <QString>

#include <optional>
#include <stdexcept>

class Database;
namespace ReleaseSigning {
class Signer;
}

class PublishError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Release
{
    QString platform;
    qint64 versionCode = 0;
    QString versionName;
    QString notes;
    bool mandatory = false;
    qint64 sizeBytes = 0;
    QString sha256;
    QString fileName;
    QString archivePath; // relative to the data directory
    QString signature;   // Ed25519ph over the archive, base64; empty when published unsigned

    QString downloadPath() const; // relative to the server base URL
};

// What the update check answers a client of one platform and version code.
struct UpdateOffer
{
    std::optional<Release> latest; // none: no newer release
    bool force = false;            // a mandatory release lies between the client and latest
};

// Release archives: kept under the data directory, described in the database.
class ReleaseStore
{
public:
    ReleaseStore(Database &db, QString dataDir, Clock clock);

    // Copies the archive into the data directory with its digest, size and, given a
    // signer, its signature (else the draft's, made elsewhere); refuses a version code
    // that the platform already has.
    Release publish(Release draft, const QString &archive, ReleaseSigning::Signer *signer = nullptr);

    UpdateOffer offer(const QString &platform, qint64 clientVersionCode);
    // Changes whenever a release is added or removed, by this process or another: answers
    // kept under one stamp stay true until it changes.
    QString stamp();
    std::optional<Release> find(const QString &platform, qint64 versionCode);
    QString absolutePath(const Release &release) const;

    static bool isValidPlatform(const QString &platform);

private:
    void copyArchive(const QString &archive, Release &release, ReleaseSigning::Signer *signer);

    Database &m_db;
    QString m_dataDir;
    Clock m_clock;
};
