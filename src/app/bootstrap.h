#pragma once

#include <QString>
#include <QUrl>
#include <chrono>

class Platform;

// Start-up steps shared by the program, the screenshot tool and the view tests.
namespace Bootstrap {

// Style, fonts and the QML types the views need; call after the application object exists.
void prepareApplication();

// The stored theme choice, waiting at most `limit`: a locked keyring must not hold up
// the start, so an unanswered or failed read means light mode.
bool readDarkMode(Platform &platform, std::chrono::milliseconds limit);

// The root view of the program.
QUrl mainViewUrl();
// A page of the program by its file name ("MainPage").
QUrl pageUrl(const QString &pageName);

} // namespace Bootstrap
