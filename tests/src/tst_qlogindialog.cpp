/*
 * Drives the login dialog the way a user would and checks its layout, its field checks and what
 * callers get back. Some tests build a QLoginDialog directly; others go through getLogin or
 * getLoginData, which do not return until the dialog closes, so a WhenShown action has to be in
 * place before the call to do the typing and clicking. getLoginData takes its values from the
 * global iniSettings, so its tests call loadSettings first. Result 1 means accepted and 0
 * cancelled, and after a cancel the settings must come back empty.
 */
#include "qinifile.h"
#include "qlogindialog.h"
#include "qsellineedit.h"
#include "startup.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Lets QTest::addColumn and QFETCH carry the function in a QVariant; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::function<void(QLoginDialog *)>)

using LoginAction = std::function<void(QLoginDialog *)>;

class TestQLoginDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Loads content into iniSettings by way of a file in m_dir. Later calls overwrite that file,
    // and a failed write returns false before anything is loaded.
    bool loadSettings(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("Veltrana.ini"));
        return TestFiles::write(path, content) && iniSettings.load(path);
    }

    // Stale values for the fields that a cancelled login must empty. A fresh ConnectionSettings
    // could pass those checks without the dialog having cleared anything.
    static ConnectionSettings filledSettings()
    {
        ConnectionSettings settings;
        settings.databaseName = settings.userName = settings.password = QStringLiteral("old");
        settings.spareText1 = settings.spareText2 = settings.spareText3 = QStringLiteral("old");
        settings.spareFlag = settings.confirmedWithModifiers = settings.savePassword = true;
        return settings;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // With AutoLogin=1 the settings come straight from the file. Base is taken whole here, so a,b
    // stays one name, while the dialog would list a and b as two bases.
    void autoLoginTakesTheSettingsWithoutTheDialog()
    {
        QVERIFY(loadSettings("[Main]\nAutoLogin=1\nBase=a,b\nUser=u\nPassword=p\nComment=x\n"));
        // A guard rather than a step: should the dialog appear after all, it is rejected instead
        // of blocking the run, and done() then makes the test fail.
        const WhenShown<QLoginDialog> login([](QLoginDialog *dialog) { dialog->reject(); });
        ConnectionSettings settings;
        QCOMPARE(getLoginData(&settings), 1);
        QCOMPARE(settings.databaseName, QStringLiteral("a,b"));
        QCOMPARE(settings.userName, QStringLiteral("u"));
        QCOMPARE(settings.password, QStringLiteral("p"));
        QVERIFY(!login.done());
        QVERIFY(topLevelWindows<QLoginDialog>().isEmpty());
    }

    // Bit 0x1 hides the base row and lowers the form from 180 to 120 pixels; bit 0x2 adds the save
    // box without changing the size.
    void formFollowsTheFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("baseRowShown");
        QTest::addColumn<bool>("saveBoxShown");
        QTest::addColumn<QSize>("size");

        QTest::newRow("none") << 0 << true << false << QSize(300, 180);
        QTest::newRow("no base choice") << 0x1 << false << false << QSize(300, 120);
        QTest::newRow("save password") << 0x2 << true << true << QSize(300, 180);
    }

    void formFollowsTheFlags()
    {
        QFETCH(int, flags);
        QFETCH(bool, baseRowShown);
        QFETCH(bool, saveBoxShown);
        QFETCH(QSize, size);

        QLoginDialog dialog(nullptr, flags);
        QCOMPARE(dialog.objectName(), QStringLiteral("QLoginDialog"));
        QCOMPARE(dialog.size(), size);
        QCOMPARE(dialog.contextMenuPolicy(), Qt::NoContextMenu);
        // The dialog is never shown, so isVisible() would be false for these whatever the flags;
        // isHidden() tells whether the widget itself was hidden.
        for (QWidget *widget : { static_cast<QWidget *>(dialog.lblBase),
                                 static_cast<QWidget *>(dialog.lblDescription),
                                 static_cast<QWidget *>(dialog.cmbBase) })
            QCOMPARE(!widget->isHidden(), baseRowShown);
        // The box exists only with 0x2 and the pointer is null otherwise, hence the condition
        // before its text is read.
        QCOMPARE(dialog.chkSavePassword != nullptr, saveBoxShown);
        if (saveBoxShown) {
            QCOMPARE(dialog.chkSavePassword->text(), QStringLiteral("Сохранить пароль"));
        }

        QCOMPARE(dialog.findChild<QSelLineEdit *>(QStringLiteral("edPass")), dialog.edPass);
        QCOMPARE(dialog.edPass->echoMode(), QLineEdit::Password);
        QVERIFY(!dialog.cmbBase->isEditable());
        QVERIFY(dialog.cmbUser->isEditable());
        QCOMPARE(dialog.lblBase->text(), QStringLiteral("База"));
        QCOMPARE(dialog.lblUser->text(), QStringLiteral("Пользователь"));
        QCOMPARE(dialog.lblPass->text(), QStringLiteral("Пароль"));
        QCOMPARE(dialog.lblPass->buddy(), dialog.edPass);
        QVERIFY(dialog.lblUser->font().bold());
        QCOMPARE(dialog.lblUser->alignment(), Qt::AlignCenter);
        QCOMPARE(dialog.pbOk->text(), QStringLiteral("Ok"));
        // With autoDefault on, Return in the password field could press Ok at once, whereas
        // getLoginHandsBackTheEntries expects it to move the focus to Ok first.
        QVERIFY(!dialog.pbOk->autoDefault());
        QVERIFY(dialog.pbOk->font().bold());
    }

    // setup takes the bases, users, password, descriptions and title in that order. Bases and
    // descriptions are comma lists paired by position: db1 gets the only description and shows it
    // after a dash, db2 shows its bare name. An empty title falls back to the standard one.
    void setupListsBasesWithTheirDescriptions()
    {
        QLoginDialog dialog(nullptr, 0);
        dialog.setup(QStringLiteral("db1,db2"), QStringLiteral("u1,u2"), QString(),
                     QStringLiteral("Основная база"), QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Подключение к базе"));
        QCOMPARE(comboTexts(dialog.cmbBase),
                 QStringList({ QStringLiteral("db1 - Основная база"), QStringLiteral("db2") }));
        QCOMPARE(comboTexts(dialog.cmbUser), QStringList({ "u1", "u2" }));
        QCOMPARE(dialog.cmbUser->currentText(), QStringLiteral("u1"));
        QCOMPARE(dialog.lblDescription->text(), QStringLiteral("Основная база"));
        // The label follows the selection in both directions; a base without a description must
        // clear it, not keep the previous text.
        dialog.cmbBase->setCurrentIndex(1);
        QCOMPARE(dialog.lblDescription->text(), QString());
        dialog.cmbBase->setCurrentIndex(0);
        QCOMPARE(dialog.lblDescription->text(), QStringLiteral("Основная база"));

        // Empty parts are dropped, so a description after an empty one goes to the first base.
        QLoginDialog shifted(nullptr, 0);
        shifted.setup(QStringLiteral("db1,,db2"), QString(), QString(), QStringLiteral(",desc2"),
                      QStringLiteral("Вход"));
        QCOMPARE(shifted.windowTitle(), QStringLiteral("Вход"));
        QCOMPARE(comboTexts(shifted.cmbBase),
                 QStringList({ QStringLiteral("db1 - desc2"), QStringLiteral("db2") }));
    }

    // The user comes before the password: a password already given does not draw the focus past a
    // missing user.
    void setupFocusesTheFirstMissingEntry_data()
    {
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("focused");

        QTest::newRow("no user") << QString() << "pw"
                                 << "cmbUser";
        QTest::newRow("no password") << "u1" << QString() << "edPass";
        QTest::newRow("everything given") << "u1"
                                          << "pw"
                                          << "pbOk";
    }

    void setupFocusesTheFirstMissingEntry()
    {
        QFETCH(QString, users);
        QFETCH(QString, password);
        QFETCH(QString, focused);

        QLoginDialog dialog(nullptr, 0);
        dialog.setup(QStringLiteral("db1"), users, password, QString(), QString());
        // QApplication::focusWidget() is null unless a window of the program is active, so showing
        // the dialog alone would not be enough.
        QVERIFY(showActive(&dialog));
        QWidget *focus = QApplication::focusWidget();
        // An editable combo box hands its focus to its line edit.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), focused);
        QCOMPARE(dialog.edPass->text(), password);
    }

    // The dialog is filled in step by step, so checkFields has to complain about the base, then
    // the user, then the password, and finally accept.
    void checkFieldsReportsTheFirstMissingEntry()
    {
        DialogWatcher watcher;
        QLoginDialog dialog(nullptr, 0);
        QVERIFY(showActive(&dialog));

        // Runs one failing check: a single critical box with this message, and the focus on the
        // offending field. Clearing the watcher first keeps boxes from earlier calls out of the
        // count.
        const auto refusal = [&](const QString &message, QWidget *field) {
            watcher.clear();
            QVERIFY(!dialog.checkFields());
            QCOMPARE(watcher.count(), 1);
            QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
            QCOMPARE(watcher.last().text, message);
            QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
            // An editable combo box gives the focus to its inner line edit, so a focused child
            // counts as well.
            QVERIFY(dialog.focusWidget() == field || field->isAncestorOf(dialog.focusWidget()));
        };
        refusal(QStringLiteral("Введите имя базы"), dialog.cmbBase);
        dialog.setup(QStringLiteral("db1"), QString(), QString(), QString(), QString());
        refusal(QStringLiteral("Введите имя пользователя"), dialog.cmbUser);
        dialog.cmbUser->setEditText(QStringLiteral("u1"));
        refusal(QStringLiteral("Введите пароль"), dialog.edPass);
        dialog.edPass->setText(QStringLiteral("pw"));
        watcher.clear();
        QVERIFY(dialog.checkFields());
        QCOMPARE(watcher.count(), 0);

        // Without the database row the base is not asked for.
        QLoginDialog userOnly(nullptr, 0x1);
        userOnly.setup(QString(), QStringLiteral("u1"), QStringLiteral("pw"), QString(), QString());
        QVERIFY(userOnly.checkFields());
    }

    // The actions run while getLogin is blocked, and each of them has to end the dialog or the
    // call would not return. The last three columns are the settings expected afterwards.
    void getLoginHandsBackTheEntries_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<LoginAction>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<bool>("confirmedWithModifiers");
        QTest::addColumn<bool>("savePassword");

        const LoginAction typePassword
            = [](QLoginDialog *dialog) { QTest::keyClicks(dialog->edPass, QStringLiteral("pw")); };
        // typePassword is captured by value because the actions run after this function has
        // returned, when a reference to it would dangle.
        QTest::newRow("Ok clicked") << 0 << LoginAction([=](QLoginDialog *dialog) {
            typePassword(dialog);
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        }) << 1 << "x" << false << false;
        QTest::newRow("Enter in the password, Enter on Ok")
            << 0 << LoginAction([=](QLoginDialog *dialog) {
                   typePassword(dialog);
                   QTest::keyClick(dialog->edPass, Qt::Key_Return);
                   QCOMPARE(dialog->focusWidget(), dialog->pbOk);
                   QTest::keyClick(dialog->pbOk, Qt::Key_Return);
               })
            << 1 << "x" << false << false;
        // confirmedWithModifiers needs the three keys together; the next row leaves out Alt and
        // gets false.
        QTest::newRow("Ok clicked with Ctrl+Shift+Alt")
            << 0 << LoginAction([=](QLoginDialog *dialog) {
                   typePassword(dialog);
                   QTest::mouseClick(dialog->pbOk, Qt::LeftButton,
                                     Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
               })
            << 1 << "x" << true << false;
        QTest::newRow("Ok clicked with Ctrl+Shift only")
            << 0 << LoginAction([=](QLoginDialog *dialog) {
                   typePassword(dialog);
                   QTest::mouseClick(dialog->pbOk, Qt::LeftButton,
                                     Qt::ControlModifier | Qt::ShiftModifier);
               })
            << 1 << "x" << false << false;
        QTest::newRow("password saved") << 0x2 << LoginAction([=](QLoginDialog *dialog) {
            typePassword(dialog);
            dialog->chkSavePassword->setChecked(true);
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        }) << 1 << "x" << false << true;
        // The password is typed before Esc, so it would show up in the settings if a cancelled
        // dialog still handed over its entries.
        QTest::newRow("Esc") << 0 << LoginAction([=](QLoginDialog *dialog) {
            typePassword(dialog);
            QTest::keyClick(dialog->edPass, Qt::Key_Escape);
        }) << 0 << QString() << false
                             << false;
        QTest::newRow("closed") << 0 << LoginAction([](QLoginDialog *dialog) { dialog->close(); })
                                << 0 << QString() << false << false;
    }

    void getLoginHandsBackTheEntries()
    {
        QFETCH(int, flags);
        QFETCH(LoginAction, action);
        QFETCH(int, result);
        QFETCH(QString, databaseName);
        QFETCH(bool, confirmedWithModifiers);
        QFETCH(bool, savePassword);

        DialogWatcher watcher;
        const WhenShown<QLoginDialog> login(action);
        ConnectionSettings settings = filledSettings();
        // A base name holding " - " is cut at it.
        QCOMPARE(QLoginDialog::getLogin(nullptr, QStringLiteral("x - y - z"), QStringLiteral("u1"),
                                        QString(), QString(), &settings, QString(), flags),
                 result);
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(settings.databaseName, databaseName);
        QCOMPARE(settings.userName, result ? QStringLiteral("u1") : QString());
        QCOMPARE(settings.password, result ? QStringLiteral("pw") : QString());
        QCOMPARE(settings.confirmedWithModifiers, confirmedWithModifiers);
        QCOMPARE(settings.savePassword, savePassword);
        // filledSettings had set these, so empty values show that the cancel cleared them. Nothing
        // is checked about them after Ok.
        if (!result) {
            QVERIFY(settings.spareText1.isEmpty() && settings.spareText2.isEmpty()
                    && settings.spareText3.isEmpty());
            QVERIFY(!settings.spareFlag);
        }
    }

    void getLoginDataAsksWithTheSettings()
    {
        QVERIFY(loadSettings("[Main]\nAutoLogin=0\nBase=db1,db2\nComment=Основная база\n"
                             "User=u1\nPassword=\n"));
        QStringList listed;
        QString title;
        // Starts as true so that the later check fails if the action never ran. The values are
        // copied out in the action because the dialog is out of reach once getLoginData returns.
        bool saveBoxOffered = true;
        const WhenShown<QLoginDialog> login([&](QLoginDialog *dialog) {
            listed = comboTexts(dialog->cmbBase);
            title = dialog->windowTitle();
            saveBoxOffered = dialog->chkSavePassword != nullptr;
            dialog->cmbBase->setCurrentIndex(1);
            QTest::keyClicks(dialog->edPass, QStringLiteral("pw"));
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
        });
        ConnectionSettings settings;
        QCOMPARE(getLoginData(&settings), 1);
        QCOMPARE(listed,
                 QStringList({ QStringLiteral("db1 - Основная база"), QStringLiteral("db2") }));
        QCOMPARE(title, QStringLiteral("Подключение к базе"));
        QVERIFY(!saveBoxOffered);
        QCOMPARE(settings.databaseName, QStringLiteral("db2"));
        QCOMPARE(settings.userName, QStringLiteral("u1"));
        QCOMPARE(settings.password, QStringLiteral("pw"));
        QVERIFY(!settings.savePassword);

        const WhenShown<QLoginDialog> cancel([](QLoginDialog *dialog) { dialog->reject(); });
        settings = filledSettings();
        QCOMPARE(getLoginData(&settings), 0);
        QVERIFY(settings.databaseName.isEmpty() && settings.password.isEmpty());
    }
};

QTEST_MAIN(TestQLoginDialog)
#include "tst_qlogindialog.moc"
