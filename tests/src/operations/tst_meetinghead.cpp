/*
 * Drives the meeting card as a user would and checks three results of each step: what the fields
 * show, what the vt_meetings row holds and which MeetingKeyChanged signals go out. Each test
 * starts on a freshly built demo database with a shown and cleared panel, so the next meeting key
 * and the meeting count are known beforehand. The helpers pick a meeting from the list, fill a new
 * card or type into a field; the test then saves, copies or deletes through the panel. Message
 * boxes are gathered by a DialogWatcher, which has to exist before the step that raises them.
 */
#include "QGUIExtender.h"
#include "dlgcalendar.h"
#include "meetingcard.h"
#include "othercopy.h"
#include "panelmeetinghead.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "transactions.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The meeting card over the demo database: meeting 1 of house 1 (mixed form, with votes and
// participants), meeting 2 of house 2 (in person, participants only); house 3 has none.
class TestMeetingHead : public QObject
{
    Q_OBJECT

private:
    // Made anew by init for each test and each data row, and deleted by cleanup, so no test sees
    // the card another one left.
    PanelMeetingHead *panel = nullptr;
    // Records the panel's MeetingKeyChanged signals. Tests clear it just before the step they
    // check, because loading a meeting announces too.
    QSignalSpy *announced = nullptr;

    // The demo database holds two meetings, so "2" after a refused save, copy or deletion means
    // that no row came or went, and a first new meeting gets key 3.
    static QString meetingCount() { return selectText("SELECT count(*) FROM vt_meetings"); }

    // Takes the whole row rather than chosen columns, so that comparing the text from before and
    // after a step shows a change in any column. The values are joined with '|' in the table's
    // column order; a key without a row gives an empty text.
    static QString storedRow(const QString &key)
    {
        // Reads the same connection as the card, past the panel, so the result is what is stored
        // and not what is shown.
        QSqlQuery query(mainDatabase);
        query.exec("SELECT * FROM vt_meetings WHERE meeting_key = " + key);
        QStringList values;
        if (query.next()) {
            // The column count comes from the result itself, so a column added to vt_meetings
            // joins the comparison without a change here.
            for (int column = 0; column < query.record().count(); ++column)
                values << variantText(query.value(column));
        }
        return values.join(QLatin1Char('|'));
    }

    // The announcements so far, "key/focus" each.
    QStringList announcements() const
    {
        // The first signal argument is the meeting key, empty when no meeting is chosen; the
        // second tells whether the focus is to change. An emptied card thus reads "/false" and a
        // double click on meeting 1 "1/true".
        QStringList result;
        // The spy is itself a list; the const view keeps the loop from detaching a copy of it.
        for (const QList<QVariant> &arguments : qAsConst(*announced))
            result << arguments.at(0).toString() + QLatin1Char('/')
                    + (arguments.at(1).toBool() ? "true" : "false");
        return result;
    }

    // Chooses the meeting the way the list does, and the card must have followed by the time
    // select returns. The key has to be in the list as it is filled now: a meeting inserted by SQL
    // is found only after a house choice or a clearing has refilled the list, which is why such
    // tests do one of these first.
    void load(const QString &key)
    {
        panel->cmbList->select(key);
        QCOMPARE(panel->meetingKey, key);
    }

    // A complete new card of house 3.
    void fillNewCard(const QString &date, const QString &number)
    {
        // The card it leaves passes the save's checks as it stands, so a test that spoils one
        // field gets the message of that field and no other.
        MeetingCard::fillNew(panel, QStringLiteral("3"), date, number);
    }

    // Types a text into a field as the user does, over the text it held.
    static void retype(QLineEdit *field, const QString &text)
    {
        // Key events go through the field's own input handling, which setText would bypass. The
        // focus stays in the field afterwards, so whatever is checked on leaving it has not run
        // yet: the caller moves the focus when it wants that check, or leaves it there to test a
        // value still being typed.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

private slots:
    // Qt Test calls this before every test function and again before every data row, so rows
    // cannot influence one another.
    void init()
    {
        // The database has to stand before the panel is cleared, because the clearing fills the
        // houses and the meeting list from it.
        TestDb::createMain(QString(), true);
        panel = new PanelMeetingHead(nullptr, QString(), true, QString());
        // Required fields are checked only while they are shown.
        panel->show();
        // This is the first clearing, the one that theFirstClearingFillsTheHouses checks. A test
        // that loads a meeting straight away relies on the list filled here.
        panel->operateClearing(true);
        // The spy is attached after the clearing, so the announcements of an empty key are not in
        // it: a load that follows gives exactly one entry.
        announced = new QSignalSpy(panel, &PanelMeetingHead::MeetingKeyChanged);
    }

    // Runs after every data row as well. The panel and the windows it opened go first, then the
    // transaction depth is compared, so a save, copy or deletion that left a transaction open
    // fails its own test; the database is dropped last, when no widget uses it.
    void cleanup()
    {
        delete announced;
        delete panel;
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // Loads nothing: it looks at the state init leaves. The kind already has its default code "0"
    // while the meeting list has no choice.
    void theFirstClearingFillsTheHouses()
    {
        QCOMPARE(panel->cmbHouse->count(), 3);
        QVERIFY(panel->meetingKey.isEmpty());
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->cmbKind->currentCode(), QStringLiteral("0"));
        // Without a house the list holds every meeting, newest first.
        QCOMPARE(panel->cmbList->count(), 2);
        // Meeting 2 of 14.09.2019 stands above meeting 1 of 20.04.2019. The caption is built of
        // the date, the number and the house name, the latter read from the database.
        QCOMPARE(panel->cmbList->itemText(0),
                 QStringLiteral("14.09.2019, №1 / ")
                     + selectText("SELECT house_name FROM houses WHERE house_code = 2"));
    }

    // The proposed date is the given day plus ten, and the number is one more than the house's
    // meetings in the year of that date. 25.12.2024 gives 04.01.2025; house 3 has two meetings in
    // 2025, so the number is 3. Counting in 2024 would give 2, and going on from the highest
    // number 8.
    void proposalCountsTheMeetingsOfTheProposedYear()
    {
        // Two meetings lie in the proposed year and one in the year of the given day. The latter
        // bears the highest number, 7, so the wrong year or the wrong rule would show in the
        // result.
        TestDb::exec(
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
            "voting_form) VALUES (10, 3, '1', '2025-02-01', 30000), (11, 3, '2', '2025-03-01', "
            "30000), (12, 3, '7', '2024-06-01', 30000)");
        panel->cmbHouse->select(QStringLiteral("3"));
        QCOMPARE(panel->cmbList->count(), 3);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        panel->SetMeetingDateAndNumber(QDate(2024, 12, 25));
        QCOMPARE(panel->edMeetingDate->dateEdit->text(), QStringLiteral("04.01.2025"));
        QCOMPARE(panel->edNumber->text(), QStringLiteral("3"));
        // With no house chosen there is nothing to count, and the number starts at 1 though the
        // meetings are still stored.
        panel->cmbHouse->setCurrentIndex(-1);
        panel->SetMeetingDateAndNumber(QDate(2024, 12, 25));
        QCOMPARE(panel->edNumber->text(), QStringLiteral("1"));
    }

    // One load gives one announcement, without a focus change. The fields are compared as shown,
    // dates as dd.MM.yyyy and times as hh:mm, while the combo boxes are compared by their codes.
    void loadingAMeetingFillsTheCardAndAnnouncesIt()
    {
        load("1");
        QCOMPARE(announcements(), QStringList { "1/false" });
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->edMeetingDate->dateEdit->text(), QStringLiteral("20.04.2019"));
        QCOMPARE(panel->edDecisionDate->dateEdit->text(), QStringLiteral("30.04.2019"));
        QCOMPARE(panel->edProtocolDate->dateEdit->text(), QStringLiteral("06.05.2019"));
        QCOMPARE(panel->edTimeStart->text(), QStringLiteral("18:00"));
        QCOMPARE(panel->edDecisionTime->text(), QStringLiteral("20:00"));
        QCOMPARE(panel->cmbVotingForm->currentCode(), QStringLiteral("30001"));
        QCOMPARE(panel->cmbNotification->currentCode(), QStringLiteral("30004"));
        QCOMPARE(panel->cmbKind->currentCode(), QStringLiteral("0"));
        QVERIFY(panel->edComment->toPlainText().startsWith(QStringLiteral("Годовое")));
        // Loading the house did not propose a new number.
        QCOMPARE(panel->edNumber->text(), QStringLiteral("1"));
    }

    // A duplicate is another meeting of the same house with the same number and date. A loaded
    // meeting saved unchanged matches its own row, which must not count as one.
    void aDuplicateIsRefusedAndAnUnchangedSaveAccepted()
    {
        DialogWatcher boxes;
        fillNewCard(QStringLiteral("20.04.2019"), QStringLiteral("1"));
        // Choosing a house proposes a new date and number, so both are written again after it to
        // match meeting 1 of 20.04.2019.
        panel->cmbHouse->select(QStringLiteral("1"));
        panel->edNumber->setText(QStringLiteral("1"));
        panel->edMeetingDate->setText(QStringLiteral("20.04.2019"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Собрание с таким номером и такой датой уже существует. "
                                "Информация не сохранена!"));
        QCOMPARE(meetingCount(), QStringLiteral("2"));

        boxes.clear();
        load("1");
        const QString before = storedRow("1");
        // Drops the announcement that the load made; the two compared below come from the save
        // alone.
        announced->clear();
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(storedRow("1"), before);
        // Saving a meeting that already exists announces its key twice, both times without the
        // focus change that a new meeting's save ends with.
        QCOMPARE(announcements(), (QStringList { "1/false", "1/false" }));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
        QVERIFY(panel->pbOk->isEnabled());
    }

    // The save announces the new key first without and then with the focus change. The place holds
    // quotes and a line break, which must come back from the database exactly as entered.
    void aNewMeetingIsAnnouncedWithTheFocusChange()
    {
        DialogWatcher boxes;
        fillNewCard(QStringLiteral("01.06.2024"), QStringLiteral("4"));
        panel->edMeetingPlace->setPlainText(QStringLiteral("двор 'у клёна'\nвторая строка"));
        announced->clear();
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(announcements(), (QStringList { "3/false", "3/true" }));
        QCOMPARE(panel->meetingKey, QStringLiteral("3"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("3"));
        QCOMPARE(selectText("SELECT meeting_date || ' ' || meeting_number || ' ' || house_code "
                            "FROM vt_meetings WHERE meeting_key = 3"),
                 QStringLiteral("2024-06-01 4 3"));
        QCOMPARE(selectText("SELECT meeting_place FROM vt_meetings WHERE meeting_key = 3"),
                 QStringLiteral("двор 'у клёна'\nвторая строка"));
    }

    // A place takes no more than its column holds, a quote counting once; what it shows is
    // stored.
    void placesKeepWithinTheirColumnAQuoteCountingOnce()
    {
        // The place has 498 letters, a quote and one more letter, 500 characters in all; counting
        // the quote as two would make 501 and cut the end. The comment of 501 letters is cut to
        // 500 as soon as it is set, before the save, so the field shows what will be stored.
        fillNewCard(QStringLiteral("01.06.2024"), QStringLiteral("4"));
        panel->edMeetingPlace->setPlainText(QString(498, QLatin1Char('x')) + "'y");
        panel->edComment->setPlainText(QString(501, QLatin1Char('z')));
        QCOMPARE(panel->edComment->toPlainText(), QString(500, QLatin1Char('z')));
        panel->operateSaving();
        QCOMPARE(selectText("SELECT meeting_place FROM vt_meetings WHERE meeting_key = 3"),
                 QString(498, QLatin1Char('x')) + "'y");
        QCOMPARE(selectText("SELECT length(comment) FROM vt_meetings WHERE meeting_key = 3"),
                 QStringLiteral("500"));
    }

    // The ten days run from the end of the decisions, or from the meeting when there is none.
    // Meeting 1 takes decisions to 30.04.2019, so 10.05 is the last day without a warning; counted
    // from its own day, 20.04, that date would already be late. Meeting 2 of 14.09.2019 has no
    // such end, so its last day is 24.09.
    void protocolWarning_data()
    {
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("warned");
        QTest::newRow("11 days after the decision") << "1"
                                                    << "11.05.2019" << true;
        QTest::newRow("10 days after the decision") << "1"
                                                    << "10.05.2019" << false;
        QTest::newRow("no decision: 11 days after the meeting") << "2"
                                                                << "25.09.2019" << true;
        QTest::newRow("no decision: 10 days after the meeting") << "2"
                                                                << "24.09.2019" << false;
    }
    void protocolWarning()
    {
        QFETCH(QString, meeting);
        QFETCH(QString, protocol);
        QFETCH(bool, warned);
        DialogWatcher boxes;
        // The protocol is still to be drawn up: its date may be written.
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-12-31'");
        // Loaded after the update, so that the card takes the protocol date of 2124 and not the
        // one the demo row came with.
        load(meeting);
        panel->edProtocolDate->setText(protocol);
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(boxes.last().title, QStringLiteral("Предупреждение"));
            QCOMPARE(boxes.last().text,
                     QStringLiteral("Протокол должен быть оформлен не позднее 10 дней после "
                                    "проведения собрания (см. п. 2 Приложения N 1 к приказу "
                                    "Министерства строительства и жилищно-коммунального "
                                    "хозяйства РФ от 28 января 2019 г. N 44/пр)."));
        }
        // The warning does not stop the save.
        QCOMPARE(selectText("SELECT protocol_date FROM vt_meetings WHERE meeting_key = " + meeting),
                 QDate::fromString(protocol, "dd.MM.yyyy").toString(Qt::ISODate));
    }

    // Once its protocol is drawn up, a meeting keeps all of its card that its papers print: the
    // house, the form and the dates that chose the owners, areas and votes it counted, and the
    // number, kind, time and places of the protocol's heading and of the notices. The comment
    // and the hour decisions end at, printed nowhere, may still be written. Until the protocol's
    // day the card stays open. The stored meeting decides, whatever the card showed when it was
    // loaded: when another window has drawn the protocol up meanwhile, the card would write
    // back the protocol date it loaded with any change.
    void aDrawnUpProtocolKeepsWhatItPrints_data()
    {
        // Sixteen changes at three stages make 48 rows. The flag of a change tells whether the
        // papers print that part: such a change is refused once the protocol is drawn up, the
        // comment and the hour the decisions end are not. With the protocol still to come nothing
        // is refused.
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        const QPair<const char *, bool> changes[] = {
            { "meeting date", true },   { "decision date", true },  { "protocol date", true },
            { "house", true },          { "voting form", true },    { "number", true },
            { "kind", true },           { "notification", true },   { "time", true },
            { "meeting place", true },  { "decision place", true }, { "review place", true },
            { "storage place", true },  { "copy's storage", true }, { "comment", false },
            { "decision time", false },
        };
        // When another window has drawn the protocol up, even the comment is refused, since the
        // save would also write back the protocol date of 2124 that this card had loaded.
        for (const QString stage :
             { "protocol drawn up", "drawn up in another window", "protocol to come" })
            for (const auto &change : changes)
                QTest::newRow(qPrintable(stage + ", " + change.first))
                    << stage << QString(change.first)
                    << (stage == QLatin1String("drawn up in another window")
                        || (change.second && stage == QLatin1String("protocol drawn up")));
    }
    void aDrawnUpProtocolKeepsWhatItPrints()
    {
        QFETCH(QString, stage);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        // Meeting 1 comes with a protocol of 06.05.2019, long past, which serves the first stage
        // as it is. The other two move that date to 2124 before the load, so the card opens on a
        // protocol still to come.
        if (stage != QLatin1String("protocol drawn up"))
            TestDb::exec(
                "UPDATE vt_meetings SET protocol_date = '2124-05-06' WHERE meeting_key = 1");
        load("1");
        // Done after the load and past the card: the card goes on showing 2124 while the row says
        // 2019, as when another window has saved in between.
        if (stage == QLatin1String("drawn up in another window"))
            TestDb::exec(
                "UPDATE vt_meetings SET protocol_date = '2019-05-06' WHERE meeting_key = 1");
        // Taken after both updates, so that the test's own changes of the protocol date do not
        // count as a change made by the save.
        const QString before = storedRow("1");
        DialogWatcher boxes;
        // Only the multi-line texts are looked up here; the other changes have a branch each. A
        // name found in neither would give a null field in the last branch, so a row added to the
        // data needs an entry here or a branch there.
        const QHash<QString, QPlainTextEdit *> places {
            { "meeting place", panel->edMeetingPlace },
            { "decision place", panel->edDecisionPlace },
            { "review place", panel->edReviewPlace },
            { "storage place", panel->edStoragePlace },
            { "copy's storage", panel->edStoragePlaceCopy },
            { "comment", panel->edComment },
        };
        // The changed dates keep the order of meeting, decisions and protocol: 19.04 is still
        // before 30.04, and 01.05 still before 06.05. A refusal therefore comes from the drawn-up
        // protocol and not from the check of the dates' order.
        if (change == QLatin1String("meeting date")) {
            panel->edMeetingDate->setText(QStringLiteral("19.04.2019"));
        } else if (change == QLatin1String("decision date")) {
            panel->edDecisionDate->setText(QStringLiteral("01.05.2019"));
        } else if (change == QLatin1String("protocol date")) {
            // Moved beyond today, it would open the meeting again.
            panel->edProtocolDate->setText(QStringLiteral("07.05.2124"));
        } else if (change == QLatin1String("house")) {
            // The house alone: a house chosen anew otherwise proposes a new date and number.
            const QSignalBlocker quiet(panel->cmbHouse);
            // With the signals blocked the date and number keep their stored values, and the house
            // is the only difference the save can find.
            panel->cmbHouse->select(QStringLiteral("2"));
        } else if (change == QLatin1String("voting form")) {
            panel->cmbVotingForm->select(QStringLiteral("30002"));
        } else if (change == QLatin1String("number")) {
            panel->edNumber->setText(QStringLiteral("77"));
        } else if (change == QLatin1String("kind")) {
            panel->cmbKind->select(QStringLiteral("1"));
        } else if (change == QLatin1String("notification")) {
            panel->cmbNotification->select(QStringLiteral("30005"));
        } else if (change == QLatin1String("time")) {
            panel->edTimeStart->setText(QStringLiteral("10:30"));
        } else if (change == QLatin1String("decision time")) {
            panel->edDecisionTime->setText(QStringLiteral("21:00"));
        } else {
            places.value(change)->setPlainText(QStringLiteral("Актовый зал школы № 5"));
        }
        panel->operateSaving();
        boxes.poll();
        // The message names the stored number and date even when the card shows others, as in the
        // rows that change the number to 77 or the date to 19.04.2019.
        const QString refusal = QStringLiteral(
            "Протокол собрания № 1 от 20.04.2019 уже составлен: дом, номер, вид собрания, формы "
            "проведения и уведомления, даты, время начала и места, указанные в нём, изменить "
            "нельзя!");
        // The refusal is searched for among the texts rather than compared with the only box: a
        // protocol of 2124 is far more than ten days after the decisions, so an accepted save can
        // bring the warning about that term.
        QStringList texts;
        for (const SeenDialog &box : qAsConst(boxes.seen))
            texts << box.text;
        if (refused) {
            QCOMPARE(storedRow("1"), before);
            QVERIFY2(texts.contains(refusal), qPrintable(texts.join('|')));
        } else {
            // A changed row proves that the save went through; the absence of the refusal alone
            // would also fit a save that did nothing.
            QVERIFY(storedRow("1") != before);
            QVERIFY2(!texts.contains(refusal), qPrintable(texts.join('|')));
        }
    }

    // A printed text the form leaves optional may be stored as an empty string (by another
    // program or by hand) where the card stores none: the card shows both alike, and on a
    // drawn-up meeting a change of the comment alone is still no change of what is printed.
    void anEmptyStoredTextIsNoPrintedChange_data()
    {
        // Each row empties a text that its form does not require: an absentee meeting needs no
        // starting time, an in-person one no place for decisions. Row one also turns meeting 1
        // into an absentee meeting.
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("stored");
        QTest::newRow("time of an absentee meeting")
            << "1"
            << "voting_form = 30002, meeting_time_start = ''";
        QTest::newRow("decisions' place of an in-person meeting") << "2"
                                                                  << "decision_place = ''";
    }
    void anEmptyStoredTextIsNoPrintedChange()
    {
        QFETCH(QString, meeting);
        QFETCH(QString, stored);
        // Written straight into the table, because the card itself would store no value here
        // instead of an empty string. It comes before the load, so both the card and the row start
        // from the empty string.
        TestDb::exec("UPDATE vt_meetings SET " + stored + " WHERE meeting_key = " + meeting);
        load(meeting);
        DialogWatcher boxes;
        panel->edComment->setPlainText(QStringLiteral("Примечание после протокола"));
        panel->operateSaving();
        boxes.poll();
        // Neither the refusal nor any other box may appear, though the card's empty field and the
        // stored empty string are not the same value to the database.
        QVERIFY2(boxes.seen.isEmpty(), qPrintable(boxes.last().text));
        QCOMPARE(selectText("SELECT comment FROM vt_meetings WHERE meeting_key = " + meeting),
                 QStringLiteral("Примечание после протокола"));
    }

    // The starting time is needed unless the voting is absentee, the end and place of the
    // decisions unless it is in person. Without a form both sets are required.
    void requiredFieldsFollowTheVotingForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("timeRequired");
        QTest::addColumn<bool>("decisionRequired");
        QTest::newRow("in person") << "30000" << true << false;
        QTest::newRow("mixed") << "30001" << true << true;
        QTest::newRow("absentee") << "30002" << false << true;
        QTest::newRow("none") << "" << true << true;
    }
    void requiredFieldsFollowTheVotingForm()
    {
        QFETCH(QString, form);
        QFETCH(bool, timeRequired);
        QFETCH(bool, decisionRequired);
        // A known form is chosen first, so each row except "in person" checks a real change,
        // including the one back to no form at all.
        panel->cmbVotingForm->select(QStringLiteral("30000"));
        panel->cmbVotingForm->select(form);
        // A field is required when its "necessary" property holds a text; an empty or absent one
        // makes it optional. The bold label shows the same state to the user, so the two have to
        // change together.
        QCOMPARE(!panel->edTimeStart->property("necessary").toString().isEmpty(), timeRequired);
        QCOMPARE(panel->lblTimeStart->font().bold(), timeRequired);
        // The three fields are of different classes, and a braced list needs one type for its
        // elements, hence the casts to their common base.
        for (QWidget *field : { static_cast<QWidget *>(panel->edDecisionDate),
                                static_cast<QWidget *>(panel->edDecisionPlace),
                                static_cast<QWidget *>(panel->edDecisionTime) })
            QCOMPARE(!field->property("necessary").toString().isEmpty(), decisionRequired);
        for (QLabel *label :
             { panel->lblDecisionDate, panel->lblDecisionPlace, panel->lblDecisionTime })
            QCOMPARE(label->font().bold(), decisionRequired);
    }

    // The same meeting is saved twice. In person, the empty date and place of the decisions are
    // stored as NULL; once the form is changed to absentee, the same empty date stops the save.
    void anInPersonMeetingNeedsNoDecisionFields()
    {
        DialogWatcher boxes;
        fillNewCard(QStringLiteral("01.06.2024"), QStringLiteral("4"));
        panel->cmbVotingForm->select(QStringLiteral("30000"));
        panel->edDecisionDate->setText(QString());
        panel->edDecisionTime->clear();
        panel->edDecisionPlace->clear();
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(selectText("SELECT count(*) FROM vt_meetings WHERE decision_date IS NULL AND "
                            "decision_place IS NULL AND meeting_key = 3"),
                 QStringLiteral("1"));

        // The box list was empty up to here, so the one title compared below belongs to this save.
        panel->cmbVotingForm->select(QStringLiteral("30002"));
        panel->operateSaving();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Не введено обязательное поле" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Введите дату окончания приема решений собственников"));
    }

    // Votes are looked for before participants: meeting 1 has both and gets the message about the
    // votes, meeting 2 has participants only. With these gone and the protocol still to come, the
    // deletion asks first and goes on only after Yes.
    void deletionGuards()
    {
        DialogWatcher boxes;
        load("1");
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Имеются результаты голосования. Собрание удалить нельзя!"));

        boxes.clear();
        load("2");
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Имеются участники собрания. Собрание удалить нельзя!"));
        QCOMPARE(meetingCount(), QStringLiteral("2"));

        TestDb::exec("DELETE FROM vt_meeting_participants WHERE meeting_key = 2");
        // Its protocol drawn up, the meeting would stay.
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-09-20' WHERE meeting_key = 2");
        boxes.clear();
        load("2");
        announced->clear();
        // The answer is queued before the call that puts the question. No leaves both meetings,
        // and the following Yes removes one.
        boxes.answerNext(QDialogButtonBox::No);
        panel->operateDeletion();
        QCOMPARE(meetingCount(), QStringLiteral("2"));
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        QCOMPARE(boxes.titles(), (QStringList { "Внимание!", "Внимание!" }));
        QCOMPARE(boxes.last().text, QStringLiteral("Удалить собрание?"));
        QCOMPARE(meetingCount(), QStringLiteral("1"));
        QVERIFY(panel->meetingKey.isEmpty());
        // A deletion ends like a clearing, with the empty key announced twice. Only the last two
        // are compared, as others may come before them.
        QCOMPARE(announcements().mid(announcements().size() - 2),
                 (QStringList { "/false", "/false" }));
    }

    // The values carry their own SQL quotes because the test puts them into the statement as they
    // are, which lets NULL stand in the same place. The dates near today are computed: a fixed one
    // would sooner or later slip into the past and test the same as the first row.
    void aMeetingWithoutParticipantsIsDeleted_data()
    {
        QTest::addColumn<QString>("protocolDate");
        const QDate today = QDate::currentDate();
        QTest::newRow("protocol long ago") << "'2020-03-16'";
        QTest::newRow("protocol yesterday") << "'" + today.addDays(-1).toString(Qt::ISODate) + "'";
        QTest::newRow("protocol dated today") << "'" + today.toString(Qt::ISODate) + "'";
        QTest::newRow("protocol to come") << "'2124-03-16'";
        QTest::newRow("no protocol date") << "NULL";
    }

    // A meeting with an agenda, a list of appendices, printed ballots and a protocol printed as a
    // draft, nobody registered and no votes has no protocol drawn up, whatever its protocol's
    // date, as it has no officers to sign one: it goes with its agenda, its list, its ballot
    // numbers and its print, leaving no row of them behind.
    void aMeetingWithoutParticipantsIsDeleted()
    {
        QFETCH(QString, protocolDate);
        // The row goes in past the card with a key of its own, 50, so every dependent row added
        // below can be found by that key.
        TestDb::exec(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, "
                                    "meeting_number, meeting_date, protocol_date, voting_form) "
                                    "VALUES (50, 1, 7, '2020-03-15', %1, 30000)")
                         .arg(protocolDate));
        TestDb::exec("INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                     "item_number, item_text) VALUES (500, 50, 30013, 1, 'Вопрос'), (501, 50, "
                     "30013, 2, 'Второй вопрос')");
        TestDb::exec("INSERT INTO vt_protocol_app (app_key, meeting_key, app_type, app_number, "
                     "name) VALUES (500, 50, 1, 1, 'Реестр')");
        TestDb::exec("INSERT INTO vt_meeting_ballots (meeting_key, owner_key, ballot_number) "
                     "VALUES (50, 1, 1)");
        TestDb::exec("INSERT INTO vt_protocol_prints (meeting_key, printed_date) VALUES (50, "
                     "'2020-03-10')");
        // Five counts in one text, in the order meetings, items, appendices, ballots, prints. A
        // table the deletion forgot shows up as the one part that is not 0.
        const QString rows = QStringLiteral(
            "SELECT (SELECT count(*) FROM vt_meetings WHERE meeting_key = 50) || '/' || (SELECT "
            "count(*) FROM vt_meeting_items WHERE meeting_key = 50) || '/' || (SELECT count(*) "
            "FROM vt_protocol_app WHERE meeting_key = 50) || '/' || (SELECT count(*) FROM "
            "vt_meeting_ballots WHERE meeting_key = 50) || '/' || (SELECT count(*) FROM "
            "vt_protocol_prints WHERE meeting_key = 50)");
        // Includes meeting 50, so the count has to be lower by one afterwards: 3 becomes 2. A
        // deletion reaching other meetings would lower it further.
        const QString othersBefore = meetingCount();
        // The list was filled before meeting 50 was inserted; this clearing reads it again so that
        // load can choose the meeting.
        panel->operateClearing(true);
        load("50");
        DialogWatcher boxes;
        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Внимание!" });
        QCOMPARE(boxes.last().text, QStringLiteral("Удалить собрание?"));
        QCOMPARE(selectText(rows), QStringLiteral("0/0/0/0/0"));
        QCOMPARE(meetingCount().toInt(), othersBefore.toInt() - 1);
        // The join keeps only items whose meeting exists. Equal counts mean that no item anywhere
        // was left without its meeting, while the items of the other meetings may stay.
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_items"),
                 selectText("SELECT count(*) FROM vt_meeting_items I JOIN vt_meetings M ON "
                            "M.meeting_key = I.meeting_key"));
    }

    // A secretary types up a meeting held last week, its protocol dated two days ago: the card
    // is saved, corrected in every part its protocol would print, and deleted.
    void aMeetingTypedUpAfterItsProtocolIsCorrected()
    {
        // The dates are set back from today by 7, 3 and 2 days, so they keep their order and the
        // protocol stays within ten days of the decisions: a save brings neither a refusal nor a
        // warning. Nobody is registered for the meeting, so its past protocol date does not close
        // the card.
        const QDate today = QDate::currentDate();
        const auto shown
            = [](const QDate &day) { return day.toString(QStringLiteral("dd.MM.yyyy")); };
        DialogWatcher boxes;
        fillNewCard(shown(today.addDays(-7)), QStringLiteral("1"));
        panel->edDecisionDate->setText(shown(today.addDays(-3)));
        panel->edProtocolDate->setText(shown(today.addDays(-2)));
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList());
        // Kept for the queries below, because the deletion empties the card's key.
        const QString key = panel->meetingKey;
        QVERIFY(!key.isEmpty());

        // After the change the days are 8, 3 and 1 before today, still in order and still within
        // the term. The number, date and form corrected here are among the parts refused for a
        // meeting whose protocol is drawn up.
        panel->edNumber->setText(QStringLiteral("2"));
        panel->edMeetingDate->setText(shown(today.addDays(-8)));
        panel->edProtocolDate->setText(shown(today.addDays(-1)));
        panel->cmbVotingForm->select(QStringLiteral("30002"));
        panel->edMeetingPlace->setPlainText(QStringLiteral("Актовый зал школы № 5"));
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList());
        QCOMPARE(TestDb::rowTexts("SELECT meeting_number, meeting_date, protocol_date, "
                                  "voting_form, meeting_place FROM vt_meetings WHERE meeting_key = "
                                  + key),
                 QStringList { QStringLiteral("2|%1|%2|30002|Актовый зал школы № 5")
                                   .arg(today.addDays(-8).toString(Qt::ISODate),
                                        today.addDays(-1).toString(Qt::ISODate)) });

        boxes.answerNext(QDialogButtonBox::Yes);
        panel->operateDeletion();
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Внимание!" });
        QCOMPARE(selectText("SELECT count(*) FROM vt_meetings WHERE meeting_key = " + key),
                 QStringLiteral("0"));
    }

    // A copy keeps the distance in days of each date from its meeting. From 10.03 the decisions
    // end after 10 days and the protocol follows after 15; a new meeting on 01.06 gives 11.06 and
    // 16.06. An absent end of decisions stays absent, whereas an absent protocol date becomes the
    // new meeting's own day.
    void copyKeepsTheDayOffsets_data()
    {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("copiedDecision");
        QTest::addColumn<QString>("copiedProtocol");
        QTest::newRow("both dates") << "'2024-03-20'"
                                    << "'2024-03-25'"
                                    << "2024-06-11"
                                    << "2024-06-16";
        QTest::newRow("no decision date") << "NULL"
                                          << "'2024-03-25'"
                                          << ""
                                          << "2024-06-16";
        QTest::newRow("no protocol date, no decision date") << "NULL"
                                                            << "NULL"
                                                            << ""
                                                            << "2024-06-01";
    }
    void copyKeepsTheDayOffsets()
    {
        QFETCH(QString, decision);
        QFETCH(QString, protocol);
        QFETCH(QString, copiedDecision);
        QFETCH(QString, copiedProtocol);
        DialogWatcher boxes;
        TestDb::exec(
            QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                           "meeting_date, decision_date, protocol_date, meeting_time_start, "
                           "meeting_place, voting_form, is_out_of_order, notification, "
                           "review_place, storage_place, storage_place_copy) VALUES (5, 3, '5', "
                           "'2024-03-10', %1, %2, '10:00', 'двор', 30000, 1, 30003, 'офис', "
                           "'архив', 'офис')")
                .arg(decision, protocol));
        // An agenda item and a participant are given to the source, so the zero counts for the
        // copy show that they were left out rather than that there was nothing to copy.
        TestDb::exec(
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number) "
            "VALUES (50, 5, 30013, 1)");
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (500, 5, 30006, 1)");
        // Choosing the house refills the list, which brings in the meeting just inserted.
        panel->cmbHouse->select(QStringLiteral("3"));
        load("5");
        // The first half only opens the calendar for the new date. The second half, which writes
        // the copy, is called here directly with a day, in place of a choice made in that window.
        panel->operateCopying();
        const QList<DlgCalendarr *> calendars = topLevelWindows<DlgCalendarr>();
        QCOMPARE(calendars.size(), 1);
        QCOMPARE(calendars.first()->windowTitle(), QStringLiteral("Дата нового собрания"));
        announced->clear();
        panel->operateCopyingFromCalendar(QDate(2024, 6, 1));

        QCOMPARE(panel->meetingKey, QStringLiteral("6"));
        QCOMPARE(announcements().last(), QStringLiteral("6/false"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("6"));
        // In SQL a NULL joined with || makes the whole text NULL, so the two optional dates are
        // turned into empty strings first.
        QCOMPARE(selectText("SELECT meeting_date || '|' || coalesce(decision_date, '') || '|' || "
                            "coalesce(protocol_date, '') FROM vt_meetings WHERE meeting_key = 6"),
                 QStringLiteral("2024-06-01|%1|%2").arg(copiedDecision, copiedProtocol));
        // The copy of number 5 becomes 6. Counting the meetings of the year, as the proposal for a
        // new card does, would have given 2.
        QCOMPARE(selectText("SELECT meeting_number || '|' || house_code || '|' || meeting_place "
                            "|| '|' || is_out_of_order || '|' || meeting_time_start FROM "
                            "vt_meetings WHERE meeting_key = 6"),
                 QStringLiteral("6|3|двор|1|10:00"));
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_items WHERE meeting_key = 6"),
                 QStringLiteral("0"));
        QCOMPARE(selectText("SELECT count(*) FROM vt_meeting_participants WHERE meeting_key = 6"),
                 QStringLiteral("0"));
    }

    // A copy that is not written announces nothing and the card keeps naming its meeting.
    void aFailedCopyAnnouncesNothing()
    {
        // The inserts into vt_meetings are made to fail before the copy starts. The card must then
        // stay on meeting 2 with one error dialog shown, and the check in cleanup makes sure that
        // the failed copy left no transaction open.
        DialogWatcher boxes;
        QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("vt_meetings"), 1));
        load("2");
        panel->operateCopying();
        announced->clear();
        panel->operateCopyingFromCalendar(QDate(2024, 6, 1));
        QVERIFY(announcements().isEmpty());
        QCOMPARE(panel->meetingKey, QStringLiteral("2"));
        QCOMPARE(meetingCount(), QStringLiteral("2"));
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 1);
    }

    // Only the house is chosen and no meeting is loaded, so a required field is missing. The copy
    // has to stop at that check, before anything is inserted or announced.
    void aCopyOfAnEmptyCardIsCheckedFirst()
    {
        DialogWatcher boxes;
        panel->cmbHouse->select(QStringLiteral("3"));
        panel->operateCopying();
        announced->clear();
        panel->operateCopyingFromCalendar(QDate(2024, 6, 1));
        boxes.poll();
        QCOMPARE(boxes.titles(), QStringList { "Не введено обязательное поле" });
        QVERIFY(announcements().isEmpty());
        QCOMPARE(meetingCount(), QStringLiteral("2"));
    }

    // The flag decides what a clearing does to the choice. With true the key, list choice, house
    // and number are emptied and the empty key goes out twice at the end; with false the chosen
    // meeting stays and its key is announced anew.
    void clearingAnnouncesTheEmptyKeyTwice()
    {
        load("1");
        announced->clear();
        panel->operateClearing(true);
        QVERIFY(panel->meetingKey.isEmpty());
        QVERIFY(announcements().size() >= 2);
        QCOMPARE(announcements().mid(announcements().size() - 2),
                 (QStringList { "/false", "/false" }));
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->cmbHouse->currentCode().isEmpty());
        QVERIFY(panel->edNumber->text().isEmpty());

        // Without focus change the chosen meeting stays and is announced again.
        load("2");
        announced->clear();
        panel->operateClearing(false);
        QVERIFY(!announcements().isEmpty());
        // The number of announcements is left open, but none may carry an empty key or ask for the
        // focus.
        for (const QString &announcement : announcements())
            QCOMPARE(announcement, QStringLiteral("2/false"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("2"));
    }

    // Esc empties the house too, so a new meeting's date and number wait for a house.
    void escProposesANewMeetingOnceAHouseIsChosen()
    {
        load("1");
        // The key goes to a field inside the card, not to the panel itself, as it does when the
        // user presses Esc while editing.
        panel->edNumber->setFocus();
        QTest::keyClick(panel->edNumber, Qt::Key_Escape);
        QVERIFY(panel->cmbHouse->currentCode().isEmpty());
        QVERIFY(panel->edNumber->text().isEmpty());

        // Choosing a house on an empty card brings the proposal: today plus ten days, and number
        // 1, since house 3 has no meetings to count.
        panel->cmbHouse->select(QStringLiteral("3"));
        QCOMPARE(panel->edMeetingDate->dateEdit->text(),
                 QDate::currentDate().addDays(10).toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(panel->edNumber->text(), QStringLiteral("1"));
    }

    // The key is read from hidden column 1 of the row clicked, so the test holds whatever row
    // comes first. Unlike a load, the double click makes one announcement, with the focus change.
    void doubleClickAnnouncesWithTheFocusChange()
    {
        load("1");
        panel->tblReference->setCurrentIndex(panel->tblReference->model->index(0, 2));
        const QString key = panel->tblReference->model->index(0, 1).data().toString();
        announced->clear();
        panel->TabDblClicked();
        QCOMPARE(announcements(), QStringList { key + "/true" });
    }

    // A house code chooses that house and narrows the list to its meetings, one for house 2. An
    // empty code takes the house away again.
    void theHouseSearchChoosesTheHouse()
    {
        panel->ContextAddress(QStringLiteral("2"));
        QCOMPARE(panel->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(panel->cmbList->count(), 1);
        panel->ContextAddress(QString());
        QVERIFY(panel->cmbHouse->currentCode().isEmpty());
    }

    void narrowDesktopTitles()
    {
        // The offscreen desktop is 800 pixels wide.
        const QAbstractItemModel *model = panel->tblReference->model;
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("№"));
        QCOMPARE(model->headerData(9, Qt::Horizontal).toString(),
                 QStringLiteral("Дата\nприема\nрешений"));
        // 35 pixels, or what the caption needs in a wider font.
        const QPushButton *search = panel->pbSearch;
        // The button takes the caption's width plus 8 pixels but never less than 35: a caption of
        // 20 pixels gives 28 and so 35, one of 40 gives 48. Computing it here keeps the test
        // independent of the font in use.
        const int searchWidth = qMax(
            35, search->fontMetrics().size(Qt::TextShowMnemonic, search->text()).width() + 8);
        QCOMPARE(
            search->styleSheet(),
            QStringLiteral("QPushButton {min-width: %1px; max-width: %1px; }").arg(searchWidth));
        // Column 1 is among the hidden ones, yet the double click reads the meeting key from it,
        // so the column must stay in the model.
        for (int column : { 0, 1, 11, 12, 13, 14 })
            QVERIFY(panel->tblReference->isColumnHidden(column));
    }

    // Compared as shown, "05.01.2020" would come before "31.12.2019". The rows must follow the
    // dates themselves, across the turn of the year.
    void theDateHeaderSortsAcrossYears()
    {
        TestDb::exec(
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
            "voting_form) VALUES (10, 3, '1', '2020-01-05', 30000), (11, 3, '2', '2019-12-31', "
            "30000)");
        panel->cmbHouse->select(QStringLiteral("3"));
        panel->tblReference->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
        panel->ChangeOrder(3);
        const QAbstractItemModel *model = panel->tblReference->model;
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("31.12.2019"));
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("05.01.2020"));
    }

    // "shown" is the text expected both right after typing and after leaving the field; "taken"
    // tells whether it is a time the card stores. Refused texts stay as typed, so the user can
    // correct them.
    void typedTimes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("taken");
        const QString start = QStringLiteral("edTimeStart");
        const QString startColumn = QStringLiteral("meeting_time_start");
        const QString end = QStringLiteral("edDecisionTime");
        const QString endColumn = QStringLiteral("decision_time_start");
        QTest::newRow("whole time") << start << startColumn << "18:30"
                                    << "18:30" << true;
        // The only row where the shown text differs from the typed one: four digits get their
        // colon and nothing else changes.
        QTest::newRow("digits get the colon") << start << startColumn << "0905"
                                              << "09:05" << true;
        QTest::newRow("midnight") << end << endColumn << "00:00"
                                  << "00:00" << true;
        QTest::newRow("last minute") << end << endColumn << "23:59"
                                     << "23:59" << true;
        QTest::newRow("an hour's digit") << start << startColumn << "1"
                                         << "1" << false;
        QTest::newRow("hours and colon") << end << endColumn << "12:"
                                         << "12:" << false;
        QTest::newRow("no such hour or minute") << start << startColumn << "25:61"
                                                << "25:61" << false;
        QTest::newRow("24:00") << start << startColumn << "24:00"
                               << "24:00" << false;
        QTest::newRow("one digit each") << end << endColumn << "1:5"
                                        << "1:5" << false;
        // The hour needs both digits; this is refused rather than completed to 09:30.
        QTest::newRow("a one-digit hour") << start << startColumn << "9:30"
                                          << "9:30" << false;
        // The extra digit stays visible. Were the field to cut it off, 12:34 would be stored, a
        // time nobody typed.
        QTest::newRow("a minute digit more") << start << startColumn << "12:345"
                                             << "12:345" << false;
        QTest::newRow("letters") << end << endColumn << "ab"
                                 << "ab" << false;
    }

    // A time is stored whole as typed, or refused on leaving its field and on saving; the mask
    // never makes another time of it.
    void typedTimes()
    {
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, taken);
        const QString refusal = QStringLiteral("Введите время в виде чч:мм, от 00:00 до 23:59");
        // The window has to be active for its fields to get and lose the focus, and the check on
        // leaving a field depends on that.
        QVERIFY(showActive(panel));
        fillNewCard(QStringLiteral("01.06.2024"), QStringLiteral("4"));
        auto *time = panel->findChild<QSelLineEdit *>(field);
        QVERIFY(time);
        DialogWatcher boxes;
        retype(time, typed);
        QCOMPARE(time->text(), shown);
        // Leaving the field is what runs the first check; the same text must survive it unchanged.
        panel->edNumber->setFocus();
        boxes.poll();
        QCOMPARE(time->text(), shown);
        if (taken) {
            QCOMPARE(boxes.count(), 0);
        } else {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, refusal);
            // The message box may have taken the activation, so the panel is asked which of its
            // widgets holds the focus. Only after the window is active again can the field itself
            // be expected to have it.
            QCOMPARE(panel->focusWidget(), time);
            QApplication::setActiveWindow(panel);
            QTRY_VERIFY(time->hasFocus());
        }

        // The second half checks the save on its own: a time refused on leaving is still in the
        // field, and Ok has to refuse it again instead of storing it.
        boxes.clear();
        panel->pbOk->click();
        boxes.poll();
        if (taken) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(
                selectText(
                    QStringLiteral("SELECT %1 FROM vt_meetings WHERE meeting_key = 3").arg(column)),
                shown);
        } else {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, refusal);
            QCOMPARE(meetingCount(), QStringLiteral("2"));
            QCOMPARE(panel->focusWidget(), time);
        }
    }

    // The meeting is on 10.06.2024. Equal days are accepted, earlier ones are not. With both dates
    // too early the message about the decisions wins, and "refused" names the field that gets the
    // focus. A protocol of 15.06 is after the meeting and still too early when the decisions end
    // on 20.06.
    void datesInTheirOrder_data()
    {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("refused");
        const QString decisionsEarly = QStringLiteral(
            "Окончание приема решений собственников не может быть раньше даты собрания");
        const QString protocolEarly
            = QStringLiteral("Дата протокола не может быть раньше даты собрания");
        QTest::newRow("both after the meeting") << "12.06.2024"
                                                << "14.06.2024" << QString() << QString();
        QTest::newRow("both on the meeting's day") << "10.06.2024"
                                                   << "10.06.2024" << QString() << QString();
        QTest::newRow("decisions end before") << "01.06.2024"
                                              << "14.06.2024" << decisionsEarly << "decision";
        QTest::newRow("protocol before") << "12.06.2024"
                                         << "01.05.2024" << protocolEarly << "protocol";
        QTest::newRow("both before") << "01.06.2024"
                                     << "01.05.2024" << decisionsEarly << "decision";
        QTest::newRow("protocol before the decisions end")
            << "20.06.2024"
            << "15.06.2024"
            << "Дата протокола не может быть раньше окончания приема решений собственников"
            << "protocol";
        QTest::newRow("protocol on the day the decisions end")
            << "20.06.2024"
            << "20.06.2024" << QString() << QString();
    }

    // The end of the decisions and the protocol do not come before the meeting.
    void datesInTheirOrder()
    {
        QFETCH(QString, decision);
        QFETCH(QString, protocol);
        QFETCH(QString, refusal);
        QFETCH(QString, refused);
        QVERIFY(showActive(panel));
        fillNewCard(QStringLiteral("10.06.2024"), QStringLiteral("4"));
        DialogWatcher boxes;
        retype(panel->edDecisionDate->dateEdit, decision);
        retype(panel->edProtocolDate->dateEdit, protocol);
        // Takes the focus out of the protocol date so that both dates have been read. Leaving the
        // fields raises no box about their order: only Ok compares the dates with one another.
        panel->edNumber->setFocus();
        QCOMPARE(panel->edDecisionDate->dateEdit->text(), decision);
        QCOMPARE(panel->edProtocolDate->dateEdit->text(), protocol);
        panel->pbOk->click();
        boxes.poll();
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(
                TestDb::rowTexts(QStringLiteral("SELECT meeting_date, decision_date, "
                                                "protocol_date FROM vt_meetings WHERE "
                                                "meeting_key = 3")),
                QStringList {
                    QStringLiteral("2024-06-10|%1|%2")
                        .arg(QDate::fromString(decision, "dd.MM.yyyy").toString(Qt::ISODate),
                             QDate::fromString(protocol, "dd.MM.yyyy").toString(Qt::ISODate)) });
        } else {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, refusal);
            QCOMPARE(meetingCount(), QStringLiteral("2"));
            const QDateLineEditWithCalendar *field = refused == QLatin1String("decision")
                ? panel->edDecisionDate
                : panel->edProtocolDate;
            // The focus goes to the line edit inside the composite date field, so that is the
            // widget to compare.
            QCOMPARE(panel->focusWidget(), field->dateEdit);
        }
    }

    // An empty "stored" marks a text that is no date: the field is emptied on leaving, and the
    // save then asks for it with "prompt". The field's name is the column's name too, and the test
    // uses it for both. The dates typed do not come before the new card's meeting of 01.05.2024,
    // so their order refuses none.
    void typedDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("prompt");
        const QString meeting = QStringLiteral("meeting_date");
        const QString decision = QStringLiteral("decision_date");
        const QString protocol = QStringLiteral("protocol_date");
        QTest::newRow("meeting, one-digit day and month") << meeting << "1.5.2024"
                                                          << "01.05.2024"
                                                          << "2024-05-01" << QString();
        QTest::newRow("meeting, short year") << meeting << "1.5.24"
                                             << "01.05.2024"
                                             << "2024-05-01" << QString();
        // A year written with four digits is taken as it stands, here the year 1, while the two
        // digits of "24" in the row above are read as 2024.
        QTest::newRow("meeting, the year 1") << meeting << "01.01.0001"
                                             << "01.01.0001"
                                             << "0001-01-01" << QString();
        QTest::newRow("decisions, one-digit day and month") << decision << "1.5.2024"
                                                            << "01.05.2024"
                                                            << "2024-05-01" << QString();
        QTest::newRow("decisions, slashes") << decision << "1/5/2024"
                                            << "01.05.2024"
                                            << "2024-05-01" << QString();
        QTest::newRow("decisions, no such day")
            << decision << "31.04.2024" << QString() << QString()
            << "Введите дату окончания приема решений собственников";
        QTest::newRow("protocol, one-digit day and month") << protocol << "3.5.2024"
                                                           << "03.05.2024"
                                                           << "2024-05-03" << QString();
        QTest::newRow("protocol, year first")
            << protocol << "2024-06-10" << QString() << QString() << "Введите дату протокола";
        QTest::newRow("meeting, a fourth part")
            << meeting << "10.05.20.24" << QString() << QString() << "Введите дату собрания";
        QTest::newRow("meeting, no year yet")
            << meeting << "22.03." << QString() << QString() << "Введите дату собрания";
        // One digit is not enough for a year: the text is emptied rather than completed.
        QTest::newRow("meeting, a year's first digit")
            << meeting << "22.3.2" << QString() << QString() << "Введите дату собрания";
    }

    // A date is read whole when its field is left: shown and stored as typed, or emptied with
    // "Введите дату" and then missing at the save; no keystroke turns it into another date.
    void typedDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, prompt);
        QVERIFY(showActive(panel));
        fillNewCard(QStringLiteral("01.05.2024"), QStringLiteral("4"));
        const QHash<QString, QDateLineEditWithCalendar *> fields {
            { QStringLiteral("meeting_date"), panel->edMeetingDate },
            { QStringLiteral("decision_date"), panel->edDecisionDate },
            { QStringLiteral("protocol_date"), panel->edProtocolDate },
        };
        QLineEdit *date = fields.value(field)->dateEdit;
        DialogWatcher boxes;
        retype(date, typed);
        // Still as typed: nothing is rewritten until Tab leaves the field, and the rewritten or
        // emptied text is compared only after that.
        QCOMPARE(date->text(), typed);
        QTest::keyClick(date, Qt::Key_Tab);
        boxes.poll();
        QCOMPARE(date->text(), shown);
        if (stored.isEmpty()) {
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, QStringLiteral("Введите дату"));
            QApplication::setActiveWindow(panel);
            QTRY_VERIFY(date->hasFocus());
        } else {
            QCOMPARE(boxes.count(), 0);
        }

        // Now the save. A field emptied above counts as a missing required value, so the box has
        // another title and names the field, and no meeting is added.
        boxes.clear();
        panel->pbOk->click();
        boxes.poll();
        if (stored.isEmpty()) {
            QCOMPARE(boxes.titles(), QStringList { "Не введено обязательное поле" });
            QCOMPARE(boxes.last().text, prompt);
            QCOMPARE(meetingCount(), QStringLiteral("2"));
        } else {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(
                selectText(
                    QStringLiteral("SELECT %1 FROM vt_meetings WHERE meeting_key = 3").arg(field)),
                stored);
        }
    }

    // The copy's dates are counted from the typed ones. Decisions to 22.03 are 12 days after the
    // meeting and give 13.06; a protocol of 27.03 is 17 days after it and gives 18.06. Typing
    // 08.03 for the meeting itself moves both distances, to 12 and 17 days. The last three rows
    // name no date and are refused.
    void aCopyTakesTheDatesBeingTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("copied"); // meeting|decisions|protocol, empty when refused
        // The stored meeting of 10.03.2024 takes decisions to 20.03 and is minuted 25.03.
        QTest::newRow("decisions, short form") << "decision"
                                               << "22.3.24"
                                               << "2024-06-01|2024-06-13|2024-06-16";
        QTest::newRow("protocol, slashes") << "protocol"
                                           << "27/3/2024"
                                           << "2024-06-01|2024-06-11|2024-06-18";
        QTest::newRow("meeting, short form") << "meeting"
                                             << "8.3.24"
                                             << "2024-06-01|2024-06-13|2024-06-18";
        QTest::newRow("decisions, no such day") << "decision"
                                                << "31.04.24" << QString();
        QTest::newRow("decisions, no year yet") << "decision"
                                                << "22.03." << QString();
        QTest::newRow("meeting, a year's first digit") << "meeting"
                                                       << "22.3.2" << QString();
    }

    // A date typed and not yet left is copied as the save would store it: the copy keeps its
    // days from the typed dates, or is refused with the save's message.
    void aCopyTakesTheDatesBeingTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, copied);
        TestDb::exec("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                     "meeting_date, decision_date, protocol_date, meeting_time_start, "
                     "meeting_place, voting_form, is_out_of_order, notification, review_place, "
                     "storage_place, storage_place_copy) VALUES (5, 3, '5', '2024-03-10', "
                     "'2024-03-20', '2024-03-25', '10:00', 'двор', 30000, 1, 30003, 'офис', "
                     "'архив', 'офис')");
        QVERIFY(showActive(panel));
        panel->cmbHouse->select(QStringLiteral("3"));
        load("5");
        QDateLineEditWithCalendar *date = field == QLatin1String("meeting") ? panel->edMeetingDate
            : field == QLatin1String("decision")                            ? panel->edDecisionDate
                                                                            : panel->edProtocolDate;
        retype(date->dateEdit, typed);
        // Makes sure that the date is still being typed. Had the focus moved, the check on leaving
        // the field would have read it already and the copy would have nothing left to do.
        QVERIFY(date->dateEdit->hasFocus());
        DialogWatcher boxes;
        panel->operateCopying();
        // The calendar window tells whether the first half accepted the card. For a text that is
        // no date it must not appear, so the user is not asked for a day in vain.
        const bool asked = !topLevelWindows<DlgCalendarr>().isEmpty();
        if (asked)
            panel->operateCopyingFromCalendar(QDate(2024, 6, 1));
        boxes.poll();
        // The copy would get key 6, one after the inserted 5. Without a copy there is no such row
        // and the text is empty.
        const QString stored = selectText(
            "SELECT meeting_date || '|' || decision_date || '|' || protocol_date FROM vt_meetings "
            "WHERE meeting_key = 6");
        if (copied.isEmpty()) {
            QVERIFY(!asked);
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, QStringLiteral("Введите дату"));
            QCOMPARE(stored, QString());
        } else {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(stored, copied);
        }
    }

    // The end of decisions of an in-person meeting may be left empty, but a date typed there and
    // emptied as unreadable is no date cleared: the save and the copy refuse it in words and
    // keep the stored date, until the user deletes in the field.
    void anEmptiedDecisionsDateIsNotStored()
    {
        TestDb::exec("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                     "meeting_date, decision_date, protocol_date, meeting_time_start, "
                     "meeting_place, voting_form, is_out_of_order, notification, review_place, "
                     "storage_place, storage_place_copy) VALUES (5, 3, '5', '2124-03-10', "
                     "'2124-03-12', '2124-03-15', '10:00', 'двор', 30000, 1, 30003, 'офис', "
                     "'архив', 'офис')");
        QVERIFY(showActive(panel));
        panel->cmbHouse->select(QStringLiteral("3"));
        load("5");
        QLineEdit *date = panel->edDecisionDate->dateEdit;
        DialogWatcher boxes;
        retype(date, QStringLiteral("31.04.24"));
        // Return has the field read just as leaving it does: the text names no day, so the box
        // appears and the field is emptied.
        QTest::keyClick(date, Qt::Key_Return);
        boxes.poll();
        QCOMPARE(boxes.last().text, QStringLiteral("Введите дату"));
        QCOMPARE(date->text(), QString());
        QApplication::setActiveWindow(panel);
        QTRY_VERIFY(date->hasFocus());

        const QString refusal = QStringLiteral(
            "Дата окончания приема решений собственников: введенная дата не распознана и стерта. "
            "Введите дату заново или нажмите Delete, чтобы оставить поле пустым");
        // Save and copy are tried one after the other on the same emptied field. The first refusal
        // must not make the card forget that a date was erased, or the copy would take the field
        // as left empty on purpose.
        for (const bool copy : { false, true }) {
            boxes.clear();
            if (copy)
                panel->operateCopying();
            else
                QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            boxes.poll();
            QVERIFY(topLevelWindows<DlgCalendarr>().isEmpty());
            QCOMPARE(boxes.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(boxes.last().text, refusal);
            // The two demo meetings and the one inserted above: the copy has added none.
            QCOMPARE(meetingCount(), QStringLiteral("3"));
            QCOMPARE(selectText("SELECT decision_date FROM vt_meetings WHERE meeting_key = 5"),
                     QStringLiteral("2124-03-12"));
        }

        QApplication::setActiveWindow(panel);
        QTRY_VERIFY(date->hasFocus());
        // The field is already empty; the key press is what tells the card that it is meant to be.
        // The same Ok that was refused before now stores no date.
        QTest::keyClick(date, Qt::Key_Delete);
        boxes.clear();
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        boxes.poll();
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(selectText("SELECT decision_date FROM vt_meetings WHERE meeting_key = 5"),
                 QString());
    }

    // Meeting 1 is of 20.04.2019, takes decisions to 30.04 and has its protocol on 06.05; each row
    // spoils one of its fields. A protocol of 10.04 is before both other dates and gets the
    // message about the meeting, one of 25.04 is before the end of the decisions only.
    void aCopyIsCheckedAsASave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString typing = QStringLiteral("Ошибка ввода");
        const QString missing = QStringLiteral("Не введено обязательное поле");
        const QString timeRule = QStringLiteral("Введите время в виде чч:мм, от 00:00 до 23:59");
        const QString beforeDecisionsEnd = QStringLiteral(
            "Дата протокола не может быть раньше окончания приема решений собственников");
        QTest::newRow("an hour's digit") << "time"
                                         << "1" << typing << timeRule;
        QTest::newRow("no such hour or minute") << "time"
                                                << "25:61" << typing << timeRule;
        QTest::newRow("hours and colon") << "time"
                                         << "12:" << typing << timeRule;
        QTest::newRow("no place") << "place" << QString() << missing << "Введите место проведения";
        QTest::newRow("a place of blanks") << "place"
                                           << "   " << missing << "Введите место проведения";
        QTest::newRow("no voting form")
            << "form" << QString() << missing << "Выберите форму голосования";
        QTest::newRow("protocol before the meeting")
            << "protocol"
            << "10.04.2019" << typing << "Дата протокола не может быть раньше даты собрания";
        QTest::newRow("protocol before the decisions end")
            << "protocol"
            << "25.04.2019" << typing << beforeDecisionsEnd;
        // An empty protocol date counts as the meeting's day. Here that is 20.04, before the
        // decisions end on 30.04, so the copy is refused for the order of the dates and not for a
        // missing field.
        QTest::newRow("no protocol date, so the meeting's")
            << "protocol" << QString() << typing << beforeDecisionsEnd;
        QTest::newRow("a mixed meeting without the decisions' end")
            << "decision" << QString() << missing
            << "Введите дату окончания приема решений собственников";
        const QString decisionsEarly = QStringLiteral(
            "Окончание приема решений собственников не может быть раньше даты собрания");
        QTest::newRow("decisions end before the meeting")
            << "decision"
            << "15.04.2019" << typing << decisionsEarly;
        // The commas are read like dots: 2 May comes after the stored end of decisions, 30 April.
        QTest::newRow("meeting typed after the decisions end")
            << "meeting"
            << "02,05,2019" << typing << decisionsEarly;
    }

    // A copy of a loaded meeting stores nothing that the card's save would refuse: the same
    // box, and neither a new meeting nor a change of the loaded one.
    void aCopyIsCheckedAsASave()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QVERIFY(showActive(panel));
        load("1");
        // The row as loaded. A refused copy must not store the spoiled field in the source meeting
        // either.
        const QString before = storedRow("1");
        if (field == QLatin1String("time"))
            retype(panel->edTimeStart, value);
        else if (field == QLatin1String("place"))
            panel->edMeetingPlace->setPlainText(value);
        else if (field == QLatin1String("form"))
            panel->cmbVotingForm->setCurrentIndex(-1);
        else if (field == QLatin1String("protocol"))
            panel->edProtocolDate->setText(value);
        else if (field == QLatin1String("meeting"))
            retype(panel->edMeetingDate->dateEdit, value);
        else
            panel->edDecisionDate->setText(value);
        DialogWatcher boxes;
        panel->operateCopying();
        announced->clear();
        // A typed text that names no value is refused before the new date is asked for.
        if (!topLevelWindows<DlgCalendarr>().isEmpty())
            panel->operateCopyingFromCalendar(QDate(2024, 6, 1));
        boxes.poll();
        // One box over both halves of the copy: whichever half finds the error, the other must not
        // report it a second time. Meeting 1's protocol is already drawn up, yet the message is
        // about the field, as a copy changes nothing in that meeting.
        QCOMPARE(boxes.titles(), QStringList { title });
        QCOMPARE(boxes.last().text, message);
        QVERIFY(announcements().isEmpty());
        QCOMPARE(meetingCount(), QStringLiteral("2"));
        QCOMPARE(storedRow("1"), before);
        QCOMPARE(panel->meetingKey, QStringLiteral("1"));
    }

    // A required text of blanks is as missing as an empty one.
    void blanksAreNoRequiredText_data()
    {
        // The names are those the test finds the fields by. Three of the rows also go through the
        // copy; the number is tried with the save only.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("number") << "edNumber"
                                << "Введите номер собрания";
        QTest::newRow("meeting place") << "edMeetingPlace"
                                       << "Введите место проведения";
        QTest::newRow("storage place") << "edStoragePlace"
                                       << "Введите место или адрес хранения подлинника протокола "
                                          "собрания";
        QTest::newRow("decisions' place, blanks and a line break")
            << "edDecisionPlace"
            << "Введите место приема решений собственников";
    }

    // Typed key by key, then saved with Ok or copied from a stored meeting.
    void blanksAreNoRequiredText()
    {
        QFETCH(QString, field);
        QFETCH(QString, prompt);
        QVERIFY(showActive(panel));
        // The copy comes first, on the loaded meeting 1; the new card then replaces whatever the
        // refused copy left in the fields.
        for (const bool copying : { true, false }) {
            // A copy numbers the new meeting itself.
            if (copying && field == QLatin1String("edNumber"))
                continue;
            if (copying)
                load("1");
            else
                fillNewCard(QStringLiteral("01.06.2024"), QStringLiteral("4"));
            const QString before = storedRow("1");
            QWidget *blank = panel->findChild<QWidget *>(field);
            QVERIFY(blank);
            blank->setFocus();
            // Real keys again, this time also for multi-line texts, which retype does not take:
            // select everything, delete it, then type two blanks.
            QTest::keyClick(blank, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(blank, Qt::Key_Delete);
            QTest::keyClicks(blank, QStringLiteral("  "));
            // Only a multi-line field can hold a line break. There the text becomes two blanks, a
            // break and one more blank, which must still count as missing.
            if (qobject_cast<QPlainTextEdit *>(blank)) {
                QTest::keyClick(blank, Qt::Key_Return);
                QTest::keyClick(blank, Qt::Key_Space);
            }
            DialogWatcher boxes;
            if (copying) {
                // Both halves run without asking whether the calendar came, and together they must
                // raise exactly one box: the missing text is reported once.
                panel->operateCopying();
                panel->operateCopyingFromCalendar(QDate(2024, 6, 1));
            } else {
                QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            }
            boxes.poll();
            QCOMPARE(boxes.titles(), QStringList { "Не введено обязательное поле" });
            QCOMPARE(boxes.last().text, prompt);
            QCOMPARE(meetingCount(), QStringLiteral("2"));
            QCOMPARE(storedRow("1"), before);
        }
    }
};

// The tests need widgets, for which this macro sets up a QApplication. The class with Q_OBJECT is
// defined in a source file and not in a header, so its generated code has to be included after it,
// at the end.
QTEST_MAIN(TestMeetingHead)
#include "tst_meetinghead.moc"
