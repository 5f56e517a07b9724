/*
 * Builds the same five documents twice, once from each database, and compares them line by line as
 * text. All the building happens in initTestCase, which keeps both results in memory; the tests
 * then only compare the two maps, one document to a run. The titles of any message boxes are kept
 * as one more entry, so a statement refused by one database alone shows as a difference too.
 */
#include "QGUIExtender.h"
#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "protocolreport.h"
#include "reestrreport.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QtTest>

// The documents of the demo database's held meeting built from SQLite and from a PostgreSQL
// copy of the same data: every sheet holds the same text, figures included.
class TestDocumentsOnBothDatabases : public QObject
{
    Q_OBJECT

private:
    // Keyed by document name, with the extra key "boxes"; filled once and only read afterwards.
    QMap<QString, QStringList> m_sqlite;
    QMap<QString, QStringList> m_server;

    // Each document's sheets, their rows as the report file holds them.
    static QMap<QString, QStringList> documents()
    {
        DialogWatcher boxes;
        // The folder has to outlive the reading of the reports below, so the texts are collected
        // before it goes out of scope.
        DocumentFolder folder;
        const QString item = selectText(
            QStringLiteral("SELECT min(item_key) FROM vt_meeting_items WHERE meeting_key = 1"));
        const QMap<QString, QString> paths {
            { QStringLiteral("register"), CreateReestrReport(QStringLiteral("1")) },
            { QStringLiteral("notice"),
              CreateMessageReport(QStringLiteral("1"), true, false, false, QString()) },
            { QStringLiteral("ballots"), CreateBulletinsReport(QStringLiteral("1")) },
            { QStringLiteral("voting results"), CreateVotesReport(QStringLiteral("1"), item) },
            { QStringLiteral("protocol"),
              CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false) },
        };
        QMap<QString, QStringList> texts;
        for (auto path = paths.cbegin(); path != paths.cend(); ++path) {
            QStringList &lines = texts[path.key()];
            const QStringList sheets = ReportFile::sheets(path.value());
            // The sheet's name goes in as a line of its own, so a renamed or reordered sheet fails
            // the comparison as well.
            for (const QString &sheet : sheets)
                lines << QStringLiteral("== ") + sheet << ReportFile::rows(path.value(), sheet);
        }
        // An error box would stand for a statement the database refused.
        boxes.poll();
        texts[QStringLiteral("boxes")] = boxes.titles();
        return texts;
    }

private slots:
    void initTestCase()
    {
        useDemoMeetings();
        m_sqlite = documents();
        TestDb::createMainOnServer(QString(), true);
        // Without this check, a main database still on SQLite would be compared with itself and
        // pass.
        QCOMPARE(mainDatabase.driverName(), QStringLiteral("QPSQL"));
        m_server = documents();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void sameText_data()
    {
        QTest::addColumn<QString>("document");
        for (const QString &document : m_sqlite.keys())
            QTest::newRow(qPrintable(document)) << document;
    }

    void sameText()
    {
        QFETCH(QString, document);
        // Two documents that both failed would be equally empty and compare equal, so each must
        // have more than five lines. The list of boxes is exempt, as it is empty when nothing went
        // wrong.
        if (document != QLatin1String("boxes"))
            QVERIFY(m_sqlite.value(document).size() > 5);
        QCOMPARE(m_server.value(document), m_sqlite.value(document));
    }
};

QTEST_MAIN(TestDocumentsOnBothDatabases)
#include "tst_documentsonbothdatabases.moc"
