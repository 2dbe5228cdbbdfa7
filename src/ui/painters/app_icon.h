#pragma once

#include <QImage>

// The program's icon: the walker logo (emblem and walker) on a transparent square,
// the same picture the welcome scene shows. Used for the window, the desktop menu
// and the icon files of the release.
namespace AppIcon {

// The icon at `side` pixels, with `walker` (the handbook's logo_walker.png) striding
// over the emblem's ground.
QImage render(int side, const QImage &walker);

} // namespace AppIcon
