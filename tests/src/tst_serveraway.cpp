#include "QGUIExtender.h"
#include "dlgapps.h"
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
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qcontextsearch.h"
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

    void cleanup() { deleteTopLevelWidgets(); }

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
        QVERIFY(TestDb::stopServer());
        {
            DialogWatcher watcher;
            const QString path = build(Document(document));
            watcher.poll();
            const QStringList told = said(watcher);
            QVERIFY(TestDb::startServerAgain());
            QCOMPARE(path, QString());
            QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        }
        QCOMPARE(folder.reports(), QStringList());
        closeTold();
        deleteTopLevelWidgets();

        // The server is back: the next press is whole.
        DialogWatcher watcher;
        const QString path = build(Document(document));
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QVERIFY(!path.isEmpty());
    }

    // "Проверка суммы долей" while the server is away, then after it is back.
    void theShareCheckWhileTheServerIsAway()
    {
        auto owners = std::make_unique<PanelTenants>(nullptr, QString(), false);
        QVERIFY(showActive(owners.get()));
        QVERIFY(QTest::qWaitFor([&owners] { return owners->actDelete != nullptr; }));
        owners->cmbHouseCode->select(QStringLiteral("1"));
        owners->cmbAccountCode->select(wholePremises().value(0));
        QVERIFY(TestDb::stopServer());
        {
            DialogWatcher watcher;
            QTest::mouseClick(owners->pbCheckSum, Qt::LeftButton);
            watcher.poll();
            const QStringList told = said(watcher);
            QVERIFY(TestDb::startServerAgain());
            QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        }
        closeTold();
        DialogWatcher watcher;
        QTest::mouseClick(owners->pbCheckSum, Qt::LeftButton);
        watcher.poll();
        QCOMPARE(said(watcher), QStringList { QStringLiteral("Сумма долей равна единице") });
    }

    // The voting tab filled while the server is away: one message, no owner.
    void theVotingTabWhileTheServerIsAway()
    {
        PanelVoting panel(nullptr, QStringLiteral("1"));
        panel.populate();
        panel.cmbItem->select(QStringLiteral("1"));
        const int owners = panel.sumTable->rowCount();
        QVERIFY(owners > 0);
        QVERIFY(TestDb::stopServer());
        {
            DialogWatcher watcher;
            panel.loadRows();
            watcher.poll();
            const QStringList told = said(watcher);
            const int rows = panel.sumTable->rowCount();
            QVERIFY(TestDb::startServerAgain());
            QCOMPARE(rows, 0);
            QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        }
        closeTold();
        DialogWatcher watcher;
        panel.cmbItem_changed();
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QCOMPARE(panel.sumTable->rowCount(), owners);
    }

    // The quorum of the participants' tab while the server is away.
    void theQuorumWhileTheServerIsAway()
    {
        PanelMeetingParticipants tab(nullptr, QString(), true, QString());
        tab.meetingKey = QStringLiteral("1");
        tab.GetQuorum();
        const QString whole = tab.lblQuorum1->text();
        QVERIFY(!whole.isEmpty());
        QVERIFY(TestDb::stopServer());
        {
            DialogWatcher watcher;
            tab.GetQuorum();
            watcher.poll();
            const QStringList told = said(watcher);
            const QString shown = tab.lblQuorum1->text();
            QVERIFY(TestDb::startServerAgain());
            QCOMPARE(shown, QString());
            QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        }
        closeTold();
        DialogWatcher watcher;
        tab.GetQuorum();
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QCOMPARE(tab.lblQuorum1->text(), whole);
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
        QVERIFY(TestDb::stopServer());
        {
            DialogWatcher watcher;
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            watcher.poll();
            const QStringList told = said(watcher);
            const int rows = panel->sumTable->rowCount();
            QVERIFY(TestDb::startServerAgain());
            QCOMPARE(rows, 0);
            QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        }
        closeTold();
        DialogWatcher watcher;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QCOMPARE(panel->sumTable->rowCount(), owners);
    }

    // One owner's votes while the server is away.
    void theOwnersVotesWhileTheServerIsAway()
    {
        PanelOwnerVoiting panel(nullptr, QStringLiteral("1"), QString());
        QVERIFY(panel.cmbPersonCode->count() > 1);
        panel.cmbItem_changed(0);
        const int items = panel.sumTable->rowCount();
        QVERIFY(items > 0);
        QVERIFY(TestDb::stopServer());
        {
            DialogWatcher watcher;
            panel.cmbItem_changed(1);
            watcher.poll();
            const QStringList told = said(watcher);
            const int rows = panel.sumTable->rowCount();
            QVERIFY(TestDb::startServerAgain());
            QCOMPARE(rows, 0);
            QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        }
        closeTold();
        DialogWatcher watcher;
        panel.cmbItem_changed(0);
        panel.cmbItem_changed(1);
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QCOMPARE(panel.sumTable->rowCount(), items);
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
        QVERIFY(TestDb::stopServer());
        QStringList told;
        {
            DialogWatcher watcher;
            tab.operateClearing(true);
            watcher.poll();
            told = said(watcher);
        }
        const int offered = tab.cmbPrintType->count();
        QVERIFY(TestDb::startServerAgain());
        QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        QCOMPARE(offered, 0);
        closeTold();
        DialogWatcher watcher;
        tab.operateClearing(true);
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QCOMPARE(tab.cmbPrintType->count(), papers);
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
            QTest::qWait(300);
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
        card.show();
        MeetingCard::fillNew(&card, QStringLiteral("3"), QStringLiteral("01.06.2024"),
                             QStringLiteral("4"));
        QVERIFY(TestDb::stopServer());
        QStringList told;
        {
            DialogWatcher watcher;
            QTest::mouseClick(card.pbOk, Qt::LeftButton);
            watcher.poll();
            told = said(watcher);
        }
        QVERIFY(TestDb::startServerAgain());
        closeTold();
        QVERIFY2(toldOnce(told).isEmpty(), qPrintable(toldOnce(told)));
        const auto count = [this] {
            return TestDb::committedValues(m_dir.filePath(QStringLiteral("main.sqlite")),
                                           QStringLiteral("SELECT count(*) FROM vt_meetings"))
                .value(0)
                .toInt();
        };
        QCOMPARE(count(), before.size());
        DialogWatcher watcher;
        QTest::mouseClick(card.pbOk, Qt::LeftButton);
        watcher.poll();
        QVERIFY2(said(watcher).isEmpty(), qPrintable(said(watcher).join(QStringLiteral(" | "))));
        QCOMPARE(count(), before.size() + 1);
    }
};

QTEST_MAIN(TestServerAway)
#include "tst_serveraway.moc"
