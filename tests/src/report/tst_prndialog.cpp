/*
 * Checks the print dialog from its first construction to the record it hands back: field limits,
 * the option and form type lists, refusals, keyboard use and cancelling. Most tests go through
 * showPrnDialog, which returns only once the dialog has closed. A WhenShown callback is therefore
 * set up before the call, works the open dialog and copies what it sees into local variables. A
 * DialogWatcher created before the call notes the messages of refused clicks. After the call the
 * test compares the result (1 accepted, 0 cancelled), the PrnSettings record and the noted values.
 * A few tests build a QPrnDialog directly to look at it without that call.
 */
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

using DialogAction = std::function<void(QPrnDialog *)>;
// Lets a std::function be a column of a test table, so that a data row can carry the user action
// to perform; addColumn and QFETCH need the type known to Qt's meta type system.
Q_DECLARE_METATYPE(DialogAction)

class TestPrnDialog : public QObject
{
    Q_OBJECT

private:
    // Text and code alternate, as in the form type lists. Added behind the five options of the
    // engine, these two become rows 5 and 6 with the codes 32 and 64.
    static QStringList noticeExtras()
    {
        return { QStringLiteral("Печатать объявление"), QStringLiteral("32"),
                 QStringLiteral("Печатать индивидуальные повестки"), QStringLiteral("64") };
    }

    // One mark per row, in list order, so that the position in the result is the row number. A
    // partially checked row counts as not ticked.
    static QList<bool> ticks(const QPopListWidget *list)
    {
        QList<bool> marks;
        for (int row = 0; row < list->count(); ++row)
            marks << (list->item(row)->checkState() == Qt::Checked);
        return marks;
    }

    // The widgets of the dialog that are shown, by object name.
    static QStringList shownWidgets(const QPrnDialog *dialog)
    {
        // Must run while the dialog is open: isVisible() is false for the children of a hidden
        // window, and the list would come back empty. Only direct children are looked at, and
        // those without an object name are left out.
        QStringList names;
        for (QObject *child : dialog->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (widget && widget->isVisible() && !widget->objectName().isEmpty())
                names << widget->objectName();
        }
        // Sorted so that the result does not depend on the order in which the dialog creates its
        // widgets; expected lists must be alphabetical too.
        names.sort();
        return names;
    }

    // Compares field by field, so a field added to PrnSettings has to be added here as well, or
    // the cancel test would not notice that it kept its old value.
    static bool sameRecord(const PrnSettings &a, const PrnSettings &b)
    {
        return a.action == b.action && a.copies == b.copies && a.startPage == b.startPage
            && a.endPage == b.endPage && a.formType == b.formType && a.options == b.options
            && a.sheetName == b.sheetName;
    }

    // Copies 2 and pages 3 to 7 differ from the 1, 1 and 32767 that a dialog without a record
    // shows, so a test can tell a value handed back from a default. The action, the options and
    // the sheet name are there to be replaced: a leftover would show up in the comparison.
    static PrnSettings filledRecord()
    {
        PrnSettings settings;
        settings.action = 9;
        settings.copies = 2;
        settings.startPage = 3;
        settings.endPage = 7;
        settings.formType = 0;
        settings.options = 0xFFFF;
        settings.sheetName = QStringLiteral("Лист1");
        return settings;
    }

    // A dialog that refused its last click is closed, so that a wrong refusal fails the test
    // at once instead of leaving the dialog open until the test's time runs out.
    static void closeIfOpen(QPrnDialog *dialog)
    {
        // After an accepted click the dialog is already hidden and is left alone, so this call can
        // end a callback whether or not the click was refused.
        if (dialog->isVisible())
            dialog->pbCancel->click();
    }

    // The dialog with copies and pages, over settings (none: the defaults).
    static int showPagesDialog(PrnSettings *settings)
    {
        // The start mask is 0, so no option is ticked at first. The settings may be null, for
        // tests that have no use for the record afterwards.
        return showPrnDialog(nullptr, QString(), PrnShowCopies | PrnShowPages, QStringList(),
                             QStringList(), 0, settings);
    }

    // Typing over what the field holds, as a user does.
    static void retype(QSelLineEdit *field, const QString &text)
    {
        // With the old text selected, the first key replaces it; otherwise a 2 would be typed into
        // the 32767 already there. Key events are used rather than setText() so that the field
        // treats the text as user input.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // What a click on "Печать" left: whether the dialog stayed open, and where the focus went.
    struct PrintClick
    {
        bool stayedOpen = false;
        QWidget *focus = nullptr;

        void press(QPrnDialog *dialog)
        {
            // The click is delivered before mouseClick() returns, so both values below describe
            // the dialog right after its answer. They have to be read here, because the callbacks
            // go on to change fields and click again.
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            // The dialog is asked for its own focus widget, which is known even when its window is
            // not the active one.
            focus = dialog->focusWidget();
        }
    };

private slots:
    // Looks at a dialog on which setParameters() has not been called, so what is compared here
    // comes from the constructor alone.
    void construction()
    {
        QPrnDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("QPrnDialog"));
        QCOMPARE(dialog.size(), QSize(400, 200));
        QCOMPARE(dialog.contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(dialog.lblCopies->text(), QStringLiteral("Кол-во копий"));
        QCOMPARE(dialog.lblStartPage->text(), QStringLiteral("Страница с"));
        QCOMPARE(dialog.lblEndPage->text(), QStringLiteral("по"));
        QCOMPARE(dialog.lblFormTypes->text(), QStringLiteral("Тип формы"));
        QCOMPARE(dialog.lblCopies->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // AlignCenter is a single enum value, so it is wrapped to get the same flags type as the
        // label's alignment; the combination with | above has that type already.
        QCOMPARE(dialog.lblEndPage->alignment(), Qt::Alignment(Qt::AlignCenter));
        // This property holds the message for a field left empty: emptyFieldIsRefused() and
        // formTypes() expect the same texts in the message box.
        QCOMPARE(dialog.edCopies->property("necessary").toString(),
                 QStringLiteral("Введите количество копий"));
        QCOMPARE(dialog.edStartPage->property("necessary").toString(),
                 QStringLiteral("Введите начальную страницу"));
        QCOMPARE(dialog.edEndPage->property("necessary").toString(),
                 QStringLiteral("Введите конечную страницу"));
        QCOMPARE(dialog.cmbFormTypes->property("necessary").toString(),
                 QStringLiteral("Введите тип формы"));
        QVERIFY(dialog.cmbFormTypes->clearInvalidateText);
        QCOMPARE(dialog.lstOptions->flags, int(QPopListWidget::Checkable));

        const QList<QPushButton *> buttons = { dialog.pbPrint, dialog.pbPreview, dialog.pbXlPrint,
                                               dialog.pbXlPreview, dialog.pbCancel };
        QStringList texts;
        for (QPushButton *button : buttons) {
            texts << button->text();
            // Qt makes the push buttons of a dialog autoDefault, and Enter in a field would then
            // press one of them. With it off, Enter can move to the next field, as
            // enterInAFieldMovesOn() expects.
            QVERIFY(!button->autoDefault());
            QCOMPARE(button->font().weight(), int(QFont::Bold));
        }
        QCOMPARE(texts,
                 QStringList({ "Печать", "Просмотр", "XL Печать", "XL Просмотр", "Отмена" }));
        for (QLabel *label :
             { dialog.lblCopies, dialog.lblStartPage, dialog.lblEndPage, dialog.lblFormTypes })
            QCOMPARE(label->font().weight(), int(QFont::Bold));

        // The engine's five options, all unticked, are there from the start.
        QCOMPARE(dialog.lstOptions->texts(true),
                 QStringList({ "Отчет без горизонтальных разрывов на страницы",
                               "Сохранять отчет в формате Excel (xlsx)",
                               "Печать числовых значений в формате числа",
                               "Переносить данные в колонках, если не помещаются",
                               "Сохранять отчет в формате PDF" }));
        // Each code is a bit of its own, so the ticked rows add up to one number without clashing:
        // rows 0 and 4 would give 1 + 16 = 17. Extra options of a caller go on from 32.
        QCOMPARE(dialog.lstOptions->codes(true), QStringList({ "1", "2", "4", "8", "16" }));
        QCOMPARE(dialog.lstOptions->checkedFlags(), 0);
    }

    // The rows sit on both sides of the limits: copies run from 0 to 9999, pages from 1 to 32767.
    // Zero is thus valid for copies but not for a page.
    void validatorsBoundTheNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("acceptable");

        QTest::newRow("copies 0") << "edCopies"
                                  << "0" << true;
        QTest::newRow("copies 9999") << "edCopies"
                                     << "9999" << true;
        QTest::newRow("copies 10000") << "edCopies"
                                      << "10000" << false;
        QTest::newRow("copies -1") << "edCopies"
                                   << "-1" << false;
        QTest::newRow("start page 0") << "edStartPage"
                                      << "0" << false;
        QTest::newRow("start page 1") << "edStartPage"
                                      << "1" << true;
        QTest::newRow("end page 32767") << "edEndPage"
                                        << "32767" << true;
        QTest::newRow("end page 32768") << "edEndPage"
                                        << "32768" << false;
    }

    // Asks the validator itself instead of typing, so the field's handling of keys plays no part.
    // Intermediate and Invalid both count as not acceptable.
    void validatorsBoundTheNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, acceptable);

        QPrnDialog dialog(nullptr);
        // The table names the field by its object name; a wrong name gives null and stops the row
        // at the check below.
        auto *edit = dialog.findChild<QSelLineEdit *>(field);
        QVERIFY(edit);
        // validate() takes its text by non-const reference and may change it, hence the copy.
        QString text = typed;
        int position = 0;
        QCOMPARE(edit->validator()->validate(text, position) == QValidator::Acceptable, acceptable);
    }

    // Shows the dialog with the copies field alone and a filled record. It checks that the typed
    // number replaces the old one, that hidden fields pass through and that the options are built
    // anew.
    void copiesOnly()
    {
        QStringList shown;
        QList<bool> ticked;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            shown = shownWidgets(dialog);
            ticked = ticks(dialog->lstOptions);
            dialog->edCopies->setText(QStringLiteral("3"));
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
        });
        PrnSettings settings = filledRecord();
        QCOMPARE(showPrnDialog(nullptr, QStringLiteral("Протокол"), PrnShowCopies, QStringList(),
                               QStringList(), 32, &settings),
                 1);
        QVERIFY(shows.done());
        QCOMPARE(shown,
                 QStringList({ "edCopies", "lblCopies", "pbCancel", "pbPreview", "pbPrint",
                               "pbXlPreview", "pbXlPrint" }));
        // A start mask of 32 ticks none of the engine's options.
        QCOMPARE(ticked, QList<bool>({ false, false, false, false, false }));
        QCOMPARE(settings.action, int(PrnPrint));
        QCOMPARE(settings.copies, 3);
        // Hidden page fields hand back what the caller put in.
        QCOMPARE(settings.startPage, 3);
        QCOMPARE(settings.endPage, 7);
        QCOMPARE(settings.formType, 0);
        // The 0xFFFF of the record is not carried over: no row was ticked, so the options come
        // back as 0, and the sheet name comes back empty.
        QCOMPARE(settings.options, 0u);
        QVERIFY(settings.sheetName.isEmpty());
    }

    void noticeOptions_data()
    {
        // The streamed values must have exactly the types declared here, or Qt Test stops the run.
        // That is why the lambdas are wrapped in DialogAction and the numbers carry a u.
        QTest::addColumn<DialogAction>("change");
        QTest::addColumn<unsigned int>("options");

        QTest::newRow("as offered") << DialogAction([](QPrnDialog *) {}) << 32u;
        QTest::newRow("both notice options unticked") << DialogAction([](QPrnDialog *dialog) {
            dialog->lstOptions->item(5)->setCheckState(Qt::Unchecked);
            dialog->lstOptions->item(6)->setCheckState(Qt::Unchecked);
        }) << 0u;
        // Row 5 is still ticked from the start mask, so ticking rows 4 and 6 gives 16 + 32 + 64 =
        // 112.
        QTest::newRow("pdf and individual notices") << DialogAction([](QPrnDialog *dialog) {
            dialog->lstOptions->item(4)->setCheckState(Qt::Checked);
            dialog->lstOptions->item(6)->setCheckState(Qt::Checked);
        }) << 16u + 32u + 64u;
    }

    // Offers the two notice options with a start mask of 32, lets the data row change the ticks
    // and checks the sum that comes back.
    void noticeOptions()
    {
        QFETCH(DialogAction, change);
        QFETCH(unsigned int, options);

        QStringList shown;
        QStringList texts;
        QList<bool> ticked;
        QString title;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            // The dialog is read before the row's change runs, so the ticks compared below are the
            // ones set by the start mask.
            shown = shownWidgets(dialog);
            texts = dialog->lstOptions->texts(true);
            ticked = ticks(dialog->lstOptions);
            title = dialog->windowTitle();
            change(dialog);
            QTest::mouseClick(dialog->pbPreview, Qt::LeftButton);
        });
        PrnSettings settings;
        QCOMPARE(showPrnDialog(nullptr, QStringLiteral("Повестка собрания"),
                               PrnShowCopies | PrnShowOptions, QStringList(), noticeExtras(), 32,
                               &settings),
                 1);
        QCOMPARE(title, QStringLiteral("Повестка собрания"));
        QVERIFY(shown.contains(QStringLiteral("lstOptions")));
        QVERIFY(!shown.contains(QStringLiteral("cmbFormTypes")));
        QVERIFY(!shown.contains(QStringLiteral("edStartPage")));
        QCOMPARE(texts.size(), 7);
        QCOMPARE(texts.mid(5),
                 QStringList({ "Печатать объявление", "Печатать индивидуальные повестки" }));
        // The mask 32 matches only the code of row 5, the first extra option; row 6 with code 64
        // stays unticked.
        QCOMPARE(ticked, QList<bool>({ false, false, false, false, false, true, false }));
        QCOMPARE(settings.action, int(PrnPreview));
        QCOMPARE(settings.options, options);
    }

    // The flags 20 are 4 + 16. Rows with 4 alone need a form type and show a bold label; rows with
    // 16 added accept a missing one, return 0 and show the label in normal weight.
    void formTypes_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("formTypes");
        QTest::addColumn<int>("startFormType");
        QTest::addColumn<QString>("startRow"); // the current row's name as the dialog shows
        QTest::addColumn<bool>("refused"); // the first Print click is refused
        QTest::addColumn<int>("formType");
        QTest::addColumn<bool>("labelBold");

        const QStringList one = { QStringLiteral("Форма А"), QStringLiteral("3") };
        const QStringList two
            = one + QStringList({ QStringLiteral("Форма Б"), QStringLiteral("5") });
        // With no form type asked for (0), a list of one row has that row selected, and its code 3
        // comes back without the user choosing.
        QTest::newRow("single row selected") << 4 << one << 0 << "Форма А" << false << 3 << true;
        QTest::newRow("asked row selected") << 4 << two << 5 << "Форма Б" << false << 5 << true;
        QTest::newRow("two rows, none asked") << 4 << two << 0 << QString() << true << 0 << true;
        // A code that is not in the list selects nothing, even when there is just one row: 7 was
        // asked for, so 3 is not put in its place.
        QTest::newRow("unknown code, no single-row choice")
            << 4 << one << 7 << QString() << true << 0 << true;
        QTest::newRow("required, empty list")
            << 4 << QStringList() << 0 << QString() << true << 0 << true;
        QTest::newRow("optional, empty list")
            << 20 << QStringList() << 0 << QString() << false << 0 << false;
        // Nothing is selected for the unknown 7, and the record comes back with 0 rather than the
        // 7 handed in.
        QTest::newRow("optional, unknown code")
            << 20 << one << 7 << QString() << false << 0 << false;
    }

    // Clicks XL print at once. If that is refused, the callback picks a form type and clicks
    // again, or cancels when there is none to pick, so that showPrnDialog can return.
    void formTypes()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, formTypes);
        QFETCH(int, startFormType);
        QFETCH(QString, startRow);
        QFETCH(bool, refused);
        QFETCH(int, formType);
        QFETCH(bool, labelBold);

        DialogWatcher watcher;
        QString current;
        bool bold = false;
        bool stayedOpen = false;
        bool focusOnCombo = false;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            // No current row is reported as an empty name, whatever text the combo box holds then.
            current = dialog->cmbFormTypes->currentIndex() < 0
                ? QString()
                : dialog->cmbFormTypes->currentText();
            bold = dialog->lblFormTypes->font().weight() == QFont::Bold;
            QTest::mouseClick(dialog->pbXlPrint, Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            if (stayedOpen) {
                // The refusal put the focus on the empty combo box (or its line edit).
                QWidget *focus = dialog->focusWidget();
                focusOnCombo
                    = focus == dialog->cmbFormTypes || dialog->cmbFormTypes->isAncestorOf(focus);
                if (!formTypes.isEmpty()) {
                    // Names and codes alternate in the list, so index 1 is the code of the first
                    // row, here "3".
                    dialog->cmbFormTypes->select(formTypes.at(1));
                    QTest::mouseClick(dialog->pbXlPrint, Qt::LeftButton);
                } else {
                    QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
                }
            }
        });
        PrnSettings settings;
        settings.formType = startFormType;
        const int result = showPrnDialog(nullptr, QStringLiteral("Форма"), flags, formTypes,
                                         QStringList(), 0, &settings);
        QVERIFY(shows.done());
        QCOMPARE(current, startRow);
        QCOMPARE(bold, labelBold);
        QCOMPARE(stayedOpen, refused);
        QCOMPARE(focusOnCombo, refused);
        if (refused) {
            // Exactly one message: the second click, made with a form type selected, must go
            // through without another.
            QCOMPARE(watcher.count(), 1);
            QCOMPARE(watcher.last().title, QStringLiteral("Не введено обязательное поле"));
            QCOMPARE(watcher.last().text, QStringLiteral("Введите тип формы"));
            QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
        } else {
            QCOMPARE(watcher.count(), 0);
        }
        const bool cancelled = refused && formTypes.isEmpty();
        QCOMPARE(result, cancelled ? 0 : 1);
        QCOMPARE(settings.action, cancelled ? int(PrnNone) : int(PrnXlPrint));
        // The table's form type holds when the first click was accepted or the dialog cancelled.
        // After a refusal with rows to choose from, the callback picked the first one: "two rows,
        // none asked" has 0 in the table but ends with 3.
        const int chosen = refused && !cancelled ? formTypes.at(1).toInt() : formType;
        QCOMPARE(settings.formType, chosen);
    }

    // Empties the end page and prints, then fills it and prints again. The refusal must name the
    // field, put the focus on it and leave the dialog usable.
    void emptyFieldIsRefused()
    {
        DialogWatcher watcher;
        PrintClick refused;
        QWidget *emptyField = nullptr;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            dialog->edEndPage->clear();
            refused.press(dialog);
            emptyField = dialog->edEndPage;
            dialog->edEndPage->setText(QStringLiteral("4"));
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
        });
        PrnSettings settings;
        QCOMPARE(showPagesDialog(&settings), 1);
        QVERIFY(refused.stayedOpen);
        QCOMPARE(refused.focus, emptyField);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text, QStringLiteral("Введите конечную страницу"));
        QCOMPARE(settings.endPage, 4);
    }

    void pageOutsideTheRangeIsRefused_data()
    {
        // Each row has one wrong page, so a single message and a single focus field are expected.
        // The start page is typed, while the end page comes in through the record: 0 to 5 fails on
        // the start, 2 to 99999 on the end.
        QTest::addColumn<QString>("typedStart");
        QTest::addColumn<QString>("storedEnd");
        QTest::newRow("start page 0") << "0"
                                      << "5";
        QTest::newRow("end page 99999") << "2"
                                        << "99999";
    }

    // A page typed as 0, or one beyond 32767 handed in, is not sent to the printer.
    void pageOutsideTheRangeIsRefused()
    {
        QFETCH(QString, typedStart);
        QFETCH(QString, storedEnd);
        DialogWatcher watcher;
        PrintClick refused;
        QWidget *wrongField = nullptr;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            dialog->edStartPage->clear();
            QTest::keyClicks(dialog->edStartPage, typedStart);
            refused.press(dialog);
            wrongField = typedStart == QLatin1String("0") ? dialog->edStartPage : dialog->edEndPage;
            // Both pages get valid values whichever was wrong, so the second click must be
            // accepted with 2 to 3.
            dialog->edStartPage->setText(QStringLiteral("2"));
            dialog->edEndPage->setText(QStringLiteral("3"));
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
            closeIfOpen(dialog);
        });
        PrnSettings settings;
        settings.endPage = storedEnd.toInt();
        QCOMPARE(showPagesDialog(&settings), 1);
        QVERIFY(refused.stayedOpen);
        QCOMPARE(refused.focus, wrongField);
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().text, QStringLiteral("Введите число от 1 до 32767"));
        QCOMPARE(settings.startPage, 2);
        QCOMPARE(settings.endPage, 3);
    }

    // Three ways to be wrong: above the limit, below it with a sign, and not a number at all. The
    // message gives the range of the field concerned, which differs between copies and pages.
    void typedNumbersAreKeptAndRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("copies 99999") << "edCopies"
                                      << "99999"
                                      << "Введите число от 0 до 9999";
        QTest::newRow("start page -1") << "edStartPage"
                                       << "-1"
                                       << "Введите число от 1 до 32767";
        QTest::newRow("end page with a letter") << "edEndPage"
                                                << "3a"
                                                << "Введите число от 1 до 32767";
    }

    // What is typed stays as typed, and a number out of its field's range is refused with the
    // range: it is never cut to one that fits.
    void typedNumbersAreKeptAndRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        DialogWatcher watcher;
        QString shown;
        PrintClick refused;
        QWidget *typedField = nullptr;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            auto *edit = dialog->findChild<QSelLineEdit *>(field);
            typedField = edit;
            retype(edit, typed);
            // Read before the click, so the comparison shows whether a key was dropped or changed
            // during typing.
            shown = edit->text();
            refused.press(dialog);
            // Nothing valid is entered here, so cancelling ends the dialog, with result 0 and no
            // record needed.
            dialog->pbCancel->click();
        });
        QCOMPARE(showPagesDialog(nullptr), 0);
        QCOMPARE(shown, typed);
        QVERIFY(refused.stayedOpen);
        QCOMPARE(refused.focus, typedField);
        QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
        QCOMPARE(watcher.last().text, message);
    }

    // Start and end may be equal, also at the upper limit: 32767 to 32767 is a valid range of one
    // page.
    void pageRangeIsPrinted_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("single page 2..2") << 2 << 2;
        QTest::newRow("pages 2..3") << 2 << 3;
        QTest::newRow("last page alone") << 32767 << 32767;
    }

    // A range that begins no later than it ends goes to the printer as typed, without a word.
    void pageRangeIsPrinted()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        DialogWatcher watcher;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            retype(dialog->edStartPage, QString::number(start));
            retype(dialog->edEndPage, QString::number(end));
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
            closeIfOpen(dialog);
        });
        PrnSettings settings;
        QCOMPARE(showPagesDialog(&settings), 1);
        QCOMPARE(watcher.titles(), QStringList());
        QCOMPARE(settings.startPage, start);
        QCOMPARE(settings.endPage, end);
    }

    // A range whose start lies after its end would print nothing: refused with the reason.
    void aReversedPageRangeIsRefused()
    {
        DialogWatcher watcher;
        PrintClick refused;
        QWidget *startField = nullptr;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            startField = dialog->edStartPage;
            // Both 5 and 2 lie within 1 to 32767, so only their order can be the reason for the
            // refusal. The focus is expected on the start page.
            retype(dialog->edStartPage, QStringLiteral("5"));
            retype(dialog->edEndPage, QStringLiteral("2"));
            refused.press(dialog);
            // Raising the end to 5 makes the range 5 to 5, which is enough: only a start greater
            // than the end is refused.
            dialog->edEndPage->setText(QStringLiteral("5"));
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
            closeIfOpen(dialog);
        });
        PrnSettings settings;
        QCOMPARE(showPagesDialog(&settings), 1);
        QVERIFY(refused.stayedOpen);
        QCOMPARE(refused.focus, startField);
        QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
        QCOMPARE(watcher.last().text, QStringLiteral("Начальная страница (5) больше конечной (2)"));
        QCOMPARE(settings.startPage, 5);
        QCOMPARE(settings.endPage, 5);
    }

    // Hidden pages are the caller's own: a record handed in reversed is not asked about.
    void hiddenPagesAreNotChecked()
    {
        // The page fields are not shown, so pages 3 to 1 must raise no message, although a
        // reversed pair in shown fields is refused.
        DialogWatcher watcher;
        const WhenShown<QPrnDialog> copiesOnly(
            [](QPrnDialog *dialog) { QTest::mouseClick(dialog->pbPrint, Qt::LeftButton); });
        PrnSettings settings;
        settings.startPage = 3;
        settings.endPage = 1;
        QCOMPARE(showPrnDialog(nullptr, QString(), PrnShowCopies, QStringList(), QStringList(), 0,
                               &settings),
                 1);
        QCOMPARE(watcher.count(), 0);
    }

    // The result column is what showPrnDialog returns, the last one the action left in the record.
    // Both Enter keys are covered: Key_Return on the main keyboard and Key_Enter on the keypad.
    void keyboardAndCancel_data()
    {
        QTest::addColumn<DialogAction>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("prnAction");

        QTest::newRow("Enter on Preview") << DialogAction([](QPrnDialog *dialog) {
            dialog->pbPreview->setFocus();
            QTest::keyClick(dialog->pbPreview, Qt::Key_Return);
        }) << 1 << int(PrnPreview);
        QTest::newRow("Enter on XL Preview") << DialogAction([](QPrnDialog *dialog) {
            dialog->pbXlPreview->setFocus();
            QTest::keyClick(dialog->pbXlPreview, Qt::Key_Enter);
        }) << 1 << int(PrnXlPreview);
        QTest::newRow("Cancel") << DialogAction([](QPrnDialog *dialog) {
            QTest::mouseClick(dialog->pbCancel, Qt::LeftButton);
        }) << 0 << int(PrnNone);
        // The refused click leaves its action in the dialog. Closing the window must still count
        // as a cancel, with result 0 and no action in the record. If the dialog is not in that
        // state it is left open here, and the test fails on closedByAction.
        QTest::newRow("Print pressed, then the window closed")
            << DialogAction([](QPrnDialog *dialog) {
                   dialog->edCopies->clear();
                   DialogWatcher watcher;
                   QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
                   // Refused for the empty copies: action 1 is kept until the close.
                   if (dialog->isVisible() && dialog->action == PrnPrint)
                       dialog->close();
               })
            << 0 << int(PrnNone);
    }

    void keyboardAndCancel()
    {
        QFETCH(DialogAction, action);
        QFETCH(int, result);
        QFETCH(int, prnAction);

        bool closedByAction = true;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            action(dialog);
            // Handles queued events first, so that a close still waiting in the queue is seen
            // below.
            processPostedEvents();
            // An action that failed to close the dialog is noted, and the dialog is then rejected,
            // so the test fails on the flag instead of waiting inside showPrnDialog.
            closedByAction = !dialog->isVisible();
            if (!closedByAction)
                dialog->reject();
        });
        PrnSettings settings = filledRecord();
        QCOMPARE(showPagesDialog(&settings), result);
        QVERIFY(shows.done());
        QVERIFY(closedByAction);
        QCOMPARE(settings.action, prnAction);
        // Cancelling does not leave the record as it was handed in: the filled values are all
        // replaced by those of a new PrnSettings. On acceptance the untouched copies field returns
        // its 2.
        if (result == 0)
            QVERIFY(sameRecord(settings, PrnSettings()));
        else
            QCOMPARE(settings.copies, 2);
    }

    // A QDialog normally closes on Escape. The key is sent to two line edits, the list and a
    // button, since the focused widget gets it first, and the dialog must stay open each time with
    // no action set.
    void escapeIsSwallowed()
    {
        QPrnDialog dialog(nullptr);
        dialog.setParameters(QString(), PrnShowCopies | PrnShowPages | PrnShowOptions,
                             QStringList(), QStringList(), 0, nullptr);
        QVERIFY(showActive(&dialog));
        // The casts give the list one common element type, which the loop over mixed widget
        // classes needs.
        for (QWidget *widget :
             { static_cast<QWidget *>(dialog.edCopies), static_cast<QWidget *>(dialog.edEndPage),
               static_cast<QWidget *>(dialog.lstOptions),
               static_cast<QWidget *>(dialog.pbPrint) }) {
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
            processPostedEvents();
            QVERIFY2(dialog.isVisible(), qPrintable(widget->objectName()));
        }
        QCOMPARE(dialog.action, int(PrnNone));
    }

    void enterInAFieldMovesOn()
    {
        QPrnDialog dialog(nullptr);
        dialog.setParameters(QString(), PrnShowCopies | PrnShowPages, QStringList(), QStringList(),
                             0, nullptr);
        // QApplication::focusWidget() reports a widget only while a window of the program is
        // active, so the dialog has to be shown and active before Enter is sent.
        QVERIFY(showActive(&dialog));
        dialog.edStartPage->setFocus();
        QTest::keyClick(dialog.edStartPage, Qt::Key_Return);
        processPostedEvents();
        QCOMPARE(QApplication::focusWidget(), dialog.edEndPage);
        QVERIFY(dialog.isVisible());
    }

    // Without a record the dialog offers one copy and pages 1 to 32767, the whole range allowed.
    // Accepting must also work with nowhere to store the values.
    void nullRecordStartsFromDefaults()
    {
        QStringList fields;
        const WhenShown<QPrnDialog> shows([&](QPrnDialog *dialog) {
            fields << dialog->edCopies->text() << dialog->edStartPage->text()
                   << dialog->edEndPage->text();
            QTest::mouseClick(dialog->pbPrint, Qt::LeftButton);
        });
        QCOMPARE(showPagesDialog(nullptr), 1);
        QCOMPARE(fields, QStringList({ "1", "1", "32767" }));
    }

    // Calls getSettings() directly on a dialog that is not shown, because a Print click would
    // refuse the text "x" before it was read. The action is set by hand, as no button is pressed.
    void notANumberReadsAsZero()
    {
        QPrnDialog dialog(nullptr);
        dialog.setParameters(QString(), PrnShowCopies, QStringList(), QStringList(), 0, nullptr);
        dialog.edCopies->setValidator(nullptr);
        dialog.edCopies->setText(QStringLiteral("x"));
        dialog.action = PrnPrint;
        PrnSettings settings = filledRecord();
        dialog.getSettings(QDialog::Accepted, &settings);
        QCOMPARE(settings.copies, 0);
        // The pages come from the dialog, which was set up without a record, and replace the 3 and
        // 7 of the filled one.
        QCOMPARE(settings.startPage, 1);
        QCOMPARE(settings.endPage, 32767);
        QVERIFY(settings.sheetName.isEmpty());
        // A null record has nothing to receive the values; the call only has to return.
        dialog.getSettings(QDialog::Accepted, nullptr);
    }
};

// Provides main() with an application object and runs the private slots as tests, taking a slot
// ending in _data as the table of its namesake. The helpers sit outside the slots section so that
// they are not run as tests.
QTEST_MAIN(TestPrnDialog)
#include "tst_prndialog.moc"
