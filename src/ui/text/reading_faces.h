#pragma once

#include "services/reading_preferences.h"

#include <QString>
#include <QStringList>

#include <functional>

// The font family behind each reading typeface: the faces each system is known to
// have, tried in order, then the next plainer typeface (楷 falls back to 宋, 宋 to 黑).
// Only a face that has Chinese counts, so the text never falls to one without it.
namespace ReadingFaces {

using Typeface = ReadingPreferences::Typeface;

// The default face: the program maps it to a Simplified Chinese sans face when the
// system lacks it (see the application's font substitutions), so it is always there.
inline const QString kDefaultFamily = QStringLiteral("SimHei");

// The known faces of a typeface, most wanted first (Windows names, then Linux ones).
QStringList candidates(Typeface typeface);

// The first candidate of `typeface` (or of its fallbacks) that `hasChinese` accepts.
QString pick(Typeface typeface, const std::function<bool(const QString &)> &hasChinese);

// Whether a true face of `typeface` is present, not only a fallback.
bool isPresent(Typeface typeface, const std::function<bool(const QString &)> &hasChinese);

// The same, asking the system's font database.
QString installedFamily(Typeface typeface);
bool isInstalled(Typeface typeface);

} // namespace ReadingFaces
