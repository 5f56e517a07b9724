/*
 * Compares the printed pair and the exact pair separately, then accepts matching orders or a
 * permitted printed tie.
 */
#include "decisionreading.h"

bool readsItsSide(const ExactVotes &shown, const ExactVotes &thresholdRead, const ExactVotes &exact,
                  const ExactVotes &threshold, bool reachingSuffices)
{
    const int read = shown.compare(thresholdRead);
    const int side = exact.compare(threshold);
    return read == side || (reachingSuffices && read == 0 && side > 0);
}
