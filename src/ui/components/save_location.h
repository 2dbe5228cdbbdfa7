#pragma once

#include <QString>
#include <QUrl>

// Where the save dialog opens and the name it offers, for what the reader exports.
namespace SaveLocation {

// The reader's documents folder, or the home folder when there is none.
QUrl documentsFolder();

// `name` in that folder, with the characters a file name cannot hold replaced.
QUrl suggestedFile(const QString &name);

} // namespace SaveLocation
