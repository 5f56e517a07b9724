/*
 * Exercises what happens to item numbers, and to the participants' links to them, when an item is
 * removed or two links are swapped. Each test starts from the rows set up in init, makes its
 * changes through the main database, and then reads the result back through a separate connection,
 * so a check passes only on what was really committed. Transaction depth is checked after each
 * test, since the calls must work both on their own and nested in a caller's transaction.
 */
#include "meetingdata.h"
#include "testsupport.h"
#include "transactions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Meeting 1 has items 1..5 (keys 11..15); participants 1..4 are elected by items 2..5,
// participant 5 by none. Meeting 2 has a participant elected by its item 3.
class TestItemNumbering : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    // Passed to the calls under test to receive their error; its text is read only after a call
    // has returned false.
    QSqlError m_error;

    // What another connection sees: only committed data.
    QString committed(const QString &statement) const
    {
        return TestDb::committedValues(m_file, statement).join(QLatin1Char(','));
    }

    // Item keys in number order, and the links of participants 1..5.
    QString items()
    {
        return committed(
            "SELECT item_key FROM vt_meeting_items WHERE meeting_key = 1 ORDER BY item_number");
    }
    // Ordered by key, so a shift shows as changed numbers; items() is ordered by number and shows
    // only the sequence.
    QString itemNumbers()
    {
        return committed(
            "SELECT item_number FROM vt_meeting_items WHERE meeting_key = 1 ORDER BY item_key");
    }
    QString links()
    {
        return committed("SELECT election_in_current FROM vt_meeting_participants WHERE "
                         "meeting_key = 1 ORDER BY participant_key");
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("numbering.sqlite"));
        // election_in_current holds an item's number, not its key: participant 1 carries 2, which
        // means item 12. Renumbering items therefore has to rewrite the links as well, or they
        // would point at the wrong item. Participant 6 also carries 3, but in meeting 2, to catch
        // an update that forgets the meeting.
        TestDb::createMainFile(
            m_file,
            QStringLiteral(
                "INSERT INTO vt_meeting_items (item_key, meeting_key, item_number) VALUES "
                "(11, 1, 1), (12, 1, 2), (13, 1, 3), (14, 1, 4), (15, 1, 5), (21, 2, 3);"
                "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                "election_in_current) VALUES (1, 1, 2), (2, 1, 3), (3, 1, 4), (4, 1, 5), "
                "(5, 1, 0), (6, 2, 3);"));
    }

    void cleanup()
    {
        // Each begin in a test must have been matched by a commit or rollback, including on the
        // paths where a call fails.
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void removingAnItemInTheMiddle()
    {
        TestDb::exec("DELETE FROM vt_meeting_items WHERE item_key = 12");
        // With number 2 gone, items 3, 4 and 5 become 2, 3 and 4, and links to them follow. The
        // link to the removed item becomes 1000, while 0, no link, stays as it is.
        QVERIFY(closeItemNumberGap(2, "1", &m_error));
        QCOMPARE(items(), QStringLiteral("11,13,14,15"));
        QCOMPARE(itemNumbers(), QStringLiteral("1,2,3,4"));
        QCOMPARE(links(), QStringLiteral("1000,2,3,4,0"));
        // 200 is the swap value that swappingLinks also uses; no participant may be left on it.
        QCOMPARE(committed("SELECT count(*) FROM vt_meeting_participants WHERE "
                           "election_in_current = 200"),
                 QStringLiteral("0"));
        // Another meeting's items and links stay where they were.
        QCOMPARE(committed("SELECT item_number FROM vt_meeting_items WHERE item_key = 21"),
                 QStringLiteral("3"));
        QCOMPARE(committed("SELECT election_in_current FROM vt_meeting_participants WHERE "
                           "participant_key = 6"),
                 QStringLiteral("3"));
    }

    void removingTheLastItem()
    {
        TestDb::exec("DELETE FROM vt_meeting_items WHERE item_key = 15");
        // No item stands above number 5, so no number moves; only participant 4's link changes,
        // from 5 to 1000.
        QVERIFY(closeItemNumberGap(5, "1", &m_error));
        QCOMPARE(itemNumbers(), QStringLiteral("1,2,3,4"));
        QCOMPARE(links(), QStringLiteral("2,3,4,1000,0"));
    }

    void failureRollsEverythingBack()
    {
        // The trigger refuses any item about to take number 3. After item 12 is deleted that is
        // item 14, moving from 4 to 3, so the renumbering fails partway.
        QVERIFY(TestDb::runSql(mainDatabase,
                               "CREATE TRIGGER refuse_item BEFORE UPDATE ON vt_meeting_items "
                               "WHEN NEW.item_number = 3 BEGIN SELECT RAISE(ABORT, 'refused'); "
                               "END;"));
        TestDb::exec("DELETE FROM vt_meeting_items WHERE item_key = 12");
        QVERIFY(!closeItemNumberGap(2, "1", &m_error));
        QVERIFY2(m_error.text().contains(QStringLiteral("refused")), qPrintable(m_error.text()));
        QCOMPARE(items(), QStringLiteral("11,13,14,15"));
        // The gap at 2 remains: the delete ran before the call, outside any transaction, and was
        // committed by itself. The call undoes only its own work, so participant 1 still carries
        // 2.
        QCOMPARE(itemNumbers(), QStringLiteral("1,3,4,5"));
        QCOMPARE(links(), QStringLiteral("2,3,4,5,0"));
    }

    void insideAnOuterTransaction()
    {
        QVERIFY(beginTransaction());
        TestDb::exec("DELETE FROM vt_meeting_items WHERE item_key = 12");
        QVERIFY(closeItemNumberGap(2, "1", &m_error));
        // The call closes its own level and leaves the caller's transaction open.
        QCOMPARE(transactionDepth(), 1);
        // Nothing is committed before the outer transaction is.
        QCOMPARE(items(), QStringLiteral("11,12,13,14,15"));
        // Rolling back the outer transaction undoes the renumbering too, although the call had
        // reported success.
        QVERIFY(rollbackTransaction());
        QCOMPARE(items(), QStringLiteral("11,12,13,14,15"));
        QCOMPARE(itemNumbers(), QStringLiteral("1,2,3,4,5"));
        QCOMPARE(links(), QStringLiteral("2,3,4,5,0"));

        QVERIFY(beginTransaction());
        TestDb::exec("DELETE FROM vt_meeting_items WHERE item_key = 12");
        QVERIFY(closeItemNumberGap(2, "1", &m_error));
        QVERIFY(commitTransaction());
        QCOMPARE(itemNumbers(), QStringLiteral("1,2,3,4"));
        QCOMPARE(links(), QStringLiteral("1000,2,3,4,0"));
    }

    void failureInsideAnOuterTransactionKeepsTheOuterWrites()
    {
        QVERIFY(TestDb::runSql(mainDatabase,
                               "CREATE TRIGGER refuse_item BEFORE UPDATE ON vt_meeting_items "
                               "WHEN NEW.item_number = 3 BEGIN SELECT RAISE(ABORT, 'refused'); "
                               "END;"));
        QVERIFY(beginTransaction());
        TestDb::exec("DELETE FROM vt_meeting_items WHERE item_key = 12");
        // The failed call takes back its own changes but not the caller's delete, and leaves the
        // depth at 1 so the caller can still commit or roll back.
        QVERIFY(!closeItemNumberGap(2, "1", &m_error));
        QCOMPARE(transactionDepth(), 1);
        // The caller decides; here it keeps its own delete.
        QVERIFY(commitTransaction());
        QCOMPARE(items(), QStringLiteral("11,13,14,15"));
        QCOMPARE(links(), QStringLiteral("2,3,4,5,0"));
    }

    void swappingLinks()
    {
        QVERIFY(beginTransaction());
        // Participants 2 and 3 exchange their links 3 and 4; the rest keep theirs.
        QVERIFY(swapRoles("3", "4", "1", &m_error));
        QVERIFY(commitTransaction());
        QCOMPARE(links(), QStringLiteral("2,4,3,5,0"));

        // Nobody carries 7 or 8: nothing changes.
        QVERIFY(swapRoles("7", "8", "1", &m_error));
        QCOMPARE(links(), QStringLiteral("2,4,3,5,0"));
        // Swapping a number with itself succeeds and must not lose the link.
        QVERIFY(swapRoles("2", "2", "1", &m_error));
        QCOMPARE(links(), QStringLiteral("2,4,3,5,0"));

        // A participant left on the swap value is swept into the second link.
        TestDb::exec("UPDATE vt_meeting_participants SET election_in_current = 200 WHERE "
                     "participant_key = 5");
        // Participant 1 goes from 2 to 5, participant 4 from 5 to 2, and participant 5 from 200 to
        // 5.
        QVERIFY(swapRoles("2", "5", "1", &m_error));
        QCOMPARE(links(), QStringLiteral("5,4,3,2,5"));
        // A meeting key that is more than a plain number makes the call return false.
        QVERIFY(!swapRoles("2", "5", "1 OR 1=1", &m_error));
    }

    void rolesOfOneMeetingOnly()
    {
        // Number 3 is carried in both meetings, so the meeting key decides: participant 2 in the
        // first, participant 6 in the second.
        QCOMPARE(participantsWithRole("3", "1").value(), QStringList { "2" });
        QCOMPARE(participantsWithRole("3", "2").value(), QStringList { "6" });
        QCOMPARE(participantsWithRole("9", "1").value(), QStringList());
        // A null meeting key yields an empty list, just like a number nobody carries.
        QCOMPARE(participantsWithRole("3", QString()).value(), QStringList());
    }
};

QTEST_MAIN(TestItemNumbering)
#include "tst_itemnumbering.moc"
