#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The day's verse as a picture to share from a phone: 1080 × 1350 (the 4:5 of a
// feed post), the verse as large as it fits, its reference and the date under it.
namespace VerseCardPainter {

inline constexpr QSize kSize{1080, 1350};

struct Content
{
    QString verse;
    QString reference;
    QString date;   // as the reader reads it: "2026年12月18日 星期五"
    QString family; // the reader's scripture face
    bool italic = false;
};

struct Colours
{
    QColor background;
    QColor ink;
    QColor accent;
    QColor muted;
};

QImage render(const Content &content, const Colours &colours);

// Writes the PNG through a temporary file that replaces `path` only once whole;
// the reason, in the reader's words, when it could not.
std::optional<QString> save(const QImage &image, const QString &path);

} // namespace VerseCardPainter
