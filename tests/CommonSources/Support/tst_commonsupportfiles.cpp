/*
 * Checks the file dialogs, the report path, the loading of a user's settings and the update
 * warning of the common support code. Dialogs block their caller, so a helper that answers them is
 * set up before each call and afterwards tells what it saw. Settings are read from a test database
 * into shared user variables, and failures show up as error windows; cleanup() removes both the
 * windows and the database, so each test starts without them.
 */
#include "QGUIExtender.h"
#include "commonSupport.h"
#include "qerrdialog.h"
#include "testsupport.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace spaceCommonSupport;

namespace {

// Answers the next file dialog: types a name into it and accepts, or cancels it when the name
// is null; remembers the folder the dialog started in.
class FileDialogAnswer
{
public:
    // Create it before the call that opens the dialog, since that call returns only once the
    // dialog is closed. The handler keeps a pointer to this object, which therefore has to outlive
    // the call.
    explicit FileDialogAnswer(const QString &name)
        : m_watch([this, name](QFileDialog *dialog) {
            startFolder = dialog->directory().absolutePath();
            acceptMode = dialog->acceptMode();
            // Null and empty differ here: only a null name cancels, while an empty one would be
            // typed in and accepted.
            if (name.isNull()) {
                dialog->reject();
                return;
            }
            // This is the object name of the line edit in Qt's own file dialog; a native system
            // dialog has no such child. A failing QVERIFY leaves only the handler, but still marks
            // the test as failed.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(name);
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        })
    { }

    bool answered() const { return m_watch.done(); }
    // Both results are declared before m_watch, so they exist by the time its handler can write to
    // them.
    QString startFolder;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;

private:
    const WhenShown<QFileDialog> m_watch;
};

// The error windows that exist now. Tests use the list to see whether anything was reported, and
// cleanup() deletes what is in it.
QList<QErrDialog *> errorWindows()
{
    return topLevelWindows<QErrDialog>();
}

const char *const settingsFixture = R"(
    CREATE TABLE PG_Class (RelName TEXT, RelKind TEXT);
    INSERT INTO PG_Class VALUES ('ones', 'r');
    INSERT INTO Ones VALUES ('ivanov', 'Иванов', '77', '1,,3', ',5,');
    INSERT INTO Ones VALUES ('o''brien', 'O''Brien', '12', '', NULL);
    INSERT INTO User_Settings VALUES ('ivanov', 'D:/rep//', 'C:\unload\', 'dark.qss');
)";

} // namespace

class TestCommonSupportFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and every data row. An error window left over would be counted by the
    // next test.
    void cleanup()
    {
        qDeleteAll(errorWindows());
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void chooseFileAppendsTheFilterExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The extension comes from the filter "*.xml" and is added only when the typed name has
        // none of its own.
        QTest::newRow("bare name") << "report"
                                   << "report.xml";
        QTest::newRow("own extension") << "report.old"
                                       << "report.old";
    }

    void chooseFileAppendsTheFilterExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // A point in a folder name does not count as the file's extension.
        const QString folder = dir.filePath(QStringLiteral("v1.2"));
        QVERIFY(QDir().mkpath(folder));

        FileDialogAnswer answer(typed);
        const QString chosen
            = chooseFile(nullptr, folder + QStringLiteral("/old.xml"), QStringLiteral("Сохранить"),
                         QStringLiteral("*.xml"), false);
        QVERIFY(answer.answered());
        QCOMPARE(answer.acceptMode, QFileDialog::AcceptSave);
        // The path passed in names a file, "v1.2/old.xml", and the dialog must start in the folder
        // part of it.
        QCOMPARE(answer.startFolder, folder);
        QCOMPARE(chosen, folder + QLatin1Char('/') + expected);
    }

    void chooseFileOpensAnExistingFile()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("data.xml"));
        QVERIFY(TestFiles::write(existing));

        FileDialogAnswer answer(QStringLiteral("data.xml"));
        // A path that ends in a backslash is a folder, so the dialog starts in it, and the
        // relative name typed is completed from there.
        QCOMPARE(chooseFile(nullptr, dir.path() + QStringLiteral("\\"), QStringLiteral("Открыть"),
                            QStringLiteral("*.xml"), true),
                 existing);
        QCOMPARE(answer.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(answer.startFolder, dir.path());
    }

    void cancelledDialogsGiveEmptyTexts()
    {
        {
            // Braces are needed: with round brackets this line would declare a function. The block
            // ends this answer before the next one is created.
            FileDialogAnswer answer { QString() };
            QCOMPARE(chooseFile(nullptr, QString(), QString(), QStringLiteral("*.xml"), false),
                     QString());
            QVERIFY(answer.answered());
            // Without a starting path the dialog opens in the program's own folder.
            QCOMPARE(answer.startFolder, QCoreApplication::applicationDirPath());
        }
        {
            FileDialogAnswer answer { QString() };
            QCOMPARE(chooseDirectory(nullptr, QString(), QString()), QString());
            QVERIFY(answer.answered());
            QCOMPARE(answer.startFolder, QCoreApplication::applicationDirPath());
        }
    }

    void chooseDirectoryEndsWithASeparator()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));

        FileDialogAnswer answer(data);
        QCOMPARE(chooseDirectory(nullptr, dir.path(), QStringLiteral("Папка")),
                 data + QLatin1Char('/'));
        QCOMPARE(answer.startFolder, dir.path());
    }

    void reportPathPrefersTheLocalFolder()
    {
        QTemporaryDir dir;
        // reportPath() gives paths relative to the current folder, so the test moves into an empty
        // one and goes back at the end.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // No such file exists yet; the common folder is the answer without a check, and only a
        // file in Local changes it.
        QCOMPARE(reportPath(QStringLiteral("WO.xml")), QStringLiteral("Reports/WO.xml"));
        QVERIFY(TestFiles::write(QStringLiteral("Reports/Local/WO.xml")));
        QCOMPARE(reportPath(QStringLiteral("WO.xml")), QStringLiteral("Reports/Local/WO.xml"));
        QCOMPARE(reportPath(QStringLiteral("other.xml")), QStringLiteral("Reports/other.xml"));
        QVERIFY(QDir::setCurrent(previous));
    }

    void loadUserSettingsReadsTheUsersRows()
    {
        TestDb::createMain(QString::fromUtf8(settingsFixture));
        // The second argument is the code to fall back on. It is replaced by '77' from the user's
        // row.
        QVERIFY(loadUserSettings(QStringLiteral("ivanov"), QStringLiteral("1"), false));
        QVERIFY(userFound);
        QCOMPARE(userSecondName, QStringLiteral("Иванов"));
        QCOMPARE(userOkCode, QStringLiteral("77"));
        // Empty entries are dropped: '1,,3' gives two services and ',5,' gives one firm.
        QCOMPARE(userServices, QStringList({ "1", "3" }));
        QCOMPARE(userFirms, QStringList({ "5" }));
        // The two folders are tidied differently: the report folder ends with exactly one slash,
        // the unload path with no separator.
        QCOMPARE(userReportDir, QStringLiteral("D:/rep/"));
        QCOMPARE(userUnloadPath, QStringLiteral("C:\\unload"));
        QCOMPARE(userStyleFile, QStringLiteral("dark.qss"));
        QVERIFY(errorWindows().isEmpty());

        // A quote in the name is data, not SQL; a user without settings keeps them empty.
        QVERIFY(loadUserSettings(QStringLiteral("o'brien"), QStringLiteral("1"), false));
        QVERIFY(userFound);
        QCOMPARE(userSecondName, QStringLiteral("O'Brien"));
        QCOMPARE(userOkCode, QStringLiteral("12"));
        QVERIFY(userServices.isEmpty());
        QVERIFY(userReportDir.isEmpty());
        QVERIFY(userStyleFile.isEmpty());
        QVERIFY(errorWindows().isEmpty());
    }

    void loadUserSettingsWithoutTheUsersRow()
    {
        TestDb::createMain(QString::fromUtf8(settingsFixture));
        QVERIFY(loadUserSettings(QStringLiteral("ivanov"), QStringLiteral("1"), false));
        // Pasted into the SQL text, this name would make the condition true for every row. Bound
        // as a value it matches nobody, so the fallback code "5" stays and the values of the
        // earlier load are cleared.
        QVERIFY(!loadUserSettings(QStringLiteral("petrov' OR '1'='1"), QStringLiteral("5"), false));
        QVERIFY(!userFound);
        QCOMPARE(userOkCode, QStringLiteral("5"));
        QVERIFY(userSecondName.isEmpty());
        QVERIFY(userServices.isEmpty());
        QVERIFY(userReportDir.isEmpty());
        QVERIFY(errorWindows().isEmpty());
    }

    void loadUserSettingsWithoutTheCatalogue()
    {
        // The user's row is present but PG_Class is not, so the lookup fails before the row is
        // used. The call still returns true, with the fallback code and exactly one error window.
        TestDb::createMain(
            QStringLiteral("INSERT INTO Ones VALUES ('ivanov', 'Иванов', '77', '1', '2');"));
        DebugCapture capture;
        QVERIFY(loadUserSettings(QStringLiteral("ivanov"), QStringLiteral("9"), false));
        QVERIFY(!userFound);
        QCOMPARE(userOkCode, QStringLiteral("9"));
        QVERIFY(userSecondName.isEmpty());
        const QList<QErrDialog *> windows = errorWindows();
        QCOMPARE(windows.size(), 1);
        QVERIFY(!windows.first()->parentWidget());
        QVERIFY(capture.messages().join(QLatin1Char('\n')).contains(QStringLiteral("PG_Class")));
    }

    void loadUserSettingsSkipsWithoutAUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("skip");
        QTest::newRow("empty name") << "" << false;
        QTest::newRow("skipped") << "ivanov" << true;
    }

    void loadUserSettingsSkipsWithoutAUser()
    {
        QFETCH(QString, user);
        QFETCH(bool, skip);
        // No catalogue here: anything executed would fail and be reported.
        TestDb::createMain(
            QStringLiteral("INSERT INTO Ones VALUES ('ivanov', 'Иванов', '77', '1', '2');"));
        // Stale values show that skipping the load still resets the user's data and sets the code.
        userSecondName = QStringLiteral("stale");
        userFound = true;
        DebugCapture capture;
        QVERIFY(loadUserSettings(user, QStringLiteral("42"), skip));
        QCOMPARE(userOkCode, QStringLiteral("42"));
        QVERIFY(userSecondName.isEmpty());
        QVERIFY(!userFound);
        QVERIFY(errorWindows().isEmpty());
        QVERIFY(capture.messages().isEmpty());
    }

    void updateWarningOnlyForFlagOne_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("boxes");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 0;
    }

    void updateWarningOnlyForFlagOne()
    {
        QFETCH(int, flag);
        QFETCH(int, boxes);
        DialogWatcher watcher;
        // The watcher already exists at this point, so it can count a box that is opened and
        // closed within the call.
        updateWarning(flag);
        QCOMPARE(watcher.count(), boxes);
        // last() needs at least one recorded box, so the details are checked only for flag 1.
        if (boxes) {
            QCOMPARE(watcher.last().title, QStringLiteral("ВНИМАНИЕ!!!"));
            QCOMPARE(watcher.last().icon, int(QMessageBox::Warning));
        }
    }
};

// The tests open real dialogs and windows, which need a full QApplication.
QTEST_MAIN(TestCommonSupportFiles)
#include "tst_commonsupportfiles.moc"
