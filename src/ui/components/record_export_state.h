#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The settings page's "导出我的记录": a name to offer in the save dialog, and the
// export to the file the reader chose.
class RecordExportState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile CONSTANT)
    Q_PROPERTY(QUrl suggestedFolder READ suggestedFolder CONSTANT)

public:
    explicit RecordExportState(QObject *parent = nullptr);

    // "我的记录-2026-03-04.md" in the reader's documents folder.
    QUrl suggestedFile() const;
    QUrl suggestedFolder() const;

    // Writes the Markdown file and the JSON beside it; the message to show.
    Q_INVOKABLE QString exportTo(const QUrl &file);
};
