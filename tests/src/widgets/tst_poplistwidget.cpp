/*
 * Runs QPopListWidget through its fills, marks, selection, context menu and use inside a form, and
 * compares the rows it ends up with. The flags value given at construction picks the behaviour:
 * 0x01 gives check boxes, 0x02 the menu for removing rows, 0 neither. Rows then come from a flat
 * string list, a query or a pair of tree tables, and the last two need their tables created
 * through TestDb::createMain first. The helpers states and shown flatten the rows so that one
 * comparison covers the whole list. Tests share no widget, as each builds its own.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qerrdialog.h"
#include "qpoplistwidget.h"
#include "testsupport.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added.
class TestPopListWidget : public QObject
{
    Q_OBJECT

private:
    // Texts and codes take turns, so the list has to be filled with a step of 2. The codes are
    // separate powers of two, which lets a set of rows be written as one sum: rows 1 and 4 give 2
    // + 16 = 18.
    static QStringList printOptions()
    {
        return { "Отчет без горизонтальных разрывов на страницы",
                 "1",
                 "Сохранять отчет в формате Excel (xlsx)",
                 "2",
                 "Печать числовых значений в формате числа",
                 "4",
                 "Переносить данные в колонках, если не помещаются",
                 "8",
                 "Сохранять отчет в формате PDF",
                 "16" };
    }

    // Gives one number per row in row order: 0 for unchecked, 2 for checked, and -1 for a row that
    // has no check state at all.
    static QList<int> states(const QPopListWidget &list)
    {
        QList<int> marks;
        for (int row = 0; row < list.count(); ++row) {
            const QVariant state = list.item(row)->data(Qt::CheckStateRole);
            // An invalid QVariant also converts to 0, so without the validity test a plain row
            // would look like an unchecked one.
            marks << (state.isValid() ? state.toInt() : -1);
        }
        return marks;
    }

    // True asks for the text of every row; false would leave only the marked rows, or the selected
    // ones in a plain list.
    static QStringList shown(const QPopListWidget &list) { return list.texts(true); }

    // The texts of the context menu the list opens at its centre; none when it opens none.
    static QStringList contextMenu(QPopListWidget *list)
    {
        return contextMenuTexts(list->viewport(), list->viewport()->rect().center());
    }

private slots:
    void construction()
    {
        QPopListWidget list(0x01, nullptr);
        QCOMPARE(list.objectName(), QStringLiteral("QPopListWidget"));
        QCOMPARE(list.flags, 0x01);
        QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list.font().weight(), 50);
        // -1 means no depth limit; the tree tests that set no level depend on this default.
        QCOMPARE(list.maxLevel, -1);
        QCOMPARE(list.actClearing->text(), QStringLiteral("Очистить"));
        // The list as parent means the action is destroyed together with it.
        QCOMPARE(list.actDeletion->parent(), &list);

        // What the form helpers look up by name.
        const QMetaObject *meta = list.metaObject();
        // QAbstractItemView has a clearSelection slot as well, so finding the name is not enough.
        // An index at or past methodOffset belongs to the list's own class, and a name that is not
        // found gives -1, which fails too.
        QVERIFY(meta->indexOfSlot("clearSelection()") >= meta->methodOffset());
        QVERIFY(meta->indexOfMethod("codes(bool)") >= meta->methodOffset());
    }

    // Sets marks by sum, by text and by code, and reads them back in the same three forms.
    void printOptionsAsBits()
    {
        QPopListWidget list(0x01, nullptr);
        // Ten strings taken two at a time make five rows. The empty last argument means that no
        // row is marked or moved to the front.
        list.populate(printOptions(), 2, QStringList());
        QCOMPARE(list.count(), 5);
        QCOMPARE(shown(list).first(),
                 QStringLiteral("Отчет без горизонтальных разрывов на страницы"));
        QCOMPARE(shown(list).last(), QStringLiteral("Сохранять отчет в формате PDF"));
        QCOMPARE(list.codes(true), (QStringList { "1", "2", "4", "8", "16" }));
        QCOMPARE(states(list), (QList<int> { 0, 0, 0, 0, 0 }));

        // 18 is 2 + 16, so the rows with codes 2 and 16 are checked and the other three stay at 0.
        list.setCheckedFlags(18);
        QCOMPARE(states(list), (QList<int> { 0, 2, 0, 0, 2 }));
        QCOMPARE(list.checkedFlags(), 18);
        QCOMPARE(list.codes(false), (QStringList { "2", "16" }));
        QCOMPARE(list.texts(false),
                 (QStringList { "Сохранять отчет в формате Excel (xlsx)",
                                "Сохранять отчет в формате PDF" }));
        // The selection plays no part in a checkable list.
        list.item(0)->setSelected(true);
        QCOMPARE(list.codes(false), (QStringList { "2", "16" }));

        list.setCheckedFlags(0);
        QCOMPARE(states(list), (QList<int> { 0, 0, 0, 0, 0 }));
        QCOMPARE(list.checkedFlags(), 0);

        list.setCheckedTexts({ "Сохранять отчет в формате PDF" });
        QCOMPARE(list.checkedFlags(), 16);
        // Setting codes replaces the earlier marks: the sum becomes 4 + 8 = 12, not 28 with the 16
        // still in it.
        list.setCheckedCodes({ "4", "8" });
        QCOMPARE(list.checkedFlags(), 12);
    }

    // Without check boxes the selection takes the place of the marks, both for codes(false) and
    // for checkedFlags.
    void plainListReadsTheSelection()
    {
        QPopListWidget list(0, nullptr);
        list.populate(printOptions(), 2, QStringList());
        QCOMPARE(states(list), (QList<int> { -1, -1, -1, -1, -1 }));
        // An item shows a box as soon as it has a check state, so the three setters must not touch
        // the rows here. If they did, states would report 0 or 2 in place of -1.
        list.setCheckedFlags(18);
        list.setCheckedCodes({ "1" });
        list.setCheckedTexts({ "Сохранять отчет в формате PDF" });
        QCOMPARE(states(list), (QList<int> { -1, -1, -1, -1, -1 }));
        QCOMPARE(list.checkedFlags(), 0);

        // Row 3 is selected before row 1, yet the codes come back in row order, and their sum is 2
        // + 8 = 10.
        list.item(3)->setSelected(true);
        list.item(1)->setSelected(true);
        QCOMPARE(list.codes(false), (QStringList { "2", "8" }));
        QCOMPARE(list.checkedFlags(), 10);

        // The call goes by name through the meta-object, and invokeMethod returns false if the
        // name cannot be called.
        QVERIFY(QMetaObject::invokeMethod(&list, "clearSelection"));
        QVERIFY(list.codes(false).isEmpty());
    }

    // The second argument of populate is the number of strings per row; the third lists texts
    // whose rows go to the front and are marked.
    void textListFill()
    {
        QPopListWidget list(0x01, nullptr);
        // Five strings with a step of 2 leave "c" without a code, and such an incomplete row is
        // dropped.
        list.populate({ "a", "1", "b", "2", "c" }, 2, QStringList());
        QCOMPARE(shown(list), (QStringList { "a", "b" }));

        // The chosen rows follow the order of the third argument, not that of the source, so
        // "third" precedes "first". "absent" matches no row and adds none, and the remaining rows
        // keep their order.
        list.populate({ "first", "second", "third", "fourth" }, 1, { "third", "absent", "first" });
        QCOMPARE(shown(list), (QStringList { "third", "first", "second", "fourth" }));
        QCOMPARE(states(list), (QList<int> { 2, 2, 0, 0 }));
        // A step of 1 leaves no room for codes, so each reads as an empty string. The two marked
        // rows therefore add nothing to the sum.
        QCOMPARE(list.codes(true), (QStringList { "", "", "", "" }));
        QCOMPARE(list.checkedFlags(), 0);

        // With codes a row is chosen by its shown text and moves whole.
        list.populate({ "a", "1", "b", "2", "c", "4" }, 2, { "c" });
        QCOMPARE(shown(list), (QStringList { "c", "a", "b" }));
        QCOMPARE(list.codes(true), (QStringList { "4", "1", "2" }));
        QCOMPARE(list.checkedFlags(), 4);

        // A step of 0 cannot divide the strings into rows; the list ends up empty and the three
        // earlier rows are gone.
        list.populate({ "a", "1" }, 0, QStringList());
        QCOMPARE(list.count(), 0);

        QPopListWidget plain(0, nullptr);
        // The chosen row still moves to the front in a plain list, but it gets no mark.
        plain.populate({ "x", "y" }, 1, { "y" });
        QCOMPARE(shown(plain), (QStringList { "y", "x" }));
        QCOMPARE(states(plain), (QList<int> { -1, -1 }));
    }

    // The first column of the query is the text, the second the code and the third, when there is
    // one, the mark.
    void queryFill()
    {
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_opts (name TEXT, code INTEGER, on_ INTEGER);"
            "INSERT INTO tst_opts VALUES ('one', 1, 0), ('two', 2, 1), ('four', 4, NULL);"));
        QPopListWidget list(0x01, nullptr);
        list.populate(QStringLiteral("SELECT name, code, on_ FROM tst_opts ORDER BY code"));
        QCOMPARE(shown(list), (QStringList { "one", "two", "four" }));
        // NULL in the mark column counts as unchecked, just like 0.
        QCOMPARE(states(list), (QList<int> { 0, 2, 0 }));
        QCOMPARE(list.checkedFlags(), 2);
        // With no mark column the rows still get their boxes, because the flags decide on those
        // and not the query.
        list.populate(QStringLiteral("SELECT name, code FROM tst_opts WHERE code > 1"));
        QCOMPARE(states(list), (QList<int> { 0, 0 }));
        // The code is kept under Qt::UserRole; SQLite returns integers as 64-bit values, hence the
        // qlonglong.
        QCOMPARE(list.item(1)->data(Qt::UserRole), QVariant(qlonglong(4)));

        DebugCapture debug;
        // The table does not exist, so the query fails: the list is left empty and one error
        // window opens.
        list.populate(QStringLiteral("SELECT name FROM tst_none"));
        QCOMPARE(list.count(), 0);
        const QList<QErrDialog *> windows = topLevelWindows<QErrDialog>();
        QCOMPARE(windows.size(), 1);
        // The windows outlive the fill that opened them, and a later search for top-level windows
        // would find them again.
        qDeleteAll(windows);
        list.populate(QString());
        QCOMPARE(list.query, QString());
    }

    // Levels count from 0 at the top. Each level indents the text by four spaces and adds its code
    // to the path after "~", so Flat under House under Area has the code 1~2~3.
    void treeFill_data()
    {
        QTest::addColumn<int>("maxLevel");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("top only") << 0 << QStringList { "Area", "Zone" }
                                  << QStringList { "1", "9" };
        QTest::newRow("two levels")
            << 1 << QStringList { "Area", "    House", "Zone" } << QStringList { "1", "1~2", "9" };
        QTest::newRow("no limit") << -1
                                  << QStringList { "Area", "    House", "        Flat", "Zone" }
                                  << QStringList { "1", "1~2", "1~2~3", "9" };
    }

    void treeFill()
    {
        QFETCH(int, maxLevel);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, codes);
        // House and Flat are children in tst_links and so must not appear at the top, while Zone
        // has no link and stands there alone. Gone has no link either, so only the condition
        // active = 1 keeps it out.
        TestDb::createMain(QStringLiteral(
            "CREATE TABLE tst_nodes (code INTEGER, name TEXT, active INTEGER);"
            "CREATE TABLE tst_links (parent INTEGER, child INTEGER);"
            "INSERT INTO tst_nodes VALUES (1, 'Area', 1), (2, 'House', 1), (3, 'Flat', 1),"
            " (9, 'Zone', 1), (5, 'Gone', 0);"
            "INSERT INTO tst_links VALUES (1, 2), (2, 3);"));
        QPopListWidget list(0, nullptr);
        // The order is node table, link table, code field, name field, condition, child field and
        // parent field. Most of these are plain strings, so a swap would compile and show up only
        // in the query text.
        list.setTreeQueries(QStringLiteral("tst_nodes"), QStringLiteral("tst_links"),
                            QStringLiteral("code"), QStringLiteral("name"),
                            QStringLiteral("active = 1"), QStringLiteral("child"),
                            QStringLiteral("parent"));
        QCOMPARE(list.childQuery,
                 QStringLiteral("SELECT name, code FROM tst_nodes WHERE active = 1 AND  code IN "
                                "(SELECT child FROM tst_links WHERE parent = %1) ORDER BY name"));
        list.maxLevel = maxLevel;
        // An empty code and level 0 start the walk at the top; maxLevel has to be set before this
        // call.
        list.populateTree(QString(), 0);
        QCOMPARE(shown(list), texts);
        QCOMPARE(list.codes(true), codes);

        // Refilling from the top starts afresh.
        list.populateTree(QString(), 0);
        QCOMPARE(list.count(), texts.size());
    }

    // Nodes 2 and 3 are each other's child and no level limit is set, so the walk has to notice
    // the loop by itself.
    void treeWithACycleEnds()
    {
        TestDb::createMain(
            QStringLiteral("CREATE TABLE tst_nodes (code INTEGER, name TEXT);"
                           "CREATE TABLE tst_links (parent INTEGER, child INTEGER);"
                           "INSERT INTO tst_nodes VALUES (1, 'Top'), (2, 'Left'), (3, 'Right');"
                           "INSERT INTO tst_links VALUES (1, 2), (2, 3), (3, 2);"));
        QPopListWidget list(0x01, nullptr);
        list.setTreeQueries(QStringLiteral("tst_nodes"), QStringLiteral("tst_links"),
                            QStringLiteral("code"), QStringLiteral("name"), QString(),
                            QStringLiteral("child"), QStringLiteral("parent"));
        list.populateTree(QString(), 0);
        // Node 2 is listed a second time below 3, but it is not opened again because it already
        // lies on its own path.
        QCOMPARE(list.codes(true), (QStringList { "1", "1~2", "1~2~3", "1~2~3~2" }));
        QCOMPARE(states(list), (QList<int> { 0, 0, 0, 0 }));
    }

    // The state column is what row 1 should hold after the first click; -1 means that a plain list
    // gains no check state from it.
    void clickToggles_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("onBox");
        QTest::addColumn<int>("state");
        QTest::newRow("text") << 0x01 << false << 2;
        QTest::newRow("check box") << 0x01 << true << 2;
        QTest::newRow("text of a plain list") << 0 << false << -1;
    }

    void clickToggles()
    {
        QFETCH(int, flags);
        QFETCH(bool, onBox);
        QFETCH(int, state);

        QPopListWidget list(flags, nullptr);
        list.populate({ "first", "1", "second", "2" }, 2, QStringList());
        list.resize(400, 300);
        // The list has to be laid out on screen before the row's rectangle can be used to aim a
        // click.
        QVERIFY(showActive(&list));
        const QRect rect = list.visualItemRect(list.item(1));
        // Distances are measured in row heights: with a row 20 pixels high the click lands 10
        // pixels in, on the box, or 60 pixels in, well past it.
        const QPoint point = onBox ? QPoint(rect.left() + rect.height() / 2, rect.center().y())
                                   : QPoint(rect.left() + 3 * rect.height(), rect.center().y());
        // The reaction reads where the pointer is, which a synthetic click does not move.
        QCursor::setPos(list.viewport()->mapToGlobal(point));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // A click on the box must count once. If the view and the list's own reaction both toggled
        // it, the state would be back at 0.
        QCOMPARE(states(list).at(1), state);
        QCOMPARE(states(list).at(0), flags ? 0 : -1);
        if (flags) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QCOMPARE(states(list).at(1), 0);
        }
    }

    // With 0x03 both bits are set and the marking entries win: neither entry of the removal menu
    // is offered.
    void contextMenus_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("checkable") << 0x03
                                   << QStringList { "Отметить", "Убрать отметки", "Инвертировать",
                                                    "Отметить все", "Убрать отметки у всех" };
        QTest::newRow("editable") << 0x02 << QStringList { "Удалить", "Очистить" };
        QTest::newRow("plain") << 0 << QStringList();
    }

    void contextMenus()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, texts);
        QPopListWidget list(flags, nullptr);
        // The list is left without rows, so the menu depends on the flags and not on the content.
        list.resize(400, 300);
        QVERIFY(showActive(&list));
        QCOMPARE(contextMenu(&list), texts);
    }

    // Three of the actions work on the selected rows, here 0 and 1, and the two for all rows
    // ignore the selection.
    void markingSlots()
    {
        QPopListWidget list(0x01, nullptr);
        list.populate({ "a", "1", "b", "2", "c", "4", "d", "8" }, 2, QStringList());
        list.item(1)->setCheckState(Qt::Checked);
        list.item(0)->setSelected(true);
        list.item(1)->setSelected(true);
        // Row 0 goes from 0 to 2 and row 1 from 2 to 0, while the unselected rows 2 and 3 are left
        // alone.
        list.actInvertion->trigger();
        QCOMPARE(states(list), (QList<int> { 2, 0, 0, 0 }));
        list.actSelection->trigger();
        QCOMPARE(states(list), (QList<int> { 2, 2, 0, 0 }));
        list.actUnselection->trigger();
        QCOMPARE(states(list), (QList<int> { 0, 0, 0, 0 }));
        list.actSelectionAll->trigger();
        QCOMPARE(states(list), (QList<int> { 2, 2, 2, 2 }));
        list.actUnselectionAll->trigger();
        QCOMPARE(states(list), (QList<int> { 0, 0, 0, 0 }));

        // 12 is 4 + 8, which marks rows 2 and 3 while rows 0 and 1 are still selected, so the next
        // call has both marks and a selection to remove.
        list.setCheckedFlags(12);
        // The slot of this name in QAbstractItemView is not virtual and drops the selection alone.
        // Callers need the list's own type, or a lookup by name, to clear the marks too.
        list.clearSelection();
        QCOMPARE(states(list), (QList<int> { 0, 0, 0, 0 }));
        QVERIFY(list.selectedItems().isEmpty());
    }

    void editing()
    {
        QPopListWidget list(0x02, nullptr);
        list.populate({ "a", "1", "b", "2", "c", "4" }, 2, QStringList());
        QSignalSpy changed(&list, &QPopListWidget::contentChanged);
        // Nothing is selected, so no row goes, yet contentChanged is still sent once.
        list.actDeletion->trigger();
        QCOMPARE(list.count(), 3);
        QCOMPARE(changed.count(), 1);

        list.item(1)->setSelected(true);
        list.actDeletion->trigger();
        QCOMPARE(shown(list), (QStringList { "a", "c" }));
        QCOMPARE(changed.count(), 2);

        // Starts at -1 so that a signal that never came differs from one sent with the list
        // already empty. Listeners read the list inside the slot, so the rows must be gone before
        // the signal is sent.
        int countWhenSignalled = -1;
        connect(&list, &QPopListWidget::contentChanged,
                [&]() { countWhenSignalled = list.count(); });
        list.actClearing->trigger();
        QCOMPARE(list.count(), 0);
        QCOMPARE(countWhenSignalled, 0);
        QCOMPARE(changed.count(), 3);
    }

    // The helpers receive just the form and have to find the list among its children.
    void formHelpersKnowTheList()
    {
        QWidget form;
        // The form owns the list and deletes it, so the test must not.
        auto *list = new QPopListWidget(0x01, &form);
        list->setProperty("necessary", QStringLiteral("Выберите вариант"));
        list->populate(printOptions(), 2, QStringList());
        // A mark is set before the check so that the required field counts as filled.
        list->setCheckedFlags(4);
        form.show();
        QVERIFY(checkNecessaryFields(&form));
        // Clearing the form's inputs takes away the marks but must keep the five rows, which are
        // the choices and not the user's input.
        clearInputs(&form);
        QCOMPARE(list->checkedFlags(), 0);
        QCOMPARE(list->count(), 5);
    }
};

// The macro supplies a main function with a QApplication, which widgets need. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPopListWidget)
#include "tst_poplistwidget.moc"
