/*
 * Drives the identity card editor against a database built anew for each test, comparing what the
 * fields show with what the table holds. A test usually clears the card, fills its fields, saves,
 * and reads the row back by SQL or through a second editor. The card's key links these steps:
 * while it is empty a save inserts a row and takes the new key, and once it is set a save updates
 * that row. A failed save shows itself twice, in the returned value and in an error window left
 * open.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "othercopy.h"
#include "qdatelineedit.h"
#include "qerrdialog.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The first value is the key that a card stores and that select() takes, the second the code shown
// before the name: key 1 is listed as "21 Паспорт гражданина РФ". Both statements travel in one
// string, so each needs its closing semicolon.
const char kinds[] = "INSERT INTO Identity_Card_Types VALUES (1, '21', 'Паспорт гражданина РФ');"
                     "INSERT INTO Identity_Card_Types VALUES (2, '03', 'Свидетельство о "
                     "рождении');";

// A row of the table with its values as text. NULL and an empty string both read as empty here, so
// a test that must tell them apart asks in SQL.
struct StoredCard
{
    QString paperKey, number, place, date, department;
};

StoredCard stored(const QString &cardKey)
{
    QSqlQuery query(mainDatabase);
    query.prepare(QStringLiteral("SELECT Paper_Key, Paper_Number, Paper_Place, Paper_Date, "
                                 "Department_Code FROM Identity_Cards WHERE Card_Key = ?"));
    query.addBindValue(cardKey);
    // A failed query and a missing row both give a record of empty strings, so comparing with an
    // expected value fails in either case.
    if (!query.exec() || !query.next())
        return {};
    return { query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
             query.value(3).toString(), query.value(4).toString() };
}

QString cardCount()
{
    return selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards"));
}

// Sets the fields as a user would and leaves cardKey alone, so the next save inserts or updates
// according to the key the card already has. The kind is the one with key 1, whatever the other
// arguments are.
void fill(QIdentityCardEdit &card, const QString &number, const QString &place, const QString &date,
          const QString &department)
{
    card.cmbType->select(QStringLiteral("1"));
    card.edNumber->setText(number);
    // Place and department are set as free text, which need not be in their lists.
    card.cmbPlace->setEditText(place);
    card.dateEdit->setText(date);
    card.cmbDepartment->setEditText(department);
}

} // namespace

class TestIdentityCardEdit : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows, so counts start from zero and the
    // first key given is 1.
    void init() { TestDb::createMain(QString::fromUtf8(kinds)); }

    // Error windows are counted among all top-level windows, so one left by a test would spoil the
    // count in the next. This runs after a failed test too.
    void cleanup() { qDeleteAll(topLevelWindows<QErrDialog>()); }

    // The places and departments typed before are offered sorted, whatever order they were
    // stored in, on either database.
    void earlierEntriesAreOfferedSorted()
    {
        // Rows 1 and 3 repeat a place and a department, so four rows must give three entries in
        // each list. The lists are sorted apart from each other: row 4 has the first place but the
        // second department.
        TestDb::exec(QStringLiteral(
            "INSERT INTO Identity_Cards (Card_Key, Paper_Place, Department_Code) VALUES "
            "(1, 'Отделом УФМС', '350-012'), (2, 'Отделом ЗАГС', '100-001'), "
            "(3, 'Отделом УФМС', '350-012'), (4, 'Отделением', '200-002')"));
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        QStringList places;
        for (int i = 0; i < card.cmbPlace->count(); ++i)
            places << card.cmbPlace->itemText(i);
        QStringList departments;
        for (int i = 0; i < card.cmbDepartment->count(); ++i)
            departments << card.cmbDepartment->itemText(i);
        QCOMPARE(places, QStringList({ "Отделением", "Отделом ЗАГС", "Отделом УФМС" }));
        QCOMPARE(departments, QStringList({ "100-001", "200-002", "350-012" }));
    }

    void layout()
    {
        QIdentityCardEdit card(nullptr, QString(), QString());
        QCOMPARE(card.objectName(), QStringLiteral("QIdentityCardEdit"));
        // Focus given to the card as a whole goes to its first field.
        QCOMPARE(card.focusProxy(), card.cmbType);
        QCOMPARE(card.cmbType->count(), 2);
        QCOMPARE(card.cmbType->itemText(0), QStringLiteral("21 Паспорт гражданина РФ"));
        // Nothing is preselected although two kinds are listed, so a kind is saved only when
        // somebody chose it.
        QCOMPARE(card.cmbType->currentIndex(), -1);
        // The flag is set for the kind alone; place and department have to keep texts that no list
        // contains, as the saving tests below require.
        QVERIFY(card.cmbType->clearInvalidateText);
        QVERIFY(!card.cmbPlace->clearInvalidateText);
        QVERIFY(!card.cmbDepartment->clearInvalidateText);
        QCOMPARE(card.edNumber->maxLength(), 16);
        QCOMPARE(card.lblType->text(), QStringLiteral("Вид документа"));
        QCOMPARE(card.lblNumber->text(), QStringLiteral("Серия и № документа"));
        QCOMPARE(card.lblPlace->text(), QStringLiteral("Выдан"));
        QCOMPARE(card.lblDate->text(), QStringLiteral("от"));
        QCOMPARE(card.lblDepartment->text(), QStringLiteral("Код подразделения"));
    }

    void loadWithoutKeyShowsNothing()
    {
        // The statement names no columns, so the values go by position: card key, kind, number,
        // place, date, department. A column added or moved in the table breaks it.
        TestDb::runSql(mainDatabase,
                       QStringLiteral("INSERT INTO Identity_Cards VALUES (3, 1, '4510 123456', "
                                      "'ОВД', '2019-05-01', '770-001');"));
        QIdentityCardEdit card(nullptr, QString(), QString());
        // A stored card is shown first, so that the empty fields afterwards prove that loading
        // without a key wipes them and does not merely leave a new card untouched.
        card.load(QStringLiteral("3"));
        QCOMPARE(card.edNumber->text(), QStringLiteral("4510 123456"));
        card.load(QString());
        QCOMPARE(card.cardKey, QString());
        QCOMPARE(card.cmbType->currentIndex(), -1);
        QCOMPARE(card.edNumber->text(), QString());
        QCOMPARE(card.cmbPlace->currentText(), QString());
        QCOMPARE(card.dateEdit->text(), QString());
        QCOMPARE(card.cmbDepartment->currentText(), QString());
    }

    void nothingToSave_data()
    {
        QTest::addColumn<bool>("withKind");
        QTest::addColumn<QString>("number");
        QTest::newRow("no number") << true << QString();
        QTest::newRow("no kind") << false << "4510 123456";
    }

    void nothingToSave()
    {
        QFETCH(bool, withKind);
        QFETCH(QString, number);
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        if (withKind)
            card.cmbType->select(QStringLiteral("1"));
        card.edNumber->setText(number);
        // A place alone is filled in both cases, to show that it does not make a card worth
        // saving.
        card.cmbPlace->setEditText(QStringLiteral("ОВД"));
        // An incomplete card counts as success, not failure: save() returns true, writes no row
        // and leaves the key empty.
        QVERIFY(card.save());
        QCOMPARE(card.cardKey, QString());
        QCOMPARE(cardCount(), QStringLiteral("0"));
    }

    void newCardGetsNextKeyThenUpdates_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("newKey");
        QTest::addColumn<QString>("countAfter");
        QTest::newRow("empty table") << QString() << "1"
                                     << "1";
        // The next key follows the highest one, not the number of rows: with one row of key 7 the
        // new key is 7 + 1 = 8, where counting rows would give 2.
        QTest::newRow("after key 7")
            << "INSERT INTO Identity_Cards (Card_Key, Paper_Key, Paper_Number) VALUES (7, 2, "
               "'II-МЮ 123');"
            << "8"
            << "2";
    }

    void newCardGetsNextKeyThenUpdates()
    {
        QFETCH(QString, existing);
        QFETCH(QString, newKey);
        QFETCH(QString, countAfter);
        TestDb::runSql(mainDatabase, existing);
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        // The date is typed day first with a short year and must be stored in ISO order: 1.5.19
        // becomes 2019-05-01.
        fill(card, QStringLiteral("4510 123456"), QStringLiteral("ОВД района Хамовники"),
             QStringLiteral("1.5.19"), QStringLiteral("770-001"));
        QVERIFY(card.save());
        QCOMPARE(card.cardKey, newKey);
        QCOMPARE(cardCount(), countAfter);
        StoredCard row = stored(newKey);
        QCOMPARE(row.paperKey, QStringLiteral("1"));
        QCOMPARE(row.number, QStringLiteral("4510 123456"));
        QCOMPARE(row.place, QStringLiteral("ОВД района Хамовники"));
        QCOMPARE(row.date, QStringLiteral("2019-05-01"));
        QCOMPARE(row.department, QStringLiteral("770-001"));

        // Saved again without clear(): the same document changes.
        card.cmbType->select(QStringLiteral("2"));
        card.edNumber->setText(QStringLiteral("4511 000001"));
        card.cmbPlace->setEditText(QString());
        QVERIFY(card.save());
        QCOMPARE(card.cardKey, newKey);
        // An unchanged count together with the unchanged key shows that the second save updated
        // the row and did not add another.
        QCOMPARE(cardCount(), countAfter);
        row = stored(newKey);
        QCOMPARE(row.paperKey, QStringLiteral("2"));
        QCOMPARE(row.number, QStringLiteral("4511 000001"));
        // An emptied place must become NULL. The record read above cannot show this, because NULL
        // and an empty string look alike in it, so the database does the test.
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Identity_Cards WHERE Card_Key = "
                                           "%1 AND Paper_Place IS NULL")
                                .arg(newKey)),
                 QStringLiteral("1"));
    }

    void textsAreStoredVerbatim_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("insert") << false;
        QTest::newRow("update") << true;
    }

    void textsAreStoredVerbatim()
    {
        QFETCH(bool, update);
        // The apostrophes would end a literal if the texts were pasted into SQL, and marks such as
        // %4 would be replaced if the statement were built by chained QString::arg() calls. Each
        // must come back unchanged.
        const QString number = QStringLiteral("12'34 %6");
        const QString place = QStringLiteral("ОВД 'Центральный', (%4)");
        const QString department = QStringLiteral("%5x");
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        if (update) {
            // The first save gives the card its key, so the save under test takes the update path;
            // without it the same save inserts. Either way one row remains.
            fill(card, QStringLiteral("1"), QString(), QString(), QString());
            QVERIFY(card.save());
        }
        DebugCapture capture;
        fill(card, number, place, QStringLiteral("01.05.2019"), department);
        QVERIFY(card.save());
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
        QCOMPARE(cardCount(), QStringLiteral("1"));
        const StoredCard row = stored(card.cardKey);
        QCOMPARE(row.number, number);
        QCOMPARE(row.place, place);
        QCOMPARE(row.date, QStringLiteral("2019-05-01"));
        QCOMPARE(row.department, department);

        // A second editor has no memory of what was typed, so whatever it shows has come from the
        // database. The date returns to its display form, 01.05.2019.
        QIdentityCardEdit shown(nullptr, QString(), QString());
        shown.load(card.cardKey);
        QCOMPARE(shown.cardKey, card.cardKey);
        QCOMPARE(shown.cmbType->currentCode(), QStringLiteral("1"));
        QCOMPARE(shown.edNumber->text(), number);
        QCOMPARE(shown.cmbPlace->currentText(), place);
        QCOMPARE(shown.dateEdit->text(), QStringLiteral("01.05.2019"));
        QCOMPARE(shown.cmbDepartment->currentText(), department);
    }

    // What the card shows of a long text is what it stores, on either database: typing stops
    // where the column ends.
    void textsAreStoredAsShown_data()
    {
        QTest::addColumn<int>("placeLength");
        QTest::addColumn<int>("departmentLength");
        // The rows stand at the limit, one past it and far past it: 500 characters for the place
        // and 20 for the department.
        QTest::newRow("at the columns") << 500 << 20;
        QTest::newRow("one past") << 501 << 21;
        QTest::newRow("far past") << 600 << 50;
    }

    void textsAreStoredAsShown()
    {
        QFETCH(int, placeLength);
        QFETCH(int, departmentLength);
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        card.cmbType->select(QStringLiteral("1"));
        card.edNumber->setText(QStringLiteral("4510 123456"));
        // Pasted and typed.
        card.cmbPlace->lineEdit()->insert(QString(placeLength, QChar(0x0416)));
        QTest::keyClicks(card.cmbDepartment->lineEdit(),
                         QString(departmentLength, QLatin1Char('7')));
        // Read before saving, so the stored row is compared with what the user saw: of 501
        // characters entered, 500 are shown and 500 stored.
        const QString place = card.cmbPlace->currentText();
        const QString department = card.cmbDepartment->currentText();
        QCOMPARE(place.size(), qMin(placeLength, 500));
        QCOMPARE(department.size(), qMin(departmentLength, 20));
        QVERIFY(card.save());
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
        const StoredCard row = stored(card.cardKey);
        QCOMPARE(row.place, place);
        QCOMPARE(row.department, department);
    }

    void typedAuthorityIsOfferedAfterClear()
    {
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        // Confirms that the place is not offered beforehand; otherwise finding it later would
        // prove nothing.
        QCOMPARE(card.cmbPlace->findText(QStringLiteral("ТП УФМС")), -1);
        fill(card, QStringLiteral("4510 123456"), QStringLiteral("ТП УФМС"), QString(),
             QStringLiteral("770-002"));
        QVERIFY(card.save());
        card.clear();
        QVERIFY(card.cmbPlace->findText(QStringLiteral("ТП УФМС")) >= 0);
        QVERIFY(card.cmbDepartment->findText(QStringLiteral("770-002")) >= 0);
        // The list has gained the entry, but clear() must leave none chosen for the next card.
        QCOMPARE(card.cmbPlace->currentIndex(), -1);
    }

    void ownListQueries()
    {
        // Queries given to the constructor supply the lists in place of the earlier entries. The
        // table is empty here, so the single place can only have come from the query.
        QIdentityCardEdit card(nullptr, QStringLiteral("SELECT 'ГУ МВД', 'ГУ МВД'"),
                               QStringLiteral("SELECT '500-100', '500-100'"));
        card.clear();
        QCOMPARE(card.cmbPlace->count(), 1);
        QCOMPARE(card.cmbPlace->itemText(0), QStringLiteral("ГУ МВД"));
        QCOMPARE(card.cmbDepartment->itemText(0), QStringLiteral("500-100"));
    }

    void failedInsertLeavesNoKey()
    {
        // Makes inserts into the table fail, and is itself verified, since otherwise the save
        // would succeed and the test would fail for a misleading reason.
        QVERIFY(OtherCopy::failInsertsFrom(QStringLiteral("Identity_Cards"), 0));
        QIdentityCardEdit card(nullptr, QString(), QString());
        card.clear();
        fill(card, QStringLiteral("4510 123456"), QString(), QString(), QString());
        DebugCapture capture;
        QVERIFY(!card.save());
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 1);
        // A retry must insert again, not update a row that does not exist.
        QCOMPARE(card.cardKey, QString());
    }

    void formHelpersClearTheCard()
    {
        QWidget form;
        auto *card = new QIdentityCardEdit(&form, QString(), QString());
        card->clear();
        fill(*card, QStringLiteral("4510 123456"), QStringLiteral("ОВД"), QStringLiteral("1.5.19"),
             QString());
        // The key is set by hand and no such row exists; what matters is that clearing the form
        // resets it along with the fields. A key left behind would turn the next save into an
        // update.
        card->cardKey = QStringLiteral("5");
        clearInputs(&form);
        QCOMPARE(card->cardKey, QString());
        QCOMPARE(card->edNumber->text(), QString());
        QCOMPARE(card->cmbType->currentIndex(), -1);
        QCOMPARE(card->dateEdit->text(), QString());
    }
};

// Supplies the QApplication that widgets need before any is created. The generated file included
// below is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestIdentityCardEdit)
#include "tst_identitycardedit.moc"
