#include "QGUIExtenderGui.h"
#include "dlginviteds.h"
#include "dlgpersons.h"
#include "houseshapes.h"
#include "meetingcodes.h"
#include "panelinviteds.h"
#include "panelmeetingparticipants.h"
#include "panelownervoiting.h"
#include "panelpersons.h"
#include "paneltenants.h"
#include "qmodmainwindow.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qreferencepanel.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"
#include "transactions.h"

#include <QMap>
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
    ListKeys, // the list opened, walked and closed by the keyboard, Enter choosing
    Arrows, // the row above shown, the down arrow
    Typed, // its text typed anew over it
    Anew, // its text typed into the box without a row: a text of one row only
};

enum class Leaving { Tab, Enter, Click };

int rowOfText(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Whether a line of a list shows name: the name alone, or followed by what tells its row apart
// from others of the name, in parentheses.
bool showsName(const QString &line, const QString &name)
{
    return line == name || line.startsWith(name + QStringLiteral(" ("));
}

// The uppermost row showing a name and the lowest of the rows showing it too, with their
// codes: the lower is the one leaving the box must not give up for the upper.
struct Namesakes
{
    Namesakes(const QAbstractPopComboBox *combo, const QString &name)
    {
        for (int row = 0; row < combo->count(); ++row) {
            if (!showsName(combo->itemText(row), name))
                continue;
            if (upper < 0)
                upper = row;
            lower = row;
        }
        upperCode = combo->model()->index(upper, 1).data().toString();
        lowerCode = combo->model()->index(lower, 1).data().toString();
    }

    bool found() const { return upper >= 0 && lower > upper; }

    int upper = -1;
    int lower = -1;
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
    case Way::ListKeys:
        combo->setFocus();
        if (!chooseFromList(combo, row,
                            way == Way::List ? ListChoice::Mouse : ListChoice::Keyboard))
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
    case Way::Anew: {
        const QString text = combo->itemText(row);
        combo->setCurrentIndex(-1);
        combo->setFocus();
        typeText(combo->lineEdit(), text);
        // The text is resolved when the box is left.
        return combo->hasFocus();
    }
    }
    return combo->hasFocus() && combo->currentIndex() == row;
}

// Leaves the box by Tab, by Enter or by a click on target at a point of it (its middle when
// none); true when the focus has left the box.
bool leave(QAbstractPopComboBox *combo, Leaving how, QWidget *target, QPoint at = QPoint())
{
    if (how == Leaving::Tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else if (how == Leaving::Enter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                          at.isNull() ? target->rect().center() : at);
    return !combo->hasFocus();
}

// Every way of choosing by every way of leaving, each row's name beginning with prefix and its
// values with those lead gives; typed into a box without a row too where the text is one row's.
void addWays(const QString &prefix = QString(),
             const std::function<void(QTestData &)> &lead = nullptr, bool anew = false)
{
    QList<QPair<const char *, Way>> ways { { "shown", Way::Shown },
                                           { "list", Way::List },
                                           { "list by keys", Way::ListKeys },
                                           { "arrows", Way::Arrows },
                                           { "typed", Way::Typed } };
    if (anew)
        ways.append({ "anew", Way::Anew });
    const QList<QPair<const char *, Leaving>> leavings { { "Tab", Leaving::Tab },
                                                         { "Enter", Leaving::Enter },
                                                         { "click", Leaving::Click } };
    for (const auto &way : ways) {
        for (const auto &leaving : leavings) {
            QTestData &row
                = QTest::addRow("%s%s, %s", qPrintable(prefix), way.first, leaving.first);
            if (lead)
                lead(row);
            row << way.second << leaving.second;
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

    // A panel shown in a window of the program's kind, where Enter moves on as Tab does.
    template<class Panel, class... Arguments> Panel *openPanel(Arguments... arguments)
    {
        auto *host = new QModMainWindow(nullptr, 800, 600);
        window.reset(host);
        auto *panel = new Panel(host, arguments...);
        host->setCentralWidget(panel);
        if (!showActive(host))
            return nullptr;
        installFilterOnChildren(host, host);
        return panel;
    }

    PanelMeetingParticipants *openParticipants()
    {
        auto *panel = openPanel<PanelMeetingParticipants>(QString(), true, QString());
        if (!panel || !waitForSetUp(*panel))
            return nullptr;
        // The fields made once the tab stands hear the keys too.
        installFilterOnChildren(window.get(), window.get());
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
    void ownerOfTwoPremisesRegisteredForEach_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Leaving>("leaving");
        // Each premises' line is its own: typed whole, it chooses its row.
        addWays(QString(), nullptr, true);
    }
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

    // The premises box lists a premises once for each of its owners, the owners' box two
    // namesakes: whichever box the ballot is chosen in, by its number too, the owner chosen keeps
    // the ballot when the box is left and the table clicked, and his are the votes saved.
    void ownerOfSharedPremisesVotes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("flat");
        QTest::addColumn<int>("nth"); // which of the premises' owners is chosen
        QTest::addColumn<Way>("way");
        QTest::addColumn<Leaving>("leaving");
        const QList<QPair<QString, int>> owners { { "2", 2 }, { "3", 2 }, { "3", 3 }, { "7", 1 } };
        for (const QString box : { "cmbBulletinCode", "cmbAccountCode", "cmbPersonCode" }) {
            for (const auto &owner : owners) {
                // A ballot's number, an owner's line, is typed as the paper gives it.
                const bool ownText = box != QLatin1String("cmbAccountCode");
                addWays(
                    QStringLiteral("%1, flat %2, owner %3, ")
                        .arg(box, owner.first)
                        .arg(owner.second),
                    [box, owner](QTestData &row) { row << box << owner.first << owner.second; },
                    ownText);
            }
        }
    }
    void ownerOfSharedPremisesVotes()
    {
        QFETCH(QString, box);
        QFETCH(QString, flat);
        QFETCH(int, nth);
        QFETCH(Way, way);
        auto *panel = openPanel<PanelOwnerVoiting>(QStringLiteral("97"), QString());
        QVERIFY(panel);
        auto *combo = panel->findChild<QPopComboBox *>(box);
        QVERIFY(combo);
        const int chosen = Namesakes(panel->cmbAccountCode, flat).upper + nth - 1;
        QCOMPARE(panel->cmbAccountCode->itemText(chosen), flat);
        const QString owner = panel->cmbPersonCode->model()->index(chosen, 1).data().toString();

        QFETCH(Leaving, leaving);
        QSumTableWidget *table = panel->sumTable;
        QVERIFY(bring(combo, chosen, way));
        // The question of the ballot open, or the empty table when none is open yet.
        const QPoint question = table->item(0, 0)
            ? table->visualItemRect(table->item(0, 0)).center()
            : table->viewport()->rect().center();
        QVERIFY(leave(combo, leaving, table->viewport(), question));
        QCOMPARE(combo->currentIndex(), chosen);
        // Whichever box holds the focus now is left for the table.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(0, 0)).center());
        QCOMPARE(panel->cmbPersonCode->currentCode(), owner);
        QCOMPARE(panel->cmbBulletinCode->currentIndex(), chosen);
        QCOMPARE(panel->cmbAccountCode->currentIndex(), chosen);
        table->item(0, PanelOwnerVoiting::FirstVoteColumn)->setCheckState(Qt::Checked);
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows("SELECT participant_key, item_key, vote_value FROM vt_votes WHERE item_key "
                      "= 9701"),
                 QStringList { owner + "|9701|30016" });
    }

    // Every list of owners or persons tells apart the rows that share a name before one is
    // chosen: the municipality's two premises, the namesakes of two flats by their premises, a
    // father and his son of one flat by their birth dates. Each line of a name is its own, and
    // it names the row's premises or birth date.
    void everyListTellsItsRowsApart_data()
    {
        QTest::addColumn<QString>("list");
        for (const char *list :
             { "participant card", "individual voting", "participants", "participants table",
               "owners window", "owners table", "persons", "representatives" })
            QTest::newRow(list) << QString::fromLatin1(list);
    }
    void everyListTellsItsRowsApart()
    {
        QFETCH(QString, list);
        TestDb::exec("INSERT INTO accounts (account_code, house_code, building, flat, room, "
                     "flat_code) VALUES (9709, 97, NULL, '9', NULL, 9)");
        TestDb::exec("INSERT INTO persons (person_code, person_name, account_code, "
                     "ownership_code, birth_date) VALUES (9711, 'Соколов Пётр Иванович', 9709, "
                     "1310, '1950-02-03'), (9712, 'Соколов Пётр Иванович', 9709, 1310, "
                     "'1979-08-09')");
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (9713, 9711, 9709, 0, 70, 1, 2), "
                     "(9714, 9712, 9709, 0, 70, 1, 2)");
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (9713, 97, 30012, 9713), (9714, 97, "
                     "30012, 9714)");
        // Namesakes of no known birth date in two rooms of the communal flat 10.
        TestDb::exec("INSERT INTO accounts (account_code, house_code, building, flat, room, "
                     "flat_code) VALUES (9715, 97, NULL, '10', '1', 10), (9716, 97, NULL, '10', "
                     "'2', 10)");
        TestDb::exec("INSERT INTO persons (person_code, person_name, account_code, "
                     "ownership_code) VALUES (9715, 'Лебедев Олег Петрович', 9715, 1310), (9716, "
                     "'Лебедев Олег Петрович', 9716, 1310)");
        TestDb::exec("INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
                     "share_numerator, share_denominator) VALUES (9715, 9715, 9715, 0, 15, 1, 1), "
                     "(9716, 9716, 9716, 0, 18, 1, 1)");
        TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key) VALUES (9715, 97, 30012, 9715), (9716, 97, "
                     "30012, 9716)");
        // What the line of each row must name, by the row's key: the owners' and the
        // participants' keys are the ownerships'.
        using Lines = QMap<QString, QString>;
        const Lines ownersLines { { "9707", "кв. 4" },
                                  { "9708", "кв. 5" },
                                  { "9709", "кв. 6" },
                                  { "9710", "кв. 7" },
                                  { "9713", "03.02.1950, кв. 9" },
                                  { "9714", "09.08.1979, кв. 9" },
                                  { "9715", "кв. 10, комн. 1" },
                                  { "9716", "кв. 10, комн. 2" } };
        // Where the premises stand in the lines already, namesakes of one flat are told apart.
        const Lines birthDates { { "9713", "03.02.1950" }, { "9714", "09.08.1979" } };
        Lines expected = ownersLines;
        const QAbstractItemModel *model = nullptr;
        int column = PopNameColumn;
        if (list == QLatin1String("participant card")) {
            PanelMeetingParticipants *panel = openParticipants();
            QVERIFY(panel);
            panel->cmbType->select(QString::number(ParticipantType::OwnerPresent));
            model = panel->cmbParticipant->cmbComboBox->model();
        } else if (list == QLatin1String("individual voting")) {
            auto *panel = openPanel<PanelOwnerVoiting>(QStringLiteral("97"), QString());
            QVERIFY(panel);
            model = panel->cmbPersonCode->model();
        } else if (list.startsWith(QLatin1String("participants"))) {
            PanelMeetingParticipants *panel = openParticipants();
            QVERIFY(panel);
            model = panel->cmbList->model();
            if (list.endsWith(QLatin1String("table")))
                column = 3;
        } else if (list.startsWith(QLatin1String("owners"))) {
            auto *panel = openPanel<PanelTenants>(QString(), false);
            QVERIFY(panel && QTest::qWaitFor([panel] { return panel->actDelete != nullptr; }));
            panel->cmbHouseCode->select(QStringLiteral("97"));
            model = panel->cmbList->model();
            expected = birthDates;
            if (list.endsWith(QLatin1String("table")))
                column = 2;
        } else if (list == QLatin1String("persons")) {
            auto *persons
                = new DlgPersons(nullptr, QString(), QString(), false, QStringLiteral("np_"));
            QVERIFY(showActive(persons) && deferredStartDone(persons->panel));
            model = persons->panel->cmbList->model();
            expected = { { "9701", "12.03.1958" }, { "9702", "01.06.1975" } };
        } else {
            auto *inviteds = new DlgInviteds(nullptr, QString(), false);
            QVERIFY(showActive(inviteds) && deferredStartDone(inviteds->panel));
            model = inviteds->panel->cmbOwner->cmbComboBox->model();
            expected = birthDates;
        }
        QVERIFY(model);
        Lines lines;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString key = model->index(row, PopCodeColumn).data().toString();
            if (expected.contains(key))
                lines.insert(key, model->index(row, column).data().toString());
        }
        QCOMPARE(lines.keys(), expected.keys());
        QStringList distinct = lines.values();
        distinct.removeDuplicates();
        QCOMPARE(distinct.size(), lines.size());
        for (auto line = lines.cbegin(); line != lines.cend(); ++line)
            QVERIFY2(line.value().endsWith(QStringLiteral(" (%1)").arg(expected.value(line.key()))),
                     qPrintable(line.value()));
    }

    // A father and his son of one name own a flat together: whichever of them is chosen in the
    // owners' window, with their birth dates shown or not, his own ownership is the one opened
    // and corrected, and each keeps his.
    void namesakesOfOneFlatKeepTheirOwnerships_data()
    {
        QTest::addColumn<bool>("birthDates");
        QTest::addColumn<int>("nth"); // which of the two is chosen
        QTest::addColumn<Way>("way");
        QTest::addColumn<Leaving>("leaving");
        for (const bool birthDates : { true, false }) {
            for (const int nth : { 1, 2 }) {
                // Told apart by their birth dates, each is chosen by his line typed whole.
                addWays(
                    QStringLiteral("%1, %2, ")
                        .arg(birthDates ? "birth dates" : "no birth dates",
                             nth == 1 ? "first" : "second"),
                    [birthDates, nth](QTestData &row) { row << birthDates << nth; }, birthDates);
            }
        }
    }
    void namesakesOfOneFlatKeepTheirOwnerships()
    {
        QFETCH(bool, birthDates);
        QFETCH(int, nth);
        QFETCH(Way, way);
        TestDb::exec(QStringLiteral(
            "INSERT INTO accounts (account_code, house_code, building, flat, room, flat_code) "
            "VALUES (9709, 97, NULL, '9', NULL, 9)"));
        const QString name = QStringLiteral("'Соколов Пётр Иванович'");
        TestDb::exec(QStringLiteral("INSERT INTO persons (person_code, person_name, account_code, "
                                    "ownership_code, birth_date) VALUES (9711, %1, 9709, 1310, "
                                    "%2), (9712, %1, 9709, 1310, %3)")
                         .arg(name, birthDates ? "'1950-02-03'" : "NULL",
                              birthDates ? "'1979-08-09'" : "NULL"));
        TestDb::exec(QStringLiteral(
            "INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, "
            "share_numerator, share_denominator, ownership_date, ownership_document) VALUES "
            "(9713, 9711, 9709, 0, 70, 1, 2, '2010-05-05', 'Свидетельство 1'), (9714, 9712, 9709, "
            "0, 70, 1, 2, '2012-06-06', 'Свидетельство 2')"));
        auto *panel = openPanel<PanelTenants>(QString(), false);
        QVERIFY(panel && deferredStartDone(panel));
        panel->cmbHouseCode->select(QStringLiteral("97"));
        panel->cmbAccountCode->select(QStringLiteral("9709"));
        QPopComboBox *persons = panel->cmbPersonCode;
        QCOMPARE(persons->count(), 2);
        const int chosen = nth - 1;
        const QString person = persons->model()->index(chosen, 1).data().toString();
        const QString ownership = person == QLatin1String("9711") ? "9713" : "9714";
        const QString statement = QStringLiteral(
            "SELECT owner_key, person_code, ownership_document, comment FROM vt_owners WHERE "
            "account_code = 9709 ORDER BY 1");
        QStringList expected = rows(statement);
        for (QString &row : expected) {
            if (row.startsWith(ownership))
                row.replace(QStringLiteral("|NULL"), QStringLiteral("|Исправлено"));
        }

        QFETCH(Leaving, leaving);
        QVERIFY(bring(persons, chosen, way));
        QVERIFY(leave(persons, leaving, panel->edComment->viewport()));
        QCOMPARE(persons->currentCode(), person);
        QCOMPARE(panel->cmbList->currentCode(), ownership);
        panel->edComment->setPlainText(QStringLiteral("Исправлено"));
        QCOMPARE(saveAnswers(panel->pbOk), QStringList());
        QCOMPARE(rows(statement), expected);
    }
};

QTEST_MAIN(TestLookupNamesakes)
#include "tst_lookupnamesakes.moc"
