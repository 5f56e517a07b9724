/*
 * Registers a list of owners as present participants of one meeting, inside a single transaction
 * that either stores them all or stores nothing. The transaction first holds the meeting's row,
 * then checks that the meeting still exists and that its attendance may still change, and only
 * then reads who already takes part. That set filters the given keys, and it grows as owners are
 * handled. Outcomes are gathered in a local record, from which the caller's result is filled once
 * the transaction has ended.
 */
#include "meetingowners.h"

#include "globals.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "transactions.h"

#include <QSet>
#include <QSqlQuery>

namespace MeetingOwners {

namespace {

// Owners' rows of the meeting; roles and invitations of the same persons are not.
QString ownerRows(const QString &meetingKey)
{
    // The comparison relies on the owner types being numbered above Invited; a new type numbered
    // higher would count as an owner here.
    return QStringLiteral("FROM %1VT_meeting_participants WHERE meeting_key = %2 AND "
                          "participant_type > %3")
        .arg(schemaPrefix, meetingKey, QString::number(ParticipantType::Invited));
}

bool readOwners(const QString &meetingKey, QSet<QString> *owners, QSqlError *error,
                const QSqlDatabase &db)
{
    QSqlQuery query(liveDatabase(db));
    if (!query.exec(QStringLiteral("SELECT owner_key ") + ownerRows(meetingKey))) {
        *error = query.lastError();
        return false;
    }
    while (query.next())
        owners->insert(query.value(0).toString());
    return true;
}

} // namespace

bool add(const QString &meetingKey, const QStringList &ownerKeys, Addition *result,
         QSqlError *error, const std::function<bool(int done)> &progress, const QSqlDatabase &db)
{
    *result = Addition();
    // The meeting's key and the owners' enter the statements as numbers.
    if (!isIntegerKey(meetingKey))
        return false;
    Addition addition;
    const bool committed = runTransaction(
        [&]() {
            // The hold comes before the existence check, so a meeting found below cannot be
            // deleted until the transaction ends.
            if (!lockRowForSharing(schemaPrefix + QStringLiteral("VT_meetings"),
                                   QStringLiteral("meeting_key"), meetingKey, error, db))
                return false;
            QSqlQuery meeting(liveDatabase(db));
            if (!meeting.exec(QStringLiteral("SELECT meeting_key FROM %1VT_meetings WHERE "
                                             "meeting_key = %2")
                                  .arg(schemaPrefix, meetingKey))) {
                *error = meeting.lastError();
                return false;
            }
            if (!meeting.next()) {
                addition.meetingGone = true;
                return false;
            }
            // The owners its protocol counted are those registered when it was drawn up.
            if (!HeldMeetings::attendanceProtocolled(meetingKey, &addition.drawnUp, error, db)
                || !addition.drawnUp.isEmpty())
                return false;
            QSet<QString> takingPart;
            if (!readOwners(meetingKey, &takingPart, error, db))
                return false;
            int done = 0;
            for (const QString &owner : ownerKeys) {
                // The count passed is of owners already handled, skipped ones included: three keys
                // give 0, 1, 2 here and 3 in the closing call, which can still cancel everything.
                if (progress && !progress(done++))
                    return false;
                // A key that is not an integer is passed over silently and appears in neither list
                // of the result.
                if (!isIntegerKey(owner) || takingPart.contains(owner))
                    continue;
                const auto insert = [&](const QString &key) {
                    return QStringLiteral("INSERT INTO %5VT_meeting_participants "
                                          "(participant_key, meeting_key, participant_type, "
                                          "owner_key, invited_key, reason, self, comment) "
                                          "VALUES (%1, %2, %4, %3, NULL, NULL, 1, '')")
                        .arg(key, meetingKey, owner, QString::number(ParticipantType::OwnerPresent),
                             schemaPrefix);
                };
                const auto registered = [&](bool *stored, QSqlError *failure) {
                    QSqlQuery query(liveDatabase(db));
                    if (!query.exec(QStringLiteral("SELECT participant_key ")
                                    + ownerRows(meetingKey) + QStringLiteral(" AND owner_key = ")
                                    + owner)) {
                        *failure = query.lastError();
                        return false;
                    }
                    *stored = query.next();
                    return true;
                };
                bool meanwhile = false;
                // A false return with meanwhile set is not a failure: the owner already has a row,
                // so the loop goes on.
                if (insertWithNewKey(largestKeyStatement(participantKeys()), insert, registered,
                                     &meanwhile, error, db))
                    addition.added << owner;
                else if (meanwhile)
                    addition.registeredMeanwhile << owner;
                else
                    return false;
                // Keeps a key repeated in ownerKeys from being inserted twice: of 7, 9, 7 the
                // second 7 is skipped.
                takingPart.insert(owner);
            }
            return !progress || progress(done);
        },
        error, db);
    // The lists are handed over only after a commit, since a rollback undoes the rows they name.
    if (committed)
        *result = addition;
    // These two are set on paths that return false, so they are copied whatever the outcome; they
    // tell the caller why nothing was added when error stays empty.
    result->meetingGone = addition.meetingGone;
    result->drawnUp = addition.drawnUp;
    return committed;
}

} // namespace MeetingOwners
