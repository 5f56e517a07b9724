/*
 * Drives a QFIASAddressLineEdit and the dialog it opens as a user or a form would, then checks the
 * text line, the address record, the default codes and the stored rows. The FIAS and main
 * databases are created before each case and dropped after it, so expected keys start at 1. Codes
 * and typed parts go into field.address, from there into the line's text, and on saving into the
 * Addresses table, whose key the field keeps. The dialog is looked up among the top-level windows,
 * since the click that opens it returns while it is still open.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "fiasfixture.h"
#include "qerrdialog.h"
#include "qfiasaddressdialog.h"
#include "qfiasaddresslineedit.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using namespace FiasFixture;

namespace {

// A row comes back as one string with its columns joined by "|" and an SQL null written as NULL.
// Ordering by key makes the position in the list predictable, so value(1) is the second address
// saved.
QStringList addressRows()
{
    return TestDb::rowTexts(QStringLiteral("SELECT Address_Key, FIAS_Street_Code, House, Flat, "
                                           "Postal_Index, Address FROM Addresses ORDER BY "
                                           "Address_Key"));
}

// Null means that no address dialog exists, so the same helper serves to find an open dialog and
// to prove that one has gone.
QFIASAddressDialog *openDialog()
{
    const QList<QFIASAddressDialog *> dialogs = topLevelWindows<QFIASAddressDialog>();
    return dialogs.isEmpty() ? nullptr : dialogs.first();
}

} // namespace

class TestFiasAddressLineEdit : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TestDb::createFias(FiasFixture::sql());
        TestDb::createMain();
    }
    void cleanup()
    {
        // Windows are deleted while both databases still exist, so none of them outlives the data
        // it was opened on or is found by the next case.
        qDeleteAll(topLevelWindows<QFIASAddressDialog>());
        qDeleteAll(topLevelWindows<QErrDialog>());
        TestDb::drop(QStringLiteral("FIAS_BASE"));
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    // The second constructor argument decides who takes the keyboard focus. With 2 it goes to the
    // button and the text line is out of reach, with 1 it is the other way round.
    void layoutByFlags()
    {
        QFIASAddressLineEdit plain(nullptr, 2);
        QCOMPARE(plain.objectName(), QStringLiteral("QFIASAddressLineEdit"));
        QCOMPARE(plain.edText->focusPolicy(), Qt::NoFocus);
        QCOMPARE(plain.focusProxy(), plain.pbAddress);
        QCOMPARE(plain.pbClear->focusPolicy(), Qt::NoFocus);
        QVERIFY(plain.pbAddress->property("buttonNoClickByEnter").toBool());
        QCOMPARE(plain.edText->maxLength(), 250);
        QCOMPARE(plain.pbAddress->text(), QStringLiteral("..."));
        QCOMPARE(plain.pbClear->text(), QStringLiteral("X"));

        QFIASAddressLineEdit typed(nullptr, 1);
        QCOMPARE(typed.focusProxy(), typed.edText);
        QCOMPARE(typed.pbAddress->focusPolicy(), Qt::NoFocus);
    }

    void readableUnderTheStyleSheet()
    {
        const QString sheet
            = QString::fromUtf8(TestFiles::read(QStringLiteral(VT_SOURCE_DIR "/res/starter.qss")));
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
        // The style sheet belongs to the whole application. A failing QVERIFY returns from the
        // function at once, so the guard is what keeps the sheet out of the following cases.
        const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QFIASAddressLineEdit field(nullptr, 2);
        field.resize(200, field.sizeHint().height());
        QVERIFY(showActive(&field));
        // The buttons' texts fit inside their padding.
        for (QPushButton *button : { field.pbAddress, field.pbClear }) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.rect = button->rect();
            option.text = button->text();
            // The style sheet's padding shrinks this rectangle, so it is the room really left for
            // the text, unlike button->rect().
            const QRect contents
                = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QVERIFY2(contents.width() >= button->fontMetrics().horizontalAdvance(button->text()),
                     qPrintable(button->text()));
        }
        // A long address shows its beginning and, whole, in the tooltip.
        field.setAddressParts(QLatin1String(regionCode), QString(), QLatin1String(cityCode),
                              QString(), QLatin1String(gardenStreetCode), QString(),
                              QStringLiteral("5"), QString(), QString(), QStringLiteral("117"),
                              QString());
        const QString text = field.edText->text();
        QVERIFY(text.startsWith(QStringLiteral("Энск г, Садовая ул")));
        // QLineEdit scrolls to keep its cursor visible and setText() leaves the cursor at the end,
        // so the beginning shows in a narrow field only with the cursor back at 0.
        QCOMPARE(field.edText->cursorPosition(), 0);
        QCOMPARE(field.edText->toolTip(), text);
    }

    void defaultsPresetEmptyAddress()
    {
        QFIASAddressLineEdit field(nullptr, 2);
        // Only a city code is passed in. The region code is derived from it, the levels without a
        // value stay empty, and the defaults alone put no text into the line.
        field.setDefaultAddress(QLatin1String(cityCode));
        QCOMPARE(field.defaultRegionCode, QLatin1String(regionCode));
        QCOMPARE(field.defaultCityCode, QLatin1String(cityCode));
        QVERIFY(field.defaultAreaCode.isEmpty() && field.defaultStreetCode.isEmpty());
        QVERIFY(field.edText->text().isEmpty());

        QVERIFY(showActive(&field));
        field.pbAddress->click();
        QFIASAddressDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->cmbRegion->currentCode(), QLatin1String(regionCode));
        QCOMPARE(dialog->cmbCity->currentCode(), QLatin1String(cityCode));
        QVERIFY(showActive(dialog));
        // Region and city are preset, so the street is where input should go on. Focus arrives
        // through the event loop, hence the retrying comparison.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmbStreet);
        dialog->pbCancel->click();
        processPostedEvents();
        QVERIFY(!openDialog());
        // The preset stays in the record after Cancel, the line keeps its text.
        QCOMPARE(field.address.cityCode, QLatin1String(cityCode));
        QVERIFY(field.edText->text().isEmpty());
    }

    void defaultHouseAndSetCodes()
    {
        QFIASAddressLineEdit field(nullptr, 2);
        // One house code is enough to fill the street default as well.
        field.setDefaultAddress(QLatin1String(house12Code));
        QCOMPARE(field.defaultStreetCode, QLatin1String(gardenStreetCode));
        QCOMPARE(field.defaultHouseCode, QLatin1String(house12Code));

        // A stored code keeps the defaults out.
        field.setAddressParts(QLatin1String(regionCode), QLatin1String(areaCode), QString(),
                              QLatin1String(townCode), QLatin1String(centralStreetCode), QString(),
                              QStringLiteral("4"), QString(), QString(), QString(), QString());
        QCOMPARE(field.edText->text(), QStringLiteral("Сосновка с, Центральная ул, д. 4"));
        field.pbAddress->click();
        QFIASAddressDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->cmbStreet->currentCode(), QLatin1String(centralStreetCode));
        QCOMPARE(dialog->edHouse->text(), QStringLiteral("4"));
    }

    void okShowsTextBeforeSignal()
    {
        QFIASAddressLineEdit field(nullptr, 4);
        field.setAddressParts(QLatin1String(regionCode), QString(), QLatin1String(cityCode),
                              QString(), QLatin1String(gardenStreetCode), QString(), QString(),
                              QString(), QString(), QString(), QString());
        QStringList textsAtSignal;
        // Reading the line inside the handler shows what a listener would see at the moment of the
        // signal. The one-element list expected below also proves that OK emits it exactly once.
        connect(&field, &QFIASAddressLineEdit::addressChanged, this,
                [&] { textsAtSignal.append(field.edText->text()); });
        QTest::mouseDClick(field.edText, Qt::LeftButton);
        QFIASAddressDialog *dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->parent() == &field);
        dialog->edHouse->setText(QStringLiteral("9"));
        dialog->pbOk->click();
        // The region appears here because the field was built with 4. The fields built with 2
        // start their text at the city or settlement.
        QCOMPARE(textsAtSignal,
                 QStringList { QStringLiteral("Энская обл, Энск г, Садовая ул, д. 9") });
        // The case typed just the number 9, so a house code in the record means it was looked up
        // on the way through OK.
        QVERIFY(!field.address.houseCode.isEmpty());
    }

    void clearingKeepsDefaults()
    {
        QFIASAddressLineEdit field(nullptr, 2);
        // "R" and "C" are not real codes, which is enough here because setDefaultCodes() stores
        // what it is given.
        field.setDefaultCodes(QStringLiteral("R"), QString(), QStringLiteral("C"), QString(),
                              QString(), QString());
        QSignalSpy changed(&field, &QFIASAddressLineEdit::addressChanged);
        // Both ways of clearing start from the same state. Filling the field from code does not
        // emit addressChanged, so the counts below belong to the clearing alone.
        const auto fill = [&field] {
            field.setAddressParts(QString(), QString(), QLatin1String(cityCode), QString(),
                                  QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString());
            field.addressKey = QStringLiteral("4");
        };
        fill();
        QCOMPARE(field.edText->text(), QStringLiteral("Энск г"));
        field.pbClear->click();
        QCOMPARE(changed.count(), 1);
        QVERIFY(field.edText->text().isEmpty() && field.addressKey.isEmpty());
        QVERIFY(!field.address.hasObjectCode());
        QCOMPARE(field.defaultCityCode, QStringLiteral("C"));

        QWidget form;
        field.setParent(&form);
        fill();
        clearInputs(&form);
        // The count is still 1 from the button: clearing through the form empties the text, the
        // key and the codes without a signal.
        QCOMPARE(changed.count(), 1);
        QVERIFY(field.edText->text().isEmpty() && field.addressKey.isEmpty());
        QVERIFY(!field.address.hasObjectCode());
        QCOMPARE(field.defaultRegionCode, QStringLiteral("R"));
        // The form is declared later and so destroyed first, and a QWidget deletes its children.
        // The field lives on the stack and must be detached before that happens.
        field.setParent(nullptr);
    }

    void userEventShowsAddress()
    {
        QFIASAddressLineEdit field(nullptr, 0);
        field.address.cityName = QStringLiteral("Энск г");
        // A QEvent is created accepted, so ignore() is what makes this one differ from the second.
        // Changing field.address directly leaves the line stale until an accepted user event
        // arrives.
        QEvent declined(QEvent::User);
        declined.ignore();
        QApplication::sendEvent(&field, &declined);
        QVERIFY(field.edText->text().isEmpty());
        QEvent accepted(QEvent::User);
        QApplication::sendEvent(&field, &accepted);
        QCOMPARE(field.edText->text(), QStringLiteral("Энск г"));
        // Text set by hand changes the line only and leaves the address record as it was.
        field.setText(QStringLiteral("просто текст"));
        QCOMPARE(field.address.cityName, QStringLiteral("Энск г"));
    }

    void saveAddress()
    {
        QFIASAddressLineEdit field(nullptr, 2);
        // Saving an empty field counts as success but takes no key and writes no row.
        QVERIFY(field.saveAddress());
        QVERIFY(field.addressKey.isEmpty());
        QVERIFY(addressRows().isEmpty());

        // The apostrophe in the house number has to reach the table intact instead of ending an
        // SQL string. The postal index 162602 in the row is not among these parts, it comes from
        // the lookup.
        field.setAddressParts(QString(), QString(), QLatin1String(cityCode), QString(),
                              QLatin1String(gardenStreetCode), QString(), QStringLiteral("5'б"),
                              QString(), QString(), QStringLiteral("1"), QString());
        QVERIFY(field.saveAddress());
        QCOMPARE(field.addressKey, QStringLiteral("1"));
        QCOMPARE(addressRows(),
                 QStringList { QStringLiteral("1|%1|5'б|1|162602|Энск г, Садовая ул, д. 5'б, кв. 1")
                                   .arg(QLatin1String(gardenStreetCode)) });

        // The key is already 1, so this save updates that row instead of adding another.
        // setAddress() has to run first, because it rebuilds the text that is stored beside the
        // parts.
        field.address.flat = QStringLiteral("2");
        field.setAddress();
        QVERIFY(field.saveAddress());
        QCOMPARE(addressRows(),
                 QStringList { QStringLiteral("1|%1|5'б|2|162602|Энск г, Садовая ул, д. 5'б, кв. 2")
                                   .arg(QLatin1String(gardenStreetCode)) });

        // A line without a street code is stored as text.
        QFIASAddressLineEdit textOnly(nullptr, 2);
        textOnly.setText(QStringLiteral("д. Пустошь"));
        QVERIFY(textOnly.saveAddress());
        QCOMPARE(textOnly.addressKey, QStringLiteral("2"));
        QCOMPARE(addressRows().value(1), QStringLiteral("2|NULL|NULL|NULL|NULL|д. Пустошь"));
    }

    void failedInsertIsSavedAgain()
    {
        QFIASAddressLineEdit field(nullptr, 2);
        field.setAddressParts(QString(), QString(), QLatin1String(cityCode), QString(),
                              QLatin1String(gardenStreetCode), QString(), QStringLiteral("5"),
                              QString(), QString(), QString(), QString());
        // The trigger makes SQLite refuse the insert, so the save fails after the field has
        // already decided to write a new row.
        QVERIFY(QSqlQuery(mainDatabase)
                    .exec("CREATE TRIGGER refuse BEFORE INSERT ON Addresses BEGIN SELECT "
                          "RAISE(FAIL, 'refused'); END"));
        {
            DebugCapture capture;
            QVERIFY(!field.saveAddress());
        }
        QVERIFY(field.addressKey.isEmpty());
        qDeleteAll(topLevelWindows<QErrDialog>());

        // The next save writes the row rather than updating one that does not exist.
        QVERIFY(QSqlQuery(mainDatabase).exec("DROP TRIGGER refuse"));
        QVERIFY(field.saveAddress());
        QCOMPARE(field.addressKey, QStringLiteral("1"));
        QCOMPARE(addressRows(),
                 QStringList { QStringLiteral("1|%1|5|NULL|162602|Энск г, Садовая ул, д. 5")
                                   .arg(QLatin1String(gardenStreetCode)) });
    }

    void loadAddress()
    {
        QVERIFY(
            QSqlQuery(mainDatabase)
                .exec(
                    QStringLiteral(
                        "INSERT INTO Addresses (Address_Key, FIAS_City_Code, FIAS_Street_Code, "
                        "FIAS_House_Code, House, Flat, Postal_Index, Address) VALUES (1, '%1', "
                        "'%2', '%3', '5', '8', '100100', 'old'), (2, NULL, NULL, NULL, '9', NULL, "
                        "NULL, 'где-то за рекой')")
                        .arg(QLatin1String(cityCode), QLatin1String(gardenStreetCode),
                             QLatin1String(house5Code))));
        QFIASAddressLineEdit field(nullptr, 2);
        // Row 1 has codes, so its text is composed anew and the stored 'old' is ignored. The
        // postal index is the row's own 100100, while the OKTMO is not in the row and is looked
        // up.
        field.loadAddress(QStringLiteral("1"));
        QCOMPARE(field.edText->text(), QStringLiteral("Энск г, Садовая ул, д. 5, кв. 8"));
        QCOMPARE(field.address.postalCode, QStringLiteral("100100"));
        QCOMPARE(field.address.oktmo, QStringLiteral("hk-162605"));
        QCOMPARE(field.addressKey, QStringLiteral("1"));

        // Row 2 has no codes, so the stored text is shown as it is and the house '9' does not
        // enter the record.
        field.loadAddress(QStringLiteral("2"));
        QCOMPARE(field.edText->text(), QStringLiteral("где-то за рекой"));
        QVERIFY(field.address.house.isEmpty());

        // No row has key 7: the previous text is cleared, yet the requested key is kept.
        field.loadAddress(QStringLiteral("7"));
        QVERIFY(field.edText->text().isEmpty());
        QCOMPARE(field.addressKey, QStringLiteral("7"));

        // Only a whole number reaches the statement.
        field.loadAddress(QStringLiteral("1 OR 1=1"));
        // Run as SQL, this condition would match the rows above and show an address, so the empty
        // line proves it was turned away. Handling posted events gives a delayed error window time
        // to appear before the check.
        QVERIFY(field.edText->text().isEmpty());
        processPostedEvents();
        QVERIFY(topLevelWindows<QErrDialog>().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the definition.
QTEST_MAIN(TestFiasAddressLineEdit)
#include "tst_fiasaddresslineedit.moc"
