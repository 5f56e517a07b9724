#ifndef AREAS_H
#define AREAS_H

#include <QSqlError>
#include <QString>

#include <optional>

// Areas of the housing register, kept by period: a row holds its value from its year and month
// on, until a later row. A period is the text year × 100 + month ("201906"); an empty period is
// the clock's current month. An area that cannot be found is an empty text; a read that failed
// gives none at all, after the database-error report (which says a lost connection in words and
// opens it again).

// The area of a room (with flat and room), of a flat or room alone, or of the house (neither).
std::optional<QString> premisesArea(const QString &houseCode, const QString &flatCode,
                                    const QString &roomCode, const QString &period);
// The sum of the areas of the house's premises, each distinct premises once; the reads stop at
// the first that fails.
std::optional<QString> houseArea(const QString &houseCode, const QString &period);
// The area of a personal account: its premises', or its own when the account is divided.
std::optional<QString> accountArea(const QString &accountCode, const QString &period);

// Whether the register marks the premises of a personal account (its room, else its flat)
// non-residential in the period; false where it holds no mark.
std::optional<bool> accountNonResidential(const QString &accountCode, const QString &period);

// Record an area for the clock's current month: the month's row is changed, or a new row is
// written from the latest earlier one. False when a statement fails, with its failure in *error
// for the caller to report (none when there was nothing to record the area on); nothing is
// reported here. A premises' non-residential mark is written when given, else the one the
// register holds is kept.
bool saveRoomArea(const QString &area, const QString &roomCode,
                  const std::optional<int> &nonResidential, QSqlError *error);
bool saveHouseArea(const QString &area, const QString &houseCode, QSqlError *error);

#endif // AREAS_H
