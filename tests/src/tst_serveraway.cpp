#include "QGUIExtender.h"
#include "dlgapps.h"
#include "dlgself.h"
#include "dlgtenants.h"
#include "documentfixture.h"
#include "frmsumowners.h"
#include "lostconnection.h"
#include "meetingcard.h"
#include "meetingdata.h"
#include "othercopy.h"
#include "panelmeetinghead.h"
#include "panelmeetingparticipants.h"
#include "panelmeetings.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelself.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qcontextsearch.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace LostConnection;

// The server stopped for a while (not restarted at once) under windows and documents, then
// started again: every press meanwhile says the loss once, and the first press after the
// server is back is whole.
class TestServerAway : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Empty when one message, in the given words, was told; else what was told.
    static QString toldOnce(const QStringList &told, const QString &words = lossWords())
    {
        if (told.size() == 1 && told.first().contains(words))
            return QString();
        return QString::number(told.size()) + QStringLiteral(" told:\n")
            + told.join(QStringLiteral("\n---\n"));
    }

    // What a window showed after a press while the server was away and after the press again
    // once it was back; `told` is empty when the first press told the loss once and the second
    // told what was asked, else it says what was told.
    template<typename Shown> struct AwayAndBack
    {
        QString told;
        Shown away {};
        Shown back {};
    };

    // Presses while the server is stopped, starts it again, closes the windows that told the
    // loss and presses again; `shown` reads the window after each press.
    template<typename Shown = bool>
    static AwayAndBack<Shown>
    awayThenBack(const std::function<void()> &press, const std::function<void()> &pressAgain,
                 const std::function<Shown()> &shown = {}, const QStringList &toldBack = {})
    {
        AwayAndBack<Shown> seen;
        if (!TestDb::stopServer()) {
            seen.told = QStringLiteral("the server did not stop");
            return seen;
        }
        const QStringList told = toldBy(press);
        if (!TestDb::startServerAgain()) {
            seen.told = QStringLiteral("the server did not start again");
            return seen;
        }
        if (shown)
            seen.away = shown();
        seen.told = toldOnce(told);
        if (!seen.told.isEmpty())
            return seen;
        closeTold();
        const QStringList again = toldBy(pressAgain);
        if (shown)
            seen.back = shown();
        if (again != toldBack)
            seen.told = QStringLiteral("told once the server was back:\n")
                + again.join(QStringLiteral("\n---\n"));
        return seen;
    }

private slots:
    void init()
    {
        if (!TestDb::onServer()
            && qstrcmp(QTest::currentTestFunction(), "aSearchReadInVainFindsNothing") != 0
            && qstrcmp(QTest::currentTestFunction(), "aWindowOpenedWhileTheServerIsAwaySaysItOnce")
                != 0)
            QSKIP("a server only");
        QVERIFY(m_dir.isValid());
        QVERIFY(
            TestDb::createMainFile(m_dir.filePath(QStringLiteral("main.sqlite")), QString(), true)
                .isOpen());
    }

    void cleanup()
    {
        deleteTopLevelWidgets();
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    void aDocumentWhileTheServerIsAway_data()
    {
        QTest::addColumn<int>("document");
        QTest::newRow("owners register") << int(Register);
        QTest::newRow("notice") << int(Notice);
        QTest::newRow("ballots") << int(Ballots);
        QTest::newRow("protocol") << int(Protocol);
        QTest::newRow("voting results") << int(Votes);
    }

    void aDocumentWhileTheServerIsAway()
    {
        QFETCH(int, document);
        DocumentFolder folder;
        QVERIFY(folder.isValid());
        QStringList paths;
        const auto press = [&paths, document] { paths << build(Document(document)); };
        const auto seen = awayThenBack<QStringList>(
            press,
            [&press] {
                deleteTopLevelWidgets();
                press();
            },
            [&folder] { return folder.reports(); });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(paths.value(0), QString());
        QCOMPARE(seen.away, QStringList());
        // The server is back: the next press is whole.
        QVERIFY(!paths.value(1).isEmpty());
    }

    // "Проверка суммы долей" while the server is away, then after it is back.
    void theShareCheckWhileTheServerIsAway()
    {
        auto owners = std::make_unique<PanelTenants>(nullptr, QString(), false);
        QVERIFY(showActive(owners.get()));
        QVERIFY(deferredStartDone(owners.get()));
        owners->cmbHouseCode->select(QStringLiteral("1"));
        owners->cmbAccountCode->select(wholePremises().value(0));
        const auto check = [&owners] { QTest::mouseClick(owners->pbCheckSum, Qt::LeftButton); };
        const QString told
            = awayThenBack(check, check, {}, { QStringLiteral("Сумма долей равна единице") }).told;
        QVERIFY2(told.isEmpty(), qPrintable(told));
    }

    // The voting tab filled while the server is away: one message, no owner.
    void theVotingTabWhileTheServerIsAway()
    {
        PanelVoting panel(nullptr, QStringLiteral("1"));
        const int owners = votingOnFirstItem(panel);
        QVERIFY(owners > 0);
        const auto seen = awayThenBack<int>([&panel] { panel.loadRows(); },
                                            [&panel] { panel.cmbItem_changed(); },
                                            [&panel] { return panel.sumTable->rowCount(); });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.away, 0);
        QCOMPARE(seen.back, owners);
    }

    // The quorum of the participants' tab while the server is away.
    void theQuorumWhileTheServerIsAway()
    {
        PanelMeetingParticipants tab(nullptr, QString(), true, QString());
        tab.meetingKey = QStringLiteral("1");
        tab.GetQuorum();
        const QString whole = tab.lblQuorum1->text();
        QVERIFY(!whole.isEmpty());
        const auto quorum = [&tab] { tab.GetQuorum(); };
        const auto seen
            = awayThenBack<QString>(quorum, quorum, [&tab] { return tab.lblQuorum1->text(); });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.away, QString());
        QCOMPARE(seen.back, whole);
    }

    // The register of owners of a meeting while the server is away.
    void theOwnersRegisterWhileTheServerIsAway()
    {
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        window->show();
        PanelSumOwners *panel = window->panel;
        panel->loadRows();
        const int owners = panel->sumTable->rowCount();
        QVERIFY(owners > 0);
        const auto ok = [panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); };
        const auto seen
            = awayThenBack<int>(ok, ok, [panel] { return panel->sumTable->rowCount(); });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.away, 0);
        QCOMPARE(seen.back, owners);
    }

    // One owner's votes while the server is away.
    void theOwnersVotesWhileTheServerIsAway()
    {
        PanelOwnerVoiting panel(nullptr, QStringLiteral("1"), QString());
        QVERIFY(panel.cmbPersonCode->count() > 1);
        panel.cmbItem_changed(0);
        const int items = panel.sumTable->rowCount();
        QVERIFY(items > 0);
        const auto seen = awayThenBack<int>([&panel] { panel.cmbItem_changed(1); },
                                            [&panel] {
                                                panel.cmbItem_changed(0);
                                                panel.cmbItem_changed(1);
                                            },
                                            [&panel] { return panel.sumTable->rowCount(); });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.away, 0);
        QCOMPARE(seen.back, items);
    }
    void theMeetingsTabsSayTheLossOnce_data()
    {
        QTest::addColumn<bool>("away");
        QTest::newRow("restarted") << false;
        QTest::newRow("away") << true;
    }

    // A meeting chosen in the meetings window fills every tab: the loss is said once for the
    // press, not once for each tab or read.
    void theMeetingsTabsSayTheLossOnce()
    {
        QFETCH(bool, away);
        PanelMeetings hub(nullptr);
        hub.show();
        hub.SetMeetingKeyToTab(QStringLiteral("1"));
        closeTold();
        QVERIFY(away ? TestDb::stopServer() : TestDb::restartServer());
        const auto press = [&hub] {
            DialogWatcher watcher;
            hub.SetMeetingKeyToTab(QStringLiteral("1"));
            watcher.poll();
            return said(watcher);
        };
        const QStringList told = press();
        // The user's next key press is a new press: the loss is said again, once.
        QTest::keyClick(&hub, Qt::Key_Shift);
        closeTold();
        const QStringList toldAgain = away ? press() : told;
        if (away)
            QVERIFY(TestDb::startServerAgain());
        QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        QVERIFY2(toldOnce(toldAgain).isEmpty(), qPrintable(toldOnce(toldAgain)));
    }

    // A click is a new press as a key press is: the loss said once for a click, a click on
    // another button says it once more, though the first message is still open.
    void aClickIsANewPress()
    {
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QStringLiteral("1"));
        window->show();
        PanelSumOwners *panel = window->panel;
        panel->loadRows();
        auto owners = std::make_unique<PanelTenants>(nullptr, QString(), false);
        QVERIFY(showActive(owners.get()));
        QVERIFY(deferredStartDone(owners.get()));
        owners->cmbHouseCode->select(QStringLiteral("1"));
        owners->cmbAccountCode->select(wholePremises().value(0));
        QVERIFY(TestDb::stopServer());
        const QStringList told
            = toldBy([panel] { QTest::mouseClick(panel->pbOk, Qt::LeftButton); });
        // The first message is left open: what is said then holds it too.
        const QStringList toldAgain
            = toldBy([&owners] { QTest::mouseClick(owners->pbCheckSum, Qt::LeftButton); });
        QVERIFY(TestDb::startServerAgain());
        QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        QVERIFY2(toldAgain.size() == 2 && toldAgain.filter(lossWords()).size() == 2,
                 qPrintable(toldAgain.join(QStringLiteral("\n---\n"))));
    }

    // «Управляющие организации» opened while the server is away says the loss once; opened
    // again once it is back, it lists the firms with their addresses, read from the address
    // register, whose connection is opened again as the main one is.
    void theFirmsAndTheirAddressesWhileTheServerIsAway()
    {
        TestDb::createFias(QString(), true);
        DlgSelf *firms = nullptr;
        const auto open = [&firms] {
            deleteTopLevelWidgets();
            firms = new DlgSelf(nullptr, QString(), false);
            firms->show();
            // The window fills its list once shown, unless its read fails.
            QVERIFY(deferredStartDone(firms));
            firms->panel->cmbList->select(QStringLiteral("1"));
        };
        const auto shown = [&firms] {
            return QStringLiteral("%1 firms; %2")
                .arg(firms->panel->cmbList->count())
                .arg(firms->panel->edAddress->edText->text());
        };
        open();
        const QString whole = shown();
        QVERIFY2(!whole.startsWith(QLatin1String("0 ")) && !whole.endsWith(QLatin1String("; ")),
                 qPrintable(whole));
        const auto seen = awayThenBack<QString>(open, open, shown);
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.back, whole);
    }

    // The protocol tab's print list while the server is away: one message, and no paper offered
    // on a voting form that could not be read.
    void theProtocolTabWhileTheServerIsAway()
    {
        PanelProtocolLines tab(nullptr, QString(), true, QStringLiteral("1"));
        tab.meetingKey = QStringLiteral("1");
        tab.operateClearing(true);
        const int papers = tab.cmbPrintType->count();
        QVERIFY(papers > 0);
        closeTold();
        const auto clear = [&tab] { tab.operateClearing(true); };
        const auto seen
            = awayThenBack<int>(clear, clear, [&tab] { return tab.cmbPrintType->count(); });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.away, 0);
        QCOMPARE(seen.back, papers);
    }
    // The search for a house whose read failed: the loss is said, and the search does not say
    // that no house matches.
    void aSearchReadInVainFindsNothing()
    {
        auto *search = newHouseSearch();
        search->show();
        PanelContextSearch *panel = search->panel;
        panel->edSearch->setText(QStringLiteral("Садовая, д"));
        const QString found = panel->lblStatus->text();
        QVERIFY(!found.contains(QStringLiteral("Не найдено")));
        QSqlDatabase holder;
        if (TestDb::onServer()) {
            QVERIFY(TestDb::restartServer());
        } else {
            QVERIFY(OtherCopy::setMainLockWait(100));
            holder = OtherCopy::open(QStringLiteral("HOLDER"));
            QVERIFY(OtherCopy::holdAgainstReading(holder));
        }
        QStringList told;
        {
            DialogWatcher watcher;
            panel->edSearch->setText(QStringLiteral("Садовая, д."));
            watcher.poll();
            told = said(watcher);
        }
        if (holder.isValid())
            OtherCopy::release(holder);
        const QString words
            = TestDb::onServer() ? lossWords() : QStringLiteral("База данных занята");
        QVERIFY2(toldOnce(told, words).isEmpty(), qPrintable(toldOnce(told, words)));
        QVERIFY2(!panel->lblStatus->text().contains(QStringLiteral("Не найдено")),
                 qPrintable(panel->lblStatus->text()));
    }
    void aWindowOpenedWhileTheServerIsAwaySaysItOnce_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("owners editor") << 0;
        QTest::newRow("appendix list") << 2;
        QTest::newRow("meetings") << 3;
        QTest::newRow("owners register dock") << 4;
    }

    // A window opened from the menu while the server is away: one message in words.
    void aWindowOpenedWhileTheServerIsAwaySaysItOnce()
    {
        QFETCH(int, window);
        // On a database file: another copy holds it against reading meanwhile.
        const bool onFile = !TestDb::onServer();
        const bool away = !onFile && !qEnvironmentVariableIsSet("EX_RESTART");
        QSqlDatabase holder;
        if (onFile) {
            QVERIFY(OtherCopy::setMainLockWait(100));
            holder = OtherCopy::open(QStringLiteral("HOLDER"));
            QVERIFY(OtherCopy::holdAgainstReading(holder));
        } else {
            QVERIFY(away ? TestDb::stopServer() : TestDb::restartServer());
        }
        QStringList told;
        {
            DialogWatcher watcher;
            QWidget *opened = nullptr;
            switch (window) {
            case 0:
                opened = new DlgTenants(nullptr, QString(), false);
                break;
            case 2:
                opened = new DlgApps(nullptr, QStringLiteral("1"));
                break;
            case 3:
                opened = new PanelMeetings(nullptr);
                break;
            case 4:
                opened = new PanelSumOwners(nullptr, QString(), QString());
                break;
            }
            opened->show();
            QVERIFY(deferredStartDone(opened));
            processPostedEvents();
            watcher.poll();
            told = said(watcher);
        }
        QVERIFY(!away || TestDb::startServerAgain());
        if (onFile)
            OtherCopy::release(holder);
        const QString words = onFile ? QStringLiteral("База данных занята") : lossWords();
        QVERIFY2(toldOnce(told, words).isEmpty(), qPrintable(toldOnce(told, words)));
    }
    // A new meeting saved while the server is away is refused once in words and nothing is
    // stored; the first press after the server is back stores it once.
    void aNewMeetingSavedWhileTheServerIsAway()
    {
        const QString meetings = QStringLiteral(
            "SELECT meeting_key, house_code, meeting_number, meeting_date FROM vt_meetings");
        const QStringList before = TestDb::rowTexts(meetings);
        PanelMeetingHead card(nullptr, QString(), true, QString());
        MeetingCard::showNew(&card);
        const auto save = [&card] { QTest::mouseClick(card.pbOk, Qt::LeftButton); };
        const auto seen = awayThenBack<int>(save, save, [this] {
            return TestDb::committedValues(m_dir.filePath(QStringLiteral("main.sqlite")),
                                           QStringLiteral("SELECT count(*) FROM vt_meetings"))
                .value(0)
                .toInt();
        });
        QVERIFY2(seen.told.isEmpty(), qPrintable(seen.told));
        QCOMPARE(seen.away, before.size());
        QCOMPARE(seen.back, before.size() + 1);
    }
};

QTEST_MAIN(TestServerAway)
#include "tst_serveraway.moc"
