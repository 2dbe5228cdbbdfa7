/*
 * Turns an HTTP response into the update offer the program works with. parse decodes the body to
 * text by its charset and passes it on as UTF-8 to UpdateCheckReply, which reads the wire form;
 * offer then copies the build's description into an UpdateInfo.
 */
#include "services/update_reply.h"

#include "platform/http.h"

#include <QStringDecoder>

namespace {

QString decodeBody(const HttpResponse &response)
{
    const QList<QByteArray> parts = response.header("content-type").split(';');
    const QByteArray mimeType = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        // If the parameter is repeated, the last one wins. "charset=" has 8 characters, hence
        // mid(8).
        if (parameter.toLower().startsWith("charset="))
            charset = parameter.mid(8).trimmed();
    }
    // HTTP allows a quoted value: "utf-8" with its quotes becomes plain utf-8.
    if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
        charset = charset.mid(1, charset.size() - 2);
    if (charset.isEmpty() && mimeType == "application/json")
        charset = "utf-8";
    QStringDecoder decoder(charset.isEmpty() ? "iso-8859-1" : charset.constData());
    // A charset Qt does not know falls back to Latin-1, which has a character for each byte value.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    return decoder.decode(response.body);
}

} // namespace

std::optional<UpdateReply> UpdateReply::parse(const HttpResponse &response)
{
    std::optional<UpdateCheckReply> reply = UpdateCheckReply::parse(decodeBody(response).toUtf8());
    if (!reply)
        return std::nullopt;
    return UpdateReply(std::move(*reply));
}

std::optional<UpdateInfo> UpdateReply::offer() const
{
    if (!m_reply.latest)
        return std::nullopt;
    const ReleaseOffer &latest = *m_reply.latest;
    UpdateInfo info;
    info.available = true;
    info.force = m_reply.force;
    info.versionName = latest.versionName;
    info.versionCode = latest.versionCode;
    info.downloadUrl = latest.downloadUrl;
    info.releaseNotes = latest.releaseNotes;
    info.sizeBytes = latest.sizeBytes;
    info.sha256 = latest.sha256;
    info.signature = latest.signature;
    info.serverApiBase = m_reply.serverApiBase;
    return info;
}
