/*
 * Checks QDoubleEdit, a number field with a fixed count of digits and decimals. Text shown to the
 * user follows the default locale, while numberText() gives the same number with a point for SQL.
 * A number set by the program is rounded and formatted at once; typed text stays as it is until
 * focus leaves, and is then formatted or refused with a message. The default locale is shared by
 * the whole run, so a test that switches it has to put the Russian one back.
 */
#include "QGUIExtenderGui.h"
#include "qdoubleedit.h"
#include "testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

using NumberForm = FieldForm<QDoubleEdit>;

class TestDoubleEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The decimal comma of a Russian desktop.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // The first number counts the digits on both sides of the separator, the second those after
    // it: 10 and 2 leave eight for the integer part.
    void precision_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("keptDigits");
        QTest::addColumn<QString>("maxText");
        QTest::newRow("area") << 10 << 2 << 10 << "99999999.99";
        // No digit is left before the point, so the largest value is .99.
        QTest::newRow("only decimals") << 2 << 2 << 2 << ".99";
        // The point stays in the text even without decimals, and the range message later shows it
        // as "999,".
        QTest::newRow("no decimals") << 3 << 0 << 3 << "999.";
        // Two digits cannot hold three decimals, so the count is raised to one more than the
        // decimals: 4, giving 9.999.
        QTest::newRow("fewer digits than decimals") << 2 << 3 << 4 << "9.999";
    }

    void precision()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(int, keptDigits);
        QFETCH(QString, maxText);
        QDoubleEdit field(digits, decimals, nullptr);
        QCOMPARE(field.digits, keptDigits);
        QCOMPARE(field.decimals, decimals);
        // This text is written with a point although the default locale uses a comma.
        QCOMPARE(field.maxText(), maxText);
        QCOMPARE(field.alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // Typing drops nothing: what is no number is refused on leaving, not cut while typed.
        QTest::keyClicks(&field, QStringLiteral("-1.2,3 x"));
        QCOMPARE(field.text(), QStringLiteral("-1.2,3 x"));
    }

    void shownAndSqlForms_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sql");
        QTest::newRow("area") << 2 << "12.5"
                              << "12,50"
                              << "12.50";
        // The half goes away from zero: -3.455 becomes -3.46 and not -3.45.
        QTest::newRow("rounded half away from zero") << 2 << "-3.455"
                                                     << "-3,46"
                                                     << "-3.46";
        QTest::newRow("no decimals") << 0 << "7"
                                     << "7"
                                     << "7";
        QTest::newRow("largest area") << 2 << "99999999.99"
                                      << "99999999,99"
                                      << "99999999.99";
        // Text from the program that is no number turns into zero. The same text typed by the user
        // is refused instead, as notANumberIsRefusedAsTyped shows.
        QTest::newRow("no number") << 2 << "abc"
                                   << "0,00"
                                   << "0.00";
        // Empty means no value and must stay apart from zero, both on screen and in SQL.
        QTest::newRow("empty") << 2 << QString() << QString() << QString();
    }

    void shownAndSqlForms()
    {
        QFETCH(int, decimals);
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QFETCH(QString, sql);
        QDoubleEdit field(10, decimals, nullptr);
        field.setText(given);
        QCOMPARE(field.text(), shown);
        // Setting a number also renews the reference text, so a loaded value does not count as an
        // edit by the user.
        QCOMPARE(field.startText, shown);
        QCOMPARE(field.numberText(), sql);
    }

    void typedNumberIsReformattedOnLeaving_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("finished");
        // Entry turned 5 into "5,00". The typed 5 is formatted to the same text before comparing,
        // so no change is reported.
        QTest::newRow("same value") << "5"
                                    << "5"
                                    << "5,00" << 0;
        QTest::newRow("new value") << "5"
                                   << "7,5"
                                   << "7,50" << 1;
        // Clearing the field is a valid edit: one signal, no message, and the text is not turned
        // into zero.
        QTest::newRow("emptied") << "5" << QString() << QString() << 1;
    }

    void typedNumberIsReformattedOnLeaving()
    {
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, finished);
        NumberForm form(new QDoubleEdit(10, 2, nullptr));
        QVERIFY(form.enterWith(shown));
        DialogWatcher watcher;
        QSignalSpy finishedSpy(form.field, &QSelLineEdit::textEditingFinished);
        // Removes the shown number by keyboard, as a user would, so that the typed text replaces
        // it.
        form.field->selectAll();
        QTest::keyClick(form.field, Qt::Key_Delete);
        QTest::keyClicks(form.field, typed);
        // Nothing is formatted while typing; "7,5" becomes "7,50" after focus has moved.
        QCOMPARE(form.field->text(), typed);

        form.next->setFocus();
        QCOMPARE(form.field->text(), after);
        QCOMPARE(finishedSpy.count(), finished);
        QCOMPARE(watcher.count(), 0);
    }

    void eitherSeparator_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sql");
        QTest::newRow("point, Russian") << true << "44.5"
                                        << "44,50"
                                        << "44.50";
        QTest::newRow("comma, C") << false << "44,5"
                                  << "44.50"
                                  << "44.50";
        // A sign followed directly by the separator is accepted, and the missing integer part is
        // written as 0.
        QTest::newRow("negative, comma first") << false << "-,5"
                                               << "-0.50"
                                               << "-0.50";
        // A separator with nothing after it still ends a whole number.
        QTest::newRow("trailing separator") << true << "7."
                                            << "7,00"
                                            << "7.00";
    }

    // Either separator reads as the decimal one, whatever the locale writes.
    void eitherSeparator()
    {
        QFETCH(bool, russian);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sql);
        // Set before the field is made, so that both entering and leaving work under the locale of
        // the row.
        QLocale::setDefault(russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
        NumberForm form(new QDoubleEdit(10, 2, nullptr));
        QVERIFY(form.enterWith(QString()));
        DialogWatcher watcher;
        QTest::keyClicks(form.field, typed);
        form.next->setFocus();
        // Put back before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would leave the C locale to the tests after it.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(form.field->text(), shown);
        QCOMPARE(form.field->numberText(), sql);
    }

    // Texts a lenient reader might accept in part: 12.3 from the first, 123 or 12 from the second,
    // 4 from the third, 0 from the sign alone. The exponent form is refused too, although many
    // number parsers take it.
    void notANumberIsRefusedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("two points") << "12.3.4";
        QTest::newRow("a blank inside") << "12 3";
        QTest::newRow("a letter") << "4a";
        QTest::newRow("a sign alone") << "-";
        QTest::newRow("an exponent") << "1e5";
    }

    // Refused as no number, the text kept as typed: not read as 0 nor as other digits.
    void notANumberIsRefusedAsTyped()
    {
        QFETCH(QString, typed);
        NumberForm form(new QDoubleEdit(10, 2, nullptr));
        QVERIFY(form.enterWith(QString()));
        DialogWatcher watcher;
        QTest::keyClicks(form.field, typed);
        form.next->setFocus();
        // Comparing the whole list of titles also proves that there was just one box.
        QCOMPARE(watcher.titles(), QStringList { "Ошибка ввода" });
        QCOMPARE(watcher.last().text, QStringLiteral("Введено не число: «%1»").arg(typed));
        QCOMPARE(form.field->text(), typed);
        // The field still holds the bad text, so inputError() must go on reporting what the box
        // said.
        QCOMPARE(form.field->inputError(), watcher.last().text);
        QApplication::setActiveWindow(&form.window);
        QTRY_VERIFY(form.field->hasFocus());
        form.field->clear();
    }

    void outOfRangeIsRefusedOnLeaving_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Numbers, but beyond the digits or the decimals of the field; the message names the
        // broken rule, its numbers written with the locale's decimal comma.
        const QString areaRange
            = QStringLiteral("Введите число в диапазоне от -99999999,99 до 99999999,99");
        const QString twoDecimals
            = QStringLiteral("Введите число не более чем с 2 знаками после запятой");
        // Nine integer digits where eight fit.
        QTest::newRow("too many integer digits") << 10 << 2 << "123456789" << areaRange;
        // One below -99999999 already breaks the lower end, which mirrors the upper one.
        QTest::newRow("too small") << 10 << 2 << "-100000000" << areaRange;
        // The trailing commas come from the point that maxText() keeps without decimals, written
        // here in the locale's form.
        QTest::newRow("no decimals") << 3 << 0 << "1234"
                                     << "Введите число в диапазоне от -999, до 999,";
        QTest::newRow("too many decimals") << 10 << 2 << "1,234" << twoDecimals;
        // Well within the range, so the decimals alone are at fault. Rounding it would silently
        // store 0,00.
        QTest::newRow("a small area with three decimals") << 10 << 2 << "0,004" << twoDecimals;
        // When both rules are broken, the one about decimals is named.
        QTest::newRow("both too many digits and decimals")
            << 10 << 2 << "123456789,123" << twoDecimals;
        // With no decimals allowed, the message asks for a whole number instead of speaking of 0
        // decimals.
        QTest::newRow("a fraction in a whole-number field") << 3 << 0 << "1,5"
                                                            << "Введите целое число";
    }

    void outOfRangeIsRefusedOnLeaving()
    {
        QFETCH(int, digits);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        NumberForm form(new QDoubleEdit(digits, decimals, nullptr));
        QVERIFY(form.enterWith(QString()));
        DialogWatcher watcher;
        QSignalSpy finishedSpy(form.field, &QSelLineEdit::textEditingFinished);
        // Put in as a paste would.
        form.field->QLineEdit::setText(typed);

        // Typed extra decimals are refused here, whereas setText() rounds them: a user's number is
        // not altered unasked.
        form.next->setFocus();
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка ввода"));
        QCOMPARE(watcher.last().text, message);
        QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
        // A refused value is no finished edit, so those who listen for the signal do not receive a
        // number out of range.
        QCOMPARE(finishedSpy.count(), 0);
        // The offscreen platform leaves reactivating the form after the box to the test.
        QCOMPARE(form.window.focusWidget(), form.field);
        QApplication::setActiveWindow(&form.window);
        QTRY_VERIFY(form.field->hasFocus());
        // Closing the form with the value still there would ask again.
        form.field->clear();
    }

    // The bounds belong to the range: the lowest value, with eight integer digits and two
    // decimals, passes without a message and keeps every digit in SQL form.
    void largestValueIsAccepted()
    {
        NumberForm form(new QDoubleEdit(10, 2, nullptr));
        QVERIFY(form.enterWith(QString()));
        DialogWatcher watcher;
        QTest::keyClicks(form.field, QStringLiteral("-99999999,99"));
        form.next->setFocus();
        QCOMPARE(watcher.count(), 0);
        QCOMPARE(form.field->numberText(), QStringLiteral("-99999999.99"));
    }

    void formHelpers()
    {
        QWidget form;
        auto *area = new QDoubleEdit(10, 2, &form);
        area->setProperty("necessary", QStringLiteral("Введите площадь помещения"));
        form.show();
        // The field has to hold a value here, as the first check expects a filled form to pass;
        // clearing it then makes the second one fail.
        area->setText(QStringLiteral("41.3"));
        QVERIFY(checkNecessaryFields(&form));

        clearInputs(&form);
        QCOMPARE(area->text(), QString());
        // The field's own clear() ran: it forgets its reference text too.
        QVERIFY(area->startText.isNull());

        // In place before the second check, which is expected to open one box with the text of the
        // property.
        DialogWatcher watcher;
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text, QStringLiteral("Введите площадь помещения"));
    }
};

// Brings the QApplication and the main function; the tests then run in the order in which the
// slots are declared.
QTEST_MAIN(TestDoubleEdit)
#include "tst_doubleedit.moc"
