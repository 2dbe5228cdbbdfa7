#pragma once

#include <QRect>
#include <optional>

// Where the reader left the window: its ordinary (not maximised) rectangle and
// whether it was maximised.
struct SavedWindow
{
    QRect geometry;
    bool maximized = false;
};

// The window's place kept in the preferences between runs.
class WindowGeometry
{
public:
    // nullopt when nothing usable is stored (none yet, or a damaged or hand-edited value).
    static std::optional<SavedWindow> load();
    // False when the store refused it.
    static bool store(const SavedWindow &window);
};
