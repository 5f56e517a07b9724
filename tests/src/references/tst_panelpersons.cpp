#include "QGUIExtender.h"
#include "dlgpersons.h"
#include "panelpersons.h"
#include "qaddresslineedit.h"
#include "qdatelineedit.h"
#include "qerrdialog.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "transactions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString prefix = QStringLiteral("np_");

// One stored person with a passport, and the kinds of documents.
QString personsSql()
{
    return QStringLiteral(
        "INSERT INTO Identity_Card_Types (Paper_Key, Paper_Code, Paper_Name) VALUES "
        "(1, '21', 'Паспорт'), (2, '03', 'Свидетельство о рождении');"
        "INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number) VALUES "
        "(5, 1, '19 04 512345');"
        "INSERT INTO np_Persons (Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, "
        "Sex_Key, Address_Key, Card_Key) VALUES "
        "(1, 'Морозова', 'Галина', 'Степановна', '1958-03-12', 0, NULL, 5);");
}

QStringList persons()
{
    return TestDb::rowTexts(QStringLiteral(
        "SELECT Person_Key, Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, "
        "Address_Key, Card_Key FROM np_Persons ORDER BY 1"));
}

} // namespace

class TestPanelPersons : public QObject
{
    Q_OBJECT

private:
    QPointer<DlgPersons> window;
    PanelPersons *panel = nullptr;

    bool open(bool pickerMode = false, const QString &filterTable = QString(),
              const QString &extraSql = QString())
    {
        TestDb::createMain(personsSql() + extraSql);
        window = new DlgPersons(nullptr, filterTable, QString(), pickerMode, prefix);
        panel = window->panel;
        return showActive(window) && deferredStartDone(panel);
    }

    void type(const QString &surname, const QString &name, const QString &middleName,
              const QString &birthDate)
    {
        panel->edName->setText(surname);
        panel->edFirstName->setText(name);
        panel->edMiddleName->setText(middleName);
        panel->edBirthDate->setText(birthDate);
    }

private slots:
    void cleanup()
    {
        QCOMPARE(transactionDepth(mainDatabase), 0);
        deleteTopLevelWidgets();
    }

    void windowAndForm()
    {
        QVERIFY(open());
        QCOMPARE(window->windowTitle(), QStringLiteral("Физические лица"));
        QCOMPARE(window->preferredWidth, 1024);
        QCOMPARE(window->preferredHeight, 768);
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(panel->flags, 3);
        QCOMPARE(panel->cmbList->count(), 1);
        QCOMPARE(panel->cmbList->itemText(0), QStringLiteral("Морозова Галина Степановна"));
        QCOMPARE(panel->cmbSex->count(), 2);
        QCOMPARE(panel->cmbSex->itemText(1), QStringLiteral("мужской"));
        QCOMPARE(panel->edName->maxLength(), 50);
        QCOMPARE(panel->edFirstName->flags, 3);
        // The surname keeps to its own column, clear of the first name's caption.
        QVERIFY(panel->edName->geometry().right() < panel->lblFirstName->geometry().left());
    }

    void duplicateQuestion_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("middleName");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<QString>("words"); // empty: no question
        QTest::newRow("surname and name") << "Морозова"
                                          << "Галина"
                                          << ""
                                          << "" << false << "фамилией, именем";
        QTest::newRow("a new document takes no part") << "Морозова"
                                                      << "Галина"
                                                      << ""
                                                      << "" << true << "фамилией, именем";
        QTest::newRow("birth date") << "Морозова"
                                    << "Галина"
                                    << ""
                                    << "12.03.1958" << false << "фамилией, именем, датой рождения";
        QTest::newRow("middle name") << "Морозова"
                                     << "Галина"
                                     << "Степановна"
                                     << "" << false << "фамилией, именем, отчеством";
        QTest::newRow("middle name and birth date")
            << "Морозова"
            << "Галина"
            << "Степановна"
            << "12.03.1958" << false << "фамилией, именем, отчеством, датой рождения";
        QTest::newRow("another birth date") << "Морозова"
                                            << "Галина"
                                            << ""
                                            << "13.03.1958" << false << "";
        QTest::newRow("another middle name") << "Морозова"
                                             << "Галина"
                                             << "Петровна"
                                             << "" << false << "";
        QTest::newRow("another name") << "Морозова"
                                      << "Гелла"
                                      << ""
                                      << "" << false << "";
    }

    // Answered Yes, the new person is saved beside the stored one.
    void duplicateQuestion()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QString, middleName);
        QFETCH(QString, birthDate);
        QFETCH(bool, withDocument);
        QFETCH(QString, words);
        QVERIFY(open());
        type(surname, name, middleName, birthDate);
        if (withDocument) {
            panel->edCard->cmbType->select(QStringLiteral("1"));
            panel->edCard->edNumber->setText(QStringLiteral("19 04 512345"));
        }
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel->pbOk->click();
        dialogs.poll();
        if (words.isEmpty()) {
            QCOMPARE(dialogs.count(), 0);
        } else {
            QCOMPARE(dialogs.titles(), QStringList { "Проверка дублей" });
            QCOMPARE(dialogs.last().text,
                     "В базе физических лиц уже имеется человек с такими " + words
                         + ". Добавить нового человека в базу физических лиц?");
        }
        QCOMPARE(persons().size(), 2);
        QVERIFY(window);
    }

    void answeringNoTakesTheStoredPerson_data()
    {
        QTest::addColumn<bool>("pickerMode");
        QTest::newRow("picker") << true;
        QTest::newRow("menu") << false;
    }

    void answeringNoTakesTheStoredPerson()
    {
        QFETCH(bool, pickerMode);
        QVERIFY(open(pickerMode));
        QSignalSpy handed(panel, &QReferencePanel::rowSaved);
        type(QStringLiteral("Морозова"), QStringLiteral("Галина"), QString(),
             QStringLiteral("12.03.1958"));
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::No);
        panel->pbOk->click();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(handed.count(), 1);
        QCOMPARE(handed.first().first().toString(), QStringLiteral("1"));
        QCOMPARE(persons().size(), 1);
        QTRY_VERIFY(window.isNull());
    }

    void editingNeverAsks()
    {
        QVERIFY(open(false, QString(),
                     QStringLiteral("INSERT INTO np_Persons (Person_Key, Second_Name, "
                                    "First_Name) VALUES (2, 'Морозова', 'Галина');")));
        panel->cmbList->select(QStringLiteral("2"));
        panel->edMiddleName->setText(QStringLiteral("Степановна"));
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(persons().last(),
                 QStringLiteral("2|Морозова|Галина|Степановна|NULL|NULL|NULL|NULL"));
    }

    void storedAndLoaded_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("middleName");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("stored");
        QTest::newRow("surname and name only") << "Иванов"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "2|Иванов|Иван|NULL|NULL|NULL|NULL|NULL";
        QTest::newRow("everything") << "Иванов"
                                    << "Петрович"
                                    << "05.06.1990"
                                    << "1"
                                    << "г. Энск, ул. Садовая, д. 5"
                                    << "2|Иванов|Иван|Петрович|1990-06-05|1|1|NULL";
        QTest::newRow("apostrophe") << "O'Neil"
                                    << ""
                                    << ""
                                    << "0"
                                    << ""
                                    << "2|O'Neil|Иван|NULL|NULL|0|NULL|NULL";
    }

    // A document kind without a number stores no document.
    void storedAndLoaded()
    {
        QFETCH(QString, surname);
        QFETCH(QString, middleName);
        QFETCH(QString, birthDate);
        QFETCH(QString, sex);
        QFETCH(QString, address);
        QFETCH(QString, stored);
        QVERIFY(open());
        type(surname, QStringLiteral("Иван"), middleName, birthDate);
        panel->cmbSex->select(sex);
        panel->edAddress->setText(address);
        panel->edCard->cmbType->select(QStringLiteral("2"));
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(persons().last(), stored);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Identity_Cards")),
                 QStringList { "1" });

        panel->cmbList->select(QStringLiteral("2"));
        QCOMPARE(panel->edName->text(), surname);
        QCOMPARE(panel->edMiddleName->text(), middleName);
        QCOMPARE(panel->edBirthDate->text(), panel->edBirthDate->dateText(false));
        QCOMPARE(panel->edBirthDate->dateText(true),
                 stored.section(QLatin1Char('|'), 4, 4).replace(QStringLiteral("NULL"), QString()));
        QCOMPARE(panel->cmbSex->currentCode(), sex);
        QCOMPARE(panel->edAddress->line->text(), address);
    }

    void storedPersonIsLoaded()
    {
        QVERIFY(open());
        panel->cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel->edBirthDate->text(), QStringLiteral("12.03.1958"));
        QCOMPARE(panel->cmbSex->currentText(), QStringLiteral("женский"));
        QCOMPARE(panel->edCard->cardKey, QStringLiteral("5"));
        QCOMPARE(panel->edCard->edNumber->text(), QStringLiteral("19 04 512345"));
    }

    void failedWriteRollsEverythingBack_data()
    {
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("address") << "Addresses";
        QTest::newRow("document") << "Identity_Cards";
    }

    void failedWriteRollsEverythingBack()
    {
        QFETCH(QString, failingTable);
        QVERIFY(open(false, QString(),
                     QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT "
                                    "RAISE(ABORT, 'refused'); END;")
                         .arg(failingTable)));
        type(QStringLiteral("Егоров"), QStringLiteral("Константин"), QString(), QString());
        panel->edAddress->setText(QStringLiteral("г. Энск, ул. Садовая, д. 5"));
        panel->edCard->cmbType->select(QStringLiteral("1"));
        panel->edCard->edNumber->setText(QStringLiteral("19 11 208733"));
        panel->pbOk->click();
        QVERIFY(!topLevelWindows<QErrDialog>().isEmpty());
        QCOMPARE(persons().size(), 1);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Addresses")),
                 QStringList { "0" });
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM Identity_Cards")),
                 QStringList { "1" });
        QCOMPARE(panel->edName->text(), QStringLiteral("Егоров"));

        // Once the table takes rows again, the same form saves the person with both rows.
        QVERIFY(TestDb::runSql(mainDatabase, QStringLiteral("DROP TRIGGER refuse;")));
        panel->pbOk->click();
        QCOMPARE(persons().last(), QStringLiteral("2|Егоров|Константин|NULL|NULL|NULL|1|6"));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT Address FROM Addresses WHERE "
                                                 "Address_Key = 1")),
                 QStringList { "г. Энск, ул. Садовая, д. 5" });
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT Paper_Number FROM Identity_Cards "
                                                 "WHERE Card_Key = 6")),
                 QStringList { "19 11 208733" });
    }

    void filterTableNarrowsTheList()
    {
        QVERIFY(open(false, QStringLiteral("Person_Filter"),
                     QStringLiteral("CREATE TABLE np_Person_Filter (Person_Key INTEGER);"
                                    "INSERT INTO np_Person_Filter VALUES (1);")));
        QCOMPARE(panel->cmbList->count(), 1);
        type(QStringLiteral("Тарасов"), QStringLiteral("Виталий"), QString(), QString());
        panel->pbOk->click();
        QCOMPARE(persons().size(), 2);
        QCOMPARE(panel->cmbList->count(), 1);
        QCOMPARE(panel->cmbList->itemText(0), QStringLiteral("Морозова Галина Степановна"));
    }
};

QTEST_MAIN(TestPanelPersons)
#include "tst_panelpersons.moc"
