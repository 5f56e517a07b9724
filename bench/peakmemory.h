#ifndef PEAKMEMORY_H
#define PEAKMEMORY_H

#include <QtGlobal>

// The memory this process holds resident at its peak over some work, beyond what it held when
// the work began, as Linux counts it in /proc/self.
class PeakMemory
{
public:
    // Starts the peak again from what is resident now; false where the system keeps no
    // resettable peak.
    bool restart();
    // What was resident at the restart, in kB.
    qint64 heldKb() const { return m_heldKb; }
    // The peak since the restart beyond heldKb, in kB; negative when it cannot be read.
    qint64 aboveHeldKb() const;

private:
    qint64 m_heldKb = 0;
};

#endif // PEAKMEMORY_H
