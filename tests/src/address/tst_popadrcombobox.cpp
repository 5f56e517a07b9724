/*
 * Checks the address combo box that lists one level of an address under a given parent, filled
 * either from a KladrIndex or from item models laid out as FIAS tables. populate() takes the
 * source, the level and the parent code, and currentCode() then gives the code of the chosen row,
 * which serves as parent for the next level. The tests follow what a refill does to the choice and
 * its signals, which rows are let through, and how a choice made with the mouse survives leaving
 * the field.
 */
#include "kladrfixture.h"
#include "kladrindex.h"
#include "qpopadrcombobox.h"
#include "qpopadrstandarditemmodel.h"
#include "testsupport.h"

#include <QDate>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A row of AddrOb (level 0-4) or House (level 5) with the columns at their fixed positions.
QList<QStandardItem *> fiasRow(const QMap<int, QVariant> &values)
{
    // Columns not named in the map get an invalid QVariant, so a row has its full width of 26 and
    // the highest column used, 25, exists. The model takes ownership of the items on appendRow().
    QList<QStandardItem *> row;
    for (int column = 0; column < 26; ++column) {
        auto *item = new QStandardItem();
        item->setData(values.value(column), Qt::EditRole);
        row << item;
    }
    return row;
}

// Columns 0, 3 and 19 decide whether a row is listed, 15 and 25 make up its text, and 1 becomes
// its code.
QList<QStandardItem *> addrOb(int actStatus, const QString &guid, int aoLevel, const QString &name,
                              const QString &parent, const QString &shortName)
{
    return fiasRow({ { 0, actStatus },
                     { 1, guid },
                     { 3, aoLevel },
                     { 15, name },
                     { 19, parent },
                     { 25, shortName } });
}

// Column 0 is matched with the parent, column 2 decides whether the house is still valid, 6 is its
// text and 4 its code.
QList<QStandardItem *> house(const QString &parent, const QDate &endDate, const QString &guid,
                             const QString &number)
{
    return fiasRow({ { 0, parent }, { 2, endDate }, { 4, guid }, { 6, number } });
}

} // namespace

class TestPopAdrComboBox : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir sample;
    KladrIndex index;

private slots:
    void initTestCase() { QVERIFY(KladrFixture::loadSample(sample.path(), index)); }

    void regionsSortedWithCodes()
    {
        QPopAdrComboBox combo(nullptr);
        QVERIFY(combo.parentCode.isNull());
        combo.populate(&index, 0, QString(), nullptr);
        // The combo sorts by text. In the index itself Энская обл comes first, so row 2 here is
        // not row 2 there.
        QCOMPARE(comboTexts(&combo), (QStringList { "Москва г", "Московская обл", "Энская обл" }));
        QCOMPARE(combo.currentIndex(), -1);
        combo.setCurrentIndex(2);
        QCOMPARE(combo.currentCode(), QStringLiteral("3500000000000"));

        // The regions are listed anew for every empty parent.
        QSignalSpy changed(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
        // The parent is the same as before, yet the choice is dropped, unlike in
        // sameParentKeepsTheChoice(). The one signal comes from the current row going from 2 to
        // -1.
        combo.populate(&index, 0, QString(), nullptr);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(combo.count(), 3);
    }

    // A level just filled has no current row; one chosen from its list is told when the user
    // goes on to the next field.
    void aLevelChosenFromItsListIsToldOnLeaving()
    {
        FieldForm<QPopAdrComboBox> form(new QPopAdrComboBox(nullptr));
        QPopAdrComboBox *combo = form.field;
        combo->populate(&index, 0, QString(), nullptr);
        QVERIFY(form.ready());
        combo->setFocus();
        // The spy is set before the row is picked, so the count of 1 covers both the picking and
        // the leaving: the two together must tell the owner once.
        QSignalSpy changed(combo, &QAbstractPopComboBox::selectionChanged);
        QVERIFY(chooseFromList(combo, 2, ListChoice::Mouse));
        QTest::mouseClick(form.next, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(combo->currentCode(), QStringLiteral("3500000000000"));
    }

    // Two streets of one name under the city: the lower one chosen stays chosen on leaving.
    void aRepeatedNameKeepsTheRowChosen()
    {
        QStandardItemModel addrObs;
        addrObs.appendRow(addrOb(1, "first", 7, "Садовая", "city", "ул"));
        addrObs.appendRow(addrOb(1, "second", 7, "Садовая", "city", "ул"));
        FieldForm<QPopAdrComboBox> form(new QPopAdrComboBox(nullptr));
        QPopAdrComboBox *combo = form.field;
        combo->populate(&addrObs, 4, "city");
        QCOMPARE(comboTexts(combo), (QStringList { "Садовая ул", "Садовая ул" }));
        // Column 1 of the combo's model holds the code. It is read from the lower row instead of
        // being written as "second", so the test does not depend on how equal names are ordered.
        const QString lower = combo->model()->index(1, 1).data().toString();
        QVERIFY(form.ready());
        combo->setFocus();
        QVERIFY(chooseFromList(combo, 1, ListChoice::Mouse));
        QTest::mouseClick(form.next, Qt::LeftButton);
        // Both rows read "Садовая ул", so looking the row up again by its text on leaving could
        // land on the upper one; the code shows which row is current.
        QCOMPARE(combo->currentCode(), lower);
    }

    void sameParentKeepsTheChoice()
    {
        QPopAdrComboBox combo(nullptr);
        combo.populate(&index, 2, "3500500000000", nullptr);
        QCOMPARE(comboTexts(&combo), QStringList { "Ромашкино г" });
        combo.setCurrentIndex(0);
        QSignalSpy changed(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
        // The same non-empty parent at the same level is no change: the row stays and no signal is
        // sent, so levels below need not be refilled.
        combo.populate(&index, 2, "3500500000000", nullptr);
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(changed.count(), 0);

        // Another parent refills and leaves no choice, which the owner hears of.
        combo.populate(&index, 2, "3500000000000", nullptr);
        QCOMPARE(comboTexts(&combo), QStringList { "Энск г" });
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(changed.count(), 1);
        // A single signal with -1 is expected for the whole refill, with no passing selection of
        // the new first row.
        QCOMPARE(changed.first().first().toInt(), -1);
    }

    void emptyParentEmptiesTheList()
    {
        QPopAdrComboBox combo(nullptr);
        combo.populate(&index, 3, "3500500000000", nullptr);
        QCOMPARE(combo.count(), 3);
        // Below the regions an empty parent means nothing has been chosen above, so the list is
        // emptied, not filled with every settlement. Doing it twice must change nothing.
        combo.populate(&index, 3, QString(), nullptr);
        QCOMPARE(combo.count(), 0);
        combo.populate(&index, 3, QString(), nullptr);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.currentText(), QString());
    }

    void emptyIndex()
    {
        KladrIndex empty;
        QPopAdrComboBox combo(nullptr);
        for (int level = 0; level <= 4; ++level) {
            // Level 0 is given an empty parent because regions have none above them; the other
            // levels get a region code.
            combo.populate(&empty, level, level ? "3500000000000" : "", nullptr);
            QCOMPARE(combo.count(), 0);
        }
    }

    void allowedCodes_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("rows");
        // An empty list does not filter at all, so it gives the same rows as no restriction, not
        // an empty combo.
        QTest::newRow("no list") << 3 << "3500500000000" << QStringList()
                                 << QStringList { "Берёзовка д", "Сосновка п", "Сосновка с" };
        // The allowed code has 11 digits and the row's code 13, 3500500001500, so the last two
        // digits play no part in the match.
        QTest::newRow("one settlement") << 3 << "3500500000000" << QStringList { "35005000015" }
                                        << QStringList { "Берёзовка д" };
        // The second allowed code belongs to another city. Allowed codes narrow the rows of the
        // parent and never add to them.
        QTest::newRow("streets") << 4 << "3500000100000"
                                 << QStringList { "35000001000001200", "35000009000001200" }
                                 << QStringList { "Ленина ул" };
    }

    void allowedCodes()
    {
        QFETCH(int, level);
        QFETCH(QString, parent);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, rows);
        QPopAdrComboBox combo(nullptr);
        // The pointer goes to a list that is empty in the first case, not to null, which the other
        // tests pass.
        combo.populate(&index, level, parent, &allowed);
        QCOMPARE(comboTexts(&combo), rows);
    }

    void fiasRows()
    {
        QStandardItemModel addrObs;
        addrObs.appendRow(addrOb(1, "region", 1, "Энская", "", "обл"));
        addrObs.appendRow(addrOb(1, "street", 7, "Садовая", "city", "ул"));
        addrObs.appendRow(addrOb(0, "old street", 7, "Старая", "city", "ул"));
        addrObs.appendRow(addrOb(1, "settlement", 6, "Посёлок", "city", "п"));
        addrObs.appendRow(addrOb(1, "lane", 65, "Тихий", "city", "пер"));

        QPopAdrComboBox combo(nullptr);
        combo.populate(&addrObs, 4, "city");
        // Of the four rows under "city" two remain: "old street" has status 0 and "settlement" has
        // level 6, while 7 and 65 both count as streets.
        QCOMPARE(comboTexts(&combo), (QStringList { "Садовая ул", "Тихий пер" }));
        QCOMPARE(combo.itemData(0, Qt::DisplayRole).toString(), QStringLiteral("Садовая ул"));
        combo.setCurrentIndex(1);
        QCOMPARE(combo.currentCode(), QStringLiteral("lane"));
        combo.populate(&addrObs, 0, QString());
        QCOMPARE(comboTexts(&combo), QStringList { "Энская обл" });
        // The region row also has an empty parent, but an empty parent lists rows at level 0
        // alone.
        combo.populate(&addrObs, 3, QString());
        QCOMPARE(combo.count(), 0);

        const QDate today = QDate::currentDate();
        QStandardItemModel houses;
        // The end date has to lie after today: a house ending today is already left out, and one
        // ending tomorrow is listed.
        houses.appendRow(house("street", today, "ended today", "1"));
        houses.appendRow(house("street", today.addDays(1), "valid", "2"));
        houses.appendRow(house("other", today.addYears(1), "elsewhere", "3"));
        combo.populate(&houses, 5, "street");
        QCOMPARE(comboTexts(&combo), QStringList { "2" });
        combo.setCurrentIndex(0);
        QCOMPARE(combo.currentCode(), QStringLiteral("valid"));
    }

    void levelMatches()
    {
        // The first number is the combo's level, the second the level stored in the row. Level 4
        // accepts several stored values, here 7 and 91, and 65 in fiasRows().
        const QList<QPair<int, int>> matching
            = { { 0, 1 }, { 1, 3 }, { 2, 4 }, { 3, 6 }, { 4, 7 }, { 4, 91 } };
        for (const auto &pair : matching)
            QVERIFY(QPopAdrStandardItemModel::levelMatches(pair.first, pair.second));
        // Neighbouring values must not slip through. Level 5 does not match 8 either: house rows
        // are picked by parent and end date, and house() sets no level.
        const QList<QPair<int, int>> other = { { 0, 2 }, { 1, 4 }, { 3, 5 }, { 4, 6 }, { 5, 8 } };
        for (const auto &pair : other)
            QVERIFY(!QPopAdrStandardItemModel::levelMatches(pair.first, pair.second));
    }
};

// Combo boxes and simulated mouse clicks need a full QApplication.
QTEST_MAIN(TestPopAdrComboBox)
#include "testsupport.h"
#include "tst_popadrcombobox.moc"
