#pragma once

#include <QStringList>

// The command line: serving (the default), "publish", "keygen", "sign", "link" and "devices".
namespace ServerCommands {

int run(const QStringList &arguments);

} // namespace ServerCommands
