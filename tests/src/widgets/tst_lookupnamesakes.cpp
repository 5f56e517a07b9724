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
#include "qreferencepanel.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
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

int rowOfText(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The uppermost row showing a text and the lowest of the rows showing it too, with their
// codes: the lower is the one leaving the box must not give up for the upper.
struct Namesakes
{
    Namesakes(const QAbstractPopComboBox *combo, const QString &text)
        : upper(rowOfText(combo, text))
        , lower(upper)
    {
        for (int row = upper + 1; upper >= 0 && row < combo->count(); ++row) {
            if (combo->itemText(row) == text)
                lower = row;
        }
        upperCode = combo->model()->index(upper, 1).data().toString();
        lowerCode = combo->model()->index(lower, 1).data().toString();
    }

    bool found() const { return upper >= 0 && lower > upper; }

    int upper;
    int lower;
    QString upperCode;
    QString lowerCode;
};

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

// Every way of choosing by every way of leaving, each row's name beginning with prefix and its
// values with those lead gives.
void addWays(const QString &prefix = QString(),
             const std::function<void(QTestData &)> &lead = nullptr)
{
    const QList<QPair<const char *, Way>> ways { { "shown", Way::Shown },
                                                 { "list", Way::List },
                                                 { "arrows", Way::Arrows },
                                                 { "typed", Way::Typed } };
    for (const auto &way : ways) {
        for (const Leaving leaving : { Leaving::Tab, Leaving::Click }) {
            QTestData &row = QTest::addRow("%s%s, %s", qPrintable(prefix), way.first,
                                           leaving == Leaving::Tab ? "Tab" : "click");
            if (lead)
                lead(row);
            row << way.second << leaving;
        }
    }
}

void addWayColumns()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Leaving>("leaving");
    addWays();
}

// Presses a panel's Ok: the titles of the message boxes it showed.
QStringList saveAnswers(QPushButton *ok)
{
    DialogWatcher dialogs;
    QTest::mouseClick(ok, Qt::LeftButton);
    dialogs.poll();
    return dialogs.titles();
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

    // Brings the box to row the way the test row says and leaves it as it says, a click going
    // to target at a point of it; the box must keep the row's code.
    static void chooseAndLeave(QAbstractPopComboBox *combo, int row, QWidget *target,
                               QPoint at = QPoint())
    {
        QFETCH(Way, way);
        QFETCH(Leaving, leaving);
        const QString code = combo->model()->index(row, 1).data().toString();
        QVERIFY(bring(combo, row, way));
        QVERIFY(leave(combo, leaving, target, at));
        QCOMPARE(combo->currentCode(), code);
    }

    // A panel shown in a window of its own.
    template<class Panel, class... Arguments> Panel *openPanel(Arguments... arguments)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new Panel(window.get(), arguments...);
        layout->addWidget(panel);
        return showActive(window.get()) ? panel : nullptr;
    }

    PanelMeetingParticipants *openParticipants()
    {
        auto *panel = openPanel<PanelMeetingParticipants>(QString(), true, QString());
        if (!panel || !waitForSetUp(*panel))
            return nullptr;
        panel->meetingKey = QStringLiteral("97");
        panel->operateClearing(true);
        return panel;
    }

    // Registers the lower of the namesakes listed for type; the upper is registered already.
    void registerLowerNamesake(int type, const QString &name, const char *keyColumn)
    {
        PanelMeetingParticipants *panel = openParticipants();
        QVERIFY(panel);
        panel->cmbType->select(QString::number(type));
        QPopComboBox *names = panel->cmbParticipant->cmbComboBox;
        const Namesakes listed(names, name);
        QVERIFY(listed.found());
        TestDb::exec(QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, "
                                    "meeting_key, participant_type, %1) VALUES (9790, 97, %2, "
                                    "%3)")
                         .arg(QLatin1String(keyColumn))
                         .arg(type)
                         .arg(listed.upperCode));

        chooseAndLeave(names, listed.lower, panel->edComment->viewport());
        if (QTest::currentTestFailed())
            return;
        if (panel->edReason->isEnabled())
            panel->edReason->setPlainText(QStringLiteral("Доклад"));
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT %1 FROM vt_meeting_participants WHERE meeting_key "
                                     "= 97 AND participant_type = %2 AND %1 IN (%3, %4) ORDER "
                                     "BY participant_key")
                          .arg(QLatin1String(keyColumn))
                          .arg(type)
                          .arg(listed.upperCode, listed.lowerCode)),
                 (QStringList { listed.upperCode, listed.lowerCode }));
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
    void ownerOfTwoPremisesRegisteredForEach_data() { addWayColumns(); }
    void ownerOfTwoPremisesRegisteredForEach()
    {
        TestDb::exec("DELETE FROM vt_meeting_participants WHERE participant_key IN (9707, 9708)");
        registerLowerNamesake(ParticipantType::OwnerPresent, municipality, "owner_key");
    }

    void invitedNamesakeRegistered_data() { addWayColumns(); }
    void invitedNamesakeRegistered()
    {
        registerLowerNamesake(ParticipantType::Invited, namesakeInvited, "invited_key");
    }

    // The record list repeats the municipality's registration; the one chosen is the one
    // corrected, and passing through its owner's box keeps his premises.
    void registrationOfARepeatedTextCorrected_data() { addWayColumns(); }
    void registrationOfARepeatedTextCorrected()
    {
        QFETCH(Leaving, leaving);
        PanelMeetingParticipants *panel = openParticipants();
        QVERIFY(panel);
        const Namesakes listed(panel->cmbList, QStringLiteral("присутствующий: ") + municipality);
        QVERIFY(listed.found());
        const QString statement = QStringLiteral(
            "SELECT participant_key, owner_key, comment FROM vt_meeting_participants WHERE "
            "meeting_key = 97 ORDER BY 1");
        QStringList expected = rows(statement);
        const int changed = expected.indexOf(QStringLiteral("%1|%1|NULL").arg(listed.lowerCode));
        QVERIFY(changed >= 0);
        expected[changed] = QStringLiteral("%1|%1|Доверенность главы").arg(listed.lowerCode);

        chooseAndLeave(panel->cmbList, listed.lower, panel->edComment->viewport());
        if (QTest::currentTestFailed())
            return;
        QPopComboBox *owner = panel->cmbParticipant->cmbComboBox;
        QCOMPARE(owner->currentCode(), listed.lowerCode);
        owner->setFocus();
        QVERIFY(leave(owner, leaving, panel->edComment->viewport()));
        QCOMPARE(owner->currentCode(), listed.lowerCode);
        panel->edComment->setPlainText(QStringLiteral("Доверенность главы"));
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows(statement), expected);
    }

    // A correction to one of two namesakes, in the reference books of natural persons and of
    // invited persons, is written into the one chosen.
    void namesakeCorrected_data()
    {
        QTest::addColumn<bool>("invited");
        QTest::addColumn<Way>("way");
        QTest::addColumn<Leaving>("leaving");
        addWays(QStringLiteral("person, "), [](QTestData &row) { row << false; });
        addWays(QStringLiteral("invited, "), [](QTestData &row) { row << true; });
    }
    void namesakeCorrected()
    {
        QFETCH(bool, invited);
        QReferencePanel *panel = nullptr;
        QWidget *field = nullptr;
        std::function<void()> correct;
        QString statement;
        QString name;
        if (invited) {
            auto *inviteds = new DlgInviteds(nullptr, QString(), false);
            panel = inviteds->panel;
            field = inviteds->panel->edDocument->viewport();
            correct = [inviteds] {
                inviteds->panel->edDocument->setPlainText(QStringLiteral("Паспорт"));
            };
            statement = QStringLiteral("SELECT invited_key, document FROM vt_inviteds WHERE "
                                       "invited_name = '%1' ORDER BY 1")
                            .arg(namesakeInvited);
            name = namesakeInvited;
        } else {
            auto *persons
                = new DlgPersons(nullptr, QString(), QString(), false, QStringLiteral("np_"));
            panel = persons->panel;
            field = persons->panel->edMiddleName;
            correct
                = [persons] { persons->panel->edMiddleName->setText(QStringLiteral("Сергеевна")); };
            statement = QStringLiteral("SELECT Person_Key, Middle_Name FROM np_Persons WHERE "
                                       "Second_Name = 'Морозова' ORDER BY 1");
            name = QStringLiteral("Морозова Галина Степановна");
        }
        QVERIFY(showActive(panel->window()) && deferredStartDone(panel));
        const Namesakes listed(panel->cmbList, name);
        QVERIFY(listed.found());
        QStringList expected = rows(statement);
        for (QString &row : expected) {
            if (row.section(QLatin1Char('|'), 0, 0) == listed.lowerCode)
                row = listed.lowerCode + (invited ? "|Паспорт" : "|Сергеевна");
        }

        chooseAndLeave(panel->cmbList, listed.lower, field);
        if (QTest::currentTestFailed())
            return;
        correct();
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows(statement), expected);
    }

    // Смирнов holds two ownerships of flat 8, listed alike: his representative is tied to the
    // one chosen.
    void representativeOfTwoOwnershipsOfAFlat_data() { addWayColumns(); }
    void representativeOfTwoOwnershipsOfAFlat()
    {
        auto *inviteds = new DlgInviteds(nullptr, QString(), false);
        QVERIFY(showActive(inviteds) && deferredStartDone(inviteds->panel));
        PanelInviteds *panel = inviteds->panel;
        panel->cmbList->select(QStringLiteral("9703"));
        QPopComboBox *owners = panel->cmbOwner->cmbComboBox;
        const Namesakes listed(
            owners,
            QStringLiteral("Смирнов Алексей Викторович (г. Энск, ул. Речная, д. 9, кв. 8)"));
        QVERIFY(listed.found());

        chooseAndLeave(owners, listed.lower, panel->edComment->viewport());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows("SELECT owner_key FROM vt_inviteds WHERE invited_key = 9703"),
                 QStringList { listed.lowerCode });
    }

    // A premises typed anew names its first owner, whose name the window then shows.
    void sharedPremisesTypedAnewOpensItsFirstOwner()
    {
        auto *panel = openPanel<PanelOwnerVoiting>(QStringLiteral("97"), QString());
        QVERIFY(panel);
        QPopComboBox *premises = panel->cmbAccountCode;
        const Namesakes listed(premises, QStringLiteral("2"));
        QVERIFY(listed.found());
        QVERIFY(bring(premises, rowOfText(premises, QStringLiteral("1")), Way::Shown));
        premises->lineEdit()->selectAll();
        typeText(premises->lineEdit(), QStringLiteral("2"));
        QVERIFY(leave(premises, Leaving::Tab, nullptr));
        QCOMPARE(premises->currentIndex(), listed.upper);
        QCOMPARE(panel->cmbPersonCode->currentIndex(), listed.upper);
        QCOMPARE(panel->cmbPersonCode->currentText(), panel->cmbPersonCode->itemText(listed.upper));
    }

    // The premises box lists a premises once for each of its owners: the owner chosen keeps
    // the ballot when the box is left, and his are the votes saved.
    void ownerOfSharedPremisesVotes_data()
    {
        QTest::addColumn<QString>("flat");
        QTest::addColumn<int>("nth"); // which of the premises' owners is chosen
        QTest::addColumn<Way>("way");
        QTest::addColumn<Leaving>("leaving");
        for (const auto &owner :
             { qMakePair(QStringLiteral("2"), 2), qMakePair(QStringLiteral("3"), 2),
               qMakePair(QStringLiteral("3"), 3) }) {
            addWays(QStringLiteral("flat %1, owner %2, ").arg(owner.first).arg(owner.second),
                    [owner](QTestData &row) { row << owner.first << owner.second; });
        }
    }
    void ownerOfSharedPremisesVotes()
    {
        QFETCH(QString, flat);
        QFETCH(int, nth);
        auto *panel = openPanel<PanelOwnerVoiting>(QStringLiteral("97"), QString());
        QVERIFY(panel);
        QPopComboBox *premises = panel->cmbAccountCode;
        const int chosen = Namesakes(premises, flat).upper + nth - 1;
        QCOMPARE(premises->itemText(chosen), flat);
        const QString owner = panel->cmbPersonCode->model()->index(chosen, 1).data().toString();

        QSumTableWidget *table = panel->sumTable;
        chooseAndLeave(premises, chosen, table->viewport(),
                       table->visualItemRect(table->item(0, 0)).center());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(panel->cmbPersonCode->currentCode(), owner);
        table->item(0, PanelOwnerVoiting::FirstVoteColumn)->setCheckState(Qt::Checked);
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows("SELECT participant_key, item_key, vote_value FROM vt_votes WHERE item_key "
                      "= 9701"),
                 QStringList { owner + "|9701|30016" });
    }
};

QTEST_MAIN(TestLookupNamesakes)
#include "tst_lookupnamesakes.moc"
