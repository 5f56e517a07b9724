/*
 * Checks which edits of an ownership are refused because a meeting held or a protocol drawn up
 * already uses its values. The panel tests put owner 1 into meeting 1, read the stored rows, then
 * edit a field of a PanelTenants and click OK as a user would. A refused edit has to leave those
 * rows as they were and show the error, while an edit let through has to reach the database. The
 * dialog watcher gets its answers before the click, because the save may ask or report while the
 * click is still being handled. The last test asks HeldMeetings directly, without a panel.
 */
#include "QGUIExtender.h"
#include "heldmeetings.h"
#include "meetingdata.h"
#include "ownersfixture.h"
#include "paneltenants.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace OwnersFixture;

namespace {

// Changes one printed value of the ownership shown, as the user does.
void changeOwnership(PanelTenants *panel, const QString &change)
{
    if (change == QLatin1String("name")) {
        // The name is set as free text with a date in brackets, not picked from the list, so the
        // panel has to work out from the text alone whom the ownership now names.
        panel->cmbPersonCode->setEditText(QStringLiteral("Петров Павел Ильич (02.01.1970)"));
    } else if (change == QLatin1String("ownership document")) {
        panel->edDocument->setPlainText(QStringLiteral("Договор купли-продажи № 77 от 05.05.2016"));
    } else if (change == QLatin1String("ownership date")) {
        panel->edOwnershipDate->setText(QStringLiteral("05.05.2016"));
    } else if (change == QLatin1String("premises")) {
        // Another account of the same flat: the shares stay within it.
        const QSignalBlocker keepRow(panel->cmbAccountCode);
        // The blocker lives to the end of this branch, so slots connected to the box do not run on
        // this selection. Without it, whatever the panel does on a change of account could replace
        // the row being edited before OK is clicked.
        panel->cmbAccountCode->select(QStringLiteral("104"));
    } else {
        // This branch takes "share" and also any word not matched above, so a misspelt change in a
        // data row would silently test the share. Only the numerator is changed, and the
        // denominator stays as loaded.
        panel->edShareNumerator->setText(QStringLiteral("1"));
    }
}

// Each part an owner takes in meeting 1: its participant row's type, owner and invited person.
QList<QPair<QString, QString>> parts()
{
    // The second text of each pair is pasted into an SQL VALUES list as participant type, owner
    // key and invited key, so NULL here is the SQL word. A row names either an owner or an invited
    // person, not both.
    return { { "registered present", "30012, 1, NULL" },
             { "registered absent", "30020, 1, NULL" },
             { "initiator", "30006, 1, NULL" },
             { "chairman", "30007, 1, NULL" },
             { "secretary", "30008, 1, NULL" },
             { "counting commission", "30010, 1, NULL" },
             // Invited person 1 stands for owner 1.
             { "represented", "30011, NULL, 1" },
             { "representative of the management company", "30009, NULL, 1" } };
}

} // namespace

// What the meetings held and the protocols drawn up keep of the owners, as the owners editor
// asks them.
class TestHeldMeetings : public OwnersTest
{
    Q_OBJECT

private slots:
    // Whatever part an owner takes in a meeting, its drawn-up protocol and the papers beside it
    // print him with his premises, share and title of right as they stood: the owners editor
    // keeps each of them. A registered owner's person, premises and share are kept already by
    // the meeting held.
    void everyPartKeepsWhatTheProtocolPrints_data()
    {
        QTest::addColumn<QString>("participant");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        const QString meeting = QStringLiteral("№ 1 от 15.03.2020");
        const QString printed = printedKeptText(meeting);
        const QString counted = countedKeptText(meeting);
        const QString name = nameKeptText(meeting);
        for (const auto &part : parts()) {
            // The part is recognised by the type code at the start of its SQL text. Only these two
            // codes count as registered; the other six parts take the general refusal for premises
            // and share.
            const bool registered = part.second.startsWith(QLatin1String("30012"))
                || part.second.startsWith(QLatin1String("30020"));
            for (const QString &change :
                 { "name", "ownership document", "ownership date", "premises", "share" }) {
                const bool countedChange = registered
                    && (change == QLatin1String("premises") || change == QLatin1String("share"));
                // The name is tested first, so it has its own refusal for registered owners too.
                // Eight parts with five changes give 40 rows: 8 expect the name text, 4 the
                // counted text (two registered parts, premises and share) and 28 the printed text.
                // For example, "registered present, share" expects counted, but "initiator, share"
                // and "registered present, ownership date" expect printed.
                QTest::addRow("%s, %s", qPrintable(part.first), qPrintable(change))
                    << part.second << change
                    << (change == QLatin1String("name") ? name
                            : countedChange             ? counted
                                                        : printed);
            }
        }
    }

    // Runs one part and one change: the values are read from the database before the panel opens
    // and again after OK, and the two readings have to be equal. The meeting and its protocol are
    // dated March 2020, so the protocol's day has long passed in each row.
    void everyPartKeepsWhatTheProtocolPrints()
    {
        QFETCH(QString, participant);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownerInMeetingSql(QStringLiteral("2020-03-15"),
                                                 QStringLiteral("2020-03-16"), participant)));
        // The join brings in the name itself, so the comparison would catch both an ownership
        // moved to another person and the same person renamed in place. The share is read as one
        // text, such as 1/2.
        const QString stored = QStringLiteral(
            "SELECT O.person_code, O.account_code, O.share_numerator || '/' || "
            "O.share_denominator, O.ownership_date, O.ownership_document, P.person_name FROM "
            "vt_owners O JOIN persons P ON P.person_code = O.person_code");
        const QStringList before = rows(stored);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // The script is expected to leave a single owner, so the first entry is the one to edit.
        // The check of its code stops the test if another ownership was loaded.
        panel.cmbList->setCurrentIndex(0);
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        changeOwnership(&panel, change);
        DialogWatcher dialogs;
        // A Yes stands ready in case the panel asks something first. The save would then go on,
        // and the extra title in the list below would fail the test.
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(rows(stored), before);
        // Refused before any question, in the field of the value kept.
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(dialogs.last().text, refusal);
        const QHash<QString, QWidget *> fields { { "name", panel.cmbPersonCode },
                                                 { "ownership document", panel.edDocument },
                                                 { "ownership date", panel.edOwnershipDate },
                                                 { "premises", panel.cmbAccountCode },
                                                 { "share", panel.edShareNumerator } };
        // A refusal that opens with these words is expected to lead to the share numerator
        // whatever was changed, so a refused change of premises may end there as well. Other
        // refusals lead to the field that was edited.
        QWidget *field = refusal.startsWith(QStringLiteral("Собственник зарегистрирован"))
            ? panel.edShareNumerator
            : fields.value(change);
        // QWidget::focusWidget() gives the child that last asked for the focus, so the check does
        // not depend on the panel being the active window.
        QWidget *focused = panel.focusWidget();
        // The focus may sit on an inner widget, such as the line edit of an editable combo box, so
        // a descendant of the expected field counts too. The null test comes first because the
        // panel may have no focused child at all.
        QVERIFY2(focused && (focused == field || field->isAncestorOf(focused)),
                 qPrintable(focused ? focused->objectName() : QStringLiteral("none")));
    }

    // A protocol is drawn up once its day has passed, and only a meeting's own protocol keeps
    // what it prints: the protocol of another meeting of the house keeps nothing of this one.
    void onlyAProtocolDrawnUpKeepsWhatItPrints_data()
    {
        QTest::addColumn<QString>("protocolDate");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        // Each change is tried on both sides of the boundary: a protocol dated yesterday refuses
        // it, while one dated today or tomorrow lets it through. That makes nine rows, three of
        // them refused.
        for (const QString &change : { "name", "ownership document", "premises" }) {
            QTest::addRow("protocol of yesterday, %s", qPrintable(change))
                << isoDay(-1) << change << true;
            QTest::addRow("protocol of today, %s", qPrintable(change))
                << isoDay(0) << change << false;
            QTest::addRow("protocol of tomorrow, %s", qPrintable(change))
                << isoDay(1) << change << false;
        }
    }

    // The meeting is dated one day before its protocol, so a protocol of today goes with a meeting
    // of yesterday. Meeting 2 has a protocol of 2020 but names owner 2 and someone standing for
    // owner 3. A rule that looked for any past protocol of the house, without asking whom it
    // names, would refuse the rows of today and tomorrow and fail here.
    void onlyAProtocolDrawnUpKeepsWhatItPrints()
    {
        QFETCH(QString, protocolDate);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        // Owner 1 chairs meeting 1 of the day before its protocol; meeting 2, of long ago,
        // registered owner 2 and the representative of owner 1's neighbour.
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownerInMeetingSql(
                QDate::fromString(protocolDate, Qt::ISODate).addDays(-1).toString(Qt::ISODate),
                protocolDate, QStringLiteral("30007, 1, NULL"))
                + ownersInsert()
                + "(2, 4, 102, '2010-01-01', 'Д', NULL, 0, 50, 1, 2, 0, 0), "
                  "(3, 7, 104, '2010-01-01', 'Д', NULL, 0, 44, 3, 7, 0, 0);"
                  "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                  "meeting_date, protocol_date, voting_form) VALUES (2, 1, 2, '2020-02-01', "
                  "'2020-02-02', 30000);"
                  "INSERT INTO vt_inviteds (invited_key, invited_name, owner_key) VALUES "
                  "(2, 'Орлова Нина', 3);"
                  "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                  "participant_type, owner_key, invited_key) VALUES (2, 2, 30012, 2, NULL), "
                  "(3, 2, 30011, NULL, 2);"));
        // Three owners are stored in this test, so the query is limited to the one being edited.
        // It reads just the values that the three changes of this test can touch.
        const QString stored = QStringLiteral(
            "SELECT O.account_code, O.ownership_document, P.person_name FROM vt_owners O JOIN "
            "persons P ON P.person_code = O.person_code WHERE O.owner_key = 1");
        const QStringList before = rows(stored);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // The owner is selected by key, since the list now holds several and their order is not
        // relied on.
        panel.cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        changeOwnership(&panel, change);
        DialogWatcher dialogs;
        // A save that is let through may put questions of its own. Up to three are answered Yes,
        // so that it can go on to the database.
        for (int question = 0; question < 3; ++question)
            dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        // Only the presence of the error title is tested, not the whole list of titles, because an
        // accepted save may show other dialogs.
        QCOMPARE(dialogs.titles().contains(QStringLiteral("Ошибка сохранения")), refused);
        // The comparison works both ways. A refused edit must leave the row as it was, and an
        // accepted one must change it, so a save that did nothing without a word would fail too.
        QCOMPARE(rows(stored) == before, refused);
    }

    // The votes a held meeting shows beside each ownership it names come from the ownership's
    // own area where the register holds none for the meeting's month: whatever part the owner
    // takes, the owners editor keeps that area.
    void everyPartKeepsItsOwnArea_data()
    {
        QTest::addColumn<QString>("participant");
        for (const auto &part : parts())
            QTest::newRow(qPrintable(part.first)) << part.second;
    }

    // The meeting lies in March 2019, a month for which the register has no area, so its votes
    // rest on the area stored with the ownership. Both the stored area and the votes counted from
    // it have to survive the edit.
    void everyPartKeepsItsOwnArea()
    {
        QFETCH(QString, participant);
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownerInMeetingSql(QStringLiteral("2019-03-15"),
                                                 QStringLiteral("2019-03-16"), participant)));
        const QString area = QStringLiteral("SELECT area FROM vt_owners");
        const QStringList before = rows(area);
        // The votes are taken before the edit and worked out anew by a second MeetingVotes
        // afterwards, so the test sees what the meeting would show and not only what the row
        // holds.
        const QString votes = MeetingVotes(QStringLiteral("1")).ofOwnerStoodFor("1").text(4);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        panel.edArea->setText(QStringLiteral("88"));
        DialogWatcher dialogs;
        // Questions are declined here. As the refusal must be the only title, a question put
        // before it fails the test even though it was answered No.
        for (int question = 0; question < 3; ++question)
            dialogs.answerNext(QDialogButtonBox::No);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(rows(area), before);
        QCOMPARE(MeetingVotes(QStringLiteral("1")).ofOwnerStoodFor("1").text(4), votes);
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Площадь помещения в этой записи учтена на проведённом собрании "
                                "№ 1 от 15.03.2019: в реестре нет площади за месяц собрания, "
                                "изменить её нельзя."));
    }

    // A meeting holds the own area from its day, or from its first vote, whatever day its
    // protocol is drawn up; and an own area stored empty is no area typed, so that no typed area
    // leaves the votes the meeting shows as they were.
    void anOwnAreaIsKeptFromTheMeetingsDay_data()
    {
        QTest::addColumn<QString>("meetingDate");
        QTest::addColumn<QString>("protocolDate");
        QTest::addColumn<bool>("voted");
        QTest::addColumn<QString>("storedArea");
        QTest::addColumn<bool>("registerNow"); // the register holds the flat's area from 2020
        QTest::addColumn<QString>("typedArea");
        QTest::addColumn<bool>("refused");
        // With the protocol ten days ahead, a refusal can come only from the meeting's day or from
        // a vote. The row of forty days back falls in an earlier calendar month on whatever day
        // the test runs, as no month has more than 31 days.
        const QString inTenDays = isoDay(10);
        QTest::newRow("held yesterday, protocol in ten days")
            << isoDay(-1) << inTenDays << false << "44" << false << "88" << true;
        QTest::newRow("held today, protocol in ten days")
            << isoDay(0) << inTenDays << false << "44" << false << "88" << true;
        // The register's area of this month is then no longer the meeting's.
        QTest::newRow("held in a month before, protocol in ten days")
            << isoDay(-40) << inTenDays << false << "44" << false << "88" << true;
        // The meeting is still a day ahead, so the vote alone makes the area kept. The next row
        // has the same dates without the vote and expects the area to be stored.
        QTest::newRow("voted before its day, protocol in ten days")
            << isoDay(1) << inTenDays << true << "44" << false << "88" << true;
        QTest::newRow("to be held tomorrow")
            << isoDay(1) << inTenDays << false << "44" << false << "88" << false;
        // The typed 44 is meant to equal the register's present area, yet it is refused: with NULL
        // stored, typing any number is a change, even one that looks the same today.
        QTest::newRow("none stored, the register's area of today typed")
            << "2019-06-15"
            << "2019-06-16" << true << "NULL" << true << "44" << true;
        QTest::newRow("none stored, another area typed")
            << "2019-06-15"
            << "2019-06-16" << true << "NULL" << true << "88" << true;
        QTest::newRow("none stored, no register area today")
            << "2019-06-15"
            << "2019-06-16" << false << "NULL" << false << "88" << true;
    }

    // Stores the area as the row gives it, adds a vote or removes the register's area as asked,
    // then types a new area. The stored area goes into the SQL unquoted, so 44 becomes a number
    // and NULL the SQL null.
    void anOwnAreaIsKeptFromTheMeetingsDay()
    {
        QFETCH(QString, meetingDate);
        QFETCH(QString, protocolDate);
        QFETCH(bool, voted);
        QFETCH(QString, storedArea);
        QFETCH(bool, registerNow);
        QFETCH(QString, typedArea);
        QFETCH(bool, refused);
        // Owner 1 is registered present; no register area for the meeting's month.
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownerInMeetingSql(meetingDate, protocolDate, QStringLiteral("30012, 1, NULL"))
                + QStringLiteral("UPDATE vt_owners SET area = %1;").arg(storedArea)
                + (voted ? QStringLiteral("INSERT INTO vt_votes (vote_key, item_key, "
                                          "participant_key, vote_value) VALUES (1, 1, 1, 30016);")
                         : QString())
                + (registerNow ? QString()
                               : QStringLiteral("DELETE FROM Room_Info WHERE Room_Code = 11;"))));
        const QString area = QStringLiteral("SELECT area FROM vt_owners");
        const QStringList before = rows(area);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->select(QStringLiteral("1"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        // An ownership without an area of its own has to show an empty box. The register's area
        // must not be filled in, or it could be saved as if it had been typed.
        QCOMPARE(panel.edArea->text().isEmpty(), storedArea == QLatin1String("NULL"));
        panel.edArea->setText(typedArea);
        DialogWatcher dialogs;
        for (int question = 0; question < 3; ++question)
            dialogs.answerNext(QDialogButtonBox::No);
        panel.pbOk->click();
        dialogs.poll();
        // An accepted area has to be stored without a single dialog. The test ends here because
        // the checks below hold for refusals only.
        if (!refused) {
            QCOMPARE(dialogs.titles(), QStringList());
            QCOMPARE(rows(area), QStringList { typedArea });
            return;
        }
        QCOMPARE(rows(area), before);
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
        // The message shows the meeting's date in the printed form, so the ISO text of the row is
        // converted first: 2019-06-15 becomes 15.06.2019.
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Площадь помещения в этой записи учтена на проведённом собрании "
                                "№ 1 от %1: в реестре нет площади за месяц собрания, изменить "
                                "её нельзя.")
                     .arg(QDate::fromString(meetingDate, Qt::ISODate)
                              .toString(QStringLiteral("dd.MM.yyyy"))));
        QCOMPARE(panel.focusWidget(), panel.edArea);
    }

    // The rule compares each printed value with the stored one, an empty value with an empty
    // one too, whichever editor asks it.
    void printedValuesComparedWithEmptyOnes_data()
    {
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedDocument");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("changed"); // -1: none
        // The enumerators are turned into int so that one column can hold them along with -1 for
        // no change. The dates and documents are SQL literals with their own quotes, which tells
        // NULL from an empty text.
        const int date = int(HeldMeetings::PrintedField::Date);
        const int document = int(HeldMeetings::PrintedField::Document);
        QTest::newRow("no date, none given") << "NULL"
                                             << "'Д'"
                                             << "NULL"
                                             << "'Д'" << -1;
        QTest::newRow("no date, one given") << "NULL"
                                            << "'Д'"
                                            << "'2015-05-05'"
                                            << "'Д'" << date;
        QTest::newRow("a date, none given") << "'2015-05-05'"
                                            << "'Д'"
                                            << "NULL"
                                            << "'Д'" << date;
        QTest::newRow("the same date") << "'2015-05-05'"
                                       << "'Д'"
                                       << "'2015-05-05'"
                                       << "'Д'" << -1;
        QTest::newRow("another date") << "'2015-05-05'"
                                      << "'Д'"
                                      << "'2015-05-06'"
                                      << "'Д'" << date;
        QTest::newRow("no document, none given") << "NULL"
                                                 << "NULL"
                                                 << "NULL"
                                                 << "NULL" << -1;
        // A stored empty text and a missing one count as the same document, so no change is
        // expected. A plain comparison of the two SQL values would not find them equal.
        QTest::newRow("an empty document, none given") << "NULL"
                                                       << "''"
                                                       << "NULL"
                                                       << "NULL" << -1;
        QTest::newRow("no document, one given") << "NULL"
                                                << "NULL"
                                                << "NULL"
                                                << "'Д'" << document;
    }

    void printedValuesComparedWithEmptyOnes()
    {
        QFETCH(QString, storedDate);
        QFETCH(QString, storedDocument);
        QFETCH(QString, date);
        QFETCH(QString, document);
        QFETCH(int, changed);
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownerInMeetingSql(QStringLiteral("2020-03-15"), QStringLiteral("2020-03-16"),
                              QStringLiteral("30006, 1, NULL"))
                + QStringLiteral("UPDATE vt_owners SET ownership_date = %1, ownership_document "
                                 "= %2;")
                      .arg(storedDate, storedDocument)));
        QString meeting;
        // The field starts as Person, which no row expects. A call that reported the meeting but
        // left the field unset would therefore fail the comparison below.
        HeldMeetings::PrintedField field = HeldMeetings::PrintedField::Person;
        // The call must return true in the unchanged rows as well, so its result does not say
        // whether something is kept. That answer is in the meeting's text, which stays empty when
        // no printed value differs.
        QVERIFY(HeldMeetings::printingOwnership(QStringLiteral("1"),
                                                { "1", "101", "4", "7", "0", "0", date, document },
                                                &meeting, &field));
        QCOMPARE(meeting.isEmpty(), changed < 0);
        if (changed >= 0)
            QCOMPARE(int(field), changed);
    }
};

// The panels are widgets and need the QApplication this macro creates. The moc output is included
// after the class because the class is declared in a source file.
QTEST_MAIN(TestHeldMeetings)
#include "tst_heldmeetings.moc"
