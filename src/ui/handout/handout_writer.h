#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <QTextDocument>

#include <optional>

// Lays a handout document out on A4 pages and paints them: the stage's title at the
// head of every page, the page number at its foot. Runs on the GUI thread: text layout
// and fonts are not to be used from another thread.
namespace HandoutWriter {

// Sets up the device's page (A4, margins) and lays the document out on it; how many
// pages it takes.
int layOut(QTextDocument &document, QPagedPaintDevice &device);

// Paints every page; false when the device cannot be painted on.
bool paint(QTextDocument &document, const QString &header, QPagedPaintDevice &device);

// Writes the PDF through a temporary file that replaces `path` only once whole;
// the reason, in the reader's words, when it could not.
std::optional<QString> writePdf(QTextDocument &document, const QString &header, const QString &path);

} // namespace HandoutWriter
