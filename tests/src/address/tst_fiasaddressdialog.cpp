/*
 * Works the address dialog the way a user does, by choosing rows, typing, clicking and pressing
 * keys, and checks its fields and the record it writes. A test first fills the shared address,
 * then calls open(), which builds the dialog on a pointer to that record. Until Ok is pressed the
 * edits stay in the dialog's own fields. Much happens when the focus leaves the house list, so the
 * tests move the focus on purpose. The dialog deletes itself after closing, which the QPointer
 * shows by turning null.
 */
#include "QGUIExtender.h"
#include "fiasaddress.h"
#include "fiasfixture.h"
#include "qerrdialog.h"
#include "qfiasaddressdialog.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace FiasFixture;

namespace {

// The same code stands as a literal in the INSERT text of otherCity, so the two have to be changed
// together.
const char otherCityCode[] = "00000000-0000-0000-0000-000000000005";
// A second Садовая ул of the city and a second house 9 of the first.
const char sameNameStreetCode[] = "00000000-0000-0000-0000-000000000076";
const char sameNumberHouseCode[] = "00000000-0000-0000-0000-000000000119";

// A second city with a street of its own, so that the city can change.
const char otherCity[]
    = "INSERT INTO AddrOb (AOGUID, AOLevel, ParentGUID, OffName, ShortName, PostalCode, "
      "ActStatus) VALUES ('00000000-0000-0000-0000-000000000005', 4, "
      "'00000000-0000-0000-0000-000000000001', 'Северск', 'г', '162700', 1), "
      "('00000000-0000-0000-0000-000000000075', 7, '00000000-0000-0000-0000-000000000005', "
      "'Лесная', 'ул', '162701', 1);";

// Leaves the house list with the row or text the user left in it, as a user does.
void leaveHouseList(QFIASAddressDialog *dialog, const std::function<void()> &edit)
{
    // The list must own the focus before the edit: the dialog takes the row or text over when the
    // focus leaves, which the step to edFlat brings about.
    dialog->cmbHouse->setFocus();
    edit();
    dialog->edFlat->setFocus();
}

} // namespace

// One test object serves all tests, so the record and the dialog pointer are shared state that
// init() and cleanup() reset around each data row.
class TestFiasAddressDialog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The text holds Cyrillic names in a plain char array, hence the conversion from UTF-8
        // before it is joined to the fixture's SQL.
        TestDb::createFias(FiasFixture::sql() + QString::fromUtf8(otherCity));
        address = FiasAddress();
    }
    void cleanup()
    {
        // Does nothing when the dialog has already deleted itself, since the QPointer is null
        // then. It goes before the database is dropped, as its lists are filled from there.
        delete dialog;
        qDeleteAll(topLevelWindows<QErrDialog>());
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    // Fixes the look of a freshly opened dialog, including what other tests rely on: it is deleted
    // on closing, and the object list is hidden until setObjectQuery() is called.
    void windowAndLayout()
    {
        open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес по ФИАС"));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->maximumSize(), QSize(500, 400));
        QCOMPARE(dialog->minimumSize(), QSize(380, 300));
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!dialog->cmbObject->isVisible() && !dialog->lblObject->isVisible());
        // Read-only but still enabled, so that the codes can be selected and copied.
        QVERIFY(dialog->edCodes->isReadOnly() && dialog->edCodes->isEnabled());
        QCOMPARE(dialog->edHouse->maxLength(), 20);
        QCOMPARE(dialog->pbOk->text(), QStringLiteral("Ok"));
        QCOMPARE(dialog->pbCancel->text(), QStringLiteral("Отмена"));
        QVERIFY(dialog->pbCancel->font().bold());
    }

    // A region that is the only one is chosen at once. The area is not, although the list has just
    // one, because an address need not have an area.
    void singleRegionIsChosen()
    {
        open();
        QCOMPARE(dialog->cmbRegion->currentCode(), QLatin1String(regionCode));
        QCOMPARE(comboTexts(dialog->cmbArea), QStringList { QStringLiteral("Заречный р-н") });
        QCOMPARE(comboTexts(dialog->cmbCity), QStringList({ "Северск г", "Энск г" }));
        QCOMPARE(dialog->cmbArea->currentIndex(), -1);
        // The focus may arrive only through the event loop, so this waits for it instead of
        // checking once.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbArea);
        // The record's own (empty) index is shown last.
        QVERIFY(dialog->edIndex->text().isEmpty());
        QVERIFY(dialog->edCodes->toPlainText().startsWith(
            QStringLiteral("Регион: %1\n").arg(QLatin1String(regionCode))));
    }

    void regionFoundByName()
    {
        // With a second region the choice is no longer plain, so none is made and the focus waits
        // in the region list.
        QVERIFY(QSqlQuery(fiasDatabase)
                    .exec(QStringLiteral("INSERT INTO AddrOb (AOGUID, AOLevel, OffName, ShortName, "
                                         "ActStatus) VALUES ('r2', 1, 'Северная', 'обл', 1)")));
        open();
        QCOMPARE(dialog->cmbRegion->currentIndex(), -1);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbRegion);
        // open() overwrites the pointer, so the first dialog has to be deleted before that.
        delete dialog;
        // A part of the name is enough: "ская" occurs in "Энская обл" but not in "Северная обл".
        address.regionName = QStringLiteral("ская");
        open();
        QCOMPARE(dialog->cmbRegion->currentCode(), QLatin1String(regionCode));
    }

    void storedAddressIsShown()
    {
        address.setFromHouse(QLatin1String(house12Code), QStringLiteral("7"), QStringLiteral("2"));
        open();
        QCOMPARE(dialog->cmbStreet->currentText(), QStringLiteral("Садовая ул"));
        QCOMPARE(dialog->cmbHouse->currentCode(), QLatin1String(house12Code));
        // In the order of fieldTexts(): house, building, structure, flat, room, postal code.
        QCOMPARE(fieldTexts(), QStringList({ "12", "3", "1", "7", "2", "162612" }));
        // While a listed house is chosen its numbers come from the list, so the number fields are
        // closed to typing.
        QVERIFY(!dialog->edHouse->isEnabled() && !dialog->edStructure->isEnabled());
        // Everything down to the house is known, so the focus starts at the first field a user may
        // still want to change.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->edFlat);
        QVERIFY(dialog->edCodes->toPlainText().endsWith(
            QStringLiteral("Дом: %1").arg(QLatin1String(house12Code))));
    }

    // An ended house is not in the list, so no row can be current. Its numbers are kept as typed
    // text, the fields stay open, and the focus goes to the list so that another house can be
    // chosen.
    void endedHouseStaysEditable()
    {
        address.setFromObject(QLatin1String(gardenStreetCode));
        address.houseCode = QLatin1String(house7Code);
        address.house = QStringLiteral("7");
        address.building = QStringLiteral("2");
        open();
        QCOMPARE(dialog->cmbHouse->currentIndex(), -1);
        QCOMPARE(dialog->edHouse->text(), QStringLiteral("7"));
        QCOMPARE(dialog->edBuilding->text(), QStringLiteral("2"));
        QVERIFY(dialog->edHouse->isEnabled() && dialog->edBuilding->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbHouse);
    }

    void housesInNaturalOrder()
    {
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        // Numbers are padded by their length: 9 before 10, and a number with a letter sorts as
        // a longer number. Ended houses are not listed.
        QCOMPARE(comboTexts(dialog->cmbHouse),
                 QStringList(
                     { "5", "9", "10", "12 (Здание) корп.3 стр.1", "20", "20 (Здание)", "12А" }));
    }

    // A new city makes everything below it invalid. Streets are filled again with none chosen,
    // towns and houses are empty, and the number fields are cleared and opened, as no listed house
    // holds them any more.
    void cityChangeRefillsBelow()
    {
        address.setFromHouse(QLatin1String(house5Code), QString(), QString());
        open();
        QCOMPARE(dialog->cmbHouse->currentCode(), QLatin1String(house5Code));
        QVERIFY(!dialog->edHouse->isEnabled());
        dialog->cmbCity->select(QLatin1String(otherCityCode));
        QCOMPARE(comboTexts(dialog->cmbStreet), QStringList { QStringLiteral("Лесная ул") });
        QCOMPARE(dialog->cmbStreet->currentIndex(), -1);
        QCOMPARE(dialog->cmbTown->count(), 0);
        QCOMPARE(dialog->cmbHouse->count(), 0);
        QCOMPARE(fieldTexts().mid(0, 3), QStringList({ "", "", "" }));
        QVERIFY(dialog->edHouse->isEnabled() && dialog->edBuilding->isEnabled()
                && dialog->edStructure->isEnabled());
        // The city's own code, not the street's 162701: the only street is listed but not chosen.
        QCOMPARE(dialog->edIndex->text(), QStringLiteral("162700"));
        const QString codes = dialog->edCodes->toPlainText();
        QVERIFY(codes.contains(QStringLiteral("Город: %1\n").arg(QLatin1String(otherCityCode))));
        // A level without a choice keeps its line with an empty value, so the lines stay in place.
        // The house line comes last and has no line break after it.
        QVERIFY(codes.contains(QStringLiteral("\nУлица: \n")));
        QVERIFY(codes.endsWith(QStringLiteral("\nДом: ")));
        QVERIFY(codes.startsWith(
            QStringLiteral("Регион: %1\nРайон: \n").arg(QLatin1String(regionCode))));
    }

    // The row is set by code while the list has the focus; the numbers and the postal code of the
    // house are in the fields once the focus has moved on.
    void houseRowFillsNumbers()
    {
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        leaveHouseList(dialog, [this] {
            dialog->cmbHouse->setCurrentIndex(
                dialog->cmbHouse->findText(QStringLiteral("12 (Здание) корп.3 стр.1")));
        });
        QCOMPARE(fieldTexts().mid(0, 3), QStringList({ "12", "3", "1" }));
        QVERIFY(!dialog->edHouse->isEnabled() && !dialog->edBuilding->isEnabled()
                && !dialog->edStructure->isEnabled());
        QCOMPARE(dialog->edIndex->text(), QStringLiteral("162612"));
    }

    // The house list just filled for a street has no current row; one chosen from it with the
    // mouse or the keys is taken when the user goes on to the flat.
    void houseChosenFromTheListFillsNumbers_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("houseBefore");
        QTest::newRow("mouse, fresh list") << int(ListChoice::Mouse) << false;
        QTest::newRow("keyboard, fresh list") << int(ListChoice::Keyboard) << false;
        QTest::newRow("mouse, another house before") << int(ListChoice::Mouse) << true;
    }

    void houseChosenFromTheListFillsNumbers()
    {
        QFETCH(int, how);
        QFETCH(bool, houseBefore);
        // The two starts differ: with a house the list has a current row and closed number fields,
        // with a street alone it has no current row.
        if (houseBefore)
            address.setFromHouse(QLatin1String(house5Code), QString(), QString());
        else
            address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        dialog->cmbHouse->setFocus();
        // Picks the row through the opened list and not by setCurrentIndex(), since the events a
        // user causes are what is tested.
        QVERIFY(
            chooseFromList(dialog->cmbHouse,
                           dialog->cmbHouse->findText(QStringLiteral("12 (Здание) корп.3 стр.1")),
                           ListChoice(how)));
        // A real click moves the focus as a user would, and that is the moment the chosen row is
        // taken.
        QTest::mouseClick(dialog->edFlat, Qt::LeftButton);
        QCOMPARE(fieldTexts().mid(0, 3), QStringList({ "12", "3", "1" }));
        QVERIFY(dialog->edCodes->toPlainText().endsWith(
            QStringLiteral("Дом: %1").arg(QLatin1String(house12Code))));
        dialog->edFlat->setText(QStringLiteral("1"));
        dialog->pbOk->click();
        // Shows that the chosen house reaches the record and not just the fields on screen.
        QCOMPARE(address.houseCode, QLatin1String(house12Code));
    }

    // A street of the city listed twice under one name, a house listed twice under one number:
    // the lower one chosen is the one written.
    void aNameListedTwiceKeepsTheRowChosen_data()
    {
        QTest::addColumn<bool>("street");
        QTest::addColumn<bool>("byArrows");
        QTest::addColumn<bool>("byTab");
        // Two values for each of the three columns give eight rows, named for example "street,
        // arrows, Tab".
        for (const bool street : { true, false }) {
            for (const bool arrows : { false, true }) {
                for (const bool tab : { false, true }) {
                    QTest::addRow("%s, %s, %s", street ? "street" : "house",
                                  arrows ? "arrows" : "list", tab ? "Tab" : "click")
                        << street << arrows << tab;
                }
            }
        }
    }

    void aNameListedTwiceKeepsTheRowChosen()
    {
        QFETCH(bool, street);
        QFETCH(bool, byArrows);
        QFETCH(bool, byTab);
        QVERIFY(TestDb::runSql(
            fiasDatabase,
            QStringLiteral(
                "INSERT INTO AddrOb (AOGUID, AOLevel, ParentGUID, OffName, ShortName, PlainCode, "
                "PostalCode, OKTMO, ActStatus, CentStatus) VALUES ('%1', 7, '%2', 'Садовая', "
                "'ул', '350000010000046', '162603', 'ok-162603', 1, 0);"
                "INSERT INTO House (AOGUID, HouseGUID, HouseNum, EstStatus, EndDate, PostalCode, "
                "OKTMO) VALUES ('%3', '%4', '9', 2, '2079-06-06', '162609', 'hk-162609');")
                .arg(QLatin1String(sameNameStreetCode), QLatin1String(cityCode),
                     QLatin1String(gardenStreetCode), QLatin1String(sameNumberHouseCode))));
        // The record stops one level above the list under test: at the city for the streets, at
        // the street for the houses. That list is then filled but has no row chosen.
        address.setFromObject(QLatin1String(street ? cityCode : gardenStreetCode));
        open();
        QPopComboBox *combo = street ? dialog->cmbStreet : dialog->cmbHouse;
        // findText() returns the first match, so this is the upper of the two equal rows and the
        // twin is expected right below it, which the comparison of the texts confirms.
        const int upper
            = combo->findText(street ? QStringLiteral("Садовая ул") : QStringLiteral("9"));
        QVERIFY(upper >= 0);
        QCOMPARE(combo->itemText(upper + 1), combo->itemText(upper));
        // The code is in the second column of the list's model. It is the only thing that tells
        // the twins apart, so it is read from the row before the choice is made.
        const QString chosen = combo->model()->index(upper + 1, 1).data().toString();

        combo->setFocus();
        if (byArrows) {
            combo->setCurrentIndex(upper);
            // The key goes to whichever widget has the focus, which in an editable combo box can
            // be its inner line edit.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        } else {
            QVERIFY(chooseFromList(combo, upper + 1, ListChoice::Mouse));
        }
        // Checked before leaving, so that a later mismatch must come from leaving the list and not
        // from the choice itself.
        QCOMPARE(combo->currentIndex(), upper + 1);
        if (byTab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::mouseClick(dialog->edFlat, Qt::LeftButton);
        QVERIFY(!combo->hasFocus());
        // Looking the row up by its text on leaving would end at the upper twin; the code shows
        // that the lower one is kept.
        QCOMPARE(combo->currentCode(), chosen);
        dialog->pbOk->click();
        QCOMPARE(street ? address.streetCode : address.houseCode, chosen);
    }

    // House 7 has ended and is not listed, so its number is treated as free text and goes into the
    // house field.
    void typedUnknownHouse()
    {
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        leaveHouseList(dialog, [this] { dialog->cmbHouse->setEditText(QStringLiteral("7")); });
        QCOMPARE(dialog->edHouse->text(), QStringLiteral("7"));
        QVERIFY(dialog->edHouse->isEnabled());
        QCOMPARE(dialog->cmbHouse->currentIndex(), -1);
        // The helper sent the focus to the flat, but after an unlisted house the dialog leads on
        // to the building, the next number to be typed.
        QCOMPARE(QApplication::focusWidget(), dialog->edBuilding);

        // Ok looks the typed numbers up: "12-а" is the house written "12А".
        dialog->edHouse->setText(QStringLiteral("12-а"));
        dialog->pbOk->click();
        QCOMPARE(address.houseCode, QLatin1String(house12aCode));
        QCOMPARE(address.house, QStringLiteral("12А"));
    }

    void okWritesRecord()
    {
        address.setFromHouse(QLatin1String(house5Code), QString(), QString());
        open();
        dialog->edFlat->setText(QStringLiteral("14"));
        // A postal code typed by hand wins over the one of the house, 162605, while the OKTMO
        // still comes from the house.
        dialog->edIndex->setText(QStringLiteral("999999"));
        QStringList seenAtSignal;
        // The slot notes the state at the moment of the signal: "14" shows that the record is
        // already written, "1" that the dialog is still visible.
        connect(dialog, &QFIASAddressDialog::addressIsSet, this,
                [&] { seenAtSignal << address.flat << QString::number(dialog->isVisible()); });
        dialog->pbOk->click();
        QCOMPARE(seenAtSignal, QStringList({ "14", "1" }));
        QCOMPARE(address.postalCode, QStringLiteral("999999"));
        QCOMPARE(address.oktmo, QStringLiteral("hk-162605"));
        QCOMPARE(address.toText(3), QStringLiteral("Энск г, Садовая ул, д. 5, кв. 14"));
        QCOMPARE(address.streetName, QStringLiteral("Садовая ул"));
        // The dialog is deleted by a queued event and not within click(), so it is gone only once
        // the queue has run.
        processPostedEvents();
        QVERIFY(dialog.isNull());
    }

    // The Cancel button and the closing of the window must have the same result: no signal, the
    // record as before, the dialog deleted.
    void cancelAndCloseLeaveRecord_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("cancel") << true;
        QTest::newRow("window closed") << false;
    }
    void cancelAndCloseLeaveRecord()
    {
        QFETCH(bool, byButton);
        address.setFromHouse(QLatin1String(house5Code), QStringLiteral("1"), QString());
        // Text, house code and postal code in one string, so that a change in one of them is
        // enough to fail the comparison.
        const QString before = address.toText(0) + address.houseCode + address.postalCode;
        open();
        QSignalSpy set(dialog, &QFIASAddressDialog::addressIsSet);
        // Changes a list and a field before leaving, since a dialog without edits would leave the
        // record alone in any case.
        dialog->cmbCity->select(QLatin1String(otherCityCode));
        dialog->edFlat->setText(QStringLiteral("99"));
        if (byButton)
            dialog->pbCancel->click();
        else
            dialog->close();
        processPostedEvents();
        QVERIFY(dialog.isNull());
        QCOMPARE(set.count(), 0);
        QCOMPARE(address.toText(0) + address.houseCode + address.postalCode, before);
    }

    void escapeEmptiesEverything()
    {
        address.setFromHouse(QLatin1String(house5Code), QStringLiteral("1"), QString());
        open();
        dialog->edFlat->setFocus();
        // Escape usually closes a Qt dialog; here, pressed outside the house list, it empties the
        // form and leaves the window open.
        QTest::keyClick(dialog->edFlat, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->cmbRegion->count(), 1);
        // The single region is listed again but not chosen, unlike on opening.
        QCOMPARE(dialog->cmbRegion->currentIndex(), -1);
        for (QComboBox *combo : { (QComboBox *)dialog->cmbArea, (QComboBox *)dialog->cmbCity,
                                  (QComboBox *)dialog->cmbTown, (QComboBox *)dialog->cmbStreet,
                                  (QComboBox *)dialog->cmbHouse })
            QCOMPARE(combo->count(), 0);
        QCOMPARE(fieldTexts(), QStringList({ "", "", "", "", "", "" }));
        QCOMPARE(dialog->edCodes->toPlainText(), QString());
        QCOMPARE(QApplication::focusWidget(), dialog->cmbRegion);
        // Only the form is emptied: the record keeps its flat until Ok is pressed.
        QCOMPARE(address.flat, QStringLiteral("1"));
    }

    // One number that the list does not have and one that it has: in both cases the text being
    // typed is dropped.
    void escapeInTheHouseListGoesBackToTheStreets_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a house typed") << "7";
        QTest::newRow("a house of the list") << "20";
    }

    // Within the house list Escape goes back one level instead of emptying the form: the street
    // stays chosen, the houses stay listed, and only the house entry is cleared.
    void escapeInTheHouseListGoesBackToTheStreets()
    {
        QFETCH(QString, typed);
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbHouse);
        QTest::keyClicks(dialog->cmbHouse, typed);
        QTest::keyClick(dialog->cmbHouse, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog->cmbStreet);
        QCOMPARE(dialog->cmbStreet->currentCode(), QLatin1String(gardenStreetCode));
        QCOMPARE(dialog->cmbHouse->currentIndex(), -1);
        QVERIFY(dialog->cmbHouse->count() > 0);
        QCOMPARE(fieldTexts().mid(0, 3), QStringList({ "", "", "" }));
        QVERIFY(dialog->edHouse->isEnabled());
        QVERIFY(dialog->edCodes->toPlainText().contains(
            QStringLiteral("Улица: %1\n").arg(QLatin1String(gardenStreetCode))));
    }

    // A house the classifier does not list, typed in the numbers, stays however the house list
    // is left: the firm's address keeps it.
    void aTypedHouseOutlivesTheHouseList_data()
    {
        // The name of the row is also its value, and the test compares it to choose the way of
        // leaving. A name that matches none of the first three is handled as Ok.
        QTest::addColumn<QString>("leaving");
        for (const char *leaving : { "Tab", "click", "Esc", "Ok" })
            QTest::newRow(leaving) << QString::fromLatin1(leaving);
    }

    void aTypedHouseOutlivesTheHouseList()
    {
        QFETCH(QString, leaving);
        address.setFromObject(QLatin1String(gardenStreetCode));
        // Numbers without a house code: nothing in the list matches them, so the number fields are
        // the only place where they are kept.
        address.house = QStringLiteral("77");
        address.building = QStringLiteral("2");
        address.structure = QStringLiteral("1");
        open();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbHouse);
        QCOMPARE(fieldTexts().mid(0, 3), QStringList({ "77", "2", "1" }));
        if (leaving == QLatin1String("Tab")) {
            QTest::keyClick(dialog->cmbHouse, Qt::Key_Tab);
        } else if (leaving == QLatin1String("click")) {
            QTest::mouseClick(dialog->edFlat, Qt::LeftButton);
        } else if (leaving == QLatin1String("Esc")) {
            QTest::keyClick(dialog->cmbHouse, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
            QCOMPARE(QStringList(
                         { address.houseCode, address.house, address.building, address.structure }),
                     QStringList({ "", "77", "2", "1" }));
            // Ok has closed the dialog, so the checks below, which use it again, are for the other
            // three ways only.
            return;
        }
        QVERIFY(!dialog->cmbHouse->hasFocus());
        QCOMPARE(fieldTexts().mid(0, 3), QStringList({ "77", "2", "1" }));
        QVERIFY(dialog->edHouse->isEnabled());
        // Ok looks the typed numbers up once more; a miss must leave them as they are.
        dialog->pbOk->click();
        QCOMPARE(QStringList({ address.house, address.building, address.structure }),
                 QStringList({ "77", "2", "1" }));
    }

    // Each text field takes no more than its column of the address tables holds, and OK hands
    // on what it shows: a server would refuse a longer value.
    void textFieldsTakeNoMoreThanTheirColumns_data()
    {
        // The position in this list is the field number the test fetches, so it must keep the
        // order of the two lists there, the fields and the written values.
        addAddressFieldLengthRows({ "house", "building", "structure", "flat", "room", "index" });
    }
    void textFieldsTakeNoMoreThanTheirColumns()
    {
        QFETCH(int, field);
        QFETCH(int, length);
        QFETCH(int, held);
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        QSelLineEdit *edit
            = QList<QSelLineEdit *> { dialog->edHouse, dialog->edBuilding, dialog->edStructure,
                                      dialog->edFlat,  dialog->edRoom,     dialog->edIndex }
                  .at(field);
        edit->setFocus();
        // Opening may have put text into the field, such as the postal code of the street, and
        // this would take up room from the typed characters.
        edit->clear();
        const QString typed = typedAddressNumber(length);
        typeText(edit, typed);
        // Extra characters are dropped at the end: the field holds the first "held" characters,
        // and the record must get exactly these.
        QCOMPARE(edit->text(), typed.left(held));
        dialog->pbOk->click();
        const QStringList written { address.house, address.building, address.structure,
                                    address.flat,  address.room,     address.postalCode };
        QCOMPARE(written.at(field), typed.left(held));
    }

    // A house typed in the house list goes into the house field as far as the field takes.
    void aHouseTypedInTheListTakesNoMoreThanItsColumn()
    {
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        // Well over the 20 characters that the house field takes, while the list's own line is
        // free to hold more.
        const QString typed = typedAddressNumber(50);
        leaveHouseList(dialog, [this, &typed] { typeText(dialog->cmbHouse, typed); });
        QCOMPARE(dialog->cmbHouse->currentIndex(), -1);
        QCOMPARE(dialog->edHouse->text(), typed.left(20));
    }

    // The only test that lets execDialog() make the dialog, so the member pointer stays null and
    // the window is looked for among the top-level ones.
    void modalRun()
    {
        address.setFromObject(QLatin1String(gardenStreetCode));
        // Has to be in place before execDialog(), which does not return until the dialog is
        // closed; the fields are filled and Ok is clicked from within that call.
        WhenShown<QFIASAddressDialog> accept([](QFIASAddressDialog *shown) {
            shown->edFlat->setText(QStringLiteral("3"));
            shown->pbOk->click();
        });
        QCOMPARE(QFIASAddressDialog::execDialog(nullptr, &address), 1);
        QCOMPARE(address.flat, QStringLiteral("3"));
        processPostedEvents();
        QVERIFY(topLevelWindows<QFIASAddressDialog>().isEmpty());
    }

    void objectLookup()
    {
        // The office lies on a street of the first city, and its house number is 5 with a quote,
        // doubled in the SQL text.
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_objects (name TEXT, code TEXT, FIAS_City_Code TEXT, "
            "FIAS_Street_Code TEXT, FIAS_Town_Code TEXT, FIAS_House_Code TEXT, House TEXT, "
            "Building TEXT, Structure TEXT, Flat TEXT, Room TEXT);"
            "INSERT INTO tst_objects VALUES ('office', '1', "
            "'00000000-0000-0000-0000-000000000004', "
            "'00000000-0000-0000-0000-000000000071', NULL, NULL, '5''', NULL, NULL, NULL, NULL);"));
        address.setFromObject(QLatin1String(gardenStreetCode));
        open();
        QString chosen = QStringLiteral("none");
        // The %1 in the query is where the dialog puts its address condition, so "1 = 1" keeps the
        // WHERE complete. The alias O must be the one used in the query.
        dialog->setObjectQuery(
            &chosen, QStringLiteral("Объект"),
            QStringLiteral("SELECT O.name, O.code FROM tst_objects O WHERE %1 1 = 1"),
            QStringLiteral("O"), 0);
        QVERIFY(!dialog->cmbObject->isHidden());
        // Setting the query shows the list but does not fill it; populateObject() does.
        QCOMPARE(dialog->cmbObject->count(), 0);
        // A typed number with a quote stays a value of the condition.
        dialog->edHouse->setText(QStringLiteral("5'"));
        dialog->populateObject();
        QCOMPARE(dialog->cmbObject->currentText(), QStringLiteral("office"));
        dialog->pbOk->click();
        // On Ok the caller's string gets the code from the second column, "1", and not the name
        // that is shown.
        QCOMPARE(chosen, QStringLiteral("1"));
        // cleanup() drops only the classifier, so the main database made here is dropped by the
        // test.
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

private:
    // The record has to be filled before this call, as the dialog shows it on opening. The window
    // must also be active, or the focus checks could not work.
    void open()
    {
        dialog = new QFIASAddressDialog(&address, nullptr);
        QVERIFY(showActive(dialog));
    }

    // The order is fixed, and tests compare by it: the first three, taken with mid(0, 3), are the
    // house numbers, then come flat, room and postal code.
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (const QLineEdit *field : { dialog->edHouse, dialog->edBuilding, dialog->edStructure,
                                        dialog->edFlat, dialog->edRoom, dialog->edIndex })
            texts.append(field->text());
        return texts;
    }

    // The dialog writes through a pointer to this record, so it is a member and outlives each
    // dialog.
    FiasAddress address;
    // Turns null when the dialog deletes itself, which lets tests check for that and cleanup()
    // delete without a second thought.
    QPointer<QFIASAddressDialog> dialog;
};

// Supplies main() with the application object that the widgets need.
QTEST_MAIN(TestFiasAddressDialog)
#include "tst_fiasaddressdialog.moc"
