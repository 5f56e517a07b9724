#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// Records the statements SQLite starts on the main database while it lives, with their bound
// values written in.
class StatementTrace
{
public:
    StatementTrace();
    ~StatementTrace();

    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    QStringList statements;

private:
    sqlite3 *m_handle = nullptr;
};

// The time in nanoseconds the main database takes to run the reading statements among these
// and hand over every value of every row.
qint64 readingTime(const QStringList &statements);

// Figures of the work measured, each the median of several runs beside the median of its floor.
class BenchTable
{
public:
    explicit BenchTable(int runs);

    // Times work; its floor is the time the database takes for the reads the work ran.
    void addTraced(const QString &name, const QString &floorName, double target,
                   const std::function<void()> &work);
    // Times work and floor; work giving false ends the figure, a floor giving false leaves the
    // work's times to be written beside the failure.
    void add(const QString &name, const QString &floorName, double target,
             const std::function<bool()> &work, const std::function<bool()> &floor);
    // Adds to the last figure the median of one of its parts, timed by the work itself once per
    // run (untimed first run included); with pages, also its share per page.
    void addPart(const QString &name, const QList<qint64> &times, int pages = 0);
    // Measures in one run the memory work takes at its peak beyond what the program held before
    // it (resident, in MB); work giving false fails the figure.
    void addPeakMemory(const QString &name, const std::function<bool()> &work);
    // Writes the table to the standard output; false when some figure failed.
    bool report() const;

private:
    struct Figure
    {
        QString name;
        QString floorName;
        double target = 0; // the ratio of work to floor to stay within
        QList<qint64> work;
        QList<qint64> floor;
        bool failed = false;
        QStringList parts; // lines written under the figure
        qint64 peakKb = -1; // for a memory figure: its peak above heldKb
        qint64 heldKb = 0;
    };

    // Runs measure (which gives the two times of one run, or false) a first time untimed when
    // there are several runs, so that caches are warm for every timed run.
    void measure(Figure figure, const std::function<bool(qint64 *, qint64 *)> &run);

    const int m_runs;
    QList<Figure> m_figures;
};

#endif // BENCHSUPPORT_H
