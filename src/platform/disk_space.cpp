/*
 * Compares the space available to the current user with a needed size.
 */
#include "platform/disk_space.h"

#include <QStorageInfo>

bool hasRoomFor(const QString &dir, qint64 bytes)
{
    const qint64 available = QStorageInfo(dir).bytesAvailable();
    return available < 0 || available >= bytes;
}
