/*
 * Exercises two ways of picking a date from a calendar window: a date field whose "..." button
 * opens one and takes the clicked day, and a standalone picker that reports the day by a signal.
 * Tests of the field mostly build a CalendarForm, wait for ready() and then open the calendar
 * through it. The windows are held in QPointer, because a picked day hides the window at once but
 * destroys it later from the event loop. Where no day is picked in the field's calendar, the test
 * deletes the window itself.
 */
#include "QGUIExtenderGui.h"
#include "dlgcalendar.h"
#include "panelcalendar.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "testsupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// A form with a date field and calendar and an input after it. Once ready, the focus waits in
// the input, so that no check of the date on leaving interferes.
struct CalendarForm : FieldForm<QDateLineEditWithCalendar>
{
    CalendarForm()
        : FieldForm(new QDateLineEditWithCalendar(nullptr, false))
    {
        window.move(100, 100);
    }

    // Clicks "..." and returns the calendar window it opened.
    DlgCalendar *openCalendar()
    {
        field->pbCalendar->click();
        // The calendar is a window of its own yet still a descendant of the form's, so findChild
        // reaches it. It returns null if nothing opened, which callers check first.
        return window.findChild<DlgCalendar *>();
    }
};

class TestCalendars : public QObject
{
    Q_OBJECT

private slots:
    void fieldLayout()
    {
        QDateLineEditWithCalendar field(nullptr, false);
        QCOMPARE(field.objectName(), QStringLiteral("QDateLineEditWithCalendar"));
        QCOMPARE(field.focusProxy(), field.dateEdit);
        QCOMPARE(field.pbCalendar->text(), QStringLiteral("..."));
        // With no focus policy the button stays out of the Tab order, and a click on it leaves the
        // focus where it was.
        QCOMPARE(field.pbCalendar->focusPolicy(), Qt::NoFocus);
        QVERIFY(!field.pbCalendar->autoDefault());
        QCOMPARE(field.mainHLayout->indexOf(field.dateEdit), 0);
        QCOMPARE(field.mainHLayout->indexOf(field.pbCalendar), 1);
        QCOMPARE(field.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // The form helpers reach the date through the first line edit of the field.
        QCOMPARE(field.findChild<QLineEdit *>(), static_cast<QLineEdit *>(field.dateEdit));
        // The composite's setText normalises: day and month are padded to two digits, slashes
        // become dots and the year 19 becomes 2019.
        field.setText(QStringLiteral("1/5/19"));
        QCOMPARE(field.dateEdit->text(), QStringLiteral("01.05.2019"));
    }

    void buttonOpensCalendarUnderTheField_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("selected");
        QTest::newRow("field's date") << "15.03.2019" << QDate(2019, 3, 15);
        QTest::newRow("empty field") << QString() << QDate::currentDate();
        // Well formed but not a real day, so the calendar falls back to today just as for an empty
        // field.
        QTest::newRow("no date in the field") << "31.02.2019" << QDate::currentDate();
    }

    void buttonOpensCalendarUnderTheField()
    {
        QFETCH(QString, shown);
        QFETCH(QDate, selected);
        CalendarForm form;
        QVERIFY(form.ready());
        // The qualified call runs QLineEdit's own setText, so the text lands exactly as given,
        // even "31.02.2019".
        form.field->dateEdit->QLineEdit::setText(shown);

        QPointer<DlgCalendar> calendar = form.openCalendar();
        QVERIFY(calendar);
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->windowTitle(), QStringLiteral("Выбор даты"));
        QCOMPARE(calendarCut(calendar->panel->calendar), QString());
        QCOMPARE(calendar->windowModality(), Qt::WindowModal);
        QCOMPARE(calendar->windowType(), Qt::Dialog);
        QCOMPARE(calendar->panel->calendar->selectedDate(), selected);
        QCOMPARE(calendar->panel->calendar->verticalHeaderFormat(),
                 QCalendarWidget::NoVerticalHeader);
        const QDateLineEdit *edit = form.field->dateEdit;
        // The edit's coordinates are relative to the field, hence the field does the mapping. With
        // the edit at y 0 and 24 high, its last row is 23 and the window starts at 25, leaving one
        // row free.
        QCOMPARE(calendar->pos(),
                 form.field->mapToGlobal(QPoint(edit->x(), edit->y() + edit->height() + 1)));
        delete calendar;
    }

    void clickedDayIsWrittenAndWindowDeleted()
    {
        CalendarForm form;
        QVERIFY(form.ready());
        form.field->dateEdit->QLineEdit::setText(QStringLiteral("99.99"));
        QSignalSpy finished(form.field->dateEdit, &QSelLineEdit::textEditingFinished);
        QPointer<DlgCalendar> calendar = form.openCalendar();
        QVERIFY(calendar);

        // Emitting the signal stands in for a mouse click on a day cell. The text is checked
        // straight after, so the day has to be written before emit returns.
        emit calendar->panel->calendar->clicked(QDate(2020, 2, 29));
        QCOMPARE(form.field->dateEdit->text(), QStringLiteral("29.02.2020"));
        QVERIFY(!calendar->isVisible());
        QTRY_VERIFY(calendar.isNull());
        // A day written by the calendar must not count as the end of typing in the field.
        QCOMPARE(finished.count(), 0);
    }

    void escapeSelectsTodayAndKeepsWindow()
    {
        CalendarForm form;
        QVERIFY(form.ready());
        form.field->setText(QStringLiteral("15.03.2019"));
        QPointer<DlgCalendar> calendar = form.openCalendar();
        QVERIFY(calendar);
        // By default Escape closes a QDialog. Here it has to be used up by the calendar, which
        // goes to today while the window stays open and the field keeps its date, since only a
        // click writes one.
        QTest::keyClick(calendar->panel->calendar, Qt::Key_Escape);
        QCOMPARE(calendar->panel->calendar->selectedDate(), QDate::currentDate());
        QVERIFY(calendar->isVisible());
        QCOMPARE(form.field->dateEdit->text(), QStringLiteral("15.03.2019"));
        delete calendar;
    }

    void tabSkipsTheButton()
    {
        CalendarForm form;
        QVERIFY(form.ready());
        form.field->setFocus();
        QVERIFY(form.field->dateEdit->hasFocus());
        QTest::keyClick(form.field->dateEdit, Qt::Key_Tab);
        QVERIFY(form.next->hasFocus());
    }

    void standalonePicker()
    {
        QWidget opener;
        QPointer<DlgCalendarr> picker = new DlgCalendarr(&opener);
        picker->setWindowTitle(QStringLiteral("Дата нового собрания"));
        QSignalSpy picked(picker->panel, &PanelCalendarr::CalendarrClose);
        picker->show();
        QCOMPARE(calendarCut(picker->panel->calendar), QString());
        // The title is whole in the window's title bar.
        QVERIFY(picker->width() > picker->fontMetrics().horizontalAdvance(picker->windowTitle()));
        QCOMPARE(picker->panel->calendar->selectedDate(), QDate::currentDate());

        // Today is already selected, so the selection is moved away first; otherwise the Escape
        // check would pass with nothing done.
        picker->panel->calendar->setSelectedDate(QDate(2019, 1, 1));
        QTest::keyClick(picker->panel->calendar, Qt::Key_Escape);
        QCOMPARE(picker->panel->calendar->selectedDate(), QDate::currentDate());
        QVERIFY(picker->isVisible());

        emit picker->panel->calendar->clicked(QDate(2021, 6, 30));
        QCOMPARE(picked.count(), 1);
        // The first argument of the first recorded emission is the picked day.
        QCOMPARE(picked.first().first().toDate(), QDate(2021, 6, 30));
        QTRY_VERIFY(picker.isNull());
    }

    // The tests run under the C locale, as the demo does; the calendars speak Russian all the same.
    void calendarsSpeakRussian()
    {
        QWidget opener;
        DlgCalendar calendar(&opener, QStringLiteral("15.12.2026"));
        DlgCalendarr picker(&opener);
        for (QCalendarWidget *widget : { calendar.panel->calendar, picker.panel->calendar }) {
            widget->setCurrentPage(2026, 12);
            // QCalendarWidget has no public access to its inner widgets, so they are found by Qt's
            // internal object names; the null checks catch a name that no longer matches.
            const auto *monthButton = widget->findChild<QToolButton *>("qt_calendar_monthbutton");
            QVERIFY(monthButton);
            QCOMPARE(monthButton->text(), QStringLiteral("декабрь"));
            const auto *days = widget->findChild<QTableView *>("qt_calendar_calendarview");
            QVERIFY(days);
            // Row 0 of the view's model holds the day names, so its first cell also proves that
            // the week starts on Monday.
            QCOMPARE(days->model()->index(0, 0).data().toString(), QStringLiteral("пн"));
        }
    }

    void formHelpers()
    {
        CalendarForm form;
        QDateLineEditWithCalendar *field = form.field;
        field->setProperty("necessary", QStringLiteral("Введите дату договора"));
        form.window.show();
        field->setText(QStringLiteral("01.05.2019"));
        // Set by hand so that the later null check can show that clearing resets it.
        field->dateEdit->startText = QStringLiteral("01.05.2019");
        QVERIFY(checkNecessaryFields(&form.window));

        clearInputs(&form.window);
        QCOMPARE(field->dateEdit->text(), QString());
        // The date field's own clear() ran: it forgets its reference text too.
        QVERIFY(field->dateEdit->startText.isNull());

        // Puts the focus in the input after the field, so finding it in the date at the end proves
        // that the failed check moved it.
        QVERIFY(form.ready());
        DialogWatcher watcher;
        QVERIFY(!checkNecessaryFields(&form.window));
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text, QStringLiteral("Введите дату договора"));
        // Through the focus proxy the date itself takes the focus.
        QCOMPARE(form.window.focusWidget(), static_cast<QWidget *>(field->dateEdit));
    }
};

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included after it.
QTEST_MAIN(TestCalendars)
#include "tst_calendars.moc"
