#ifndef COMMONUTILITIES_H
#define COMMONUTILITIES_H

#include <QString>
#include <QStringList>

// Deletes the plain files of dir matching any filter; an empty dir is the program's folder.
void removeFiles(const QString &dir, const QStringList &nameFilters);

#endif // COMMONUTILITIES_H
