#include "bulletinsreport.h"
#include "documentfixture.h"
#include "lostconnection.h"
#include "mainschema.h"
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
#include "voteentry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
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

    // "premises|name" by the number on each ballot of the lines of a print.
    static QMap<int, QString> ballotsOf(const QStringList &lines)
    {
        QMap<int, QString> ballots;
        QString owner;
        QString premises;
        const QRegularExpression premisesLine(QStringLiteral("^Помещение № (.*), количество"));
        const QRegularExpression numberLine(QStringLiteral("^РЕШЕНИЕ \\(БЮЛЛЕТЕНЬ\\) № (\\d+)$"));
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QStringLiteral("Собственник: ")))
                owner = trimmed.mid(13);
            const QRegularExpressionMatch match = premisesLine.match(trimmed);
            if (match.hasMatch())
                premises = match.captured(1);
            const QRegularExpressionMatch number = numberLine.match(trimmed);
            if (number.hasMatch())
                ballots.insert(number.captured(1).toInt(), premises + QLatin1Char('|') + owner);
        }
        return ballots;
    }

    // The ballots printed, read back from our PDF.
    static QMap<int, QString> printedBallots(const QString &meetingKey)
    {
        const QString report = CreateBulletinsReport(meetingKey);
        return ballotsOf(pdfText(ourPdf(report, QStringLiteral("Meeting"))).split('\n'));
    }

    // The ballots of the report file, as the print writes it.
    static QMap<int, QString> reportedBallots(const QString &meetingKey)
    {
        return ballotsOf(
            ReportFile::rows(CreateBulletinsReport(meetingKey), QStringLiteral("Meeting")));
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

    // The window activated again after a message box, as the window manager does.
    void backToWindow()
    {
        if (!window->isActiveWindow())
            QVERIFY(showActive(window.get()));
    }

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
    static void meetingRunning(const QString &meetingKey = QStringLiteral("1"))
    {
        const QDate today = QDate::currentDate();
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET meeting_date = '%1', decision_date = "
                                    "'%2' WHERE meeting_key = %3")
                         .arg(today.addDays(10).toString(Qt::ISODate),
                              today.addDays(20).toString(Qt::ISODate), meetingKey));
    }

    // The boxes a ballot is typed in, each with the input a plain load leaves the focus in: Return
    // goes on as Tab does.
    enum TypedIn { ByNumber, ByPremises, ByName };

    QPopComboBox *box(int typedIn) const
    {
        return typedIn == ByNumber  ? panel->cmbBulletinCode
            : typedIn == ByPremises ? panel->cmbAccountCode
                                    : panel->cmbPersonCode;
    }

    QWidget *afterPlainLoad(int typedIn) const
    {
        return typedIn == ByNumber  ? static_cast<QWidget *>(panel->cmbAccountCode)
            : typedIn == ByPremises ? static_cast<QWidget *>(panel->cmbPersonCode)
                                    : panel->sumTable;
    }

    // The text of the participant's ballot in the box typedIn.
    QString ballotText(int typedIn, const QString &participant) const
    {
        const QPopComboBox *combo = box(typedIn);
        for (int index = 0; index < combo->count(); ++index) {
            if (panel->cmbPersonCode->model()->index(index, 1).data().toString() == participant)
                return combo->itemText(index);
        }
        return QString();
    }

    // A key as the user presses it: to the widget with the focus.
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    static void type(const QString &text) { typeText(QApplication::focusWidget(), text); }

    // Answers the next message box by the keys, as a user does: Return for its default button,
    // Esc for "Отмена", Tab to any other button and Space. The box's text goes to texts.
    static std::unique_ptr<WhenShown<QMessageBox>> answerByKeys(QMessageBox::StandardButton button,
                                                                QStringList *texts)
    {
        return std::make_unique<WhenShown<QMessageBox>>([button, texts](QMessageBox *question) {
            texts->append(question->text());
            const auto focused = [question] {
                QWidget *widget = QApplication::focusWidget();
                if (widget && widget->window() == question)
                    return widget;
                return question->focusWidget() ? question->focusWidget()
                                               : static_cast<QWidget *>(question);
            };
            QAbstractButton *target = question->button(button);
            if (button == QMessageBox::Cancel) {
                QTest::keyClick(focused(), Qt::Key_Escape);
            } else if (target == question->defaultButton()) {
                QTest::keyClick(focused(), Qt::Key_Return);
            } else {
                for (int step = 0; step < question->buttons().size() && focused() != target; ++step)
                    QTest::keyClick(focused(), Qt::Key_Tab);
                QTest::keyClick(focused(), Qt::Key_Space);
            }
        });
    }

    // The checks of the table's rows, "X" for a ticked cell.
    QStringList tableTicks() const
    {
        QStringList rows;
        for (int row = 0; row < panel->sumTable->rowCount(); ++row) {
            QString marks;
            for (int column = PanelOwnerVoiting::FirstVoteColumn;
                 column < PanelOwnerVoiting::ColumnCount; ++column)
                marks
                    += panel->sumTable->item(row, column)->checkState() == Qt::Checked ? 'X' : '.';
            rows << marks;
        }
        return rows;
    }

    // From the box the ballot was typed in to the table, the votes of a paper ticked by the keys
    // alone, Down and Up between its two items, whose answers differ: item 1 "ПРОТИВ", item 2
    // "ВОЗДЕРЖАЛСЯ". Each step starts on the row's "ЗА", as many Rights from it as the answer
    // lies to its right.
    void tickPaperByKeys()
    {
        QSumTableWidget *table = panel->sumTable;
        for (int step = 0; step < 3 && !table->hasFocus(); ++step)
            key(Qt::Key_Tab);
        QVERIFY(table->hasFocus());
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(table->currentColumn(), int(PanelOwnerVoiting::FirstVoteColumn));
        key(Qt::Key_Space);
        key(Qt::Key_Down);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->currentColumn(), int(PanelOwnerVoiting::FirstVoteColumn));
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        key(Qt::Key_Up);
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(table->currentColumn(), int(PanelOwnerVoiting::FirstVoteColumn));
        key(Qt::Key_Right);
        key(Qt::Key_Space);
        QCOMPARE(tableTicks(), (QStringList { ".X...", "..X.." }));
    }

    // Paper 1 loaded by its text typed in the box typedIn and Return, the focus then where a
    // plain load puts it; its votes ticked by the keys, which then go back to the box.
    void tickFirstPaper(int typedIn)
    {
        QPopComboBox *typedBox = box(typedIn);
        typedBox->setFocus();
        type(ballotText(typedIn, QStringLiteral("1")));
        key(Qt::Key_Return);
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("1"));
        QVERIFY(afterPlainLoad(typedIn)->hasFocus());
        tickPaperByKeys();
        if (QTest::currentTestFailed())
            return;
        for (int step = 0; step < 3 && !typedBox->hasFocus(); ++step)
            key(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(typedBox->hasFocus());
    }

    // The owners of the stack's papers: 1 and 3, each alone in his flat, by number, premises or
    // name.
    void registerStack()
    {
        registerOwners(QStringLiteral("1 2 3 5 6"));
        panel->populate();
        QVERIFY(!ballotText(ByNumber, QStringLiteral("1")).isEmpty());
        QVERIFY(!ballotText(ByNumber, QStringLiteral("3")).isEmpty());
        QCOMPARE(ballotText(ByPremises, QStringLiteral("3")), QStringLiteral("3"));
        QCOMPARE(ballotText(ByName, QStringLiteral("3")), QStringLiteral("Ким Ли"));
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

    // Blanks typed around a number, a premises or a name are no part of it.
    void blanksAroundATypedTextAreNoPartOfIt_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("the number") << "cmbBulletinCode";
        QTest::newRow("the premises") << "cmbAccountCode";
        QTest::newRow("the owner") << "cmbPersonCode";
    }

    void blanksAroundATypedTextAreNoPartOfIt()
    {
        QFETCH(QString, box);
        registerOwners(QStringLiteral("1 2 3 5 6 7 8 9"));
        panel->populate();
        auto *combo = panel->findChild<QPopComboBox *>(box);
        QVERIFY(combo);
        const int owner
            = panel->cmbPersonCode->findText(QStringLiteral("Кузнецов Максим Дмитриевич"));
        QVERIFY(owner >= 0);
        const QString plain = combo->itemText(owner);
        DialogWatcher watcher;
        typeInto(combo, QStringLiteral(" %1 ").arg(plain));
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(panel->cmbPersonCode->currentIndex(), combo->findText(plain));
        QCOMPARE(combo->currentText(), plain);
    }

    // A stack of papers entered by the keys alone, each key sent where the focus stands: the
    // number, Return, Tab to the table, the arrows and Space to tick, the save by "Ok" or by Esc
    // and the question, the next number. Ballot 1 is of an owner registered absent: typed
    // between two ballots, with ballot 10 offered, it is refused with no question on the ticks
    // shown; his ballot's owner stays loaded, and one question is asked on Esc.
    void aStackOfBallotsByTheKeys_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::addColumn<bool>("refusal");
        for (const bool byEsc : { false, true }) {
            for (const bool refusal : { false, true })
                QTest::addRow("%s%s", byEsc ? "Esc" : "Ok", refusal ? ", a refusal" : "")
                    << byEsc << refusal;
        }
    }

    void aStackOfBallotsByTheKeys()
    {
        QFETCH(bool, byEsc);
        QFETCH(bool, refusal);
        TestDb::exec("INSERT INTO accounts (account_code, house_code, flat, room) VALUES (17, 1, "
                     "'7', NULL), (18, 1, '8', NULL), (19, 1, '9', NULL), (20, 1, '10', NULL)");
        TestDb::exec("INSERT INTO persons (person_code, person_name) VALUES (11, 'Орлов Олег "
                     "Олегович'), (12, 'Зайцева Зоя Петровна'), (13, 'Лисин Лев Львович'), (14, "
                     "'Пчёлкина Нина Ивановна')");
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (11, 11, 17, 0, 30.00, 1, 1), "
                     "(12, 12, 18, 0, 30.00, 1, 1), (13, 13, 19, 0, 30.00, 1, 1), (14, 14, 20, 0, "
                     "30.00, 1, 1)");
        registerOwners(QStringLiteral("1"), 30020);
        registerOwners(QStringLiteral("2 3 5 6 7 8 9 11 12 13 14"));
        panel->populate();
        // The ballots 2 to 12 offered, the owner of each by the tab's own numbering.
        QMap<QString, QString> owners;
        for (int row = 0; row < panel->cmbBulletinCode->count(); ++row)
            owners.insert(panel->cmbBulletinCode->itemText(row),
                          panel->cmbPersonCode->model()->index(row, 1).data().toString());
        QCOMPARE(owners.size(), 11);
        QVERIFY(owners.contains(QStringLiteral("10")));
        QVERIFY(!owners.contains(QStringLiteral("1")));

        const auto key = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        };
        const auto type
            = [](const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); };
        QSumTableWidget *table = panel->sumTable;
        DialogWatcher watcher;
        panel->cmbBulletinCode->setFocus();
        QStringList expected;
        int ballots = 0;
        for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner, ++ballots) {
            const QString &number = owner.key();
            type(number);
            key(Qt::Key_Return);
            QCOMPARE(panel->cmbPersonCode->currentCode(), owner.value());
            QCOMPARE(panel->cmbBulletinCode->currentText(), number);
            // Through the premises and the owner to the table.
            for (int step = 0; step < 3 && !table->hasFocus(); ++step)
                key(Qt::Key_Tab);
            QVERIFY(table->hasFocus());
            // Item 1 and item 2 each ticked in a column of their own, walked to by the arrows.
            for (int item = 0; item < 2; ++item) {
                const int column = PanelOwnerVoiting::FirstVoteColumn + (ballots + item) % 5;
                if (item > 0)
                    key(Qt::Key_Down);
                QCOMPARE(table->currentRow(), item);
                for (int step = 0; step < 8 && table->currentColumn() != column; ++step)
                    key(table->currentColumn() < column ? Qt::Key_Right : Qt::Key_Left);
                QCOMPARE(table->currentColumn(), column);
                key(Qt::Key_Space);
                QCOMPARE(table->item(item, column)->checkState(), Qt::Checked);
                expected << QStringLiteral("%1:%2:%3")
                                .arg(owner.value())
                                .arg(item + 1)
                                .arg(VoteEntry::voteCodes.at(column
                                                             - PanelOwnerVoiting::FirstVoteColumn));
            }
            if (refusal && number == QLatin1String("5")) {
                // Back to the number: the absent owner's ballot, refused; the ticks kept.
                for (int step = 0; step < 3 && !panel->cmbBulletinCode->hasFocus(); ++step)
                    key(Qt::Key_Tab, Qt::ShiftModifier);
                QVERIFY(panel->cmbBulletinCode->hasFocus());
                const int seen = watcher.count();
                watcher.answerNext(QDialogButtonBox::Ok);
                type(QStringLiteral("1"));
                key(Qt::Key_Return);
                QTRY_COMPARE(watcher.count(), seen + 1);
                QVERIFY2(watcher.seen.at(seen).text.contains(QStringLiteral("Бюллетень № 1 ")),
                         qPrintable(watcher.seen.at(seen).text));
                watcher.poll();
                QCOMPARE(watcher.count(), seen + 1);
                QCOMPARE(panel->cmbPersonCode->currentCode(), owner.value());
                QCOMPARE(panel->cmbBulletinCode->currentText(), number);
                QCOMPARE(panel->cmbAccountCode->currentIndex(),
                         panel->cmbPersonCode->currentIndex());
                QCOMPARE(panel->cmbAccountCode->currentText(),
                         panel->cmbAccountCode->itemText(panel->cmbAccountCode->currentIndex()));
                QCOMPARE(table->item(1, PanelOwnerVoiting::FirstVoteColumn + (ballots + 1) % 5)
                             ->checkState(),
                         Qt::Checked);
                // The focus is given back to the box the number was typed in.
                backToWindow();
                QTRY_VERIFY(panel->cmbBulletinCode->hasFocus());
                QCOMPARE(panel->cmbBulletinCode->lineEdit()->selectedText(), number);
            }
            const int seen = watcher.count();
            if (byEsc || (refusal && number == QLatin1String("5"))) {
                watcher.answerNext(QDialogButtonBox::Save);
                key(Qt::Key_Escape);
                watcher.poll();
                QCOMPARE(watcher.titles().mid(seen),
                         QStringList { QStringLiteral("Индивидуальное голосование") });
            } else {
                key(Qt::Key_Tab);
                QVERIFY(panel->pbOk->hasFocus());
                key(Qt::Key_Return);
                watcher.poll();
                QCOMPARE(watcher.count(), seen);
            }
            QCOMPARE(votes().filter(QRegularExpression(QStringLiteral("^%1:").arg(owner.value()))),
                     expected.mid(expected.size() - 2));
            // The next number goes where this one was, replacing it.
            backToWindow();
            QTRY_VERIFY(panel->cmbBulletinCode->hasFocus());
            QCOMPARE(panel->cmbBulletinCode->lineEdit()->selectedText(),
                     panel->cmbBulletinCode->currentText());
        }
        QStringList saved = votes();
        saved.sort();
        expected.sort();
        QCOMPARE(saved, expected);
    }

    // A paper ticked and not saved; the next paper typed over it in the same box, and the
    // question answered by the keys. Saved, the votes go to the first paper's owner; saved or
    // dropped, the next paper is loaded and the focus stands where a plain load of it puts it;
    // kept ("Отмена"), the first paper stays with its ticks, and the box it was typed over is
    // given back with its owner's text.
    void theNextPaperTypedOverAnUnsavedOne_data()
    {
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<int>("answer");
        const QList<QPair<const char *, int>> boxes { { "number", ByNumber },
                                                      { "premises", ByPremises },
                                                      { "name", ByName } };
        const QList<QPair<const char *, int>> answers { { "save", QMessageBox::Save },
                                                        { "discard", QMessageBox::Discard },
                                                        { "cancel", QMessageBox::Cancel } };
        for (const auto &typedIn : boxes) {
            for (const auto &answer : answers)
                QTest::addRow("%s, %s", typedIn.first, answer.first)
                    << typedIn.second << answer.second;
        }
    }

    void theNextPaperTypedOverAnUnsavedOne()
    {
        QFETCH(int, typedIn);
        QFETCH(int, answer);
        registerStack();
        QPopComboBox *typedBox = box(typedIn);
        const QString first = ballotText(typedIn, QStringLiteral("1"));
        const QString next = ballotText(typedIn, QStringLiteral("3"));
        tickFirstPaper(typedIn);
        if (QTest::currentTestFailed())
            return;

        QStringList asked;
        const auto answering = answerByKeys(QMessageBox::StandardButton(answer), &asked);
        DialogWatcher others;
        type(next);
        key(Qt::Key_Return);
        QTRY_VERIFY(answering->done());
        others.poll();
        QCOMPARE(others.count(), 0);
        QCOMPARE(asked, QStringList { QStringLiteral("Голоса изменены. Сохранить изменения?") });
        QCOMPARE(votes(),
                 answer == QMessageBox::Save ? (QStringList { "1:1:30017", "1:2:30018" })
                                             : QStringList());
        backToWindow();
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("1"));
            QCOMPARE(panel->cmbBulletinCode->currentText(), ballotText(ByNumber, "1"));
            QCOMPARE(panel->cmbAccountCode->currentText(), ballotText(ByPremises, "1"));
            QCOMPARE(panel->cmbPersonCode->currentText(), ballotText(ByName, "1"));
            QCOMPARE(tableTicks(), (QStringList { ".X...", "..X.." }));
            QTRY_VERIFY(typedBox->hasFocus());
            QCOMPARE(typedBox->lineEdit()->selectedText(), first);
            return;
        }
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("3"));
        QCOMPARE(panel->cmbBulletinCode->currentText(), ballotText(ByNumber, "3"));
        QCOMPARE(tableTicks(), (QStringList { ".....", "....." }));
        // Whatever was queued for the focus has run: it stays where the load put it.
        QTRY_VERIFY(afterPlainLoad(typedIn)->hasFocus());
        QCoreApplication::processEvents();
        QVERIFY(afterPlainLoad(typedIn)->hasFocus());
        // The clerk goes on as after any load: the next paper is ticked under its own owner.
        tickPaperByKeys();
        if (QTest::currentTestFailed())
            return;
        key(Qt::Key_Tab);
        QVERIFY(panel->pbOk->hasFocus());
        key(Qt::Key_Return);
        QCOMPARE(votes().filter(QRegularExpression(QStringLiteral("^3:"))),
                 (QStringList { "3:1:30017", "3:2:30018" }));
    }

    // A number, premises or name of no paper typed over a paper ticked and not saved: one
    // message, that it names no paper, and no question on the ticks, which stay with their
    // owner; the box is given back with his text selected, so that the keys typed next replace
    // it, and the paper then typed asks about the ticks before it loads.
    void aMistypedPaperOverAnUnsavedOne_data()
    {
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("number") << int(ByNumber) << "999"
                                << "Бюллетеня № 999 у собрания нет.";
        QTest::newRow("premises") << int(ByPremises) << "99"
                                  << "Помещения \"99\" нет среди бюллетеней собрания.";
        QTest::newRow("name") << int(ByName) << "Щукин"
                              << "Собственника \"Щукин\" нет среди бюллетеней собрания.";
    }

    void aMistypedPaperOverAnUnsavedOne()
    {
        QFETCH(int, typedIn);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        registerStack();
        QPopComboBox *typedBox = box(typedIn);
        tickFirstPaper(typedIn);
        if (QTest::currentTestFailed())
            return;

        QStringList told;
        {
            const auto answering = answerByKeys(QMessageBox::Ok, &told);
            DialogWatcher others;
            type(typed);
            key(Qt::Key_Return);
            QTRY_VERIFY(answering->done());
            others.poll();
            QCOMPARE(others.count(), 0);
        }
        QCOMPARE(told, QStringList { refusal });
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(typedBox->currentText(), ballotText(typedIn, QStringLiteral("1")));
        QCOMPARE(tableTicks(), (QStringList { ".X...", "..X.." }));
        backToWindow();
        QTRY_VERIFY(typedBox->hasFocus());
        QCOMPARE(typedBox->lineEdit()->selectedText(), ballotText(typedIn, QStringLiteral("1")));

        // The keys typed next replace the text; the paper they name asks about the ticks.
        QStringList asked;
        const auto answering = answerByKeys(QMessageBox::Save, &asked);
        type(ballotText(typedIn, QStringLiteral("3")));
        key(Qt::Key_Return);
        QTRY_VERIFY(answering->done());
        QCOMPARE(asked, QStringList { QStringLiteral("Голоса изменены. Сохранить изменения?") });
        QCOMPARE(votes(), (QStringList { "1:1:30017", "1:2:30018" }));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("3"));
        backToWindow();
        QTRY_VERIFY(afterPlainLoad(typedIn)->hasFocus());
    }

    // A box emptied or left with blanks over a paper ticked and not saved names no paper: no
    // message and no question, the paper's owner stays in the three boxes with his ticks, and
    // "Ok" then stores them under him.
    void anEmptiedBoxOverAnUnsavedOne_data()
    {
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leftBy");
        const QList<QPair<const char *, int>> boxes { { "number", ByNumber },
                                                      { "premises", ByPremises },
                                                      { "name", ByName } };
        for (const auto &typedIn : boxes) {
            QTest::addRow("%s emptied, Tab", typedIn.first)
                << typedIn.second << QString() << int(Qt::Key_Tab);
            QTest::addRow("%s emptied, Return", typedIn.first)
                << typedIn.second << QString() << int(Qt::Key_Return);
            QTest::addRow("%s blanks, Return", typedIn.first)
                << typedIn.second << QStringLiteral("   ") << int(Qt::Key_Return);
        }
    }

    void anEmptiedBoxOverAnUnsavedOne()
    {
        QFETCH(int, typedIn);
        QFETCH(QString, typed);
        QFETCH(int, leftBy);
        registerStack();
        tickFirstPaper(typedIn);
        if (QTest::currentTestFailed())
            return;

        DialogWatcher boxes;
        key(Qt::Key_Backspace);
        type(typed);
        key(leftBy);
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("1"));
        for (const int shown : { ByNumber, ByPremises, ByName })
            QCOMPARE(box(shown)->currentText(), ballotText(shown, QStringLiteral("1")));
        QCOMPARE(tableTicks(), (QStringList { ".X...", "..X.." }));
        QCOMPARE(votes(), QStringList());
        panel->pbOk->click();
        QCOMPARE(votes(), (QStringList { "1:1:30017", "1:2:30018" }));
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

    // The previous release printed a meeting's ballots over its registered owners, present or
    // absent, numbered in the order of their premises, names and keys, and kept no number. A
    // demo database of that release (this schema less the kept numbers and the version mark)
    // holds meeting 3 of house 1, its voting running, eleven owners registered in another
    // order: brought up, every number on its papers names the same owner.
    void numbersThePreviousReleasePrintedAreKept()
    {
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        TestDb::createMain(QString(), true);
        TestDb::exec("DROP TABLE vt_meeting_ballots");
        TestDb::exec("DROP TABLE vt_schema_version");
        const QDate today = QDate::currentDate();
        TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                    "meeting_number, meeting_date, decision_date, voting_form) "
                                    "VALUES (3, 1, 3, '%1', '%2', 30001)")
                         .arg(today.addDays(10).toString(Qt::ISODate),
                              today.addDays(20).toString(Qt::ISODate)));
        TestDb::exec("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                     "item_number, item_text) VALUES (9001, 3, 30013, 1, 'Вопрос')");
        // Owner key and whether registered present, in the order of registration.
        const QList<QPair<int, bool>> registered { { 55, true },  { 61, true }, { 58, false },
                                                   { 9, true },   { 8, true },  { 20, true },
                                                   { 21, false }, { 1, true },  { 17, true },
                                                   { 60, true },  { 59, true } };
        for (int row = 0; row < registered.size(); ++row)
            TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                        "meeting_key, participant_type, owner_key) VALUES (%1, "
                                        "3, %2, %3)")
                             .arg(9001 + row)
                             .arg(registered.at(row).second ? 30012 : 30020)
                             .arg(registered.at(row).first));
        // An invited person takes no number.
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, invited_key) VALUES (9100, 3, 30011, 1)");
        const QMap<int, QString> previous {
            { 1, "1|Иванов Сергей Петрович" },
            { 2, "6|Петров Николай Сергеевич" },
            { 3, "6|Петрова Анна Михайловна" },
            { 4, "7, комн. 1|Морозов Виктор Степанович" },
            { 5, "7, комн. 2|Волков Игорь Борисович" },
            { 6, "7, комн. 2|Волкова Надежда Васильевна" },
            { 7, "7, комн. 3|Алексеева Екатерина Олеговна" },
            { 8, "12|Муниципальное образование «Город Энск»" },
            { 9, "15|Степанов Максим Сергеевич" },
            { 10, "15|Степанова Вера Дмитриевна" },
            { 11, "Н1|Общество с ограниченной ответственностью «Аптека «Здоровье»" }
        };

        const MainSchema::Upgrade upgrade = MainSchema::bringUpToDate(mainDatabase);
        QCOMPARE(upgrade.outcome, MainSchema::Upgrade::BroughtUp);

        panel->meetingKey = QStringLiteral("3");
        QMap<int, QString> present = previous;
        present.remove(4);
        present.remove(10);
        QCOMPARE(offeredBallots(), present);
        DialogWatcher watcher;
        typeBallot(QStringLiteral("2"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Петров Николай Сергеевич"));
        QCOMPARE(panel->sumTable->rowCount(), 1);
        typeBallot(QStringLiteral("4"));
        watcher.poll();
        QVERIFY2(watcher.last().text.startsWith(
                     QStringLiteral("Бюллетень № 4 (Морозов Виктор Степанович, помещение 7, "
                                    "комн. 1): собственник зарегистрирован на собрании "
                                    "отсутствующим")),
                 qPrintable(watcher.last().text));

        // A new print goes to every current owner of the house: the registered keep their
        // numbers, the others follow the last.
        const QMap<int, QString> printed = printedBallots(QStringLiteral("3"));
        QCOMPARE(printed.size(), 60);
        QCOMPARE(printed.lastKey(), 60);
        for (auto ballot = previous.cbegin(); ballot != previous.cend(); ++ballot)
            QCOMPARE(printed.value(ballot.key()), ballot.value());

        // An heir entered and registered afterwards takes the number after the last.
        TestDb::exec("INSERT INTO persons (person_code, person_name) VALUES (9001, 'Иванов Пётр "
                     "Сергеевич')");
        TestDb::exec(
            "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
            "share_numerator, share_denominator) VALUES (900, 9001, 1001, 0, 30.00, 1, 4)");
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (9200, 3, 30012, 900)");
        present.insert(61, QStringLiteral("1|Иванов Пётр Сергеевич"));
        const QMap<int, QString> offered = offeredBallots();
        for (auto ballot = present.cbegin(); ballot != present.cend(); ++ballot)
            QCOMPARE(offered.value(ballot.key()), ballot.value());
        QCOMPARE(printedBallots(QStringLiteral("3")).value(61),
                 QStringLiteral("1|Иванов Пётр Сергеевич"));
        // The user is told of the numbers kept.
        QVERIFY2(upgrade.text.contains(QStringLiteral("(собраний: 1)")), qPrintable(upgrade.text));
    }

    // The papers go to every current owner until the voting ends, that is once the last day of
    // taking decisions (the decision date of a meeting by ballot, else the meeting's date) has
    // passed or the protocol is drawn up: on that day itself, and with the protocol dated today,
    // not yet. Ended, they go to the owners registered, present (Ким, Петрова, Кузнецов М. Д.,
    // Кузнецова) or absent (Кузнецов Д. А.).
    void papersGoToEveryOwnerUntilTheVotingEnds_data()
    {
        QTest::addColumn<int>("votingForm");
        QTest::addColumn<QString>("meetingDay");
        QTest::addColumn<QString>("decisionDay");
        QTest::addColumn<QString>("protocolDay");
        QTest::addColumn<bool>("everyOwner");
        const QDate today = QDate::currentDate();
        const auto day = [&today](int days) {
            return QLatin1Char('\'') + today.addDays(days).toString(Qt::ISODate)
                + QLatin1Char('\'');
        };
        const QString none = QStringLiteral("NULL");
        QTest::newRow("by ballot, the decision date today")
            << 30001 << day(-10) << day(0) << day(5) << true;
        QTest::newRow("by ballot, the decision date passed")
            << 30001 << day(-10) << day(-1) << day(5) << false;
        QTest::newRow("by ballot, the protocol dated today")
            << 30001 << day(-10) << day(0) << day(0) << true;
        QTest::newRow("by ballot, the protocol dated yesterday")
            << 30001 << day(-10) << day(0) << day(-1) << false;
        QTest::newRow("absentee without a decision date, the meeting today")
            << 30002 << day(0) << none << none << true;
        QTest::newRow("absentee without a decision date, the meeting passed")
            << 30002 << day(-1) << none << none << false;
        QTest::newRow("in person, the meeting today") << 30000 << day(0) << day(-5) << none << true;
        QTest::newRow("in person, the meeting passed")
            << 30000 << day(-1) << day(5) << none << false;
    }

    void papersGoToEveryOwnerUntilTheVotingEnds()
    {
        QFETCH(int, votingForm);
        QFETCH(QString, meetingDay);
        QFETCH(QString, decisionDay);
        QFETCH(QString, protocolDay);
        QFETCH(bool, everyOwner);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET voting_form = %1, meeting_date = %2, "
                                    "decision_date = %3, protocol_date = %4 WHERE meeting_key = 1")
                         .arg(QString::number(votingForm), meetingDay, decisionDay, protocolDay));
        registerOwners(QStringLiteral("3 6 8 9"));
        registerOwners(QStringLiteral("7"), 30020);
        const QStringList every { "1|Иванов Иван Петрович",
                                  "2|Иванова Мария Петровна",
                                  "3|Ким Ли",
                                  "5|Петров Николай Сергеевич",
                                  "5|Петрова Анна Михайловна",
                                  "6|Кузнецов Дмитрий Андреевич",
                                  "6|Кузнецов Максим Дмитриевич",
                                  "6|Кузнецова Елена Викторовна" };
        const QStringList registered { "3|Ким Ли", "5|Петрова Анна Михайловна",
                                       "6|Кузнецов Дмитрий Андреевич",
                                       "6|Кузнецов Максим Дмитриевич",
                                       "6|Кузнецова Елена Викторовна" };
        const QMap<int, QString> ballots = reportedBallots(QStringLiteral("1"));
        QCOMPARE(ballots.values(), everyOwner ? every : registered);
        QCOMPARE(ballots.firstKey(), 1);
        QCOMPARE(ballots.lastKey(), ballots.size());
    }

    // An owner registered and then archived (he sold his share of flat 6 to Петров И. Н.)
    // keeps the ballot printed for him under its number, present or absent, on every later print
    // before and after the voting ended; the buyer takes the number after the last.
    void anArchivedRegisteredOwnerKeepsHisBallot_data()
    {
        QTest::addColumn<int>("registeredAs");
        QTest::addColumn<bool>("ended");
        QTest::newRow("absent, voting runs") << 30020 << false;
        QTest::newRow("absent, voting ended") << 30020 << true;
        QTest::newRow("present, voting runs") << 30012 << false;
        QTest::newRow("present, voting ended") << 30012 << true;
    }

    void anArchivedRegisteredOwnerKeepsHisBallot()
    {
        QFETCH(int, registeredAs);
        QFETCH(bool, ended);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        QMap<int, QString> printed = reportedBallots(QStringLiteral("1"));
        const QString seller = QStringLiteral("6|Кузнецов Дмитрий Андреевич");
        QCOMPARE(printed.value(6), seller);
        registerOwners(QStringLiteral("1 2 3 5 6 8 9"));
        registerOwners(QStringLiteral("7"), registeredAs);
        TestDb::exec("UPDATE vt_owners SET archive = 1 WHERE owner_key = 7");
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (10, 10, 16, 0, 90.00, 1, 3)");
        if (ended)
            TestDb::exec("UPDATE vt_meetings SET meeting_date = '2019-04-15', decision_date = "
                         "'2019-04-25' WHERE meeting_key = 1");
        else
            printed.insert(9, QStringLiteral("6|Петров Илья Николаевич"));
        QCOMPARE(reportedBallots(QStringLiteral("1")), printed);
        if (registeredAs == 30012)
            QCOMPARE(offeredBallots().value(6), seller);
    }

    // A house of more owners than one statement keeps: the print keeps a number for each of them,
    // every number once, and prints each owner under his; printed again with a newcomer, it
    // keeps every number and gives him the next.
    void aLargeHouseKeepsANumberForEveryOwner()
    {
        const int owners = 1234;
        QStringList accounts;
        QStringList persons;
        QStringList ownerships;
        for (int flat = 1; flat <= owners; ++flat) {
            const int key = 2000 + flat;
            accounts << QStringLiteral("(%1, 2, '%2', NULL)").arg(key).arg(flat);
            persons << QStringLiteral("(%1, 'Жилец %2')").arg(key).arg(flat);
            ownerships << QStringLiteral("(%1, %1, %1, 0, 50.00, 1, 1)").arg(key);
        }
        TestDb::exec("INSERT INTO accounts (account_code, house_code, flat, room) VALUES "
                     + accounts.join(QStringLiteral(", ")));
        TestDb::exec("INSERT INTO persons (person_code, person_name) VALUES "
                     + persons.join(QStringLiteral(", ")));
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES "
                     + ownerships.join(QStringLiteral(", ")));
        meetingRunning(QStringLiteral("2"));
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        const QMap<int, QString> ballots = reportedBallots(QStringLiteral("2"));
        QCOMPARE(ballots.size(), owners);
        QCOMPARE(TestDb::rowTexts(QStringLiteral(
                     "SELECT count(*) || '|' || count(DISTINCT ballot_number) || '|' || "
                     "min(ballot_number) || '|' || max(ballot_number) FROM vt_meeting_ballots "
                     "WHERE meeting_key = 2")),
                 QStringList { QStringLiteral("%1|%1|1|%1").arg(owners) });
        const QStringList kept = TestDb::rowTexts(QStringLiteral(
            "SELECT B.ballot_number || '|' || A.flat || '|' || P.person_name FROM "
            "vt_meeting_ballots B JOIN vt_owners O ON O.owner_key = B.owner_key JOIN accounts A "
            "ON A.account_code = O.account_code JOIN persons P ON P.person_code = O.person_code "
            "WHERE B.meeting_key = 2 ORDER BY B.ballot_number"));
        const auto listed = [](const QMap<int, QString> &ballots) {
            QStringList lines;
            for (auto ballot = ballots.cbegin(); ballot != ballots.cend(); ++ballot)
                lines << QString::number(ballot.key()) + QLatin1Char('|') + ballot.value();
            return lines;
        };
        QCOMPARE(listed(ballots), kept);

        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (1999, 10, 2001, 0, 50.00, 1, 2)");
        QMap<int, QString> again = ballots;
        again.insert(owners + 1, QStringLiteral("1|Петров Илья Николаевич"));
        QCOMPARE(listed(reportedBallots(QStringLiteral("2"))), listed(again));
    }

    // The eight numbers kept by a print; Иванов (1) and Петров Н. С. (4) registered present,
    // Кузнецов Д. А. (6) absent, Иванова (2) never registered, Петрова (5) never registered and
    // archived since, Кузнецов М. Д. (7) deleted since. Each number, premises or name typed
    // before and after the voting ended chooses its owner, or names him and says why his ballot
    // takes no votes (a deleted owner is named by his number alone).
    void aPrintedNumberNamesItsOwnerWhenever_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("words");
        const QString absent
            = QStringLiteral("Бюллетень № 6 (Кузнецов Дмитрий Андреевич, помещение 6): собственник "
                             "зарегистрирован на собрании отсутствующим.");
        const QString unregistered
            = QStringLiteral("Бюллетень № 2 (Иванова Мария Петровна, помещение 2): собственник не "
                             "зарегистрирован на собрании.");
        const QString archived = QStringLiteral(
            "Бюллетень № 5 (Петрова Анна Михайловна, помещение 5): собственник не "
            "зарегистрирован на собрании, а его право собственности с тех пор перенесено в "
            "архив в окне \"Собственники\".");
        const struct
        {
            const char *name;
            int typedIn;
            QString typed;
            QString words;
        } owners[] {
            { "registered, number", ByNumber, "1", QString() },
            { "registered, premises", ByPremises, "1", QString() },
            { "registered, name", ByName, "Иванов Иван Петрович", QString() },
            { "absent, number", ByNumber, "6", absent },
            { "absent, name", ByName, "Кузнецов Дмитрий Андреевич", absent },
            { "unregistered, number", ByNumber, "2", unregistered },
            { "unregistered, premises", ByPremises, "2", unregistered },
            { "unregistered, name", ByName, "Иванова Мария Петровна", unregistered },
            { "archived, number", ByNumber, "5", archived },
            { "archived, name", ByName, "Петрова Анна Михайловна", archived },
            { "deleted, number", ByNumber, "7",
              "Бюллетень № 7: напечатан собственнику, которого с тех пор удалили из окна "
              "\"Собственники\"; его голоса ввести нельзя." },
        };
        for (const bool ended : { false, true }) {
            for (const auto &owner : owners)
                QTest::addRow("%s, %s", ended ? "ended" : "running", owner.name)
                    << ended << owner.typedIn << owner.typed << owner.words;
        }
    }

    void aPrintedNumberNamesItsOwnerWhenever()
    {
        QFETCH(bool, ended);
        QFETCH(int, typedIn);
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
        typeInto(box(typedIn), typed);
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
