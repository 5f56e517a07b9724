/*
 * Drives a record panel through saving, replacing, deleting, loading and start-up, and checks both
 * the order of the hooks the base class calls and what is left in the database. LogPanel overrides
 * the hooks and appends their names, and the signals it receives, to one list; its public fields
 * let a test choose the key, the save mode and the point of failure. PlainPanel overrides just the
 * queries, so the defaults of the other hooks show. The tables are built anew before each test run
 * and the transaction depth is checked after it. Failure tests compare snapshots of both tables
 * taken before and after the operation.
 */
#include "QGUIExtender.h"
#include "qabstractbasepanel.h"
#include "qerrdialog.h"
#include "testsupport.h"
#include "transactions.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QtTest>

// A record panel over tst_items that writes down each protocol step it is asked for.
class LogPanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    // The signals are logged in the same list as the hooks, so a test can tell that "saved" comes
    // after the clearing and not merely that it was sent. Index 0 puts the field above what the
    // base class has already laid out.
    explicit LogPanel(int flags)
        : QAbstractBasePanel(nullptr, flags)
        , edName(new QLineEdit(this))
    {
        edName->setObjectName(QStringLiteral("edName"));
        // This property marks the field as required, and its value is the message text that
        // requiredFieldEmpty() expects when the field is left blank.
        edName->setProperty("necessary", QStringLiteral("Введите наименование"));
        mainVLayout->insertWidget(0, edName);
        connect(this, &QAbstractBasePanel::saved, this, [this] { log << "saved"; });
        connect(this, &QAbstractBasePanel::deleted, this, [this] { log << "deleted"; });
    }

    QLineEdit *edName;
    QString key; // the loaded record; empty for a new one
    // Hook and signal names in the order they occurred. okToReinsert(), needPostCommit(),
    // fillFields() and selectQuery() add nothing here, so the step lists in the tests leave them
    // out even where the base class asks them.
    QStringList log;
    QString preSaveSql; // a dependent write made inside the transaction
    // False makes postSave() refuse after the record has been written, which forces a rollback
    // without any SQL error.
    bool postSaveResult = true;
    // Answer of okToReinsert(), which matters in ReplaceRecord mode: false leaves the old row
    // deleted and puts no new one in its place.
    bool reinsert = true;
    bool postCommitNeeded = true;
    // Sampled inside preSave(), because the button is enabled again by the time operateSaving()
    // returns and a test could not see the disabled state from outside.
    bool okWasDisabled = false;

    QString updateQuery() override
    {
        log << "updateQuery";
        // The two-argument arg() replaces both markers in one pass, so a name that itself contains
        // "%1" stays as typed. The key goes in unquoted as a number; an empty one would leave
        // "WHERE k = " without a value, so this query is usable only when recordExists() is true.
        return QStringLiteral("UPDATE tst_items SET name = %2 WHERE k = %1")
            .arg(key, sqlQuoted(edName->text()));
    }
    QString insertQuery() override
    {
        log << "insertQuery";
        // Needs newKey() to have run first for a new record: with an empty key the statement would
        // begin "VALUES (, " and fail to parse.
        return QStringLiteral("INSERT INTO tst_items (k, name) VALUES (%1, %2)")
            .arg(key, sqlQuoted(edName->text()));
    }
    QString selectQuery() override
    {
        return QStringLiteral("SELECT name FROM tst_items WHERE k = %1").arg(key);
    }
    QString deleteQuery() override
    {
        log << "deleteQuery";
        return QStringLiteral("DELETE FROM tst_items WHERE k = %1").arg(key);
    }
    QString listQuery() override { return QString(); }

    bool validate() override
    {
        log << "validate";
        return QAbstractBasePanel::validate();
    }
    bool transactSave() override
    {
        log << "transactSave";
        return QAbstractBasePanel::transactSave();
    }
    bool preSave() override
    {
        log << "preSave";
        okWasDisabled = !pbOk->isEnabled();
        // Runs on the same connection as the save, so the dependent write belongs to the open
        // transaction and must vanish with it when a later step fails. An empty statement counts
        // as success and touches nothing.
        return preSaveSql.isEmpty() || QSqlQuery(mainDatabase).exec(preSaveSql);
    }
    bool recordExists() override
    {
        log << QStringLiteral("recordExists(%1)").arg(key.isEmpty() ? "false" : "true");
        return !key.isEmpty();
    }
    void newKey() override
    {
        log << "newKey";
        // With the starting keys 1 and 5 the maximum is 5, and the new record gets 6. The gap
        // between the two makes a key taken from the row count, which would be 3, show up as
        // wrong.
        key = nextKey(QStringLiteral("SELECT MAX(k) FROM tst_items"));
    }
    bool postSave() override
    {
        log << "postSave";
        return postSaveResult;
    }
    void postCommit() override { log << "postCommit"; }
    bool needPostCommit() override { return postCommitNeeded; }
    void operateClearing(bool changeFocus = true) override
    {
        log << QStringLiteral("operateClearing(%1)").arg(changeFocus ? "true" : "false");
        // The base call does the real clearing; without it the tests that expect an empty name
        // field after success would fail.
        QAbstractBasePanel::operateClearing(changeFocus);
    }
    void deferredInit() override { log << "deferredInit"; }
    // Column 0 is the name, the one column selectQuery() asks for.
    void fillFields(const QSqlQuery &query) override { edName->setText(query.value(0).toString()); }
    bool okToReinsert() override { return reinsert; }
};

// Keeps every default hook.
class PlainPanel : public QAbstractBasePanel
{
    Q_OBJECT
public:
    // The field is a child of the panel but sits in no layout. The flags are 0, so the panel
    // starts at once and sends no signals.
    PlainPanel()
        : QAbstractBasePanel(nullptr, 0)
        , edName(new QLineEdit(this))
    { }
    QLineEdit *edName;
    QStringList asked;

    QString updateQuery() override
    {
        asked << "updateQuery";
        // The key is fixed at 1, so a save by this panel rewrites the row 'Alpha'.
        return QStringLiteral("UPDATE tst_items SET name = %1 WHERE k = 1")
            .arg(sqlQuoted(edName->text()));
    }
    QString insertQuery() override
    {
        // Recorded so that an insert wrongly asked for would show in the list that defaultHooks()
        // compares.
        asked << "insertQuery";
        return QString();
    }
    QString selectQuery() override { return select; }
    QString deleteQuery() override { return QString(); }
    QString listQuery() override { return QString(); }
    // Set by defaultHooks() before each load() to pick a query that finds nothing or one that
    // fails.
    QString select;
};

class TestAbstractBasePanel : public QObject
{
    Q_OBJECT

private:
    // Everything the panels may have touched, to prove that a failure left no trace.
    static QStringList contents()
    {
        // One line per row, such as "item 1 Alpha" or "link 1 999", sorted by table and then by
        // key. The fixed order is what allows two snapshots to be compared as plain lists.
        QStringList rows;
        QSqlQuery query(mainDatabase);
        query.exec(QStringLiteral("SELECT 'item', k, name FROM tst_items UNION ALL "
                                  "SELECT 'link', k, item FROM tst_links ORDER BY 1, 2"));
        while (query.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(query.value(0).toString(), query.value(1).toString(),
                             query.value(2).toString());
        return rows;
    }

private slots:
    void init()
    {
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_items (k INTEGER PRIMARY KEY, name TEXT NOT NULL "
            "CHECK (name <> 'bad'));"
            "CREATE TABLE tst_links (k INTEGER PRIMARY KEY, item INTEGER REFERENCES tst_items(k) "
            "DEFERRABLE INITIALLY DEFERRED);"
            "INSERT INTO tst_items VALUES (1, 'Alpha'), (5, 'kept');"
            "PRAGMA foreign_keys = ON;"));
        // A trigger body holds semicolons, which the script loader would split at.
        QVERIFY(QSqlQuery(mainDatabase)
                    .exec(QStringLiteral("CREATE TRIGGER tst_keep BEFORE DELETE ON tst_items "
                                         "WHEN old.name = 'kept' "
                                         "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    }

    // Runs after every test and data row, so a save or deletion that leaves its transaction open
    // fails here even if the test itself did not look.
    void cleanup() { QCOMPARE(transactionDepth(mainDatabase), 0); }

    void saveProtocol_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("row");

        // newKey() has to come between recordExists() and insertQuery(), since the INSERT text
        // contains the key. postCommit and the clearing follow postSave, when nothing can be
        // refused any more.
        const QStringList newRecord {
            "validate",    "transactSave", "preSave",    "recordExists(false)",  "newKey",
            "insertQuery", "postSave",     "postCommit", "operateClearing(true)"
        };
        // An existing record keeps its key, so newKey is absent and updateQuery takes the place of
        // insertQuery.
        const QStringList existing { "validate",           "transactSave",         "preSave",
                                     "recordExists(true)", "updateQuery",          "postSave",
                                     "postCommit",         "operateClearing(true)" };
        QTest::newRow("new record, signals")
            << QString() << int(EmitSignals) << newRecord + QStringList { "saved" }
            << "item 6 Gamma";
        QTest::newRow("new record, no signals") << QString() << 0 << newRecord << "item 6 Gamma";
        QTest::newRow("existing record, signals")
            << "1" << int(EmitSignals) << existing + QStringList { "saved" } << "item 1 Gamma";
    }

    void saveProtocol()
    {
        QFETCH(QString, key);
        QFETCH(int, flags);
        QFETCH(QStringList, steps);
        QFETCH(QString, row);

        LogPanel panel(flags);
        // Drops anything logged during construction, so that the list holds the steps of this one
        // save.
        panel.log.clear();
        panel.key = key;
        panel.edName->setText(QStringLiteral("Gamma"));
        panel.operateSaving();

        QCOMPARE(panel.log, steps);
        QVERIFY(contents().contains(row));
        // The button must be off while the transaction runs and on again once the save is over.
        QVERIFY(panel.okWasDisabled);
        QVERIFY(panel.pbOk->isEnabled());
        QVERIFY(panel.edName->text().isEmpty());
        QVERIFY(panel.findChildren<QErrDialog *>().isEmpty());
    }

    void pbOkRunsTheSave()
    {
        LogPanel panel(0);
        panel.edName->setText(QStringLiteral("Gamma"));
        // click() does nothing on a disabled button, so this also shows that a freshly built panel
        // has OK enabled.
        panel.pbOk->click();
        QVERIFY(contents().contains(QStringLiteral("item 6 Gamma")));
    }

    void requiredFieldEmpty()
    {
        LogPanel panel(EmitSignals);
        QVERIFY(showActive(&panel));
        panel.log.clear();
        const QStringList before = contents();

        // The watcher has to exist before the save, because it records the dialog that opens
        // during operateSaving().
        DialogWatcher watcher;
        panel.operateSaving();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Не введено обязательное поле"));
        QCOMPARE(watcher.last().text, QStringLiteral("Введите наименование"));
        // The save stops at validation, before transactSave, so no transaction is begun for an
        // incomplete form.
        QCOMPARE(panel.log, QStringList { "validate" });
        QCOMPARE(panel.focusWidget(), panel.edName);
        QCOMPARE(contents(), before);
        QVERIFY(panel.pbOk->isEnabled());
    }

    void failedSaveLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("preSaveSql");
        QTest::addColumn<bool>("postSaveResult");
        QTest::addColumn<int>("errorWindows");

        // The link to item 1 is valid and gets written first; then the CHECK refuses the name. The
        // rollback has to take back the link as well, though its own statement succeeded.
        QTest::newRow("insert fails after a dependent write")
            << "bad"
            << "INSERT INTO tst_links VALUES (1, 1)" << true << 1;
        // Item 6 is already inserted when postSave() returns false. No statement has failed, so no
        // error window is expected.
        QTest::newRow("post-save step refuses") << "Gamma" << QString() << false << 0;
        // Item 999 does not exist, but the deferred key is not checked until COMMIT, so each
        // statement succeeds and the commit alone fails.
        QTest::newRow("commit fails on a deferred key")
            << "Gamma"
            << "INSERT INTO tst_links VALUES (1, 999)" << true << 1;
    }

    void failedSaveLeavesNoTrace()
    {
        QFETCH(QString, name);
        QFETCH(QString, preSaveSql);
        QFETCH(bool, postSaveResult);
        QFETCH(int, errorWindows);

        LogPanel panel(EmitSignals);
        panel.log.clear();
        panel.edName->setText(name);
        panel.preSaveSql = preSaveSql;
        panel.postSaveResult = postSaveResult;
        const QStringList before = contents();

        panel.operateSaving();
        QCOMPARE(contents(), before);
        // After a failure the form keeps what was typed, so the user can correct it and save
        // again.
        QCOMPARE(panel.edName->text(), name);
        QVERIFY(!panel.log.contains(QStringLiteral("saved")));
        QVERIFY(!panel.log.contains(QStringLiteral("postCommit")));
        QVERIFY(!panel.log.contains(QStringLiteral("operateClearing(true)")));
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), errorWindows);
        QVERIFY(panel.pbOk->isEnabled());
    }

    void saveFailsWhenNoTransactionBegins()
    {
        // A transaction opened behind the helper's back makes its BEGIN fail.
        QVERIFY(mainDatabase.transaction());
        LogPanel panel(EmitSignals);
        panel.log.clear();
        panel.edName->setText(QStringLiteral("Gamma"));
        panel.operateSaving();
        // The rollback has to succeed, which shows that the failed save did not end a transaction
        // it had not begun.
        QVERIFY(mainDatabase.rollback());

        // preSave is missing from the log: without a transaction the panel must not reach the
        // first step that can write.
        QCOMPARE(panel.log, (QStringList { "validate", "transactSave" }));
        QCOMPARE(panel.edName->text(), QStringLiteral("Gamma"));
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), 1);
    }

    void replaceRecord_data()
    {
        QTest::addColumn<bool>("reinsert");
        QTest::addColumn<QStringList>("rows");
        // Row 1 is deleted, then the key is taken from the remaining maximum 5, so the record
        // comes back as 6 and not under its old key.
        QTest::newRow("delete and insert") << true << QStringList { "item 5 kept", "item 6 Gamma" };
        QTest::newRow("delete only") << false << QStringList { "item 5 kept" };
    }

    void replaceRecord()
    {
        QFETCH(bool, reinsert);
        QFETCH(QStringList, rows);

        LogPanel panel(EmitSignals);
        panel.saveMode = ReplaceRecord;
        panel.reinsert = reinsert;
        panel.key = QStringLiteral("1");
        panel.edName->setText(QStringLiteral("Gamma"));
        panel.operateSaving();
        QCOMPARE(contents(), rows);
        // The signal is expected in both cases, also when the record was only deleted and nothing
        // was inserted.
        QVERIFY(panel.log.contains(QStringLiteral("saved")));
    }

    void replaceRecordWhoseDeletionIsRefused()
    {
        LogPanel panel(EmitSignals);
        panel.saveMode = ReplaceRecord;
        // Row 5 is named 'kept', and the trigger aborts its deletion.
        panel.key = QStringLiteral("5");
        panel.edName->setText(QStringLiteral("Gamma"));
        const QStringList before = contents();
        panel.log.clear();
        panel.operateSaving();

        // The steps end at deleteQuery: a refused deletion must not be followed by newKey or
        // insertQuery, or the old and the new row would stand side by side.
        QCOMPARE(panel.log, (QStringList { "validate", "transactSave", "preSave", "deleteQuery" }));
        QCOMPARE(panel.key, QStringLiteral("5"));
        QCOMPARE(contents(), before);
        QCOMPARE(panel.edName->text(), QStringLiteral("Gamma"));
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), 1);
        QCOMPARE(transactionDepth(mainDatabase), 0);
    }

    void postCommitOnlyWhenNeeded_data()
    {
        QTest::addColumn<bool>("needed");
        QTest::newRow("needed") << true;
        QTest::newRow("not needed") << false;
    }

    void postCommitOnlyWhenNeeded()
    {
        QFETCH(bool, needed);
        LogPanel panel(EmitSignals);
        panel.postCommitNeeded = needed;
        panel.edName->setText(QStringLiteral("Gamma"));
        panel.log.clear();
        panel.operateSaving();
        QVERIFY(contents().contains(QStringLiteral("item 6 Gamma")));
        // The answer of needPostCommit() decides about this hook alone; the row is written and
        // "saved" is sent either way.
        QCOMPARE(panel.log.contains(QStringLiteral("postCommit")), needed);
        QVERIFY(panel.log.contains(QStringLiteral("saved")));
    }

    void unknownSaveModeWritesNothing()
    {
        LogPanel panel(EmitSignals);
        // A mode that no save path handles must write nothing and leave the form filled, not fall
        // back to an ordinary save.
        panel.saveMode = 3;
        panel.edName->setText(QStringLiteral("Gamma"));
        const QStringList before = contents();
        panel.operateSaving();
        QCOMPARE(contents(), before);
        QVERIFY(!panel.log.contains(QStringLiteral("saved")));
        QCOMPARE(panel.edName->text(), QStringLiteral("Gamma"));
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("signalled");

        // An answer of -1 means that the test gives the watcher no answer. Here there is no
        // question either, so the record is deleted without a dialog.
        QTest::newRow("no question") << QString() << -1 << int(EmitSignals) << true << true;
        QTest::newRow("default answer is No")
            << "Удалить?" << -1 << int(EmitSignals) << false << false;
        QTest::newRow("Yes") << "Удалить?" << int(QDialogButtonBox::Yes) << int(EmitSignals) << true
                             << true;
        // The row goes and the form is cleared as usual; flags of 0 hold back only the signal.
        QTest::newRow("Yes without signals")
            << "Удалить?" << int(QDialogButtonBox::Yes) << 0 << true << false;
    }

    void deletion()
    {
        QFETCH(QString, question);
        QFETCH(int, answer);
        QFETCH(int, flags);
        QFETCH(bool, deleted);
        QFETCH(bool, signalled);

        LogPanel panel(flags);
        panel.deleteQuestion = question;
        panel.key = QStringLiteral("1");
        panel.edName->setText(QStringLiteral("Alpha"));
        DialogWatcher watcher;
        if (answer >= 0)
            watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        panel.operateDeletion();

        QCOMPARE(watcher.count(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(watcher.last().title, QStringLiteral("Внимание!"));
            QCOMPARE(watcher.last().text, question);
            QCOMPARE(watcher.last().icon, int(QMessageBox::Question));
        }
        QCOMPARE(!contents().contains(QStringLiteral("item 1 Alpha")), deleted);
        // The field is emptied exactly when the row was deleted; after No it still shows the
        // record.
        QCOMPARE(panel.edName->text().isEmpty(), deleted);
        QCOMPARE(panel.log.contains(QStringLiteral("deleted")), signalled);
    }

    void failedDeletionKeepsEverything_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkSql");
        QTest::newRow("delete fails") << "5"
                                      << "kept" << QString();
        // Item 1 is referred to by link 1. The DELETE passes because the key is deferred, and the
        // COMMIT is what fails.
        QTest::newRow("commit fails on a deferred key") << "1"
                                                        << "Alpha"
                                                        << "INSERT INTO tst_links VALUES (1, 1)";
    }

    void failedDeletionKeepsEverything()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, linkSql);
        // The link is written before the snapshot and outside the panel's transaction, so it
        // belongs to what must survive.
        if (!linkSql.isEmpty())
            QVERIFY(QSqlQuery(mainDatabase).exec(linkSql));
        const QStringList before = contents();

        LogPanel panel(EmitSignals);
        panel.key = key;
        panel.edName->setText(name);
        panel.operateDeletion();
        QCOMPARE(contents(), before);
        QCOMPARE(panel.edName->text(), name);
        QVERIFY(!panel.log.contains(QStringLiteral("deleted")));
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), 1);
    }

    void initialisation_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("steps");
        // While the base constructor runs, virtual calls do not reach LogPanel's overrides, so a
        // panel that starts at once logs nothing here.
        QTest::newRow("at once") << 0 << QStringList();
        QTest::newRow("deferred") << int(DeferredInit)
                                  << QStringList { "operateClearing(true)", "deferredInit" };
        QTest::newRow("deferred without focus")
            << int(DeferredInit | NoInitialFocus)
            << QStringList { "operateClearing(false)", "deferredInit" };
    }

    void initialisation()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, steps);

        LogPanel panel(flags);
        // A deferred panel has no delete action until its start has run, and in that time
        // formContextMenu() must cope with the null pointer and leave the menu empty.
        QCOMPARE(panel.actDelete == nullptr, bool(flags & DeferredInit));
        QCOMPARE(panel.deferredStartPending(), bool(flags & DeferredInit));
        QMenu menu;
        panel.formContextMenu(&menu);
        QCOMPARE(menu.actions().isEmpty(), bool(flags & DeferredInit));
        QVERIFY(deferredStartDone(&panel));
        QVERIFY(panel.actDelete);
        // A timer left behind would fire again and log its steps again.
        QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&panel).isEmpty());
        QCOMPARE(panel.log, steps);

        // Without DeferredInit the first call has already filled the menu, so it is emptied before
        // the exact list of entries is compared.
        menu.clear();
        panel.formContextMenu(&menu);
        QCOMPARE(actionTexts(&menu), (QStringList { "Удалить", "Скопировать", "Обновить" }));
        panel.key = QStringLiteral("1");
        // No question was set, so triggering the action deletes row 1 at once and no dialog has to
        // be answered.
        panel.actDelete->trigger();
        QVERIFY(!contents().contains(QStringLiteral("item 1 Alpha")));
    }

    void defaultHooks()
    {
        PlainPanel panel;
        panel.edName->setText(QStringLiteral("Omega"));
        panel.operateSaving();
        // The default recordExists() is true: such a panel only ever updates.
        QCOMPARE(panel.asked, QStringList { "updateQuery" });
        QVERIFY(contents().contains(QStringLiteral("item 1 Omega")));
        QVERIFY(panel.edName->text().isEmpty());

        panel.edName->setText(QStringLiteral("typed"));
        // No row has key 42. The query succeeds with an empty result, which must neither blank the
        // field nor count as an error.
        panel.select = QStringLiteral("SELECT name FROM tst_items WHERE k = 42");
        panel.load();
        QCOMPARE(panel.edName->text(), QStringLiteral("typed"));
        panel.select = QStringLiteral("SELECT nosuch FROM tst_items");
        panel.load();
        QCOMPARE(panel.edName->text(), QStringLiteral("typed"));
        // One window in total: it comes from the unknown column, not from the empty result before
        // it.
        QCOMPARE(panel.findChildren<QErrDialog *>().size(), 1);
    }
};

// The classes with Q_OBJECT are defined in this source file, so their moc output is included below
// it; without that the program would not link.
QTEST_MAIN(TestAbstractBasePanel)
#include "tst_abstractbasepanel.moc"
