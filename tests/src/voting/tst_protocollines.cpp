/*
 * Drives a protocol tab, PanelProtocolLines, over a demo database and checks what it refuses to
 * print, what it asks first, what it stores, and how vote results copied into decisions are
 * judged. A test changes the data with SQL, has open() build the panel on it, then works the
 * panel's own widgets. Message boxes are gathered by a DialogWatcher and dialogs are handled by
 * WhenShown callbacks, so both are set up before the click that brings a box or dialog up.
 * Outcomes are read back from the database, the document folder, the recorded viewer calls and the
 * widgets. A few tests need no panel and judge texts alone.
 */
#include "QGUIExtender.h"
#include "dlgapps.h"
#include "documentfixture.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "pagepreview.h"
#include "panelprotocollines.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "testsupport.h"
#include "viewerrecorder.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// These messages are compared whole, both with the print button's tooltip and with the text of the
// error box. A changed word or line break in the panel's wording therefore fails the readiness
// tests until the constant here is changed too.
const QString incomplete = QStringLiteral(
    "Заполните все поля СЛУШАЛИ, ПРЕДЛОЖЕНО, ПОСТАНОВИЛИ во всех вопросах повестки дня!");
const QString areasDiffer = QStringLiteral("Не корректно значение суммы площадей помещений "
                                           "участников собрания.\nПроверьте список собственников!");
const QString noAgenda = QStringLiteral("Заполните повестку дня!");
const QString noHouseArea = QStringLiteral("Нет площади помещений дома на месяц собрания: кворум "
                                           "определить нельзя. Проверьте площади помещений дома!");
const QString rolesMissing
    = QStringLiteral("Введены не все типы участников собрания.\nПерейдите на вкладку 'Участники' "
                     "и введите необходимых участников");
const QString noAppendices
    = QStringLiteral("Не добавлены приложения.\nНажмите на кнопку [Приложения], сформируйте и "
                     "сохраните список приложений");

// Statements that change demo meeting 1, whose protocol may be printed as it stands.
const QString emptyDecision
    = QStringLiteral("UPDATE vt_meeting_items SET decide = ' ' WHERE item_key = 3;");
// Four blanks where emptyDecision stores one: both have to be told as incomplete, so a check
// against an empty string or a single space would not do.
const QString blankDecision
    = QStringLiteral("UPDATE vt_meeting_items SET decide = '    ' WHERE item_key = 3;");
// The owners listed no longer cover the house: a registered share halved. (A recorded area
// changed later leaves the meeting's month as it was.)
const QString halvedShare = QStringLiteral("UPDATE vt_owners SET share_denominator = "
                                           "share_denominator * 2 WHERE owner_key = (SELECT "
                                           "owner_key FROM vt_meeting_participants WHERE "
                                           "participant_key = 1);");
// Below the hundredth areas are kept with: what a floating sum adds.
const QString noisyOwner = QStringLiteral("UPDATE vt_owners SET area = area + 0.000001 WHERE "
                                          "owner_key = (SELECT owner_key FROM "
                                          "vt_meeting_participants WHERE participant_key = 1);");
// Votes name their item through item_key, so they go before the items. The votes of every meeting
// are deleted, the items of meeting 1 only.
const QString noItems
    = QStringLiteral("DELETE FROM vt_votes; DELETE FROM vt_meeting_items WHERE meeting_key = 1;");
const QString noCounting = QStringLiteral(
    "DELETE FROM vt_meeting_participants WHERE meeting_key = 1 AND participant_type = 30010;");
const QString noLists = QStringLiteral("DELETE FROM vt_protocol_app WHERE meeting_key = 1;");
// The meeting is moved to another house code and no area is touched. The row using this expects
// noHouseArea and not areasDiffer, so a house without an area is not reported as a difference of
// sums.
const QString houseWithoutArea
    = QStringLiteral("UPDATE vt_meetings SET house_code = 99 WHERE meeting_key = 1;");

// An item's vote result as the tab shows it and "Добавить в ПОСТАНОВИЛИ" copies it.
const QString resultNow = QStringLiteral(
    "Голосовали: 60 голосов - за; 40 голосов - против из 100 голосов собственников. Тип принятия "
    "решения: более 50% (50 голосов) от общего числа голосов собственников.\nРешение принято: "
    "более 50% от общего числа голосов собственников 'за'");

// The same under a simple majority, every owner against.
const QString simpleResultNow = QStringLiteral(
    "Голосовали: 1989 голосов - против из 1989 голосов принимавших участие в собрании. Тип "
    "принятия решения: простым большинством голосов.\nРешение не принято: 'за' отдано 0 из 1989 "
    "голосов принимавших участие в собрании, что составляет 0% (не более 50%) голосов от числа "
    "голосов принимавших участие в собрании ");

} // namespace

// QtTest pairs a slot ending in _data with the slot of the same name and runs the latter once for
// each row. The type in QFETCH has to be the one given to addColumn, which is why dialog buttons
// are stored as int and read back as int.
class TestProtocolLines : public QObject
{
    Q_OBJECT

private:
    // Made by open() and deleted by cleanup(). It stays null in the tests that judge texts without
    // a panel, where deleting it does nothing. open() does not delete an earlier panel, so a test
    // calls it once.
    PanelProtocolLines *panel = nullptr;

    void open(const QString &meetingKey, const QString &sql = QString())
    {
        // The statements run before the panel is built, so that what it reads at its start is
        // already the changed data. An empty text leaves the demo data as it is.
        if (!sql.isEmpty())
            QVERIFY(TestDb::runSql(mainDatabase, sql));
        // An empty key opens the panel with no meeting, which printKeysFollowTheMeeting relies on.
        // The deferred start has to be over before a test reads a widget, otherwise it could see a
        // panel not yet filled.
        panel = new PanelProtocolLines(nullptr, QString(), true, meetingKey);
        QVERIFY(deferredStartDone(panel));
    }

    // Presses the print button, the question answered so (none: its default), the dialog
    // printing to a PDF: the boxes shown, and whether the dialog was reached.
    QList<SeenDialog> printAnswering(int answer, bool *printed)
    {
        // The handler is armed before the button is clicked, because the dialog is expected to
        // have been shown and answered by the time done() is read after the click. If the panel
        // refuses or the user's answer is no, the handler does not run and *printed becomes false.
        const WhenShown<QPrnDialog> dialog([](QPrnDialog *shown) {
            shown->lstOptions->setCheckedFlags(PrnSavePdf);
            QTest::mouseClick(shown->pbPrint, Qt::LeftButton);
        });
        DialogWatcher watcher;
        // NoButton means that no answer is lined up, which leaves a question to its default
        // button. Rows that expect no box pass it too: an unexpected box then still lands in the
        // returned list and fails their comparison.
        if (answer != QDialogButtonBox::NoButton)
            watcher.answerNext(QDialogButtonBox::StandardButton(answer));
        panel->pbPrint->click();
        watcher.poll();
        *printed = dialog.done();
        return watcher.seen;
    }

    // Column 1 of the combo's model holds the code of each entry, beside the text the user sees.
    // The codes come in the order of the entries, so a comparison covers their order as well as
    // their presence.
    QStringList printCodes() const
    {
        QStringList codes;
        for (int row = 0; row < panel->cmbPrintType->count(); ++row)
            codes << panel->cmbPrintType->model()->index(row, 1).data().toString();
        return codes;
    }

    // Reads the list's model row by row and not the view, so the texts are whole even where a
    // narrow column would cut them on the screen.
    QStringList listColumn(int column) const
    {
        QStringList texts;
        const QPopStandardItemModel *list = panel->tblReference->model;
        for (int row = 0; row < list->rowCount(); ++row)
            texts << list->index(row, column).data().toString();
        return texts;
    }

    // Gives the stored text of one column of one agenda item. A stored NULL comes back as the word
    // "NULL", which tells it apart from an empty text, and an item that is not found gives an
    // empty string through value(0).
    static QString minute(const QString &column, const QString &itemKey)
    {
        return TestDb::rowTexts(
                   QStringLiteral("SELECT %1 FROM vt_meeting_items WHERE item_key = %2")
                       .arg(column, itemKey))
            .value(0);
    }

private slots:
    // Runs before each row, so a row may delete votes or move dates without the next one seeing
    // it.
    void init() { TestDb::createMain(QString(), true); }

    void cleanup()
    {
        // The widgets go before the database is dropped, so that no panel or window is left
        // working with a database that is gone. deleteTopLevelWidgets() takes what the panel
        // opened beside itself, such as the window of appendices.
        delete panel;
        // Without this a following test that makes no panel would delete the same pointer a second
        // time.
        panel = nullptr;
        deleteTopLevelWidgets();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // The rows that break two rules fix the order of the checks: an empty decision is told before
    // differing areas, and differing areas before an empty agenda. One message is expected for
    // each row, the first that applies.
    void readinessRulesInTheirOrder_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("ready") << QString() << QString();
        QTest::newRow("empty decision before differing areas")
            << emptyDecision + halvedShare << incomplete;
        QTest::newRow("a decision of blanks is empty") << blankDecision << incomplete;
        QTest::newRow("areas differ") << halvedShare << areasDiffer;
        // An owner of 50 m² would become 50.000001 m², which is still 50.00 at the hundredth, so
        // the sums have to count as equal and the protocol as ready.
        QTest::newRow("areas differ below a hundredth") << noisyOwner << QString();
        QTest::newRow("empty agenda") << noItems << noAgenda;
        // With no items there is no empty field to complain about, so the check goes on to the
        // areas and stops there before it reaches the agenda.
        QTest::newRow("empty agenda, areas differ") << noItems + halvedShare << areasDiffer;
        QTest::newRow("no counting member") << noCounting << rolesMissing;
        QTest::newRow("no appendices") << noLists << noAppendices;
        QTest::newRow("no house area") << houseWithoutArea << noHouseArea;
    }

    void readinessRulesInTheirOrder()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        open(QStringLiteral("1"), sql);
        // Every clearing tells on the print button what is missing.
        QCOMPARE(panel->cmbPrintType->currentCode(), QStringLiteral("0"));
        QCOMPARE(panel->pbPrint->toolTip(), message);
        DialogWatcher watcher;
        // The argument decides whether a box is shown, not the verdict: the same data gives the
        // same answer both times. The count is taken as 0 between the two calls, so that the
        // single box counted later is known to come from the call with true.
        QCOMPARE(panel->PbPrintEnabled(false), message.isEmpty());
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(panel->PbPrintEnabled(true), message.isEmpty());
        watcher.poll();
        if (message.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
        } else {
            QCOMPARE(watcher.count(), 1);
            QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
            QCOMPARE(watcher.last().text, message);
        }
    }

    // The protocol counts as drawn up on its own tabs once it is printed on its day or later:
    // a print refused for what it lacks leaves the past meeting open to the corrections asked
    // for, a print made draws it up.
    void onlyAPrintMadeDrawsTheProtocolUp_data() { readinessRulesInTheirOrder_data(); }

    // Takes the readiness rows again, so the two tests agree on what may be printed: a row with an
    // empty message has to end in a recorded print, any other in an error box and no record.
    void onlyAPrintMadeDrawsTheProtocolUp()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        // The demo data already holds a print of meeting 1's protocol, which is what makes
        // aDrawnUpProtocolKeepsItsMinutes refuse a save. It is removed here, so that a record
        // found later can come only from this test's print.
        open(QStringLiteral("1"),
             sql + QStringLiteral("DELETE FROM vt_protocol_prints WHERE meeting_key = 1;"));
        QString drawnUp;
        // The return value tells whether the lookup worked, and drawnUp holds its answer: empty
        // while the meeting is open, otherwise the protocol's number and date.
        QVERIFY(HeldMeetings::protocolledMeeting(QStringLiteral("1"), &drawnUp));
        QCOMPARE(drawnUp, QString());
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        bool printed = false;
        QStringList titles;
        for (const SeenDialog &seen : printAnswering(QDialogButtonBox::NoButton, &printed))
            titles << seen.title;
        QCOMPARE(printed, message.isEmpty());
        QCOMPARE(titles,
                 message.isEmpty() ? QStringList() : QStringList { QStringLiteral("Ошибка") });
        // The query has no WHERE, so it also shows that nothing was recorded for another meeting.
        // The date kept is the day of printing and not the protocol's own: a successful row gives
        // "1|" followed by today, although the protocol is dated 20.04.2019.
        QCOMPARE(TestDb::rowTexts("SELECT meeting_key, printed_date FROM vt_protocol_prints"),
                 message.isEmpty()
                     ? QStringList { "1|" + QDate::currentDate().toString("yyyy-MM-dd") }
                     : QStringList());
        QVERIFY(HeldMeetings::protocolledMeeting(QStringLiteral("1"), &drawnUp));
        QCOMPARE(drawnUp, message.isEmpty() ? QStringLiteral("№ 1 от 20.04.2019") : QString());
    }

    // A draft printed before the protocol's day keeps nothing: the day moved back before the
    // print, as the card allows while the meeting is open, leaves the meeting open still.
    void aDraftKeepsNothingWhenItsDayIsMovedBack()
    {
        // One day ahead is the smallest step that makes today's print a draft. It is counted from
        // the current date, so the test does not depend on the day it is run.
        const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
        open(QStringLiteral("1"),
             QStringLiteral("DELETE FROM vt_protocol_prints WHERE meeting_key = 1; UPDATE "
                            "vt_meetings SET protocol_date = '%1' WHERE meeting_key = 1;")
                 .arg(tomorrow));
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        bool printed = false;
        QVERIFY(printAnswering(QDialogButtonBox::NoButton, &printed).isEmpty());
        QVERIFY(printed);
        QCOMPARE(viewer.opened.size(), 1);
        // The protocol's day now lies before the day of the print. A rule that compared the two
        // dates only at lookup would call the protocol drawn up; the empty answer below shows that
        // the draft has to be told apart when it is printed.
        QVERIFY(TestDb::runSql(mainDatabase,
                               QStringLiteral("UPDATE vt_meetings SET protocol_date = '2019-05-06' "
                                              "WHERE meeting_key = 1;")));
        QString drawnUp;
        QVERIFY(HeldMeetings::protocolledMeeting(QStringLiteral("1"), &drawnUp));
        QCOMPARE(drawnUp, QString());
    }

    // A protocol only looked at, on the screen or in the spreadsheet program, leaves the meeting
    // open, and so does one whose print failed, from the preview as well; printed or written to a
    // PDF, it is kept.
    void aProtocolOnlyLookedAtIsNotDrawnUp_data()
    {
        // button is the object name of the print dialog's button to press, pdf whether the PDF
        // option is ticked, printFromPreview whether the preview's own print button is pressed as
        // well, and kept whether the meeting must count as drawn up afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("printFromPreview");
        QTest::addColumn<bool>("kept");
        QTest::newRow("preview") << "pbPreview" << false << false << false;
        QTest::newRow("preview written to a PDF") << "pbPreview" << true << false << true;
        QTest::newRow("print without a printer") << "pbPrint" << false << false << false;
        QTest::newRow("preview's print without a printer") << "pbPreview" << false << true << false;
    }

    void aProtocolOnlyLookedAtIsNotDrawnUp()
    {
        QFETCH(QString, button);
        QFETCH(bool, pdf);
        QFETCH(bool, printFromPreview);
        QFETCH(bool, kept);
        // True for a row that sends the protocol towards a printer, from the dialog or from the
        // preview. These rows expect the attempt to fail, which needs a machine without a default
        // printer; elsewhere they are skipped, so that no paper comes out.
        const bool printer = button == QLatin1String("pbPrint") || printFromPreview;
        if (printer && !pdf && !QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed: a test does not print on it");
        open(QStringLiteral("1"),
             QStringLiteral("DELETE FROM vt_protocol_prints WHERE meeting_key = 1;"));
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        DialogWatcher boxes;
        // The preview opens while the print dialog's handler is still at work, so its own handler
        // is armed before that one. The print button is found by its caption, and the preview is
        // closed in every row, pressed or not, to let the run go on.
        const WhenShown<PagePreview> preview([&](PagePreview *shown) {
            for (QPushButton *print : shown->findChildren<QPushButton *>()) {
                if (printFromPreview && print->text() == QStringLiteral("Печать"))
                    print->click();
            }
            shown->close();
        });
        const WhenShown<QPrnDialog> dialog([&](QPrnDialog *shown) {
            // Zero clears the options, so a row without pdf writes no file and can pass only
            // through the screen or a printer.
            shown->lstOptions->setCheckedFlags(pdf ? PrnSavePdf : 0);
            QTest::mouseClick(shown->findChild<QPushButton *>(button), Qt::LeftButton);
        });
        panel->pbPrint->click();
        QVERIFY(dialog.done());
        boxes.poll();
        // A box titled "Печать" is expected just where a printer was needed and missing. The rows
        // that only look at the protocol or write a PDF must show none.
        QCOMPARE(boxes.titles(),
                 printer && !pdf ? QStringList { QStringLiteral("Печать") } : QStringList());
        QString drawnUp;
        QVERIFY(HeldMeetings::protocolledMeeting(QStringLiteral("1"), &drawnUp));
        QCOMPARE(drawnUp, kept ? QStringLiteral("№ 1 от 20.04.2019") : QString());
    }

    // The choice of lists depends on the meeting: the owners' lists are missing for the absentee
    // form, and AppDelivery is offered for hand delivery. Without a meeting the owners' lists are
    // there but the delivery list is not. The protocol itself, code 0, comes first in each row.
    void printKeysFollowTheMeeting_data()
    {
        QTest::addColumn<QString>("meetingKey");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codes");
        QTest::newRow("mixed, hand delivery")
            << "1" << QString()
            << "0 AppOwners AppOwnersBlank AppInvitedes AppInvitedesBlank AppDelegates "
               "AppDelegatesBlank AppDelivery";
        QTest::newRow("absentee")
            << "2"
            << "UPDATE vt_meetings SET voting_form = 30002 WHERE meeting_key = 2;"
            << "0 AppInvitedes AppInvitedesBlank AppDelegates AppDelegatesBlank";
        QTest::newRow("no meeting") << QString() << QString()
                                    << "0 AppOwners AppOwnersBlank AppInvitedes "
                                       "AppInvitedesBlank AppDelegates AppDelegatesBlank";
    }

    void printKeysFollowTheMeeting()
    {
        QFETCH(QString, meetingKey);
        QFETCH(QString, sql);
        QFETCH(QString, codes);
        open(meetingKey, sql);
        // The codes are compared as one line, so a list too many or in another place fails as well
        // as a missing one.
        QCOMPARE(printCodes().join(' '), codes);
        QCOMPARE(panel->cmbPrintType->currentText(), QStringLiteral("Протокол"));
    }

    void printRunsTheFullCheckForEveryList()
    {
        open(QStringLiteral("1"), noLists);
        QCOMPARE(panel->pbPrint->toolTip(), noAppendices);
        panel->cmbPrintType->select(QStringLiteral("AppInvitedesBlank"));
        // The tooltip is empty once a list is chosen, although the appendices are still missing.
        // The click therefore cannot rely on what the tooltip last said: it has to run the whole
        // check again and refuse before the print dialog appears.
        QCOMPARE(panel->pbPrint->toolTip(), QString());
        DialogWatcher watcher;
        // A print dialog shown against the check is closed, so that the test fails, not hangs.
        const WhenShown<QPrnDialog> printDialog([](QPrnDialog *shown) { shown->reject(); });
        panel->pbPrint->click();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
        QCOMPARE(watcher.last().text, noAppendices);
        QVERIFY(!printDialog.done());
    }

    // The blank list of the invited is written under the same report name as the filled one,
    // AppInvitedes, so the name alone does not tell them apart. Both names end in the protocol's
    // date, 20.04.2019 written as 20190420.
    void printHandsTheChosenSheetToTheBuilder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("report");
        QTest::newRow("protocol") << "0"
                                  << "Protocol_20190420";
        QTest::newRow("blank list of the invited") << "AppInvitedesBlank"
                                                   << "AppInvitedes_20190420";
    }

    void printHandsTheChosenSheetToTheBuilder()
    {
        QFETCH(QString, code);
        QFETCH(QString, report);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        open(QStringLiteral("1"));
        panel->cmbPrintType->select(code);
        QString title;
        const WhenShown<QPrnDialog> dialog([&](QPrnDialog *shown) {
            title = shown->windowTitle();
            shown->lstOptions->setCheckedFlags(PrnSavePdf);
            QTest::mouseClick(shown->pbPrint, Qt::LeftButton);
        });
        // Closes a refusal or an error instead of waiting on it.
        DialogWatcher watcher;
        panel->pbPrint->click();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList());
        QVERIFY(dialog.done());
        QCOMPARE(title, QStringLiteral("Протокол"));
        // The whole content of the folder is compared: one print gives a PDF and an XML of the
        // same name and nothing else. Only the PDF is then handed to the viewer.
        QCOMPARE(folder.reports(), (QStringList { report + ".pdf", report + ".xml" }));
        QCOMPARE(viewer.opened.size(), 1);
        QVERIFY(viewer.opened.first().toLocalFile().endsWith(report + ".pdf"));
    }

    // A vote result added to a decision ("Добавить в ПОСТАНОВИЛИ") whose votes changed since is
    // told before the protocol is printed, which goes out only when the user says so; a result
    // that is still the item's prints without a word.
    void anOutdatedResultInADecisionIsToldBeforeThePrint_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("printed");
        // The subquery picks the lowest key among the votes with value 30016, so one vote moves to
        // 30017. The number of votes cast stays the same and only the split changes, while
        // voteRemoved below makes the number itself smaller.
        const QString voteChanged = QStringLiteral(
            "UPDATE vt_votes SET vote_value = 30017 WHERE vote_key = (SELECT min(vote_key) FROM "
            "vt_votes WHERE item_key = 3 AND vote_value = 30016);");
        const QString voteRemoved = QStringLiteral(
            "DELETE FROM vt_votes WHERE vote_key = (SELECT min(vote_key) FROM vt_votes WHERE "
            "item_key = 3);");
        QTest::newRow("votes unchanged")
            << QString() << int(QDialogButtonBox::NoButton) << false << true;
        QTest::newRow("a vote changed, printed as it is")
            << voteChanged << int(QDialogButtonBox::Yes) << true << true;
        QTest::newRow("a vote changed, not printed")
            << voteChanged << int(QDialogButtonBox::No) << true << false;
        QTest::newRow("a vote removed")
            << voteRemoved << int(QDialogButtonBox::No) << true << false;
    }

    void anOutdatedResultInADecisionIsToldBeforeThePrint()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, printed);
        // Item 3's decision with its result added, as the button and a save store it.
        const QString copied = voteResultText(QStringLiteral("3")).value();
        // The result is read before the votes are changed, so it is the one that was right when it
        // was copied. It is bound as a value because its wording contains apostrophes, as in 'за',
        // which would end a literal written into the SQL.
        QSqlQuery decision(mainDatabase);
        QVERIFY(decision.prepare("UPDATE vt_meeting_items SET decide = ? WHERE item_key = 3"));
        decision.addBindValue(QStringLiteral("Утвердить отчёт.\n") + copied);
        QVERIFY(decision.exec());
        if (!change.isEmpty())
            QVERIFY(TestDb::runSql(mainDatabase, change));
        // Guards the row itself: if the change of votes did not alter the wording, the question
        // below would have nothing to be about and the row would prove nothing.
        QCOMPARE(voteResultText(QStringLiteral("3")).value() != copied, asked);
        // The warning names the item by its number on the agenda, which need not equal its key 3,
        // so the number is looked up.
        const QString item = TestDb::rowTexts("SELECT item_number FROM vt_meeting_items WHERE "
                                              "item_key = 3")
                                 .value(0);

        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        open(QStringLiteral("1"));
        bool dialogDone = false;
        QStringList told;
        for (const SeenDialog &box : printAnswering(answer, &dialogDone))
            told << box.text;
        const QString warning
            = QStringLiteral("В разделе ПОСТАНОВИЛИ по вопросам повестки дня № %1 остались "
                             "итоги голосования, добавленные до изменения голосов: в протоколе "
                             "они разойдутся с итогами голосования по вопросу. Исправьте решение "
                             "или замените итоги кнопкой \"Добавить в ПОСТАНОВИЛИ\".\nПечатать "
                             "протокол как есть?")
                  .arg(item);
        QCOMPARE(told, asked ? QStringList { warning } : QStringList());
        QCOMPARE(dialogDone, printed);
        // A print made leaves two files, the PDF and its XML. A refused one must leave none, not
        // even a file begun before the question was asked.
        QCOMPARE(folder.reports().size(), printed ? 2 : 0);
    }

    // The protocol and the notice's copy attached to it name the meeting's initiator: without
    // one registered the print of the protocol asks first ("Нет" unless told otherwise) and goes
    // out only when told to; with one it asks nothing. The lists printed alone name no initiator.
    void aProtocolWithoutItsInitiatorIsAskedAbout_data()
    {
        // The columns answer and asked go together: a row that lines up Yes or No expects the
        // question, while NoButton serves both the rows that expect no question and the one that
        // leaves it to its default.
        QTest::addColumn<bool>("initiator");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("printed");
        QTest::newRow("initiators registered")
            << true << "0" << int(QDialogButtonBox::NoButton) << false << true;
        QTest::newRow("none, printed anyway")
            << false << "0" << int(QDialogButtonBox::Yes) << true << true;
        QTest::newRow("none, not printed")
            << false << "0" << int(QDialogButtonBox::No) << true << false;
        // The same data as the two rows before it, with no answer lined up. Nothing is printed, so
        // the default button has to be the refusal.
        QTest::newRow("none, the default answer")
            << false << "0" << int(QDialogButtonBox::NoButton) << true << false;
        QTest::newRow("none, a list alone")
            << false << "AppInvitedes" << int(QDialogButtonBox::NoButton) << false << true;
    }

    void aProtocolWithoutItsInitiatorIsAskedAbout()
    {
        QFETCH(bool, initiator);
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, printed);
        // Removing this type of participant does not make the readiness check refuse, as removing
        // the counting members does. It leads to a question the user may answer with yes.
        if (!initiator)
            QVERIFY(
                TestDb::runSql(mainDatabase,
                               QStringLiteral("DELETE FROM vt_meeting_participants WHERE "
                                              "meeting_key = 1 AND participant_type = 30006;")));
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        open(QStringLiteral("1"));
        panel->cmbPrintType->select(code);
        bool dialogDone = false;
        QStringList told;
        for (const SeenDialog &box : printAnswering(answer, &dialogDone))
            told << box.title + QStringLiteral(": ") + box.text;
        QCOMPARE(told,
                 asked ? QStringList { "Протокол: Инициатор собрания не зарегистрирован: протокол "
                                       "выйдет без инициатора. Печатать?" }
                       : QStringList());
        QCOMPARE(dialogDone, printed);
        QCOMPARE(folder.reports().size(), printed ? 2 : 0);
    }

    // Only a result as the program words it is judged, each copy of it in a decision.
    void decisionsAreJudgedByTheResultsCopiedIntoThem_data()
    {
        // Each row gives a decision's text and whether it holds a result that is no longer
        // resultNow. The texts are judged alone, without the database, so the wording here has to
        // match the program's character for character.
        QTest::addColumn<QString>("decision");
        QTest::addColumn<bool>("outdated");
        const QString before = QStringLiteral(
            "Голосовали: 40 голосов - за; 60 голосов - против из 100 голосов собственников. Тип "
            "принятия решения: более 50% (50 голосов) от общего числа голосов собственников.\n"
            "Решение не принято: более 50% от общего числа голосов собственников 'против'");
        QTest::newRow("the result now") << "Утвердить.\n" + resultNow << false;
        // section('\n', 0, 0) keeps the text up to the first line break, that is the tally and the
        // rule. What is left still agrees with the result now, so a copy cut short is not outdated
        // for being incomplete.
        QTest::newRow("its outcome cut off") << resultNow.section('\n', 0, 0) << false;
        QTest::newRow("an earlier result") << "Утвердить.\n" + before << true;
        QTest::newRow("an earlier result beside the one now") << before + "\n" + resultNow << true;
        // These are the program's own words for an item without votes, shown by the tab as the
        // result. Copied into a decision they become untrue as soon as there are votes, so they
        // are judged like any other result.
        QTest::newRow("before any vote") << "Голосования не было" << true;
        // The same tally under another rule, or without the quorum it had, decides otherwise.
        QString otherRule = resultNow;
        // Two thirds of 100 votes are 66,67, and the 60 given for fall short of it, so the same
        // tally that passed at 50 now fails. The tally is left as it was, so only the rule and the
        // outcome can give the copy away.
        otherRule.replace(QStringLiteral("более 50% (50 голосов)"),
                          QStringLiteral("не менее 2/3 (66,67 голосов)"));
        otherRule = otherRule.section('\n', 0, 0) + QStringLiteral("\nРешение не принято");
        QTest::newRow("another rule") << otherRule << true;
        // The first line is word for word the one now and only the outcome differs, so comparing
        // tally and rule would not be enough.
        QTest::newRow("the quorum then lost") << resultNow.section('\n', 0, 0)
                + "\nРешение не принято: кворума на собрании не было, собрание не правомочно "
                  "принимать решения" << true;
        QTest::newRow("words after the result now")
            << resultNow + ". Поручить председателю." << false;
        // The meeting's figures took other decimals for another item since: the same votes.
        const auto threshold = [](const char *votes) {
            // replace() changes the string it is called on, so a copy of resultNow is made first
            // and the shared constant stays as it is.
            return QString(resultNow).replace(QStringLiteral("(50 голосов)"),
                                              QStringLiteral("(%1 голосов)").arg(votes));
        };
        // At whole numbers 50,0001 is 50, the figure in the result now, and the copy is current.
        // In the next row 50,6 would round to 51, so it stands for other votes.
        QTest::newRow("the same votes at more decimals") << threshold("50,0001") << false;
        QTest::newRow("other votes at more decimals") << threshold("50,6") << true;
        QTest::newRow("worded by hand") << "Голосовали единогласно: 40 голосов за." << false;
        QTest::newRow("no result") << "Утвердить отчёт." << false;
        QTest::newRow("the user's own outcome") << "Решение принято. Утвердить." << false;

        // Each line of a result copied alone, and the outcome line with the rule.
        const QString beforeOutcome = before.section('\n', 1);
        // The first line has one ". ", after the tally, so section(". ", 1) drops the tally and
        // keeps the text from "Тип принятия решения" on. The next line takes the outcome, all that
        // follows the line break.
        const QString rule = resultNow.section('\n', 0, 0).section(". ", 1);
        const QString outcome = resultNow.section('\n', 1);
        QTest::newRow("the outcome alone now") << "Утвердить.\n" + outcome << false;
        QTest::newRow("an earlier outcome alone") << "Утвердить.\n" + beforeOutcome << true;
        QTest::newRow("the rule alone now") << rule + "\nУтвердить." << false;
        QTest::newRow("the rule and outcome now") << rule + "\n" + outcome << false;
        QTest::newRow("another rule alone")
            << QString(rule).replace(QStringLiteral("более 50% (50 голосов)"),
                                     QStringLiteral("не менее 2/3 (66,67 голосов)"))
            << true;
        // One part that is current does not excuse another that is not: a single outdated line
        // makes the whole decision outdated.
        QTest::newRow("the rule now, an earlier outcome") << rule + "\n" + beforeOutcome << true;
        QTest::newRow("the quorum lost alone")
            << "Решение не принято: кворума на собрании не было, собрание не правомочно "
               "принимать решения"
            << true;
        QTest::newRow("a simple majority's rule under another")
            << "Тип принятия решения: простым большинством голосов." << true;

        // A line the user broke in two is judged whole.
        const auto broken = [](QString text) {
            // In resultNow only " из " is found, so its tally becomes two lines. In the earlier
            // result "; 60" is found too, which gives three. Both replacements stay inside the
            // tally, and no word is changed.
            return text.replace(QStringLiteral(" из "), QStringLiteral("\nиз "))
                .replace(QStringLiteral("; 60"), QStringLiteral(";\n60"));
        };
        QTest::newRow("the result now, its tally broken") << broken(resultNow) << false;
        QTest::newRow("an earlier result, its tally broken") << broken(before) << true;
        // section() cuts at the first ". " and drops it, so the closing full stop is put back to
        // leave the tally as a finished sentence.
        QTest::newRow("an earlier tally broken, alone")
            << broken(before.section(QStringLiteral(". "), 0, 0) + ".") << true;
    }

    void decisionsAreJudgedByTheResultsCopiedIntoThem()
    {
        QFETCH(QString, decision);
        QFETCH(bool, outdated);
        QCOMPARE(decisionHoldsOutdatedResult(decision, resultNow), outdated);
    }

    // Under a simple majority the outcome line carries the figures: copied alone, it is judged
    // as well.
    void aSimpleMajoritysLinesAreJudgedAlone_data()
    {
        // With the majority of all owners the outcome line names no count of votes. Here it does,
        // so an outcome copied by itself can be outdated through its figures and not only through
        // its verdict.
        QTest::addColumn<QString>("decision");
        QTest::addColumn<bool>("outdated");
        // The earlier outcome gives 1989 of 1989 votes for, 100%, against 0 of 1989, 0%, in
        // simpleResultNow. The blank at the end belongs to the wording, as it does in
        // simpleResultNow.
        const QString outcomeBefore = QStringLiteral(
            "Решение принято: 'за' отдано 1989 из 1989 голосов принимавших участие в собрании, что "
            "составляет 100% (более 50%) голосов от числа голосов принимавших участие в собрании ");
        QTest::newRow("an earlier outcome alone") << "Утвердить.\n" + outcomeBefore << true;
        QTest::newRow("the outcome now alone")
            << "Утвердить.\n" + simpleResultNow.section('\n', 1) << false;
        // The rule alone carries no figures, and the same rule still applies, so the change of
        // votes does not touch it. The next row adds an earlier outcome to it and becomes
        // outdated.
        QTest::newRow("the rule alone")
            << "Тип принятия решения: простым большинством голосов." << false;
        QTest::newRow("the rule and an earlier outcome")
            << "Тип принятия решения: простым большинством голосов.\n" + outcomeBefore << true;
        const auto broken = [](QString text) { return text.replace(", что", ",\nчто"); };
        QTest::newRow("an earlier outcome broken in two")
            << "Утвердить.\n" + broken(outcomeBefore) << true;
        QTest::newRow("the outcome now broken in two")
            << "Утвердить.\n" + broken(simpleResultNow.section('\n', 1)) << false;
    }

    void aSimpleMajoritysLinesAreJudgedAlone()
    {
        QFETCH(QString, decision);
        QFETCH(bool, outdated);
        QCOMPARE(decisionHoldsOutdatedResult(decision, simpleResultNow), outdated);
    }

    // "Добавить в ПОСТАНОВИЛИ" after the votes changed: the result copied before gives way to
    // the result now where it stood, the user's own words kept; any further copy goes.
    void addingTheResultReplacesTheOneCopied_data()
    {
        QTest::addColumn<QString>("before"); // %1: the result as copied then
        QTest::addColumn<QString>("after"); // %1: the result now
        // Besides %1, a text may hold {outcome}, {rule} or {broken}, which stand for a part of the
        // copied result or for its tally split over two lines. Whichever of them was copied, the
        // whole result now is expected in its place.
        QTest::newRow("the whole result") << "Утвердить отчёт.\n%1\nПоручить председателю."
                                          << "Утвердить отчёт.\n%1\nПоручить председателю.";
        // The first copy is replaced where it stands and the second disappears together with its
        // line break, so that no empty line stays behind.
        QTest::newRow("copied twice") << "Утвердить отчёт.\n%1\n%1"
                                      << "Утвердить отчёт.\n%1";
        QTest::newRow("the outcome alone") << "Утвердить отчёт.\n{outcome}"
                                           << "Утвердить отчёт.\n%1";
        QTest::newRow("the rule alone") << "{rule} Утвердить отчёт."
                                        << "%1 Утвердить отчёт.";
        QTest::newRow("its tally broken in two") << "Утвердить отчёт.\n{broken}\nПоручить."
                                                 << "Утвердить отчёт.\n%1\nПоручить.";
        // With nothing to replace, the result goes to the end on a line of its own. In the row
        // after it the field is empty, and the result must not start with a line break.
        QTest::newRow("none copied") << "Утвердить отчёт."
                                     << "Утвердить отчёт.\n%1";
        QTest::newRow("empty") << QString() << "%1";
    }

    void addingTheResultReplacesTheOneCopied()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Item 3 of meeting 1, its protocol still to be drawn up.
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-05-06' WHERE meeting_key = 1");
        const QString copied = voteResultText(QStringLiteral("3")).value();
        QString decision = before;
        decision.replace(QStringLiteral("{outcome}"), copied.section('\n', 1))
            .replace(QStringLiteral("{broken}"),
                     QString(copied).replace(QStringLiteral(" из "), QStringLiteral("\nиз ")))
            .replace(QStringLiteral("{rule}"), copied.section('\n', 0, 0).section(". ", 1));
        // The parts in braces were filled in above, so %1 is left only in the rows that copy the
        // whole result. arg() is skipped for the others because Qt warns when a text has no place
        // marker.
        if (decision.contains(QStringLiteral("%1")))
            decision = decision.arg(copied);
        QSqlQuery stored(mainDatabase);
        QVERIFY(stored.prepare("UPDATE vt_meeting_items SET decide = ? WHERE item_key = 3"));
        stored.addBindValue(decision);
        QVERIFY(stored.exec());
        // Every vote turns against: the outcome too goes the other way.
        TestDb::exec("UPDATE vt_votes SET vote_value = 30017 WHERE item_key = 3");
        const QString now = voteResultText(QStringLiteral("3")).value();
        // Makes sure the votes turned the outcome line itself. Otherwise the row that copied the
        // outcome alone would find it still current and test no replacement.
        QVERIFY(now.section('\n', 1) != copied.section('\n', 1));
        open(QStringLiteral("1"));
        QVERIFY(showExposed(panel, QSize(1000, 800)));
        panel->cmbList->select(QStringLiteral("3"));
        // The field shows the stored decision with the earlier result in it before the button is
        // pressed, so the difference checked below is the button's work.
        QCOMPARE(panel->edDecide->toPlainText(), decision);
        DialogWatcher watcher;
        panel->pbAddInDecide->click();
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(panel->edDecide->toPlainText(), after.arg(now));
        QVERIFY(!decisionHoldsOutdatedResult(panel->edDecide->toPlainText(), now));
        panel->pbOk->click();
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(minute(QStringLiteral("decide"), QStringLiteral("3")), after.arg(now));
        // Pressed again, the field holds the same.
        panel->cmbList->select(QStringLiteral("3"));
        // The save cleared the form, so the item is chosen again and the saved decision read back.
        // The result found there is the one now, and replacing it with itself must not add a copy
        // or a line break.
        panel->pbAddInDecide->click();
        QCOMPARE(panel->edDecide->toPlainText(), after.arg(now));
    }

    // A list that is not made is not printed: the tab says why, and no paper goes out.
    void aListNotMadeIsSaid()
    {
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        ViewerRecorder viewer;
        open(QStringLiteral("1"),
             QStringLiteral("DELETE FROM vt_meeting_participants WHERE meeting_key = 1 AND "
                            "participant_type = 30011; DELETE FROM vt_protocol_app WHERE "
                            "meeting_key = 1 AND app_type = 54;"));
        panel->cmbPrintType->select(QStringLiteral("AppInvitedes"));
        const WhenShown<QPrnDialog> dialog([&](QPrnDialog *shown) {
            shown->lstOptions->setCheckedFlags(PrnSavePdf);
            QTest::mouseClick(shown->pbPrint, Qt::LeftButton);
        });
        DialogWatcher watcher;
        panel->pbPrint->click();
        watcher.poll();
        // The print dialog is reached and confirmed before the refusal comes, unlike a failed
        // readiness check, which stops ahead of the dialog. The box therefore bears the title
        // "Протокол" and not "Ошибка", and no file is left in the folder.
        QVERIFY(dialog.done());
        QCOMPARE(watcher.titles(), QStringList { "Протокол" });
        QCOMPARE(watcher.last().text, QStringLiteral("Приглашённых на собрании нет"));
        QCOMPARE(folder.reports(), QStringList());
        QVERIFY(viewer.opened.isEmpty());
    }

    void listShowsEveryItemWhole()
    {
        // Item number 10 would come before 2 if the numbers were sorted as text. The 300 letters
        // stored in listen show below that column 2 holds the text whole and not a shortened form.
        open(QStringLiteral("2"),
             QStringLiteral("INSERT INTO vt_meeting_items (item_key, meeting_key, item_number, "
                            "item_text, listen, propose, decide) VALUES (20, 2, 10, 'Десятый', "
                            "'%1', 'x', 'y');")
                 .arg(QString(300, QChar(0x44F))));
        // In the order of their numbers: 10 after 2.
        QCOMPARE(listColumn(0),
                 (QStringList { "1. О проведении текущего ремонта подъездов в 2020 году",
                                "2. Об установке системы видеонаблюдения за счёт целевого сбора",
                                "10. Десятый" }));
        QCOMPARE(listColumn(2).at(2), QString(300, QChar(0x44F)));
        // Only the inserted item was given texts for listen, propose and decide, and only it has 1
        // in this column. The first item has listen and decide empty, as
        // newItemStartsWithTheStandardProposal shows.
        QCOMPARE(listColumn(5), (QStringList { "0", "0", "1" }));
    }

    void newItemStartsWithTheStandardProposal()
    {
        open(QStringLiteral("2"));
        panel->cmbList->select(QStringLiteral("6"));
        QCOMPARE(panel->edItemText->toPlainText(),
                 QStringLiteral("1. О проведении текущего ремонта подъездов в 2020 году"));
        QCOMPARE(panel->edListen->toPlainText(), QString());
        QCOMPARE(panel->edDecide->toPlainText(), QString());
        // Only the beginning is compared, as the field may hold more after the standard words. The
        // other two fields stay empty, so the proposal alone is filled in for the user.
        QVERIFY(panel->edPropose->toPlainText().startsWith(StandardPropose));
        QCOMPARE(panel->lblVoteResult->text(), QStringLiteral("Голосования не было"));
        // The button works without any votes too: the text it would add is then "Голосования не
        // было".
        QVERIFY(panel->pbAddInDecide->isEnabled());
    }

    void saveWritesTheThreeMinutes()
    {
        // The protocol is still to be drawn up.
        TestDb::exec("UPDATE vt_meetings SET protocol_date = '2124-05-06' WHERE meeting_key = 1");
        open(QStringLiteral("1"));
        QVERIFY(showExposed(panel, QSize(1000, 800)));
        panel->cmbList->select(QStringLiteral("3"));
        const QString vote = voteResultText(QStringLiteral("3")).value();
        QCOMPARE(panel->lblVoteResult->text(), vote);
        // 1999 letters and two more make 2001. The text is expected back with "б" as its last
        // letter, so 2000 characters are stored and the last one is dropped without a message.
        panel->edListen->setPlainText(QString(1999, QChar(0x430)) + QStringLiteral("бв"));
        // The apostrophe would end an SQL literal if it were not escaped, and the value read back
        // has to be the same as the one typed.
        panel->edPropose->setPlainText(QStringLiteral("Утвердить отчёт «УК» о'кей"));
        panel->edDecide->setPlainText(QStringLiteral("Решение принято."));
        // Pressed twice on purpose: the stored decision below must hold the result once, on a new
        // line after the user's words.
        panel->pbAddInDecide->click();
        panel->pbAddInDecide->click();
        DialogWatcher watcher;
        panel->pbOk->click();
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(minute(QStringLiteral("listen"), QStringLiteral("3")),
                 QString(1999, QChar(0x430)) + QStringLiteral("б"));
        QCOMPARE(minute(QStringLiteral("propose"), QStringLiteral("3")),
                 QStringLiteral("Утвердить отчёт «УК» о'кей"));
        QCOMPARE(minute(QStringLiteral("decide"), QStringLiteral("3")),
                 QStringLiteral("Решение принято.\n%1").arg(vote));
        // The form is cleared for the next item.
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->edDecide->toPlainText(), QString());
        QCOMPARE(panel->lblVoteResult->text(), QString());
        // With no item chosen there is no result to add, so the button is off until the next
        // choice.
        QVERIFY(!panel->pbAddInDecide->isEnabled());
    }

    // The minutes of a protocol drawn up stay as it printed them: the save is refused with the
    // meeting named, and the form keeps what was typed.
    void aDrawnUpProtocolKeepsItsMinutes()
    {
        // No print is needed here, since the demo data counts meeting 1 as drawn up. The tests
        // that do save its minutes through pbOk move the protocol date to 2124 first for this
        // reason.
        open(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("3"));
        // Takes the minutes of every item of every meeting, so that a write to a wrong item would
        // show as well.
        const QStringList before = TestDb::rowTexts(
            QStringLiteral("SELECT listen, propose, decide FROM vt_meeting_items"));
        panel->edDecide->setPlainText(QStringLiteral("Решение не принято."));
        DialogWatcher watcher;
        panel->pbOk->click();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(watcher.last().text,
                 QStringLiteral("Протокол собрания № 1 от 20.04.2019 уже составлен: его записи "
                                "по вопросам повестки дня изменить нельзя!"));
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT listen, propose, decide FROM "
                                                 "vt_meeting_items")),
                 before);
        // A refused save must not clear the form as a successful one does, or the user would lose
        // the text typed.
        QCOMPARE(panel->edDecide->toPlainText(), QStringLiteral("Решение не принято."));
    }

    void clearedMinuteIsStoredAsNull()
    {
        open(QStringLiteral("1"));
        panel->cmbList->select(QStringLiteral("2"));
        panel->edListen->clear();
        // The panel's statement is run directly and not through pbOk, where the save would be
        // refused because meeting 1 is already drawn up.
        QVERIFY(execSql(panel->updateQuery()));
        QCOMPARE(minute(QStringLiteral("listen"), QStringLiteral("2")), QStringLiteral("NULL"));
    }

    void saveWithoutAnItemWritesNothing()
    {
        open(QStringLiteral("1"));
        QVERIFY(showExposed(panel, QSize(1000, 800)));
        const QStringList before = TestDb::rowTexts(
            QStringLiteral("SELECT listen, propose, decide FROM vt_meeting_items"));
        // No item is chosen, so the texts typed belong to nothing. The save has to end silently,
        // without a box and without a write, although all three fields are filled.
        panel->edListen->setPlainText(QStringLiteral("Слушали"));
        panel->edPropose->setPlainText(QStringLiteral("Предложено"));
        panel->edDecide->setPlainText(QStringLiteral("Постановили"));
        DialogWatcher watcher;
        panel->pbOk->click();
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT listen, propose, decide FROM "
                                                 "vt_meeting_items")),
                 before);
    }

    void appendicesOpenForTheMeeting()
    {
        open(QStringLiteral("1"));
        QVERIFY(showActive(panel));
        DialogWatcher watcher;
        panel->pbApps->click();
        watcher.poll();
        QCOMPARE(watcher.titles(), QStringList());
        // The window is looked for among the top-level ones because it is expected to stay open
        // after the click, beside the panel.
        const QList<DlgApps *> windows = topLevelWindows<DlgApps>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        QCOMPARE(windows.first()->panel->meetingKey, QStringLiteral("1"));
        // With this attribute Qt deletes the window when it is closed. Here it is still open at
        // the end of the test, so cleanup() removes it with the other top-level widgets.
        QVERIFY(windows.first()->testAttribute(Qt::WA_DeleteOnClose));
    }
};

// Supplies main() with the application object the widgets need and runs the slots of the class.
// The .moc file is included after it because a class with Q_OBJECT defined in a .cpp file needs
// its generated code compiled in the same file.
QTEST_MAIN(TestProtocolLines)
#include "tst_protocollines.moc"
