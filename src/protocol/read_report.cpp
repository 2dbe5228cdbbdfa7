/*
 * Writes and reads the body that reports one section as read, with both ids held to JsonInput's
 * name rule and to kMaxIdLength.
 */
#include "protocol/read_report.h"

#include "protocol/json_input.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const QString kStage = u"stage"_s;
const QString kSection = u"section"_s;

} // namespace

QByteArray ReadReport::write() const
{
    return QJsonDocument(QJsonObject{{kStage, stageId}, {kSection, sectionId}}).toJson(QJsonDocument::Compact);
}

std::optional<ReadReport> ReadReport::parse(const QJsonObject &body, QString *error)
{
    const std::optional<QString> stage = JsonInput::text(body, kStage, kMaxIdLength, error);
    // After a bad stage the section is not read at all, so error keeps the message about the
    // stage.
    const std::optional<QString> section = stage ? JsonInput::text(body, kSection, kMaxIdLength, error) : std::nullopt;
    if (!section)
        return std::nullopt;
    return ReadReport{*stage, *section};
}

QJsonObject ReadReport::recordedReply()
{
    return {{u"recorded"_s, true}};
}
