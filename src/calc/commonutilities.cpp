#include "commonutilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

void removeFiles(const QString &dir, const QStringList &nameFilters)
{
    const QDir folder(dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir);
    const QStringList names = folder.entryList(nameFilters, QDir::Files, QDir::Unsorted);
    for (const QString &name : names)
        QFile::remove(folder.filePath(name));
}
