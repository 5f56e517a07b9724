/*
 * Checks QDateLineEdit, a field that shows a date as dd.MM.yyyy and hands it to SQL as yyyy-MM-dd.
 * A date set by the program is normalised at once, while typed text is judged when focus leaves:
 * it is rewritten in full form, or erased with a message. An erased date leaves a mark that
 * saveError() reports until the user or the program settles the field. The constructor's second
 * argument turns on a mask that works key by key. Tests of leaving use a FieldForm, moving focus
 * from its field to its next widget and counting message boxes and textEditingFinished.
 */
#include "QGUIExtenderGui.h"
#include "qdatelineedit.h"
#include "testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

using DateForm = FieldForm<QDateLineEdit>;

// The tests fill the field in two ways: setText() normalises the date, while the qualified
// QLineEdit::setText() puts raw text in, as typing or pasting leaves it.
class TestDateLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void appearance()
    {
        QDateLineEdit field(nullptr, false);
        QCOMPARE(field.alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(field.minimumWidth() >= 70);
        QCOMPARE(field.flags, 0);
    }

    // At its least width a focused field shows the whole date in the wider border that the
    // colour schemes give a focused required field, at any font size.
    void aWholeDateAtTheLeastWidth_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("9 pt") << 9;
        QTest::newRow("16 pt") << 16;
    }

    // Compares the width of the date text with the room the style leaves inside the border at the
    // field's minimum width.
    void aWholeDateAtTheLeastWidth()
    {
        QFETCH(int, pointSize);
        QWidget window;
        // As the grey scheme has them.
        window.setStyleSheet(QStringLiteral(
            "QLineEdit { border: 1px solid rgb(160, 160, 156); padding: 1px 3px; } "
            "*[necessary]:focus { border: 2px groove rgb(180, 100, 100); border-radius: 3px; }"));
        auto *field = new QDateLineEdit(&window, false);
        // The wide border comes from the *[necessary]:focus rule, so without this property the
        // test would measure the thin one.
        field->setProperty("necessary", QStringLiteral("Введите дату"));
        QFont font = field->font();
        font.setPointSize(pointSize);
        // The font changes after construction, so the least width has to follow the font rather
        // than stay at its first value.
        field->setFont(font);
        field->setText(QStringLiteral("28.08.2008"));
        QVERIFY(showExposed(&window, QSize(400, 100)));
        field->resize(field->minimumWidth(), field->sizeHint().height());
        field->setFocus();
        // The :focus border applies once the field has focus, so the measuring must wait for it.
        QTRY_VERIFY(field->hasFocus());
        field->end(false);
        QStyleOptionFrame option;
        // initStyleOption() of QLineEdit is protected, so the option is built by hand, with the
        // frame width asked from the style.
        option.initFrom(field);
        option.lineWidth
            = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        // Takes 4 px off the contents rectangle, so the text must fit with a little to spare
        // rather than just touch the edges.
        const int room
            = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width()
            - 4;
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= room,
                 qPrintable(QStringLiteral("%1 px at %2 px wide")
                                .arg(field->fontMetrics().horizontalAdvance(field->text()))
                                .arg(field->width())));
    }

    // An empty expected text means that setText() found no date and emptied the field.
    void normalisation_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::newRow("points") << "1.5.2019"
                                << "01.05.2019";
        // A two-digit year is read as 20yy, so 19 becomes 2019.
        QTest::newRow("slashes, short year") << "01/05/19"
                                             << "01.05.2019";
        QTest::newRow("hyphens") << "1-5-19"
                                 << "01.05.2019";
        QTest::newRow("commas") << "01,05,2019"
                                << "01.05.2019";
        QTest::newRow("colons") << "1:5:2019"
                                << "01.05.2019";
        // A pasted date may bring blanks around it.
        QTest::newRow("blanks around") << " 1.5.2024\u00A0\t"
                                       << "01.05.2024";
        // What a copy from a document brings besides the date is no part of it.
        for (const char *pasted :
             { "10. 05. 2024", "10 .05 .2024", "10\u00A0.\u00A005.2024", "10.05.2024 г.",
               "10.05.2024г", "10.05.2024 года", "\u200B10.05.2024\u200D", "\u200E10.05.2024\u200F",
               "10.\u00AD05.2024", "\u202D10.05.2024\u202C", "\u206610.05.2024\u2069",
               "\uFEFF10.05.2024", "\u202A10.05.2024\u202E" })
            QTest::addRow("pasted: %s", pasted) << QString::fromUtf8(pasted) << "10.05.2024";
        // The year word may be dropped, but what follows it may not: a time makes the whole text
        // no date, just as it does without the word.
        QTest::newRow("a time after the year word") << "10.05.2024 г. 14:30" << QString();
        // A year still being typed names no date.
        QTest::newRow("one-digit year") << "1.5.9" << QString();
        QTest::newRow("no year") << "1.5." << QString();
        QTest::newRow("leap day") << "29.02.2020"
                                  << "29.02.2020";
        // The parts are taken as day, month, year; a text that begins with the year is not turned
        // round.
        QTest::newRow("year first") << "2019-05-12" << QString();
        QTest::newRow("with a time") << "12.05.2019 10:30" << QString();
        // The three numbers must also name a real day: 31 February is refused, and so is 29
        // February in 2019, which is no leap year.
        QTest::newRow("no such day") << "31.02.2019" << QString();
        QTest::newRow("not a leap year") << "29.02.2019" << QString();
        // The year has two or four digits; one, three and five are refused.
        QTest::newRow("three-digit year") << "1.5.123" << QString();
        QTest::newRow("five-digit year") << "1.5.12345" << QString();
        QTest::newRow("two parts") << "1.5" << QString();
        // Must not be read as 10.05.20 with a rest, nor have its last two parts joined into 2024.
        QTest::newRow("four parts") << "10.05.20.24" << QString();
        QTest::newRow("letters") << "a.b.c" << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void normalisation()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QDateLineEdit field(nullptr, false);
        // Raw text goes in first, so that an empty result proves that setText() removed it and not
        // that the field was empty from the start.
        field.QLineEdit::setText(QStringLiteral("07.07.2007"));
        // A marker that no date could equal. Setting a date from the program must leave this
        // reference text alone.
        field.startText = QStringLiteral("reference");
        field.setText(given);
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.startText, QStringLiteral("reference"));
    }

    void sqlForm()
    {
        // ISO whatever the driver: every date column holds "yyyy-MM-dd".
        QDateLineEdit field(nullptr, false);
        field.setText(QStringLiteral("1.5.19"));
        QCOMPARE(field.dateText(true), QStringLiteral("2019-05-01"));
        QCOMPARE(field.dateText(false), QStringLiteral("01.05.2019"));
        // Bypasses the normalising setText() to get an impossible day into the field; dateText()
        // has to check the date itself and return nothing.
        field.QLineEdit::setText(QStringLiteral("31.02.2019"));
        QCOMPARE(field.dateText(true), QString());
        field.clear();
        QCOMPARE(field.dateText(true), QString());
        QCOMPARE(field.dateText(false), QString());
    }

    // The last column counts textEditingFinished: it is emitted when the text after leaving
    // differs from the text on entry, not when the keys differ.
    void leavingChecksTheDate_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("finished");
        QTest::newRow("short form") << QString() << "1.5.19"
                                    << "01.05.2019" << false << 1;
        // The spelling differs, but it normalises to the same 01.05.2019, so leaving counts as no
        // change.
        QTest::newRow("same date typed again") << "01.05.2019"
                                               << "1/5/2019"
                                               << "01.05.2019" << false << 0;
        // The bad date is erased, so a field that held a date is now empty: there is a message and
        // also a change to report.
        QTest::newRow("no such day over a date") << "01.05.2019"
                                                 << "31.02.2019" << QString() << true << 1;
        // Empty before and empty after: the user gets the message, but there is no change to
        // report.
        QTest::newRow("no such day, field was empty")
            << QString() << "31.02.2019" << QString() << true << 0;
        QTest::newRow("pasted with a trailing blank") << QString() << "1.5.2024 "
                                                      << "01.05.2024" << false << 1;
        // Invisible direction marks, blanks after the points and the year word are stripped
        // together, without a message.
        QTest::newRow("pasted between direction marks")
            << QString() << "\u202D10. 05. 2024 г.\u202C"
            << "10.05.2024" << false << 1;
        QTest::newRow("pasted with a time")
            << QString() << "10.05.2024 14:30" << QString() << true << 0;
    }

    void leavingChecksTheDate()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        QFETCH(int, finished);

        DateForm form(new QDateLineEdit(nullptr, false));
        QVERIFY(form.enterWith(before));
        DialogWatcher watcher;
        // Raw text, so that the work is left to the moment when focus leaves.
        form.field->QLineEdit::setText(typed);
        // Created after the text was put in, so it counts what leaving emits and nothing earlier.
        QSignalSpy finishedSpy(form.field, &QSelLineEdit::textEditingFinished);

        // The check runs while focus moves, which is why the results are compared at once without
        // waiting.
        form.next->setFocus();
        QCOMPARE(form.field->text(), after);
        QCOMPARE(finishedSpy.count(), finished);
        if (!refused) {
            QCOMPARE(watcher.count(), 0);
            QVERIFY(form.next->hasFocus());
            return;
        }
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка ввода"));
        QCOMPARE(watcher.last().text, QStringLiteral("Введите дату"));
        QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
        // The offscreen platform leaves reactivating the form after the box to the test.
        QCOMPARE(form.window.focusWidget(), form.field);
        QApplication::setActiveWindow(&form.window);
        QTRY_VERIFY(form.field->hasFocus());
        // Leaving the emptied field again is no new edit.
        form.next->setFocus();
        // The emptied text has become the new reference, so a second leave emits nothing and asks
        // nothing.
        QCOMPARE(finishedSpy.count(), finished);
        QCOMPARE(watcher.count(), 1);
    }

    // The field is empty in several of these rows; what decides is how it became so. A date erased
    // by the check blocks the save, one deleted by the user does not.
    void anEmptiedDateIsRefusedAtTheSave_data()
    {
        QTest::addColumn<QString>("then"); // what the user or the program does next
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("leaving again") << "leave" << true;
        // The field is already empty, so the key changes no text. The press itself counts as the
        // user's decision to leave it empty.
        QTest::newRow("Delete") << "delete" << false;
        QTest::newRow("Backspace") << "backspace" << false;
        QTest::newRow("a date typed") << "type" << false;
        QTest::newRow("a date loaded") << "load" << false;
        QTest::newRow("the form cleared") << "clear" << false;
    }

    // A date emptied on leaving is no date the user cleared: a save refuses the field, naming
    // it, until a date is given or the user deletes in it.
    void anEmptiedDateIsRefusedAtTheSave()
    {
        QFETCH(QString, then);
        QFETCH(bool, refused);
        DateForm form(new QDateLineEdit(nullptr, false));
        // The save message begins with this name, so the user can tell which date of the form is
        // meant.
        form.field->setAccessibleName(QStringLiteral("Дата рождения"));
        QVERIFY(form.enterWith(QStringLiteral("12.03.1958")));
        DialogWatcher watcher;
        // The typed keys replace the selection; without it they would be added to the loaded date.
        form.field->selectAll();
        QTest::keyClicks(form.field, QStringLiteral("31.02.1958"));
        // Leaves by keyboard, which must run the same check as a focus change made by the program.
        QTest::keyClick(form.field, Qt::Key_Tab);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(form.field->text(), QString());
        // The box took activation from the form, and the keys below are meant for the field, so
        // the form is made active and focus is awaited first.
        QApplication::setActiveWindow(&form.window);
        QTRY_VERIFY(form.field->hasFocus());
        if (then == QLatin1String("leave"))
            form.next->setFocus();
        else if (then == QLatin1String("delete"))
            QTest::keyClick(form.field, Qt::Key_Delete);
        else if (then == QLatin1String("backspace"))
            QTest::keyClick(form.field, Qt::Key_Backspace);
        else if (then == QLatin1String("type"))
            QTest::keyClicks(form.field, QStringLiteral("1.5.19"));
        else if (then == QLatin1String("load"))
            form.field->setText(QStringLiteral("2019-05-01"));
        else if (then == QLatin1String("clear"))
            clearInputs(&form.window);
        // Still the one box from the first leave: none of the follow-up actions raises another.
        QCOMPARE(watcher.count(), 1);
        // What the field holds now is no wrong input in any of the rows, so the refusal can come
        // from saveError() alone.
        QCOMPARE(form.field->inputError(), QString());
        QCOMPARE(form.field->saveError(),
                 refused ? QStringLiteral("Дата рождения: введенная дата не распознана и стерта. "
                                          "Введите дату заново или нажмите Delete, чтобы оставить "
                                          "поле пустым")
                         : QString());
    }

    void aPastDateIsNoLaterThanToday_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<bool>("pastOnly");
        QTest::addColumn<QString>("error");
        const QString later
            = QStringLiteral("Дата выдачи документа не может быть позже сегодняшнего дня");
        // Today is the last day accepted; one day more is refused.
        QTest::newRow("today") << 0 << true << QString();
        QTest::newRow("tomorrow") << 1 << true << later;
        QTest::newRow("next year") << 366 << true << later;
        // Without the past-only setting a later date is an ordinary date.
        QTest::newRow("tomorrow, a field of any date") << 1 << false << QString();
    }

    void aPastDateIsNoLaterThanToday()
    {
        QFETCH(int, daysAhead);
        QFETCH(bool, pastOnly);
        QFETCH(QString, error);
        QDateLineEdit field(nullptr, false);
        field.setAccessibleName(QStringLiteral("Дата выдачи документа"));
        field.setPastOnly(pastOnly);
        // Counted from the current day, so the expectations do not age. The d.M.yy form also
        // passes through the reading of short years.
        field.setText(QDate::currentDate().addDays(daysAhead).toString(QStringLiteral("d.M.yy")));
        // A later date is still a well-formed one, so leaving the field is not refused; the rule
        // is applied at the save.
        QCOMPARE(field.inputError(), QString());
        QCOMPARE(field.saveError(), error);
    }

    // The mask acts when a part is complete: it adds the point after the day and the month, and
    // drops a digit that would make the part impossible.
    void liveMask_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day gets its point") << "12"
                                            << "12.";
        // The point was already added after the 2, so the typed one must not give "12..".
        QTest::newRow("typed point not doubled") << "12."
                                                 << "12.";
        // The second digit would make day 32, so it is dropped and the 3 stays for another try.
        QTest::newRow("no day 32") << "32"
                                   << "3";
        QTest::newRow("day and month") << "1205"
                                       << "12.05.";
        // After "31.0" the 4 would make April, which has 30 days, so that digit is dropped.
        QTest::newRow("no 31 April") << "3104"
                                     << "31.0";
        // The mask does not expand a short year, since 19 may be the beginning of a four-digit
        // one; that waits until the field is left.
        QTest::newRow("short year kept") << "120519"
                                         << "12.05.19";
        QTest::newRow("full date") << "15052019"
                                   << "15.05.2019";
        QTest::newRow("leap day") << "29022020"
                                  << "29.02.2020";
        // No day from 40 on exists, but a lone digit may still be the day 4, so it stays.
        QTest::newRow("cannot begin a day") << "4"
                                            << "4";
        // Letters are not filtered here; they are judged with the whole text on leaving.
        QTest::newRow("letter") << "a"
                                << "a";
    }

    void liveMask()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QDateLineEdit field(nullptr, true);
        DialogWatcher watcher;
        // Keys go in one at a time because the mask reacts to each change; a single setText()
        // would not show its steps.
        QTest::keyClicks(&field, keys);
        QCOMPARE(field.text(), shown);
        QCOMPARE(watcher.count(), 0);
    }

    void liveMaskRestoresThePoint()
    {
        QDateLineEdit field(nullptr, true);
        QTest::keyClicks(&field, QStringLiteral("12"));
        QCOMPARE(field.text(), QStringLiteral("12."));
        // Backspace takes the point away, but "12" is a complete day, so the mask puts the point
        // back and the text looks unchanged.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("12."));
    }

    void liveMaskRefusesTheLeapDayOfACommonYear()
    {
        QDateLineEdit field(nullptr, true);
        DialogWatcher watcher;
        // 29.02 is accepted while the year is open. The last 9 completes 2019, no leap year, so
        // the message appears and that digit alone is dropped, leaving 201.
        QTest::keyClicks(&field, QStringLiteral("29022019"));
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка ввода"));
        QCOMPARE(watcher.last().text, QStringLiteral("Год не високосный!"));
        QCOMPARE(field.text(), QStringLiteral("29.02.201"));
    }

    void withoutMaskNothingIsRewritten()
    {
        QDateLineEdit field(nullptr, false);
        // The same start, 32, loses its second digit under the mask. Without the mask the keys
        // stay as typed.
        QTest::keyClicks(&field, QStringLiteral("3204"));
        QCOMPARE(field.text(), QStringLiteral("3204"));
    }

    void formHelpers()
    {
        QWidget form;
        auto *field = new QDateLineEdit(&form, false);
        // The property both marks the field as required and holds the text of the message shown
        // when it is empty.
        field->setProperty("necessary", QStringLiteral("Введите дату собрания"));
        form.show();
        field->setText(QStringLiteral("01.05.2019"));
        // Set by hand because setText() leaves it alone; otherwise the null check after clearing
        // would prove nothing.
        field->startText = QStringLiteral("01.05.2019");
        QVERIFY(checkNecessaryFields(&form));

        clearInputs(&form);
        QCOMPARE(field->text(), QString());
        // The field's own clear() ran: it forgets its reference text too.
        QVERIFY(field->startText.isNull());

        // Made before the check, so that it is in place when the box opens.
        DialogWatcher watcher;
        QVERIFY(!checkNecessaryFields(&form));
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Не введено обязательное поле"));
        QCOMPARE(watcher.last().text, QStringLiteral("Введите дату собрания"));
    }
};

// QTEST_MAIN supplies the QApplication that widgets need before a test function may create them.
QTEST_MAIN(TestDateLineEdit)
#include "tst_datelineedit.moc"
