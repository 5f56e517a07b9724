#ifndef COMMONSUPPORT_H
#define COMMONSUPPORT_H

#include <QString>
#include <QStringList>

// Shared support functions: texts in, texts out.
namespace spaceCommonSupport {

extern QStringList monthNames;
extern QStringList monthNamesGenitive;

void initMonthNames();

QString unloadBase(const QString &unloadPath, const QString &dumpPath, const QString &server,
                   const QString &user, const QString &password, const QString &mode,
                   const QString &autoUnload, bool uniqueName, bool keepExisting);

} // namespace spaceCommonSupport

#endif // COMMONSUPPORT_H
