/*
 * Makes a chosen step of the main connection's saving fail, in a way that suits the database in
 * use. Call prepare() first, then arm() with a point and a number of commits to let pass; the
 * program's own statements set off the fault, happened() tells whether it came, and disarm()
 * withdraws it. With QSQLITE a second connection takes a lock from inside a trace callback.
 * Otherwise a relay thread passes the traffic on and cuts the connection. Firing clears the armed
 * point, so a further fault needs another arm().
 */
#include "savefault.h"

#include "QGUIExtender.h"
#include "othercopy.h"

#include <QSqlDriver>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <list>
#include <memory>
#include <thread>

namespace SaveFault {

namespace {

const int noPoint = -1;

bool onFile()
{
    return mainDatabase.driverName() == QLatin1String("QSQLITE");
}

// On a file the fault is another program's connection taking its lock as the main connection
// starts a statement: SQLite tells each statement's start and each commit.
struct FileFault
{
    sqlite3 *holder = nullptr;
    int point = noPoint;
    // The commit hook counts this down; zero or less means that the commits to let pass are
    // through.
    int commitsToCome = 0;
    bool happened = false;
};

FileFault &fileFault()
{
    static FileFault fault;
    return fault;
}

sqlite3 *mainHandle()
{
    // The driver's QVariant holds a sqlite3 pointer, and constData() points at that pointer, hence
    // the extra dereference. The result is valid while mainDatabase stays open.
    return *static_cast<sqlite3 *const *>(mainDatabase.driver()->handle().constData());
}

int noteCommit(void *)
{
    --fileFault().commitsToCome;
    // Zero lets the commit go on; any other value would turn it into a rollback.
    return 0;
}

// SQLite calls this as a statement starts, before it does its work, so a lock taken here already
// stands in that statement's way. With arm(AfterCommit, 1) the COMMIT starts with the count at 1,
// the commit hook lowers it to 0, and the next statement finds the file locked.
int takeFileAtStatement(unsigned type, void *, void *statement, void *)
{
    FileFault &fault = fileFault();
    if (type != SQLITE_TRACE_STMT || fault.point == noPoint)
        return 0;
    const QByteArray sql
        = QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).trimmed().toUpper();
    // The lock decides what is refused. BEGIN IMMEDIATE keeps other writers out; the open read
    // leaves a writer its changes but, with a rollback journal, blocks its COMMIT; BEGIN EXCLUSIVE
    // with such a journal keeps readers out too.
    const char *hold = nullptr;
    if (fault.point == BeforeCommit && sql.startsWith("BEGIN"))
        hold = "BEGIN IMMEDIATE";
    else if (fault.point == AtCommit && sql == "COMMIT")
        hold = "BEGIN; SELECT count(*) FROM sqlite_master";
    else if (fault.point == AfterCommit && fault.commitsToCome <= 0)
        hold = "BEGIN EXCLUSIVE";
    else if (fault.point == AtNextWrite && fault.commitsToCome <= 0 && sql.startsWith("BEGIN"))
        hold = "BEGIN IMMEDIATE";
    if (hold) {
        fault.point = noPoint;
        // Stays false when the lock could not be taken, so happened() reports a real fault and not
        // just a reached point.
        fault.happened = sqlite3_exec(fault.holder, hold, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    return 0;
}

bool prepareFile()
{
    // A commit or read the file refuses fails after this wait.
    if (!OtherCopy::setMainLockWait(300))
        return false;
    FileFault &fault = fileFault();
    // Closing the old holder also ends a transaction it still has open, and with it the lock.
    if (fault.holder)
        sqlite3_close(fault.holder);
    fault = FileFault();
    if (sqlite3_open_v2(mainDatabase.databaseName().toUtf8().constData(), &fault.holder,
                        SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        return false;
    // The hooks belong to this one handle: after mainDatabase is reopened, prepare() has to run
    // again.
    sqlite3_commit_hook(mainHandle(), &noteCommit, nullptr);
    return sqlite3_trace_v2(mainHandle(), SQLITE_TRACE_STMT, &takeFileAtStatement, nullptr)
        == SQLITE_OK;
}

// On a server the main connection goes through a relay on the loopback interface, which reads
// the program's statements and drops the connection at the armed point.
class Relay
{
public:
    ~Relay()
    {
        // The thread sees the flag within one poll timeout of 50 ms. It must be joined before the
        // listener is closed, since it still uses that socket.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }

    bool start(quint16 serverPort)
    {
        // A later call keeps the running relay and its first server port. By then mainDatabase
        // carries the relay's own port, and taking that over would make the relay connect to
        // itself.
        if (m_listener >= 0)
            return true;
        m_serverPort = serverPort;
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        // Port 0 lets the system choose a free one; getsockname() then tells which.
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (m_listener < 0
            || bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(m_listener, 8) != 0
            || getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    quint16 port() const { return m_port; }

    // Atomic because the test's thread sets these while the relay thread reads and changes them.
    std::atomic<int> point { noPoint };
    std::atomic<int> commitsToCome { 0 };
    std::atomic<bool> happened { false };

private:
    struct Session
    {
        int client = -1;
        int server = -1;
        // Bytes received but not yet forming a whole message.
        QByteArray fromClient;
        bool started = false;
        // Set once the last commit to let pass was forwarded; the client's next message then
        // brings the fault.
        bool committed = false;
        // The server's next bytes are withheld and the connection is cut instead.
        bool awaitingCommitAnswer = false;
        bool dropped = false;
    };

    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    static bool sendAll(int socket, const char *data, qsizetype size)
    {
        while (size > 0) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return instead of a SIGPIPE that would end the test program.
            const ssize_t sent = send(socket, data, size_t(size), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= sent;
        }
        return true;
    }

    void drop(Session &session)
    {
        close(session.client);
        close(session.server);
        // Only marked here: run() is still walking the list and removes the session afterwards.
        session.dropped = true;
    }

    void fault(Session &session)
    {
        point = noPoint;
        // Set before the sockets close, so that happened() is already true when the program
        // notices the lost connection.
        happened = true;
        drop(session);
    }

    // The program's messages, each whole: the startup ones carry no type byte.
    void readClient(Session &session)
    {
        QByteArray &data = session.fromClient;
        while (!session.dropped) {
            qsizetype size;
            if (!session.started) {
                if (data.size() < 8)
                    return;
                size = qFromBigEndian<quint32>(data.constData());
                // The requests for encryption are answered before the startup message.
                const quint32 code = qFromBigEndian<quint32>(data.constData() + 4);
                if (data.size() < size)
                    return;
                session.started = code != 80877103 && code != 80877104;
            } else {
                if (data.size() < 5)
                    return;
                // The length field counts itself but not the type byte before it.
                size = 1 + qFromBigEndian<quint32>(data.constData() + 1);
                if (data.size() < size)
                    return;
            }
            const QByteArray message = data.left(size);
            data.remove(0, size);
            // A simple query is the type byte, four length bytes, the text and a zero byte. For
            // "COMMIT" the length field is 11 and size is 12, so mid(5, 6) gives the text. Other
            // message types leave the statement empty.
            const QByteArray statement = session.started && message.at(0) == 'Q'
                ? message.mid(5, size - 6).trimmed().toUpper()
                : QByteArray();
            const int armed = point;
            if (armed == AfterCommit && (session.committed || commitsToCome <= 0))
                return fault(session);
            const bool write = statement.startsWith("INSERT") || statement.startsWith("UPDATE")
                || statement.startsWith("DELETE");
            // The write is not forwarded, so the server never receives it.
            if (write && (armed == BeforeCommit || (armed == AtNextWrite && commitsToCome <= 0)))
                return fault(session);
            if (armed == AtRelease && statement.startsWith("RELEASE"))
                return fault(session);
            if (!sendAll(session.server, message.constData(), message.size()))
                return drop(session);
            // The COMMIT has already gone to the server. With AtCommit the program therefore loses
            // the connection without learning the outcome. With arm(AtNextWrite, 1) a first INSERT
            // passes, this COMMIT brings the count to 0, and the next INSERT is cut off.
            if (statement == "COMMIT") {
                session.awaitingCommitAnswer = armed == AtCommit;
                session.committed = armed == AfterCommit && --commitsToCome <= 0;
                if (armed == AtNextWrite)
                    --commitsToCome;
            }
        }
    }

    void run()
    {
        std::list<Session> sessions;
        while (!m_stop) {
            std::vector<pollfd> watched { { m_listener, POLLIN, 0 } };
            for (const Session &session : sessions) {
                watched.push_back({ session.client, POLLIN, 0 });
                watched.push_back({ session.server, POLLIN, 0 });
            }
            if (poll(watched.data(), watched.size(), 50) <= 0)
                continue;
            // Entry 0 is the listener; then come two entries per session, client before server, in
            // list order. The list must not change until the loop below is done.
            std::size_t index = 1;
            char buffer[65536];
            for (Session &session : sessions) {
                const short fromClient = watched.at(index++).revents;
                const short fromServer = watched.at(index++).revents;
                if (fromServer && !session.dropped) {
                    const ssize_t read = recv(session.server, buffer, sizeof buffer, 0);
                    if (read <= 0)
                        drop(session);
                    else if (session.awaitingCommitAnswer)
                        fault(session);
                    else if (!sendAll(session.client, buffer, read))
                        drop(session);
                }
                if (fromClient && !session.dropped) {
                    const ssize_t read = recv(session.client, buffer, sizeof buffer, 0);
                    if (read <= 0) {
                        drop(session);
                    } else {
                        session.fromClient.append(buffer, int(read));
                        readClient(session);
                    }
                }
            }
            sessions.remove_if([](const Session &session) { return session.dropped; });
            if (watched.front().revents & POLLIN)
                accept(sessions);
        }
        for (Session &session : sessions)
            drop(session);
    }

    void accept(std::list<Session> &sessions)
    {
        Session session;
        session.client = ::accept(m_listener, nullptr, nullptr);
        session.server = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in server = loopback(m_serverPort);
        if (session.client < 0 || session.server < 0
            || connect(session.server, reinterpret_cast<const sockaddr *>(&server), sizeof server)
                != 0) {
            // Closes whichever end was opened; the session never enters the list.
            drop(session);
            return;
        }
        sessions.push_back(session);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    quint16 m_serverPort = 0;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

Relay &relay()
{
    static Relay relay;
    return relay;
}

bool prepareServer()
{
    // Without a port in the connection PGPORT decides; if that is unset too, the value is 0 and
    // preparing fails.
    const int serverPort
        = mainDatabase.port() > 0 ? mainDatabase.port() : qEnvironmentVariableIntValue("PGPORT");
    if (serverPort <= 0 || !relay().start(quint16(serverPort)))
        return false;
    // Disarmed first, so that a point left from before cannot cut the reconnection below.
    relay().point = noPoint;
    mainDatabase.close();
    mainDatabase.setHostName(QStringLiteral("127.0.0.1"));
    mainDatabase.setPort(relay().port());
    return mainDatabase.open();
}

} // namespace

bool prepare()
{
    return onFile() ? prepareFile() : prepareServer();
}

bool arm(Point point, int commits)
{
    if (onFile()) {
        FileFault &fault = fileFault();
        fault.point = point;
        fault.commitsToCome = commits;
        fault.happened = false;
        // AtRelease has no lock to go with it on a file, so arming it there reports false.
        return fault.holder != nullptr && point != AtRelease;
    }
    relay().happened = false;
    relay().commitsToCome = commits;
    // Set last: the relay thread acts as soon as it sees the point, and the count must be in place
    // by then.
    relay().point = point;
    return true;
}

bool happened()
{
    return onFile() ? fileFault().happened : relay().happened.load();
}

void disarm()
{
    if (onFile()) {
        FileFault &fault = fileFault();
        fault.point = noPoint;
        // Autocommit is off while the holder is inside its transaction; rolling back releases the
        // file for the main connection.
        if (fault.holder && !sqlite3_get_autocommit(fault.holder))
            sqlite3_exec(fault.holder, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    relay().point = noPoint;
}

} // namespace SaveFault
