#ifndef OWNERSQL_H
#define OWNERSQL_H

#include "decimaltext.h"

#include <QString>

// SQL pieces shared by the owners' panels.
namespace OwnerSql {

// A code spliced into SQL as a number: the code when it is a whole number, else NULL.
QString key(const QString &code);
// A code spliced into SQL as a quoted literal; NULL unless it is a whole number.
QString quotedKey(const QString &code);
// The premises of an account of the alias: house, flat and room codes joined with ",", an
// empty text for a missing code. Several accounts may share one premises.
QString premisesText(const QString &alias);
// The expression right-aligned in 50 blanks, so that numbers sort by their value.
QString padded(const QString &expression);
// A nullable text column of the alias padded for sorting, an empty text for NULL.
QString paddedColumn(const QString &column);
// "Name (dd.MM.yyyy)" of a person of the housing register; "NIL" for a missing name.
QString personText(const QString &alias);
// The part of personText after the name: " (dd.MM.yyyy)", empty without a birth date.
QString birthDateSuffix(const QString &alias);
// The name part of a person's text: without the shown birth date (as personText shows it) at
// its end; a name may hold parentheses of its own.
QString personName(const QString &shownText, const QString &birthDate);

// What tells an owner's row apart from another of his name: his birth date where the register
// holds it and his premises, "dd.MM.yyyy, кв. 5, комн. 1"; premises is the flat followed by
// ", комн. " and the room, as the rolls show it.
QString ownerDistinction(const QString &birthDate, const QString &premises);
// The same of the aliases of a person and of the ownership's account, in SQL.
QString ownerDistinctionSql(const QString &personAlias, const QString &accountAlias);

// The ISO dates SQLite hands over, as the fields and tables show them ("dd.MM.yyyy").
QString shownDate(const QString &text);
// An owner's share of the area, numerator × area ÷ denominator, exactly; "0" unless the
// denominator is above 0.
DecimalText shareArea(const QString &numerator, const QString &denominator, const QString &area);
// A decimal text with a decimal comma.
QString commaDecimal(QString text);

} // namespace OwnerSql

#endif // OWNERSQL_H
