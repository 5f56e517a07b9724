/*
 * Exercises an editable combo box holding names with codes, and its variant with a "..." button
 * that asks its owner for a reference window. The tests build their widgets locally, drive them
 * with focus, key and mouse events, then compare the row, text, code and signals that result.
 * Before a test runs, init() sets up the database table again, so the SQL-based tests start from
 * the same four records. The data functions state expected rows by number, so they depend on the
 * order of the names in the lists the tests fill in.
 */
#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "middleelidedtext.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qreferencepanel.h"
#include "qsellineedit.h"
#include "samplereference.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

// A card with one reference field, whose owner opens the reference window on "...".
class CardWithReference : public QWidget
{
    Q_OBJECT
public:
    // The box stands between two line edits so that a test can tab into it from one and out to the
    // other. Its query gives the name first and the code second.
    CardWithReference()
    {
        auto *layout = new QHBoxLayout(this);
        edBefore = new QSelLineEdit(this, 0);
        cmbPerson = new QPopComboBoxWithRefDialog(this);
        edAfter = new QSelLineEdit(this, 0);
        layout->addWidget(edBefore);
        layout->addWidget(cmbPerson);
        layout->addWidget(edAfter);
        cmbPerson->cmbComboBox->populate(
            QStringLiteral("SELECT name, k FROM tst_refs ORDER BY name"));
        connect(cmbPerson, &QPopComboBoxWithRefDialog::selectFromList, this,
                &CardWithReference::cmbPerson_selectFromList);
    }

    QSelLineEdit *edBefore;
    QPopComboBoxWithRefDialog *cmbPerson;
    QSelLineEdit *edAfter;
    // QPointer turns null once the window is destroyed, which lets a test wait for the window to
    // go away after a save.
    QPointer<SampleReferenceWindow> window;
    QString askedCode;

    // Keeps the code for the test to inspect and opens the window on it. The saved record then
    // travels straight from the panel to the box that asked, without passing through the card
    // again.
    void cmbPerson_selectFromList(QPopComboBoxWithRefDialog *box, const QString &code)
    {
        if (box != cmbPerson)
            return;
        askedCode = code;
        window = new SampleReferenceWindow(this, code, 0x07);
        // Connected before the window is shown, so no save made in it can miss the box.
        connect(window->panel, &QReferencePanel::rowSaved, box,
                &QPopComboBoxWithRefDialog::savedAndSelected);
        window->show();
    }
};

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Helpers such as fill() stay outside the slots section so that they are not run as
// tests.
class TestPopComboBox : public QObject
{
    Q_OBJECT

private:
    // The texts go in pairs, name then code, two to a row: row 0 is Alpha/1, row 1 alpine/2, row 2
    // Beta/3 and row 3 Beta/4. Two names share the beginning "alp" and two are equal, and the
    // focus tests rely on both; changing the order changes their expected rows.
    static void fill(QPopComboBox *combo)
    {
        combo->populate(QStringList { "Alpha", "1", "alpine", "2", "Beta", "3", "Beta", "4" }, 2);
    }

private slots:
    // Qt Test calls this before each test function and before each data row. The doubled quote in
    // the SQL stores the name O'Brien, which the context search needs for its quote cases.
    void init()
    {
        TestDb::createMain(
            QStringLiteral("CREATE TABLE tst_refs (k INTEGER PRIMARY KEY, name TEXT NOT NULL);"
                           "INSERT INTO tst_refs VALUES (1, 'Anna'), (2, 'Boris'), (3, 'O''Brien'),"
                           " (4, 'Olga');"));
    }

    void construction()
    {
        QPopComboBox combo(nullptr, true);
        QVERIFY(combo.isEditable());
        QCOMPARE(combo.maxVisibleItems(), 30);
        // A new box shows its own model until another is set, and with no rows there is no current
        // index.
        QVERIFY(qobject_cast<QPopStandardItemModel *>(combo.ownModel));
        QCOMPARE(combo.model(), combo.ownModel);
        QCOMPARE(combo.currentIndex(), -1);
        QVERIFY(combo.clearInvalidateText);
        combo.setClearInvalidateText(false);
        QVERIFY(!combo.clearInvalidateText);
    }

    // Lists what leaving the field does to typed text, in both modes. The expected signal carries
    // the row current before the text is resolved and the text as typed: "zzz" over row 2 signals
    // 2 and "zzz", though the clearing mode then ends at row -1 with an empty field.
    void focusOutResolution_data()
    {
        QTest::addColumn<bool>("clearInvalid");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("typed"); // null: nothing typed
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariantList>("signalled"); // empty: no selectionChanged

        for (const bool clear : { true, false }) {
            const char *mode = clear ? "clearing" : "keeping";
            // Both Alpha and alpine begin with "alp", and the upper one wins when clearing. When
            // keeping free text, a mere beginning chooses nothing and stays as typed.
            QTest::addRow("%s: beginning of a name", mode)
                << clear << -1 << "alp" << (clear ? 0 : -1) << (clear ? "Alpha" : "alp")
                << QVariantList { -1, "alp" };
            // A text that is a row's whole name chooses the row also where free text is kept.
            QTest::addRow("%s: exact name before beginning", mode)
                << clear << -1 << "alpine" << 1 << "alpine" << QVariantList { -1, "alpine" };
            QTest::addRow("%s: no such name", mode)
                << clear << 2 << "zzz" << (clear ? -1 : 2) << (clear ? "" : "zzz")
                << QVariantList { 2, "zzz" };
            // The "" becomes an empty but non-null string, so the test really sets it in the
            // field; QString() in other cases is null and leaves the field untouched.
            QTest::addRow("%s: text cleared", mode)
                << clear << 1 << "" << -1 << "" << QVariantList { 1, "" };
            // The row shown keeps a name that another row shares; typed anew over another
            // row, the name takes the upper-most.
            QTest::addRow("%s: second of two names", mode)
                << clear << 3 << QString() << 3 << "Beta" << QVariantList();
            // The text equals the name of the current row 3, so the choice is not moved to row 2
            // and nothing is signalled.
            QTest::addRow("%s: second of two names typed over", mode)
                << clear << 3 << "Beta" << 3 << "Beta" << QVariantList();
            QTest::addRow("%s: shared name typed anew", mode)
                << clear << 0 << "Beta" << 2 << "Beta" << QVariantList { 0, "Beta" };
            // A beginning does not count as the current row's name, so clearing mode searches from
            // the top and moves from row 3 to row 2. Keeping mode stays on row 3 with "bet" shown.
            QTest::addRow("%s: beginning of a shared name", mode)
                << clear << 3 << "bet" << (clear ? 2 : 3) << (clear ? "Beta" : "bet")
                << QVariantList { 3, "bet" };
            QTest::addRow("%s: unchanged row", mode)
                << clear << 1 << QString() << 1 << "alpine" << QVariantList();
            QTest::addRow("%s: empty field over a list", mode)
                << clear << -1 << QString() << -1 << "" << QVariantList { -1, "" };
        }
    }

    void focusOutResolution()
    {
        QFETCH(bool, clearInvalid);
        QFETCH(int, startRow);
        QFETCH(QString, typed);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFETCH(QVariantList, signalled);

        QPopComboBox combo(nullptr, clearInvalid);
        fill(&combo);
        combo.setCurrentIndex(startRow);
        // Attached after the starting row is set, so that only what the focus events cause is
        // counted.
        QSignalSpy changed(&combo, &QAbstractPopComboBox::selectionChanged);
        // Only the case with no row and nothing typed reaches the second pass. takeFirst() has
        // emptied the spy by then, so a count of 1 there means a second signal.
        for (int pass = 0; pass < 2; ++pass) {
            sendFocusEvent(&combo, QEvent::FocusIn);
            if (!typed.isNull()) {
                combo.lineEdit()->setText(typed);
                // Puts the cursor at the end of the typed text, so the later check for position 0
                // shows that leaving the field moved it back to the start.
                combo.lineEdit()->setCursorPosition(typed.size());
            }
            sendFocusEvent(&combo, QEvent::FocusOut);
            QCOMPARE(combo.currentIndex(), row);
            QCOMPARE(combo.currentText(), shown);
            QCOMPARE(combo.lineEdit()->cursorPosition(), 0);
            QCOMPARE(changed.count(), signalled.isEmpty() ? 0 : 1);
            if (!signalled.isEmpty())
                QCOMPARE(changed.takeFirst(), signalled);
            // Leaving an empty field over a list signals every time; other cases settle.
            if (startRow >= 0 || !typed.isNull())
                break;
        }
    }

    // The list gives the focus back to the field after the choice: leaving the field afterwards
    // is what tells its owner, with or without a row current before.
    void aRowChosenInTheListIsTakenWhenTheFieldIsLeft_data()
    {
        QTest::addColumn<bool>("clearInvalid");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("how");

        for (const bool clear : { true, false }) {
            for (const int start : { -1, 1 }) {
                const char *mode = clear ? "clearing" : "keeping";
                QTest::addRow("%s, row %d before, mouse", mode, start)
                    << clear << start << int(ListChoice::Mouse);
                // The way of choosing travels as an int, matching the column type, and is turned
                // back into ListChoice in the test.
                QTest::addRow("%s, row %d before, keyboard", mode, start)
                    << clear << start << int(ListChoice::Keyboard);
            }
        }
    }

    void aRowChosenInTheListIsTakenWhenTheFieldIsLeft()
    {
        QFETCH(bool, clearInvalid);
        QFETCH(int, startRow);
        QFETCH(int, how);

        QWidget card;
        auto *layout = new QHBoxLayout(&card);
        auto *combo = new QPopComboBox(&card, clearInvalid);
        auto *next = new QSelLineEdit(&card, 0);
        layout->addWidget(combo);
        layout->addWidget(next);
        fill(combo);
        combo->setCurrentIndex(startRow);
        // Real focus changes need an active window, unlike the test above, which sends the focus
        // events itself.
        QVERIFY(showActive(&card));
        combo->setFocus();
        QSignalSpy changed(combo, &QAbstractPopComboBox::selectionChanged);

        QVERIFY(chooseFromList(combo, 2, ListChoice(how)));
        QCOMPARE(combo->currentIndex(), 2);
        // Choosing in the list changes the row but does not tell the owner yet; the signal comes
        // when the focus moves to the next field.
        QCOMPARE(changed.count(), 0);
        next->setFocus();
        QCOMPARE(changed.count(), 1);
        // The row signalled is the new one, 2, even when row 1 was current before, because the
        // choice had already made row 2 current.
        QCOMPARE(changed.takeFirst(), QVariantList({ 2, "Beta" }));
        // Rows 2 and 3 are both called Beta, so the code is what proves that the chosen row was
        // kept.
        QCOMPARE(combo->currentCode(), QStringLiteral("3"));
    }

    void selectByCode()
    {
        QPopComboBox combo(nullptr, true);
        // Beta and Beta2 share the code 3, and selecting that code must take the first of them,
        // row 2.
        combo.populate(QStringList { "Alpha", "1", "alpine", "2", "Beta", "3", "Beta2", "3" }, 2);
        combo.select(QStringLiteral("3"));
        QCOMPARE(combo.currentIndex(), 2);
        QCOMPARE(combo.currentCode(), QStringLiteral("3"));
        combo.select(QStringLiteral("9"));
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.currentCode(), QString());
        // A row is chosen first, so that the null code is seen to drop a choice.
        combo.select(QStringLiteral("2"));
        combo.select(QString());
        QCOMPARE(combo.currentIndex(), -1);

        combo.select(combo.model()->index(1, 0));
        QCOMPARE(combo.currentIndex(), 1);
        combo.select(QModelIndex());
        QCOMPARE(combo.currentIndex(), -1);
        combo.select(3);
        QCOMPARE(combo.currentIndex(), 3);
        // A negative row number other than -1 also ends as no choice.
        combo.select(-5);
        QCOMPARE(combo.currentIndex(), -1);
    }

    // selectSingle() succeeds when the list holds exactly one row. With four rows it returns false
    // and also drops the current choice, and an empty list returns false too.
    void selectSingleRow()
    {
        QPopComboBox combo(nullptr, true);
        fill(&combo);
        combo.setCurrentIndex(1);
        QVERIFY(!combo.selectSingle());
        QCOMPARE(combo.currentIndex(), -1);
        combo.populate(QStringList { "Alpha", "1" }, 2);
        QVERIFY(combo.selectSingle());
        QCOMPARE(combo.currentCode(), QStringLiteral("1"));
        combo.populate(QStringList(), 2);
        QVERIFY(!combo.selectSingle());
    }

    void selectByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::newRow("contained") << "ph" << 0;
        // Row 1, "Old Beta", contains the text and comes first, but row 2 begins with it and is
        // preferred.
        QTest::newRow("beginning before containing") << "beta" << 2;
        QTest::newRow("any case") << "OLD" << 1;
        QTest::newRow("nothing") << "zz" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void selectByName()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QPopComboBox combo(nullptr, true);
        combo.populate(QStringList { "Alpha", "1", "Old Beta", "2", "Beta", "3" }, 2);
        // Starting from row 0 makes the cases that expect -1 show that an unmatched or empty name
        // drops the earlier choice.
        combo.setCurrentIndex(0);
        combo.selectByName(name);
        QCOMPARE(combo.currentIndex(), row);
    }

    void clearEmptiesOnlyTheOwnModel()
    {
        QPopComboBox combo(nullptr, true);
        fill(&combo);
        QPopStandardItemModel shown;
        shown.populate(QStringList { "Shared", "7" }, 2, false);
        // The box now shows a model it shares with others, while its own model still holds the
        // four rows. clear() must empty the latter and leave the shared row for its other users.
        combo.setPopModel(&shown);
        combo.clear();
        QCOMPARE(combo.ownModel->rowCount(), 0);
        QCOMPARE(shown.rowCount(), 1);
        // The form helpers reach the field's own clear() by name.
        fill(&combo);
        // A call by name goes through the meta-object and returns false if no invokable clear() is
        // found there.
        QVERIFY(QMetaObject::invokeMethod(&combo, "clear"));
        QCOMPARE(combo.ownModel->rowCount(), 0);
    }

    void populateFromSql()
    {
        QPopComboBox combo(nullptr, true);
        combo.populate(QStringLiteral("SELECT name, k FROM tst_refs ORDER BY k"));
        QCOMPARE(comboTexts(&combo), (QStringList { "Anna", "Boris", "O'Brien", "Olga" }));
        combo.select(QStringLiteral("2"));
        QSqlQuery(mainDatabase)
            .exec(QStringLiteral("UPDATE tst_refs SET name = 'Bob' WHERE k = 2"));
        // Without arguments the kept query runs again: the renamed record appears in row 1, and
        // the choice made before the refill is gone.
        combo.populate();
        QCOMPARE(combo.itemText(1), QStringLiteral("Bob"));
        QCOMPARE(combo.currentIndex(), -1);

        // A list of texts leaves the kept query alone.
        combo.populate(QStringList { "X", "1" }, 2);
        QCOMPARE(comboTexts(&combo), QStringList { "X" });
        QCOMPARE(combo.query, QStringLiteral("SELECT name, k FROM tst_refs ORDER BY k"));

        // The table tst_far is created in the second database, so listing its row shows that the
        // query runs on the database set here.
        combo.setDatabase(
            TestDb::createFias(QStringLiteral("CREATE TABLE tst_far (name TEXT, code TEXT); INSERT "
                                              "INTO tst_far VALUES ('Far', 'f');")));
        combo.populate(QStringLiteral("SELECT name, code FROM tst_far"));
        QCOMPARE(comboTexts(&combo), QStringList { "Far" });
        combo.populate(QString());
        QCOMPARE(combo.count(), 0);
        // The box returns to the main database before the other one is dropped, so it does not go
        // on referring to a database that is being removed.
        combo.setDatabase(mainDatabase);
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    // A refill after a choice far down the list: the completer, still holding the text typed
    // for the choice, filtered the whole list again for every cell written.
    void refillAfterAChoice()
    {
        // Returns how many times the completer's filtered model was reset during the second
        // filling, or -1 when that filling left a prefix, a wrong row count or a current row
        // behind.
        const auto refillPasses = [](int rows) {
            QStringList list;
            // Numbers are padded to three digits, so with 5 or 40 rows each name begins with
            // "Owner 0" and the typed text matches the whole list.
            for (int row = 1; row <= rows; ++row)
                list << QStringLiteral("Owner %1").arg(row, 3, 10, QLatin1Char('0'))
                     << QString::number(row);
            QPopComboBox combo(nullptr, true);
            combo.populate(list, 2);
            QTest::keyClicks(combo.lineEdit(), QStringLiteral("Owner 0"));
            combo.select(QString::number(rows));
            QSignalSpy passes(combo.completer()->completionModel(),
                              &QAbstractItemModel::modelReset);
            combo.populate(list, 2);
            // Refilling leaves no text behind to filter with.
            return combo.completer()->completionPrefix().isEmpty() && combo.count() == rows
                    && combo.currentIndex() == -1
                ? passes.count()
                : -1;
        };
        const int few = refillPasses(5);
        // Rules out the -1 of a failed refill, and a zero that would make the comparison below
        // meaningless.
        QVERIFY(few > 0);
        // Forty rows write eight times as many cells as five, so equal counts show that the
        // filtering does not grow with the list.
        QCOMPARE(refillPasses(40), few);
    }

    void contextSearch()
    {
        QPopComboBox combo(nullptr, true);
        combo.populate(QStringLiteral("SELECT name, k FROM tst_refs ORDER BY k"));
        QCompleter *completer = combo.completer();
        QVERIFY(completer);
        // The %1 marks the place of the typed text, and the percent signs around it are LIKE
        // wildcards. A match may therefore lie anywhere in a name, which is why "O" finds Boris as
        // well as Olga.
        combo.setContextSearch(
            true,
            QStringLiteral("SELECT name, k FROM tst_refs WHERE lower(name) LIKE '%%1%' "
                           "ORDER BY k"));
        QCOMPARE(combo.completer(), nullptr);
        // Context search takes the completer off the field but keeps it, so that switching the
        // search off can put the same object back.
        QCOMPARE(combo.savedCompleter, completer);

        QTest::keyClicks(combo.lineEdit(), QStringLiteral("O"));
        QCOMPARE(comboTexts(&combo), (QStringList { "Boris", "O'Brien", "Olga" }));
        // Refilling during typing must neither choose a row nor alter the typed text, or the user
        // could not go on typing.
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("O"));

        // Typed quotes stay inside the literal.
        combo.populateContext(QStringLiteral("'B"));
        // An apostrophe followed by B occurs in O'Brien alone, so the quote was searched for as
        // part of the name.
        QCOMPARE(comboTexts(&combo), QStringList { "O'Brien" });
        combo.populateContext(QStringLiteral("x' OR '1'='1"));
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("x' OR '1'='1"));

        combo.populateContext(QString());
        QCOMPARE(combo.count(), 4);

        combo.setContextSearch(false);
        QCOMPARE(combo.completer(), completer);
        combo.lineEdit()->clear();
        // With context search off, typing no longer refills the list: all four names stay, though
        // "Ol" fits only Olga.
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("Ol"));
        QCOMPARE(combo.count(), 4);
    }

    void mouseInTheField()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *combo = new QPopComboBox(&window, true);
        layout->addWidget(combo);
        combo->populate(QStringList { "A rather long name of a record in the list", "1", "B", "2" },
                        2);
        combo->setCurrentIndex(1);
        QVERIFY(showActive(&window));

        // Removes any selection left from activating the window, so the selected text below comes
        // from the click.
        combo->lineEdit()->deselect();
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("B"));

        QTest::mouseDClick(combo->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(combo->view()->isVisible());
        // The list is made as wide as its longest record plus 25 pixels, so a long name is not
        // limited to the width of the field.
        QCOMPARE(combo->view()->minimumWidth(), combo->view()->sizeHintForColumn(0) + 25);
        QTest::mouseDClick(combo->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(!combo->view()->isVisible());

        // Gaining the focus from code must select the whole text just as a click does.
        combo->lineEdit()->deselect();
        combo->clearFocus();
        combo->setFocus();
        QVERIFY(combo->hasFocus());
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("B"));
    }

    // A record wider than its field shows both ends while the user is elsewhere, the whole in
    // the tooltip; in the field he edits it whole.
    void aLongRecordShowsBothEnds()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *combo = new QPopComboBox(&window, true);
        // The narrow fixed width forces the long record to be shortened while "Short" still fits,
        // which covers both outcomes with one field.
        combo->setFixedWidth(200);
        auto *elsewhere = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(elsewhere);
        const QString record = QStringLiteral(
            "Широков Ефим Семёнович - Нежилое помещение 1Н-28 (подвал, кладовые) 1/2");
        combo->populate(QStringList { record, "1", "Short", "2" }, 2);
        QLineEdit *field = combo->lineEdit();
        auto *elided = new MiddleElidedText(field);
        combo->setCurrentIndex(0);
        QVERIFY(showActive(&window));
        elsewhere->setFocus();
        QVERIFY(elsewhere->hasFocus());

        const QString shown = elided->shownText();
        // 0x2026 is the ellipsis character. Splitting at it must give exactly two parts, the
        // beginning and the end of the record, each longer than three characters.
        const QStringList ends = shown.split(QChar(0x2026));
        QCOMPARE(ends.size(), 2);
        QVERIFY2(record.startsWith(ends.first()) && ends.first().size() > 3
                     && record.endsWith(ends.last()) && ends.last().size() > 3,
                 qPrintable(shown));
        QCOMPARE(field->toolTip(), record);
        // Shortening affects the drawing alone: the combo box still reports the full record.
        QCOMPARE(combo->currentText(), record);
        // Drawn as the field draws a text that fits.
        const QImage drawn = field->grab().toImage();
        {
            // The shortened text is put in as real text just to compare the two pictures. Signals
            // are blocked so that nothing reacts to it as an edit, and the full record is set
            // again afterwards.
            const QSignalBlocker quiet(field);
            field->setText(shown);
        }
        QCOMPARE(drawn, field->grab().toImage());
        field->setText(record);

        combo->setFocus();
        QVERIFY(combo->hasFocus());
        QCOMPARE(elided->shownText(), record);

        combo->setCurrentIndex(1);
        elsewhere->setFocus();
        QCOMPARE(elided->shownText(), QStringLiteral("Short"));
        // A text that fits needs no tooltip, so the one left from the long record has to be
        // removed.
        QVERIFY(field->toolTip().isEmpty());
    }

    // By default an editable QComboBox inserts the typed text as a new item on Return. The box is
    // built to keep free text here, and the list must still hold its four rows.
    void enterNeverAddsARecord()
    {
        QPopComboBox combo(nullptr, false);
        fill(&combo);
        combo.lineEdit()->setText(QStringLiteral("Gamma"));
        QTest::keyClick(&combo, Qt::Key_Return);
        QCOMPARE(combo.count(), 4);
    }

    void referenceVariantLayout()
    {
        QWidget form;
        auto *box = new QPopComboBoxWithRefDialog(&form);
        QCOMPARE(box->objectName(), QStringLiteral("QPopComboBoxWithRefDialog"));
        QCOMPARE(box->cmbComboBox->objectName(), QStringLiteral("cmbComboBox"));
        // The focus proxy hands focus given to the outer widget on to the inner combo box, so a
        // form can treat the pair as one field.
        QCOMPARE(box->focusProxy(), box->cmbComboBox);
        QVERIFY(box->cmbComboBox->clearInvalidateText);
        QCOMPARE(box->mainHLayout->objectName(), QStringLiteral("mainHLayout"));
        QCOMPARE(box->mainHLayout->spacing(), 1);
        QCOMPARE(box->mainHLayout->contentsMargins(), QMargins());
        QCOMPARE(box->mainHLayout->itemAt(0)->widget(), box->cmbComboBox);
        QCOMPARE(box->mainHLayout->stretch(0), 1);
        QCOMPARE(box->mainHLayout->itemAt(1)->widget(), box->pbSelect);
        QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(box->pbSelect->objectName(), QStringLiteral("pbSelect"));
        QCOMPARE(box->pbSelect->text(), QStringLiteral("..."));
        QCOMPARE(box->pbSelect->focusPolicy(), Qt::NoFocus);
        QVERIFY(!box->pbSelect->autoDefault());
        // Equal minimum and maximum sizes fix the button's size, and equal sides make it square.
        QCOMPARE(box->pbSelect->minimumSize(), box->pbSelect->maximumSize());
        QCOMPARE(box->pbSelect->minimumWidth(), box->pbSelect->minimumHeight());

        // The form helpers find the field by its name and its inner combo box.
        box->setProperty("necessary", QStringLiteral("Выберите человека"));
        box->cmbComboBox->populate(QStringLiteral("SELECT name, k FROM tst_refs ORDER BY k"));
        box->cmbComboBox->select(QStringLiteral("3"));
        form.show();
        QVERIFY(checkNecessaryFields(&form));
        // Clearing the form drops the choice but keeps the list, so the field can be used again
        // without a refill.
        clearInputs(&form);
        QCOMPARE(box->cmbComboBox->currentIndex(), -1);
        QCOMPARE(box->cmbComboBox->count(), 4);
    }

    void referenceVariantChoosesThroughItsWindow()
    {
        CardWithReference card;
        QVERIFY(showActive(&card));
        QPopComboBoxWithRefDialog *box = card.cmbPerson;
        box->cmbComboBox->select(QStringLiteral("2"));
        QSignalSpy asked(box, &QPopComboBoxWithRefDialog::selectFromList);

        QTest::mouseClick(box->pbSelect, Qt::LeftButton);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).value<QPopComboBoxWithRefDialog *>(), box);
        QCOMPARE(asked.first().at(1).toString(), QStringLiteral("2"));
        QVERIFY(card.window);
        QVERIFY(card.window->isVisible());
        QCOMPARE(card.askedCode, QStringLiteral("2"));
        // Waits for the panel to show the record whose code was passed: code 2 is Boris.
        QTRY_COMPARE(card.window->panel->edName->text(), QStringLiteral("Boris"));

        // A new record saved there comes back listed and chosen.
        card.window->panel->operateClearing(true);
        card.window->panel->edName->setText(QStringLiteral("Zoe"));
        card.window->panel->operateSaving();
        // The pointer becomes null when the window is destroyed, so this waits until the save has
        // closed and deleted it.
        QTRY_VERIFY(!card.window);
        QCOMPARE(box->cmbComboBox->count(), 5);
        QCOMPARE(box->cmbComboBox->currentText(), QStringLiteral("Zoe"));
        // The seeded records use keys 1 to 4, so the new one gets 5, and the box must have that
        // code current after its list is refilled.
        QCOMPARE(box->cmbComboBox->currentCode(), QStringLiteral("5"));
    }

    void referenceVariantTakesNoFocus()
    {
        CardWithReference card;
        QVERIFY(showActive(&card));
        card.edBefore->setFocus();
        // Keys go to whichever widget has the focus at that moment, so the test follows the real
        // tab order: first edit, combo box, second edit, with the button passed over.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(card.cmbPerson->cmbComboBox->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(card.edAfter->hasFocus());

        card.cmbPerson->setFocus();
        QVERIFY(card.cmbPerson->cmbComboBox->hasFocus());
        // The button takes no focus but must still answer a click by opening the window.
        QTest::mouseClick(card.cmbPerson->pbSelect, Qt::LeftButton);
        QTRY_VERIFY(card.window);
        card.window->close();
    }
};

Q_DECLARE_METATYPE(QPopComboBoxWithRefDialog *)

QTEST_MAIN(TestPopComboBox)
#include "tst_popcombobox.moc"
