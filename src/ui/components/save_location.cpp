/*
 * Proposes where exported files go and makes their names usable.
 */
#include "ui/components/save_location.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace SaveLocation {

QUrl documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder stands in when the documents folder is unknown or does not exist.
    return QUrl::fromLocalFile(!documents.isEmpty() && QDir(documents).exists()
                                   ? documents
                                   : QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

QUrl suggestedFile(const QString &name)
{
    QString safe = name;
    // Separators must go, or the name would point into another folder: "3/4" becomes "3-4".
    for (const QChar c : u"/\\:*?\"<>|"_s)
        safe.replace(c, u'-');
    return QUrl::fromLocalFile(documentsFolder().toLocalFile() + u'/' + safe.simplified());
}

} // namespace SaveLocation
