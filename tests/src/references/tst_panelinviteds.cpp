/*
 * Drives the window that keeps the persons invited to meetings and checks the rows, message boxes
 * and form state it leaves behind. Most tests begin with open(), which builds a fresh database
 * from SQL and only then shows the window, because the panel fills its lists from that database.
 * The tests then act on the panel's widgets and read the table back through inviteds(), so a check
 * covers the stored row and not just the form. A DialogWatcher has to stand before the click or
 * call that raises a box, and its answer is set beforehand too. The shared window pointer clears
 * itself when the window is deleted, and cleanup() removes what is still open.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "dlginviteds.h"
#include "dlgtenants.h"
#include "mainwindow.h"
#include "ownersfixture.h"
#include "panelinviteds.h"
#include "paneltenants.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace OwnersFixture;

namespace {

// Owners 3 (Сидоров Иван, flat 10 of house 1) and 7 (Белов Андрей, flat 5 room 1 of house 2);
// owner 9 is archived and never offered.
QString ownersSql()
{
    // The rows continue the statement begun by ownersInsert() and end with a semicolon, so open()
    // can append further statements. Owner 9 carries 1 in the seventh place where the others carry
    // 0, and that mark keeps it out of the lists.
    return ownersInsert()
        + QStringLiteral("(3, 4, 102, '2015-05-05', 'Д', NULL, 0, 50, 1, 2, 0, 0), "
                         "(7, 21, 201, '2015-05-05', 'Д', NULL, 0, 30.25, 1, 1, 0, 0), "
                         "(9, 5, 102, '2015-05-05', 'Д', NULL, 1, 50, 1, 2, 0, 0);");
}

QStringList inviteds()
{
    // A row comes back as one text with its fields joined by "|" and a missing value written as
    // NULL, for example "5|Орлов|NULL|NULL|NULL|NULL". Ordering by the key lets tests compare the
    // whole list, so an extra or lost row fails them as well.
    return TestDb::rowTexts(QStringLiteral(
        "SELECT invited_key, invited_name, delegate_name, document, owner_key, comment FROM "
        "vt_inviteds ORDER BY 1"));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test named before that ending. Helpers such as open() therefore stay outside the slots
// section.
class TestPanelInviteds : public QObject
{
    Q_OBJECT

private:
    // The window deletes itself on close, so a guarded pointer is needed: it turns null then, and
    // tests wait for that to see that a picker has closed.
    QPointer<DlgInviteds> window;

    // A shown window on the owners above and the invited persons of extraSql.
    bool open(bool pickerMode, const QString &extraSql = QString(),
              const QString &initialCode = QString())
    {
        // extraSql runs after the owners are stored, so its rows may refer to owners 3 and 7.
        createDatabase(ownersSql() + extraSql);
        // The window gets no parent, so no other widget deletes it; it goes when it is closed or
        // in cleanup().
        window = new DlgInviteds(nullptr, initialCode, pickerMode);
        // The panel makes its actions at once, so its deferred start is told by its timer.
        return showActive(window) && deferredStartDone(window->panel);
    }

private slots:
    // Qt Test calls this after each test and after each data row, so no row inherits windows from
    // the one before.
    void cleanup()
    {
        // This check comes before the deletion below, which would otherwise remove a forgotten
        // error window before it could be noticed.
        QVERIFY2(leftClean(), "a transaction or an error window was left");
        deleteTopLevelWidgets();
    }

    // Opened as a picker, the panel has the flag of value 4 on top of the menu's 3, which makes 7.
    void windowAndForm_data()
    {
        QTest::addColumn<bool>("pickerMode");
        QTest::addColumn<int>("flags");
        QTest::newRow("menu") << false << 3;
        QTest::newRow("picker") << true << 7;
    }

    void windowAndForm()
    {
        QFETCH(bool, pickerMode);
        QFETCH(int, flags);
        QVERIFY(open(pickerMode));
        QCOMPARE(windowLook(window),
                 QStringLiteral("Приглашённые на собрание, 1200x800, WindowModal"));
        // The tests of the picker rely on this attribute: closing the window must also delete it.
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        PanelInviteds *panel = window->panel;
        QCOMPARE(panel->flags, flags);
        QCOMPARE(panel->lblList->text(), QStringLiteral("Приглашённые на собрание"));
        // The window is shown at this point, so a false isVisible() means that the field itself is
        // hidden. The name is entered in edInvitedName instead.
        QVERIFY(!panel->edName->isVisible());
        // The owners still in possession, by name, with their premises.
        QPopComboBox *owners = panel->cmbOwner->cmbComboBox;
        // Three owners are stored and two are offered. Белов comes first although his key 7 is
        // higher than 3, so the order follows the name and not the key.
        QCOMPARE(owners->count(), 2);
        QCOMPARE(owners->itemText(0),
                 QStringLiteral("Белов Андрей (г. Энск, ул. Лесная, д. 3, кв. "
                                "5, комн. 1)"));
        QCOMPARE(owners->itemText(1),
                 QStringLiteral("Сидоров Иван (г. Энск, ул. Лесная, д. 1, "
                                "кв. 10)"));
        QCOMPARE(owners->maxVisibleItems(), 30);
    }

    void columnLayout()
    {
        // The names run against the keys: Б has key 1 and А has key 2. Sorting by name puts А, who
        // has no owner, in row 0 and Б, linked to owner 3, in row 1.
        QVERIFY(open(false,
                     QStringLiteral("INSERT INTO vt_inviteds (invited_key, invited_name, "
                                    "owner_key) VALUES (1, 'Б', 3), (2, 'А', NULL);")));
        QPopTableView *table = window->panel->tblReference;
        window->panel->populateList();
        QCOMPARE(table->titles,
                 QStringList(
                     { "Имя ФЛ/наименование ЮЛ", "key", "Представитель", "Документ", "Собств" }));
        // The key is the second field of the list query, as in "А|2|NULL|NULL|0", and is kept in
        // the model but not shown.
        QVERIFY(table->isColumnHidden(1));
        // The widths of an empty list; a filled one fits its columns to the values.
        QCOMPARE(table->widths.at(2), 376);
        QCOMPARE(table->widths.at(3), 376);
        // The mark's column as wide as its caption needs, 45 pixels at least.
        QCOMPARE(table->widths.at(4),
                 qMax(45, headerCaptionWidth(table->horizontalHeader(), QStringLiteral("Собств"))));
        // The caption must need more than 45 pixels here, or the comparison above would only prove
        // the lower bound and not the measuring of the caption.
        QVERIFY(table->widths.at(4) > 45);
        QVERIFY(table->columnWidth(4) >= table->widths.at(4));
        // The mark shows where an owner is linked.
        QCOMPARE(table->model->index(0, 0).data().toString(), QStringLiteral("А"));
        QCOMPARE(table->model->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(table->model->index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The mark is a number on either database.
        QCOMPARE(TestDb::rowTexts(window->panel->listQuery()),
                 QStringList({ "А|2|NULL|NULL|0", "Б|1|NULL|NULL|1" }));
    }

    // In each row the last column is the whole stored record in the order used by inviteds(): key,
    // name, delegate, document, owner, comment. The key is 1 throughout because the table starts
    // empty. An empty text in the owner column means that no owner is chosen.
    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("delegate");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("stored");
        // A Cyrillic letter takes two bytes in UTF-8, so with 600 of them the test can tell a
        // limit of 500 characters from one of 500 bytes.
        const QString letters600(600, QChar(0x0434));
        QTest::newRow("only the name") << "Иванов Иван"
                                       << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "1|Иванов Иван|NULL|NULL|NULL|NULL";
        QTest::newRow("everything") << "ООО «Лифт»"
                                    << "Петров П. П."
                                    << "Доверенность № 1"
                                    << "7"
                                    << "Подрядчик"
                                    << "1|ООО «Лифт»|Петров П. П.|Доверенность № 1|7|Подрядчик";
        // Apostrophes must reach the table as typed, neither ending the SQL literal early nor
        // being stored doubled.
        QTest::newRow("apostrophe") << "O'Brien"
                                    << "d'Arc"
                                    << ""
                                    << ""
                                    << "it's"
                                    << "1|O'Brien|d'Arc|NULL|NULL|it's";
        // The texts are made of plain spaces, a zero-width space, a line feed, an ideographic
        // space and a no-break space. None of them shows anything, so NULL is stored, as for an
        // empty field.
        QTest::newRow("optional texts that show nothing") << "Иванов"
                                                          << "   "
                                                          << "\u200B\n\u3000"
                                                          << ""
                                                          << "\u00A0"
                                                          << "1|Иванов|NULL|NULL|NULL|NULL";
        QTest::newRow("600 characters") << "Иванов"
                                        << "" << letters600 << ""
                                        << ""
                                        << "1|Иванов|NULL|" + letters600.left(500) + "|NULL|NULL";
        // A quote at the column's end counts once: stored, it does not open a literal that
        // swallows the next value.
        QTest::newRow("quote at the end")
            << QString(499, QLatin1Char('a')) + "'"
            << "next"
            << ""
            << ""
            << ""
            << "1|" + QString(499, QLatin1Char('a')) + "'|next|NULL|NULL|NULL";
        // The limit applies to the text itself. If the quotes were doubled for SQL first and cut
        // at 500 afterwards, only 250 of them would be stored.
        QTest::newRow("quotes count once")
            << QString(600, QLatin1Char('\'')) << ""
            << ""
            << ""
            << ""
            << "1|" + QString(500, QLatin1Char('\'')) + "|NULL|NULL|NULL|NULL";
    }

    // Fills the form for a new person, saves it once and compares the whole table with the single
    // expected row.
    void save()
    {
        QFETCH(QString, name);
        QFETCH(QString, delegate);
        QFETCH(QString, document);
        QFETCH(QString, owner);
        QFETCH(QString, comment);
        QFETCH(QString, stored);
        // Opened as from the menu, the window stays after saving, so its list can still be
        // examined at the end.
        QVERIFY(open(false));
        PanelInviteds *panel = window->panel;
        panel->edInvitedName->setText(name);
        panel->edDelegateName->setText(delegate);
        panel->edDocument->setPlainText(document);
        panel->cmbOwner->cmbComboBox->select(owner);
        panel->edComment->setPlainText(comment);
        // The watcher must exist before the click to catch a box raised by it; poll() then comes
        // before the count is read.
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(inviteds(), QStringList { stored });
        // The list has been refreshed by the save, and its only row carries the mark exactly when
        // an owner was chosen.
        QCOMPARE(panel->tblReference->model->index(0, 4).data(Qt::CheckStateRole).toInt(),
                 int(owner.isEmpty() ? Qt::Unchecked : Qt::Checked));
    }

    void loadEditAndDelete()
    {
        // The INSERT names no columns, so its values depend on the table's own order: key, name,
        // delegate, document, owner, comment.
        QVERIFY(open(false,
                     QStringLiteral("INSERT INTO vt_inviteds VALUES (4, 'Белова Ирина', NULL, "
                                    "'Доверенность', 7, 'Внучка'), (5, 'Орлов', NULL, NULL, "
                                    "NULL, NULL);")));
        PanelInviteds *panel = window->panel;
        // Choosing a person in the list loads the form and makes the next Ok an edit of that
        // person instead of an insert.
        panel->cmbList->select(QStringLiteral("4"));
        QCOMPARE(panel->edInvitedName->text(), QStringLiteral("Белова Ирина"));
        // The stored NULL must appear as an empty field and not as a word.
        QCOMPARE(panel->edDelegateName->text(), QString());
        QCOMPARE(panel->edDocument->toPlainText(), QStringLiteral("Доверенность"));
        QCOMPARE(panel->cmbOwner->cmbComboBox->currentCode(), QStringLiteral("7"));
        QCOMPARE(panel->edComment->toPlainText(), QStringLiteral("Внучка"));

        // One edit goes both ways: the delegate changes from NULL to a text and the owner from 7
        // to NULL. Key 4 has to stay and person 5 must remain as it was.
        panel->edDelegateName->setText(QStringLiteral("Белов А."));
        panel->cmbOwner->cmbComboBox->select(QString());
        panel->pbOk->click();
        QCOMPARE(inviteds(),
                 QStringList({ "4|Белова Ирина|Белов А.|Доверенность|NULL|Внучка",
                               "5|Орлов|NULL|NULL|NULL|NULL" }));
        // The form is cleared for the next person.
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edInvitedName->text().isEmpty());

        // The save has cleared the choice, so the person to delete must be chosen afresh.
        panel->cmbList->select(QStringLiteral("5"));
        DialogWatcher dialogs;
        // The answer is set first because operateDeletion() asks its question before it returns,
        // leaving no chance to answer afterwards.
        dialogs.answerNext(QDialogButtonBox::Yes);
        window->operateDeletion();
        QCOMPARE(dialogs.last().text, QStringLiteral("Удалять запись из справочника?"));
        QCOMPARE(inviteds(), QStringList { "4|Белова Ирина|Белов А.|Доверенность|NULL|Внучка" });
    }

    // A person who takes part in a meeting is refused with the meeting named; the person and
    // the participant row stay.
    void aParticipantIsNotDeleted()
    {
        QVERIFY(
            open(false,
                 QStringLiteral(
                     "INSERT INTO vt_inviteds VALUES (4, 'Белова Ирина', NULL, "
                     "'Доверенность', 7, NULL), (5, 'Орлов', NULL, NULL, NULL, NULL);"
                     "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                     "meeting_date, voting_form) VALUES (1, 2, 3, '2024-06-10', 30000);"
                     "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                     "participant_type, owner_key, invited_key) VALUES (1, 1, 30011, NULL, 4);")));
        // The meeting has key 1 but number 3, so the expected "№ 3" shows that the message takes
        // the number and not the key. Its address is that of house 2.
        PanelInviteds *panel = window->panel;
        const QStringList before = inviteds();
        panel->cmbList->select(QStringLiteral("4"));
        DialogWatcher dialogs;
        window->operateDeletion();
        dialogs.poll();
        // Comparing the full list of titles also proves that the usual question about deletion was
        // not asked before the refusal.
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка удаления" });
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Приглашённый участвует в собрании № 3 от 10.06.2024 (г. Энск, "
                                "ул. Лесная, д. 3). Удалить нельзя!"));
        QCOMPARE(inviteds(), before);
        QCOMPARE(TestDb::rowTexts(QStringLiteral("SELECT invited_key FROM "
                                                 "vt_meeting_participants")),
                 QStringList { "4" });

        // One who takes part in none is asked about as before.
        dialogs.clear();
        // Person 5 shows that the refusal depends on taking part in a meeting and does not block
        // deletion in general.
        panel->cmbList->select(QStringLiteral("5"));
        dialogs.answerNext(QDialogButtonBox::Yes);
        window->operateDeletion();
        QCOMPARE(dialogs.titles(), QStringList { "Внимание!" });
        QCOMPARE(inviteds().size(), 1);
    }

    // The papers of a meeting whose protocol is drawn up name the person, his representative,
    // his document and the owner he stands for as they were: an edit of these is refused with
    // the meeting named. His comment is printed nowhere; until the protocol's day all is open.
    void aDrawnUpProtocolKeepsTheRepresentative_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        // The second value tells whether the change is refused once the protocol's day has come.
        // The five changes are each run with two protocol dates, which makes ten rows.
        const QPair<const char *, bool> changes[] = {
            { "name", true },  { "representative", true }, { "document", true },
            { "owner", true }, { "comment", false },
        };
        for (const auto &change : changes) {
            QTest::newRow(qPrintable(QStringLiteral("drawn up, %1").arg(change.first)))
                << "2024-06-15" << change.first << change.second;
            // A date a century ahead of the other one stays in the future for a long time, so
            // these rows do not age with the calendar.
            QTest::newRow(qPrintable(QStringLiteral("to come, %1").arg(change.first)))
                << "2124-06-15" << change.first << false;
        }
    }
    void aDrawnUpProtocolKeepsTheRepresentative()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        // Only the protocol date differs between the rows. The meeting's day is past in all of
        // them, so the result hangs on the protocol and not on the meeting.
        QVERIFY(open(
            false,
            QStringLiteral("INSERT INTO vt_inviteds VALUES (4, 'Белова Ирина', NULL, "
                           "'Доверенность', 7, NULL);"
                           "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                           "meeting_date, protocol_date, voting_form) VALUES (1, 2, 3, "
                           "'2024-06-10', '%1', 30000);"
                           "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                           "participant_type, owner_key, invited_key) VALUES (1, 1, 30011, NULL, "
                           "4);")
                .arg(protocol)));
        PanelInviteds *panel = window->panel;
        const QStringList before = inviteds();
        panel->cmbList->select(QStringLiteral("4"));
        // Exactly one field is changed, so a refusal can only come from that field. The last
        // branch takes the comment.
        if (change == QLatin1String("name"))
            panel->edInvitedName->setText(QStringLiteral("Белова Ирина Сергеевна"));
        else if (change == QLatin1String("representative"))
            panel->edDelegateName->setText(QStringLiteral("Белов А."));
        else if (change == QLatin1String("document"))
            panel->edDocument->setPlainText(QStringLiteral("Доверенность № 2"));
        else if (change == QLatin1String("owner"))
            panel->cmbOwner->cmbComboBox->select(QStringLiteral("3"));
        else
            panel->edComment->setPlainText(QStringLiteral("Внучка"));
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        if (refused) {
            QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
            QCOMPARE(dialogs.last().text,
                     QStringLiteral("Протокол собрания № 3 от 10.06.2024 уже составлен: имя "
                                    "приглашённого, его представителя, документ и "
                                    "представляемого им собственника изменить нельзя!"));
            QCOMPARE(inviteds(), before);
        } else {
            QCOMPARE(dialogs.count(), 0);
            // The edit must really reach the table; the mere absence of a message would not show
            // that it was saved.
            QVERIFY(inviteds() != before);
        }
    }

    void nameIsRequired_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << "   ";
    }

    // A name of blanks is as missing as none.
    void nameIsRequired()
    {
        QFETCH(QString, typed);
        QVERIFY(open(false));
        PanelInviteds *panel = window->panel;
        // The document is filled in so that the end of the test can show that a refusal keeps what
        // the user has already entered.
        panel->edDocument->setPlainText(QStringLiteral("Доверенность"));
        panel->edInvitedName->setFocus();
        // For the empty row this sends no keys at all, and the field stays as the window opened
        // it.
        QTest::keyClicks(panel->edInvitedName, typed);
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Не введено обязательное поле" });
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Введите полное имя физического лица или полное наименование "
                                "юридического лица"));
        // focusWidget() asks for the focus within this window, so the answer does not depend on
        // which window is active.
        QCOMPARE(window->focusWidget(), panel->edInvitedName);
        QVERIFY(inviteds().isEmpty());
        QCOMPARE(panel->edDocument->toPlainText(), QStringLiteral("Доверенность"));
    }

    void pickerHandsTheKeyBack_data()
    {
        QTest::addColumn<bool>("pickerMode");
        QTest::newRow("picker") << true;
        QTest::newRow("menu") << false;
    }

    // A picker tells its caller the key of the saved person and closes, while the window from the
    // menu tells nothing and stays open for the next entry.
    void pickerHandsTheKeyBack()
    {
        QFETCH(bool, pickerMode);
        QVERIFY(open(pickerMode,
                     QStringLiteral("INSERT INTO vt_inviteds (invited_key, invited_name) VALUES "
                                    "(2, 'Орлов');")));
        // What a caller's combo box does with the key.
        QPopComboBoxWithRefDialog caller(nullptr);
        // The first column is the text shown and the second is the code. The list is filled before
        // the new person exists, so the caller has to read it again to select that person.
        caller.cmbComboBox->populate(
            QStringLiteral("SELECT invited_name, invited_key FROM vt_inviteds ORDER BY 1"));
        connect(window->panel, &QReferencePanel::rowSaved, &caller,
                &QPopComboBoxWithRefDialog::savedAndSelected);

        window->panel->edInvitedName->setText(QStringLiteral("Кузнецова"));
        window->panel->pbOk->click();
        QCOMPARE(inviteds().size(), 2);
        if (pickerMode) {
            // Key 2 was the highest in the table, so the new person has key 3.
            QCOMPARE(caller.cmbComboBox->currentCode(), QStringLiteral("3"));
            QCOMPARE(caller.cmbComboBox->currentText(), QStringLiteral("Кузнецова"));
            // The deletion happens through the event loop, so the test waits for the pointer to
            // clear instead of checking it at once.
            QTRY_VERIFY(window.isNull());
        } else {
            QCOMPARE(caller.cmbComboBox->currentIndex(), -1);
            // Events already posted are handled first, so a pending deletion would have taken
            // effect before the window is checked.
            processPostedEvents();
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->panel->cmbList->count(), 2);
            QVERIFY(window->panel->edInvitedName->text().isEmpty());
        }
    }

    void pickerOpensOnItsInitialCode()
    {
        // The second of two persons is asked for, so a panel that merely chose its first row would
        // not pass.
        QVERIFY(open(true,
                     QStringLiteral("INSERT INTO vt_inviteds (invited_key, invited_name) VALUES "
                                    "(1, 'А'), (2, 'Б');"),
                     QStringLiteral("2")));
        QTRY_COMPARE(window->panel->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(window->panel->edInvitedName->text(), QStringLiteral("Б"));
    }

    void ownerIsPickedInTheOwnersWindow()
    {
        QVERIFY(open(false));
        PanelInviteds *panel = window->panel;
        QPopComboBoxWithRefDialog other(nullptr);
        // A combo box that is not the panel's own must be ignored, so no owners window may open
        // for it.
        panel->comboBox_select(&other, QString());
        QVERIFY(topLevelWindows<DlgTenants>().isEmpty());

        // The owner already chosen is passed on, and the picker has to open on the same code, 3.
        panel->cmbOwner->cmbComboBox->select(QStringLiteral("3"));
        // The click returns while the picker is still open, which lets the test examine it and act
        // on it.
        panel->cmbOwner->pbSelect->click();
        const QList<DlgTenants *> pickers = topLevelWindows<DlgTenants>();
        QCOMPARE(pickers.size(), 1);
        QPointer<DlgTenants> picker = pickers.first();
        QCOMPARE(picker->panel->flags, 7);
        QCOMPARE(picker->panel->initialCode, QStringLiteral("3"));
        QVERIFY(picker->isVisible());

        // An owner entered in the picker is offered and chosen at once.
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(8, 7, 104, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);"));
        // The signal stands for a save made in the picker, since the row was written directly. The
        // panel must read its owners again, going from two to three, before it can select code 8.
        emit picker->panel->rowSaved(QStringLiteral("8"));
        QCOMPARE(panel->cmbOwner->cmbComboBox->count(), 3);
        QCOMPARE(panel->cmbOwner->cmbComboBox->currentCode(), QStringLiteral("8"));
        QTRY_VERIFY(picker.isNull());
    }

    void openedFromTheMenu()
    {
        createDatabase();
        MainWindow main(MainWindow::DockPanelMakers {});
        // This local pointer hides the member of the same name, so the window is deleted by hand
        // below, while the main window still exists.
        auto *window = windowOpenedBy<DlgInviteds>(&main, "actInviteds");
        QVERIFY(window);
        QCOMPARE(window->panel->flags, 3);
        delete window;
    }

    // The window on the demo data with a linked person chosen; the picture is left in the
    // test's folder to be looked at.
    void onTheDemoData()
    {
        // This test relies on the demo data holding person 3 with an owner linked. The counts
        // below are lower bounds, so more demo rows would not break it.
        TestDb::createMain(QString(), true);
        window = new DlgInviteds(nullptr, QString(), false);
        QVERIFY(showExposed(window, QSize(1200, 800)));
        QVERIFY(deferredStartDone(window->panel));
        PanelInviteds *panel = window->panel;
        QVERIFY(panel->cmbList->count() >= 4);
        QVERIFY(panel->cmbOwner->cmbComboBox->count() > 0);
        panel->cmbList->select(QStringLiteral("3"));
        QVERIFY(!panel->cmbOwner->cmbComboBox->currentText().isEmpty());
        // The file name is relative, so the picture lands in the process's current directory.
        // save() returns false when the file cannot be written, and the test then fails.
        QVERIFY(window->grab().save(QStringLiteral("inviteds-window.png")));
    }
};

// Supplies main() with an application object for the widgets. The .moc file is included after the
// class because Q_OBJECT is used in a .cpp file and not in a header.
QTEST_MAIN(TestPanelInviteds)
#include "tst_panelinviteds.moc"
