#ifndef RUSSIANFULLNAME_H
#define RUSSIANFULLNAME_H

#include <QString>
#include <QStringList>

// A full name held in one text: surname, given name and patronymic, or the surname with
// initials ("Иванов И.П."). Endings are recognised in lower case only.

// Always three texts: surname, given name (or its initial), patronymic (or its initial).
QStringList splitFullName(const QString &fullName);

// 1 male, 0 female, -1 undetermined: by the patronymic when it is more than an initial,
// else by the surname.
int personSex(const QString &fullName);

// The surname in the accusative with the initials: "Петрова И. С." or "И. С. Петрова".
QString shortNameAccusative(const QString &fullName, bool initialsFirst);

// How many one-character positions of text equal ch.
int countChar(const QString &text, const QString &ch);

#endif // RUSSIANFULLNAME_H
