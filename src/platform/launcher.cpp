#include "platform/launcher.h"

#include <QDesktopServices>
#include <QProcess>

bool SystemLauncher::openUrl(const QUrl &url)
{
    // Only web links ever leave the program; a file or custom scheme could run something.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return QDesktopServices::openUrl(url);
}

bool SystemLauncher::startDetached(const QString &program, const QStringList &arguments,
                                   const QString &workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}
