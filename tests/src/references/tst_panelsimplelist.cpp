/*
 * Drives the simple-list window against a test database and checks what the form shows and what
 * pbOk stores. Each test starts with open(), which fills the tables, builds the window and waits
 * for its deferred start. The test then picks types and entries by key, fills the edits, clicks
 * pbOk and reads the table back through entries(). Where a prompt matters, a DialogWatcher is set
 * up before the click. cleanup() runs after each test function and each data row, so window and
 * panel serve one run only.
 */
#include "QGUIExtender.h"
#include "dlgsimplelist.h"
#include "panelsimplelist.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "transactions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// Type 1 needs no code and has entries 1 to 3; type 2 needs one and has none yet.
QString listsSql()
{
    return QStringLiteral(
        "INSERT INTO Simple_List_Types (Simple_List_Type_Key, Simple_List_Type_Name, "
        "Need_External_Code) VALUES (1, 'Документы', 0), (2, 'Работы', 1);"
        "INSERT INTO Simple_Lists (Simple_List_Key, Simple_List_Type_Key, Simple_List_Name, "
        "Simple_List_Code) VALUES (1, 1, 'Выписка', ''), (2, 1, 'Договор', ''), "
        "(3, 1, 'Свидетельство', '');");
}

// One text per entry, its columns joined by bars, as in "4|2|Уборка подъездов|01". Ordering by key
// makes last() the entry with the highest key, which is the one just added.
QStringList entries()
{
    return TestDb::rowTexts(QStringLiteral(
        "SELECT Simple_List_Key, Simple_List_Type_Key, Simple_List_Name, Simple_List_Code FROM "
        "Simple_Lists ORDER BY 1"));
}

} // namespace

class TestPanelSimpleList : public QObject
{
    Q_OBJECT

private:
    // Turns null once the window is deleted; panel is a plain pointer taken from the window and
    // must not be used after that.
    QPointer<DlgSimpleList> window;
    PanelSimpleList *panel = nullptr;

    // typeFilter is a whole WHERE clause, and extraSql runs after the lists are filled, so it can
    // refer to types 1 and 2. The deferred start is waited for only if the window became active.
    bool open(const QString &listType = QString(), const QString &initialCode = QString(),
              const QString &typeFilter = QString(), const QString &extraSql = QString())
    {
        TestDb::createMain(listsSql() + extraSql);
        window = new DlgSimpleList(nullptr, listType, initialCode, false, QString(), typeFilter);
        panel = window->panel;
        return showActive(window) && deferredStartDone(panel);
    }

private slots:
    void cleanup()
    {
        // Read while the window still exists, so a transaction left open is reported against the
        // test that left it.
        QCOMPARE(transactionDepth(mainDatabase), 0);
        deleteTopLevelWidgets();
    }

    void windowAndForm()
    {
        QVERIFY(open());
        QCOMPARE(windowLook(window), QStringLiteral("Мелкие справочники, 1024x768, WindowModal"));
        QCOMPARE(panel->lblList->text(), QStringLiteral("Запись"));
        QCOMPARE(panel->cmbType->count(), 2);
        QVERIFY(panel->cmbType->isEnabled());
        QVERIFY(panel->cmbType->hasFocus());
        // No type chosen, no entries.
        QCOMPARE(panel->cmbList->count(), 0);
        panel->cmbType->select(QStringLiteral("1"));
        QCOMPARE(panel->cmbList->count(), 3);
        QCOMPARE(panel->cmbList->itemText(0), QStringLiteral("Выписка"));
    }

    void typeFilterNarrowsTheTypes()
    {
        QVERIFY(open(QString(), QString(), QStringLiteral("WHERE Need_External_Code = 1")));
        QCOMPARE(panel->cmbType->count(), 1);
        QCOMPARE(panel->cmbType->itemText(0), QStringLiteral("Работы"));
    }

    void codeFollowsTheType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("codeShown");
        QTest::addColumn<int>("nameSpan");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("prompt"); // empty: saved
        QTest::addColumn<QString>("stored");
        // Without a code the name edit takes three grid columns, with one it takes a single
        // column. The apostrophe in the stored name checks that quotes survive the way into SQL.
        QTest::newRow("no code") << "1" << false << 3 << ""
                                 << ""
                                 << "4|1|Д'Артаньян|";
        QTest::newRow("code") << "2" << true << 1 << "01'2"
                              << ""
                              << "4|2|Д'Артаньян|01'2";
        // Nothing is stored here, so the stored column stays unused and the test counts the
        // entries instead.
        QTest::newRow("code missing") << "2" << true << 1 << ""
                                      << "Введите код"
                                      << "";
    }

    // Every type draws its keys from one sequence.
    void codeFollowsTheType()
    {
        QFETCH(QString, type);
        QFETCH(bool, codeShown);
        QFETCH(int, nameSpan);
        QFETCH(QString, code);
        QFETCH(QString, prompt);
        QFETCH(QString, stored);
        QVERIFY(open());
        panel->cmbType->select(type);
        QCOMPARE(panel->edCode->isVisible(), codeShown);
        QCOMPARE(panel->needExternalCode, codeShown);
        // getItemPosition() fills all four values; only the column span depends on the type.
        int row, column, rowSpan, columnSpan;
        panel->gridLayout->getItemPosition(panel->gridLayout->indexOf(panel->edName), &row, &column,
                                           &rowSpan, &columnSpan);
        QCOMPARE(columnSpan, nameSpan);
        QCOMPARE(panel->tblReference->isColumnHidden(2), !codeShown);

        panel->edName->setText(QStringLiteral("Д'Артаньян"));
        panel->edCode->setText(code);
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        if (prompt.isEmpty()) {
            QCOMPARE(dialogs.count(), 0);
            QCOMPARE(entries().last(), stored);
            // The type stays chosen after a save.
            QCOMPARE(panel->cmbType->currentCode(), type);
        } else {
            QCOMPARE(dialogs.last().text, prompt);
            QCOMPARE(entries().size(), 3);
        }
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prompt");
        // Each row leaves out one field and fills the other, so the prompt can only be about the
        // missing one. Type 1 is used for the missing name because it asks for no code.
        QTest::newRow("no type") << ""
                                 << "Выписка"
                                 << "Выберите тип справочника";
        QTest::newRow("no name") << "1"
                                 << ""
                                 << "Введите наименование";
    }

    void requiredFields()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, prompt);
        QVERIFY(open());
        panel->cmbType->select(type);
        panel->edName->setText(name);
        DialogWatcher dialogs;
        panel->pbOk->click();
        dialogs.poll();
        // Comparing the whole list also proves that a single dialog came up.
        QCOMPARE(dialogs.titles(), QStringList { "Не введено обязательное поле" });
        QCOMPARE(dialogs.last().text, prompt);
        QCOMPARE(entries().size(), 3);
    }

    void typeChangeClearsTheEntry()
    {
        // Key 4 belongs to type 2, the values being key, type, name and code in that order.
        QVERIFY(open(QString(), QString(), QString(),
                     QStringLiteral("INSERT INTO Simple_Lists VALUES (4, 2, 'Уборка', '01');")));
        panel->cmbType->select(QStringLiteral("2"));
        panel->cmbList->select(QStringLiteral("4"));
        QCOMPARE(panel->edName->text(), QStringLiteral("Уборка"));
        QCOMPARE(panel->edCode->text(), QStringLiteral("01"));
        panel->edName->setText(QStringLiteral("Уборка подъездов"));
        panel->pbOk->click();
        // The last row still has key 4, so the save changed the entry and added none.
        QCOMPARE(entries().last(), QStringLiteral("4|2|Уборка подъездов|01"));

        // The entry is picked again so that the type change has something to clear.
        panel->cmbList->select(QStringLiteral("4"));
        panel->cmbType->select(QStringLiteral("1"));
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(panel->edName->text().isEmpty());
        QVERIFY(panel->edCode->text().isEmpty());
        QCOMPARE(panel->cmbList->count(), 3);
        QCOMPARE(panel->cmbType->currentCode(), QStringLiteral("1"));
    }

    void openedOnAType_data()
    {
        QTest::addColumn<QString>("listType");
        QTest::addColumn<bool>("typeEnabled");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("fixed type") << "1" << false << "Договор";
        QTest::newRow("any type") << "" << true << "";
    }

    void openedOnAType()
    {
        QFETCH(QString, listType);
        QFETCH(bool, typeEnabled);
        QFETCH(QString, loaded);
        // Both rows pass entry 2, but it is loaded only when its type is given as well; with no
        // type the name stays empty.
        QVERIFY(open(listType, QStringLiteral("2")));
        QCOMPARE(panel->cmbType->isEnabled(), typeEnabled);
        QCOMPARE(panel->cmbType->currentCode(), listType);
        QCOMPARE(panel->edName->text(), loaded);
    }
};

QTEST_MAIN(TestPanelSimpleList)
#include "tst_panelsimplelist.moc"
