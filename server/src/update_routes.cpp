/*
 * Tells clients whether a newer release exists and serves the release archives. A check goes
 * through two caches: one holds the releases' stamp for a moment, the other holds finished answers
 * under a key that starts with that stamp. Only a miss in the second reaches check, which asks the
 * release store. The offer carries a download path, and a request for it lands in download, which
 * streams the file.
 */
#include "routes.h"

#include "answer_cache.h"
#include "http_reply.h"
#include "protocol/api_paths.h"
#include "protocol/update_check.h"
#include "server_context.h"

#include <QFile>

#include <memory>

namespace {

std::optional<qint64> versionCodeFrom(const std::string &text)
{
    return parseVersionCode(QString::fromStdString(text));
}

ReleaseOffer offerOf(const Release &release)
{
    ReleaseOffer offer;
    offer.versionName = release.versionName;
    offer.versionCode = release.versionCode;
    offer.downloadUrl = release.downloadPath();
    offer.releaseNotes = release.notes;
    offer.sizeBytes = release.sizeBytes;
    offer.sha256 = release.sha256;
    // Left unset for an unsigned release, so a missing signature differs from an empty one.
    if (!release.signature.isEmpty())
        offer.signature = release.signature;
    return offer;
}

void check(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    // device_id is accepted and never logged: it logs a device in, so it is a secret.
    const auto query = UpdateCheckQuery::parse(QString::fromStdString(req.get_param_value("platform")),
                                               QString::fromStdString(req.get_param_value("version_code")), QString());
    // The platform is tested here because the query string can hold anything, unlike the download
    // path, whose pattern limits it.
    if (!query || !ReleaseStore::isValidPlatform(query->platform))
        return HttpReply::error(res, 400, QStringLiteral("\"platform\" and a numeric \"version_code\" are required"));
    const UpdateOffer offer = context.releases.offer(query->platform, query->versionCode);
    UpdateCheckReply reply;
    reply.updateAvailable = offer.latest.has_value();
    reply.force = offer.force;
    if (offer.latest)
        reply.latest = offerOf(*offer.latest);
    if (!context.settings.serverApiBase.isEmpty())
        reply.serverApiBase = context.settings.serverApiBase;
    HttpReply::json(res, reply.toJson());
}

void download(const httplib::Request &req, httplib::Response &res, ServerContext &context)
{
    const QString platform = QString::fromStdString(req.matches[1]);
    const auto versionCode = versionCodeFrom(req.matches[2]);
    const auto release = versionCode ? context.releases.find(platform, *versionCode) : std::nullopt;
    // The file name in the path must be the release's own; a right platform and version with
    // another name is a 404.
    if (!release || release->fileName != QString::fromStdString(req.matches[3]))
        return HttpReply::error(res, 404, QStringLiteral("no such release archive"));
    // Shared because the provider below runs after this function has returned, and the file must
    // stay open until the last piece is sent.
    auto file = std::make_shared<QFile>(context.releases.absolutePath(*release));
    // The size is compared with the recorded one, so a truncated or replaced file of another
    // length is refused before any byte goes out.
    if (!file->open(QIODevice::ReadOnly) || file->size() != release->sizeBytes)
        return HttpReply::error(res, 500, QStringLiteral("the release archive is missing on the server"));
    // Streamed from disk in pieces, with its length announced so clients can show progress.
    res.set_header("Content-Disposition", "attachment; filename=\"" + release->fileName.toStdString() + '"');
    res.set_content_provider(size_t(file->size()), "application/zip",
                             [file](size_t offset, size_t length, httplib::DataSink &sink) {
                                 // Seeking on each call makes every piece start at the offset the
                                 // library asks for, wherever the last read ended.
                                 if (!file->seek(qint64(offset)))
                                     return false;
                                 // At most 256 KiB are read at a time, so memory use does not grow
                                 // with the archive.
                                 const QByteArray chunk = file->read(qint64(std::min<size_t>(length, 256 * 1024)));
                                 // An empty read means an error or a file that became shorter;
                                 // returning false ends the transfer instead of asking forever.
                                 return !chunk.isEmpty() && sink.write(chunk.constData(), size_t(chunk.size()));
                             });
}

} // namespace

namespace Routes {

void installUpdate(httplib::Server &server, ServerContext &context)
{
    // Readers open the program together at a meeting's start; releases change rarely. Answers
    // are kept under the releases' stamp, read at most every 20 ms: a burst of checks costs
    // one query per 20 ms, and a publish by the publish command (another process) is offered
    // within 20 ms of its commit.
    auto answers = std::make_shared<AnswerCache>(std::chrono::minutes(1), 1024);
    auto stamps = std::make_shared<AnswerCache>(std::chrono::milliseconds(20), 1);
    // The caches are captured by value as shared pointers, so they live as long as the handler
    // does.
    server.Get(path(ApiPaths::updateCheck), [&context, answers, stamps](const httplib::Request &req, httplib::Response &res) {
        httplib::Response stamp;
        if (!stamps->replay("releases", stamp)) {
            stamp.body = context.releases.stamp().toStdString();
            stamps->keep("releases", stamp);
        }
        // A new stamp changes every key, so answers from before a publish are no longer found.
        // device_id is left out, so devices with the same platform and version share one answer.
        const std::string key = stamp.body + '\n' + req.get_param_value("platform") + '\n'
            + req.get_param_value("version_code");
        if (answers->replay(key, res))
            return;
        check(req, res, context);
        // Errors are not kept, so malformed requests do not take room from real answers.
        if (res.status == 200)
            answers->keep(key, res);
    });
    // The three groups become matches 1 to 3 in download. None admits a slash, and 15 digits fit a
    // qint64.
    server.Get(path(ApiPaths::updateDownload) + R"(([a-z0-9_-]{1,32})/([0-9]{1,15})/([A-Za-z0-9._-]{1,128}))",
               [&context](const httplib::Request &req, httplib::Response &res) { download(req, res, context); });
}

} // namespace Routes
