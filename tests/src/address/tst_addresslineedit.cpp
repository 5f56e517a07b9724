/*
 * Exercises an address field widget from both ends: what its line shows, what a save writes to the
 * Addresses table and what a load brings back. The classifier sample is loaded once into an index
 * the tests share, while the main database is built anew before each test, so a test may insert
 * rows or drop the table. Tests change the field through its setters, typed text, its buttons or
 * an event, then compare the shown line, the address parts and the row read by direct SQL. The
 * first save of a filled field leaves the new row's key in it, and that key decides whether the
 * next save inserts or updates.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "addressfield.h"
#include "kladrfixture.h"
#include "kladrindex.h"
#include "qaddressdialog.h"
#include "qaddresslineedit.h"
#include "qpopadrcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the row past the widget, straight from the table. The key is joined to the statement
// unquoted, so it has to be a number. A missing row gives an empty list, not eight empty texts.
// Since toString() turns NULL into an empty string, the eighth value is what tells a NULL
// Street_Code ("1") from a stored one ("0").
QStringList storedRow(const QString &key)
{
    QSqlQuery query(mainDatabase);
    query.exec("SELECT Street_Code, House, Building, Flat, Postal_Index, Address, Room, "
               "Street_Code IS NULL FROM Addresses WHERE Address_Key = "
               + key);
    QStringList values;
    if (query.next()) {
        for (int column = 0; column < 8; ++column)
            values << query.value(column).toString();
    }
    return values;
}

int addressRows()
{
    return selectText("SELECT COUNT(*) FROM Addresses").toInt();
}

// Stands in for the dialog's report to the field. sendEvent() delivers before it returns, so the
// event can live on the stack and the caller can compare results at once. The flag is set both
// ways because a new QEvent starts out accepted.
void sendNotification(QWidget *field, bool accepted)
{
    QEvent notification(QEvent::User);
    notification.setAccepted(accepted);
    QCoreApplication::sendEvent(field, &notification);
}

} // namespace

class TestAddressLineEdit : public QObject
{
    Q_OBJECT

private:
    // Declared before the index, so it is destroyed after it and the folder outlives the index.
    QTemporaryDir sample;
    KladrIndex index;

private slots:
    // A failure here stops the whole run, since no test can work without the loaded index.
    void initTestCase() { QVERIFY(KladrFixture::loadSample(sample.path(), index)); }

    // Runs before each test function and each of its data rows. The tests count on the rows it
    // leaves: keys 1 and 2 load an address, 99 finds none, and the first insert receives key 4.
    void init() { TestDb::createMain(QString(), true); }

    void layoutAndFlags()
    {
        // The third argument decides who takes the focus: 2 gives it to the address button, 3 to
        // the line, and 0 to neither, leaving no focus proxy.
        QAddressLineEdit field(&index, nullptr, 2);
        QCOMPARE(field.objectName(), QStringLiteral("QAddressLineEdit"));
        QCOMPARE(field.line->focusPolicy(), Qt::NoFocus);
        QCOMPARE(field.focusProxy(), field.pbAddress);
        QVERIFY(field.pbAddress->focusPolicy() != Qt::NoFocus);
        QCOMPARE(field.pbClear->focusPolicy(), Qt::NoFocus);
        QCOMPARE(field.pbAddress->text(), QStringLiteral("..."));
        QCOMPARE(field.pbClear->text(), QStringLiteral("X"));
        QCOMPARE(field.pbAddress->maximumSize(), QSize(30, 30));
        QVERIFY(field.pbAddress->property("buttonNoClickByEnter").toBool());
        QVERIFY(field.pbClear->property("buttonNoClickByEnter").toBool());
        QVERIFY(!field.pbAddress->autoDefault());
        QCOMPARE(field.line->maxLength(), 250);
        QCOMPARE(field.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(field.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        QAddressLineEdit lineFirst(&index, nullptr, 3);
        QCOMPARE(lineFirst.focusProxy(), lineFirst.line);
        QAddressLineEdit noFocus(&index, nullptr, 0);
        QCOMPARE(noFocus.focusProxy(), nullptr);
        QCOMPARE(noFocus.pbAddress->focusPolicy(), Qt::NoFocus);
    }

    void textForms()
    {
        // With 2 the text leaves out the region and starts at the town or village; with 4 it
        // starts at the region, as in "Энская обл, Энск г".
        QAddressLineEdit shortForm(&index, nullptr, 2);
        shortForm.setAddressParts("35005000012000300", "1", "", "5", "");
        QCOMPARE(shortForm.line->text(), QStringLiteral("Сосновка с, Центральная ул, д. 1, кв. 5"));
        QAddressLineEdit fullForm(&index, nullptr, 4);
        fullForm.setAddressParts("35000001000004500", "1", "", "", "");
        QCOMPARE(fullForm.line->text(), QStringLiteral("Энская обл, Энск г, Садовая ул, д. 1"));
        // setText() replaces the shown text only. The parts set before it stay, so the house is
        // still "1" while the line no longer mentions it.
        fullForm.setText("как есть");
        QCOMPARE(fullForm.line->text(), QStringLiteral("как есть"));
        QCOMPARE(fullForm.address.house, QStringLiteral("1"));
    }

    void savingAnEmptyField()
    {
        QAddressLineEdit field(&index, nullptr, 2);
        const int before = addressRows();
        // Having nothing to store counts as success: no row is added and the field gets no key, so
        // an empty address leaves no blank row behind.
        QVERIFY(field.saveAddress());
        QCOMPARE(addressRows(), before);
        QCOMPARE(field.addressKey, QString());
    }

    void insertThenUpdate()
    {
        QAddressLineEdit field(&index, nullptr, 2);
        // The apostrophe in the house number must reach both the House column and the composed
        // text unchanged. No postal index is passed in, yet 162602 is stored, because it is found
        // by the street code.
        field.setAddressParts("35000001000004500", "5'А", "", "1", "");
        QVERIFY(field.saveAddress());
        QCOMPARE(field.addressKey, QStringLiteral("4"));
        QCOMPARE(storedRow("4"),
                 (QStringList { "35000001000004500", "5'А", "", "1", "162602",
                                "Энск г, Садовая ул, д. 5'А, кв. 1", "", "0" }));
        // The field now holds key 4, so this save must rewrite that row: the count stays at 4, and
        // the former flat "1" becomes empty instead of lingering.
        field.setAddressParts("35000001000001200", "7", "2", "", "3");
        // Set after the parts, so the stored 162699 can only be the value put in by hand.
        field.address.postalCode = "162699";
        QVERIFY(field.saveAddress());
        QCOMPARE(field.addressKey, QStringLiteral("4"));
        QCOMPARE(addressRows(), 4);
        QCOMPARE(storedRow("4"),
                 (QStringList { "35000001000001200", "7", "2", "", "162699",
                                "Энск г, Ленина ул, д. 7, корп. 2, комн. 3", "3", "0" }));
    }

    void textWithoutCode()
    {
        QAddressLineEdit field(&index, nullptr, 2);
        field.setText("д. O'Brien, 5");
        QVERIFY(field.saveAddress());
        // Free text has no street code, and the final "1" shows that NULL is stored for it, not an
        // empty string.
        QCOMPARE(storedRow(field.addressKey),
                 (QStringList { "", "", "", "", "", "д. O'Brien, 5", "", "1" }));

        // A second field is used so that the text can only have come from the table.
        QAddressLineEdit loaded(&index, nullptr, 2);
        loaded.loadAddress(field.addressKey);
        QCOMPARE(loaded.line->text(), QStringLiteral("д. O'Brien, 5"));
        QCOMPARE(loaded.address.code, QString());
        QCOMPARE(loaded.addressKey, field.addressKey);
    }

    void addressLineHoldsItsColumn_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("250") << 250;
        QTest::newRow("251") << 251;
    }

    // An address typed into the line is stored as the line shows it: the line takes no more
    // than the column holds.
    void addressLineHoldsItsColumn()
    {
        QFETCH(int, length);
        QAddressLineEdit field(&index, nullptr, 3);
        QString typed;
        // The pattern has 16 characters and repeats until the wanted length is reached; the row of
        // 251 goes one past the line's limit, and its last character must be dropped.
        for (int at = 0; at < length; ++at)
            typed += QStringLiteral("Садовая ул, д. 5").at(at % 16);
        QVERIFY(showActive(&field));
        field.line->setFocus();
        typeText(field.line, typed);
        QCOMPARE(field.line->text(), typed.left(250));
        QVERIFY(field.saveAddress());
        QCOMPARE(storedRow(field.addressKey).at(5), field.line->text());
    }

    // An address composed from the classifier's longest names and the longest numbers is shown
    // whole; longer than its column, the save is refused in words, never stored cut.
    void composedAddressStaysWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("250") << 250;
        QTest::newRow("251") << 251;
        QTest::newRow("261") << 261;
    }

    void composedAddressStaysWhole()
    {
        QFETCH(int, length);
        QTemporaryDir folder;
        const QString name(40, QChar(0x44F));
        const QString abbreviation = QStringLiteral("территория");
        // Each code begins with the digits of the level above: street 35000002001000100 lies in
        // settlement 35000002001, which lies in city 35000002. That chain lets the street code
        // alone bring in all three long names.
        QVERIFY(KladrFixture::writeObjects(
            folder.filePath(QStringLiteral("kladr.dbf")),
            { { QStringLiteral("Энская"), QStringLiteral("обл"), "3500000000000", "162000" },
              { name, abbreviation, "3500000200000", "162600" },
              { name, abbreviation, "3500000200100", "162601" } }));
        QVERIFY(
            KladrFixture::writeStreets(folder.filePath(QStringLiteral("street.dbf")),
                                       { { name, abbreviation, "35000002001000100", "162601" } }));
        KladrIndex longNames;
        // The folder is passed with its closing slash. The encoded bytes are a temporary that
        // lasts until the end of this statement, long enough for the call.
        QVERIFY(longNames.load(QFile::encodeName(folder.path() + QLatin1Char('/')).constData()));
        QAddressLineEdit field(&longNames, nullptr, QAddressLineEdit::ButtonFocus);
        const QString number(20, QChar(0x44F));
        // City, settlement and street of 51 characters each, house, building and flat of 20.
        const int withoutRoom = 3 * 51 + 2 * 2 + 25 + 28 + 26 + 8;
        // withoutRoom is 244: 153 for the names, 4 for the separators between them, 25, 28 and 26
        // for house, building and flat with their labels, and 8 for the room's label. The room
        // fills the rest with 6, 7 or 17 characters, within the 20 that number holds.
        field.setAddressParts("35000002001000100", number, number, number,
                              number.left(length - withoutRoom));
        const QString composed = field.address.toText(NoUpperLevels | KeepCity);
        QCOMPARE(composed.size(), length);
        QCOMPARE(field.line->text(), composed);

        // Created before the check, so that a message opened by it is counted.
        DialogWatcher watcher;
        QCOMPARE(addressTextFits(field.line), length <= 250);
        watcher.poll();
        if (length > 250) {
            QCOMPARE(watcher.count(), 1);
            QVERIFY2(watcher.last().text.contains(QStringLiteral("\"Адрес\""))
                         && watcher.last().text.contains(QStringLiteral("250")),
                     qPrintable(watcher.last().text));
            // The rows of 251 and 261 end with the message; only the row of 250 goes on to save
            // and compare the column.
            return;
        }
        QCOMPARE(watcher.count(), 0);
        QVERIFY(field.saveAddress());
        QCOMPARE(storedRow(field.addressKey).at(5), composed);
    }

    void failedInsertForgetsTheKey()
    {
        QAddressLineEdit field(&index, nullptr, 2);
        field.setText("адрес");
        // With the table gone the insert must fail, and the field may not keep a key for a row
        // that does not exist.
        QVERIFY(QSqlQuery(mainDatabase).exec("DROP TABLE Addresses"));
        DebugCapture capture;
        QVERIFY(!field.saveAddress());
        QCOMPARE(field.addressKey, QString());
        // Error windows have no parent here to delete them, so they are removed by hand and do not
        // stay on for later tests.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->inherits("QErrDialog"))
                window->deleteLater();
        }
    }

    void loading_data()
    {
        QTest::addColumn<bool>("withIndex");
        QTest::addColumn<QString>("text");
        QTest::newRow("index loaded") << true << "Энск г, Садовая ул, д. 5, кв. 27";
        // A code the index does not know shows the numbers alone.
        QTest::newRow("index empty") << false << "д. 5, кв. 27";
    }

    void loading()
    {
        QFETCH(bool, withIndex);
        QFETCH(QString, text);
        KladrIndex empty;
        QAddressLineEdit field(withIndex ? &index : &empty, nullptr, 2);
        field.loadAddress("1");
        QCOMPARE(field.line->text(), text);
        QCOMPARE(field.address.postalCode, QStringLiteral("162602"));
        QCOMPARE(field.address.code, QStringLiteral("35000001000004500"));
        QCOMPARE(field.addressKey, QStringLiteral("1"));

        // A key without a row is kept although the line is emptied; only an empty key leaves the
        // field without one.
        field.loadAddress("99");
        QCOMPARE(field.line->text(), QString());
        QCOMPARE(field.addressKey, QStringLiteral("99"));
        // Read as a condition, this text would match every row and fill the line; it must find
        // nothing.
        field.loadAddress("1 OR 1 = 1");
        QCOMPARE(field.line->text(), QString());
        field.loadAddress(QString());
        QCOMPARE(field.addressKey, QString());
    }

    void clearing()
    {
        QAddressLineEdit field(&index, nullptr, 2);
        QSignalSpy changed(&field, &QAddressLineEdit::addressChanged);
        field.defaultCode = "3500000100000";
        field.loadAddress("1");
        // Clearing from code is silent and keeps defaultCode, while the clear button below
        // announces the change once.
        field.clear();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(field.line->text(), QString());
        QCOMPARE(field.address.code, QString());
        QCOMPARE(field.defaultCode, QStringLiteral("3500000100000"));

        field.loadAddress("1");
        field.pbClear->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.addressKey, QString());
        QCOMPARE(field.address.house, QString());

        // The form helpers empty the field by its name.
        QWidget form;
        auto *inForm = new QAddressLineEdit(&index, &form, 2);
        inForm->loadAddress("2");
        QVERIFY(!inForm->line->text().isEmpty());
        clearInputs(&form);
        QCOMPARE(inForm->line->text(), QString());
        QCOMPARE(inForm->addressKey, QString());
    }

    void dialogNotifications()
    {
        QAddressLineEdit field(&index, nullptr, 2);
        QSignalSpy changed(&field, &QAddressLineEdit::addressChanged);
        field.loadAddress("1");
        // Writing to a part does not redraw the line. A rejected event leaves the old flat 27 on
        // show, and only the accepted one recomposes the text and emits the signal.
        field.address.flat = "99";
        sendNotification(&field, false);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(field.line->text(), QStringLiteral("Энск г, Садовая ул, д. 5, кв. 27"));
        sendNotification(&field, true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.line->text(), QStringLiteral("Энск г, Садовая ул, д. 5, кв. 99"));
    }

    void throughTheDialog()
    {
        QWidget form;
        auto *field = new QAddressLineEdit(&index, &form, 2);
        QSignalSpy changed(field, &QAddressLineEdit::addressChanged);
        field->defaultCode = "3500000100000";
        // The click returns while the dialog is still open, which lets the test fill it in and
        // press its buttons.
        field->pbAddress->click();
        QList<QAddressDialog *> dialogs = field->findChildren<QAddressDialog *>();
        QCOMPARE(dialogs.size(), 1);
        QAddressDialog *dialog = dialogs.first();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес"));
        // The default code preset the city.
        QCOMPARE(dialog->cmbCity->currentText(), QStringLiteral("Энск г"));
        dialog->cmbStreet->setCurrentIndex(dialog->cmbStreet->findText("Садовая ул"));
        dialog->edHouse->setText("3");
        dialog->pbCancel->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(field->line->text(), QString());

        // The cancelled dialog is still a child of the field, so two are found now and the last is
        // the new one.
        field->pbAddress->click();
        dialogs = field->findChildren<QAddressDialog *>();
        QCOMPARE(dialogs.size(), 2);
        dialog = dialogs.last();
        dialog->cmbStreet->setCurrentIndex(dialog->cmbStreet->findText("Садовая ул"));
        dialog->edHouse->setText("3");
        dialog->pbOk->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field->line->text(), QStringLiteral("Энск г, Садовая ул, д. 3"));
        QCOMPARE(field->address.postalCode, QStringLiteral("162602"));
        QVERIFY(field->saveAddress());
        QCOMPARE(storedRow(field->addressKey).first(), QStringLiteral("35000001000004500"));
    }
};

// Widgets need the QApplication this macro creates. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAddressLineEdit)
#include "tst_addresslineedit.moc"
