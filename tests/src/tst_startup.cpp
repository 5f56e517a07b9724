/*
 * Checks how the program starts: once as a separate process without a settings file, and otherwise
 * by calling the startup functions directly for the look, the colour schemes, the current period
 * and the database connections. The direct tests share one QApplication, so its style sheet,
 * translations and the process's current directory outlive a slot, and a test that relies on one
 * of them sets it first. Files are created in temporary directories, where the program's relative
 * paths then lead.
 */
#include "application.h"
#include "globals.h"
#include "qinifile.h"
#include "startup.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    // The cast holds because QTEST_MAIN creates a QApplication when the widgets module is in use.
    static QApplication *app() { return static_cast<QApplication *>(QCoreApplication::instance()); }

private slots:
    // Without its settings file the program must end by itself with code 1 and touch nothing: the
    // old report stays and no vt_demo appears in the working directory.
    void withoutSettingsFileTheProgramEndsSilently()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Reports")));
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("Reports/report1.xml"))));

        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the process run without a display. A dialog would then wait
        // for an answer nobody can give, and waitForFinished would fail after 30 seconds.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VT_PROGRAM_PATH), QStringList());
        QVERIFY(program.waitForFinished(30000));
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Reports/report1.xml"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vt_demo"))));
    }

    // Calls prepareApplication twice in the same directory. Without the settings file it returns
    // false and leaves the reports alone; with the file it deletes old reports and sets
    // translation, style sheet and style.
    void prepareRemovesOldReportsAndAppliesTheLook()
    {
        QTemporaryDir dir;
        // The settings file and the Reports folder are given by relative names, so the current
        // directory decides which files are deleted.
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("Reports")));
        const QStringList removed { "Reports/report7.xml", "Reports/report8.xlsx" };
        // Each name misses the deletion pattern in its own way: another beginning, another
        // extension, or "report" not at the start of the name.
        const QStringList kept { "Reports/Message_20190305.xml", "Reports/report9.pdf",
                                 "Reports/areport.xml" };
        for (const QString &name : removed + kept)
            QVERIFY(TestFiles::write(name));

        QVERIFY(!prepareApplication(app(), QStringLiteral("Veltrana.ini")));
        for (const QString &name : removed)
            QVERIFY2(QFile::exists(name), qPrintable(name));

        QVERIFY(TestFiles::write(QStringLiteral("Veltrana.ini"), "[Main]\nAutoUnload=0\n"));
        QVERIFY(prepareApplication(app(), QStringLiteral("Veltrana.ini")));
        for (const QString &name : removed)
            QVERIFY2(!QFile::exists(name), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFile::exists(name), qPrintable(name));

        // Qt's own button captions are looked up in this context, so a Russian answer shows that a
        // translator for Qt's texts is installed.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
        QVERIFY(app()->styleSheet().startsWith(QStringLiteral(
            "*[necessary]:focus, QComboBox[necessary]:on {border: 2px groove "
            "rgb(180, 100, 100); border-radius:3px;}QComboBox:focus, QComboBox:on {")));
        QVERIFY(app()->styleSheet().endsWith(
            QStringLiteral("stop: 1.0 #475988);}QToolTip { color: #ffffff; background-color: "
                           "#2a82da; border: 1px solid white; }")));
        // The start, the end and the number of rules are checked before the whole text, so a
        // failure tells early which part of the sheet has changed.
        QCOMPARE(app()->styleSheet().count(QLatin1Char('{')), 9);
        QCOMPARE(app()->styleSheet(),
                 QStringLiteral(
                     "*[necessary]:focus, QComboBox[necessary]:on {border: 2px groove rgb(180, "
                     "100, 100); border-radius:3px;}"
                     "QComboBox:focus, QComboBox:on {border: 1px groove rgb(0, 0, 100); "
                     "border-radius:2px;}"
                     "QComboBox:disabled {background-color:rgb(207, 203, 195)}"
                     "QComboBox {border: 1px groove gray; border-radius: 2px; padding: 1px 18px "
                     "1px 3px; min-width: 6em;}"
                     "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top "
                     "right; width: 15px; border-left-width: 1px; border-left-color: "
                     "darkgray;border-left-style: solid; background-color: rgb(207, 203, 195);}"
                     "QComboBox::down-arrow {image:url(:/images/res/down_arrow.png);}"
                     "QComboBox::down-arrow:on {top: 1px;}"
                     "QComboBox::drop-down:hover {background: qlineargradient(x1:0, y1:0, x2:0, "
                     "y2:1, stop: 0 #475988, stop: 0.18 #bab8b5, stop: 0.8 #bab8b5, stop: 1.0 "
                     "#475988);}"
                     "QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid "
                     "white; }"));
        // The sheet names its arrow picture by resource path, and a text comparison would pass
        // even if that picture could not be loaded.
        QVERIFY(!QPixmap(QStringLiteral(":/images/res/down_arrow.png")).isNull());
        QVERIFY(!QPixmap(QStringLiteral(":/images/res/logo.png")).isNull());
        QVERIFY(!QIcon(QStringLiteral(":/images/res/meeting.ico")).isNull());
        // With a style sheet set the application style is a sheet proxy over the base style.
        app()->setStyleSheet(QString());
        QCOMPARE(QApplication::style()->objectName(), QStringLiteral("plastique"));
    }

    void colorScheme()
    {
        QTemporaryDir dir;
        // A known sheet is set first, so the two refused calls below can be shown to leave it as
        // it was.
        app()->setStyleSheet(applicationStyleSheet());

        QVERIFY(!applyColorScheme(app(), dir.filePath(QStringLiteral("missing.qss"))));
        QVERIFY(!applyColorScheme(app(), QString()));
        QCOMPARE(app()->styleSheet(), applicationStyleSheet());

        const QString cut = dir.filePath(QStringLiteral("cut.qss"));
        // The length is given because the data contains a zero byte, where a plain C string would
        // end: 18 characters, the zero and 8 more make 27. Applying the scheme must keep just the
        // 18 before the zero.
        QVERIFY(TestFiles::write(cut, QByteArray("QWidget{color:red}\0QLabel{}", 27)));
        QVERIFY(applyColorScheme(app(), cut));
        QCOMPARE(app()->styleSheet(), QStringLiteral("QWidget{color:red}"));

        for (const QString &scheme : { QStringLiteral(":/files/res/darkOrange.qss"),
                                       QStringLiteral(":/files/res/starter.qss") }) {
            // The resource is read here independently and compared in full, so a built-in scheme
            // that was shortened on loading would be noticed.
            QFile resource(scheme);
            QVERIFY(resource.open(QIODevice::ReadOnly));
            QVERIFY(applyColorScheme(app(), scheme));
            QCOMPARE(app()->styleSheet(), QString::fromUtf8(resource.readAll()));
        }
    }

    // A disabled button's caption is drawn once, in its own colour: on the dark scheme's buttons
    // no light shadow doubles the letters.
    void aDisabledButtonReadsOnTheDarkScheme()
    {
        QVERIFY(applyColorScheme(app(), QStringLiteral(":/files/res/darkOrange.qss")));
        QPushButton button(QStringLiteral("Печать"));
        button.setEnabled(false);
        button.show();
        // The style sheet takes effect on a widget once it is polished for showing, so the picture
        // and the palette are both taken after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        const QImage image = button.grab().toImage();
        const int caption
            = button.palette().color(QPalette::Disabled, QPalette::ButtonText).lightness();
        // Counts pixels clearly lighter than the caption. With a caption lightness of 100, a pixel
        // of 141 counts and one of 140 does not; the margin of 40 tolerates small differences in
        // shade.
        int shadow = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                shadow += QColor(image.pixel(x, y)).lightness() > caption + 40 ? 1 : 0;
        }
        QVERIFY2(shadow == 0,
                 qPrintable(QStringLiteral("%1 pixels lighter than the caption's %2")
                                .arg(shadow)
                                .arg(caption)));
    }

    // The period is kept as text in two globals. May has to be "5" and not "05", while December
    // keeps both digits.
    void currentPeriodHasNoLeadingZero()
    {
        setCurrentPeriod(QDate(2019, 5, 7));
        QCOMPARE(currentYear, QStringLiteral("2019"));
        QCOMPARE(currentMonth, QStringLiteral("5"));
        setCurrentPeriod(QDate(2020, 12, 31));
        QCOMPARE(currentMonth, QStringLiteral("12"));
    }

    void failedConnectionShowsTheDriverText()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        // A directory takes the name of the database file, which SQLite cannot open, so the
        // failure does not depend on access rights.
        QVERIFY(QDir().mkdir(QStringLiteral("vt_demo")));
        ConnectionSettings settings;
        settings.databaseName = QStringLiteral("vt_demo");

        // Without settings the call must fail before a connection is registered under the name.
        QVERIFY(!openConnection(QStringLiteral("QSQLITE"), nullptr, QStringLiteral("NO_SETTINGS")));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("NO_SETTINGS")));

        // The message box opens during openConnection, so the watcher has to exist before that
        // call.
        DialogWatcher watcher;
        QVERIFY(!openConnection(QStringLiteral("QSQLITE"), &settings, QStringLiteral("BROKEN")));
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
        // The Russian translation covers the driver's own part of the text.
        QCOMPARE(watcher.last().text,
                 QStringLiteral("unable to open database file Ошибка открытия базы данных"));
        // Closing must also remove the name of a connection that never opened.
        closeConnection(QStringLiteral("BROKEN"));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("BROKEN")));

        // SQLite creates a file that does not exist yet, so this name opens. The watcher's count
        // stays at 1, because success shows no dialog.
        settings.databaseName = QStringLiteral("fresh_db");
        QVERIFY(openConnection(QStringLiteral("QSQLITE"), &settings, QStringLiteral("FRESH")));
        QCOMPARE(watcher.count(), 1);
        closeConnection(QStringLiteral("FRESH"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
