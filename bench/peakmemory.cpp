#include "peakmemory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace {

// A line of /proc/self/status in kB, such as VmRSS (resident now) or VmHWM (resident at the peak).
qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

bool PeakMemory::restart()
{
    // Memory freed by earlier work goes back to the system first, so that it is counted again.
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return false;
    clearRefs.close();
    m_heldKb = statusKb("VmRSS");
    return true;
}

qint64 PeakMemory::aboveHeldKb() const
{
    const qint64 peakKb = statusKb("VmHWM");
    return peakKb < 0 || m_heldKb < 0 ? -1 : peakKb - m_heldKb;
}
