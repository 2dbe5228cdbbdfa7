#pragma once

#include <optional>

// How far through a page the reader has scrolled, from 0 to 1; nothing while the
// page has no room to scroll (so a short page stays at 0).
inline std::optional<double> readingProgress(double offset, double maxExtent)
{
    if (!(maxExtent > 0))
        return std::nullopt;
    const double ratio = offset / maxExtent;
    return ratio < 0 ? 0.0 : ratio > 1 ? 1.0 : ratio;
}
