#include "QGUIExtender.h"
#include "dlginviteds.h"
#include "frmsumowners.h"
#include "othercopy.h"
#include "ownersfixture.h"
#include "panelinviteds.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"
#include "writtenprotocol.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

const QString otherCopy = QStringLiteral("OTHER_COPY");

QStringList column(const QString &statement)
{
    QStringList values;
    for (const QString &row : TestDb::rowTexts(statement))
        values << row.section(QLatin1Char('|'), 0, 0);
    return values;
}

// What the refusals say is kept, after "Протокол собрания № 1 от … уже составлен: ".
const QString cardKept = QStringLiteral("дом, номер, вид собрания, формы проведения и уведомления, "
                                        "даты, время начала и места, указанные в нём, изменить "
                                        "нельзя!");
const QString agendaKept = QStringLiteral("повестку дня изменить нельзя!");
const QString attendanceKept = QStringLiteral("зарегистрированных на нём собственников и их "
                                              "присутствие изменить нельзя!");
const QString rolesKept = QStringLiteral("участников собрания, их роли, представителей и "
                                         "основания участия изменить нельзя!");
const QString titleKept = QStringLiteral("собственника, помещение, долю, дату вступления в "
                                         "собственность и документ о собственности, указанные в "
                                         "нём, изменить нельзя!");
const QString nameKept = QStringLiteral("ФИО названного в нём собственника изменить нельзя!");
const QString invitedKept = QStringLiteral("имя приглашённого, его представителя, документ и "
                                           "представляемого им собственника изменить нельзя!");

// The refusal of meeting 2, held three days ago.
QString refusal(const QString &kept)
{
    return QStringLiteral("Протокол собрания № 1 от %1 уже составлен: %2")
        .arg(QDate::currentDate().addDays(-3).toString(QStringLiteral("dd.MM.yyyy")), kept);
}

// Meeting 2 of house 2, held three days ago in both forms, its protocol to come in five days.
// Besides its owners registered on the demo data (62 to 69, 65 absent), every part its protocol
// prints is taken by an ownership on its role row alone: the chairman (75), an initiator (76),
// a secretary (77), a member of the counting commission (72) and the owner (73) that invited
// person 9 represents; 74 is registered present, and invited person 2 comes with his reason.
QString meetingTwoWithEveryPartSql()
{
    const QDate today = QDate::currentDate();
    const auto day = [&today](int days) { return today.addDays(days).toString(Qt::ISODate); };
    return QStringLiteral(
               "UPDATE vt_meetings SET meeting_date = '%1', decision_date = '%2', protocol_date "
               "= '%3', voting_form = 30001, decision_time_start = '20:00', decision_place = "
               "'Почтовый ящик у подъезда № 1' WHERE meeting_key = 2;"
               "INSERT INTO vt_inviteds (invited_key, invited_name, delegate_name, document, "
               "owner_key) VALUES (9, 'Орлова Анна Павловна', NULL, 'Доверенность № 5', 73);"
               "UPDATE vt_meeting_participants SET owner_key = 75 WHERE participant_key = 71;"
               "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
               "participant_type, owner_key, invited_key, reason, self, election_in_current) "
               "VALUES (9101, 2, 30006, 76, NULL, NULL, 1, 0), (9102, 2, 30008, 77, NULL, NULL, "
               "1, 0), (9103, 2, 30010, 72, NULL, NULL, 1, 0), (9104, 2, 30011, NULL, 9, NULL, "
               "0, 0), (9105, 2, 30012, 74, NULL, NULL, 1, 0), (9106, 2, 30011, NULL, 2, "
               "'Доклад по вопросу 1', 1, 0);")
        .arg(day(-3), day(-2), day(5));
}

// All that a protocol of meeting 2 could print; the participants' comments, which it does not
// print, are left out.
QStringList printableRows()
{
    QStringList rows;
    for (const char *statement :
         { "SELECT * FROM vt_meetings ORDER BY meeting_key",
           "SELECT participant_key, meeting_key, participant_type, owner_key, invited_key, "
           "firm_key, reason, self, election_in_current FROM vt_meeting_participants ORDER BY "
           "participant_key",
           "SELECT * FROM vt_meeting_items ORDER BY item_key",
           "SELECT * FROM vt_owners ORDER BY owner_key",
           "SELECT person_code, person_name FROM persons ORDER BY person_code",
           "SELECT * FROM vt_inviteds ORDER BY invited_key" })
        rows << TestDb::rowTexts(QString::fromLatin1(statement));
    return rows;
}

} // namespace

// A window of this copy of the program opened on a meeting whose protocol the other copy, on a
// connection of its own, draws up before this copy saves.
class TestTwoCopiesDrawnUp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // This copy's windows on meeting 2, opened while its protocol is still to come.
    QPointer<PanelMeetingHead> card;
    QPointer<PanelMeetingLines> agenda;
    QPointer<PanelMeetingParticipants> participants;
    QPointer<PanelSumOwners> ownersRegister;
    QPointer<PanelTenants> owners;
    QPointer<PanelInviteds> inviteds;

    // This copy opens the window on the row (of its list) while the protocol is still to come.
    void openWindow(const QString &window, const QString &row)
    {
        if (window == QLatin1String("meeting card")) {
            card = new PanelMeetingHead(nullptr, QString(), true, QString());
            card->show();
            card->operateClearing(true);
            card->cmbList->select(row);
            QCOMPARE(card->meetingKey, row);
        } else if (window == QLatin1String("agenda")) {
            agenda = new PanelMeetingLines(nullptr, QString(), false, QString());
            QVERIFY(waitForSetUp(*agenda));
            agenda->meetingKey = QStringLiteral("2");
            agenda->operateClearing(true);
            if (row.isEmpty())
                return;
            agenda->cmbList->select(row);
            QCOMPARE(agenda->cmbList->currentCode(), row);
        } else if (window == QLatin1String("participants")) {
            participants = new PanelMeetingParticipants(nullptr, QString(), true, QString());
            QVERIFY(waitForSetUp(*participants));
            participants->meetingKey = QStringLiteral("2");
            // The present owners are listed too.
            participants->cbAll->setChecked(true);
            participants->operateClearing(true);
            if (row.isEmpty())
                return;
            participants->cmbList->select(row);
            QCOMPARE(participants->cmbList->currentCode(), row);
        } else if (window == QLatin1String("owners register")) {
            auto *registerWindow
                = new FrmSumOwners(nullptr, QStringLiteral("2"), QStringLiteral("2"));
            QVERIFY(showActive(registerWindow));
            ownersRegister = registerWindow->panel;
            ownersRegister->loadRows();
            QVERIFY(ownersRegister->sumTable->rowCount() > 0);
        } else if (window == QLatin1String("owners editor")) {
            owners = new PanelTenants(nullptr, QString(), false);
            QVERIFY(OwnersFixture::ready(owners));
            owners->cmbList->select(row);
            QCOMPARE(owners->cmbList->currentCode(), row);
        } else {
            auto *invitedsWindow = new DlgInviteds(nullptr, QString(), false);
            QVERIFY(showActive(invitedsWindow) && deferredStartDone(invitedsWindow->panel));
            inviteds = invitedsWindow->panel;
            inviteds->cmbList->select(row);
            QCOMPARE(inviteds->cmbList->currentCode(), row);
        }
    }

    // This copy makes the change in its window and presses its button.
    void changeAndPress(const QString &window, const QString &change)
    {
        const QDate today = QDate::currentDate();
        const auto day = [&today](int days) {
            return today.addDays(days).toString(QStringLiteral("dd.MM.yyyy"));
        };
        const QString place = QStringLiteral("Актовый зал школы № 5");
        if (window == QLatin1String("meeting card")) {
            const QHash<QString, std::function<void()>> edits {
                { "meeting date", [&] { card->edMeetingDate->setText(day(-4)); } },
                { "decision date", [&] { card->edDecisionDate->setText(day(-1)); } },
                // Moved on, it would take the protocol back.
                { "protocol date", [&] { card->edProtocolDate->setText(day(6)); } },
                { "house",
                  [&] {
                      // The house alone: a house chosen anew proposes a new date and number.
                      const QSignalBlocker quiet(card->cmbHouse);
                      card->cmbHouse->select(QStringLiteral("3"));
                  } },
                { "number", [&] { card->edNumber->setText(QStringLiteral("77")); } },
                { "kind", [&] { card->cmbKind->select(QStringLiteral("0")); } },
                { "voting form", [&] { card->cmbVotingForm->select(QStringLiteral("30002")); } },
                { "notification", [&] { card->cmbNotification->select(QStringLiteral("30004")); } },
                { "start time", [&] { card->edTimeStart->setText(QStringLiteral("10:30")); } },
                { "meeting place", [&] { card->edMeetingPlace->setPlainText(place); } },
                { "decision place", [&] { card->edDecisionPlace->setPlainText(place); } },
                { "review place", [&] { card->edReviewPlace->setPlainText(place); } },
                { "storage place", [&] { card->edStoragePlace->setPlainText(place); } },
                { "copy's storage place", [&] { card->edStoragePlaceCopy->setPlainText(place); } },
                { "comment",
                  [&] { card->edComment->setPlainText(QStringLiteral("Кворум есть")); } },
            };
            QVERIFY2(edits.contains(change), qPrintable(change));
            edits.value(change)();
            card->pbOk->click();
        } else if (window == QLatin1String("agenda")) {
            if (change == QLatin1String("an item deleted")) {
                agenda->operateDeletion();
            } else if (change == QLatin1String("an item moved down")) {
                agenda->pbSucc->click();
            } else {
                if (change == QLatin1String("an item added"))
                    agenda->cmbDecisionType->select(QStringLiteral("30013"));
                agenda->edItemText->setPlainText(QStringLiteral("О ремонте крыльца"));
                agenda->edVotingPropose->setPlainText(QStringLiteral("Отремонтировать крыльцо"));
                agenda->pbOk->click();
            }
        } else if (window == QLatin1String("participants")) {
            if (change == QLatin1String("the counting member deleted")) {
                participants->operateDeletion();
                return;
            }
            if (change == QLatin1String("present made absent")) {
                participants->cmbType->select(QStringLiteral("30020"));
            } else if (change == QLatin1String("another chairman")) {
                participants->cmbParticipant->cmbComboBox->select(QStringLiteral("79"));
            } else if (change == QLatin1String("the chairman's election put on the agenda")) {
                participants->cbCurrent->setChecked(true);
            } else if (change == QLatin1String("the invited person's reason")) {
                participants->edReason->setPlainText(QStringLiteral("Доклад по вопросу 2"));
            } else if (change == QLatin1String("a secretary registered")) {
                participants->cmbType->select(QStringLiteral("30008"));
                participants->cmbParticipant->cmbComboBox->select(QStringLiteral("79"));
            } else {
                participants->edComment->setPlainText(QStringLiteral("Прибыл с опозданием"));
            }
            participants->pbOk->click();
        } else if (window == QLatin1String("owners register")) {
            ownersRegister->pbAddParticipants->click();
        } else if (window == QLatin1String("owners editor")) {
            if (change == QLatin1String("deleted")) {
                owners->operateDeletion();
                return;
            }
            if (change == QLatin1String("name")) {
                // The surname; the birth date shown after the name stays.
                QString name = owners->cmbPersonCode->currentText();
                name.replace(0, name.indexOf(QLatin1Char(' ')), QStringLiteral("Ролевой"));
                owners->cmbPersonCode->setEditText(name);
            } else if (change == QLatin1String("document")) {
                owners->edDocument->setPlainText(QStringLiteral("Договор купли-продажи № 77"));
            } else if (change == QLatin1String("ownership date")) {
                owners->edOwnershipDate->setText(day(-10));
            } else if (change == QLatin1String("premises")) {
                const QSignalBlocker keepRow(owners->cmbAccountCode);
                owners->cmbAccountCode->select(QStringLiteral("2020"));
            } else {
                owners->edShareNumerator->setText(QStringLiteral("1"));
                owners->edShareDenominator->setText(QStringLiteral("5"));
            }
            owners->pbOk->click();
        } else {
            if (change == QLatin1String("name"))
                inviteds->edInvitedName->setText(QStringLiteral("Орлова Анна Петровна"));
            else if (change == QLatin1String("representative"))
                inviteds->edDelegateName->setText(QStringLiteral("Орлов Пётр Ильич"));
            else if (change == QLatin1String("document"))
                inviteds->edDocument->setPlainText(QStringLiteral("Доверенность № 6"));
            else
                inviteds->cmbOwner->cmbComboBox->select(QStringLiteral("75"));
            inviteds->pbOk->click();
        }
    }

    // Another copy of the program, on a connection of its own, draws the protocol of meeting 2
    // up as its user does: its card dates the protocol yesterday.
    static void drawUpInOtherCopy()
    {
        const QDate yesterday = QDate::currentDate().addDays(-1);
        OtherCopy::open(otherCopy);
        setCurrentDatabase(otherCopy);
        {
            DialogWatcher watcher;
            PanelMeetingHead theirs(nullptr, QString(), true, QString());
            theirs.show();
            theirs.operateClearing(true);
            theirs.cmbList->select(QStringLiteral("2"));
            theirs.edProtocolDate->setText(yesterday.toString(QStringLiteral("dd.MM.yyyy")));
            theirs.pbOk->click();
            watcher.poll();
            QCOMPARE(watcher.titles(), QStringList());
        }
        setCurrentDatabase(QStringLiteral("VT_BASE"));
        QCOMPARE(
            column(QStringLiteral("SELECT protocol_date FROM vt_meetings WHERE meeting_key = 2")),
            QStringList { yesterday.toString(Qt::ISODate) });
    }

private slots:
    void cleanup()
    {
        deleteTopLevelWidgets();
        if (currentConnectionName() == otherCopy)
            setCurrentDatabase(QStringLiteral("VT_BASE"));
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(otherCopy);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // Once its protocol is drawn up, a meeting keeps all its papers print. This copy opened a
    // window on the meeting while the protocol was still to come; the other copy then drew it
    // up. What this copy's window shows is no longer so: the save asks the database, is refused
    // in words and writes nothing. A comment of a participant, printed nowhere, is still
    // written. The card's comment goes with the protocol date the card loaded: that is refused.
    void aWindowOpenedBeforeTheProtocolWasDrawnUpKeepsWhatItPrints_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("kept");
        const auto add = [](const QString &window, const QString &row, const QString &change,
                            const QString &kept, const QString &part = QString()) {
            QTest::newRow(
                qPrintable(window + ", " + (part.isEmpty() ? QString() : part + ", ") + change))
                << window << row << change << kept;
        };
        for (const char *change :
             { "meeting date", "decision date", "protocol date", "house", "number", "kind",
               "voting form", "notification", "start time", "meeting place", "decision place",
               "review place", "storage place", "copy's storage place", "comment" })
            add("meeting card", "2", change, cardKept);

        for (const char *change :
             { "an item's text", "an item added", "an item deleted", "an item moved down" })
            add("agenda", QByteArray(change) == "an item added" ? QString() : QStringLiteral("6"),
                change, agendaKept);

        add("participants", "9105", "present made absent", attendanceKept);
        add("participants", "71", "another chairman", rolesKept);
        add("participants", "71", "the chairman's election put on the agenda", rolesKept);
        add("participants", "9106", "the invited person's reason", rolesKept);
        add("participants", QString(), "a secretary registered", rolesKept);
        add("participants", "9103", "the counting member deleted", rolesKept);
        add("participants", "71", "a comment", QString());
        add("owners register", QString(), "its owners added", attendanceKept);

        const QPair<const char *, const char *> roleOwners[] = {
            { "initiator", "76" },       { "chairman", "75" },    { "secretary", "77" },
            { "counting member", "72" }, { "represented", "73" }, { "present", "74" },
            { "absent", "65" },
        };
        for (const auto &owner : roleOwners) {
            add("owners editor", owner.second, "name", nameKept, owner.first);
            for (const char *field : { "document", "ownership date" })
                add("owners editor", owner.second, field, titleKept, owner.first);
            // A registered owner's share and premises are kept from the meeting's day on.
            if (QByteArray(owner.first) == "present" || QByteArray(owner.first) == "absent")
                continue;
            for (const char *field : { "premises", "share" })
                add("owners editor", owner.second, field, titleKept, owner.first);
        }

        // He takes part in no meeting but through his representative.
        add("owners editor", "73", "deleted", "названного в нём собственника удалить нельзя!",
            "represented");

        for (const char *change : { "name", "representative", "document", "represented owner" })
            add("representative", "9", change, invitedKept);
    }

private:
    // The meeting's database made anew and the row's window opened in this copy, as the data
    // row names them.
    void openRowsWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, row);
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(m_dir.filePath(QStringLiteral("main.sqlite")),
                               meetingTwoWithEveryPartSql(), true);
        QVERIFY(mainDatabase.isOpen());
        // Its protocol written: its day alone is to come.
        QVERIFY(WrittenProtocol::complete(QStringLiteral("2"), QStringLiteral("75")));
        // Printable too where the owners registered are changed: until then they are open.
        if (window == QLatin1String("participants") || window == QLatin1String("owners register"))
            QVERIFY(WrittenProtocol::printable(QStringLiteral("2")));
        openWindow(window, row);
    }

private slots:
    void aWindowOpenedBeforeTheProtocolWasDrawnUpKeepsWhatItPrints()
    {
        QFETCH(QString, window);
        QFETCH(QString, change);
        QFETCH(QString, kept);
        QFETCH(QString, row);
        openRowsWindow();
        if (QTest::currentTestFailed())
            return;
        drawUpInOtherCopy();
        if (QTest::currentTestFailed())
            return;
        const QStringList drawnUp = printableRows();
        DialogWatcher watcher;
        // A question on the way, a deletion's or a changed name's, is answered yes.
        watcher.answerNext(QDialogButtonBox::Yes);
        changeAndPress(window, change);
        watcher.poll();
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(transactionDepth(), 0);
        QCOMPARE(printableRows(), drawnUp);
        if (kept.isEmpty()) {
            QCOMPARE(watcher.titles(), QStringList());
            QCOMPARE(column(QStringLiteral("SELECT comment FROM vt_meeting_participants WHERE "
                                           "participant_key = %1")
                                .arg(row)),
                     QStringList { "Прибыл с опозданием" });
            return;
        }
        QVERIFY2(!watcher.seen.isEmpty(), "nothing was said");
        QCOMPARE(watcher.last().text, refusal(kept));
    }

    // The other copy draws the protocol up while this copy saves: its transaction is still
    // open when this copy's save begins, and commits a moment later. This copy's save waits for
    // it, is then refused in words and writes nothing: what the protocol prints is as the other
    // copy left it.
    void aSaveWhileAnotherCopyDrawsTheProtocolUp_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("kept");
        QTest::newRow("meeting card") << "meeting card"
                                      << "2"
                                      << "meeting place" << cardKept;
        QTest::newRow("participants") << "participants"
                                      << "71"
                                      << "another chairman" << rolesKept;
        QTest::newRow("agenda") << "agenda"
                                << "6"
                                << "an item's text" << agendaKept;
        QTest::newRow("owners register")
            << "owners register" << QString() << "its owners added" << attendanceKept;
        QTest::newRow("owners editor, initiator") << "owners editor"
                                                  << "76"
                                                  << "document" << titleKept;
        QTest::newRow("owners editor, represented") << "owners editor"
                                                    << "73"
                                                    << "share" << titleKept;
        QTest::newRow("owners editor, present") << "owners editor"
                                                << "74"
                                                << "name" << nameKept;
        QTest::newRow("representative") << "representative"
                                        << "9"
                                        << "document" << invitedKept;
    }

    void aSaveWhileAnotherCopyDrawsTheProtocolUp()
    {
        QFETCH(QString, window);
        QFETCH(QString, change);
        QFETCH(QString, kept);
        QFETCH(QString, row);
        openRowsWindow();
        if (QTest::currentTestFailed())
            return;
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        QStringList drawnUp = printableRows();
        drawnUp.replaceInStrings(QDate::currentDate().addDays(5).toString(Qt::ISODate), yesterday);
        DialogWatcher watcher;
        watcher.answerNext(QDialogButtonBox::Yes);
        bool drawn = false;
        OtherCopy::atTheSameInstant(
            [&](QSqlDatabase db) {
                QSqlQuery query(db);
                drawn = beginTransaction(db)
                    && query.exec(QStringLiteral("UPDATE vt_meetings SET protocol_date = '%1' "
                                                 "WHERE meeting_key = 2")
                                      .arg(yesterday));
                QThread::msleep(1500);
                drawn = commitTransaction(db) && drawn;
            },
            [&] {
                QThread::msleep(300);
                changeAndPress(window, change);
            });
        QVERIFY(drawn);
        watcher.poll();
        QCOMPARE(transactionDepth(), 0);
        QCOMPARE(printableRows(), drawnUp);
        QCOMPARE(errorWindowMessages(), QStringList());
        QVERIFY2(!watcher.seen.isEmpty(), "nothing was said");
        QCOMPARE(watcher.last().text, refusal(kept));
    }

    // Both copies save the card of meeting 2 at once, each having read the meeting held for
    // reading, as the check of a drawn-up protocol holds it: the second waits for the first and
    // then saves, instead of the two waiting for each other until the server ends one.
    void oneCardSavedByTwoCopiesAtOnce()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMainFile(m_dir.filePath(QStringLiteral("main.sqlite")),
                               meetingTwoWithEveryPartSql(), true);
        QVERIFY(mainDatabase.isOpen());
        openWindow(QStringLiteral("meeting card"), QStringLiteral("2"));
        if (QTest::currentTestFailed())
            return;
        card->edMeetingPlace->setPlainText(QStringLiteral("Актовый зал школы № 5"));
        DialogWatcher watcher;
        bool theySaved = false;
        OtherCopy::atTheSameInstant(
            [&](QSqlDatabase db) {
                QSqlQuery query(db);
                QSqlError error;
                theySaved = beginTransaction(db)
                    && lockRowForSharing(QStringLiteral("vt_meetings"),
                                         QStringLiteral("meeting_key"), QStringLiteral("2"), &error,
                                         db);
                QThread::msleep(1500);
                theySaved = theySaved
                    && query.exec(QStringLiteral("UPDATE vt_meetings SET comment = 'Их примечание' "
                                                 "WHERE meeting_key = 2"));
                theySaved = commitTransaction(db) && theySaved;
            },
            [&] {
                QThread::msleep(300);
                card->pbOk->click();
            });
        watcher.poll();
        QVERIFY(theySaved);
        QCOMPARE(errorWindowMessages(), QStringList());
        QCOMPARE(watcher.titles(), QStringList());
        QCOMPARE(
            column(QStringLiteral("SELECT meeting_place FROM vt_meetings WHERE meeting_key = 2")),
            QStringList { "Актовый зал школы № 5" });
        QCOMPARE(transactionDepth(), 0);
    }
};

QTEST_MAIN(TestTwoCopiesDrawnUp)
#include "tst_twocopiesdrawnup.moc"
