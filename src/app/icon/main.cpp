// Draws the program's icon at the usual desktop sizes:
// solvane-icon WALKER_PNG OUT_DIR writes OUT_DIR/NxN/apps/solvane.png.
#include "ui/painters/app_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Taken from the application, which has already removed Qt's own options such as -platform, so
    // 3 means the program name and two paths.
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: solvane-icon WALKER_PNG OUT_DIR\n");
        return 2;
    }
    const QImage walker(arguments.at(1));
    if (walker.isNull()) {
        std::fprintf(stderr, "solvane-icon: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // One arg(side) fills both %2: OUT_DIR "out" and side 16 give out/16x16/apps.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(2)).arg(side);
        // mkpath() also succeeds on an existing folder, so the tool can run again; the first
        // failure ends the run and leaves the sizes already written.
        if (!QDir().mkpath(folder) || !AppIcon::render(side, walker).save(folder + QStringLiteral("/solvane.png"))) {
            std::fprintf(stderr, "solvane-icon: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
