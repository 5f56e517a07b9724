#include "QGUIExtender.h"
#include "areas.h"
#include "dlgapps.h"
#include "dlgloadreestr.h"
#include "dlgself.h"
#include "documentfixture.h"
#include "fiasfixture.h"
#include "frmsumowners.h"
#include "lostconnection.h"
#include "meetingcard.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "othercopy.h"
#include "panelinviteds.h"
#include "panelloadreestr.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelself.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qpreparedquery.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "writtenprotocol.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace LostConnection;

// Reads that fail under a window or a document: on a server because it was restarted (the
// read fails once, and the connection is opened again), on a database file because another
// program holds it against reading (every read fails until it lets go). What was read then is
// neither printed nor saved as data, and the user is told in words.
class TestLostReads : public QObject
{
    Q_OBJECT

private:
    // The voting tab, filled as the papers are built.
    static constexpr int VotingTab = Votes + 1;

    // The readers of the figures of shares, areas, votes and participants.
    enum Reader {
        PremisesArea,
        HouseArea,
        AccountArea,
        MeetingHouseArea,
        RegisteredOwnersVotes,
        MeetingRoll,
        MeetingAddressees,
        VoteResult,
        MeetingHasVotes,
        ParticipantOfType,
        ParticipantsWithRole,
        PremisesShares,
        NextPremises,
    };

    QTemporaryDir m_dir;
    QSqlDatabase m_holder;

    bool loseReads()
    {
        if (TestDb::onServer())
            return TestDb::restartServer();
        m_holder = OtherCopy::open(QStringLiteral("HOLDER"));
        return m_holder.isOpen() && OtherCopy::holdAgainstReading(m_holder);
    }

    void readsBack()
    {
        if (!m_holder.isValid())
            return;
        OtherCopy::release(m_holder);
        m_holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("HOLDER"));
    }

    // Whether the first thing said, after the watcher looked once more, names the loss in words
    // and nothing said shows the driver's raw text; what was said is logged when not.
    static bool toldTheLoss(DialogWatcher &watcher)
    {
        watcher.poll();
        const QStringList told = said(watcher);
        const QString all = told.join(QLatin1Char('\n'));
        if (!told.isEmpty() && told.first().contains(lossWords())
            && !all.contains(QStringLiteral("FATAL")))
            return true;
        qWarning().noquote() << all;
        return false;
    }

    // The database answers again, and the windows that told the loss are closed.
    void readsBackAndCloseTold()
    {
        readsBack();
        closeTold();
    }

    // What the reader gives, as text; none when it says that its read failed.
    static std::optional<QString> readBy(Reader reader, const QStringList &premises,
                                         PanelTenants *owners)
    {
        const QString meeting = QStringLiteral("1");
        const auto text = [](const std::optional<bool> &value) -> std::optional<QString> {
            if (!value)
                return std::nullopt;
            return QString::number(*value);
        };
        switch (reader) {
        case PremisesArea:
            return premisesArea(QStringLiteral("1"), premises.value(1), premises.value(2),
                                QString());
        case HouseArea:
            return houseArea(QStringLiteral("1"), QString());
        case AccountArea:
            return accountArea(premises.value(0), QString());
        case MeetingHouseArea:
            return meetingHouseArea(meeting);
        case RegisteredOwnersVotes:
            return registeredOwnersVotes(meeting);
        case MeetingRoll: {
            const MeetingVotes roll(meeting);
            if (!roll.isRead())
                return std::nullopt;
            return roll.registered().text(ShareVoteDecimals) + QLatin1Char(' ')
                + roll.takingPart().text(ShareVoteDecimals);
        }
        case MeetingAddressees: {
            const auto addressees = meetingAddressees(meeting);
            if (!addressees)
                return std::nullopt;
            return QString::number(addressees->size());
        }
        case VoteResult:
            return voteResultText(QStringLiteral("1"));
        case MeetingHasVotes:
            return text(hasVotes(QStringLiteral("Meeting"), meeting));
        case ParticipantOfType:
            return text(
                hasParticipantOfType(QString::number(ParticipantType::OwnerPresent), meeting));
        case ParticipantsWithRole: {
            const auto participants = participantsWithRole(QStringLiteral("1"), meeting);
            if (!participants)
                return std::nullopt;
            return participants->join(QLatin1Char(','));
        }
        case PremisesShares:
            return owners->GetSumShareOwnership(premises.value(0), QStringLiteral("0/1"));
        case NextPremises:
            return owners->GetNextAccount();
        }
        return std::nullopt;
    }

    // The presses of windows that fill from several reads.
    enum Press {
        OwnersHouseChosen,
        OwnersPremisesChosen,
        OwnersNextPremises,
        MeetingCardHouseChosen,
        VotingItemChosen,
        ParticipantsFilled,
        AgendaFilled,
    };

    // A window, the state a press starts from, the press, and what the press filled in it
    // (nothing filled: an empty list).
    struct PressedWindow
    {
        std::unique_ptr<QWidget> window;
        std::function<void()> before;
        std::function<void()> press;
        std::function<QStringList()> filled;
        // On a database file, where every read fails while the file is held: the loss of the
        // press's first read alone, as a restarted server loses it, the reads after it answered.
        std::function<bool()> loseFirstReadOfFile;
    };

    static void addCount(QStringList *filled, const char *what, int count)
    {
        if (count > 0)
            *filled << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(count);
    }

    static void addText(QStringList *filled, const char *what, const QString &text)
    {
        if (!text.isEmpty())
            *filled << QLatin1String(what) + QStringLiteral(" \"") + text + QLatin1Char('"');
    }

    static PressedWindow pressedWindow(Press press)
    {
        PressedWindow pressed;
        const QString account = wholePremises().value(0);
        switch (press) {
        case OwnersHouseChosen:
        case OwnersPremisesChosen:
        case OwnersNextPremises: {
            auto *owners = new PanelTenants(nullptr, QString(), false);
            pressed.window.reset(owners);
            if (!showActive(owners) || !deferredStartDone(owners))
                return PressedWindow();
            pressed.filled = [owners, press] {
                QStringList filled;
                if (press == OwnersHouseChosen) {
                    addCount(&filled, "premises", owners->cmbAccountCode->count());
                    addCount(&filled, "owners", owners->cmbList->count());
                    addText(&filled, "areas", owners->lblAreas->text());
                    return filled;
                }
                if (press == OwnersNextPremises)
                    addText(&filled, "chosen", owners->cmbAccountCode->currentText());
                addCount(&filled, "persons", owners->cmbPersonCode->count());
                addText(&filled, "area", owners->edArea->text());
                addText(&filled, "share",
                        owners->edShareNumerator->text() + owners->edShareDenominator->text());
                return filled;
            };
            if (press == OwnersHouseChosen) {
                pressed.before = [owners] { owners->cmbHouseCode->setCurrentIndex(-1); };
                pressed.press = [owners] { owners->cmbHouseCode->select(QStringLiteral("1")); };
            } else if (press == OwnersPremisesChosen) {
                pressed.before = [owners] {
                    owners->cmbHouseCode->select(QStringLiteral("1"));
                    owners->cmbAccountCode->setCurrentIndex(-1);
                };
                pressed.press = [owners, account] { owners->cmbAccountCode->select(account); };
            } else {
                // Esc from a premises chooses the next one lacking owners.
                pressed.before = [owners, account] {
                    // The window cleared first: the houses of a failed press are not listed.
                    QVERIFY(showActive(owners));
                    owners->cmbHouseCode->setFocus();
                    owners->operateClearing(true);
                    owners->cmbHouseCode->select(QStringLiteral("1"));
                    owners->cmbAccountCode->select(account);
                    owners->edArea->setFocus();
                };
                pressed.press = [owners] { owners->operateClearing(true); };
            }
            break;
        }
        case MeetingCardHouseChosen: {
            auto *card = new PanelMeetingHead(nullptr, QString(), true, QString());
            pressed.window.reset(card);
            if (!showActive(card))
                return PressedWindow();
            card->operateClearing(true);
            pressed.before = [card] { card->cmbHouse->setCurrentIndex(-1); };
            pressed.press = [card] { card->cmbHouse->select(QStringLiteral("1")); };
            pressed.filled = [card] {
                QStringList filled;
                addCount(&filled, "meetings", card->cmbList->count());
                addText(&filled, "number", card->edNumber->text());
                return filled;
            };
            break;
        }
        case VotingItemChosen: {
            auto *voting = new PanelVoting(nullptr, QStringLiteral("1"));
            pressed.window.reset(voting);
            voting->populate();
            pressed.before = [voting] { voting->cmbItem->select(QStringLiteral("4")); };
            pressed.press = [voting] { voting->cmbItem->select(QStringLiteral("3")); };
            pressed.filled = [voting] {
                QStringList filled;
                addCount(&filled, "owners", voting->sumTable->rowCount());
                addText(&filled, "item", voting->edItemText->toPlainText());
                // The title of the result stands when no item is counted.
                if (voting->lblResult->text() != QStringLiteral("Итог голосования"))
                    addText(&filled, "result", voting->lblResult->text());
                return filled;
            };
            break;
        }
        case ParticipantsFilled: {
            auto *participants = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            pressed.window.reset(participants);
            participants->meetingKey = QStringLiteral("1");
            pressed.before = [] {};
            pressed.press = [participants] { participants->populate(); };
            pressed.filled = [participants] {
                QStringList filled;
                addCount(&filled, "participants", participants->cmbList->count());
                addText(&filled, "quorum", participants->lblQuorum1->text());
                return filled;
            };
            break;
        }
        case AgendaFilled: {
            // A meeting being prepared, without votes: a number is proposed after its agenda.
            if (!TestDb::runSql(mainDatabase,
                                "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                                "meeting_date, protocol_date, voting_form) VALUES (50, 1, 7, "
                                "'2124-03-15', '2124-03-16', 30000); INSERT INTO vt_meeting_items "
                                "(item_key, meeting_key, decision_type, item_number, item_text) "
                                "VALUES (500, 50, 30013, 1, 'Вопрос');"))
                return PressedWindow();
            auto *agenda = new PanelMeetingLines(nullptr, QString(), false, QStringLiteral("50"));
            pressed.window.reset(agenda);
            if (!waitForSetUp(*agenda))
                return PressedWindow();
            pressed.before = [] {};
            pressed.press = [agenda] { agenda->populate(); };
            pressed.loseFirstReadOfFile = [] {
                return OtherCopy::loseAtReadsOf(QStringLiteral("vt_meeting_items"),
                                                QStringLiteral("item_key"),
                                                QStringLiteral("Internal_List_Name"));
            };
            pressed.filled = [agenda] {
                QStringList filled;
                addCount(&filled, "items", agenda->cmbList->count());
                addCount(&filled, "rows", agenda->tblReference->model->rowCount());
                addText(&filled, "number", agenda->edItemNumber->text());
                addText(&filled, "warning", agenda->lblWarning->text());
                return filled;
            };
            break;
        }
        }
        return pressed;
    }

    // The owners editor on the premises of wholePremises().
    static std::unique_ptr<PanelTenants> ownersOn(const QStringList &premises)
    {
        auto panel = std::make_unique<PanelTenants>(nullptr, QString(), false);
        if (!showActive(panel.get()) || !deferredStartDone(panel.get()))
            return nullptr;
        panel->cmbHouseCode->select(QStringLiteral("1"));
        panel->cmbAccountCode->select(premises.value(0));
        return panel;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(
            TestDb::createMainFile(m_dir.filePath(QStringLiteral("main.sqlite")), QString(), true)
                .isOpen());
        // A held file fails a read after this wait.
        if (!TestDb::onServer())
            QVERIFY(OtherCopy::setMainLockWait(100));
    }

    void cleanup()
    {
        readsBack();
        deleteTopLevelWidgets();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void aDocumentIsWholeOrRefusedInWords_data()
    {
        QTest::addColumn<int>("document");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("wholeHolds");
        QTest::newRow("owners register") << int(Register) << QString() << "Смирнова Елена";
        QTest::newRow("notice") << int(Notice) << "Notify"
                                << "Уважаемый";
        QTest::newRow("ballots") << int(Ballots) << "Meeting"
                                 << "РЕШЕНИЕ (БЮЛЛЕТЕНЬ)";
        QTest::newRow("protocol") << int(Protocol) << QString() << "Собрание правомочно.";
        QTest::newRow("voting results") << int(Votes) << QString() << "Смирнова Елена";
    }

    void aDocumentIsWholeOrRefusedInWords()
    {
        QFETCH(int, document);
        QFETCH(QString, sheet);
        QFETCH(QString, wholeHolds);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            QCOMPARE(build(Document(document)), QString());
            QVERIFY(toldTheLoss(watcher));
        }
        QCOMPARE(folder.reports(), QStringList());
        deleteTopLevelWidgets();

        // The server's connection was opened again, the file let go: the next press is whole.
        readsBack();
        QString path;
        QCOMPARE(toldBy([&path, document] { path = build(Document(document)); }), QStringList());
        QVERIFY(!path.isEmpty());
        QVERIFY2(ReportFile::text(path, sheet).contains(wholeHolds), qPrintable(wholeHolds));
    }

    // A failed statement is told as a change stored and not shown only where it read after a
    // change was committed in the same press, outside a transaction: a write, a read inside a
    // transaction, or a read of a press that committed nothing keeps the words of a refusal.
    void onlyAReadShowingAStoredChangeIsToldSo_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("showing");
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<bool>("stored");
        const QString read = QStringLiteral("SELECT meeting_key AS lost_here FROM vt_meetings");
        const QString write = QStringLiteral(
            "UPDATE vt_meetings SET meeting_date = meeting_date WHERE 'lost_here' <> ''");
        QTest::newRow("read showing a stored change") << read << true << false << true;
        QTest::newRow("read of no stored change") << read << false << false << false;
        QTest::newRow("read inside a transaction") << read << true << true << false;
        QTest::newRow("write") << write << true << false << false;
        QTest::newRow("write inside a transaction") << write << true << true << false;
    }

    void onlyAReadShowingAStoredChangeIsToldSo()
    {
        QFETCH(QString, statement);
        QFETCH(bool, showing);
        QFETCH(bool, inTransaction);
        QFETCH(bool, stored);
        QVERIFY(OtherCopy::loseAtReadsOf(QStringLiteral("vt_meetings"),
                                         QStringLiteral("meeting_key"),
                                         QStringLiteral("lost_here")));
        // A press of its own: what an earlier one committed is no change of this one.
        QWidget pressed;
        QTest::keyClick(&pressed, Qt::Key_Shift);
        DialogWatcher watcher;
        if (showing)
            QVERIFY(runTransaction(nullptr, [] {
                return execSql(QStringLiteral("UPDATE vt_meeting_participants SET "
                                              "participant_type = participant_type"));
            }));
        QVERIFY(!inTransaction || beginTransaction());
        QVERIFY(!execSql(statement));
        if (inTransaction)
            rollbackTransaction();
        OtherCopy::keepReads();
        watcher.poll();
        const QStringList told = said(watcher);
        closeTold();
        QVERIFY2(told.size() == 1 && told.first().contains(lossWords()),
                 qPrintable(told.join(QStringLiteral("\n---\n"))));
        QCOMPARE(told.first().contains(QStringLiteral("Изменения сохранены")), stored);
        QCOMPARE(told.first().contains(QStringLiteral("не выполнено")), !stored);
    }

    void aReaderGivesNoFigureOfAFailedRead_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("premises area") << int(PremisesArea);
        QTest::newRow("house area") << int(HouseArea);
        QTest::newRow("account area") << int(AccountArea);
        QTest::newRow("meeting's house area") << int(MeetingHouseArea);
        QTest::newRow("registered owners' votes") << int(RegisteredOwnersVotes);
        QTest::newRow("meeting's roll") << int(MeetingRoll);
        QTest::newRow("papers' addressees") << int(MeetingAddressees);
        QTest::newRow("vote result") << int(VoteResult);
        QTest::newRow("meeting has votes") << int(MeetingHasVotes);
        QTest::newRow("participant of a type") << int(ParticipantOfType);
        QTest::newRow("participants with a role") << int(ParticipantsWithRole);
        QTest::newRow("premises shares") << int(PremisesShares);
        QTest::newRow("next premises") << int(NextPremises);
    }

    // Every reader of shares, areas, votes and participants says that its read failed and gives
    // no figure then; the loss is said in words, and once the database answers the reader gives
    // what it gave before.
    void aReaderGivesNoFigureOfAFailedRead()
    {
        QFETCH(int, reader);
        const QStringList premises = wholePremises();
        QCOMPARE(premises.size(), 3);
        const std::unique_ptr<PanelTenants> owners = ownersOn(premises);
        QVERIFY(owners);
        const std::optional<QString> whole = readBy(Reader(reader), premises, owners.get());
        QVERIFY(whole);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            const std::optional<QString> lost = readBy(Reader(reader), premises, owners.get());
            QVERIFY2(!lost, qPrintable(lost.value_or(QString())));
            QVERIFY(toldTheLoss(watcher));
        }
        readsBackAndCloseTold();
        std::optional<QString> again;
        QCOMPARE(toldBy([&] { again = readBy(Reader(reader), premises, owners.get()); }),
                 QStringList());
        QVERIFY(again);
        QCOMPARE(*again, *whole);
    }

    void aStatementPreparedBeforeTheLossRunsAgain_data()
    {
        QTest::addColumn<bool>("failedItself");
        QTest::newRow("its own run failed") << true;
        QTest::newRow("another read failed") << false;
    }

    // A reader keeps a statement prepared over many reads: once the connection is opened again
    // after the loss, the statement runs on it with the values bound before.
    void aStatementPreparedBeforeTheLossRunsAgain()
    {
        QFETCH(bool, failedItself);
        QPreparedQuery kept(mainDatabase);
        QVERIFY(
            kept.prepare(QStringLiteral("SELECT person_code FROM vt_owners WHERE owner_key = ?")));
        kept.bindValue(0, 1);
        QVERIFY(kept.exec() && kept.next());
        const QVariant person = kept.value(0);
        // A read left open would keep another program from holding the database file.
        kept.finish();
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            QSqlQuery other(mainDatabase);
            QSqlQuery &failed = failedItself ? kept : other;
            QVERIFY(failedItself ? !kept.exec()
                                 : !other.exec(QStringLiteral("SELECT count(*) FROM vt_owners")));
            errorMessage(nullptr, failed);
            QVERIFY(toldTheLoss(watcher));
        }
        readsBackAndCloseTold();
        QVERIFY2(kept.exec(), qPrintable(kept.lastError().text()));
        QVERIFY(kept.next());
        QCOMPARE(kept.value(0), person);
    }

    // "Проверка суммы долей" of premises whose shares add up to 1: a failed read says the loss,
    // no sum; the next press, on the connection opened again, says the sum is whole.
    void theShareCheckOfAFailedReadSaysTheLoss()
    {
        const std::unique_ptr<PanelTenants> owners = ownersOn(wholePremises());
        QVERIFY(owners);
        const QStringList whole { QStringLiteral("Сумма долей равна единице") };
        const auto check = [&owners] { QTest::mouseClick(owners->pbCheckSum, Qt::LeftButton); };
        QCOMPARE(toldBy(check), whole);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            QTest::mouseClick(owners->pbCheckSum, Qt::LeftButton);
            QVERIFY(toldTheLoss(watcher));
            QCOMPARE(watcher.count(), 0);
        }
        readsBackAndCloseTold();
        QCOMPARE(toldBy(check), whole);
    }

    void aSaveWhoseShareSumWasNotReadWritesNothing_data()
    {
        QTest::addColumn<QString>("owner"); // none: a new one
        QTest::newRow("a new owner") << QString();
        QTest::newRow("an owner's share raised") << "70";
    }

    // Ok on an ownership that would take the premises' shares past 1 (a flat of the demo's second
    // house, held 1/3 and 2/3 by owners of no meeting), the sum's read alone lost: nothing is
    // written and the loss is said once, in words. Read, the sum is asked about.
    void aSaveWhoseShareSumWasNotReadWritesNothing()
    {
        QFETCH(QString, owner);
        // A third owner registered in the flat.
        QVERIFY(TestDb::runSql(mainDatabase,
                               "INSERT INTO persons (person_code, person_name, birth_date, "
                               "death_date, account_code, ownership_code, relationship, "
                               "by_registration) VALUES (9001, 'Гусев Олег Петрович', "
                               "'1990-01-01', NULL, 2007, 1310, 'собственник', 1);"));
        const QString stored = QStringLiteral("SELECT * FROM vt_owners ORDER BY owner_key");
        const QStringList before = TestDb::rowTexts(stored);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(showActive(&panel) && deferredStartDone(&panel));
        if (owner.isEmpty()) {
            panel.cmbHouseCode->select(QStringLiteral("2"));
            panel.cmbAccountCode->select(QStringLiteral("2007"));
            panel.cmbPersonCode->select(QStringLiteral("9001"));
            panel.edShareNumerator->setText(QStringLiteral("1"));
            panel.edShareDenominator->setText(QStringLiteral("3"));
            panel.edOwnershipDate->setText(QStringLiteral("05.05.2021"));
            panel.edDocument->setPlainText(QStringLiteral("Выписка из ЕГРН"));
        } else {
            panel.cmbList->select(owner);
            QCOMPARE(panel.cmbList->currentCode(), owner);
            panel.edShareNumerator->setText(QStringLiteral("2"));
        }
        QVERIFY(OtherCopy::loseAtReadsOf(QStringLiteral("vt_owners"), QStringLiteral("owner_key"),
                                         QStringLiteral("SELECT T.share_numerator")));
        {
            DialogWatcher watcher;
            watcher.answerNext(QDialogButtonBox::Yes);
            QTest::mouseClick(panel.pbOk, Qt::LeftButton);
            QVERIFY(toldTheLoss(watcher));
            QCOMPARE(said(watcher).size(), 1);
        }
        QCOMPARE(TestDb::rowTexts(stored), before);
        OtherCopy::keepReads();
        readsBackAndCloseTold();

        DialogWatcher watcher;
        watcher.answerNext(QDialogButtonBox::No);
        QTest::mouseClick(panel.pbOk, Qt::LeftButton);
        watcher.poll();
        QCOMPARE(
            said(watcher),
            QStringList { QStringLiteral("Сумма долей равна 1 1/3, больше единицы\nСохранить?") });
        QCOMPARE(TestDb::rowTexts(stored), before);
    }

    void aLossAmidTheAreaReadsIsSaidOnce_data()
    {
        QTest::addColumn<int>("document");
        QTest::newRow("protocol") << int(Protocol);
        QTest::newRow("ballots") << int(Ballots);
        QTest::newRow("notice") << int(Notice);
        QTest::newRow("voting tab") << int(VotingTab);
    }

    // The database is lost while the areas of the house's premises are read one by one: the
    // user is told once, in words, not once for every premises left to read; nothing is shown
    // or written of it, and the next press is whole.
    void aLossAmidTheAreaReadsIsSaidOnce()
    {
        QFETCH(int, document);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        std::unique_ptr<PanelVoting> tab;
        int owners = 0;
        if (document == VotingTab) {
            tab = std::make_unique<PanelVoting>(nullptr, QStringLiteral("1"));
            owners = votingOnFirstItem(*tab);
            QVERIFY(owners > 0);
        }
        QVERIFY(OtherCopy::loseAtPreparedReadsOf(QStringLiteral("Room_Info"),
                                                 QStringLiteral("Room_Code")));
        {
            DialogWatcher watcher;
            if (tab)
                tab->loadRows();
            else
                QCOMPARE(build(Document(document)), QString());
            watcher.poll();
            const QStringList told = said(watcher);
            QVERIFY2(told.size() == 1 && told.first().contains(lossWords()),
                     qPrintable(QStringLiteral("%1 said: %2")
                                    .arg(told.size())
                                    .arg(told.join(QLatin1Char('\n')))));
        }
        QCOMPARE(folder.reports(), QStringList());
        if (tab)
            QCOMPARE(tab->sumTable->rowCount(), 0);
        OtherCopy::keepReads();
        readsBackAndCloseTold();

        DialogWatcher watcher;
        if (tab) {
            tab->cmbItem_changed();
            QCOMPARE(tab->sumTable->rowCount(), owners);
        } else {
            QVERIFY(!build(Document(document)).isEmpty());
        }
        watcher.poll();
        QCOMPARE(said(watcher), QStringList());
    }

    // The list of a failed fill shows nothing and saves nothing: the meeting's stored list
    // stays as it was, and Esc reads it again whole.
    void anAppendixListReadInVainCannotBeSaved()
    {
        const QString stored = QStringLiteral(
            "SELECT app_type, name FROM vt_protocol_app WHERE meeting_key = 1 ORDER BY app_key");
        const QStringList before = TestDb::rowTexts(stored);
        QVERIFY(!before.isEmpty());
        PanelApps panel(nullptr, QStringLiteral("1"));
        QVERIFY(loseReads());
        DialogWatcher watcher;
        panel.loadRows();
        QVERIFY(toldTheLoss(watcher));
        readsBack();

        QCOMPARE(panel.sumTable->rowCount(), 0);
        QVERIFY(!panel.pbPrint->isEnabled());
        QVERIFY(!panel.pbOk->isEnabled());
        panel.Add_row();
        panel.SaveApps();
        QCOMPARE(panel.sumTable->rowCount(), 0);
        QCOMPARE(TestDb::rowTexts(stored), before);

        panel.operateClearing(true);
        QVERIFY(panel.pbPrint->isEnabled());
        int proof = 0;
        while (proof < panel.sumTable->rowCount()
               && panel.typeOf(proof) != AppendixType::NoticeProof)
            ++proof;
        QVERIFY(proof < panel.sumTable->rowCount());
        QCOMPARE(panel.sumTable->item(proof, PanelApps::NameColumn)->text(),
                 QStringLiteral("Реестр вручения собственникам помещений в многоквартирном доме "
                                "сообщений о проведении общего собрания"));
        panel.SaveApps();
        QCOMPARE(TestDb::rowTexts(stored).size(), before.size());
    }

    void theOwnersRegisterOfAFailedFillOffersNothing_data()
    {
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("lost under the open window") << true;
        // The house list fails as well.
        QTest::newRow("lost before the window opens") << false;
    }

    // The meeting's register of owners: a fill that failed shows no owner, cannot be printed or
    // added to the meeting and says so; the next press of "Ok" loads it whole.
    void theOwnersRegisterOfAFailedFillOffersNothing()
    {
        QFETCH(bool, openBefore);
        const QString participants
            = QStringLiteral("SELECT participant_key FROM vt_meeting_participants ORDER BY 1");
        const QStringList before = TestDb::rowTexts(participants);
        const int owners
            = TestDb::rowTexts(QStringLiteral("SELECT O.owner_key FROM vt_owners O JOIN accounts "
                                              "A ON A.account_code = O.account_code WHERE "
                                              "O.archive = 0 AND A.house_code = 1"))
                  .size();
        QVERIFY(owners > 0);
        const auto open = [] {
            auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
            window->show();
            window->panel->loadRows();
            return window->panel;
        };
        PanelSumOwners *panel = openBefore ? open() : nullptr;
        if (panel)
            QCOMPARE(panel->sumTable->rowCount(), owners);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            if (panel)
                QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            else
                panel = open();
            QVERIFY(toldTheLoss(watcher));
        }
        // A server's connection opened again by the report lets the house list's second read
        // fill the register whole; the register's own read failed leaves it empty.
        const bool whole = panel->sumTable->rowCount() == owners;
        QVERIFY(whole ? !openBefore : panel->sumTable->rowCount() == 0);
        QCOMPARE(panel->pbPrint->isEnabled(), whole);
        QCOMPARE(panel->pbAddParticipants->isEnabled(), whole);
        readsBackAndCloseTold();

        QCOMPARE(toldBy([panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); }),
                 QStringList());
        QCOMPARE(panel->sumTable->rowCount(), owners);
        QVERIFY(panel->pbPrint->isEnabled());
        QVERIFY(panel->pbAddParticipants->isEnabled());
        QCOMPARE(TestDb::rowTexts(participants), before);
    }

    // Without the meeting's house the register would offer every house's owners: it does not
    // open, and the loss is said.
    void theRegisterOfAMeetingWhoseHouseWasNotReadDoesNotOpen()
    {
        PanelMeetingParticipants tab(nullptr, QString(), true, QString());
        tab.meetingKey = QStringLiteral("1");
        QVERIFY(loseReads());
        DialogWatcher watcher;
        tab.pbListOwners_clicked();
        QVERIFY(toldTheLoss(watcher));
        QCOMPARE(topLevelWindows<FrmSumOwners>().size(), 0);
    }

    // A new meeting saved over a lost connection is refused in words and stored by the next
    // press, once.
    void aNewMeetingIsStoredOnceAfterTheLoss()
    {
        const QString meetings = QStringLiteral(
            "SELECT meeting_key, house_code, meeting_number, meeting_date FROM vt_meetings");
        const QStringList before = TestDb::rowTexts(meetings);
        PanelMeetingHead card(nullptr, QString(), true, QString());
        MeetingCard::showNew(&card);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            QTest::mouseClick(card.pbOk, Qt::LeftButton);
            QVERIFY(toldTheLoss(watcher));
        }
        readsBackAndCloseTold();
        QCOMPARE(TestDb::rowTexts(meetings), before);

        QCOMPARE(toldBy([&card] { QTest::mouseClick(card.pbOk, Qt::LeftButton); }), QStringList());
        QCOMPARE(TestDb::rowTexts(meetings).size(), before.size() + 1);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT count(*) FROM vt_meetings WHERE "
                                                 "house_code = 3 AND meeting_number = 4")),
                 QStringList { "1" });
    }

    // A card whose record did not come shows nothing of the card shown before, and neither
    // saves it under the chosen record's key nor deletes the record unseen; chosen again after
    // a clearing, the record loads and saves.
    void aRecordReadInVainIsNeitherSavedNorDeleted()
    {
        const QString stored = QStringLiteral(
            "SELECT meeting_key, house_code, meeting_number, meeting_date, meeting_place FROM "
            "vt_meetings ORDER BY 1");
        const QStringList before = TestDb::rowTexts(stored);
        PanelMeetingHead card(nullptr, QString(), true, QString());
        card.show();
        card.operateClearing(true);
        card.cmbList->select(QStringLiteral("1"));
        QVERIFY(!card.edMeetingPlace->toPlainText().isEmpty());
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            card.cmbList->select(QStringLiteral("2"));
            QVERIFY(toldTheLoss(watcher));
        }
        QCOMPARE(card.edMeetingPlace->toPlainText(), QString());
        readsBackAndCloseTold();

        for (const auto &action :
             { &QAbstractBasePanel::transactSave, &QAbstractBasePanel::transactDel }) {
            DialogWatcher watcher;
            QVERIFY(!(card.*action)());
            watcher.poll();
            QCOMPARE(watcher.count(), 1);
            QVERIFY2(watcher.last().text.contains(QStringLiteral("не прочитана")),
                     qPrintable(watcher.last().text));
        }
        QCOMPARE(TestDb::rowTexts(stored), before);

        // Esc, as the user clears the card, reads the list again.
        card.operateClearing(true);
        card.cmbList->select(QStringLiteral("2"));
        QVERIFY(!card.edMeetingPlace->toPlainText().isEmpty());
        bool saved = false;
        QCOMPARE(toldBy([&card, &saved] { saved = card.transactSave(); }), QStringList());
        QVERIFY(saved);
        QCOMPARE(TestDb::rowTexts(stored), before);
    }

    // The register import opened over a lost connection says so; its house list is read again
    // when a house is chosen, so that the search and the load find the house.
    void theRegisterImportReadsItsHousesAgain()
    {
        QVERIFY(loseReads());
        PanelLoadReestr *panel = nullptr;
        {
            DialogWatcher watcher;
            panel = (new DlgLoadReestr(nullptr))->panel;
            QVERIFY(toldTheLoss(watcher));
        }
        readsBackAndCloseTold();

        QCOMPARE(toldBy([panel] { panel->ContextAddress(QStringLiteral("1")); }), QStringList());
        QCOMPARE(panel->cmbHouseCode->currentCode(), QStringLiteral("1"));
    }

    void aDeletionWhoseVoteCheckFailedDeletesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("used");
        QTest::newRow("a participant who voted")
            << "SELECT participant_key FROM vt_meeting_participants ORDER BY 1"
            << "SELECT V.participant_key FROM vt_votes V JOIN vt_meeting_items I ON I.item_key = "
               "V.item_key WHERE I.meeting_key = 1 ORDER BY 1";
        QTest::newRow("an item voted on")
            << "SELECT item_key FROM vt_meeting_items ORDER BY 1"
            << "SELECT V.item_key FROM vt_votes V JOIN vt_meeting_items I ON I.item_key = "
               "V.item_key WHERE I.meeting_key = 1 ORDER BY 1";
        QTest::newRow("an invited person taking part")
            << "SELECT invited_key FROM vt_inviteds ORDER BY 1"
            << "SELECT invited_key FROM vt_meeting_participants WHERE meeting_key = 1 AND "
               "invited_key IS NOT NULL ORDER BY 1";
    }

    // The check for votes or meetings before a deletion fails: nothing is deleted, whatever the
    // answer to the deletion's question would be, and the user is told.
    void aDeletionWhoseVoteCheckFailedDeletesNothing()
    {
        QFETCH(QString, stored);
        QFETCH(QString, used);
        const QStringList before = TestDb::rowTexts(stored);
        const QString voted = TestDb::rowTexts(used).value(0);
        QVERIFY(!voted.isEmpty());
        std::unique_ptr<QReferencePanel> panel;
        if (stored.contains(QLatin1String("participant_key"))) {
            auto *tab = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            panel.reset(tab);
            tab->meetingKey = QStringLiteral("1");
        } else if (stored.contains(QLatin1String("item_key"))) {
            auto *tab = new PanelMeetingLines(nullptr, QString(), false, QString());
            panel.reset(tab);
            tab->meetingKey = QStringLiteral("1");
        } else {
            panel.reset(new PanelInviteds(nullptr, QString(), false));
        }
        QVERIFY(waitForSetUp(*panel));
        panel->operateClearing(true);
        panel->cmbList->select(voted);
        QCOMPARE(panel->cmbList->currentCode(), voted);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            watcher.answerNext(QDialogButtonBox::Yes);
            panel->operateDeletion();
            QVERIFY(toldTheLoss(watcher));
        }
        readsBack();
        QCOMPARE(TestDb::rowTexts(stored), before);
    }

    // The meeting card's check for votes and participants fails: the user is told, asked
    // nothing, and the meeting stays, though it has neither; the next press deletes it.
    void aMeetingWhoseVoteCheckFailedIsNotDeleted()
    {
        const QString meeting = QStringLiteral("SELECT meeting_key FROM vt_meetings WHERE "
                                               "meeting_key = 99");
        QVERIFY(TestDb::runSql(mainDatabase,
                               "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                               "meeting_date, protocol_date, voting_form) VALUES (99, 1, 99, "
                               "'2024-01-01', '2124-01-02', 30000);"));
        PanelMeetingHead card(nullptr, QString(), true, QString());
        card.show();
        card.operateClearing(true);
        card.cmbList->select(QStringLiteral("99"));
        QCOMPARE(card.cmbList->currentCode(), QStringLiteral("99"));
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            watcher.answerNext(QDialogButtonBox::Yes);
            card.operateDeletion();
            QVERIFY(toldTheLoss(watcher));
            for (const SeenDialog &dialog : watcher.seen)
                QVERIFY2(dialog.icon != QMessageBox::Question, qPrintable(dialog.text));
        }
        readsBackAndCloseTold();
        QCOMPARE(TestDb::rowTexts(meeting), QStringList { "99" });

        DialogWatcher watcher;
        watcher.answerNext(QDialogButtonBox::Yes);
        card.operateDeletion();
        watcher.poll();
        QCOMPARE(TestDb::rowTexts(meeting), QStringList());
    }

    void aProtocolCheckThatFailedKeepsTheMeeting_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("afterwards");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("the agenda saves an item")
            << "agenda" << QStringList { "Вопрос в новой редакции|" } << QStringList();
        QTest::newRow("the protocol tab saves a decision")
            << "protocol" << QStringList { "Вопрос|Решено" } << QStringList();
    }

    // The read whether the meeting's protocol is drawn up fails: the user is told, and the
    // meeting, its protocol still to come, has neither its agenda nor its minutes changed; the
    // next press is whole. Its deletion asks no such thing: a meeting without participants has
    // no protocol drawn up.
    void aProtocolCheckThatFailedKeepsTheMeeting()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, afterwards);
        QFETCH(QStringList, asked);
        QVERIFY(TestDb::runSql(
            mainDatabase,
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
            "protocol_date, voting_form) VALUES (50, 1, 7, '2124-03-15', '2124-03-16', 30000); "
            "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, item_number, "
            "item_text) VALUES (500, 50, 30013, 1, 'Вопрос');"));
        const QString stored = QStringLiteral(
            "SELECT I.item_text, coalesce(I.decide, '') FROM vt_meetings M JOIN vt_meeting_items "
            "I ON I.meeting_key = M.meeting_key WHERE M.meeting_key = 50");
        const QStringList before { "Вопрос|" };
        std::unique_ptr<QReferencePanel> panel;
        std::function<void()> choose;
        std::function<void()> press;
        if (window == QLatin1String("agenda")) {
            auto *agenda = new PanelMeetingLines(nullptr, QString(), false, QStringLiteral("50"));
            panel.reset(agenda);
            QVERIFY(waitForSetUp(*agenda));
            agenda->operateClearing(true);
            choose = [agenda] {
                agenda->cmbList->select(QStringLiteral("500"));
                agenda->edItemText->setPlainText(QStringLiteral("Вопрос в новой редакции"));
            };
            press = [agenda] { agenda->operateSaving(); };
        } else {
            auto *minutes = new PanelProtocolLines(nullptr, QString(), false, QStringLiteral("50"));
            panel.reset(minutes);
            QVERIFY(waitForSetUp(*minutes));
            minutes->operateClearing(true);
            choose = [minutes] {
                minutes->cmbList->select(QStringLiteral("500"));
                minutes->edDecide->setPlainText(QStringLiteral("Решено"));
            };
            press = [minutes] { minutes->operateSaving(); };
        }
        choose();
        QVERIFY(!panel->cmbList->currentCode().isEmpty());
        QCOMPARE(TestDb::rowTexts(stored), before);
        QVERIFY(OtherCopy::loseAtReadsOf(QStringLiteral("vt_meetings"),
                                         QStringLiteral("meeting_key"),
                                         QStringLiteral("M.protocol_date <")));
        {
            DialogWatcher watcher;
            watcher.answerNext(QDialogButtonBox::Yes);
            press();
            QVERIFY(toldTheLoss(watcher));
        }
        // A loss inside the save is met again only by the next statement.
        QVERIFY(liveDatabase().isOpen());
        QCOMPARE(TestDb::rowTexts(stored), before);
        OtherCopy::keepReads();
        readsBackAndCloseTold();

        DialogWatcher watcher;
        watcher.answerNext(QDialogButtonBox::Yes);
        choose();
        press();
        watcher.poll();
        QCOMPARE(said(watcher), asked);
        QCOMPARE(TestDb::rowTexts(stored), afterwards);
    }

    void aProtocolCheckThatFailedWritesNothingOfADrawnUpMeeting_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("refusal");
        const QString meetingOne = QStringLiteral("Протокол собрания № 1 от 20.04.2019 уже "
                                                  "составлен: ");
        const QString attendance = QStringLiteral("зарегистрированных на нём собственников и их "
                                                  "присутствие изменить нельзя!");
        const QString votes = QStringLiteral("результаты голосования изменить нельзя!");
        QTest::newRow("the owners register adds owners") << "register" << meetingOne + attendance;
        QTest::newRow("the voting tab saves a vote") << "voting" << meetingOne + votes;
        QTest::newRow("individual voting saves a vote") << "individual" << meetingOne + votes;
        // Meeting 2 has no votes, which would be refused first.
        QTest::newRow("the participants tab makes a present owner absent")
            << "participants"
            << QStringLiteral("Протокол собрания № 1 от 14.09.2019 уже составлен: ") + attendance;
        QTest::newRow("the appendices list adds an appendix")
            << "appendices"
            << meetingOne + QStringLiteral("список приложений к нему изменить нельзя!");
    }

    // A demo meeting, its protocol drawn up, lost only the read whether it is: an owner it did
    // not register is not added, a vote, an attendance or the appendices are not changed, and
    // the user is told the loss once, in words. The next press reads the protocol drawn up and
    // refuses in words.
    void aProtocolCheckThatFailedWritesNothingOfADrawnUpMeeting()
    {
        QFETCH(QString, window);
        QFETCH(QString, refusal);
        // An owner of the house the meeting did not register.
        QVERIFY(TestDb::runSql(
            mainDatabase,
            "DELETE FROM vt_meeting_participants WHERE participant_key = (SELECT "
            "min(participant_key) FROM vt_meeting_participants WHERE meeting_key = 1 AND "
            "participant_type = 30020);"));
        // Both protocols written, their officers among the owners they registered.
        for (const QString &meeting : { QStringLiteral("1"), QStringLiteral("2") }) {
            QVERIFY(WrittenProtocol::complete(
                meeting,
                TestDb::rowTexts("SELECT min(owner_key) FROM vt_meeting_participants WHERE "
                                 "participant_type = 30012 AND meeting_key = "
                                 + meeting)
                    .value(0)));
            // Printable: the owners registered hold the house's area.
            QVERIFY(WrittenProtocol::printable(meeting));
        }
        const QString stored = QStringLiteral(
            "SELECT 'P', participant_key, participant_type, owner_key FROM "
            "vt_meeting_participants UNION ALL SELECT 'V', vote_key, item_key * 100000 + "
            "participant_key, vote_value FROM vt_votes UNION ALL SELECT 'A', app_key, app_type, "
            "meeting_key FROM vt_protocol_app ORDER BY 1, 2");
        const QStringList before = TestDb::rowTexts(stored);
        std::unique_ptr<QWidget> opened;
        std::function<void()> press;
        // A vote of the first row changed to the next one.
        const auto changeVote = [](QSumTableWidget *table, int firstVote) {
            int ticked = 0;
            while (ticked < 5 && table->item(0, firstVote + ticked)->checkState() != Qt::Checked)
                ++ticked;
            table->item(0, firstVote + (ticked + 1) % 5)->setCheckState(Qt::Checked);
        };
        if (window == QLatin1String("register")) {
            auto *registerWindow
                = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
            opened.reset(registerWindow);
            QVERIFY(showActive(registerWindow));
            PanelSumOwners *panel = registerWindow->panel;
            panel->loadRows();
            QVERIFY(panel->pbAddParticipants->isEnabled());
            press = [panel] { QTest::mouseClick(panel->pbAddParticipants, Qt::LeftButton); };
        } else if (window == QLatin1String("voting")) {
            auto *voting = new PanelVoting(nullptr, QStringLiteral("1"));
            opened.reset(voting);
            QVERIFY(votingOnFirstItem(*voting) > 0);
            changeVote(voting->sumTable, PanelVoting::FirstVoteColumn);
            press = [voting] { QTest::mouseClick(voting->pbOk, Qt::LeftButton); };
        } else if (window == QLatin1String("participants")) {
            auto *participants = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            opened.reset(participants);
            QVERIFY(waitForSetUp(*participants));
            participants->meetingKey = QStringLiteral("2");
            participants->cbAll->setChecked(true);
            participants->operateClearing(true);
            const QString present
                = TestDb::rowTexts(QStringLiteral("SELECT min(participant_key) FROM "
                                                  "vt_meeting_participants WHERE "
                                                  "meeting_key = 2 AND participant_type = "
                                                  "30012"))
                      .value(0);
            participants->cmbList->select(present);
            QCOMPARE(participants->cmbList->currentCode(), present);
            participants->cmbType->select(QStringLiteral("30020"));
            press = [participants] { QTest::mouseClick(participants->pbOk, Qt::LeftButton); };
        } else if (window == QLatin1String("appendices")) {
            auto *appendices = new PanelApps(nullptr, QStringLiteral("1"));
            opened.reset(appendices);
            appendices->loadRows();
            appendices->Add_row();
            appendices->sumTable->item(appendices->sumTable->currentRow(), PanelApps::NameColumn)
                ->setText(QStringLiteral("Фотографии сообщения на доске объявлений"));
            press = [appendices] { appendices->SaveApps(); };
        } else {
            auto *individual = new PanelOwnerVoiting(nullptr, QStringLiteral("1"), QString());
            opened.reset(individual);
            individual->cmbBulletinCode->select(0);
            QVERIFY(individual->sumTable->rowCount() > 0);
            changeVote(individual->sumTable, PanelOwnerVoiting::FirstVoteColumn);
            press = [individual] { QTest::mouseClick(individual->pbOk, Qt::LeftButton); };
        }
        QVERIFY(OtherCopy::loseAtReadsOf(QStringLiteral("vt_meetings"),
                                         QStringLiteral("meeting_key"),
                                         QStringLiteral("M.protocol_date <")));
        {
            DialogWatcher watcher;
            press();
            QVERIFY(toldTheLoss(watcher));
            QCOMPARE(said(watcher).size(), 1);
        }
        QCOMPARE(TestDb::rowTexts(stored), before);
        OtherCopy::keepReads();
        readsBackAndCloseTold();

        QCOMPARE(toldBy(press), QStringList { refusal });
        QCOMPARE(TestDb::rowTexts(stored), before);
    }

    void aPressThatLostAReadShowsNothingOfIt_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("owners editor, a house chosen") << int(OwnersHouseChosen);
        QTest::newRow("owners editor, a premises chosen") << int(OwnersPremisesChosen);
        QTest::newRow("owners editor, the next premises") << int(OwnersNextPremises);
        QTest::newRow("meeting card, a house chosen") << int(MeetingCardHouseChosen);
        QTest::newRow("voting tab, another item chosen") << int(VotingItemChosen);
        QTest::newRow("participants tab filled") << int(ParticipantsFilled);
        QTest::newRow("agenda tab filled") << int(AgendaFilled);
    }

    // A press whose reads met the loss says it once, in words, whatever connections it reads,
    // and shows nothing it read: no list of a failed read beside figures of the reads after
    // it, no conclusion drawn from them. The next press shows the window whole.
    void aPressThatLostAReadShowsNothingOfIt()
    {
        QFETCH(int, press);
        PressedWindow pressed = pressedWindow(Press(press));
        QVERIFY(pressed.press);
        // What the window asks or tells on a whole press is answered.
        const auto pressWhole = [&pressed] {
            DialogWatcher answers;
            pressed.before();
            pressed.press();
            answers.poll();
        };
        pressWhole();
        const QStringList whole = pressed.filled();
        QVERIFY(!whole.isEmpty());

        pressed.before();
        QVERIFY(pressed.loseFirstReadOfFile && !TestDb::onServer() ? pressed.loseFirstReadOfFile()
                                                                   : loseReads());
        DialogWatcher watcher;
        pressed.press();
        watcher.poll();
        const QStringList told = said(watcher);
        QVERIFY2(told.size() == 1 && told.first().contains(lossWords()),
                 qPrintable(told.join(QStringLiteral("\n---\n"))));
        QCOMPARE(pressed.filled(), QStringList());
        OtherCopy::keepReads();
        readsBackAndCloseTold();

        pressWhole();
        QCOMPARE(pressed.filled(), whole);
    }

    // The firms' window reads the main database and the address register: the loss of both
    // is said once, and both answer the next opening.
    void theFirmsAndTheirAddressesSayTheLossOnce()
    {
        TestDb::createFias(FiasFixture::sql());
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            DlgSelf firms(nullptr, QString(), false);
            firms.show();
            QVERIFY(deferredStartDone(&firms));
            processPostedEvents();
            watcher.poll();
            const QStringList told = said(watcher);
            QVERIFY2(told.size() == 1 && told.first().contains(lossWords()),
                     qPrintable(told.join(QStringLiteral("\n---\n"))));
        }
        readsBackAndCloseTold();

        DialogWatcher watcher;
        DlgSelf firms(nullptr, QString(), false);
        firms.show();
        QVERIFY(deferredStartDone(&firms));
        processPostedEvents();
        watcher.poll();
        QCOMPARE(said(watcher), QStringList());
        QVERIFY(firms.panel->cmbList->count() > 0);
    }

    // The voting table of an item whose reads failed shows no owner, so that "Единогласно"
    // ticks nothing and the results cannot be printed; the item chosen again shows them whole.
    void theVotingTableOfAFailedFillOffersNothing()
    {
        PanelVoting panel(nullptr, QStringLiteral("1"));
        const int owners = votingOnFirstItem(panel);
        QVERIFY(owners > 0);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            panel.loadRows();
            QVERIFY(toldTheLoss(watcher));
        }
        QCOMPARE(panel.sumTable->rowCount(), 0);
        QVERIFY(!panel.pbAll->isEnabled());
        QVERIFY(!panel.pbPrint->isEnabled());
        readsBackAndCloseTold();

        panel.cmbItem_changed();
        QCOMPARE(panel.sumTable->rowCount(), owners);
        QVERIFY(panel.pbAll->isEnabled());
        QVERIFY(panel.pbPrint->isEnabled());
    }

    // The votes of one owner whose fill failed: no vote is shown, none can be entered or saved,
    // the loss is said; the owner chosen again shows his votes whole and takes new ones.
    void theVotesOfAnOwnerReadInVainCannotBeSaved()
    {
        const QString stored = QStringLiteral(
            "SELECT item_key, participant_key, vote_value FROM vt_votes ORDER BY 1, 2");
        const QStringList before = TestDb::rowTexts(stored);
        PanelOwnerVoiting panel(nullptr, QStringLiteral("1"), QString());
        QVERIFY(panel.cmbPersonCode->count() > 1);
        panel.cmbItem_changed(0);
        const int items = panel.sumTable->rowCount();
        QVERIFY(items > 0);
        QVERIFY(loseReads());
        {
            DialogWatcher watcher;
            panel.cmbItem_changed(1);
            QVERIFY(toldTheLoss(watcher));
        }
        QCOMPARE(panel.sumTable->rowCount(), 0);
        QVERIFY(!panel.pbAll->isEnabled());
        QVERIFY(!panel.pbOk->isEnabled());
        readsBackAndCloseTold();
        {
            DialogWatcher watcher;
            panel.SaveVotes();
            watcher.poll();
        }
        QCOMPARE(TestDb::rowTexts(stored), before);

        panel.cmbItem_changed(0);
        panel.cmbItem_changed(1);
        QCOMPARE(panel.sumTable->rowCount(), items);
        QVERIFY(panel.pbAll->isEnabled());
        QVERIFY(panel.pbOk->isEnabled());
    }
};

QTEST_MAIN(TestLostReads)
#include "tst_lostreads.moc"
