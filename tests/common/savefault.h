#ifndef SAVEFAULT_H
#define SAVEFAULT_H

#include <QString>

// The main database lost at a point around the commit of a save, the one next pressed: a
// database file taken by another program, whose words say that the database is busy; a server
// connection, which goes through a relay on the loopback interface that drops it.
namespace SaveFault {

enum Point {
    // File: taken for writing as the save begins its transaction. Server: lost at the save's
    // first write, inside its transaction.
    BeforeCommit,
    // File: read by another program as the save commits, which the commit waits on in vain.
    // Server: lost once the server committed, before its answer came.
    AtCommit,
    // File: taken against reading once the save committed. Server: lost at the first statement
    // after the commit.
    AfterCommit,
    // File: taken for writing as the first transaction after the armed commits begins. Server:
    // lost at the first write after those commits.
    AtNextWrite,
    // Server: lost at the first release of a savepoint, an inner level's commit. A file is taken
    // for writing at the outer level's start: it has no such point.
    AtRelease,
};

// Readies the main connection, a file or a server one: on a server it is opened again through
// the relay, for good.
bool prepare();
// The fault comes at the point of the save pressed next, once; after the commit, after as many
// commits as the press makes: none, at the next statement.
bool arm(Point point, int commits = 1);
// Whether the fault came since it was armed.
bool happened();
// The file is let go, the relay passes everything: the database answers again.
void disarm();

} // namespace SaveFault

#endif // SAVEFAULT_H
