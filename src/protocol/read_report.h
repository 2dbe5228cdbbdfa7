#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A device tells the server that a section was marked read, as it happens; the sync
// carries the whole record later anyway, so a device ignores the answer.
struct ReadReport
{
    static constexpr int kMaxIdLength = 64;

    QString stageId;
    QString sectionId;

    QByteArray write() const;
    // "stage" and "section" must be names (JsonInput's rule).
    static std::optional<ReadReport> parse(const QJsonObject &body, QString *error);
    // The section key the report marks: stage + "." + section.
    QString sectionKey() const { return stageId + u'.' + sectionId; }

    static QJsonObject recordedReply();

    bool operator==(const ReadReport &) const = default;
};
