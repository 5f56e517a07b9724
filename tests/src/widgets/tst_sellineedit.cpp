/*
 * Tests a line edit that compares its text on losing focus with a reference text, startText, and
 * signals textEditingFinished when the user has changed it. Loading through the class's own
 * setText() or clear() moves the reference, while text set through QLineEdit stands for typing.
 * Flags choose the tidying done at focus-out: 0x01 raises the first letter, 0x02 removes surplus
 * spaces. Further tests cover the cursor and selection, and the message shown when inputError()
 * refuses the text. Most cases send focus events directly; those on selection and refusal need a
 * shown window.
 */
#include "qsellineedit.h"
#include "testsupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A field that refuses the text "bad".
class RefusingEdit : public QSelLineEdit
{
public:
    RefusingEdit()
        : QSelLineEdit(nullptr, 0)
    { }

    // An empty result accepts the text; a non-empty one is the message that refusalOnLeaving()
    // expects in the dialog.
    QString inputError() const override
    {
        return text() == QStringLiteral("bad") ? QStringLiteral("Отказ") : QString();
    }
};

} // namespace

class TestSelLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void focusOut_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QStringList>("typed"); // the texts typed one after another
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("shown");

        // Both tidying flags are on, yet the untidy text stays as loaded: without an edit,
        // focus-out changes nothing.
        QTest::newRow("no typing")
            << 0x03 << " иван  петров" << false << QStringList() << false << " иван  петров";
        QTest::newRow("typed") << 0 << "Иван" << false << QStringList { "Пётр" } << true << "Пётр";
        // Only the text at focus-out counts, so going through another text and back is no edit.
        QTest::newRow("old text restored")
            << 0x03 << "иван" << false << QStringList { "иван петров", "иван" } << false << "иван";
        QTest::newRow("cleared") << 0 << "Иван" << true << QStringList() << false << "";
        QTest::newRow("capital") << 0x01 << "" << false << QStringList { "иван" } << true << "Иван";
        // Only the first letter is raised; the others are not lowered, so "иВАН" becomes "ИВАН".
        QTest::newRow("capital keeps the rest")
            << 0x01 << "" << false << QStringList { "иВАН" } << true << "ИВАН";
        // Emptying a field is an edit too, and raising the first letter has to cope with a text
        // that has none.
        QTest::newRow("capital of nothing")
            << 0x01 << "Иван" << false << QStringList { "" } << true << "";
        QTest::newRow("spaces") << 0x02 << "" << false << QStringList { "  иван   петров " } << true
                                << "иван петров";
        // The order of the two steps shows here: the capital goes to the leading blank, which has
        // none, and only then are the blanks removed, so "иван" stays small.
        QTest::newRow("leading blank takes the capital")
            << 0x03 << "" << false << QStringList { " иван  петров " } << true << "иван петров";
        QTest::newRow("capital, then spaces")
            << 0x03 << "" << false << QStringList { "иван  петров" } << true << "Иван петров";
    }

    void focusOut()
    {
        QFETCH(int, flags);
        QFETCH(QString, loaded);
        QFETCH(bool, cleared);
        QFETCH(QStringList, typed);
        QFETCH(bool, finished);
        QFETCH(QString, shown);

        QSelLineEdit edit(nullptr, flags);
        edit.setText(loaded);
        if (cleared) {
            edit.clear();
            QVERIFY(edit.startText.isNull());
        }
        QSignalSpy spy(&edit, &QSelLineEdit::textEditingFinished);
        sendFocusEvent(&edit, QEvent::FocusIn);
        // The qualified call bypasses QSelLineEdit::setText(), which would make each text the new
        // reference and hide the edit.
        for (const QString &text : typed)
            edit.QLineEdit::setText(text);
        sendFocusEvent(&edit, QEvent::FocusOut);
        QCOMPARE(spy.count(), finished ? 1 : 0);
        QCOMPARE(edit.text(), shown);
        // Only tidying moves the reference point at focus-out.
        if (finished && flags)
            QCOMPARE(edit.startText, shown);

        // The tidied text is the new reference: leaving again signals nothing.
        sendFocusEvent(&edit, QEvent::FocusIn);
        sendFocusEvent(&edit, QEvent::FocusOut);
        QCOMPARE(spy.count(), finished ? 1 : 0);
    }

    void loadedValueIsNoEdit()
    {
        QSelLineEdit edit(nullptr, 0);
        QSignalSpy spy(&edit, &QSelLineEdit::textEditingFinished);
        sendFocusEvent(&edit, QEvent::FocusIn);
        // The field has the focus already, but setText() of the class itself still counts as
        // loading and moves the reference.
        edit.setText(QStringLiteral("из базы"));
        sendFocusEvent(&edit, QEvent::FocusOut);
        QCOMPARE(spy.count(), 0);

        // Through the base class the text is no loaded value.
        sendFocusEvent(&edit, QEvent::FocusIn);
        // setText() is not virtual, so the cast to the base class decides which version runs.
        static_cast<QLineEdit &>(edit).setText(QStringLiteral("набрано"));
        sendFocusEvent(&edit, QEvent::FocusOut);
        // The spy is not cleared in between: 1 is the total of both visits, and the first gave
        // none.
        QCOMPARE(spy.count(), 1);

        edit.setFlags(0x01);
        QCOMPARE(edit.flags, 0x01);
    }

    void cursorAfterFocusOut_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("cursor");
        // A left-aligned field goes back to its start, so a long text shows its beginning; a
        // right-aligned one keeps the cursor at the end, 5 for "12345".
        QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << 0;
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << 5;
    }

    void cursorAfterFocusOut()
    {
        QFETCH(int, alignment);
        QFETCH(int, cursor);
        QSelLineEdit edit(nullptr, 0);
        edit.setAlignment(Qt::Alignment(alignment));
        edit.setText(QStringLiteral("12345"));
        sendFocusEvent(&edit, QEvent::FocusIn);
        edit.setCursorPosition(5);
        sendFocusEvent(&edit, QEvent::FocusOut);
        QCOMPARE(edit.cursorPosition(), cursor);
    }

    void clickAndFocusSelectAll()
    {
        QWidget window;
        auto *edit = new QSelLineEdit(&window, 0);
        edit->setText(QStringLiteral("Длинный текст"));
        // Keyboard focus is given only in an active window, and hasFocus() below depends on it.
        QVERIFY(showActive(&window));

        // Any selection left from showing the window is dropped first, so the one found afterwards
        // comes from the click.
        edit->deselect();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
        QCOMPARE(edit->selectedText(), edit->text());

        edit->deselect();
        edit->clearFocus();
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), edit->text());

        // The form helpers clear a field by the slot's name.
        QVERIFY(QMetaObject::invokeMethod(edit, "clear"));
        QVERIFY(edit->text().isEmpty());
        // QLineEdit has a clear() slot of its own, so an empty text alone would not tell them
        // apart; the null reference shows that the override by name was reached.
        QVERIFY(edit->startText.isNull());
    }

    void refusalOnLeaving_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("tab") << int(Qt::TabFocusReason) << true << true;
        QTest::newRow("a click elsewhere") << int(Qt::MouseFocusReason) << true << true;
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << true << false;
        QTest::newRow("a popup") << int(Qt::PopupFocusReason) << true << false;
        // This reason alone would not tell a closing window from other causes, so the row also
        // hides the window.
        QTest::newRow("the window closing") << int(Qt::OtherFocusReason) << false << false;
    }

    // A refused text is refused when the focus moves on within the window, never while the
    // focus is only lent to another window or a popup or the window closes: a message then
    // would outlive the form it speaks of.
    void refusalOnLeaving()
    {
        QFETCH(int, reason);
        QFETCH(bool, shown);
        QFETCH(bool, refused);
        FieldForm<RefusingEdit> form(new RefusingEdit);
        QVERIFY(form.ready());
        form.field->setFocus();
        QTest::keyClicks(form.field, QStringLiteral("bad"));
        if (!shown)
            form.window.hide();
        // The watcher is set up before the event is sent, so that it is there when the message
        // opens.
        DialogWatcher watcher;
        QSignalSpy finished(form.field, &QSelLineEdit::textEditingFinished);
        // The event is built by hand to carry the wanted reason; sendEvent() handles it at once
        // and takes no ownership, so it may live on the stack.
        QFocusEvent leaving(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(form.field, &leaving);
        watcher.poll();
        QCOMPARE(watcher.count(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(watcher.last().title, QStringLiteral("Ошибка ввода"));
            QCOMPARE(watcher.last().text, QStringLiteral("Отказ"));
        }
        // A refused text is no finished edit, checked or not.
        QCOMPARE(finished.count(), 0);
        // Refusing does not discard the input: the user finds the text still there to correct.
        QCOMPARE(form.field->text(), QStringLiteral("bad"));
        // inputError() accepts an empty text, so a focus-out while the form is taken down has
        // nothing to refuse.
        form.field->clear();
    }
};

QTEST_MAIN(TestSelLineEdit)
#include "tst_sellineedit.moc"
