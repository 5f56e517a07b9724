#ifndef BUILDDATE_H
#define BUILDDATE_H

class QDate;

// The date the program was built, from the build's constant VT_BUILD_DATE (yyyyMMdd).
QDate programBuildDate();

#endif // BUILDDATE_H
