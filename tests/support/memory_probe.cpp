/*
 * Reads memory figures from the kernel's status file, and lets a MemoryWatch measure the peak
 * against the resident size at its creation.
 */
#include "memory_probe.h"

#include <QByteArray>
#include <QFile>

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when absent.
qint64 statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon keeps a longer name from matching; 1234 kB gives 1263616.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace

namespace MemoryProbe {

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

qint64 peakBytes()
{
    return statusField("VmHWM");
}

qint64 residentBytes()
{
    return statusField("VmRSS");
}

} // namespace MemoryProbe

MemoryWatch::MemoryWatch()
{
    // Reset first, so that an earlier, higher peak is not counted as growth.
    MemoryProbe::resetPeak();
    m_start = MemoryProbe::residentBytes();
}

qint64 MemoryWatch::peakGrowthBytes() const
{
    return MemoryProbe::peakBytes() - m_start;
}

QString MemoryWatch::describe() const
{
    // Integer division: 1.9 MiB shows as 1.
    return QStringLiteral("%1 MiB more at the peak").arg(peakGrowthBytes() / kMiB);
}
