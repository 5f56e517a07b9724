#ifndef DECISIONREADING_H
#define DECISIONREADING_H

#include "exactvotes.h"

// Whether a reader of a figure printed as `shown` beside a threshold read as `thresholdRead`
// takes the side of the threshold the exact figure is on: the printed ones stand in the exact
// order, or level where the rule is reached by reaching the threshold ("не менее") and the
// exact figure passes it.
bool readsItsSide(const ExactVotes &shown, const ExactVotes &thresholdRead, const ExactVotes &exact,
                  const ExactVotes &threshold, bool reachingSuffices);

#endif // DECISIONREADING_H
