#pragma once

#include <QStringList>

// The command line: serving (the default), "publish" and "link".
namespace ServerCommands {

int run(const QStringList &arguments);

} // namespace ServerCommands
