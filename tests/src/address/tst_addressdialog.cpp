/*
 * Opens the address dialog on records backed by a small sample classifier, works its lists, fields
 * and buttons, and checks both what it shows and what it writes back. initTestCase loads the
 * shared index and prepares the database once; most tests then point a KladrAddress of their own
 * at that index. The dialog fills itself from the record when it is built, each choice in a list
 * refills the lists below it, and the record changes only on Ok. An owner widget, where there is
 * one, learns the outcome through an event.
 */
#include "QGUIExtender.h"
#include "kladraddress.h"
#include "kladrfixture.h"
#include "kladrindex.h"
#include "qaddressdialog.h"
#include "qpopadrcombobox.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The owner of a dialog: records the notifications it receives.
class Owner : public QWidget
{
public:
    QList<bool> notifications; // accepted flags, in order

protected:
    bool event(QEvent *event) override
    {
        // The accepted flag carries the answer: true after Ok, false after Cancel. It is read
        // before QWidget::event receives the event.
        if (event->type() == QEvent::User)
            notifications << event->isAccepted();
        return QWidget::event(event);
    }
};

bool holdsFocus(const QDialog &dialog, const QWidget *widget)
{
    // The dialog's own focusWidget() answers even when the window is hidden or inactive, so tests
    // need not show it. Focus may sit on a child inside the widget, such as a combo's line edit,
    // hence the ancestor test. The widget must not be null.
    const QWidget *focused = dialog.focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

void choose(QComboBox *combo, const QString &text)
{
    // An unknown text gives -1 from findText, which clears the choice instead of failing here; the
    // comparisons that follow reveal it. Of two equal texts the first is taken.
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

class TestAddressDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir sample;
    // Loaded once and shared. The addresses keep to it by pointer, so it has to outlive them, as a
    // member of the test object does.
    KladrIndex index;

    // The cascade of a dialog: the rows of the lower levels and the current texts of all.
    static QStringList choices(const QAddressDialog &dialog)
    {
        // From the widest level to the narrowest; the expected lists below follow this order, with
        // an empty string for a level where nothing is chosen.
        return { dialog.cmbRegion->currentText(), dialog.cmbArea->currentText(),
                 dialog.cmbCity->currentText(), dialog.cmbTown->currentText(),
                 dialog.cmbStreet->currentText() };
    }

private slots:
    void initTestCase()
    {
        // When initTestCase fails, Qt Test runs none of the test functions, so they can count on a
        // loaded index.
        QVERIFY(KladrFixture::loadSample(sample.path(), index));
        TestDb::createMain(QString(), true);
    }

    void openingOnAnEmptyRecord()
    {
        // A dialog on the stack must die before its owner, or the owner would delete it as a
        // child. Declaring the owner first ensures this.
        Owner owner;
        KladrAddress address(&index);
        QAddressDialog dialog(&address, &owner, QString(), 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Адрес"));
        QVERIFY(dialog.width() >= 380);
        QVERIFY(dialog.height() >= 200);
        QCOMPARE(dialog.maximumSize(), dialog.size());
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QVERIFY(!dialog.testAttribute(Qt::WA_DeleteOnClose));
        // isHidden gives the button's own state. isVisible would be false for every child here,
        // because the dialog has not been shown.
        QVERIFY(dialog.pbSelection->isHidden());
        QVERIFY(dialog.cmbObject->isHidden());
        QCOMPARE(comboTexts(dialog.cmbRegion),
                 (QStringList { "Москва г", "Московская обл", "Энская обл" }));
        QCOMPARE(dialog.cmbRegion->currentIndex(), -1);
        QCOMPARE(dialog.cmbArea->count(), 0);
        QCOMPARE(dialog.edCode->text(), QString());
        QVERIFY(holdsFocus(dialog, dialog.cmbRegion));
        QVERIFY(dialog.edCode->isReadOnly());
    }

    void openingOnAStreet()
    {
        Owner owner;
        KladrAddress address(&index);
        address.setAddress("35005000012000300", "1", "2", "3", "4");
        // Set after setAddress and different from the index the classifier has for this street, so
        // the field shows which of the two the dialog prefers.
        address.postalCode = "999999";
        QAddressDialog dialog(&address, &owner, QString(), 0);
        // The city is empty because this settlement belongs straight to its district.
        QCOMPARE(
            choices(dialog),
            (QStringList { "Энская обл", "Заречный р-н", "", "Сосновка с", "Центральная ул" }));
        QCOMPARE(dialog.edCode->text(), QStringLiteral("35005000012000300"));
        QCOMPARE(dialog.edIndex->text(), QStringLiteral("999999"));
        QCOMPARE((QStringList { dialog.edHouse->text(), dialog.edBuilding->text(),
                                dialog.edFlat->text(), dialog.edRoom->text() }),
                 (QStringList { "1", "2", "3", "4" }));
        QVERIFY(holdsFocus(dialog, dialog.edHouse));

        // Without an index of its own the record's looked-up index shows.
        address.postalCode.clear();
        QAddressDialog second(&address, &owner, QString(), 0);
        QCOMPARE(second.edIndex->text(), QStringLiteral("162631"));
    }

    void initialFocus_data()
    {
        // The focus goes to the next level worth filling: a region leads to the district, a
        // district to the city, and a city or a settlement straight to the street.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("focused");
        QTest::newRow("region") << "5000000000000" << 0 << "cmbArea";
        QTest::newRow("district") << "3500700000000" << 1 << "cmbCity";
        QTest::newRow("city") << "3500000100000" << 2 << "cmbStreet";
        QTest::newRow("settlement") << "3500500001200" << 3 << "cmbStreet";
    }

    void initialFocus()
    {
        QFETCH(QString, code);
        QFETCH(int, level);
        QFETCH(QString, focused);
        KladrAddress address(&index);
        address.setCode(code, false, level);
        QAddressDialog dialog(&address, nullptr, QString(), 0);
        // Each name in the data rows must be a key here; a missing one would give holdsFocus a
        // null widget.
        const QMap<QString, QWidget *> widgets { { "cmbArea", dialog.cmbArea },
                                                 { "cmbCity", dialog.cmbCity },
                                                 { "cmbStreet", dialog.cmbStreet } };
        QVERIFY(holdsFocus(dialog, widgets.value(focused)));
        QCOMPARE(dialog.edCode->text(), code);
    }

    void changingTheRegion()
    {
        KladrAddress address(&index);
        // Starts on a complete address, so that changing the region has lower levels to clear.
        address.setAddress("35005000012000300", "1", "", "", "");
        QAddressDialog dialog(&address, nullptr, QString(), 0);
        choose(dialog.cmbRegion, "Москва г");
        QCOMPARE(choices(dialog), (QStringList { "Москва г", "", "", "", "" }));
        // This region has no districts, yet its street list fills at once from the region itself.
        // Code and index fall back to those of the region.
        QCOMPARE(dialog.cmbArea->count(), 0);
        QCOMPARE(comboTexts(dialog.cmbStreet), QStringList { "Тверская ул" });
        QCOMPARE(dialog.edCode->text(), QStringLiteral("7700000000000"));
        QCOMPARE(dialog.edIndex->text(), QStringLiteral("101000"));

        // Going back does not bring back the former district, settlement and street; the lists
        // start again from the region. Only "Энск г" is offered as a city, while "Ромашкино г"
        // appears once its district is chosen.
        choose(dialog.cmbRegion, "Энская обл");
        QCOMPARE(comboTexts(dialog.cmbArea), (QStringList { "Заречный р-н", "Лесной р-н" }));
        QCOMPARE(comboTexts(dialog.cmbCity), QStringList { "Энск г" });
        QCOMPARE(dialog.cmbTown->count(), 0);
        QCOMPARE(dialog.edCode->text(), QStringLiteral("3500000000000"));
        QCOMPARE(dialog.edIndex->text(), QStringLiteral("162000"));

        // A city of a region without districts lists its streets directly.
        choose(dialog.cmbCity, "Энск г");
        QCOMPARE(comboTexts(dialog.cmbStreet), (QStringList { "Ленина ул", "Садовая ул" }));
        choose(dialog.cmbStreet, "Садовая ул");
        QCOMPARE(dialog.edCode->text(), QStringLiteral("35000001000004500"));
        QCOMPARE(dialog.edIndex->text(), QStringLiteral("162602"));

        // A district narrows the cities and settlements to its own.
        choose(dialog.cmbArea, "Заречный р-н");
        QCOMPARE(comboTexts(dialog.cmbCity), QStringList { "Ромашкино г" });
        // Two settlements share the name Сосновка and differ only by type, so the type has to be
        // part of the text.
        QCOMPARE(comboTexts(dialog.cmbTown),
                 (QStringList { "Берёзовка д", "Сосновка п", "Сосновка с" }));
        QCOMPARE(dialog.cmbStreet->count(), 0);
        QCOMPARE(dialog.edCode->text(), QStringLiteral("3500500000000"));
    }

    void okAndCancel()
    {
        Owner owner;
        KladrAddress address(&index);
        address.setAddress("35000001000004500", "5", "", "27", "");
        // Created with new because the owner deletes it. The dialog has to live on after Cancel,
        // since the same one is shown again.
        auto *dialog = new QAddressDialog(&address, &owner, QString(), 0);
        dialog->show();
        choose(dialog->cmbStreet, "Ленина ул");
        dialog->edFlat->setText("14");
        dialog->pbCancel->click();
        // Cancel tells the owner false and hides the dialog, and the record keeps its old street
        // and flat.
        QCOMPARE(owner.notifications, QList<bool> { false });
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(address.streetName, QStringLiteral("Садовая ул"));
        QCOMPARE(address.flat, QStringLiteral("27"));

        dialog->show();
        // Nothing is entered again after Cancel: the street and the flat 14 from the first showing
        // are still in the fields, and Ok writes them now.
        dialog->pbOk->click();
        QCOMPARE(owner.notifications, (QList<bool> { false, true }));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(address.code, QStringLiteral("35000001000001200"));
        QCOMPARE(address.streetName, QStringLiteral("Ленина ул"));
        QCOMPARE(address.cityName, QStringLiteral("Энск г"));
        QCOMPARE(address.flat, QStringLiteral("14"));
        // The index follows the newly chosen street, just as the code does.
        QCOMPARE(address.postalCode, QStringLiteral("162603"));
        // Hidden, not deleted: it stays with its owner.
        QCOMPARE(owner.findChildren<QAddressDialog *>().size(), 1);
    }

    // A city with two streets of one name: an address on either opens on its own street, left
    // as it is, and Ok keeps it; the lower one chosen in the list is the one written.
    void aStreetNamedTwiceKeepsItsCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("chosenInList");
        QTest::addRow("first, opened") << "35000001000004500" << false;
        QTest::addRow("second, opened") << "35000001000004600" << false;
        QTest::addRow("second, chosen in the list") << "35000001000004600" << true;
    }
    void aStreetNamedTwiceKeepsItsCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, chosenInList);
        QTemporaryDir folder;
        QList<KladrRow> streets = KladrFixture::sampleStreets();
        // Has the same name and type as an existing street, but its own code and index, so the
        // text alone cannot tell the two apart.
        streets << KladrRow { "Садовая", "ул", "35000001000004600", "162604" };
        QVERIFY(KladrFixture::writeObjects(folder.filePath("kladr.dbf"),
                                           KladrFixture::sampleObjects()));
        QVERIFY(KladrFixture::writeStreets(folder.filePath("street.dbf"), streets));
        KladrIndex twice;
        // The path is passed as bytes in the file system's encoding and with a closing slash. The
        // temporary QByteArray lives until the call ends, so its constData stays valid that long.
        QVERIFY(twice.load(QFile::encodeName(folder.path() + QLatin1Char('/')).constData()));
        KladrAddress address(&twice);
        // For the list case the address starts on another street, so that picking the second twin
        // is a real change.
        address.setAddress(chosenInList ? "35000001000001200" : code, "5", "", "27", "");
        Owner owner;
        QAddressDialog dialog(&address, &owner, QString(), 0);
        QVERIFY(showActive(&dialog));
        QCOMPARE(comboTexts(dialog.cmbStreet),
                 (QStringList { "Ленина ул", "Садовая ул", "Садовая ул" }));
        QPopAdrComboBox *street = dialog.cmbStreet;
        street->setFocus();
        if (chosenInList) {
            // findText stops at the first of the two equal texts, and the second follows directly
            // after it. The next check confirms through column 1, which holds the code, that this
            // row is the intended one.
            const int row = street->findText("Садовая ул") + 1;
            QCOMPARE(street->model()->index(row, 1).data().toString(), code);
            QVERIFY(chooseFromList(street, row, ListChoice::Mouse));
        }
        QCOMPARE(street->currentCode(), code);
        // The key goes to the widget that has the focus, which may be a child of the combo.
        // Leaving the field must not look its text up again, for that would find the first twin
        // and change the code.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!street->hasFocus());
        QCOMPARE(dialog.edCode->text(), code);
        dialog.pbOk->click();
        QCOMPARE(address.code, code);
    }

    void okOnAnEmptyIndexKeepsTheCode()
    {
        KladrIndex empty;
        KladrAddress address(&empty);
        address.setAddress("35000001000004500", "5", "", "27", "");
        QAddressDialog dialog(&address, nullptr, QString(), 0);
        // An empty index offers no regions, so the dialog cannot rebuild the code from its lists.
        // Ok must leave the record's code alone and still write the house and the index.
        QCOMPARE(dialog.cmbRegion->count(), 0);
        dialog.edHouse->setText("6");
        dialog.edIndex->setText("162602");
        dialog.pbOk->click();
        QCOMPARE(address.code, QStringLiteral("35000001000004500"));
        // Only the numbers appear, because the empty index gives no names for the levels.
        QCOMPARE(address.toText(0), QStringLiteral("д. 6, кв. 27"));
        QCOMPARE(address.postalCode, QStringLiteral("162602"));
    }

    // Each number field takes no more than its column of Addresses holds, and OK hands on what
    // it shows: a server would refuse a longer value.
    void numberFieldsTakeNoMoreThanTheirColumns_data()
    {
        // The position in this list comes back as field, so the two lists below must keep the same
        // order.
        addAddressFieldLengthRows({ "house", "building", "flat", "room", "index" });
    }
    void numberFieldsTakeNoMoreThanTheirColumns()
    {
        QFETCH(int, field);
        QFETCH(int, length);
        QFETCH(int, held);
        KladrAddress address(&index);
        address.setAddress("35000001000004500", "", "", "", "");
        QAddressDialog dialog(&address, nullptr, QString(), 0);
        QVERIFY(showActive(&dialog));
        QSelLineEdit *edit = QList<QSelLineEdit *> { dialog.edHouse, dialog.edBuilding,
                                                     dialog.edFlat, dialog.edRoom, dialog.edIndex }
                                 .at(field);
        edit->setFocus();
        // The index field can open already filled, and what is typed must start from an empty
        // field to be compared whole.
        edit->clear();
        const QString typed = typedAddressNumber(length);
        typeText(edit, typed);
        // left(held) returns the whole text when it is no longer than held, so one comparison
        // serves both short and overlong values.
        QCOMPARE(edit->text(), typed.left(held));
        dialog.pbOk->click();
        const QStringList written { address.house, address.building, address.flat, address.room,
                                    address.postalCode };
        QCOMPARE(written.at(field), typed.left(held));
    }

    void escapeClearsAndStaysOpen()
    {
        Owner owner;
        KladrAddress address(&index);
        address.setAddress("35005000012000300", "1", "2", "3", "4");
        auto *dialog = new QAddressDialog(&address, &owner, QString(), 0);
        QVERIFY(showActive(dialog));
        dialog->edFlat->setFocus();
        // Escape would normally reject a QDialog. Here it empties the fields, keeps the window
        // open and sends the owner nothing.
        QTest::keyClick(dialog->edFlat, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(choices(*dialog), (QStringList { "", "", "", "", "" }));
        // The regions stay on offer for a fresh start; the lists below depend on a choice and are
        // empty.
        QCOMPARE(dialog->cmbRegion->count(), 3);
        QCOMPARE(dialog->cmbArea->count() + dialog->cmbTown->count() + dialog->cmbStreet->count(),
                 0);
        for (QLineEdit *line :
             { static_cast<QLineEdit *>(dialog->edHouse),
               static_cast<QLineEdit *>(dialog->edBuilding),
               static_cast<QLineEdit *>(dialog->edFlat), static_cast<QLineEdit *>(dialog->edRoom),
               static_cast<QLineEdit *>(dialog->edIndex), dialog->edCode })
            QCOMPARE(line->text(), QString());
        QVERIFY(holdsFocus(*dialog, dialog->cmbRegion));
        QVERIFY(owner.notifications.isEmpty());
        // The record is not touched until Ok.
        QCOMPARE(address.house, QStringLiteral("1"));
    }

    void selectionButton()
    {
        KladrAddress address(&index);
        address.setAddress("35000001000004500", "5", "", "", "");
        // The last argument 1 brings out the selection button, which stays hidden with 0.
        QAddressDialog dialog(&address, nullptr, QStringLiteral("Адрес собственника"), 1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Адрес собственника"));
        QCOMPARE(dialog.width(), 760);
        QCOMPARE(dialog.maximumSize(), dialog.size());
        QVERIFY(!dialog.pbSelection->isHidden());
        // Cuts off the type after the name; a single word is returned unchanged.
        QCOMPARE(dialog.levelText("Энская обл"), QStringLiteral("Энская"));
        QCOMPARE(dialog.levelText("Энск"), QStringLiteral("Энск"));
        QCOMPARE(choices(dialog).last(), QStringLiteral("Садовая ул"));

        // With the region alone chosen, the record's names fill the levels below.
        choose(dialog.cmbRegion, "Москва г");
        choose(dialog.cmbRegion, "Энская обл");
        QCOMPARE(dialog.cmbCity->currentIndex(), -1);
        dialog.pbSelection->click();
        QCOMPARE(choices(dialog), (QStringList { "Энская обл", "", "Энск г", "", "Садовая ул" }));
        // With a street chosen it does nothing.
        dialog.edHouse->setText("9");
        dialog.pbSelection->click();
        QCOMPARE(dialog.edHouse->text(), QStringLiteral("9"));
    }

    void objectPickList()
    {
        KladrAddress address(&index);
        address.setAddress("35000001000004500", "5", "", "", "");
        QAddressDialog dialog(&address, nullptr, QString(), 0);
        // A value that no row has, so the "1" at the end must have been written through the
        // pointer.
        QString objectCode = "before";
        // Each condition put in place of %1 ends in AND, and 1 = 1 closes the chain, so the query
        // stays valid with any number of conditions, even none.
        const QString query = "SELECT Address, Address_Key FROM Addresses WHERE %1 1 = 1 "
                              "ORDER BY Address_Key";
        // Without a string to receive the code the pick-list is not armed and the query stays
        // empty.
        dialog.setObjectQuery(nullptr, "Объект", query);
        QVERIFY(dialog.objectQuery.isEmpty());
        dialog.setObjectQuery(&objectCode, "Объект", query);
        QVERIFY(!dialog.cmbObject->isHidden());
        QVERIFY(dialog.height() >= dialog.layout()->minimumSize().height());
        QCOMPARE(dialog.lblObject->text(), QStringLiteral("Объект"));
        // An empty building becomes IS NULL, while an empty flat adds no condition. Two objects
        // therefore match, and with more than one nothing is chosen for the user.
        QCOMPARE(dialog.cmbObject->query,
                 query.arg(" Street_Code LIKE '35000001000004500%' AND  House = '5' AND "
                           " Building IS NULL AND "));
        QCOMPARE(dialog.cmbObject->count(), 2);
        QCOMPARE(dialog.cmbObject->currentIndex(), -1);

        dialog.edFlat->setText("27");
        // Rebuilds the query from the fields as they stand now. Flat 27 leaves one object, and a
        // single match is chosen by itself.
        dialog.populateObject();
        QCOMPARE(dialog.cmbObject->count(), 1);
        QCOMPARE(dialog.cmbObject->currentCode(), QStringLiteral("1"));

        // Typed quotes stay inside their literals.
        dialog.edBuilding->setText("1' OR '1' = '1");
        dialog.populateObject();
        QVERIFY(dialog.cmbObject->query.contains(" Building = '1'' OR ''1'' = ''1' AND "));
        QCOMPARE(dialog.cmbObject->count(), 0);

        // Back to the single match, which Ok then writes to objectCode.
        dialog.edBuilding->clear();
        dialog.populateObject();
        dialog.pbOk->click();
        QCOMPARE(objectCode, QStringLiteral("1"));
    }

    void staticRun()
    {
        KladrAddress address(&index);
        // execDialog returns only after the dialog closes, so the answer has to be prepared before
        // the call. The region is chosen first, because the street list depends on it.
        WhenShown<QAddressDialog> answer([](QAddressDialog *dialog) {
            choose(dialog->cmbRegion, "Москва г");
            choose(dialog->cmbStreet, "Тверская ул");
            dialog->edHouse->setText("1");
            dialog->pbOk->click();
        });
        QCOMPARE(QAddressDialog::execDialog(nullptr, &address, QString(), 0),
                 int(QDialog::Accepted));
        // Confirms that the prepared answer really ran, and that the result did not come about
        // some other way.
        QVERIFY(answer.done());
        QCOMPARE(address.toText(0), QStringLiteral("Москва г, Тверская ул, д. 1"));
        QCOMPARE(address.postalCode, QStringLiteral("125009"));
    }

    // What a user sees: the dialog on a street of the sample classifier, plain and with the
    // pick-list armed; every field whole inside it.
    void picture_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << QString() << "kladr-address-dialog.png";
        QTest::newRow("titled, pick-list") << "Адрес помещения"
                                           << "kladr-address-dialog-wide.png";
    }

    void picture()
    {
        QFETCH(QString, title);
        QFETCH(QString, file);
        Owner owner;
        KladrAddress address(&index);
        address.setAddress("35005000012000300", "12А", "2", "31", "");
        auto *dialog = new QAddressDialog(&address, &owner, title, 0);
        QString objectCode;
        // The title doubles as the switch: the row with a title also arms the pick-list, the plain
        // row does not.
        if (!title.isEmpty())
            dialog->setObjectQuery(&objectCode, "Помещение",
                                   "SELECT Address, Address_Key FROM Addresses WHERE %1 1 = 1");
        QVERIFY(showActive(dialog));
        // The file name is relative, so the picture lands in the directory the test runs in.
        QVERIFY(dialog->grab().save(file));
        for (QWidget *child : dialog->findChildren<QWidget *>()) {
            // geometry() is relative to the parent, so only direct children can be compared with
            // the dialog's rect. Hidden ones take up no room and are passed over.
            if (!child->isVisible() || child->parentWidget() != dialog)
                continue;
            QVERIFY2(dialog->rect().contains(child->geometry()),
                     qPrintable(child->metaObject()->className()));
            // A field smaller than its minimum hint would cut off its content. A widget without
            // such a hint reports -1 and passes.
            QVERIFY2(child->height() >= child->minimumSizeHint().height(),
                     qPrintable(child->metaObject()->className()));
            QVERIFY2(child->width() >= child->minimumSizeHint().width(),
                     qPrintable(child->metaObject()->className()));
        }
    }
};

QTEST_MAIN(TestAddressDialog)
#include "tst_addressdialog.moc"
