/*
 * Keeps the window's place as two preferences, a comma-separated rectangle and a maximised flag.
 * store() writes the four numbers in the order that parseGeometry() reads them for load(), so the
 * two must change together.
 */
#include "services/window_geometry.h"

#include "platform/platform.h"
#include "services/storage_keys.h"

#include <QStringList>

namespace {

// "x,y,width,height"
std::optional<QRect> parseGeometry(const QString &text)
{
    const QStringList parts = text.split(u',');
    // An empty text splits into one empty part, so it is refused here too.
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Negative x or y passes, as on a screen left of the primary one.
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace

std::optional<SavedWindow> WindowGeometry::load()
{
    const PreferencesStore &preferences = Platform::current().preferences();
    const std::optional<QRect> geometry = parseGeometry(PreferenceKeys::windowGeometry.read(preferences));
    if (!geometry)
        return std::nullopt;
    return SavedWindow{*geometry, PreferenceKeys::windowMaximized.read(preferences)};
}

bool WindowGeometry::store(const SavedWindow &window)
{
    PreferencesStore &preferences = Platform::current().preferences();
    const QRect &g = window.geometry;
    const QString text = QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    // The flag is not written once the rectangle has been refused.
    return PreferenceKeys::windowGeometry.write(preferences, text)
        && PreferenceKeys::windowMaximized.write(preferences, window.maximized);
}
