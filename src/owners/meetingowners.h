#ifndef MEETINGOWNERS_H
#define MEETINGOWNERS_H

#include "QGUIExtender.h"

#include <QSqlError>
#include <QStringList>

#include <functional>

// Registers owners of a house's register in a meeting as present owners, each owner once.
namespace MeetingOwners {

struct Addition
{
    QStringList added; // the owners registered by this addition, in the given order
    QStringList registeredMeanwhile; // registered by another copy while this one added
    bool meetingGone = false; // another copy deleted the meeting: nothing added
    QString drawnUp; // the meeting whose protocol is drawn up, "№ 3 от 15.03.2024": nothing added
};

// Adds the owners of ownerKeys that do not take part in the meeting as owners yet, in one
// transaction on the connection: all of them or none. The meeting's owners are read once; an
// owner that another copy registers meanwhile is refused by the database's unique index, left
// out and listed in the result. progress(done) follows each owner; when it returns false the
// addition stops and nothing is added (false with no error). The meeting's row is held while
// the owners go in, so a deletion waits; a meeting deleted before gives false with meetingGone,
// one whose protocol is drawn up false with drawnUp.
// False with *error on a failure.
bool add(const QString &meetingKey, const QStringList &ownerKeys, Addition *result,
         QSqlError *error, const std::function<bool(int done)> &progress = {},
         const QSqlDatabase &db = mainDatabase);

} // namespace MeetingOwners

#endif // MEETINGOWNERS_H
