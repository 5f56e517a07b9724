/*
 * Drives the owners form PanelTenants through its widgets and checks the labels, the dialogs
 * raised and the rows left in the main database. A typical test seeds rows, builds the panel,
 * passes ready(), picks a premises or a row of the list, changes fields, presses pbOk or calls
 * operateDeletion(), and compares. Rows are seeded before the panel is built, so that it loads
 * with them present. Answers are queued on a DialogWatcher before the action that asks, and poll()
 * comes before its record is read. Data-driven tests pair a _data slot with the slot of the same
 * name, run once per row.
 */
#include "QGUIExtender.h"
#include "ownersfixture.h"
#include "paneltenants.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

using namespace OwnersFixture;

namespace {

// Reads the model and not the view, so the texts come in the model's row order. The sorting test
// calls it after a header click to see how the rows were rearranged.
QStringList columnTexts(PanelTenants &panel, int column)
{
    QStringList texts;
    for (int row = 0; row < panel.tblReference->model->rowCount(); ++row)
        texts << panel.tblReference->model->index(row, column).data().toString();
    return texts;
}

// Sends a real mouse click, because sorting is started by the header and not by a call. The
// viewport is the target since a header view receives its mouse events there, and
// sectionViewportPosition() allows for horizontal scrolling. The click lands 5 pixels inside the
// section's left edge, at half the header's height.
void clickHeader(PanelTenants &panel, int column)
{
    QHeaderView *header = panel.tblReference->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// Owner 1 registered in meeting 1, its protocol drawn up on the meeting's day.
QString registeredOwnerSql(const QString &meetingDate, int participantType)
{
    // The date is passed twice, as the meeting's and as the protocol's, so a past date gives a
    // meeting held with its protocol drawn up, and a future one a meeting still being prepared.
    // With type 30020 the last argument becomes "30020, 1, NULL": the participant's type, owner 1
    // and no represented link.
    return ownerInMeetingSql(meetingDate, meetingDate,
                             QStringLiteral("%1, 1, NULL").arg(participantType));
}

} // namespace

// Qt Test calls the private slots itself, so a new test needs only a slot here, and a _data slot
// if it has rows. Many tests compare the whole of vt_owners or its row count, so each must start
// without owners left behind by another.
class TestPanelTenants : public OwnersTest
{
    Q_OBJECT

private slots:
    // Pins what the form looks like before anything is chosen: its flags, its hidden field and
    // columns, the kinds of owner and the order of its children.
    void form()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // The third constructor argument adds one bit to the flags: 3 without it, 7 with it.
        QCOMPARE(panel.flags, 3);
        QCOMPARE(PanelTenants(nullptr, QString(), true).flags, 7);
        QCOMPARE(panel.lblList->text(), QStringLiteral("Собственники"));
        QVERIFY(panel.edName->isHidden());
        QCOMPARE(panel.cmbOwnerKind->count(), 3);
        QCOMPARE(panel.cmbOwnerKind->itemText(2),
                 QStringLiteral("муниципальная (государственная) собственность"));
        // Focus given to the panel as a whole lands on the address search button.
        QCOMPARE(panel.focusProxy(), panel.pbContextSearchAddress);
        QCOMPARE(panel.pbOkLayout->indexOf(panel.pbCheckSum),
                 panel.pbOkLayout->indexOf(panel.pbOk) + 1);
        // Hidden in the view only: the tests below still count selected rows through column 0.
        for (int column : { 0, 1, 9, 10, 11, 12 })
            QVERIFY(panel.tblReference->isColumnHidden(column));
        QVERIFY(panel.tblReference->isSortingEnabled());
        QCOMPARE(panel.cmbHouseCode->count(), 2);
        // Clearing walks the form in the order the fields were made.
        const QObjectList children = panel.children();
        // QObject keeps children in the order they were added, so constructing a field earlier or
        // later changes the order of clearing. The house has to come before the premises and the
        // person before the area and the share; indexOf() on the list of children makes that order
        // visible.
        QVERIFY(children.indexOf(panel.cmbHouseCode) < children.indexOf(panel.cmbAccountCode));
        QVERIFY(children.indexOf(panel.cmbPersonCode) < children.indexOf(panel.edArea));
        QVERIFY(children.indexOf(panel.edArea) < children.indexOf(panel.edShareNumerator));
        QVERIFY(children.indexOf(panel.edComment) < children.indexOf(panel.pbCheckSum));
    }

    // Checks sizes and texts on a laid-out form, where a title or a name that does not fit would
    // be cut off.
    void formAsTheUserSeesIt()
    {
        // The values go in the order owner, person, account, date, document, comment, archive
        // mark, area, numerator, denominator, non-residential flag, kind of owner. The other rows
        // added through ownersInsert() read the same way.
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);"));
        PanelTenants panel(nullptr, QString(), false);
        // A fixed size makes the width checks below independent of the form's default size.
        panel.resize(1200, 800);
        QVERIFY(ready(&panel));
        // No house, no areas to speak of.
        QCOMPARE(panel.lblAreas->text(), QString());
        // The archive's bold title is whole.
        const QHeaderView *header = panel.tblReference->horizontalHeader();
        QFont bold = header->font();
        bold.setBold(true);
        // The header's own font is regular, so the text is measured with a bold copy of it, plus 8
        // pixels to spare. Measuring with header->font() alone would let a column pass that cuts
        // the bold title.
        QVERIFY(header->sectionSize(8) > QFontMetrics(bold).horizontalAdvance("Архив") + 8);
        // A name with the birth date fits the owner's field.
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        const QString shown = panel.cmbPersonCode->currentText();
        QCOMPARE(shown, QStringLiteral("Петров Пётр Ильич (02.01.1970)"));
        // Compared with a far longer name than the one chosen, so that the short name fitting is
        // not taken as proof that the field is wide enough.
        QVERIFY(panel.cmbPersonCode->lineEdit()->width()
                > panel.cmbPersonCode->fontMetrics().horizontalAdvance(
                    QStringLiteral("Константинопольский Константин Константинович (01.01.2000)")));
        QVERIFY(!panel.lblAreas->text().isEmpty());
        // What operateClearing() empties depends on the field that has the focus. Only from the
        // house field is the house dropped, and with it the line of areas.
        panel.cmbHouseCode->setFocus();
        panel.operateClearing();
        QCOMPARE(panel.lblAreas->text(), QString());
    }

    // Choosing a house fills the premises, narrows the list to its owners, sums the areas and
    // moves the focus on to the premises field.
    void choosingAHouse()
    {
        TestDb::runSql(mainDatabase,
                       ownersInsert()
                           + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 2, 0, 0),"
                             "(2, 7, 104, '2016-06-06', 'Д', NULL, 0, 44, 1, 4, 0, 0);");
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        QCOMPARE(panel.cmbList->count(), 2);
        panel.cmbHouseCode->select(QStringLiteral("1"));
        QCOMPARE(panel.cmbAccountCode->count(), 4);
        // Premises are ordered by number: 2, then 10, then 12. Ordered as text, "кв. 10" would
        // come before "кв. 2".
        QCOMPARE(panel.cmbAccountCode->itemText(0), QStringLiteral("кв. 2 (л/с 101)"));
        QCOMPARE(panel.cmbAccountCode->itemText(2), QStringLiteral("кв. 10 (л/с 102)"));
        QCOMPARE(panel.cmbAccountCode->itemText(3), QStringLiteral("кв. 12, комн. 2 (л/с 103)"));
        // 44 × 1/2 + 44 × 1/4 of the owners entered; the premises of the house add up to
        // 44 + 50 + 20.5.
        QCOMPARE(panel.lblAreas->text(),
                 QStringLiteral("Площади:  общая = 300,5,  жилая = 250,5,  нежилая = 50; сумма "
                                "площадей помещений = 114,5,  для введенных собственников = 33"));
        QCOMPARE(QApplication::focusWidget(), panel.cmbAccountCode);

        panel.cmbHouseCode->select(QStringLiteral("2"));
        // The list follows the house: the two owners seeded belong to house 1, so house 2 shows
        // none, while the areas of its own premises are still summed.
        QCOMPARE(panel.cmbList->count(), 0);
        QVERIFY(panel.lblAreas->text().endsWith(QStringLiteral("помещений = 530,25")));
    }

    // A house loaded into the housing register as db/example_house.sql shows it is offered
    // with its premises, their registered owners and its area; a premises is typed as listed.
    void aHouseLoadedByHandIsOffered()
    {
        // The example script is run as it stands, so a change to it or to the tables it fills
        // shows up here. The codes 4 and 4001 to 4004 below come from that script.
        QFile example(TestDb::sourcePath(QStringLiteral("db/example_house.sql")));
        QVERIFY(example.open(QIODevice::ReadOnly));
        TestDb::createMain(QString::fromUtf8(example.readAll()), true);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbHouseCode->select(QStringLiteral("4"));
        QStringList premises;
        for (int index = 0; index < panel.cmbAccountCode->count(); ++index)
            premises << panel.cmbAccountCode->itemText(index);
        QCOMPARE(premises,
                 QStringList({ "кв. 1 (л/с 4001)", "кв. 2 (л/с 4002)", "кв. 3 (л/с 4003)",
                               "кв. Н1 (л/с 4004)" }));
        // QVERIFY2 prints the whole line of areas on failure, since contains() alone would not
        // show what was found.
        QVERIFY2(panel.lblAreas->text().contains(QStringLiteral("общая = 284,05")),
                 qPrintable(panel.lblAreas->text()));

        panel.cmbAccountCode->setFocus();
        // Only the beginning of "кв. 3 (л/с 4003)" is typed. Return has to settle on that
        // premises, after which its owner and area are proposed just as if it had been picked from
        // the list.
        typeText(panel.cmbAccountCode->lineEdit(), QStringLiteral("кв. 3"));
        QTest::keyClick(panel.cmbAccountCode->lineEdit(), Qt::Key_Return);
        QCOMPARE(panel.cmbAccountCode->currentCode(), QStringLiteral("4003"));
        QCOMPARE(panel.cmbPersonCode->currentText(),
                 QStringLiteral("Орлов Виктор Павлович (30.05.1981)"));
        QCOMPARE(panel.edArea->numberText(), QStringLiteral("71.65"));
    }

    // Three hundred thirds of 47,3 add up to 4730 exactly, where a floating sum misses it by
    // a hair that shows at fifteen digits.
    void theOwnersAreaIsSummedExactly()
    {
        // Each row is person 1 with a third of account 101, which comes to 300 × 47.3 / 3 = 4730.
        // The dates run day by day from 2000-01-01, so no two rows are the same ownership, which
        // is told apart by person, premises and date.
        QStringList rows;
        for (int owner = 0; owner < 300; ++owner)
            rows << QStringLiteral("(%1, 1, 101, '%2', 'Д', NULL, 0, 47.3, 1, 3, 0, 0)")
                        .arg(owner + 1)
                        .arg(QDate(2000, 1, 1).addDays(owner).toString(Qt::ISODate));
        QVERIFY(TestDb::runSql(mainDatabase, ownersInsert() + rows.join(',') + ';'));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbHouseCode->select(QStringLiteral("1"));
        // endsWith() makes the sum the last thing in the text, so a result such as
        // 4729.99999999999 or 4730.00000000001 fails.
        QVERIFY2(
            panel.lblAreas->text().endsWith(QStringLiteral("для введенных собственников = 4730")),
            qPrintable(panel.lblAreas->text()));
    }

    // Shows the two ways a premises is proposed. Account 101 has a single candidate for owner, who
    // is chosen with the whole share 1/1, and the focus moves on to the date. Account 102 offers
    // three persons, so none is chosen, the share stays empty and the focus waits on the person.
    // The register's area is proposed in both cases.
    void premisesProposal()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        // Of the living persons of the account, one is an owner: the dead one does not count.
        QCOMPARE(panel.cmbPersonCode->count(), 2);
        QCOMPARE(panel.cmbPersonCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.cmbPersonCode->currentText(),
                 QStringLiteral("Петров Пётр Ильич (02.01.1970)"));
        QCOMPARE(panel.edShareNumerator->text(), QStringLiteral("1"));
        QCOMPARE(panel.edShareDenominator->text(), QStringLiteral("1"));
        QCOMPARE(panel.lblShareReal->text(), QStringLiteral("(1.0000)"));
        QCOMPARE(panel.edArea->numberText(), QStringLiteral("44.00"));
        QCOMPARE(panel.cmbOwnerKind->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), panel.edOwnershipDate->dateEdit);

        // Going from 101 to 102 also checks that the person and the 1/1 proposed for the first
        // premises do not linger on the second.
        panel.cmbAccountCode->select(QStringLiteral("102"));
        QCOMPARE(panel.cmbPersonCode->count(), 3);
        QCOMPARE(panel.cmbPersonCode->currentIndex(), -1);
        QVERIFY(panel.edShareNumerator->text().isEmpty());
        QCOMPARE(panel.edArea->numberText(), QStringLiteral("50.00"));
        QCOMPARE(QApplication::focusWidget(), panel.cmbPersonCode);
    }

    // The area proposed is the one the current owners agree on. With no owners, or with owners
    // whose areas differ, it is the register's, 44.00. An archived owner has no say: with 45.3
    // current and 99 archived the answer is 45.30, where counting both would give two areas and
    // fall back to 44.00.
    void areaOfThePremises_data()
    {
        QTest::addColumn<QString>("owners");
        QTest::addColumn<QString>("area");
        QTest::newRow("none: the register's") << QString() << "44.00";
        QTest::newRow("one area of the owners")
            << "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 45.3, 1, 2, 0, 0),"
               "(2, 2, 101, '2015-05-05', 'Д', NULL, 0, 45.3, 1, 2, 0, 0)"
            << "45.30";
        QTest::newRow("two areas: the register's")
            << "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 45.3, 1, 2, 0, 0),"
               "(2, 2, 101, '2015-05-05', 'Д', NULL, 0, 50, 1, 2, 0, 0)"
            << "44.00";
        QTest::newRow("archived area ignored")
            << "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 45.3, 1, 2, 0, 0),"
               "(2, 2, 101, '2015-05-05', 'Д', NULL, 1, 99, 1, 2, 0, 0)"
            << "45.30";
    }

    void areaOfThePremises()
    {
        QFETCH(QString, owners);
        QFETCH(QString, area);
        // An INSERT without values is not valid SQL, so the row without owners skips it.
        if (!owners.isEmpty())
            QVERIFY(TestDb::runSql(mainDatabase, ownersInsert() + owners + ";"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // The account's code is passed with its SQL quotes already around it.
        panel.GetArea(QStringLiteral("'101'"));
        QCOMPARE(panel.edArea->numberText(), area);
    }

    // Choosing a premises whose proposed person already has a current ownership there loads that
    // row for editing. Person 1 also has an archived row for the same account, which must be
    // neither loaded nor changed.
    void anEnteredOwnerIsEditedAgain()
    {
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownersInsert()
                + "(1, 1, 101, '2015-05-05', 'Договор', 'Старый', 0, 44.5, 1, 1, 1, 1),"
                  "(2, 1, 101, '2001-01-01', 'Архивный', NULL, 1, 40, 1, 1, 0, 0);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.edOwnershipDate->dateEdit->text(), QStringLiteral("05.05.2015"));
        QCOMPARE(panel.edDocument->toPlainText(), QStringLiteral("Договор"));
        QCOMPARE(panel.edComment->toPlainText(), QStringLiteral("Старый"));
        // 44.50 is the area of the owner's row; the register has 44.00.
        QCOMPARE(panel.edArea->numberText(), QStringLiteral("44.50"));
        QCOMPARE(panel.tblReference->selectedRows(0).size(), 1);
        // The kind and the flag are the row's own, though the list does not show them.
        QCOMPARE(panel.cmbOwnerKind->currentCode(), QStringLiteral("1"));
        QVERIFY(panel.cbUninhabited->isChecked());

        // Saving updates that row: no second row, and a two-line comment with a quote survives.
        panel.edComment->setPlainText(QStringLiteral("Первая строка\nвторая, с 'кавычкой'"));
        // The row's 44.5 differs from the register's 44, so the save asks whether to change the
        // register. Answering No keeps the register's area and still saves the owner.
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::No);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Изменение площади помещения" });
        // The second row must come back exactly as seeded. Its NULL comment reads as an empty
        // string between the bars.
        QCOMPARE(rows("SELECT owner_key, archive, comment, is_juristic, is_uninhabited FROM "
                      "vt_owners ORDER BY 1"),
                 (QStringList { "1|0|Первая строка\nвторая, с 'кавычкой'|1|1", "2|1||0|0" }));
    }

    // An archived ownership may be listed, but choosing its premises must not load it. The form is
    // set up for a new ownership instead: no row selected, an empty date and the proposed share
    // 1/1.
    void anArchivedRowIsNotTaken()
    {
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownersInsert() + "(2, 1, 101, '2001-01-01', 'Архивный', NULL, 1, 40, 1, 1, 0, 0);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // click() is used and not setChecked(), to go the way a user does. With the archive shown
        // the list holds one row, which makes the index of -1 below a deliberate absence of choice
        // and not an empty list.
        panel.cbWithArchive->click();
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        QCOMPARE(panel.cmbList->count(), 1);
        QCOMPARE(panel.cmbList->currentIndex(), -1);
        QVERIFY(panel.edOwnershipDate->dateEdit->text().isEmpty());
        QCOMPARE(panel.edShareNumerator->text(), QStringLiteral("1"));
    }

    // The opposite direction to choosing a premises: a row of the list sets the house, the
    // premises and the person as well as the owner's own fields. The codes 5, 103 and 6 differ
    // from each other and from the row's index 0, so a mix-up between them would show. The share
    // 2/3 is shown as 0.6667.
    void loadingARowOfTheList()
    {
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownersInsert()
                + "(5, 6, 103, '2019-02-03', 'Выписка', 'Заметка', 0, 20.5, 2, 3, 1, 2);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->setCurrentIndex(0);
        QCOMPARE(panel.cmbHouseCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.cmbAccountCode->currentCode(), QStringLiteral("103"));
        QCOMPARE(panel.cmbPersonCode->currentCode(), QStringLiteral("6"));
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(panel.edOwnershipDate->dateEdit->text(), QStringLiteral("03.02.2019"));
        QCOMPARE(panel.edArea->numberText(), QStringLiteral("20.50"));
        QCOMPARE(panel.lblShareReal->text(), QStringLiteral("(0.6667)"));
        QVERIFY(panel.cbUninhabited->isChecked());
        QCOMPARE(panel.cmbOwnerKind->currentCode(), QStringLiteral("2"));
        QCOMPARE(panel.tblReference->selectedRows(0).first().row(), 0);
    }

    // Each row gives the area typed, whether the owner already stored is archived, the text of the
    // refusal and the name of the field that must get the focus.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // The stored owner has the same person, premises and date here as well, so this row also
        // proves that the area is checked before the duplicate: one dialog comes up, about the
        // area.
        QTest::newRow("area 0") << "0" << false << "Площадь помещения должна быть положительна"
                                << "edArea";
        QTest::newRow("archived duplicate")
            << "44" << true
            << "Собственник с такими ФИО, адресом и датой вступления в собственность уже имеется "
               "в архиве. Сохранение не произведено!"
            << "cmbPersonCode";
        QTest::newRow("duplicate")
            << "44" << false
            << "Собственник с такими ФИО, адресом и датой вступления в собственность уже "
               "имеется. Сохранение не произведено!"
            << "cmbPersonCode";
    }

    // An owner is refused as a duplicate when person, premises and date all match a stored row,
    // archived or not, each case with its own words. A refusal has to leave the table as it was
    // and put the focus on the field to correct.
    void saveRefusals()
    {
        QFETCH(QString, area);
        QFETCH(bool, archived);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + QStringLiteral("(1, 1, 101, '2015-05-05', 'Д', NULL, %1, "
                                                    "44, 1, 2, 0, 0);")
                                         .arg(archived ? 1 : 0)));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        {
            // Entered anew: the row of the list is not the one edited.
            const QSignalBlocker quiet(panel.cmbList);
            panel.cmbList->setCurrentIndex(-1);
        }
        // Halves: the shares of the premises stay within 1, which a save would ask about.
        fillOwner(&panel, "1", "2", area, "05.05.2015");
        // Taken just before the save and compared in full afterwards, so a changed column counts
        // as well as an added row.
        const QStringList before = rows("SELECT * FROM vt_owners");
        DialogWatcher dialogs;
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(dialogs.last().text, text);
        QCOMPARE(dialogs.last().icon, int(QMessageBox::Critical));
        // Asked of the panel and not of the application: a widget remembers which of its children
        // was last given the focus even while its window is inactive after a dialog.
        QCOMPARE(panel.focusWidget()->objectName(), focus);
        QCOMPARE(rows("SELECT * FROM vt_owners"), before);
    }

    // A meeting already held keeps the ownerships it registered as it counted them: held once
    // a vote is recorded, or once its date has come (held in person without a quorum, it
    // records none). A change of owner, premises or share is recorded as a new ownership from
    // its date, the old one archived; other corrections, and any before the meeting, are saved.
    void ownershipCountedByAMeeting_data()
    {
        // An empty refusal means that the change is accepted. The last column is the row as it
        // must read after the save, whether changed or kept.
        QTest::addColumn<QString>("meetingDate");
        QTest::addColumn<bool>("voted");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        const QString held = QStringLiteral("2020-03-15");
        // A year ahead, so the meeting lies in the future on whatever day the test runs.
        const QString prepared = QDate::currentDate().addYears(1).toString(Qt::ISODate);
        const QString ownership = countedKeptText(QStringLiteral("№ 1 от 15.03.2020"));
        const QString name = nameKeptText(QStringLiteral("№ 1 от 15.03.2020"));
        // Reads as share, person, account, area in hundredths, archive mark, document, name, kind
        // of owner, non-residential flag. Each accepted row below differs from it in the one value
        // that was changed: 4/7 becomes 1/7, or 4400 becomes 4500.
        const QString unchanged = QStringLiteral("4/7|1|101|4400|0|Д|Петров Пётр Ильич|0|0");
        QTest::newRow("numerator, voted") << held << true << "numerator" << ownership << unchanged;
        QTest::newRow("denominator, voted")
            << held << true << "denominator" << ownership << unchanged;
        QTest::newRow("person, voted") << held << true << "person" << ownership << unchanged;
        QTest::newRow("premises, voted") << held << true << "premises" << ownership << unchanged;
        // The protocol sums the votes by kind of owner and of premises.
        QTest::newRow("owner kind, voted") << held << true << "kind" << ownership << unchanged;
        QTest::newRow("non-residential, held without votes")
            << held << false << "non-residential" << ownership << unchanged;
        QTest::newRow("numerator, held in person without votes")
            << held << false << "numerator" << ownership << unchanged;
        QTest::newRow("name, voted") << held << true << "name" << name << unchanged;
        QTest::newRow("name, held without votes") << held << false << "name" << name << unchanged;
        // Which area a meeting counted decides this case. With no register area for June 2019 the
        // meeting could only use the one in the owner's row, so that is kept. For the meeting of
        // March 2020 the register has an area, and the row's own may be changed to 45.
        QTest::newRow("area of its own, no register area in the meeting's month")
            << "2019-06-15" << true << "area"
            << "Площадь помещения в этой записи учтена на проведённом собрании № 1 от "
               "15.06.2019: в реестре нет площади за месяц собрания, изменить её нельзя."
            << unchanged;
        // Another meeting's votes hold no meeting being prepared.
        QTest::newRow("numerator, meeting being prepared")
            << prepared << false << "numerator" << QString()
            << "1/7|1|101|4400|0|Д|Петров Пётр Ильич|0|0";
        QTest::newRow("area, the register holding the meeting's month")
            << held << true << "area" << QString() << "4/7|1|101|4500|0|Д|Петров Пётр Ильич|0|0";
        // The archive mark stays free because archiving the old ownership is how a change is
        // recorded after a meeting.
        QTest::newRow("archive mark, voted")
            << held << true << "archive" << QString() << "4/7|1|101|4400|1|Д|Петров Пётр Ильич|0|0";
        // The drawn-up protocol's register prints the title of the right as it stood.
        const QString title = printedKeptText(QStringLiteral("№ 1 от 15.03.2020"));
        QTest::newRow("document, voted") << held << true << "document" << title << unchanged;
        QTest::newRow("ownership date, held without votes")
            << held << false << "ownership date" << title << unchanged;
        QTest::newRow("document, meeting being prepared")
            << prepared << false << "document" << QString()
            << "4/7|1|101|4400|0|Выписка из ЕГРН|Петров Пётр Ильич|0|0";
    }

    // Loads the one stored owner, makes the single change that the row names, presses OK and
    // compares the row in the database. One path serves both outcomes, so a refusal is judged by
    // what is stored as well as by its text.
    void ownershipCountedByAMeeting()
    {
        QFETCH(QString, meetingDate);
        QFETCH(bool, voted);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // Registered absent: the absent count in the meeting's totals too. Meeting 2 has votes
        // of its own.
        QVERIFY(TestDb::runSql(
            mainDatabase,
            registeredOwnerSql(meetingDate, 30020)
                + "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                  "meeting_date, voting_form) VALUES (2, 1, 2, '2020-02-01', 30002);"
                  "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                  "item_number) VALUES (2, 2, 30013, 1);"
                  "INSERT INTO vt_votes (vote_key, item_key, participant_key, vote_value) "
                  "VALUES (2, 2, 9, 30016);"));
        if (voted)
            QVERIFY(TestDb::runSql(mainDatabase,
                                   "INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                   "vote_value) VALUES (1, 1, 2, 30016);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // The row is loaded from the list, so the save is an update of the ownership that the
        // meeting registered and not a new entry.
        panel.cmbList->setCurrentIndex(0);
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        if (change == QLatin1String("numerator")) {
            panel.edShareNumerator->setText(QStringLiteral("1"));
        } else if (change == QLatin1String("denominator")) {
            panel.edShareDenominator->setText(QStringLiteral("9"));
        } else if (change == QLatin1String("person")) {
            // The form would write another person into the row it edits.
            const QSignalBlocker keepRow(panel.cmbPersonCode);
            panel.cmbPersonCode->select(QStringLiteral("2"));
        } else if (change == QLatin1String("premises")) {
            const QSignalBlocker keepRow(panel.cmbAccountCode);
            panel.cmbAccountCode->select(QStringLiteral("104"));
        } else if (change == QLatin1String("name")) {
            panel.cmbPersonCode->setEditText(QStringLiteral("Петров Павел Ильич (02.01.1970)"));
        } else if (change == QLatin1String("area")) {
            panel.edArea->setText(QStringLiteral("45"));
        } else if (change == QLatin1String("kind")) {
            panel.cmbOwnerKind->select(QStringLiteral("1"));
        } else if (change == QLatin1String("non-residential")) {
            panel.cbUninhabited->setChecked(true);
        } else if (change == QLatin1String("archive")) {
            panel.cbArchive->setChecked(true);
        } else if (change == QLatin1String("ownership date")) {
            panel.edOwnershipDate->setText(QStringLiteral("01.06.2016"));
        } else {
            // Stands for "document", but a name that no branch above knows ends up here too. A new
            // kind of change needs its own branch, or it would be tested as a change of the
            // document.
            panel.edDocument->setPlainText(QStringLiteral("Выписка из ЕГРН"));
        }
        // Changing the area or the name can raise questions before the save. Three answers are
        // queued to cover them, and those not needed are left over.
        DialogWatcher dialogs;
        // The register's area is left as it is.
        for (int question = 0; question < 3; ++question)
            dialogs.answerNext(QDialogButtonBox::No);
        panel.pbOk->click();
        dialogs.poll();
        // The area is compared in whole hundredths, which avoids depending on how a real number is
        // printed. value(0) yields an empty string if the query returns no row, so the comparison
        // fails with a readable message.
        QCOMPARE(rows("SELECT O.share_numerator || '/' || O.share_denominator, O.person_code, "
                      "O.account_code, cast(O.area * 100 as integer), O.archive, "
                      "O.ownership_document, P.person_name, O.is_juristic, O.is_uninhabited FROM "
                      "vt_owners O JOIN persons P ON "
                      "P.person_code = O.person_code")
                     .value(0),
                 stored);
        // For an accepted change only the absence of the save error is required, since questions,
        // such as the one about the register's area, may still have been asked.
        if (refusal.isEmpty()) {
            QVERIFY(!dialogs.titles().contains(QStringLiteral("Ошибка сохранения")));
            return;
        }
        // Refused before any question.
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(dialogs.last().text, refusal);
    }

    // A drawn-up protocol and the papers beside it name everyone who took part, in whatever
    // role, as he was named then; until the protocol is drawn up the name may be corrected.
    void aNamePrintedByAProtocol_data()
    {
        // The participant is given as type, owner and represented link. "30011, NULL, 1" does not
        // name the owner directly: he takes part only through the one who represents him.
        QTest::addColumn<QString>("participant");
        QTest::addColumn<QString>("protocolDate");
        QTest::addColumn<QString>("refusal");
        const QString drawnUp = QStringLiteral("2020-03-16");
        const QString refusal = nameKeptText(QStringLiteral("№ 1 от 15.03.2020"));
        QTest::newRow("initiator only") << "30006, 1, NULL" << drawnUp << refusal;
        QTest::newRow("chairman only") << "30007, 1, NULL" << drawnUp << refusal;
        QTest::newRow("counting commission only") << "30010, 1, NULL" << drawnUp << refusal;
        QTest::newRow("represented only") << "30011, NULL, 1" << drawnUp << refusal;
        // The meeting's date is 15.03.2020 in all rows, so it has been held in each. With the
        // protocol dated tomorrow the name is still open, which shows that the protocol and not
        // the meeting fixes it.
        const QString pending = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        QTest::newRow("initiator, protocol not drawn up")
            << "30006, 1, NULL" << pending << QString();
        QTest::newRow("registered, held, protocol not drawn up")
            << "30020, 1, NULL" << pending << QString();
    }

    // The same rename is tried for each role. It is either asked about and stored, or refused with
    // nothing asked and the old name kept.
    void aNamePrintedByAProtocol()
    {
        QFETCH(QString, participant);
        QFETCH(QString, protocolDate);
        QFETCH(QString, refusal);
        QVERIFY(TestDb::runSql(
            mainDatabase,
            ownerInMeetingSql(QStringLiteral("2020-03-15"), protocolDate, participant)));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->setCurrentIndex(0);
        // Editing the text of the combo box leaves the chosen person as he is, so the form sees a
        // new name for person 1 and not another person.
        panel.cmbPersonCode->setEditText(QStringLiteral("Петров Павел Ильич (02.01.1970)"));
        DialogWatcher dialogs;
        // The Yes is queued for the refused rows too. If the question were wrongly put, it would
        // be answered and the name changed, and the comparisons below would catch both.
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = 1"),
                 QStringList { refusal.isEmpty() ? "Петров Павел Ильич" : "Петров Пётр Ильич" });
        if (refusal.isEmpty()) {
            QCOMPARE(dialogs.titles(), QStringList { "Изменение ФИО" });
            return;
        }
        // Refused before the question.
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка сохранения" });
        QCOMPARE(dialogs.last().text, refusal);
    }

    // Votes entered by another copy while the user answers a question of the save.
    void aMeetingHeldMeanwhile()
    {
        const QString prepared = QDate::currentDate().addYears(1).toString(Qt::ISODate);
        QVERIFY(TestDb::runSql(mainDatabase, registeredOwnerSql(prepared, 30012)));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->setCurrentIndex(0);
        // The share is the change that a held meeting forbids. The area is changed as well only
        // because 45 against the register's 44 raises a question, during which the vote can
        // arrive.
        panel.edShareNumerator->setText(QStringLiteral("1"));
        panel.edArea->setText(QStringLiteral("45"));
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::No);
        // The timer fires as soon as an event loop runs, and the first to run is the one of the
        // question opened inside click(). It must therefore be set before the click. The vote then
        // comes after the form has begun to save and before it writes.
        QTimer::singleShot(0, [] {
            TestDb::runSql(mainDatabase,
                           "INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                           "vote_value) VALUES (1, 1, 1, 30016);");
        });
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(),
                 (QStringList { "Изменение площади помещения", "Ошибка сохранения" }));
        QVERIFY(dialogs.last().text.startsWith(
            QString("Собственник зарегистрирован на проведённом собрании № 1 от %1:")
                .arg(QDate::currentDate().addYears(1).toString(QStringLiteral("dd.MM.yyyy")))));
        // Both changes are dropped together: the share is still 4 and the area still 44.
        QCOMPARE(rows("SELECT share_numerator, cast(area * 100 as integer) FROM vt_owners"),
                 QStringList { "4|4400" });
    }

    // The register's area of a month is what a meeting of that month counts: a held meeting
    // keeps it, a later month takes a re-measurement.
    void areaOfAHeldMeetingsMonth_data()
    {
        // Each row gives the meeting's house and date, whether a vote is recorded, and whether the
        // register's area must be kept. Only a meeting that has been held, in this month and for
        // the same house, stops the change.
        QTest::addColumn<QString>("meetingHouse");
        QTest::addColumn<QString>("meetingDate");
        QTest::addColumn<bool>("voted");
        QTest::addColumn<bool>("refused");
        const QDate today = QDate::currentDate();
        const QString thisMonth = today.toString(Qt::ISODate);
        QTest::newRow("held this month in person") << "1" << thisMonth << false << true;
        // The first day of the month is never later than today, so the meeting lies in the current
        // month and not in the future.
        QTest::newRow("voted this month")
            << "1" << QDate(today.year(), today.month(), 1).toString(Qt::ISODate) << true << true;
        // addMonths() falls back to the last day of a shorter month, so from the 31st too the
        // result stays in the month before, and in the row below in the month after.
        QTest::newRow("held last month")
            << "1" << today.addMonths(-1).toString(Qt::ISODate) << true << false;
        QTest::newRow("prepared for next month")
            << "1" << today.addMonths(1).toString(Qt::ISODate) << false << false;
        QTest::newRow("another house held this month") << "2" << thisMonth << true << false;
    }

    // Enters a new owner of account 102 with 51 against the register's 50 and agrees to change the
    // register. What is checked is whether the register takes 51 for the current month.
    void areaOfAHeldMeetingsMonth()
    {
        QFETCH(QString, meetingHouse);
        QFETCH(QString, meetingDate);
        QFETCH(bool, voted);
        QFETCH(bool, refused);
        // The owner entered is none the meeting registered: its month's areas are the house's.
        QVERIFY(TestDb::runSql(
            mainDatabase,
            "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, meeting_date, "
            "voting_form) VALUES (1, "
                + meetingHouse + ", 7, '" + meetingDate
                + "', 30000);"
                  "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                  "item_number) VALUES (1, 1, 30013, 1);"));
        if (voted)
            QVERIFY(TestDb::runSql(mainDatabase,
                                   "INSERT INTO vt_votes (vote_key, item_key, participant_key, "
                                   "vote_value) VALUES (1, 1, 2, 30016);"));
        // The register before the save, month by month and for all rooms, so that a refusal can be
        // shown to have added or altered no month.
        const QStringList areas = rows("SELECT Room_Code, Current_Year, Current_Month, "
                                       "cast(Area_Common * 100 as integer) FROM Room_Info ORDER "
                                       "BY 1, 2, 3");
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("102"));
        panel.cmbPersonCode->select(QStringLiteral("4"));
        // The share of 1/2 keeps the premises within the whole, so the question about the area is
        // the only one expected.
        fillOwner(&panel, "1", "2", "51", "05.05.2015");
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.seen.value(0).text,
                 QStringLiteral("Площадь помещения была равна 50. Изменить площадь на 51.00 ?"));
        // Accepted: one question, one owner, and the newest month of room 12 holds 51, which is
        // 5100 in hundredths.
        if (!refused) {
            QCOMPARE(dialogs.count(), 1);
            QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
            QCOMPARE(rows("SELECT cast(Area_Common * 100 as integer) FROM Room_Info WHERE "
                          "Room_Code = 12 ORDER BY Current_Year, Current_Month")
                         .last(),
                     QStringLiteral("5100"));
            return;
        }
        // Here the refusal follows the question, because it concerns the change of the register
        // that the Yes has just asked for.
        QCOMPARE(dialogs.titles(),
                 (QStringList { "Изменение площади помещения", "Ошибка сохранения" }));
        QCOMPARE(dialogs.last().text,
                 QString("Площадь помещения за этот месяц учтена на проведённом собрании № 7 от "
                         "%1: в месяце собрания её изменить нельзя.")
                     .arg(QDate::fromString(meetingDate, Qt::ISODate)
                              .toString(QStringLiteral("dd.MM.yyyy"))));
        QCOMPARE(panel.focusWidget(), panel.edArea);
        // The owner is not stored either. A refused area undoes the whole save and does not leave
        // an owner whose area the register lacks.
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "0" });
        QCOMPARE(rows("SELECT Room_Code, Current_Year, Current_Month, cast(Area_Common * 100 as "
                      "integer) FROM Room_Info ORDER BY 1, 2, 3"),
                 areas);
    }

    // The answer decides about the whole save. Yes stores the new name and the ownership, No
    // stores neither, so the count of owners is 1 or 0.
    void renamingThePerson_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes: only the name") << int(QDialogButtonBox::Yes) << "Петров Павел Ильич";
        QTest::newRow("no: nothing saved") << int(QDialogButtonBox::No) << "Петров Пётр Ильич";
    }

    void renamingThePerson()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        // The birth date in parentheses stays in the text. It must reach neither the question nor
        // the stored name.
        panel.cmbPersonCode->setEditText(QStringLiteral("Петров Павел Ильич (02.01.1970)"));
        DialogWatcher dialogs;
        // Asked before the save's transaction, which would hold the database meanwhile.
        QCOMPARE(okAnswering(&panel, &dialogs, QDialogButtonBox::StandardButton(answer)), 0);
        QCOMPARE(dialogs.titles().value(0), QStringLiteral("Изменение ФИО"));
        QCOMPARE(dialogs.seen.value(0).text,
                 QStringLiteral("Переименовать собственника «Петров Пётр Ильич» (кв. 2) в «Петров "
                                "Павел Ильич»?"));
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = 1"),
                 QStringList { stored });
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"),
                 QStringList { answer == QDialogButtonBox::Yes ? "1" : "0" });
    }

    // A name may have parentheses of its own, and only a birth date after it may be cut off. With
    // the date the box shows "ООО Лютик (филиал № 2) (02.01.1970)"; without it the text ends in
    // "(филиал № 2)", which has to be kept as part of the name.
    void aNameWithParentheses_data()
    {
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("with a birth date") << "'1970-01-02'"
                                           << " (02.01.1970)";
        QTest::newRow("without one") << "NULL" << QString();
    }

    void aNameWithParentheses()
    {
        QFETCH(QString, birthDate);
        QFETCH(QString, suffix);
        // The birth date is put in as an SQL literal, either a quoted date or NULL, which is why
        // the data rows carry their own quotes.
        QVERIFY(TestDb::runSql(
            mainDatabase,
            QStringLiteral("UPDATE persons SET person_name = 'ООО Лютик (филиал № 2)', "
                           "birth_date = %1 WHERE person_code = 1;")
                    .arg(birthDate)
                + ownersInsert() + "(1, 1, 101, '2015-05-05', 'Устав', NULL, 0, 44, 1, 1, 0, 1);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        // The owner entered before is found by his whole name.
        QCOMPARE(panel.cmbPersonCode->currentText(), "ООО Лютик (филиал № 2)" + suffix);
        // Finding the stored row shows that the person was recognised. Had the name been cut at
        // its first parenthesis, the owner would have been taken for a new or a renamed one.
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.edDocument->toPlainText(), QStringLiteral("Устав"));

        panel.cmbPersonCode->setEditText("ООО Лютик (филиал № 3)" + suffix);
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles().value(0), QStringLiteral("Изменение ФИО"));
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = 1"),
                 QStringList { "ООО Лютик (филиал № 3)" });
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
    }

    // The owner's name stops at its column, as every name field of the program does, whether
    // typed or pasted: what is stored is what the box shows. The birth date shown after the
    // name is no part of it.
    void aLongNameStopsAtItsColumn_data()
    {
        // Sizes are counted in UTF-16 units, the limit being 250. At 900 the long letter lies far
        // beyond it and has no effect.
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<int>("letterAt"); // where a letter of two UTF-16 units stands
        QTest::addColumn<int>("nameSize");
        const QString suffix = QStringLiteral(" (02.01.1970)");
        QTest::newRow("typed after the name") << "'1970-01-02'" << suffix << false << 900 << 250;
        QTest::newRow("pasted over the whole text")
            << "'1970-01-02'" << suffix << true << 900 << 250;
        QTest::newRow("typed, no birth date") << "NULL" << QString() << false << 900 << 250;
        QTest::newRow("pasted, no birth date") << "NULL" << QString() << true << 900 << 250;
        // The letter that would stand across the limit is left out whole.
        QTest::newRow("typed, a long letter at the limit")
            << "'1970-01-02'" << suffix << false << 232 << 250;
        // The text typed follows the 17 characters of "Петров Пётр Ильич", so a letter at 232
        // would take units 249 and 250 and cross the limit. It is left out, and the next short
        // letter fills the last place, giving 250. A pasted text replaces everything, so a letter
        // at 249 crosses the limit, the paste stops before it, and 249 remain.
        QTest::newRow("pasted, a long letter at the limit")
            << "'1970-01-02'" << suffix << true << 249 << 249;
    }

    // Enters a text of a thousand units by keyboard or by clipboard, then checks the box, the
    // stored name, and that the name loaded again does not count as changed.
    void aLongNameStopsAtItsColumn()
    {
        QFETCH(QString, birthDate);
        QFETCH(QString, suffix);
        QFETCH(bool, pasted);
        QFETCH(int, letterAt);
        QFETCH(int, nameSize);
        QVERIFY(TestDb::runSql(
            mainDatabase,
            QStringLiteral("UPDATE persons SET birth_date = %1 WHERE person_code = 1;")
                .arg(birthDate)));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        QLineEdit *box = panel.cmbPersonCode->lineEdit();
        QCOMPARE(box->text(), "Петров Пётр Ильич" + suffix);
        box->setFocus();
        // A thousand characters, a letter outside the Basic Multilingual Plane among them.
        QString thousand(998, QChar(0x0436));
        thousand.insert(letterAt, QString::fromUtf8("\xF0\x9D\x90\x80"));
        if (pasted) {
            QApplication::clipboard()->setText(thousand);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Typing starts between the name and the birth date, so that the letters join the
            // name. At the end of the text they would follow the closing parenthesis.
            box->setCursorPosition(QStringLiteral("Петров Пётр Ильич").size());
            for (int at = 0; at < thousand.size(); ++at) {
                // A letter of two units is sent as one key event and the index steps over its
                // second half. Sent separately, each half would be a broken character.
                const int size = thousand.at(at).isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, thousand.mid(at, size),
                                    Qt::NoModifier);
                at += size - 1;
            }
        }
        const QString shown = box->text();
        QVERIFY2(shown.endsWith(pasted ? QString() : suffix), qPrintable(shown.right(20)));
        // A paste over the selected text also removes the birth date, so the whole text is the
        // name. After typing, the suffix still stands there and is taken off before the name is
        // measured.
        const QString name = pasted ? shown : shown.chopped(suffix.size());
        QCOMPARE(name.size(), nameSize);
        // A high surrogate at the end would mean that a letter had been cut in two at the limit.
        QVERIFY(!name.back().isHighSurrogate());
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Изменение ФИО" });
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = 1"),
                 QStringList { name });

        // Shown again, the name is whole and counts as unchanged.
        panel.operateClearing(true);
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        QCOMPARE(panel.cmbPersonCode->currentText(), name + suffix);
        QCOMPARE(panel.cmbList->currentCode(), QStringLiteral("1"));
        // Changing the comment gives the second save something to store without touching the name,
        // so a question about the name could only come from comparing a cut name with a full one.
        panel.edComment->setPlainText(QStringLiteral("без вопросов"));
        dialogs.clear();
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = 1"),
                 QStringList { name });
    }

    // The document and the comment stop at their columns too: what is stored is what the
    // fields show.
    void longTextsStopAtTheirColumns_data()
    {
        // The lengths are the limits of the two fields, 500 for the document and 250 for the
        // comment. Each is tried by keyboard and by clipboard, since a limit on key presses alone
        // would let a paste through.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<int>("length");
        QTest::newRow("document typed") << "edDocument" << false << 500;
        QTest::newRow("document pasted") << "edDocument" << true << 500;
        QTest::newRow("comment typed") << "edComment" << false << 250;
        QTest::newRow("comment pasted") << "edComment" << true << 250;
    }

    // The text already in the field counts towards the limit. With the six letters of "Начало" in
    // place, 494 more fit into the document and 244 into the comment.
    void longTextsStopAtTheirColumns()
    {
        QFETCH(QString, field);
        QFETCH(bool, pasted);
        QFETCH(int, length);
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        // Looked up by object name, since the data rows hold names. A name that does not match
        // gives a null pointer, which is checked before use.
        auto *edit = panel.findChild<QPlainTextEdit *>(field);
        QVERIFY(edit);
        edit->setPlainText(QStringLiteral("Начало"));
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        // A thousand characters over several lines, a quote among them.
        QString thousand;
        // One line with its break is 18 characters, so 56 of them make 1008, cut down to 1000. The
        // line breaks and quotes within the limit have to reach the database as well.
        while (thousand.size() < 1000)
            thousand += QStringLiteral("Договор д'Арк № 1\n");
        thousand.truncate(1000);
        if (pasted) {
            QApplication::clipboard()->setText(thousand);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            // A line break is sent as the Return key, as a user would enter it. The other
            // characters have no fixed key and travel as the text of the event.
            for (const QChar character : qAsConst(thousand))
                QTest::sendKeyEvent(QTest::Click, edit,
                                    character == QLatin1Char('\n') ? Qt::Key_Return
                                                                   : Qt::Key_unknown,
                                    character, Qt::NoModifier);
        }
        const QString shown = edit->toPlainText();
        QCOMPARE(shown.size(), length);
        QVERIFY(shown.startsWith(QStringLiteral("Начало")));
        DialogWatcher dialogs;
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList());
        const QString column
            = field == QLatin1String("edDocument") ? "ownership_document" : "comment";
        // Equal texts show that the field and not the database did the cutting, and that quotes
        // and line breaks are stored as entered.
        QCOMPARE(rows(QStringLiteral("SELECT %1 FROM vt_owners").arg(column)),
                 QStringList { shown });
    }

    // For each input the row gives the text shown after the field is left, the refusal on leaving,
    // the refusal on saving, and the stored area in hundredths, numerator and denominator. An
    // empty "stored" means that no owner may be saved.
    void typedValues_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<QString>("saving");
        QTest::addColumn<QString>("stored");
        const QString area = QStringLiteral("edArea");
        const QString numerator = QStringLiteral("edShareNumerator");
        const QString denominator = QStringLiteral("edShareDenominator");
        const QString range
            = QStringLiteral("Введите число в диапазоне от -99999999,99 до 99999999,99");
        const QString twoDecimals
            = QStringLiteral("Введите число не более чем с 2 знаками после запятой");
        const QString rule = QStringLiteral("Числитель и знаменатель доли - целые числа от 1 до "
                                            "999999, числитель не больше знаменателя");
        const auto notNumber = [](const char *typed) {
            return QStringLiteral("Введено не число: «%1»").arg(QString::fromUtf8(typed));
        };
        // Point and comma are both accepted under either locale. The separator of the locale
        // appears only once the field is left: 44.5 turns into "44,50" in Russian and "44.50" in
        // C.
        QTest::newRow("point, Russian") << true << area << "44.5"
                                        << "44,50" << QString() << QString() << "4450|1|1";
        QTest::newRow("comma, Russian") << true << area << "44,5"
                                        << "44,50" << QString() << QString() << "4450|1|1";
        QTest::newRow("comma, C") << false << area << "44,5"
                                  << "44.50" << QString() << QString() << "4450|1|1";
        QTest::newRow("point, C") << false << area << "44.5"
                                  << "44.50" << QString() << QString() << "4450|1|1";
        QTest::newRow("trailing zero") << true << area << "44,500"
                                       << "44,50" << QString() << QString() << "4450|1|1";
        QTest::newRow("two points")
            << true << area << "12.3.4"
            << "12.3.4" << notNumber("12.3.4") << notNumber("12.3.4") << QString();
        QTest::newRow("a blank inside")
            << false << area << "12 3"
            << "12 3" << notNumber("12 3") << notNumber("12 3") << QString();
        // More than two decimals are refused and not rounded: 44,555 stays on show for the user to
        // correct.
        QTest::newRow("a decimal too many") << true << area << "44,555"
                                            << "44,555" << twoDecimals << twoDecimals << QString();
        // The reason given must be the decimals. Rounded first, 0,004 would become 0 and be
        // refused for not being positive, which is not what was typed.
        QTest::newRow("a small area with three decimals")
            << true << area << "0,004"
            << "0,004" << twoDecimals << twoDecimals << QString();
        QTest::newRow("too large") << true << area << "123456789"
                                   << "123456789" << range << range << QString();
        QTest::newRow("half") << false << denominator << "2"
                              << "2" << QString() << QString() << "4400|1|2";
        QTest::newRow("six digits") << false << denominator << "999999"
                                    << "999999" << QString() << QString() << "4400|1|999999";
        QTest::newRow("denominator 0") << false << denominator << "0"
                                       << "0" << rule << rule << QString();
        QTest::newRow("numerator 0") << false << numerator << "0"
                                     << "0" << rule << rule << QString();
        QTest::newRow("negative") << false << numerator << "-1"
                                  << "-1" << rule << rule << QString();
        // Too large for a 32-bit integer, so it has to be refused under the same rule and not turn
        // into another number on conversion.
        QTest::newRow("twelve digits") << false << denominator << "999999999999"
                                       << "999999999999" << rule << rule << QString();
        // 3/1 is accepted on leaving the numerator, because the user may be about to correct the
        // denominator. Only the save, where both numbers are final, refuses it.
        QTest::newRow("above one") << false << numerator << "3"
                                   << "3" << QString() << rule << QString();
    }

    // What is typed into the area and the share is stored as typed or refused with its
    // reason, on leaving the field and on saving; it is never stored changed.
    void typedValues()
    {
        QFETCH(bool, russian);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, leaving);
        QFETCH(QString, saving);
        QFETCH(QString, stored);
        // Restores the default locale in its destructor, since a failed comparison returns from
        // the test at once and would otherwise pass the Russian locale on to later tests. It has
        // to be created before setDefault(), as its member takes the default in force at that
        // moment.
        const struct LocaleKept
        {
            QLocale kept;
            ~LocaleKept() { QLocale::setDefault(kept); }
        } localeKept;
        QLocale::setDefault(russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        auto *edit = panel.findChild<QSelLineEdit *>(field);
        QVERIFY(edit);
        DialogWatcher dialogs;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        // While the user is typing the text stays exactly as typed; formatting and checks wait
        // until the field is left.
        QCOMPARE(edit->text(), typed);
        // Moving the focus away is what sets off the check on leaving.
        panel.edDocument->setFocus();
        dialogs.poll();
        QCOMPARE(edit->text(), shown);
        if (leaving.isEmpty()) {
            QCOMPARE(dialogs.count(), 0);
        } else {
            QCOMPARE(dialogs.titles(), QStringList { "Ошибка ввода" });
            QCOMPARE(dialogs.last().text, leaving);
            // A refused field takes the focus back. The dialog has taken the activation from the
            // panel, so the window is activated again and the focus awaited before the save is
            // tried.
            QCOMPARE(panel.focusWidget(), edit);
            QApplication::setActiveWindow(&panel);
            QTRY_VERIFY(edit->hasFocus());
        }

        dialogs.clear();
        panel.pbOk->click();
        dialogs.poll();
        // Only input errors are collected. A valid 44.5 differs from the register's 44, so the
        // question about the register can come up as well and is no refusal.
        QStringList refusals;
        for (const SeenDialog &dialog : qAsConst(dialogs.seen)) {
            if (dialog.title == QStringLiteral("Ошибка ввода"))
                refusals << dialog.text;
        }
        QCOMPARE(refusals, saving.isEmpty() ? QStringList() : QStringList { saving });
        QCOMPARE(rows("SELECT CAST(area * 100 AS INTEGER), share_numerator, share_denominator "
                      "FROM vt_owners"),
                 stored.isEmpty() ? QStringList() : QStringList { stored });
    }

    // A date still being typed when the save starts is checked as leaving the field would
    // check it: not stored empty.
    void anImpossibleDateAtTheSave()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", QString());
        QLineEdit *date = panel.edOwnershipDate->dateEdit;
        date->setFocus();
        // The focus stays in the date field: click() called from code does not move it, so the
        // check on leaving has not run when the save begins.
        QTest::keyClicks(date, QStringLiteral("31.02.2019"));
        DialogWatcher dialogs;
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(dialogs.last().text, QStringLiteral("Введите дату"));
        QCOMPARE(panel.focusWidget(), date);
        // Nothing is stored, so an invalid date does not end up as an owner with no date.
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "0" });
    }

    void shareAsDecimal_data()
    {
        // A decimal appears only if both numbers are whole, from 1 to 999999, and the numerator
        // does not exceed the denominator. It is rounded to four places: 1/3 gives (0.3333) and
        // 2/3 gives (0.6667). Otherwise the label is empty, which also keeps 1/0 from being
        // divided.
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0/5") << "0"
                             << "5"
                             << "";
        QTest::newRow("1/3") << "1"
                             << "3"
                             << "(0.3333)";
        QTest::newRow("2/3") << "2"
                             << "3"
                             << "(0.6667)";
        QTest::newRow("1/0") << "1"
                             << "0"
                             << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // A share above the whole is refused at the save: no decimal stands beside it.
        QTest::newRow("7/4") << "7"
                             << "4"
                             << "";
        // A refused number has no share to show.
        QTest::newRow("negative numerator") << "-1"
                                            << "2"
                                            << "";
        // One more than the largest number allowed, 999999.
        QTest::newRow("seven-digit numerator") << "1000000"
                                               << "1"
                                               << "";
        QTest::newRow("a fraction as denominator") << "1"
                                                   << "2,5"
                                                   << "";
    }

    void shareAsDecimal()
    {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, shown);
        PanelTenants panel(nullptr, QString(), false);
        // Starts from 9/9, a valid share with a decimal beside it, so that an empty label at the
        // end means it was cleared and not merely left unset.
        panel.edShareNumerator->setText(QStringLiteral("9"));
        panel.edShareDenominator->setText(QStringLiteral("9"));
        panel.edShareNumerator->setText(numerator);
        panel.edShareDenominator->setText(denominator);
        QCOMPARE(panel.lblShareReal->text(), shown);
    }

    // Typed key by key, a share above the whole never shows a decimal, before the save refuses
    // it or after.
    void aShareAboveTheWholeShowsNoDecimal()
    {
        // Begins with the valid 1/1. Typing 3 into the numerator makes 3/1, then 2 into the
        // denominator makes 3/2, so the share is above the whole after each step and the label
        // must be empty both times.
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        DialogWatcher dialogs;
        for (QSelLineEdit *field : { panel.edShareNumerator, panel.edShareDenominator }) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, field == panel.edShareNumerator ? "3" : "2");
            QCOMPARE(panel.lblShareReal->text(), QString());
        }
        panel.pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList { "Ошибка ввода" });
        // The expected text comes from the form's own shareRule(), so the test follows the wording
        // used by the dialog.
        QCOMPARE(dialogs.last().text, PanelTenants::shareRule());
        QCOMPARE(panel.lblShareReal->text(), QString());
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "0" });
    }

    // An owner renamed to blanks keeps his name, whatever the question about the change is
    // answered: the save is refused in words.
    void aNameOfBlanksIsRefused()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("101"));
        fillOwner(&panel, "1", "1", "44", "05.05.2015");
        const QStringList name = rows("SELECT person_name FROM persons WHERE person_code = 1");
        QLineEdit *typed = panel.cmbPersonCode->lineEdit();
        typed->setFocus();
        typed->selectAll();
        QTest::keyClick(typed, Qt::Key_Delete);
        // Three blanks are not an empty string, so the name has to be judged without its
        // surrounding blanks to be found empty.
        QTest::keyClicks(typed, QStringLiteral("   "));
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.pbOk->click();
        dialogs.poll();
        // The Yes is queued but must find no question to answer: asking about a rename to blanks
        // would offer what the save then refuses.
        QVERIFY(!dialogs.titles().contains(QStringLiteral("Изменение ФИО")));
        QCOMPARE(dialogs.last().title, QStringLiteral("Ошибка ввода"));
        QCOMPARE(dialogs.last().text, QStringLiteral("Имя собственника не может быть пустым"));
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = 1"), name);
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "0" });
    }

    // Addresses and dates have to sort by meaning and not as text. As text "кв. 10" comes before
    // "кв. 2", and "05.01.2023" before "10.12.2022". Owner 1 has the higher premises and the later
    // date, so the ascending order also differs from the order of the keys.
    void sortingByPremisesAndDate()
    {
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 4, 102, '2023-01-05', 'Д', NULL, 0, 50, 1, 2, 0, 0),"
                                     "(2, 1, 101, '2022-12-10', 'Д', NULL, 0, 44, 1, 1, 0, 0);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbHouseCode->select(QStringLiteral("1"));

        clickHeader(panel, 3);
        QCOMPARE(panel.tblReference->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(columnTexts(panel, 3),
                 (QStringList { "г. Энск, ул. Лесная, д. 1, кв. 2",
                                "г. Энск, ул. Лесная, д. 1, кв. 10" }));
        // A second click on the same column reverses the order. The click on column 6 below starts
        // from ascending again, although the last order was descending.
        clickHeader(panel, 3);
        QCOMPARE(columnTexts(panel, 3).first(),
                 QStringLiteral("г. Энск, ул. Лесная, д. 1, кв. 10"));

        clickHeader(panel, 6);
        QCOMPARE(panel.tblReference->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(columnTexts(panel, 6), (QStringList { "10.12.2022", "05.01.2023" }));

        // The combo box shows the same rows: choosing one still loads it.
        panel.cmbList->setCurrentIndex(0);
        QCOMPARE(panel.cmbPersonCode->currentCode(), QStringLiteral("1"));
    }

    // An owner registered in a meeting stays; so does one whom a drawn-up protocol names only
    // through his representative.
    void deletion_data()
    {
        // The participant is type, owner and represented link, as in the test of printed names. An
        // empty participant means that the owner is in no meeting and may be deleted.
        QTest::addColumn<QString>("participant");
        QTest::addColumn<QString>("protocolDate");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a meeting participant")
            << "30012, 1, NULL" << isoDay(1)
            << "Выбранный собственник является участником собрания. Удалить нельзя!";
        // The meeting was two days ago and its protocol was dated yesterday. The refusal gives the
        // meeting's date, hence the -2 in the text against the -1 of the protocol.
        QTest::newRow("represented, protocol drawn up")
            << "30011, NULL, 1" << isoDay(-1)
            << QString("Протокол собрания № 1 от %1 уже составлен: названного в нём "
                       "собственника удалить нельзя!")
                   .arg(QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy")));
        // The invited person would represent no one.
        QTest::newRow("represented, protocol not drawn up")
            << "30011, NULL, 1" << isoDay(1)
            << "Выбранного собственника представляет приглашенное лицо «Сидоров Глеб Ильич» "
               "(справочник приглашенных лиц). Удалить нельзя!";
        QTest::newRow("no participant") << QString() << QString() << QString();
    }

    // A refusal has to come before the question about the deletion: the Yes is queued in all rows,
    // yet a refused one shows the error as its only dialog.
    void deletion()
    {
        QFETCH(QString, participant);
        QFETCH(QString, protocolDate);
        QFETCH(QString, refusal);
        if (participant.isEmpty()) {
            QVERIFY(TestDb::runSql(mainDatabase,
                                   ownersInsert()
                                       + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, "
                                         "0);"));
        } else {
            // The meeting is held in all these rows; whether its protocol is drawn up depends on
            // protocolDate alone.
            QVERIFY(TestDb::runSql(mainDatabase,
                                   ownerInMeetingSql(isoDay(-2), protocolDate, participant)));
        }
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->setCurrentIndex(0);
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        panel.operateDeletion();
        dialogs.poll();
        if (!refusal.isEmpty()) {
            QCOMPARE(dialogs.titles(), QStringList { "Ошибка удаления" });
            QCOMPARE(dialogs.last().text, refusal);
            QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
        } else {
            QCOMPARE(dialogs.titles(), QStringList { "Внимание!" });
            QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "0" });
        }
    }

    // Another copy registers the owner in a meeting while the user answers the question.
    void aParticipantRegisteredMeanwhile()
    {
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);"));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->setCurrentIndex(0);
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        // Set before operateDeletion(), because the timer fires in the event loop of the question,
        // at the moment when the form is waiting for the answer.
        QTimer::singleShot(0, [] {
            TestDb::runSql(mainDatabase,
                           "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                           "participant_type, owner_key) VALUES (1, 1, 30012, 1);");
        });
        panel.operateDeletion();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), (QStringList { "Внимание!", "Ошибка удаления" }));
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Выбранный собственник является участником собрания. Удалить "
                                "нельзя!"));
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
    }

    // An owner an invited person represents stays, the invited person named, whether he was
    // linked before the deletion or by another copy while its question was answered.
    void anOwnerRepresentedByAnInvitedPerson_data()
    {
        // The same link and the same refusal in both rows; only the moment of linking differs.
        // Linked before, the owner is refused at once; linked meanwhile, the question comes first
        // and the refusal after it.
        QTest::addColumn<bool>("meanwhile");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("linked before") << false << QStringList { "Ошибка удаления" };
        QTest::newRow("linked meanwhile") << true << QStringList { "Внимание!", "Ошибка удаления" };
    }
    void anOwnerRepresentedByAnInvitedPerson()
    {
        QFETCH(bool, meanwhile);
        QFETCH(QStringList, titles);
        QVERIFY(TestDb::runSql(mainDatabase,
                               ownersInsert()
                                   + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);"));
        const QString link
            = QStringLiteral("INSERT INTO vt_inviteds (invited_key, invited_name, owner_key) "
                             "VALUES (1, 'Сидоров Олег Ильич', 1);");
        if (!meanwhile)
            QVERIFY(TestDb::runSql(mainDatabase, link));
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        panel.cmbList->setCurrentIndex(0);
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::Yes);
        if (meanwhile)
            QTimer::singleShot(0, [link] { TestDb::runSql(mainDatabase, link); });
        panel.operateDeletion();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), titles);
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Выбранного собственника представляет приглашенное лицо "
                                "«Сидоров Олег Ильич» (справочник приглашенных лиц). Удалить "
                                "нельзя!"));
        QCOMPARE(rows("SELECT count(*) FROM vt_owners"), QStringList { "1" });
        // The invited person must still point at the owner: the refused deletion may not have
        // loosened the link on its way.
        QCOMPARE(rows("SELECT owner_key FROM vt_inviteds"), QStringList { "1" });
    }

    // With no row chosen the deletion must end quietly, without a dialog and without a message in
    // the debug output.
    void deletionWithNothingChosen()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        // Created after the panel is ready, so that only messages from the deletion itself are
        // caught.
        DebugCapture debug;
        DialogWatcher dialogs;
        panel.operateDeletion();
        dialogs.poll();
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(debug.programMessages().isEmpty());
    }

    // Clearing goes by the field in focus and works in three ways: from the premises it keeps the
    // house, from the fields after it moves on to the next premises to fill in, and from the house
    // it starts over. The steps build on each other, so their order matters.
    void clearing()
    {
        PanelTenants panel(nullptr, QString(), false);
        QVERIFY(ready(&panel));
        choosePremises(&panel, QStringLiteral("1"), QStringLiteral("103"));
        panel.cbWithArchive->setChecked(true);

        // Esc in the premises field keeps the house and waits there.
        panel.cmbAccountCode->setFocus();
        panel.operateClearing();
        QCOMPARE(panel.cmbHouseCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.cmbAccountCode->currentIndex(), -1);
        // The archive switch is a setting of the list and not part of the entry, so clearing
        // leaves it on.
        QVERIFY(panel.cbWithArchive->isChecked());
        QCOMPARE(QApplication::focusWidget(), panel.cmbAccountCode);

        // Esc elsewhere goes on to the first premises that lacks owners.
        panel.cmbAccountCode->select(QStringLiteral("103"));
        panel.edComment->setFocus();
        panel.operateClearing();
        // No owners are stored in this test, so the first premises that lacks them is 101, which
        // comes before the 103 just left. Its only candidate is proposed and the focus goes to the
        // date, as when the premises is chosen by hand.
        QCOMPARE(panel.cmbAccountCode->currentCode(), QStringLiteral("101"));
        QCOMPARE(panel.cmbPersonCode->currentCode(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), panel.edOwnershipDate->dateEdit);

        // Esc in the house field empties the whole form.
        panel.cmbHouseCode->setFocus();
        panel.operateClearing();
        QCOMPARE(panel.cmbHouseCode->currentIndex(), -1);
        // Without a house there are no premises to offer, so the list of them is emptied and not
        // just left unselected.
        QCOMPARE(panel.cmbAccountCode->count(), 0);
        QCOMPARE(QApplication::focusWidget(), panel.cmbHouseCode);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPanelTenants)
#include "tst_paneltenants.moc"
