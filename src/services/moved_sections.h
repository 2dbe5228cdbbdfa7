#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

// Section ids that an edit of the handbook could not keep, from the "moved" member
// of assets/data/section_ids.json: {"stage_03": {"3.6": "zhu"}}. A reader's record
// is keyed by section id, so at start the marks, bookmarks and last place still
// under an old id are carried over to the id the section has now.
class MovedSections
{
public:
    // Members that are not an object of texts are left out.
    static MovedSections fromJson(const QJsonObject &file);
    // The handbook's own list; none when the file is missing or unreadable.
    static MovedSections fromAssets();

    bool isEmpty() const { return m_moves.isEmpty(); }
    // The id the section has now: `sectionId` itself when it did not move.
    QString currentId(const QString &stageId, const QString &sectionId) const;

    // Rewrites the reading record, the bookmarks and the last section of the
    // current platform's preferences under the new ids. Running it again changes
    // nothing. False when a change could not be stored.
    bool carryOver() const;

private:
    bool carryMarks() const;
    bool carryBookmarks() const;
    bool carryAnswers() const;
    bool carryLastSection() const;

    QHash<QString, QHash<QString, QString>> m_moves; // stage id -> old section id -> new
};
