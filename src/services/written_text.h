#pragma once

#include <QString>

// What the reader writes in the program (a day's reflection, an answer to a section's
// questions, a prayer's details) and the one limit on its length.
namespace WrittenText {

// Far more than anyone types for one day or one section, and a small part of what the
// server takes in one request (1 MB by default).
constexpr qsizetype kMaxLength = 20000;

inline bool fits(const QString &text, qsizetype limit = kMaxLength)
{
    return text.size() <= limit;
}

// What the reader is told when a text is over its limit: nothing of it was kept, and
// what was kept before stays.
QString overLimitMessage(const QString &what, qsizetype length, qsizetype limit = kMaxLength);

} // namespace WrittenText
