#include "dlginviteds.h"
#include "dlgpersons.h"
#include "houseshapes.h"
#include "meetingcodes.h"
#include "panelinviteds.h"
#include "panelmeetingparticipants.h"
#include "panelownervoiting.h"
#include "panelpersons.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// How the user brings a lookup box to a row.
enum class Way {
    Shown, // the box already shows it (a stored record opened): the focus merely passes
    List, // a click in the opened list
    Arrows, // the row above shown, the down arrow
    Typed, // its text typed anew over it
};

enum class Leaving { Tab, Click };

// The lowest row showing the text of row: the one that leaving the box must not give up for an
// upper one of the same text.
int lowestNamesake(const QComboBox *combo, int row)
{
    int lowest = row;
    for (int other = row + 1; other < combo->count(); ++other) {
        if (combo->itemText(other) == combo->itemText(row))
            lowest = other;
    }
    return lowest;
}

int rowOfText(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Brings a box of a shown, active window to row as the user does, the focus in the box.
bool bring(QAbstractPopComboBox *combo, int row, Way way)
{
    switch (way) {
    case Way::Shown:
        combo->setCurrentIndex(row);
        combo->setFocus();
        break;
    case Way::List:
        combo->setFocus();
        if (!chooseFromList(combo, row, ListChoice::Mouse))
            return false;
        break;
    case Way::Arrows:
        combo->setCurrentIndex(row - 1);
        combo->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        break;
    case Way::Typed:
        combo->setCurrentIndex(row);
        combo->setFocus();
        combo->lineEdit()->selectAll();
        typeText(combo->lineEdit(), combo->itemText(row));
        break;
    }
    return combo->hasFocus() && combo->currentIndex() == row;
}

// Leaves the box by Tab or by a click on target at a point of it (its middle when none); true
// when the focus has left the box.
bool leave(QAbstractPopComboBox *combo, Leaving how, QWidget *target, QPoint at = QPoint())
{
    if (how == Leaving::Tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                          at.isNull() ? target->rect().center() : at);
    return !combo->hasFocus();
}

void addWays()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Leaving>("leaving");
    const QList<QPair<const char *, Way>> ways { { "shown", Way::Shown },
                                                 { "list", Way::List },
                                                 { "arrows", Way::Arrows },
                                                 { "typed", Way::Typed } };
    for (const auto &way : ways) {
        QTest::addRow("%s, Tab", way.first) << way.second << Leaving::Tab;
        QTest::addRow("%s, click", way.first) << way.second << Leaving::Click;
    }
}

const QString municipality = QStringLiteral("Муниципальное образование «Город Энск»");
const QString namesakeInvited = QStringLiteral("Орлова Анна Павловна");

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Leaving)

// Lists in which one text stands for several records: an owner of two premises, namesakes among
// persons and invited persons, one person's two ownerships of a flat, the owners of one premises.
// Whichever way the lower of them is chosen and the box left, it is the record written.
class TestLookupNamesakes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;

    static QStringList rows(const QString &statement) { return TestDb::rowTexts(statement); }

    PanelMeetingParticipants *openParticipants()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new PanelMeetingParticipants(window.get(), QString(), true, QString());
        layout->addWidget(panel);
        if (!showActive(window.get()) || !waitForSetUp(*panel))
            return nullptr;
        panel->meetingKey = QStringLiteral("97");
        panel->operateClearing(true);
        return panel;
    }

    // Registers the lower of the namesakes listed for type; the upper is registered already.
    void registerLowerNamesake(int type, const QString &name, const char *keyColumn)
    {
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        PanelMeetingParticipants *panel = openParticipants();
        QVERIFY(panel);
        panel->cmbType->select(QString::number(type));
        QPopComboBox *names = panel->cmbParticipant->cmbComboBox;
        const int upper = rowOfText(names, name);
        QVERIFY(upper >= 0);
        const int lower = lowestNamesake(names, upper);
        QVERIFY(lower > upper);
        const QString upperKey = names->model()->index(upper, 1).data().toString();
        const QString lowerKey = names->model()->index(lower, 1).data().toString();
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type, %1) VALUES (9790, 97, %2, "
                                    "%3)")
                         .arg(QLatin1String(keyColumn))
                         .arg(type)
                         .arg(upperKey));

        QVERIFY(bring(names, lower, way));
        QVERIFY(leave(names, leaving, panel->edComment->viewport()));
        QCOMPARE(names->currentCode(), lowerKey);
        if (panel->edReason->isEnabled())
            panel->edReason->setPlainText(QStringLiteral("Доклад"));
        DialogWatcher dialogs;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT %1 FROM vt_meeting_participants WHERE meeting_key "
                                     "= 97 AND participant_type = %2 AND %1 IN (%3, %4) ORDER "
                                     "BY participant_key")
                          .arg(QLatin1String(keyColumn))
                          .arg(type)
                          .arg(upperKey, lowerKey)),
                 (QStringList { upperKey, lowerKey }));
    }

private slots:
    void init() { TestDb::createMain(HouseShapes::sql(), true); }

    void cleanup()
    {
        window.reset();
        deleteTopLevelWidgets();
        QCOMPARE(transactionDepth(), 0);
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // The municipality owns two premises: registered for the first, it is registered for the
    // second too.
    void ownerOfTwoPremisesRegisteredForEach_data() { addWays(); }
    void ownerOfTwoPremisesRegisteredForEach()
    {
        TestDb::exec("DELETE FROM vt_meeting_participants WHERE participant_key IN (9707, 9708)");
        registerLowerNamesake(ParticipantType::OwnerPresent, municipality, "owner_key");
    }

    void invitedNamesakeRegistered_data() { addWays(); }
    void invitedNamesakeRegistered()
    {
        registerLowerNamesake(ParticipantType::Invited, namesakeInvited, "invited_key");
    }

    // The record list repeats the municipality's registration; the one chosen is the one
    // corrected, and passing through its owner's box keeps his premises.
    void registrationOfARepeatedTextCorrected_data() { addWays(); }
    void registrationOfARepeatedTextCorrected()
    {
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        PanelMeetingParticipants *panel = openParticipants();
        QVERIFY(panel);
        QPopComboBox *list = panel->cmbList;
        const int upper = rowOfText(list, QStringLiteral("присутствующий: ") + municipality);
        QVERIFY(upper >= 0);
        const int lower = lowestNamesake(list, upper);
        QVERIFY(lower > upper);
        const QString chosen = list->model()->index(lower, 1).data().toString();
        const QStringList before
            = rows("SELECT participant_key, owner_key, comment FROM vt_meeting_participants "
                   "WHERE meeting_key = 97 ORDER BY 1");

        QVERIFY(bring(list, lower, way));
        QVERIFY(leave(list, leaving, panel->edComment->viewport()));
        QCOMPARE(list->currentCode(), chosen);
        QPopComboBox *owner = panel->cmbParticipant->cmbComboBox;
        QCOMPARE(owner->currentCode(), chosen);
        owner->setFocus();
        QVERIFY(leave(owner, leaving, panel->edComment->viewport()));
        QCOMPARE(owner->currentCode(), chosen);
        panel->edComment->setPlainText(QStringLiteral("Доверенность главы"));
        DialogWatcher dialogs;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());

        QStringList expected = before;
        const int changed = before.indexOf(QStringLiteral("%1|%1|NULL").arg(chosen));
        QVERIFY(changed >= 0);
        expected[changed] = QStringLiteral("%1|%1|Доверенность главы").arg(chosen);
        QCOMPARE(rows("SELECT participant_key, owner_key, comment FROM vt_meeting_participants "
                      "WHERE meeting_key = 97 ORDER BY 1"),
                 expected);
    }

    void personNamesakeCorrected_data() { addWays(); }
    void personNamesakeCorrected()
    {
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        auto *persons = new DlgPersons(nullptr, QString(), QString(), false, QStringLiteral("np_"));
        QVERIFY(showActive(persons) && deferredStartDone(persons->panel));
        PanelPersons *panel = persons->panel;
        QPopComboBox *list = panel->cmbList;
        const int upper = rowOfText(list, QStringLiteral("Морозова Галина Степановна"));
        QVERIFY(upper >= 0);
        const int lower = lowestNamesake(list, upper);
        QVERIFY(lower > upper);
        const QString chosen = list->model()->index(lower, 1).data().toString();
        const QString statement = QStringLiteral(
            "SELECT Person_Key, Middle_Name, Birth_Date FROM np_Persons WHERE Second_Name = "
            "'Морозова' ORDER BY 1");
        const QStringList before = rows(statement);

        QVERIFY(bring(list, lower, way));
        QVERIFY(leave(list, leaving, panel->edMiddleName));
        QCOMPARE(list->currentCode(), chosen);
        panel->edMiddleName->setText(QStringLiteral("Сергеевна"));
        DialogWatcher dialogs;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());

        QStringList expected = before;
        for (QString &row : expected) {
            if (row.section(QLatin1Char('|'), 0, 0) == chosen)
                row.replace(QStringLiteral("|Степановна|"), QStringLiteral("|Сергеевна|"));
        }
        QVERIFY(expected != before);
        QCOMPARE(rows(statement), expected);
    }

    void invitedNamesakeCorrected_data() { addWays(); }
    void invitedNamesakeCorrected()
    {
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        auto *inviteds = new DlgInviteds(nullptr, QString(), false);
        QVERIFY(showActive(inviteds) && deferredStartDone(inviteds->panel));
        PanelInviteds *panel = inviteds->panel;
        QPopComboBox *list = panel->cmbList;
        const int upper = rowOfText(list, namesakeInvited);
        QVERIFY(upper >= 0);
        const int lower = lowestNamesake(list, upper);
        QVERIFY(lower > upper);
        const QString chosen = list->model()->index(lower, 1).data().toString();
        const QString upperKey = list->model()->index(upper, 1).data().toString();

        QVERIFY(bring(list, lower, way));
        QVERIFY(leave(list, leaving, panel->edDocument->viewport()));
        QCOMPARE(list->currentCode(), chosen);
        panel->edDocument->setPlainText(QStringLiteral("Паспорт 45 01 123456"));
        DialogWatcher dialogs;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT invited_key, document FROM vt_inviteds WHERE "
                                     "invited_key IN (%1, %2) ORDER BY invited_key <> %1")
                          .arg(upperKey, chosen)),
                 (QStringList { upperKey + "|NULL", chosen + "|Паспорт 45 01 123456" }));
    }

    // Смирнов holds two ownerships of flat 8, listed alike: his representative is tied to the
    // one chosen.
    void representativeOfTwoOwnershipsOfAFlat_data() { addWays(); }
    void representativeOfTwoOwnershipsOfAFlat()
    {
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        auto *inviteds = new DlgInviteds(nullptr, QString(), false);
        QVERIFY(showActive(inviteds) && deferredStartDone(inviteds->panel));
        PanelInviteds *panel = inviteds->panel;
        panel->cmbList->select(QStringLiteral("9703"));
        QPopComboBox *owners = panel->cmbOwner->cmbComboBox;
        const int upper = rowOfText(
            owners,
            QStringLiteral("Смирнов Алексей Викторович (г. Энск, ул. Речная, д. 9, кв. 8)"));
        QVERIFY(upper >= 0);
        const int lower = lowestNamesake(owners, upper);
        QVERIFY(lower > upper);
        const QString chosen = owners->model()->index(lower, 1).data().toString();

        QVERIFY(bring(owners, lower, way));
        QVERIFY(leave(owners, leaving, panel->edComment->viewport()));
        QCOMPARE(owners->currentCode(), chosen);
        DialogWatcher dialogs;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(rows("SELECT owner_key FROM vt_inviteds WHERE invited_key = 9703"),
                 QStringList { chosen });
    }

    // A premises typed anew names its first owner, whose name the window then shows.
    void sharedPremisesTypedAnewOpensItsFirstOwner()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new PanelOwnerVoiting(window.get(), QStringLiteral("97"), QString());
        layout->addWidget(panel);
        QVERIFY(showActive(window.get()));
        QPopComboBox *premises = panel->cmbAccountCode;
        const int first = rowOfText(premises, QStringLiteral("2"));
        QVERIFY(first >= 0);
        QCOMPARE(premises->itemText(first + 1), QStringLiteral("2"));
        QVERIFY(bring(premises, rowOfText(premises, QStringLiteral("1")), Way::Shown));
        premises->lineEdit()->selectAll();
        typeText(premises->lineEdit(), QStringLiteral("2"));
        QVERIFY(leave(premises, Leaving::Tab, nullptr));
        QCOMPARE(premises->currentIndex(), first);
        QCOMPARE(panel->cmbPersonCode->currentIndex(), first);
        QCOMPARE(panel->cmbPersonCode->currentText(), panel->cmbPersonCode->itemText(first));
    }

    // The premises box lists a premises once for each of its owners: the owner chosen keeps
    // the ballot when the box is left, and his are the votes saved.
    void ownerOfSharedPremisesVotes_data()
    {
        QTest::addColumn<QString>("flat");
        QTest::addColumn<int>("nth"); // which of the premises' owners is chosen
        QTest::addColumn<Way>("way");
        QTest::addColumn<Leaving>("leaving");
        const QList<QPair<const char *, Way>> ways { { "shown", Way::Shown },
                                                     { "list", Way::List },
                                                     { "arrows", Way::Arrows },
                                                     { "typed", Way::Typed } };
        const struct
        {
            const char *premises;
            const char *flat;
            int nth;
        } owners[] { { "2 owners", "2", 2 }, { "3 owners", "3", 2 }, { "3 owners", "3", 3 } };
        for (const auto &premises : owners) {
            for (const auto &way : ways) {
                for (const Leaving leaving : { Leaving::Tab, Leaving::Click }) {
                    QTest::addRow("%s, owner %d, %s, %s", premises.premises, premises.nth,
                                  way.first, leaving == Leaving::Tab ? "Tab" : "click")
                        << QString::fromLatin1(premises.flat) << premises.nth << way.second
                        << leaving;
                }
            }
        }
    }
    void ownerOfSharedPremisesVotes()
    {
        QFETCH(QString, flat);
        QFETCH(int, nth);
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new PanelOwnerVoiting(window.get(), QStringLiteral("97"), QString());
        layout->addWidget(panel);
        QVERIFY(showActive(window.get()));
        QPopComboBox *premises = panel->cmbAccountCode;
        const int first = rowOfText(premises, flat);
        QVERIFY(first >= 0);
        const int lower = first + nth - 1;
        QCOMPARE(premises->itemText(lower), premises->itemText(first));
        const QString chosen = panel->cmbPersonCode->model()->index(lower, 1).data().toString();

        QVERIFY(bring(premises, lower, way));
        QSumTableWidget *table = panel->sumTable;
        QVERIFY(leave(premises, leaving, table->viewport(),
                      table->visualItemRect(table->item(0, 0)).center()));
        QCOMPARE(panel->cmbPersonCode->currentCode(), chosen);
        QCOMPARE(premises->currentIndex(), lower);
        table->item(0, PanelOwnerVoiting::FirstVoteColumn)->setCheckState(Qt::Checked);
        DialogWatcher dialogs;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(rows("SELECT participant_key, item_key, vote_value FROM vt_votes V WHERE "
                      "item_key = 9701"),
                 QStringList { chosen + "|9701|30016" });
    }
};

QTEST_MAIN(TestLookupNamesakes)
#include "tst_lookupnamesakes.moc"
