/*
 * Times pieces of work on the main database beside a floor, the least they could reasonably cost,
 * and prints the medians and their ratio. A statement trace collects what the work ran, and the
 * reads among it are replayed to get a floor; other figures bring a floor function of their own or
 * measure peak memory instead. Results gather in one list in the order they were added, so a part
 * has to be added right after its figure, and the report comes last.
 */
#include "benchsupport.h"

#include "QGUIExtender.h"
#include "peakmemory.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <sqlite3.h>

namespace {

// SQLite calls this as a statement starts; context is the statements list that the StatementTrace
// constructor registered.
int traceStatement(unsigned int, void *context, void *statement, void *)
{
    // The expanded text is allocated by SQLite and must go back through sqlite3_free; it is null
    // when memory runs out or the text exceeds SQLite's length limit, and such a statement goes
    // unrecorded.
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql) {
        static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

bool isReading(const QString &statement)
{
    const QString start = statement.trimmed().left(6).toUpper();
    return start == QLatin1String("SELECT") || start.startsWith(QLatin1String("WITH"));
}

// Takes its list by value because sorting reorders it. An even count gives the mean of the middle
// two in whole nanoseconds: 10, 20, 30, 50 gives 25.
qint64 median(QList<qint64> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

QString milliseconds(qint64 nanoseconds)
{
    return QString::number(double(nanoseconds) / 1e6, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

StatementTrace::StatementTrace()
{
    const QVariant handle = mainDatabase.driver()->handle();
    // The variant stores the connection pointer itself, so its data is a pointer to that pointer.
    // With another driver the handle stays null, nothing is recorded, and addTraced fails its
    // figure.
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.data());
    // SQLite keeps the address of statements, so this object must stay in place until the
    // destructor unregisters the callback.
    if (m_handle)
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, traceStatement, &statements);
}

StatementTrace::~StatementTrace()
{
    if (m_handle)
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}

qint64 readingTime(const QStringList &statements)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &statement : statements) {
        if (!isReading(statement))
            continue;
        QSqlQuery query(mainDatabase);
        query.setForwardOnly(true);
        query.exec(statement);
        // A statement that fails to run has no columns and no rows, so it adds only its failed
        // attempt to the time.
        const int columns = query.record().count();
        while (query.next()) {
            for (int column = 0; column < columns; ++column)
                query.value(column);
        }
    }
    return timer.nsecsElapsed();
}

BenchTable::BenchTable(int runs)
    : m_runs(runs)
{ }

void BenchTable::addTraced(const QString &name, const QString &floorName, double target,
                           const std::function<void()> &work)
{
    Figure figure { name, floorName, target, {}, {}, false, {} };
    measure(figure, [&work](qint64 *workTime, qint64 *floorTime) {
        QStringList statements;
        QElapsedTimer timer;
        {
            // The inner scope ends the trace before readingTime runs, so the replayed reads are
            // not recorded as well.
            StatementTrace trace;
            timer.start();
            work();
            *workTime = timer.nsecsElapsed();
            statements = trace.statements;
        }
        *floorTime = readingTime(statements);
        // Work that ran no statement has no floor to compare with, so the run counts as failed.
        return !statements.isEmpty();
    });
}

void BenchTable::add(const QString &name, const QString &floorName, double target,
                     const std::function<bool()> &work, const std::function<bool()> &floor)
{
    Figure figure { name, floorName, target, {}, {}, false, {} };
    measure(figure, [&](qint64 *workTime, qint64 *floorTime) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return false;
        *workTime = timer.nsecsElapsed();
        timer.start();
        // A floor that fails (LibreOffice giving up on a file) leaves the work's own time.
        *floorTime = floor() ? timer.nsecsElapsed() : -1;
        return true;
    });
}

void BenchTable::addPart(const QString &name, const QList<qint64> &times, int pages)
{
    if (m_figures.isEmpty() || m_figures.last().failed)
        return;
    // Keeps the last m_runs times, dropping the untimed first run: with 5 runs the work has noted
    // 6 times, and mid(1) leaves 5. With one run there is no extra time and nothing is dropped.
    const qint64 time = median(times.mid(qMax(0, times.size() - m_runs)));
    QString line = QStringLiteral("of which %1 %2").arg(name, milliseconds(time));
    if (pages > 0)
        line
            += QStringLiteral("; %1 pages, %2 per page").arg(pages).arg(milliseconds(time / pages));
    m_figures.last().parts << line;
}

void BenchTable::addPeakMemory(const QString &name, const std::function<bool()> &work)
{
    QTextStream(stderr) << name << " ..." << Qt::endl;
    Figure figure { name, QString(), 0, {}, {}, false, {} };
    PeakMemory peak;
    figure.failed = !peak.restart();
    figure.heldKb = peak.heldKb();
    if (!figure.failed && work())
        figure.peakKb = peak.aboveHeldKb();
    // The peak stays at -1 when the restart failed or work gave false, so this one test covers
    // both.
    figure.failed = figure.peakKb < 0;
    m_figures << figure;
}

void BenchTable::measure(Figure figure, const std::function<bool(qint64 *, qint64 *)> &run)
{
    QTextStream(stderr) << figure.name << " ..." << Qt::endl;
    qint64 workTime = 0;
    qint64 floorTime = 0;
    if (m_runs > 1 && !run(&workTime, &floorTime))
        figure.failed = true;
    // A failed run stops the loop, but the figure is still stored, so that the report can show it
    // as failed.
    for (int i = 0; i < m_runs && !figure.failed; ++i) {
        if (run(&workTime, &floorTime)) {
            figure.work << workTime;
            figure.floor << floorTime;
        } else {
            figure.failed = true;
        }
    }
    m_figures << figure;
}

bool BenchTable::report() const
{
    QTextStream out(stdout);
    bool allRan = true;
    out << "Medians of " << m_runs << (m_runs == 1 ? " run" : " runs") << Qt::endl;
    for (const Figure &figure : m_figures) {
        out << figure.name << Qt::endl;
        if (figure.failed) {
            out << "    FAILED" << Qt::endl;
            allRan = false;
            continue;
        }
        // Memory figures have no work or floor times and must leave the loop before the medians.
        // Whole megabytes are rounded down: 2047 KB shows as 1 MB.
        if (figure.peakKb >= 0) {
            out << "    " << figure.peakKb / 1024 << " MB at the peak, above the "
                << figure.heldKb / 1024 << " MB held before" << Qt::endl;
            continue;
        }
        const qint64 work = median(figure.work);
        // One failed floor among the timed runs discards the floor for the whole figure, since -1
        // would distort its median.
        if (figure.floor.contains(-1)) {
            out << "    " << milliseconds(work) << "; " << figure.floorName << " FAILED"
                << Qt::endl;
            for (const QString &part : figure.parts)
                out << "        " << part << Qt::endl;
            allRan = false;
            continue;
        }
        const qint64 floor = median(figure.floor);
        // Work of 30 ms over a floor of 10 ms gives 3.00, which meets a target of 5. A missed
        // target is only printed; it does not make the result false.
        const double ratio = floor > 0 ? double(work) / double(floor) : 0;
        out << "    " << milliseconds(work) << "; " << figure.floorName << ' '
            << milliseconds(floor) << "; ratio " << QString::number(ratio, 'f', 2) << " (target "
            << QString::number(figure.target) << ", " << (ratio <= figure.target ? "met" : "missed")
            << ')' << Qt::endl;
        for (const QString &part : figure.parts)
            out << "        " << part << Qt::endl;
    }
    return allRan;
}
