#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Hands things over to the operating system: links to the browser, detached processes.
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory) = 0;
};

class SystemLauncher : public Launcher
{
public:
    bool openUrl(const QUrl &url) override;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override;
};
