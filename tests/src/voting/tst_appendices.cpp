/*
 * Exercises the panel that edits a meeting's list of protocol appendices, from the rows it builds
 * and numbers to what a save stores, refuses or prints. Every case starts on a database created
 * for it alone, holding meeting 3. A typical case passes its SQL to the helper that loads the
 * panel, changes table items by appendix type, saves, and compares the stored rows or the messages
 * shown with literal expectations. The panel pointer is the only state the helpers share, so
 * loading has to come before they look at rows. The cases about the surrounding window build that
 * window themselves and leave the pointer null.
 */
#include "QGUIExtender.h"
#include "dlgapps.h"
#include "documentfixture.h"
#include "meetingcodes.h"
#include "protocolreport.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "writtenprotocol.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// Meeting 3 of the demo house 3, without participants, its protocol still to be drawn up; each
// case adds what it needs.
const char *meetingSql = R"(
INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, protocol_date,
    voting_form, notification) VALUES (3, 3, 1, '2019-10-01', '2119-10-05', 30001, 30003);
)";

// Builds one INSERT for meeting 3, ended by a semicolon so that several can be joined into one
// script. The key is shifted by 100, so participant(1, ...) writes participant_key 101. The
// invited argument goes in unquoted, which lets the default become the SQL word NULL.
QString participant(int key, int type, const QString &invited = QStringLiteral("NULL"))
{
    return QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                          "participant_type, invited_key) VALUES (%1, 3, %2, %3);")
        .arg(key + 100)
        .arg(type)
        .arg(invited);
}

// Invited person 2 represents no owner, 3 represents one.
const QString invitedNonOwner = participant(1, ParticipantType::Invited, QStringLiteral("2"));
const QString invitedDelegate = participant(2, ParticipantType::Invited, QStringLiteral("3"));
// The four constants take keys 101 to 104, so any mix of them can go into the same database
// without a clash.
const QString initiator = participant(3, ParticipantType::Initiator);
const QString secondInitiator = participant(4, ParticipantType::Initiator);

} // namespace

// Qt Test runs the private slots as cases, calls init and cleanup around each one and around each
// data row, and feeds a case from the slot of the same name ending in _data. The private helpers
// above them are not run as cases.
class TestAppendices : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture: set by open, deleted and set back to null by cleanup.
    PanelApps *panel = nullptr;

    // Brings the meeting into the state a case needs and loads its list. An empty string leaves
    // the meeting as init made it: mixed voting, no participants, protocol not drawn up.
    void open(const QString &extraSql)
    {
        // The SQL has to run before the panel loads, because the rows, ticks and names offered
        // depend on the meeting's form, notification and participants.
        QVERIFY(TestDb::runSql(mainDatabase, extraSql));
        panel = new PanelApps(nullptr, QStringLiteral("3"));
        panel->operateClearing(true);
    }

    // The column's texts in the order the list was loaded.
    QStringList texts(int column) const
    {
        QStringList values;
        // The item is used without a null check, so the column asked for must have an item in each
        // row.
        for (const int row : panel->rowsInListOrder())
            values << panel->sumTable->item(row, column)->text();
        return values;
    }

    // Gives the topmost table row of a type as the table is sorted now, or -1 when the type isn't
    // listed. Of several appendices of the user's own it finds just the first. The index may go
    // stale after a sort or a reload, so look it up again after those.
    int row(int type) const
    {
        for (int row = 0; row < panel->sumTable->rowCount(); ++row) {
            if (panel->typeOf(row) == type)
                return row;
        }
        return -1;
    }

    // Flips the tick of a type that must be in the list. setCheckState doesn't consult the item's
    // flags, so this also changes a row whose check box the user can't reach, such as the proof of
    // notice.
    void click(int type)
    {
        QTableWidgetItem *check = panel->sumTable->item(row(type), PanelApps::CheckColumn);
        check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    // Type codes of the ticked rows in load order, as strings so that cases can join them or
    // filter them with a pattern. A type with two ticked rows appears twice.
    QStringList checkedTypes() const
    {
        QStringList types;
        for (const int row : panel->rowsInListOrder()) {
            if (panel->isChecked(row))
                types << QString::number(panel->typeOf(row));
        }
        return types;
    }

    // Reads the saved list of meeting 3 straight from the database, past the panel, so it also
    // serves the cases that open a window. A row comes back as type|number|name|pages, with NULL
    // spelled out, for example "70|6|...|4".
    static QStringList stored()
    {
        // Appendices of the user's own share type 80, and the lists of participants share a
        // number, so number and name are needed to make the order fixed.
        return TestDb::rowTexts(QStringLiteral("SELECT app_type, app_number, name, pages FROM "
                                               "vt_protocol_app WHERE meeting_key = 3 ORDER BY "
                                               "app_type, app_number, name"));
    }

private slots:
    // Creating the database anew keeps rows saved by one case or data row from changing the ticks
    // and numbers of the next.
    void init() { TestDb::createMain(QString::fromUtf8(meetingSql), true); }

    // Runs after a failed case too, when an early return may have left windows open. The panel has
    // no parent and so is a top-level widget itself: it is deleted and its pointer cleared before
    // the remaining ones are removed. The database goes last, when the widgets using it are gone.
    void cleanup()
    {
        delete panel;
        panel = nullptr;
        deleteTopLevelWidgets();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // Down and Up put the cursor on the row's first editable cell shown, from wherever it
    // stood: the name of an appendix of the user's own.
    void downAndUpStandOnTheName()
    {
        // Two rows of type 80 are needed, so that the cursor has a named neighbour to move to in
        // both directions.
        open("INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, app_number, name) "
             "VALUES (301, 3, 80, 11, 'Фотографии двора'), (302, 3, 80, 12, 'Смета');");
        QSumTableWidget *table = panel->sumTable;
        const int first = row(AppendixType::UserAppendix);
        QVERIFY(first >= 0);
        QCOMPARE(panel->typeOf(first + 1), int(AppendixType::UserAppendix));
        // Starting in the sheets column proves that the key changes the column as well; from the
        // name column a plain move down would pass too.
        table->setCurrentCell(first, PanelApps::SheetsColumn);
        QCOMPARE(table->currentColumn(), int(PanelApps::SheetsColumn));
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), first + 1);
        QCOMPARE(table->currentColumn(), int(PanelApps::NameColumn));
        // Down left the cursor in the name column, so it is put back among the sheets before Up is
        // tried.
        table->setCurrentCell(first + 1, PanelApps::SheetsColumn);
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(table->currentRow(), first);
        QCOMPARE(table->currentColumn(), int(PanelApps::NameColumn));
    }

    // Each row gives SQL to change the meeting, then the types expected in the list and the types
    // expected to be ticked, both in load order.
    void rowsFollowTheMeeting_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("checked");
        // Read together, the rows show what the form decides: 51 and 52 come with voting in
        // person, 53 and 60 with absentee voting, while 54 and 70 are listed whatever the form.
        QTest::newRow("in person") << "UPDATE vt_meetings SET voting_form = 30000 WHERE "
                                      "meeting_key = 3;"
                                   << "10 20 30 40 51 52 54 70"
                                   << "10 20 30 51";
        QTest::newRow("absentee") << "UPDATE vt_meetings SET voting_form = 30002 WHERE "
                                     "meeting_key = 3;"
                                  << "10 20 30 40 53 54 60 70"
                                  << "10 20 30 53 60";
        // No SQL is needed, as meetingSql already sets form 30001. The result is the union of the
        // two forms above, in types and in ticks.
        QTest::newRow("mixed") << QString() << "10 20 30 40 51 52 53 54 60 70"
                               << "10 20 30 51 53 60";
        // In meetingSql 30003 is a notification code, so as a voting form it matches none of the
        // three. The list then drops 51, 52, 53 and 60 but still loads.
        QTest::newRow("unknown form") << "UPDATE vt_meetings SET voting_form = 30003 WHERE "
                                         "meeting_key = 3;"
                                      << "10 20 30 40 54 70"
                                      << "10 20 30";
        // The represented owner brings in 55, 56 and 57, none of them ticked yet, and ticks 70.
        // The second initiator is what ticks 40.
        QTest::newRow("representatives and two initiators")
            << "UPDATE vt_meetings SET voting_form = 30000 WHERE meeting_key = 3;" + invitedDelegate
                + initiator + secondInitiator
            << "10 20 30 40 51 52 54 55 56 57 70"
            << "10 20 30 40 51 70";
        // The form stays mixed. Someone invited who represents no owner ticks 54 and 70 but adds
        // no rows for representatives.
        QTest::newRow("invited non-owner") << invitedNonOwner << "10 20 30 40 51 52 53 54 60 70"
                                           << "10 20 30 51 53 54 60 70";
    }

    // Looks at the list just as loaded, before any click or save. The codes are joined into one
    // string so that a failure shows the whole list.
    void rowsFollowTheMeeting()
    {
        QFETCH(QString, sql);
        QFETCH(QString, types);
        QFETCH(QString, checked);
        open(sql);
        QCOMPARE(texts(PanelApps::TypeColumn).join(' '), types);
        QCOMPARE(checkedTypes().join(' '), checked);
    }

    // The way owners were notified picks the name of the proof, its sheet count and whether that
    // count can be typed over.
    void noticeProofFollowsTheNotification_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheets");
        QTest::addColumn<bool>("editable");
        QTest::newRow("hand delivery")
            << "30004"
            << "Реестр вручения собственникам помещений в многоквартирном доме сообщений о "
               "проведении общего собрания"
            << "авто" << false;
        // This is the code meetingSql already holds, so the UPDATE changes nothing and the row
        // covers the default.
        QTest::newRow("other") << "30003"
                               << "Документы, подтверждающие уведомление собственников о "
                                  "проведении собрания"
                               << "1" << true;
    }

    void noticeProofFollowsTheNotification()
    {
        QFETCH(QString, notification);
        QFETCH(QString, name);
        QFETCH(QString, sheets);
        QFETCH(bool, editable);
        open(QStringLiteral("UPDATE vt_meetings SET notification = %1 WHERE meeting_key = 3;")
                 .arg(notification));
        // Both variants keep the same type code; only the texts and flags of the row differ.
        const int proof = row(AppendixType::NoticeProof);
        QCOMPARE(panel->sumTable->item(proof, PanelApps::NameColumn)->text(), name);
        QCOMPARE(panel->sumTable->item(proof, PanelApps::SheetsColumn)->text(), sheets);
        // The masked flags are turned into a bool because QCOMPARE needs both sides to be of one
        // type.
        QCOMPARE(bool(panel->sumTable->item(proof, PanelApps::SheetsColumn)->flags()
                      & Qt::ItemIsEditable),
                 editable);
        // Without flags the check box is out of the user's reach in both variants, whether or not
        // the sheet count is editable.
        QCOMPARE(panel->sumTable->item(proof, PanelApps::CheckColumn)->flags(), Qt::NoItemFlags);
    }

    void participantListsShareOneNumber()
    {
        open(initiator);
        QCOMPARE(texts(PanelApps::TypeColumn).join(' '),
                 QStringLiteral("10 20 30 40 51 52 53 54 60 70"));
        // An unticked row has an empty number, which shows as a doubled or trailing blank. Here
        // 40, 52, 54 and 70 are empty, the ticked lists 51 and 53 both carry 4, and 60 goes on
        // with 5.
        QCOMPARE(texts(PanelApps::NumberColumn).join(' '), QStringLiteral("1 2 3  4  4  5 "));
        // One initiator: the row waits for the user, who may tick it.
        const int initiators = row(AppendixType::Initiators);
        QVERIFY(panel->sumTable->item(initiators, PanelApps::CheckColumn)->flags()
                & Qt::ItemIsUserCheckable);
        // Ticking 40 gives it number 4 and pushes the later ones along: 51 and 53 become 5, and 60
        // becomes 6.
        click(AppendixType::Initiators);
        QCOMPARE(texts(PanelApps::NumberColumn).join(' '), QStringLiteral("1 2 3 4 5  5  6 "));
    }

    // The tick set for two initiators is a preset and not a lock: it can be taken off, and the
    // save then leaves the row out.
    void severalInitiatorsAreTickedButMayBeUnticked()
    {
        open(initiator + secondInitiator);
        const int initiators = row(AppendixType::Initiators);
        QVERIFY(panel->isChecked(initiators));
        QVERIFY(panel->sumTable->item(initiators, PanelApps::CheckColumn)->flags()
                & Qt::ItemIsUserCheckable);
        click(AppendixType::Initiators);
        QVERIFY(!panel->isChecked(row(AppendixType::Initiators)));
        // A save also loads the list again, which is why the row is looked up afresh below and its
        // tick is back.
        panel->SaveApps();
        QVERIFY(stored().filter(QRegularExpression("^40\\|")).isEmpty());
        // Stored or not, two initiators tick it again on every load.
        QVERIFY(panel->isChecked(row(AppendixType::Initiators)));
    }

    // Types 55, 56 and 57 behave like radio buttons once the user touches them: ticking one clears
    // the others, and unticking the chosen one falls back to 55. The pattern ^5[567]$ keeps the
    // participant lists 51 to 54 out of the comparison.
    void exactlyOneWayOfListingRepresentatives()
    {
        open(invitedDelegate);
        // Right after loading none of the three is chosen; the rule starts with the first change.
        QCOMPARE(checkedTypes().filter(QRegularExpression("^5[567]$")), QStringList());
        click(AppendixType::DelegatesInInvited);
        QCOMPARE(checkedTypes().filter(QRegularExpression("^5[567]$")), QStringList { "56" });
        click(AppendixType::DelegatesSeparate);
        QCOMPARE(checkedTypes().filter(QRegularExpression("^5[567]$")), QStringList { "57" });
        click(AppendixType::DelegatesSeparate);
        QCOMPARE(checkedTypes().filter(QRegularExpression("^5[567]$")), QStringList { "55" });
        // The marking actions of the table go through the same rule.
        panel->sumTable->operateSelectionAll();
        // Only the count is checked, because ticking every row doesn't say which of the three
        // should win.
        QCOMPARE(checkedTypes().filter(QRegularExpression("^5[567]$")).size(), 1);
        panel->sumTable->operateUnselectionAll();
        QCOMPARE(checkedTypes().filter(QRegularExpression("^5[567]$")), QStringList { "55" });
    }

    // Covers a whole round trip: edited counts, one added row kept and one unticked, then the
    // reload, then a second save from a sorted table. The single initiator stays unticked, so 40
    // takes no number and the participant lists get 4.
    void savedListComesBack()
    {
        open(initiator + invitedNonOwner);
        // An emptied count is stored as NULL, not as zero or an empty text.
        panel->sumTable->item(row(AppendixType::NoticeProof), PanelApps::SheetsColumn)
            ->setText(QString());
        panel->sumTable->item(row(AppendixType::PowersOfAttorney), PanelApps::SheetsColumn)
            ->setText(QStringLiteral("4"));
        // Add_row leaves the cursor on the name cell of the new row, so currentItem is the name to
        // fill in.
        panel->Add_row();
        QTableWidgetItem *name = panel->sumTable->currentItem();
        QCOMPARE(panel->sumTable->currentColumn(), int(PanelApps::NameColumn));
        // The apostrophe would end an SQL string literal if it were not escaped, so the name also
        // checks how the save passes text to the database.
        name->setText(QStringLiteral("Акт о'смотре кровли"));
        panel->sumTable->item(panel->sumTable->currentRow(), PanelApps::SheetsColumn)
            ->setText(QStringLiteral("3"));
        panel->Add_row();
        panel->sumTable->currentItem()->setText(QStringLiteral("Смета"));
        QTableWidgetItem *estimate
            = panel->sumTable->item(panel->sumTable->currentRow(), PanelApps::CheckColumn);
        // A new row starts ticked. Unticking this one makes the save skip it and the reload drop
        // it.
        estimate->setCheckState(Qt::Unchecked);
        panel->SaveApps();
        // Types 10 and 20 take numbers 1 and 2 in the list but are not among the stored rows, so
        // the first one here is 30 with number 3. The lists 51, 53 and 54 share number 4.
        const QStringList expected {
            "30|3|Документы, подтверждающие уведомление собственников о проведении собрания|NULL",
            "51|4|Список принявших участие в собрании: подпись о присутствии (на очной части)|NULL",
            "53|4|Список принявших участие в собрании: участие в голосовании|NULL",
            "54|4|Список принявших участие в собрании: приглашённые|NULL",
            "60|5|Решения собственников|NULL",
            "70|6|Доверенности (или их копии) или иные документы (их копии), удостоверяющие "
            "полномочия представителей собственников|4",
            "80|7|Акт о'смотре кровли|3",
        };
        QCOMPARE(stored(), expected);
        // Reloaded: the stored rows ticked and numbered, the unticked added row gone.
        QCOMPARE(texts(PanelApps::TypeColumn).join(' '),
                 QStringLiteral("10 20 30 40 51 52 53 54 60 70 80"));
        // Only 40 and 52 are without a number now. The added row follows 60 and 70, which hold 5
        // and 6, and so gets 7.
        QCOMPARE(texts(PanelApps::NumberColumn).join(' '), QStringLiteral("1 2 3  4  4 4 5 6 7"));
        QCOMPARE(texts(PanelApps::NameColumn).last(), QStringLiteral("Акт о'смотре кровли"));
        QCOMPARE(texts(PanelApps::SheetsColumn).last(), QStringLiteral("3"));
        // A sorted list saves the same rows.
        panel->sumTable->sortByColumn(PanelApps::NameColumn, Qt::DescendingOrder);
        // Makes sure that the sort really moved the rows; otherwise the second save would prove
        // nothing about numbering by list order.
        QVERIFY(panel->typeOf(0) != AppendixType::OwnersRegister);
        panel->SaveApps();
        QCOMPARE(stored(), expected);
    }

    // The protocol drawn up lists the appendices it listed: a new list is refused with the
    // meeting named, the stored one kept.
    void aDrawnUpProtocolKeepsItsList()
    {
        // meetingSql dates the protocol in 2119, which leaves it still to be drawn up; a date in
        // 2019 makes it complete. One stored row is added so that there is a list to preserve.
        open("UPDATE vt_meetings SET protocol_date = '2019-10-05' WHERE meeting_key = 3;"
             "INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, app_number, name) "
             "VALUES (301, 3, 10, 1, 'Реестр собственников');");
        // Confirms the precondition, so that a refusal below can be put down to the finished
        // protocol.
        QVERIFY(WrittenProtocol::complete(QStringLiteral("3"), QStringLiteral("1")));
        click(AppendixType::NoticeProof);
        // The watcher has to exist before the save, since the message comes up during it, and poll
        // is called before the results are read.
        DialogWatcher boxes;
        panel->SaveApps();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Протокол собрания № 1 от 01.10.2019 уже составлен: список "
                                "приложений к нему изменить нельзя!"));
        QCOMPARE(stored(), QStringList { "10|1|Реестр собственников|NULL" });
        // The refused change stays pending in the panel instead of being dropped or taken for
        // saved.
        QVERIFY(panel->hasUnsavedChanges());
    }

    // Another copy deleted the meeting while its list was open: the save stores no list of a
    // meeting that is gone, says so, and the list stays as typed.
    void aListOfAMeetingDeletedElsewhereIsNotStored()
    {
        open(QString());
        click(AppendixType::NoticeProof);
        // Rows go before what they depend on: votes are found through the meeting's items, so they
        // are deleted while the items still exist, and the meeting goes last.
        QVERIFY(TestDb::runSql(mainDatabase,
                               "DELETE FROM vt_votes WHERE item_key IN (SELECT item_key FROM "
                               "vt_meeting_items WHERE meeting_key = 3);"
                               "DELETE FROM vt_meeting_items WHERE meeting_key = 3;"
                               "DELETE FROM vt_meeting_participants WHERE meeting_key = 3;"
                               "DELETE FROM vt_protocol_app WHERE meeting_key = 3;"
                               "DELETE FROM vt_meetings WHERE meeting_key = 3;"));
        DialogWatcher boxes;
        panel->SaveApps();
        boxes.poll();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Запись удалена в другой копии программы: изменения не "
                                "сохранены."));
        // The save must not leave appendix rows behind that point to a meeting no longer there.
        QCOMPARE(stored(), QStringList());
        QVERIFY(panel->hasUnsavedChanges());
    }

    // Each ticked list of those present is printed under its own heading, on its own sheet of
    // the appendix: the list of presence that a new meeting ticks alone, and the list of the
    // receipt of ballots when it is ticked too.
    void ticksPrintTheirOwnLists_data()
    {
        // The expected headings stand in sheet order: the list at index 0 belongs to App_4_1, the
        // one at index 1 to App_4_2.
        QTest::addColumn<bool>("receipts");
        QTest::addColumn<QStringList>("lists");
        const QString presence = QStringLiteral("Собственники помещений, присутствовавшие на "
                                                "собрании");
        QTest::newRow("as a new meeting ticks them") << false << QStringList { presence };
        QTest::newRow("with the receipt of ballots")
            << true
            << QStringList { presence,
                             QStringLiteral("Собственники помещений, получившие решения "
                                            "(бюллетени)") };
    }

    void ticksPrintTheirOwnLists()
    {
        QFETCH(bool, receipts);
        QFETCH(QStringList, lists);
        // Takes every owner not archived in house 3 as a participant, with keys from 200 upwards,
        // so that the printed lists have people in them.
        open("UPDATE vt_meetings SET voting_form = 30000 WHERE meeting_key = 3;"
             "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
             "participant_type, owner_key) SELECT 200 + O.owner_key, 3, 30012, O.owner_key FROM "
             "vt_owners O JOIN accounts A ON A.account_code = O.account_code WHERE A.house_code "
             "= 3 AND O.archive = 0;");
        if (receipts)
            click(AppendixType::BallotReceiptList);
        // The report is given the meeting's key and not the panel, so the ticks must be in the
        // database before it is created.
        panel->SaveApps();
        DocumentFolder folder;
        const QString path = CreateProtocolReport(QStringLiteral("3"), QStringLiteral("0"), false);
        QVERIFY(ReportFile::text(path, QStringLiteral("Protocol"))
                    .contains(QStringLiteral("список прилагается (приложение № 4")));
        // Types 10, 20 and 30 use up numbers 1 to 3, so the lists of those present are appendix 4.
        // They share that number, and the suffix tells their sheets apart.
        const QStringList sheets = ReportFile::sheets(path).filter(QStringLiteral("App_4_"));
        // Checked before the loop, which indexes the sheets by the position of the expected
        // headings.
        QCOMPARE(sheets.size(), lists.size());
        for (int i = 0; i < lists.size(); ++i) {
            const QStringList rows = ReportFile::rows(path, sheets.at(i));
            QCOMPARE(sheets.at(i), QStringLiteral("App_4_%1").arg(i + 1));
            QVERIFY2(rows.contains(lists.at(i)), qPrintable(rows.join('\n')));
            // The signature column of its own list.
            const QString heads = rows.value(rows.indexOf(lists.at(i)) + 1);
            QVERIFY2(heads.endsWith(i == 0 ? QStringLiteral("| Подпись")
                                           : QStringLiteral("| Дата и подпись о получении "
                                                            "бюллетеня")),
                     qPrintable(heads));
            QVERIFY(rows.size() > 5);
        }
    }

    // A sheet count in words is refused in words, the row's cell then current and nothing
    // stored; digits are stored as typed, without the blanks around them. A row left out of the
    // protocol is not stored, whatever its count says.
    void sheetCountsTakeDigitsOnly_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sheets");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("kept");
        // The same inputs go to a row the panel supplies and to one the user adds, to show that
        // both follow one rule. The kind in front keeps the data row names distinct.
        for (const int type :
             { int(AppendixType::PowersOfAttorney), int(AppendixType::UserAppendix) }) {
            const QString kind = type == AppendixType::UserAppendix ? QStringLiteral("added")
                                                                    : QStringLiteral("powers");
            QTest::newRow(qPrintable(kind + " digits")) << type << "12" << true << true << "12";
            QTest::newRow(qPrintable(kind + " digits in blanks"))
                << type << " 12 " << true << true << "12";
            // A leading digit is not enough: the whole text has to be a number.
            QTest::newRow(qPrintable(kind + " a word after"))
                << type << "2 л." << true << false << QString();
            QTest::newRow(qPrintable(kind + " a word"))
                << type << "два" << true << false << QString();
            QTest::newRow(qPrintable(kind + " a fraction"))
                << type << "1,5" << true << false << QString();
            // Digits alone can still be refused: 10000 is over the limit, which lies below five
            // digits.
            QTest::newRow(qPrintable(kind + " five digits"))
                << type << "10000" << true << false << QString();
        }
        // Accepted here means that the save goes through without a message; the row itself is not
        // stored, so no kept value is compared.
        QTest::newRow("added unticked, a word")
            << int(AppendixType::UserAppendix) << "два" << false << true << QString();
    }
    void sheetCountsTakeDigitsOnly()
    {
        QFETCH(int, type);
        QFETCH(QString, sheets);
        QFETCH(bool, ticked);
        QFETCH(bool, accepted);
        QFETCH(QString, kept);
        // The invited non-owner is needed because it ticks the powers of attorney on loading, and
        // the case expects that row ticked without a click.
        open(initiator + invitedNonOwner);
        if (type == AppendixType::UserAppendix) {
            panel->Add_row();
            // The added row gets a name so that the save can't stop at a missing name before it
            // reaches the sheet count.
            panel->sumTable->currentItem()->setText(QStringLiteral("Акт осмотра"));
        }
        const int changed = row(type);
        panel->sumTable->item(changed, PanelApps::SheetsColumn)->setText(sheets);
        if (!ticked)
            click(type);
        QCOMPARE(panel->isChecked(changed), ticked);
        // Moves the cursor away from the changed row, so that finding it on the sheets cell later
        // shows that the save put it there.
        panel->sumTable->setCurrentCell(0, 0);
        const QStringList before = stored();
        DialogWatcher watcher;
        panel->SaveApps();
        watcher.poll();
        const QStringList storedOfType
            = stored().filter(QRegularExpression(QStringLiteral("^%1\\|").arg(type)));
        if (accepted) {
            QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
            // Field 3 of a stored row is its page count: "80|7|Акт осмотра|12" gives "12".
            // value(0) yields an empty string when nothing was stored, which then fails the
            // comparison.
            if (ticked)
                QCOMPARE(storedOfType.value(0).section(QLatin1Char('|'), 3), kept);
            else
                QCOMPARE(storedOfType, QStringList());
            return;
        }
        QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
        QVERIFY2(watcher.last().text.contains(QStringLiteral("цифрами")),
                 qPrintable(watcher.last().text));
        // The message has to quote the text as typed, so that the user can recognise the entry.
        QVERIFY(watcher.last().text.contains(sheets));
        QCOMPARE(panel->sumTable->currentRow(), changed);
        QCOMPARE(panel->sumTable->currentColumn(), int(PanelApps::SheetsColumn));
        QCOMPARE(stored(), before);
    }

    // A name is required even of an unticked row, unlike the sheet count, which is ignored there.
    void unnamedRowStopsTheSave()
    {
        open(QString());
        // The first save stores the default list, so that the comparison at the end is made with
        // real rows and not with an empty table.
        panel->SaveApps();
        const QStringList before = stored();
        panel->Add_row();
        const int added = panel->sumTable->currentRow();
        panel->sumTable->item(added, PanelApps::CheckColumn)->setCheckState(Qt::Unchecked);
        panel->sumTable->setCurrentCell(0, 0);
        DialogWatcher watcher;
        panel->SaveApps();
        watcher.poll();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        // An unticked row has no number, so the message ends right after the number sign and the
        // blank.
        QCOMPARE(watcher.last().text, QStringLiteral("Не введено название приложения № "));
        QCOMPARE(panel->sumTable->currentRow(), added);
        QCOMPARE(panel->sumTable->currentColumn(), int(PanelApps::NameColumn));
        QCOMPARE(stored(), before);
    }

    // A name of blanks typed into the cell is no name: the save is refused and stores nothing.
    void aNameOfBlanksStopsTheSave()
    {
        open(QString());
        panel->SaveApps();
        // The window must be active, or the editor opened below would not become the application's
        // focus widget.
        QVERIFY(showActive(panel));
        const QStringList before = stored();
        panel->Add_row();
        const int added = panel->sumTable->currentRow();
        QTableWidgetItem *name = panel->sumTable->item(added, PanelApps::NameColumn);
        panel->sumTable->editItem(name);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        QTest::keyClicks(editor, QStringLiteral("   "));
        // Return commits the editor's text to the item. The check that follows shows that the
        // blanks arrive untrimmed, so it is the save that rejects them.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(name->text(), QStringLiteral("   "));
        DialogWatcher watcher;
        panel->SaveApps();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
        // This row is still ticked and therefore numbered, so the message names its number.
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Не введено название приложения № %1")
                     .arg(panel->sumTable->item(added, PanelApps::NumberColumn)->text()));
        QCOMPARE(stored(), before);
    }

    // A named row added and the window closed: the user is asked, and the answer is followed.
    void closingAsksToSaveAddedRows_data()
    {
        // The answer travels as an int and is cast back to the button when used. Cancel is the one
        // that leaves the window open, and Save the one that stores the row.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("savedRow");
        QTest::newRow("save") << int(QDialogButtonBox::Save) << true << true;
        QTest::newRow("discard") << int(QDialogButtonBox::Discard) << true << false;
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << false << false;
    }

    void closingAsksToSaveAddedRows()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, savedRow);
        // QPointer turns null once the window is destroyed, which is how the case tells a closed
        // window from one still open.
        QPointer<DlgApps> window = new DlgApps(nullptr, QStringLiteral("3"));
        QVERIFY(showExposed(window, window->size()));
        // The list is loaded as the window opens, so the case waits for rows instead of expecting
        // them at once.
        QTRY_VERIFY(window->panel->sumTable->rowCount() > 0);
        DialogWatcher watcher;
        // Nothing changed: the window closes without a question.
        window->close();
        QTRY_VERIFY(window.isNull());
        watcher.poll();
        QCOMPARE(watcher.count(), 0);

        window = new DlgApps(nullptr, QStringLiteral("3"));
        QVERIFY(showExposed(window, window->size()));
        QTRY_VERIFY(window->panel->sumTable->rowCount() > 0);
        window->panel->Add_row();
        window->panel->sumTable->currentItem()->setText(QStringLiteral("Акт осмотра кровли"));
        // The answer is arranged before close() because the question is asked inside that call;
        // the count is checked straight after it.
        watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        window->close();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Список приложений изменён. Сохранить изменения?"));
        QTRY_COMPARE(window.isNull(), closed);
        QCOMPARE(stored().join('\n').contains(QStringLiteral("Акт осмотра кровли")), savedRow);
        // Matters for Cancel, where the window is still alive. After the other answers the pointer
        // is null and the delete does nothing.
        delete window;
    }

    void windowHostsTheMeetingsList()
    {
        auto *window = new DlgApps(nullptr, QStringLiteral("1"));
        QVERIFY(showExposed(window, window->size()));
        QCOMPARE(window->windowTitle(), QStringLiteral("Приложения к протоколу"));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        // The captions tell what these buttons do here: pbPrint is labelled for saving and pbOk
        // for adding a row.
        QCOMPARE(window->panel->pbPrint->text(), QStringLiteral("Сохранить"));
        QCOMPARE(window->panel->pbOk->text(), QStringLiteral("Добавить"));
        // The demo meeting's stored list, loaded when the window opens.
        QTRY_COMPARE(window->panel->sumTable->rowCount(), 14);
        window->close();
    }
};

// Supplies main() with an application object, which widgets can't do without. The .moc include
// below is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestAppendices)
#include "tst_appendices.moc"
