#ifndef OWNERSFIXTURE_H
#define OWNERSFIXTURE_H

#include <QDialogButtonBox>
#include <QObject>
#include <QString>
#include <QStringList>

class DialogWatcher;
class PanelTenants;

// Two houses of the housing register for the owners' tests. House 1: flat 2 with the accounts
// 101 and 104 (one premises, register area 44), flat 10 (102, two living owners, area 50),
// flat 12 room 2 (103, a person who is no owner, area 20.5). House 2: flat 5 room 1 (201, area
// 30.25), an account of the whole house (202, house area 500), flat 7 with area 0 (203); each
// with one living owner. Owners are entered by each test.
namespace OwnersFixture {

QString registerSql();
// A fresh main database with the register above and extraSql run after it.
void createDatabase(const QString &extraSql = QString());
// The head of an insert into vt_owners with every column, up to VALUES.
QString ownersInsert();
// No transaction is left open and no database error window is shown.
bool leftClean();
// Every row of a statement, its columns joined with "|".
QStringList rows(const QString &statement);
// Shows the panel active and waits for its deferred initialisation.
bool ready(PanelTenants *panel);
// Chooses the house and the premises as the user does.
void choosePremises(PanelTenants *panel, const QString &house, const QString &account);
// Fills what a new owner needs beside the premises and the person.
void fillOwner(PanelTenants *panel, const QString &numerator, const QString &denominator,
               const QString &area, const QString &date);
// Presses Ok, the first question answered so: the depth of the transactions open while it was
// asked, -1 when none was.
int okAnswering(PanelTenants *panel, DialogWatcher *dialogs,
                QDialogButtonBox::StandardButton answer);

// Owner 1 holds 4/7 of flat 2 (44 m²) and takes part in meeting 1 of house 1, held in person
// on the date, with one item: the participant is "type, owner key, invited key". Invited person
// 1 represents owner 1.
QString ownerInMeetingSql(const QString &meetingDate, const QString &protocolDate,
                          const QString &participant);
// The refusal to change an ownership that the drawn-up protocol of the meeting prints.
QString printedKeptText(const QString &meeting);
// The refusal to change who owns, the premises, the share or the kinds of an ownership that the
// held meeting registered.
QString countedKeptText(const QString &meeting);
// The refusal to change the name of an owner that the drawn-up protocol of the meeting names.
QString nameKeptText(const QString &meeting);
// The ISO date so many days from today.
QString isoDay(int daysFromToday);

// The header row of an extract of the state register with the columns the loading reads.
QStringList extractHeader();
// A row of the extract under its header row: a natural person's share of 1/denominator of
// flat 12.
QStringList extractRow(const QString &number, const QString &denominator);
// The listing's line of such a row read as the shown-th, from the row-th row of the extract.
QString extractLine(int shown, int row, const QString &number, const QString &flat,
                    const QString &denominator, const QString &quotient);

// A register of several hundred rows as a management company keeps it: the extract's columns
// with an abbreviated end column, a remark, the owner's status, a phone and the day of the
// registration; current owners of every sort, former owners marked in each way beside their
// successors, and ends that cannot be placed. rows holds the header row first; for each data
// row, right is its right as the listing shows it (the end, remark and status said after it) and
// listed its share, "ended", or why it is not read; unread names the columns not read.
struct CompanyRegister
{
    QList<QStringList> rows;
    QStringList right;
    QStringList listed;
    QStringList unread;
};
CompanyRegister companyRegister();

} // namespace OwnersFixture

// A test of the owners' editing: each test function starts on a fresh database of the register
// above and must leave no transaction open and no error window shown.
class OwnersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
};

#endif // OWNERSFIXTURE_H
