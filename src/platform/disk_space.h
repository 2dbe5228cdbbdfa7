#pragma once

#include <QString>

// Whether the disk holding `dir` has room for `bytes` more; true when the system
// cannot tell, so that an unknown answer never blocks a download on its own.
bool hasRoomFor(const QString &dir, qint64 bytes);
