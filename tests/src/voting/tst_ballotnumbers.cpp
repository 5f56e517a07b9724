#include "bulletinsreport.h"
#include "documentfixture.h"
#include "lostconnection.h"
#include "meetingdata.h"
#include "messagereport.h"
#include "othercopy.h"
#include "panelownervoiting.h"
#include "paneltenants.h"
#include "printoutput.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "spreadsheetprint.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QtTest>

#include <memory>

// The number printed on a ballot names its owner on "Индивидуальное голосование" and on every
// later print of the meeting, whoever is registered, added or removed after the print.
class TestBallotNumbers : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    PanelOwnerVoiting *panel = nullptr;

    // "premises|name" by the number printed on each ballot, read back from our PDF.
    static QMap<int, QString> printedBallots(const QString &meetingKey)
    {
        const QString report = CreateBulletinsReport(meetingKey);
        const QString text = pdfText(ourPdf(report, QStringLiteral("Meeting")));
        QMap<int, QString> ballots;
        QString owner;
        QString premises;
        const QRegularExpression premisesLine(QStringLiteral("^Помещение № (.*), количество"));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QStringLiteral("Собственник: ")))
                owner = trimmed.mid(13);
            const QRegularExpressionMatch match = premisesLine.match(trimmed);
            if (match.hasMatch())
                premises = match.captured(1);
            if (trimmed.startsWith(QStringLiteral("РЕШЕНИЕ (БЮЛЛЕТЕНЬ) № ")))
                ballots.insert(trimmed.mid(22).toInt(), premises + QLatin1Char('|') + owner);
        }
        return ballots;
    }

    // "premises|name" by the number the tab offers.
    QMap<int, QString> offeredBallots()
    {
        panel->populate();
        QMap<int, QString> ballots;
        for (int row = 0; row < panel->cmbBulletinCode->count(); ++row)
            ballots.insert(panel->cmbBulletinCode->itemText(row).toInt(),
                           panel->cmbAccountCode->itemText(row) + QLatin1Char('|')
                               + panel->cmbPersonCode->itemText(row));
        return ballots;
    }

    // The text typed into the combo and left by Return, as a user types a ballot's number.
    void typeInto(QPopComboBox *combo, const QString &text)
    {
        // A message box shown has taken the window's activation with it.
        if (!window->isActiveWindow())
            QVERIFY(showActive(window.get()));
        combo->setFocus();
        combo->lineEdit()->selectAll();
        typeText(combo->lineEdit(), text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    }

    void typeBallot(const QString &number) { typeInto(panel->cmbBulletinCode, number); }

    static void registerOwners(const QString &owners, int type = 30012)
    {
        for (const QString &owner : owners.split(QLatin1Char(' ')))
            TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                        "meeting_key, participant_type, owner_key) VALUES (%1, "
                                        "1, %2, %1)")
                             .arg(owner)
                             .arg(type));
    }

    static QStringList votes()
    {
        return TestDb::rowTexts(QStringLiteral(
            "SELECT participant_key || ':' || item_key || ':' || vote_value FROM vt_votes ORDER "
            "BY participant_key, item_key"));
    }

    // Flat 5 of two owners, flat 6 of three; flats 1 to 3 of one each.
    static QString houseSql()
    {
        return meetingFixtureSql() + QStringLiteral(R"(
INSERT INTO accounts (account_code, house_code, flat, room) VALUES (15, 1, '5', NULL),
    (16, 1, '6', NULL);
INSERT INTO persons (person_code, person_name) VALUES (5, 'Петров Николай Сергеевич'),
    (6, 'Петрова Анна Михайловна'), (7, 'Кузнецов Дмитрий Андреевич'),
    (8, 'Кузнецова Елена Викторовна'), (9, 'Кузнецов Максим Дмитриевич'),
    (10, 'Петров Илья Николаевич');
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator) VALUES (5, 5, 15, 0, 60.00, 1, 2), (6, 6, 15, 0, 60.00, 1, 2),
    (7, 7, 16, 0, 90.00, 1, 3), (8, 8, 16, 0, 90.00, 1, 3), (9, 9, 16, 0, 90.00, 1, 3);
)");
    }

    // The meeting is yet to come: its voting runs.
    static void meetingRunning()
    {
        const QDate today = QDate::currentDate();
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET meeting_date = '%1', decision_date = "
                                    "'%2' WHERE meeting_key = 1")
                         .arg(today.addDays(10).toString(Qt::ISODate),
                              today.addDays(20).toString(Qt::ISODate)));
    }

private slots:
    void initTestCase() { usePageSize(); }

    void init()
    {
        TestDb::createMain(houseSql());
        meetingRunning();
        window = std::make_unique<QWidget>();
        panel = new PanelOwnerVoiting(window.get(), QStringLiteral("1"), QString());
        QVERIFY(showActive(window.get()));
    }

    void cleanup()
    {
        window.reset();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // Printed before anyone is registered, with the notices; then owners registered, an heir
    // added, a participant deleted, an owner registered absent.
    void printedNumbersNameTheirOwners()
    {
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        const QMap<int, QString> printed = printedBallots(QStringLiteral("1"));
        QCOMPARE(printed,
                 (QMap<int, QString> { { 1, "1|Иванов Иван Петрович" },
                                       { 2, "2|Иванова Мария Петровна" },
                                       { 3, "3|Ким Ли" },
                                       { 4, "5|Петров Николай Сергеевич" },
                                       { 5, "5|Петрова Анна Михайловна" },
                                       { 6, "6|Кузнецов Дмитрий Андреевич" },
                                       { 7, "6|Кузнецов Максим Дмитриевич" },
                                       { 8, "6|Кузнецова Елена Викторовна" } }));
        const auto offeredAsPrinted = [&](const QList<int> &numbers) {
            QMap<int, QString> expected;
            for (int number : numbers)
                expected.insert(number, printed.value(number));
            return expected;
        };

        // A subset: all but Иванова and the second and third owners of flat 6.
        registerOwners(QStringLiteral("1 3 5 6 7"));
        QCOMPARE(offeredBallots(), offeredAsPrinted({ 1, 3, 4, 5, 6 }));
        // All.
        registerOwners(QStringLiteral("2 8 9"));
        QCOMPARE(offeredBallots(), offeredAsPrinted({ 1, 2, 3, 4, 5, 6, 7, 8 }));

        // An heir of a quarter in flat 5, entered and registered after the print, takes the
        // number after the last.
        TestDb::exec("UPDATE vt_owners SET share_denominator = 4 WHERE owner_key = 5");
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (10, 10, 15, 0, 60.00, 1, 4)");
        registerOwners(QStringLiteral("10"));
        QMap<int, QString> withHeir = offeredAsPrinted({ 1, 2, 3, 4, 5, 6, 7, 8 });
        withHeir.insert(9, QStringLiteral("5|Петров Илья Николаевич"));
        QCOMPARE(offeredBallots(), withHeir);

        // Иванова's participant deleted, Кузнецов Д. А. registered absent.
        TestDb::exec("DELETE FROM vt_meeting_participants WHERE participant_key = 2");
        TestDb::exec("UPDATE vt_meeting_participants SET participant_type = 30020 WHERE "
                     "participant_key = 7");
        QMap<int, QString> left = withHeir;
        left.remove(2);
        left.remove(6);
        QCOMPARE(offeredBallots(), left);

        // The ballot of each offered number is loaded by typing it.
        typeBallot(QStringLiteral("9"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Петров Илья Николаевич"));
        QCOMPARE(panel->sumTable->rowCount(), 2);

        // A number not offered is refused, saying why, and leaves no owner loaded.
        DialogWatcher watcher;
        const auto refused = [&](QPopComboBox *combo, const QString &typed, const QString &reason) {
            typeInto(combo, typed);
            watcher.poll();
            QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
            QVERIFY2(watcher.last().text.contains(reason), qPrintable(watcher.last().text));
            QCOMPARE(panel->cmbPersonCode->currentIndex(), -1);
            QCOMPARE(panel->cmbBulletinCode->currentText(), QString());
            QCOMPARE(panel->sumTable->rowCount(), 0);
            QVERIFY(!panel->pbAll->isEnabled());
            typeBallot(QStringLiteral("4"));
            QCOMPARE(panel->cmbPersonCode->currentText(),
                     QStringLiteral("Петров Николай Сергеевич"));
        };
        const QString absent = QStringLiteral("Бюллетень № 6 (Кузнецов Дмитрий Андреевич, "
                                              "помещение 6): собственник зарегистрирован на "
                                              "собрании отсутствующим");
        const QString unregistered = QStringLiteral("Бюллетень № 2 (Иванова Мария Петровна, "
                                                    "помещение 2): собственник не "
                                                    "зарегистрирован на собрании");
        refused(panel->cmbBulletinCode, QStringLiteral("6"), absent);
        refused(panel->cmbBulletinCode, QStringLiteral("2"), unregistered);
        refused(panel->cmbBulletinCode, QStringLiteral("555"),
                QStringLiteral("Бюллетеня № 555 у собрания нет."));
        refused(panel->cmbAccountCode, QStringLiteral("2"), unregistered);
        refused(panel->cmbAccountCode, QStringLiteral("77"),
                QStringLiteral("Помещения \"77\" нет среди бюллетеней собрания."));
        refused(panel->cmbPersonCode, QStringLiteral("Кузнецов Дмитрий Андреевич"), absent);
        refused(panel->cmbPersonCode, QStringLiteral("Иванова"), unregistered);
        refused(panel->cmbPersonCode, QStringLiteral("Соколова"),
                QStringLiteral("Собственника \"Соколова\" нет среди бюллетеней собрания."));
        QCOMPARE(watcher.count(), 8);

        // Ticks made after a refusal reach no owner: nothing is saved.
        typeBallot(QStringLiteral("6"));
        watcher.poll();
        QCOMPARE(watcher.count(), 9);
        panel->SaveVotes();
        QCOMPARE(watcher.last().text, QStringLiteral("Не выбран голосующий"));
        QCOMPARE(votes(), QStringList());

        // Every later print numbers as the first did, the heir after the last.
        QCOMPARE(printedBallots(QStringLiteral("1")), withHeir);
        // Once its voting has ended, the papers name the registered owners.
        TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-15', decision_date = "
                     "'2019-04-25' WHERE meeting_key = 1");
        withHeir.remove(2);
        QCOMPARE(printedBallots(QStringLiteral("1")), withHeir);
    }

    // A ballot chosen by its number, the number left by Return or Tab, then a vote ticked on the
    // table by a click or a key: the vote saved is the ballot's own owner's, nobody else's
    // changes. Flat 1 has one owner, flat 5 two and flat 6 three.
    void votesReachTheBallotsOwner_data()
    {
        QTest::addColumn<QString>("ballot");
        QTest::addColumn<QString>("participant");
        QTest::addColumn<int>("leaveKey");
        QTest::addColumn<bool>("click");
        const QList<QStringList> ballots { { "1", "1" }, { "4", "5" }, { "5", "6" },
                                           { "6", "7" }, { "7", "9" }, { "8", "8" } };
        for (const QStringList &ballot : ballots) {
            for (const int key : { int(Qt::Key_Return), int(Qt::Key_Tab) }) {
                for (const bool click : { true, false })
                    QTest::addRow("ballot %s, %s, %s", qPrintable(ballot.at(0)),
                                  key == Qt::Key_Tab ? "Tab" : "Return", click ? "click" : "key")
                        << ballot.at(0) << ballot.at(1) << key << click;
            }
        }
    }

    void votesReachTheBallotsOwner()
    {
        QFETCH(QString, ballot);
        QFETCH(QString, participant);
        QFETCH(int, leaveKey);
        QFETCH(bool, click);
        registerOwners(QStringLiteral("1 2 3 5 6 7 8 9"));
        // Everyone abstained on both items before.
        TestDb::exec("INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                     "SELECT participant_key * 10 + item_key, item_key, participant_key, 30018 "
                     "FROM vt_meeting_participants MP JOIN vt_meeting_items MI ON MI.meeting_key = "
                     "MP.meeting_key WHERE MP.meeting_key = 1");
        const QStringList before = votes();
        panel->populate();

        QPopComboBox *combo = panel->cmbBulletinCode;
        combo->setFocus();
        typeText(combo->lineEdit(), ballot);
        QTest::keyClick(combo->lineEdit(), Qt::Key(leaveKey));
        QCOMPARE(panel->cmbPersonCode->currentCode(), participant);
        QSumTableWidget *table = panel->sumTable;
        const int forColumn = PanelOwnerVoiting::FirstVoteColumn;
        if (click) {
            // On the cell's check box, as the style draws it.
            QStyleOptionViewItem option;
            option.initFrom(table->viewport());
            option.rect = table->visualItemRect(table->item(0, forColumn));
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            option.displayAlignment = Qt::AlignCenter;
            const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                             &option, table);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
        } else {
            table->setCurrentCell(0, forColumn);
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Space);
        }
        QCOMPARE(panel->cmbPersonCode->currentCode(), participant);
        DialogWatcher watcher;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QStringList expected = before;
        expected.replaceInStrings(
            QRegularExpression(QStringLiteral("^(%1:1):30018$").arg(participant)),
            QStringLiteral("\\1:30016"));
        QCOMPARE(votes(), expected);
    }

    // An owner deleted from the house after the print, then another entered in the owners'
    // window: the newcomer takes the number after the last, never the deleted owner's, whose
    // paper ballot is out; every other printed number keeps its owner. Owner 9 holds the highest
    // key, whose successor the window would give the newcomer.
    void aNewOwnerTakesNoDeletedOwnersNumber_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<int>("deletedNumber");
        QTest::newRow("the highest key") << QStringLiteral("9") << 7;
        QTest::newRow("another key") << QStringLiteral("8") << 8;
    }

    void aNewOwnerTakesNoDeletedOwnersNumber()
    {
        QFETCH(QString, deleted);
        QFETCH(int, deletedNumber);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        QMap<int, QString> printed = printedBallots(QStringLiteral("1"));
        QCOMPARE(printed.size(), 8);
        TestDb::exec(QStringLiteral("DELETE FROM vt_owners WHERE owner_key = %1").arg(deleted));
        PanelTenants owners(nullptr, QString(), false);
        owners.newKey();
        QVERIFY(!owners.currentCode.isEmpty());
        TestDb::exec(QStringLiteral("INSERT INTO vt_owners (owner_key, person_code, account_code, "
                                    "archive, area, share_numerator, share_denominator) VALUES "
                                    "(%1, 10, 16, 0, 90.00, 1, 3)")
                         .arg(owners.currentCode));
        QStringList registered { "1", "2", "3", "5", "6", "7", "8", "9" };
        registered.removeOne(deleted);
        registerOwners(registered.join(QLatin1Char(' ')) + QLatin1Char(' ') + owners.currentCode);
        printed.remove(deletedNumber);
        printed.insert(9, QStringLiteral("6|Петров Илья Николаевич"));
        QCOMPARE(offeredBallots(), printed);
        QCOMPARE(printedBallots(QStringLiteral("1")), printed);
    }

    // The numbers a print gives cannot be kept (a full disk, the server gone at the write): the
    // papers are refused in words, not printed under numbers nobody keeps.
    void aPrintWhoseNumbersAreNotKeptIsRefused_data()
    {
        QTest::addColumn<bool>("ballots");
        QTest::newRow("ballots") << true;
        QTest::newRow("individual notices") << false;
    }

    void aPrintWhoseNumbersAreNotKeptIsRefused()
    {
        QFETCH(bool, ballots);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("vt_meeting_ballots"), 1));
        QString report = QStringLiteral("not built");
        const QStringList told = LostConnection::toldBy([&report, ballots] {
            report = ballots
                ? CreateBulletinsReport(QStringLiteral("1"))
                : CreateMessageReport(QStringLiteral("1"), false, true, false, QString());
        });
        LostConnection::closeTold();
        QCOMPARE(told.size(), 1);
        QCOMPARE(report, QString());
        QCOMPARE(folder.reports(), QStringList());
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT ballot_number FROM vt_meeting_ballots")),
                 QStringList());
    }

    // Another copy prints the meeting's papers meanwhile and keeps the numbers of flat 5's owners
    // first: this print waits for them and numbers the others after, so that no number is given
    // twice and none is refused.
    void twoCopiesPrintingAtOnceGiveEachNumberOnce()
    {
        window.reset();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(TestDb::createMainFile(dir.filePath(QStringLiteral("main.sqlite")), houseSql())
                    .isOpen());
        meetingRunning();
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        QMap<int, QString> printed;
        QVERIFY(OtherCopy::writtenWhileSaving(
            QStringLiteral("INSERT INTO vt_meeting_ballots (meeting_key, owner_key, "
                           "ballot_number) VALUES (1, 6, 1), (1, 5, 2)"),
            [&printed] { printed = printedBallots(QStringLiteral("1")); },
            { QStringLiteral("vt_meetings"), QStringLiteral("meeting_key"), QStringLiteral("1") }));
        QCOMPARE(printed,
                 (QMap<int, QString> { { 1, "5|Петрова Анна Михайловна" },
                                       { 2, "5|Петров Николай Сергеевич" },
                                       { 3, "1|Иванов Иван Петрович" },
                                       { 4, "2|Иванова Мария Петровна" },
                                       { 5, "3|Ким Ли" },
                                       { 6, "6|Кузнецов Дмитрий Андреевич" },
                                       { 7, "6|Кузнецов Максим Дмитриевич" },
                                       { 8, "6|Кузнецова Елена Викторовна" } }));
    }

    // A premises typed is looked up whole, or as the flat of a room: "4" names no flat 40, whose
    // owner a ballot of a flat 4 missing from the roll would otherwise reach.
    void aTypedPremisesNamesNoOtherFlat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the flat whole") << "40"
                                        << "Петров Илья Николаевич" << QString();
        QTest::newRow("the flat of a room") << "7"
                                            << "Орлов Олег Олегович" << QString();
        QTest::newRow("the beginning of another flat")
            << "4" << QString() << "Помещения \"4\" нет среди бюллетеней собрания.";
    }

    void aTypedPremisesNamesNoOtherFlat()
    {
        QFETCH(QString, typed);
        QFETCH(QString, owner);
        QFETCH(QString, refusal);
        TestDb::exec("INSERT INTO accounts (account_code, house_code, flat, room) VALUES (17, 1, "
                     "'40', NULL), (18, 1, '7', '1')");
        TestDb::exec("INSERT INTO persons (person_code, person_name) VALUES (11, 'Орлов Олег "
                     "Олегович')");
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (10, 10, 17, 0, 40.00, 1, 1), "
                     "(11, 11, 18, 0, 20.00, 1, 1)");
        registerOwners(QStringLiteral("1 2 3 5 6 7 8 9 10 11"));
        panel->populate();
        DialogWatcher watcher;
        typeInto(panel->cmbAccountCode, typed);
        watcher.poll();
        if (refusal.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
            QCOMPARE(panel->cmbPersonCode->currentText(), owner);
        } else {
            QCOMPARE(watcher.last().text, refusal);
            QCOMPARE(panel->cmbPersonCode->currentIndex(), -1);
        }
    }

    // Registered in person before any print: the papers of a mixed meeting still go to every
    // owner of the house, numbered as the tab numbers them.
    void papersBeforeTheEndGoToEveryOwner()
    {
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        registerOwners(QStringLiteral("3 6 8 9"));
        const QMap<int, QString> offered = offeredBallots();
        QCOMPARE(offered.keys(), (QList<int> { 3, 5, 7, 8 }));
        const QMap<int, QString> printed = printedBallots(QStringLiteral("1"));
        QCOMPARE(printed.size(), 8);
        for (auto ballot = offered.cbegin(); ballot != offered.cend(); ++ballot)
            QCOMPARE(printed.value(ballot.key()), ballot.value());
        const QString notices
            = CreateMessageReport(QStringLiteral("1"), false, true, false, QString());
        QCOMPARE(ReportFile::rows(notices, QStringLiteral("Notify"))
                     .filter(QRegularExpression(QStringLiteral("^Уважаем")))
                     .size(),
                 8);
        QCOMPARE(offeredBallots(), offered);
    }

    // The eight numbers kept by a print; Иванов (1) and Петров Н. С. (4) registered present,
    // Кузнецов Д. А. (6) absent, Иванова (2) never registered, Петрова (5) never registered and
    // archived since, Кузнецов М. Д. (7) deleted since. Each number typed before and after the
    // voting ended chooses its owner, or names him and says why his ballot takes no votes.
    void aPrintedNumberNamesItsOwnerWhenever_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("words");
        const QList<QPair<const char *, QPair<QString, QString>>> owners {
            { "registered", { "1", QString() } },
            { "absent",
              { "6",
                "Бюллетень № 6 (Кузнецов Дмитрий Андреевич, помещение 6): собственник "
                "зарегистрирован на собрании отсутствующим." } },
            { "unregistered",
              { "2",
                "Бюллетень № 2 (Иванова Мария Петровна, помещение 2): собственник не "
                "зарегистрирован на собрании." } },
            { "archived",
              { "5",
                "Бюллетень № 5 (Петрова Анна Михайловна, помещение 5): собственник не "
                "зарегистрирован на собрании, а его право собственности с тех пор перенесено в "
                "архив в окне \"Собственники\"." } },
            { "deleted",
              { "7",
                "Бюллетень № 7: напечатан собственнику, которого с тех пор удалили из окна "
                "\"Собственники\"; его голоса ввести нельзя." } },
        };
        for (const bool ended : { false, true }) {
            for (const auto &owner : owners)
                QTest::addRow("%s, %s", ended ? "ended" : "running", owner.first)
                    << ended << owner.second.first << owner.second.second;
        }
    }

    void aPrintedNumberNamesItsOwnerWhenever()
    {
        QFETCH(bool, ended);
        QFETCH(QString, typed);
        QFETCH(QString, words);
        QVERIFY(meetingAddressees(QStringLiteral("1"), true));
        QCOMPARE(TestDb::rowTexts("SELECT count(*) FROM vt_meeting_ballots"), QStringList { "8" });
        registerOwners(QStringLiteral("1 5"));
        registerOwners(QStringLiteral("7"), 30020);
        TestDb::exec("UPDATE vt_owners SET archive = 1 WHERE owner_key = 6");
        TestDb::exec("DELETE FROM vt_owners WHERE owner_key = 9");
        if (ended)
            TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-15', decision_date = "
                         "'2019-04-25' WHERE meeting_key = 1");
        panel->populate();
        QCOMPARE(comboTexts(panel->cmbBulletinCode), (QStringList { "1", "4" }));

        DialogWatcher watcher;
        typeBallot(typed);
        watcher.poll();
        if (words.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
            QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Иванов Иван Петрович"));
            return;
        }
        QCOMPARE(watcher.count(), 1);
        QVERIFY2(watcher.last().text.startsWith(words), qPrintable(watcher.last().text));
        QCOMPARE(panel->cmbPersonCode->currentIndex(), -1);
    }
};

QTEST_MAIN(TestBallotNumbers)
#include "tst_ballotnumbers.moc"
