#include "documentfixture.h"
#include "mainwindow.h"
#include "panelmeetinghead.h"
#include "panelmeetings.h"
#include "panelownervoiting.h"
#include "panelvoting.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "windowmanager.h"
#include "xkeys.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Paper ballots entered by the keys on the meetings window's voting tabs, "Индивидуальное
// голосование" above all, as a clerk does on a desktop: keys and clicks through the X display, a
// window manager giving the window back its activation once a question closes.
class TestVotingKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowManager> manager;
    std::unique_ptr<XKeys> keys;
    std::unique_ptr<MainWindow> main;
    PanelMeetings *hub = nullptr;
    PanelOwnerVoiting *panel = nullptr;

    enum TypedIn { ByNumber, ByPremises };
    // How the question is answered: Return (its default), a click, Tab to the button and
    // Space, Esc ("Отмена").
    enum Answering { ByReturn, ByClick, ByTabSpace, ByEscape };

    QPopComboBox *box(int typedIn) const
    {
        return typedIn == ByNumber ? panel->cmbBulletinCode : panel->cmbAccountCode;
    }

    // Where a plain load of a paper typed in the box and left by Return puts the focus.
    QWidget *afterPlainLoad(int typedIn) const
    {
        return typedIn == ByNumber ? static_cast<QWidget *>(panel->cmbAccountCode)
                                   : panel->cmbPersonCode;
    }

    // The text of the participant's paper in the box typedIn.
    QString ballotText(int typedIn, const QString &participant) const
    {
        const QPopComboBox *combo = box(typedIn);
        for (int index = 0; index < combo->count(); ++index) {
            if (panel->cmbPersonCode->model()->index(index, 1).data().toString() == participant)
                return combo->itemText(index);
        }
        return QString();
    }

    static bool holdsFocus(const QWidget *widget) { return QApplication::focusWidget() == widget; }

    // The window active again, as the window manager makes it once a question has closed.
    bool windowActive() const
    {
        return QTest::qWaitFor(
            [this] { return QGuiApplication::focusWindow() == main->windowHandle(); });
    }

    // The text typed over the box's text and Return; asked: Return opens a question.
    void typePaper(int typedIn, const QString &text, bool asked = false)
    {
        QVERIFY(holdsFocus(box(typedIn)));
        QVERIFY(keys->type(text));
        QVERIFY(asked ? keys->strike(Qt::Key_Return) : keys->click(Qt::Key_Return));
    }

    // From where a load puts the focus to the table, which stands on the first item's "ЗА";
    // item 1 "ПРОТИВ", item 2 "ВОЗДЕРЖАЛСЯ" ticked by the keys; Tab to "Ok" and Return.
    void tickAndSaveByKeys()
    {
        QSumTableWidget *table = panel->sumTable;
        for (int step = 0; step < 3 && !holdsFocus(table); ++step)
            QVERIFY(keys->click(Qt::Key_Tab));
        QVERIFY(holdsFocus(table));
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(table->currentColumn(), int(PanelOwnerVoiting::FirstVoteColumn));
        // No other row marked, as if the keys stood there.
        QVERIFY(table->selectedItems().isEmpty());
        for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Space, Qt::Key_Down, Qt::Key_Right,
                                   Qt::Key_Right, Qt::Key_Space, Qt::Key_Tab })
            QVERIFY(keys->click(key));
        QVERIFY(holdsFocus(panel->pbOk));
        QVERIFY(keys->click(Qt::Key_Return));
    }

    static QStringList votesOf(const QString &participant)
    {
        return TestDb::rowTexts(QStringLiteral("SELECT item_key || ':' || vote_value FROM "
                                               "vt_votes WHERE participant_key = %1 ORDER BY 1")
                                    .arg(participant));
    }

    // Paper 1 loaded by its text typed in the box and "ЗА" ticked on both items by the keys,
    // not saved; the focus back in the box.
    void tickFirstPaper(int typedIn)
    {
        box(typedIn)->setFocus();
        typePaper(typedIn, ballotText(typedIn, QStringLiteral("1")));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("1"));
        QVERIFY(holdsFocus(afterPlainLoad(typedIn)));
        QSumTableWidget *table = panel->sumTable;
        for (int step = 0; step < 3 && !holdsFocus(table); ++step)
            QVERIFY(keys->click(Qt::Key_Tab));
        QVERIFY(holdsFocus(table));
        for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Down, Qt::Key_Space })
            QVERIFY(keys->click(key));
        for (int step = 0; step < 3 && !holdsFocus(box(typedIn)); ++step)
            QVERIFY(keys->click(Qt::Key_Tab, Qt::ShiftModifier));
        QVERIFY(holdsFocus(box(typedIn)));
        QVERIFY(panel->hasUnsavedVotes());
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        manager = std::make_unique<WindowManager>();
        QVERIFY(manager->ready());
        keys = std::make_unique<XKeys>();
        QVERIFY(keys->ready());
    }

    void cleanupTestCase()
    {
        keys.reset();
        manager.reset();
    }

    // Owners 1 to 3 of flats 1 to 3 registered present to meeting 1, whose voting runs: papers
    // 1 to 3. The meetings window from the menu, on the tab.
    void init()
    {
        TestDb::createMain(meetingFixtureSql());
        const QDate today = QDate::currentDate();
        TestDb::exec(QStringLiteral("UPDATE vt_meetings SET meeting_date = '%1', decision_date = "
                                    "'%2' WHERE meeting_key = 1")
                         .arg(today.addDays(10).toString(Qt::ISODate),
                              today.addDays(20).toString(Qt::ISODate)));
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (1, 1, 30012, 1), (2, 1, 30012, 2), "
                     "(3, 1, 30012, 3)");
        main = std::make_unique<MainWindow>();
        main->show();
        main->activateWindow();
        QVERIFY(windowActive());
        hub = qobject_cast<PanelMeetings *>(main->findChildren<QDockWidget *>().value(0)->widget());
        QVERIFY(hub);
        QVERIFY(deferredStartDone(hub));
        hub->head->cmbList->select(QStringLiteral("1"));
        hub->tabWidget->setCurrentWidget(hub->ownerVoting);
        panel = hub->ownerVoting;
        QVERIFY(deferredStartDone(panel));
        QCOMPARE(panel->cmbBulletinCode->count(), 3);
        QVERIFY(windowActive());
    }

    void cleanup()
    {
        main.reset();
        deleteTopLevelWidgets();
        processPostedEvents();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // A paper ticked and not saved, the next paper typed over it and Return: the question,
    // answered by each button in each way. Saved or dropped, the focus stands where a plain load
    // of the next paper puts it, once the window is active again, and the clerk's keys enter
    // that paper under its owner; kept, the box the paper was typed in is given back.
    void theQuestionLeavesTheKeysWhereALoadDoes_data()
    {
        QTest::addColumn<int>("typedIn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("answering");
        const QList<QPair<const char *, int>> boxes { { "number", ByNumber },
                                                      { "premises", ByPremises } };
        const QList<QPair<const char *, int>> answers { { "save", QMessageBox::Save },
                                                        { "discard", QMessageBox::Discard },
                                                        { "cancel", QMessageBox::Cancel } };
        for (const auto &typedIn : boxes) {
            for (const auto &answer : answers) {
                if (answer.second == QMessageBox::Save)
                    QTest::addRow("%s, %s by Return", typedIn.first, answer.first)
                        << typedIn.second << answer.second << int(ByReturn);
                if (answer.second == QMessageBox::Cancel)
                    QTest::addRow("%s, %s by Esc", typedIn.first, answer.first)
                        << typedIn.second << answer.second << int(ByEscape);
                QTest::addRow("%s, %s by a click", typedIn.first, answer.first)
                    << typedIn.second << answer.second << int(ByClick);
                QTest::addRow("%s, %s by Tab and Space", typedIn.first, answer.first)
                    << typedIn.second << answer.second << int(ByTabSpace);
            }
        }
    }

    void theQuestionLeavesTheKeysWhereALoadDoes()
    {
        QFETCH(int, typedIn);
        QFETCH(int, answer);
        QFETCH(int, answering);
        tickFirstPaper(typedIn);
        if (QTest::currentTestFailed())
            return;

        QString asked;
        bool answered = false;
        WhenShown<QMessageBox> answerer([&](QMessageBox *question) {
            asked = question->text();
            if (!QTest::qWaitFor([question] { return question->isActiveWindow(); }))
                return;
            QAbstractButton *button = question->button(QMessageBox::StandardButton(answer));
            if (answering == ByReturn) {
                answered = keys->click(Qt::Key_Return);
            } else if (answering == ByEscape) {
                answered = keys->click(Qt::Key_Escape);
            } else if (answering == ByClick) {
                answered = keys->clickMouse(button);
            } else {
                for (int step = 0; step < 3 && QApplication::focusWidget() != button; ++step)
                    keys->click(Qt::Key_Tab);
                answered = QApplication::focusWidget() == button && keys->click(Qt::Key_Space);
            }
        });
        typePaper(typedIn, ballotText(typedIn, QStringLiteral("3")), true);
        QTRY_VERIFY(answerer.done());
        QVERIFY(answered);
        QCOMPARE(asked, QStringLiteral("Голоса изменены. Сохранить изменения?"));
        QCOMPARE(votesOf(QStringLiteral("1")),
                 answer == QMessageBox::Save ? (QStringList { "1:30016", "2:30016" })
                                             : QStringList());
        QVERIFY(windowActive());
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("1"));
            QTRY_VERIFY(holdsFocus(box(typedIn)));
            QCOMPARE(box(typedIn)->lineEdit()->selectedText(),
                     ballotText(typedIn, QStringLiteral("1")));
            return;
        }
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("3"));
        // What was queued for the focus has run.
        processPostedEvents();
        QVERIFY(holdsFocus(afterPlainLoad(typedIn)));
        tickAndSaveByKeys();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(votesOf(QStringLiteral("3")), (QStringList { "1:30017", "2:30018" }));
    }

    // The same question on the tab of the votes by items, over an item ticked and not saved and
    // the next item typed: saved or dropped, the focus stands where a plain load puts it.
    void theItemTabsQuestionLeavesTheKeysWhereALoadDoes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("answering");
        QTest::newRow("save by Return") << int(QMessageBox::Save) << int(ByReturn);
        QTest::newRow("save by a click") << int(QMessageBox::Save) << int(ByClick);
        QTest::newRow("discard by a click") << int(QMessageBox::Discard) << int(ByClick);
    }

    void theItemTabsQuestionLeavesTheKeysWhereALoadDoes()
    {
        QFETCH(int, answer);
        QFETCH(int, answering);
        hub->tabWidget->setCurrentWidget(hub->voting);
        PanelVoting *tab = hub->voting;
        QVERIFY(deferredStartDone(tab));
        // An item's number typed, its completion dropped by Esc, and Return.
        const auto typeItem = [this, tab](const QString &number, bool asked) {
            QVERIFY(QApplication::focusWidget() == tab->cmbItem);
            QVERIFY(keys->type(number));
            QVERIFY(keys->click(Qt::Key_Escape));
            QCOMPARE(tab->cmbItem->lineEdit()->text(), number);
            QVERIFY(asked ? keys->strike(Qt::Key_Return) : keys->click(Qt::Key_Return));
        };
        tab->cmbItem->setFocus();
        typeItem(QStringLiteral("1"), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(tab->cmbItem->currentCode(), QStringLiteral("1"));
        QWidget *plainLoad = QApplication::focusWidget();
        QVERIFY(plainLoad && plainLoad != tab->cmbItem);
        // Every owner's "ЗА" ticked by the keys.
        QSumTableWidget *table = tab->sumTable;
        for (int step = 0; step < 5 && !holdsFocus(table); ++step)
            QVERIFY(keys->click(Qt::Key_Tab));
        QVERIFY(holdsFocus(table));
        QVERIFY(table->rowCount() > 1);
        QVERIFY(keys->click(Qt::Key_Down));
        QVERIFY(keys->click(Qt::Key_Up));
        for (int row = 0; row < table->rowCount(); ++row) {
            QCOMPARE(table->currentRow(), row);
            QCOMPARE(table->currentColumn(), int(PanelVoting::FirstVoteColumn));
            QVERIFY(keys->click(Qt::Key_Space));
            QVERIFY(keys->click(Qt::Key_Down));
        }
        for (int step = 0; step < 5 && !holdsFocus(tab->cmbItem); ++step)
            QVERIFY(keys->click(Qt::Key_Tab, Qt::ShiftModifier));
        QVERIFY(holdsFocus(tab->cmbItem));

        bool answered = false;
        WhenShown<QMessageBox> answerer([&](QMessageBox *question) {
            if (!QTest::qWaitFor([question] { return question->isActiveWindow(); }))
                return;
            answered = answering == ByReturn
                ? keys->click(Qt::Key_Return)
                : keys->clickMouse(question->button(QMessageBox::StandardButton(answer)));
        });
        typeItem(QStringLiteral("2"), true);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(answerer.done());
        QVERIFY(answered);
        QVERIFY(windowActive());
        QCOMPARE(tab->cmbItem->currentCode(), QStringLiteral("2"));
        processPostedEvents();
        QCOMPARE(QApplication::focusWidget(), plainLoad);
        const QStringList stored = TestDb::rowTexts(
            QStringLiteral("SELECT DISTINCT vote_value FROM vt_votes WHERE item_key = 1"));
        QCOMPARE(stored, answer == QMessageBox::Save ? QStringList { "30016" } : QStringList());
    }

    // The paper loaded typed again after a move in the table: the marks then start on the first
    // item's "ЗА", as after any load, and land on their items.
    void theLoadedPaperTypedAgainStartsOnTheFirstItem_data()
    {
        QTest::addColumn<int>("typedIn");
        QTest::newRow("number") << int(ByNumber);
        QTest::newRow("premises") << int(ByPremises);
    }

    void theLoadedPaperTypedAgainStartsOnTheFirstItem()
    {
        QFETCH(int, typedIn);
        box(typedIn)->setFocus();
        const QString paper = ballotText(typedIn, QStringLiteral("2"));
        typePaper(typedIn, paper);
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("2"));
        QSumTableWidget *table = panel->sumTable;
        for (int step = 0; step < 3 && !holdsFocus(table); ++step)
            QVERIFY(keys->click(Qt::Key_Tab));
        QVERIFY(keys->click(Qt::Key_Down));
        QCOMPARE(table->currentRow(), 1);
        for (int step = 0; step < 3 && !holdsFocus(box(typedIn)); ++step)
            QVERIFY(keys->click(Qt::Key_Tab, Qt::ShiftModifier));
        QVERIFY(holdsFocus(box(typedIn)));
        typePaper(typedIn, paper);
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("2"));
        QVERIFY(holdsFocus(afterPlainLoad(typedIn)));
        tickAndSaveByKeys();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(votesOf(QStringLiteral("2")), (QStringList { "1:30017", "2:30018" }));
    }
};

QTEST_MAIN(TestVotingKeys)
#include "tst_votingkeys.moc"
