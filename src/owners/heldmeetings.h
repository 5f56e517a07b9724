#ifndef HELDMEETINGS_H
#define HELDMEETINGS_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QDate;
class QSqlError;

// The meetings already held, which a save of the owners must leave as they were held. A meeting
// is held once a vote is recorded for one of its items or once its date has come: a meeting held
// in person without a quorum records no votes. It keeps the owners it registered with their
// premises and shares, and the areas of its month of every ownership it names; once its
// protocol is drawn up, every person and ownership that its papers name, in whatever part, as
// they stood.
//
// Each function gives the first such meeting, as "№ 3 от 15.03.2024", or an empty text when
// there is none; it returns false, after reporting it, when the database cannot be read. The
// meetings it looks at stay held until the caller's transaction ends: another copy that is
// drawing up one of their protocols is read once it has, and one that would draws it up after
// the caller has saved.
namespace HeldMeetings {

// The values an ownership row of vt_owners is about to be saved with.
struct Ownership
{
    QString person;
    QString account;
    QString numerator;
    QString denominator;
    QString kind; // is_juristic
    QString uninhabited; // is_uninhabited
    QString date; // ownership_date as an SQL literal
    QString document; // ownership_document as an SQL literal
};

// What the papers of a meeting print of an ownership: whose it is, the premises, the share and
// the title of the right.
enum class PrintedField { Person, Premises, Share, Date, Document };

// Whether the stored column holds the value (an SQL literal), an empty one as well; never NULL.
QString sameValue(const QString &column, const QString &value);
// The meeting itself once its protocol is drawn up as its own tabs see it: the day of the
// protocol has passed and the program printed the whole protocol on that day or later
// (recordProtocolPrint). What it holds then, its owners registered and their votes among it, is
// what the protocol counts. Until then the operator registers the owners who took part, types
// the meeting up, however late, and makes every correction the print asks for. Elsewhere a
// protocol is drawn up once its day has passed, printed or not.
bool protocolledMeeting(const QString &meetingKey, QString *meeting);
// The same, read on the connection; false, with the error, when it cannot be read.
bool protocolledMeeting(const QString &meetingKey, QString *meeting, QSqlError *error,
                        const QSqlDatabase &db);
// The meeting whose owners registered, and whether each was present, are kept as its own tabs
// see it: its protocol is drawn up and can be printed, the owners taking part holding the
// house's area. While the print is refused for the area, the owners it lacks are registered.
bool attendanceProtocolled(const QString &meetingKey, QString *meeting);
// The same, read on the connection; false, with the error, when it cannot be read.
bool attendanceProtocolled(const QString &meetingKey, QString *meeting, QSqlError *error,
                           const QSqlDatabase &db);
// Records that the whole protocol of the meeting was printed today, on its day or later. False
// when it could not be written (said).
bool recordProtocolPrint(const QString &meetingKey);
// The refusal to change what the drawn-up protocol of the meeting holds: "Протокол собрания
// № 3 от 15.03.2024 уже составлен: " and the kept.
QString protocolKeptText(const QString &meeting, const QString &kept);
// The refusal of a change to a row that drawn-up protocols print: empty when `unchangedQuery`
// finds the stored row as it would be written, or `printedIn` names no such meeting; else
// protocolKeptText of `kept`. False when a read failed (said).
bool changeRefusal(const QString &unchangedQuery,
                   const std::function<bool(QString *meeting)> &printedIn, const QString &kept,
                   QString *refusal);
// Why the owners registered in the held meeting, and whether each was present, stay as they are.
QString attendanceKeptText(const QString &meeting);
// Why the agenda of the meeting, and the elections its items carry, stay as they are.
QString agendaKeptText(const QString &meeting);
// A meeting whose protocol is drawn up that the invited person takes part in: its papers name
// him, his representative, his document and the owner he stands for.
bool protocolledWithInvited(const QString &invitedKey, QString *meeting);
// The meeting of the agenda items, one meeting's, once its protocol is drawn up as its own tabs
// see it; read on the connection; false, with the error, when it cannot be read.
bool protocolledWithItems(const QStringList &itemKeys, QString *meeting, QSqlError *error,
                          const QSqlDatabase &db);
// A meeting whose protocol is drawn up that the firm takes part in: its papers name the firm as
// its initiator.
bool protocolledWithFirm(const QString &firmCode, QString *meeting);
// A meeting whose protocol is drawn up that prints the house-management contract: a firm of its
// house initiated it and the contract's period holds its date.
bool protocolledWithContract(const QString &contractCode, QString *meeting);
// A meeting whose protocol is drawn up that would print a contract of the house over the period
// from start to end.
bool protocolledWithinContract(const QString &houseCode, const QDate &start, const QDate &end,
                               QString *meeting);
// A held meeting that registered the ownership ownerKey and would count another person,
// premises, share, kind of owner or kind of premises with the values: its protocol sums the
// votes by the kinds.
bool countingOwnership(const QString &ownerKey, const Ownership &values, QString *meeting);
// A held meeting that names the ownership ownerKey, in whatever part, and reads the row's own
// area, the register holding none for the meeting's month, which the area would change.
bool countingOwnArea(const QString &ownerKey, const QString &area, QString *meeting);
// A meeting whose protocol is drawn up that names the person through an ownership of his, in
// whatever part: an owner registered, the holder of a role, or the owner a representative
// stands for. Its papers name him as he was named.
bool namingPerson(const QString &personCode, QString *meeting);
// A meeting whose protocol is drawn up that names the ownership ownerKey, in whatever part as
// above. Its papers print the ownership as it stood.
bool namingOwnership(const QString &ownerKey, QString *meeting);
// A meeting whose protocol is drawn up that names the ownership ownerKey and would print
// otherwise with the values; *changed is the first of the printed values that differs.
bool printingOwnership(const QString &ownerKey, const Ownership &values, QString *meeting,
                       PrintedField *changed);
// A held meeting of the house of the account that reads the register's areas of the current
// month, which is where a changed premises area is written.
bool readingAreasOfThisMonth(const QString &accountCode, QString *meeting);

} // namespace HeldMeetings

#endif // HELDMEETINGS_H
