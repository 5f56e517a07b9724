/*
 * Checks the context search panel and the dialog around it against a houses table that is filled
 * once before the first test. Text set in the search field filters the combo box, the status label
 * reports the number of matches, and OK is enabled when a record is current. Clicking OK, or
 * pressing Esc in an empty search, emits ContextSearchClose with the chosen key or an empty one.
 * The expected counts and keys come from the order in which the fixture numbers its rows, so
 * fixture and tests have to change together.
 */
#include "QGUIExtender.h"
#include "qcontextsearch.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// 25 houses: 1 O'Brien, 3 Birch, 5 Cedar, 1 Садовая and 15 Maple; every name holds "д. ".
QString housesFixture()
{
    QStringList rows;
    // The code runs on across the streets and becomes the key: 1 is O'Brien lane, 2 to 4 Birch, 5
    // to 9 Cedar, 10 Садовая and 11 to 25 Maple.
    int code = 0;
    // Captures by reference, so a call continues the numbering where the previous one stopped,
    // while the house number restarts at 1 for the street.
    const auto add = [&](const QString &street, int count) {
        for (int number = 1; number <= count; ++number) {
            ++code;
            // The last arg() fills both places marked %3, the name and the house column. Quotes in
            // the street are doubled for the SQL literal: the first row holds 'O''Brien lane, д.
            // 1', which is stored with one quote.
            rows << QStringLiteral("INSERT INTO houses (house_code, house_name, house) VALUES "
                                   "(%1, '%2, д. %3', '%3');")
                        .arg(code)
                        .arg(QString(street).replace(QLatin1Char('\''), QLatin1String("''")))
                        .arg(number);
        }
    };
    // The order of these calls fixes the keys. A street put before Садовая or Cedar would shift
    // the 10 and the 7 that okHandsBackTheKey expects.
    add(QStringLiteral("O'Brien lane"), 1);
    add(QStringLiteral("Birch st."), 3);
    add(QStringLiteral("Cedar st."), 5);
    add(QStringLiteral("Садовая ул."), 1);
    add(QStringLiteral("Maple st."), 15);
    return rows.join(QLatin1Char('\n'));
}

// Tail of the status when more than one record matches. The texts for one match and for no match
// go without it.
const QString moreText
    = QStringLiteral(". Введите ещё символы или выберите нужную запись из списка");

} // namespace

class TestContextSearch : public QObject
{
    Q_OBJECT

private:
    // With a null parent the caller owns the panel, which is why the tests hold it in a
    // QScopedPointer.
    static PanelContextSearch *housePanel(QWidget *parent)
    {
        return new PanelContextSearch(parent, QStringLiteral("houses"),
                                      QStringLiteral("house_name"), QStringLiteral("house_code"),
                                      QStringLiteral("house_code"));
    }

private slots:
    void initTestCase() { TestDb::createMain(housesFixture()); }

    // State of a fresh panel before anything is typed: the full list is there, but no record is
    // chosen and OK is disabled.
    void contents()
    {
        QScopedPointer<PanelContextSearch> panel(housePanel(nullptr));
        QCOMPARE(panel->lblStatus->text(), QStringLiteral("Введите часть строки для поиска"));
        // The limit lies below the 25 entries expected just after it, so it must not cut the list.
        QCOMPARE(panel->maxShown, 20);
        QCOMPARE(panel->cmbName->objectName(), QStringLiteral("cmbName"));
        QVERIFY(!panel->cmbName->clearInvalidateText);
        QCOMPARE(panel->cmbName->count(), 25);
        QCOMPARE(panel->cmbName->itemText(0), QStringLiteral("O'Brien lane, д. 1"));
        // QComboBox makes its first entry current when it is filled while empty, so the panel has
        // to reset the index. Otherwise OK could hand back a record the user did not choose.
        QCOMPARE(panel->cmbName->currentIndex(), -1);
        QVERIFY(!panel->pbOk->isEnabled());
        QCOMPARE(panel->pbCancel->text(), QStringLiteral("Отмена"));
        QVERIFY(panel->chkIgnoreCase->isChecked());
        // The search ignores case and the user is not shown the switch. isHidden() is asked
        // because isVisible() is false for a child of a panel that was not shown.
        QVERIFY(panel->chkIgnoreCase->isHidden());
    }

    void statusByMatches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("status");
        // A search without a match leaves the earlier list in place, here the 25 entries of the
        // fresh panel. In such rows the status alone tells that nothing was found.
        QTest::newRow("none: the list stays")
            << "zzz" << 25 << QStringLiteral("Не найдено ни одной записи");
        QTest::newRow("one") << "BRIEN" << 1 << QStringLiteral("Поиск завершен успешно");
        // The ending follows the count, as endingOfWord checks: 3 gives "записи", while 5 in the
        // next row gives "записей".
        QTest::newRow("three") << "birch" << 3 << QStringLiteral("Найдено 3 записи") + moreText;
        QTest::newRow("five") << "cedar" << 5 << QStringLiteral("Найдено 5 записей") + moreText;
        // Each name holds this text, so 25 records match, more than the limit of 20. The status
        // changes to "too many", yet the list still shows them.
        QTest::newRow("all") << "д. " << 25
                             << QStringLiteral("Найдено слишком много записей (25)") + moreText;
        // Ignoring case has to work beyond ASCII: the stored name begins with a capital Cyrillic
        // letter.
        QTest::newRow("Cyrillic in another case")
            << "садовая" << 1 << QStringLiteral("Поиск завершен успешно");
        // An unescaped quote would end the SQL literal early and break the statement, so this row
        // fails if the typed text is not escaped.
        QTest::newRow("apostrophe") << "o'b" << 1 << QStringLiteral("Поиск завершен успешно");
        // As a LIKE wildcard this would match the 25 rows too, so the status, not the count, tells
        // the two readings apart.
        QTest::newRow("percent is a character")
            << "%" << 25 << QStringLiteral("Не найдено ни одной записи");
        // As a wildcard the underscore would stand for the blank in "Birch st." and find 3 records
        // instead of none.
        QTest::newRow("underscore is a character")
            << "Birch_st" << 25 << QStringLiteral("Не найдено ни одной записи");
    }

    void statusByMatches()
    {
        QFETCH(QString, typed);
        QFETCH(int, listed);
        QFETCH(QString, status);
        QScopedPointer<PanelContextSearch> panel(housePanel(nullptr));
        DebugCapture capture;
        panel->edSearch->setText(typed);
        QCOMPARE(panel->lblStatus->text(), status);
        QCOMPARE(panel->cmbName->count(), listed);
        QCOMPARE(panel->edSearch->text(), typed);
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
        // A single match is chosen at once and OK is enabled. With several matches, or none, the
        // user has to pick a record first.
        if (listed == 1) {
            QCOMPARE(panel->cmbName->currentIndex(), 0);
            QVERIFY(panel->pbOk->isEnabled());
        } else {
            QCOMPARE(panel->cmbName->currentIndex(), -1);
            QVERIFY(!panel->pbOk->isEnabled());
        }
    }

    void okHandsBackTheKey()
    {
        QScopedPointer<PanelContextSearch> panel(housePanel(nullptr));
        QSignalSpy closed(panel.data(), &PanelContextSearch::ContextSearchClose);
        panel->edSearch->setText(QStringLiteral("Садовая"));
        // Садовая is the tenth row added, after 1 + 3 + 5 others, and as the single match it is
        // current without a click.
        QCOMPARE(panel->selectedKey(), QStringLiteral("10"));
        panel->pbOk->click();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toString(), QStringLiteral("10"));

        // A record chosen from a longer list.
        panel->edSearch->setText(QStringLiteral("Cedar"));
        // The new search must drop the earlier choice, or OK would still return key 10.
        QVERIFY(!panel->pbOk->isEnabled());
        // Index 2 is the third Cedar house; Cedar has keys 5 to 9, so the key is 7.
        panel->cmbName->setCurrentIndex(2);
        QVERIFY(panel->pbOk->isEnabled());
        panel->pbOk->click();
        // The spy keeps both emissions, so the second answer is read from the last one.
        QCOMPARE(closed.last().first().toString(), QStringLiteral("7"));
    }

    // Endings for the Russian word for "record": the last digit decides, except that 11, 12 and 14
    // take "ей" like 5. So 1 and 21 give "ь", 2 and 22 give "и", but 12 gives "ей".
    void endingOfWord_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("ending");
        QTest::newRow("1") << 1 << "ь";
        QTest::newRow("2") << 2 << "и";
        QTest::newRow("4") << 4 << "и";
        QTest::newRow("5") << 5 << "ей";
        QTest::newRow("11") << 11 << "ей";
        QTest::newRow("12") << 12 << "ей";
        QTest::newRow("14") << 14 << "ей";
        QTest::newRow("19") << 19 << "ей";
        QTest::newRow("20") << 20 << "ей";
        QTest::newRow("21") << 21 << "ь";
        QTest::newRow("22") << 22 << "и";
        QTest::newRow("0") << 0 << "ей";
    }

    void endingOfWord()
    {
        QFETCH(int, number);
        QFETCH(QString, ending);
        // Empty names give a panel without widgets, which is enough here because the ending
        // depends on the number alone.
        PanelContextSearch panel(nullptr, QString(), QString(), QString(), QString());
        QCOMPARE(panel.EndingOfWord(number), ending);
    }

    // Esc works in two stages: with text in the field it clears the search, and with the field
    // empty it cancels the dialog.
    void escapeClearsThenCancels()
    {
        // The window deletes itself after closing. QPointer turns null at that moment, which the
        // last check waits for and a plain pointer could not show.
        QPointer<DlgContextSearch> window
            = new DlgContextSearch(nullptr, QStringLiteral("houses"), QStringLiteral("house_name"),
                                   QStringLiteral("house_code"), QString());
        QCOMPARE(window->windowTitle(), QStringLiteral("Контекстный поиск"));
        QCOMPARE(window->width(), 800);
        QVERIFY(window->height() >= 60);
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        PanelContextSearch *panel = window->panel;
        QSignalSpy closed(panel, &PanelContextSearch::ContextSearchClose);
        window->show();
        panel->edSearch->setText(QStringLiteral("birch"));
        QCOMPARE(panel->cmbName->count(), 3);

        // The search text is "birch", so this Esc brings back the full list of 25 and must emit
        // nothing.
        QTest::keyClick(panel->edSearch, Qt::Key_Escape);
        QCOMPARE(panel->edSearch->text(), QString());
        QCOMPARE(panel->cmbName->count(), 25);
        QCOMPARE(closed.count(), 0);
        QVERIFY(window->isVisible());

        // The field is empty now, so the same key cancels: one emission with an empty key.
        QTest::keyClick(panel->edSearch, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toString(), QString());
        // QTRY_VERIFY keeps processing events while it waits, so the deletion need not happen
        // inside the key press.
        QTRY_VERIFY(window.isNull());
    }

    // The column does not exist, so the query fails. The user must see an empty list and the
    // "nothing found" status rather than an error window.
    void failingStatementReadsAsNoMatch()
    {
        DebugCapture capture;
        PanelContextSearch panel(nullptr, QStringLiteral("houses"),
                                 QStringLiteral("no_such_column"), QStringLiteral("house_code"),
                                 QString());
        QCOMPARE(panel.cmbName->count(), 0);
        panel.edSearch->setText(QStringLiteral("a"));
        QCOMPARE(panel.lblStatus->text(), QStringLiteral("Не найдено ни одной записи"));
        QCOMPARE(topLevelWindows<QErrDialog>().size(), 0);
    }

    // Without a table or a key column there is nothing to search or to hand back, so the panel
    // builds none of its widgets.
    void incompleteConstructionGivesEmptyWindow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("no table") << QString() << "house_code";
        QTest::newRow("no key column") << "houses" << QString();
    }

    void incompleteConstructionGivesEmptyWindow()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QPointer<DlgContextSearch> window
            = new DlgContextSearch(nullptr, table, QStringLiteral("house_name"), key, QString());
        QVERIFY(window->panel->findChildren<QWidget *>().isEmpty());
        QVERIFY(!window->panel->layout());
        QCOMPARE(window->panel->selectedKey(), QString());
        // Esc still answers: an empty key, and the window closes.
        QSignalSpy closed(window->panel, &PanelContextSearch::ContextSearchClose);
        window->show();
        // Called directly because an empty panel has no search field that could take the key
        // press.
        window->operateClearing();
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(window.isNull());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below
// it.
QTEST_MAIN(TestContextSearch)
#include "tst_contextsearch.moc"
