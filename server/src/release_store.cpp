/*
 * Publishes release archives and answers which release a client should get. publish() checks the
 * draft, lets copyArchive() store the file and fill in its path, size, digest and signature, and
 * inserts the row only then, so that a row does not appear before its archive is complete. offer()
 * and find() read rows through one shared column list. Rows hold paths relative to the data
 * directory, which absolutePath() resolves.
 */
#include "release_store.h"

#include "database.h"
#include "protocol/update_check.h"
#include "release_signing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// releaseFrom() reads these columns by position, so a change of order or number must be made in
// both.
const QString selectRelease = QStringLiteral(
    "SELECT platform, version_code, version_name, notes, mandatory, size_bytes, sha256, file_name, archive_path,"
    " signature FROM releases");

Release releaseFrom(const QSqlQuery &query)
{
    return {query.value(0).toString(), query.value(1).toLongLong(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toInt() != 0,     query.value(5).toLongLong(),
            query.value(6).toString(), query.value(7).toString(),       query.value(8).toString(),
            query.value(9).toString()};
}

// The name goes into the archive path and the download path. It can hold no slash, and it must
// start with a letter or digit, which also rules out "..".
bool isSafeFileName(const QString &name)
{
    thread_local const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

QString Release::downloadPath() const
{
    return updateDownloadPath(platform, versionCode, fileName);
}

ReleaseStore::ReleaseStore(Database &db, QString dataDir, Clock clock)
    : m_db(db), m_dataDir(std::move(dataDir)), m_clock(std::move(clock))
{
}

bool ReleaseStore::isValidPlatform(const QString &platform)
{
    thread_local const QRegularExpression pattern(QStringLiteral("^[a-z0-9_-]{1,32}$"));
    return pattern.match(platform).hasMatch();
}

// The draft is a copy, completed on the way and returned as stored. A signer is finished by
// copyArchive(), so each release needs a newly loaded one.
Release ReleaseStore::publish(Release draft, const QString &archive, ReleaseSigning::Signer *signer)
{
    if (!isValidPlatform(draft.platform))
        throw PublishError("the platform must be 1 to 32 lower-case letters, digits, '-' or '_'");
    if (draft.versionCode <= 0)
        throw PublishError("the version code must be a positive integer");
    if (draft.versionName.trimmed().isEmpty())
        throw PublishError("the version name must not be empty");
    // Checked before copying, because the target path is built from platform, version code and
    // file name: a repeated publish could otherwise replace the archive of the existing release.
    if (find(draft.platform, draft.versionCode))
        throw PublishError(QStringLiteral("%1 already has a release with version code %2")
                               .arg(draft.platform).arg(draft.versionCode).toStdString());
    if (draft.notes.isNull())
        draft.notes = QLatin1String(""); // stored as text, never as NULL
    draft.fileName = QFileInfo(archive).fileName();
    // An unsuitable name is replaced, not refused: version code 42 gives solvane-42.zip.
    if (!isSafeFileName(draft.fileName))
        draft.fileName = QStringLiteral("solvane-%1.zip").arg(draft.versionCode);
    copyArchive(archive, draft, signer);
    try {
        m_db.write([&] {
            m_db.exec(QStringLiteral("INSERT INTO releases (platform, version_code, version_name, notes, mandatory,"
                                     " size_bytes, sha256, file_name, archive_path, published_at, signature)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {draft.platform, draft.versionCode, draft.versionName, draft.notes, int(draft.mandatory),
                       draft.sizeBytes, draft.sha256, draft.fileName, draft.archivePath, m_clock(), draft.signature});
        });
    } catch (...) {
        QFile::remove(absolutePath(draft));
        throw;
    }
    return draft;
}

void ReleaseStore::copyArchive(const QString &archive, Release &release, ReleaseSigning::Signer *signer)
{
    QFile source(archive);
    if (!source.open(QIODevice::ReadOnly))
        throw PublishError(QStringLiteral("cannot read %1: %2").arg(archive, source.errorString()).toStdString());
    // peek() does not move the read position, so these two bytes still reach the digest, the
    // signature and the copy.
    if (source.peek(2) != "PK")
        throw PublishError(QStringLiteral("%1 is not a ZIP archive").arg(archive).toStdString());
    release.archivePath = QStringLiteral("releases/%1/%2/%3").arg(release.platform).arg(release.versionCode).arg(release.fileName);
    const QString target = absolutePath(release);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file that commit() renames to the target. Leaving by an
    // exception discards it, so a partial archive does not show up under the final name.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        throw PublishError(QStringLiteral("cannot write %1: %2").arg(target, copy.errorString()).toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk;
    // One pass feeds the same blocks of 1 MiB to the digest, the signer and the copy, whatever the
    // archive's size.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        hash.addData(chunk);
        if (signer)
            signer->add(chunk);
        // No flag is needed: QSaveFile remembers the failed write, and commit() then returns
        // false.
        if (copy.write(chunk) != chunk.size())
            break;
    }
    // A read error also ends the loop with an empty block, so it is tested first; commit() is then
    // not called and the target stays as it was.
    if (source.error() != QFileDevice::NoError || !copy.commit())
        throw PublishError(QStringLiteral("copying %1 failed: %2").arg(archive, copy.errorString()).toStdString());
    release.sizeBytes = source.size();
    release.sha256 = QString::fromLatin1(hash.result().toHex());
    if (signer)
        release.signature = signer->finish();
    else if (release.signature.isNull())
        release.signature = QLatin1String(""); // stored as text, never as NULL
}

// Rows come newest first, so the first is the latest, and the loop goes on to look for a mandatory
// one among the rest. With releases 4 (mandatory) and 5 (not), a client at 3 is offered 5 with
// force, a client at 4 is offered 5 without it.
UpdateOffer ReleaseStore::offer(const QString &platform, qint64 clientVersionCode)
{
    QSqlQuery query = m_db.exec(selectRelease + QStringLiteral(" WHERE platform = ? AND version_code > ?"
                                                               " ORDER BY version_code DESC"),
                                {platform, clientVersionCode});
    UpdateOffer offer;
    while (query.next()) {
        const Release release = releaseFrom(query);
        if (!offer.latest)
            offer.latest = release;
        offer.force = offer.force || release.mandatory;
    }
    return offer;
}

QString ReleaseStore::stamp()
{
    // MAX() is NULL for an empty table; COALESCE makes it 0, so the stamp is "0.0". Three releases
    // with 7 as the highest id give "3.7".
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT COUNT(*), COALESCE(MAX(id), 0) FROM releases"));
    query.next();
    return query.value(0).toString() + QLatin1Char('.') + query.value(1).toString();
}

// The table's UNIQUE constraint on platform and version code means that at most one row matches.
std::optional<Release> ReleaseStore::find(const QString &platform, qint64 versionCode)
{
    QSqlQuery query = m_db.exec(selectRelease + QStringLiteral(" WHERE platform = ? AND version_code = ?"),
                                {platform, versionCode});
    if (!query.next())
        return std::nullopt;
    return releaseFrom(query);
}

QString ReleaseStore::absolutePath(const Release &release) const
{
    return QDir(m_dataDir).filePath(release.archivePath);
}
