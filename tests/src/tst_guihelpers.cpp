#include "QGUIExtenderGui.h"
#include "globals.h"
#include "qhelpwindow.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

// Stands in for a composite field: one line, recognised by its object name.
class LineComposite : public QWidget
{
    Q_OBJECT
public:
    // The object name is a parameter because one test gives the same class a known name and
    // another name, and expects different treatment.
    LineComposite(QWidget *parent, const QString &name)
        : QWidget(parent)
        , line(new QLineEdit(this))
    {
        setObjectName(name);
        // Focus given to the composite lands on its line, as the required-field test expects when
        // it follows focusProxy().
        setFocusProxy(line);
        line->setText(QStringLiteral("text"));
    }
    QLineEdit *line;
    // Tells a call of clear() from an inner line that was emptied directly; both leave the same
    // text.
    int clearCalls = 0;

public slots:
    // A public slot, so it can be called by name through the meta-object by code that does not
    // know this class.
    void clear()
    {
        ++clearCalls;
        line->clear();
    }
};

// Stands in for the check list: its own clearSelection() and codes().
class ListStandIn : public QListWidget
{
    Q_OBJECT
public:
    explicit ListStandIn(QWidget *parent)
        : QListWidget(parent)
    {
        setObjectName(QStringLiteral("QPopListWidget"));
    }
    // The codes that count as checked; the tests fill it directly instead of marking items.
    QStringList marked;
    int clearCalls = 0;

    // Asked for all codes it answers with two fixed ones even when nothing is marked. A check that
    // passed true would therefore never find the list empty, and the row without marks would fail.
    Q_INVOKABLE QStringList codes(bool all) const
    {
        return all ? QStringList { "1", "2" } : marked;
    }

public slots:
    // Hides the slot of the same name in QAbstractItemView, which is not virtual: a call through a
    // base pointer would miss this one, and the counter would show it.
    void clearSelection()
    {
        ++clearCalls;
        marked.clear();
    }
};

// Stands in for the lookup field with a reference button: an inner combo box "cmbComboBox".
class ComboComposite : public QWidget
{
    Q_OBJECT
public:
    explicit ComboComposite(QWidget *parent)
        : QWidget(parent)
        , combo(new QComboBox(this))
    {
        setObjectName(QStringLiteral("QPopComboBoxWithRefDialog"));
        combo->setObjectName(QStringLiteral("cmbComboBox"));
        // Adding items to an empty combo box selects the first one, so a test that needs no
        // selection has to set the index to -1 afterwards.
        combo->addItems({ "a", "b" });
        setFocusProxy(combo);
    }
    QComboBox *combo;
};

// Maps the key codes as the window base does and remembers the code of the last key press.
class KeyForm : public QWidget
{
    Q_OBJECT
public:
    // The order of the names is the order in which Tab and Enter travel: edFirst, cmbCity,
    // pbClick, pbQuiet, edLast. The expected focus in the key rows depends on it, so a new widget
    // here shifts those rows.
    KeyForm()
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : { "edFirst", "cmbCity", "pbClick", "pbQuiet", "edLast" }) {
            QWidget *widget;
            // The prefix of the name decides the kind of widget: ed for a line, cmb for a combo
            // box, anything else for a button.
            if (QByteArray(name).startsWith("ed"))
                widget = new QLineEdit(this);
            else if (QByteArray(name).startsWith("cmb"))
                widget = new QComboBox(this);
            else
                widget = new QPushButton(QString::fromLatin1(name), this);
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
        }
        auto *combo = findChild<QComboBox *>();
        // Only an editable combo box has the inner line edit that the completion tests select text
        // in.
        combo->setEditable(true);
        combo->addItem(QStringLiteral("Moscow"));
        // Marks the button that Enter must pass over instead of clicking.
        findChild<QPushButton *>(QStringLiteral("pbQuiet"))
            ->setProperty("buttonNoClickByEnter", true);
        // Comes last, because the filter goes to the widgets that exist at this moment, including
        // the line edit that setEditable() has just made.
        installFilterOnChildren(this, this);
    }
    // Starts at -1, which the filter test uses to see that no key press came through.
    int lastCode = -1;

    // Every event goes through keyAction, but the code is kept for key presses alone; the release
    // and focus events that follow would otherwise overwrite it. Any code except KeyNone stops the
    // event here, so the widget itself never sees that key.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const int code = keyAction(watched, event);
        if (event->type() == QEvent::KeyPress)
            lastCode = code;
        return code == KeyNone ? QWidget::eventFilter(watched, event) : true;
    }
};

class TestGuiHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the widget that gets the key, the code expected back, where the focus ends
    // and how many button clicks result. The focus column tells a key that moves on from one that
    // is merely recognised.
    void keyAction_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("clicks");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        QTest::newRow("Enter clicks a button")
            << "pbClick" << int(Qt::Key_Return) << none << int(KeyHandled) << "pbClick" << 1;
        // The keypad key is a different key code and also carries a modifier of its own, which
        // must not count as a held Shift, Ctrl or Alt.
        QTest::newRow("keypad Enter clicks a button")
            << "pbClick" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(KeyHandled)
            << "pbClick" << 1;
        // The button gives no click and the focus goes to the next widget, as it would from a text
        // field.
        QTest::newRow("Enter passes a buttonNoClickByEnter button")
            << "pbQuiet" << int(Qt::Key_Return) << none << int(KeyHandled) << "edLast" << 0;
        QTest::newRow("Enter moves on")
            << "edFirst" << int(Qt::Key_Return) << none << int(KeyHandled) << "cmbCity" << 0;
        QTest::newRow("Shift+Enter goes back")
            << "edLast" << int(Qt::Key_Return) << shift << int(KeyHandled) << "pbQuiet" << 0;
        // Ctrl makes Enter an ordinary key again: the code is KeyNone, the event goes on to the
        // field, and the focus stays.
        QTest::newRow("Ctrl+Enter is no key")
            << "edFirst" << int(Qt::Key_Return) << ctrl << int(KeyNone) << "edFirst" << 0;
        QTest::newRow("Alt+Enter on a button is no key")
            << "pbClick" << int(Qt::Key_Return) << alt << int(KeyNone) << "pbClick" << 0;
        // The code only reports the wish to clear. Focus stays where it was, and the form that
        // receives the code has to do the clearing.
        QTest::newRow("Esc") << "edFirst" << int(Qt::Key_Escape) << none << int(KeyClear)
                             << "edFirst" << 0;
        QTest::newRow("Shift+Esc")
            << "edFirst" << int(Qt::Key_Escape) << shift << int(KeyClear) << "edFirst" << 0;
        QTest::newRow("Alt+D") << "edFirst" << int(Qt::Key_D) << alt << int(KeyDelete) << "edFirst"
                               << 0;
        // 0x0412 is the Cyrillic В, which shares a key with D on the Russian layout, so the
        // shortcut works whichever layout is active.
        QTest::newRow("Alt+В") << "edFirst" << 0x0412 << alt << int(KeyDelete) << "edFirst" << 0;
        // The shortcut wants Alt alone; an added Shift turns it back into an ordinary key.
        QTest::newRow("Alt+Shift+D")
            << "edFirst" << int(Qt::Key_D) << (alt | shift) << int(KeyNone) << "edFirst" << 0;
        QTest::newRow("Alt+R") << "edFirst" << int(Qt::Key_R) << alt << int(KeyRefresh) << "edFirst"
                               << 0;
        // 0x041A is the Cyrillic К, on the same key as R.
        QTest::newRow("Alt+К") << "edFirst" << 0x041A << alt << int(KeyRefresh) << "edFirst" << 0;
        QTest::newRow("Ctrl+R") << "edFirst" << int(Qt::Key_R) << ctrl << int(KeyNone) << "edFirst"
                                << 0;
        QTest::newRow("F11") << "edFirst" << int(Qt::Key_F11) << none << int(KeyHelp) << "edFirst"
                             << 0;
        // F11 asks for help with or without Ctrl, while F1 does so with Alt and not when it is
        // pressed alone or with Ctrl and Alt together.
        QTest::newRow("Ctrl+F11") << "edFirst" << int(Qt::Key_F11) << ctrl << int(KeyHelp)
                                  << "edFirst" << 0;
        QTest::newRow("Alt+F1") << "edFirst" << int(Qt::Key_F1) << alt << int(KeyHelp) << "edFirst"
                                << 0;
        QTest::newRow("Ctrl+Alt+F1")
            << "edFirst" << int(Qt::Key_F1) << (ctrl | alt) << int(KeyNone) << "edFirst" << 0;
        QTest::newRow("F1") << "edFirst" << int(Qt::Key_F1) << none << int(KeyNone) << "edFirst"
                            << 0;
    }

    void keyAction()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(QString, focusAfter);
        QFETCH(int, clicks);

        KeyForm form;
        // The form must be the active window before setFocus(), or QApplication::focusWidget()
        // would not report its fields.
        QVERIFY(showActive(&form));
        QWidget *widget = form.findChild<QWidget *>(target);
        widget->setFocus();
        // Both buttons are watched, so a click on the wrong one spoils the sum that is compared at
        // the end.
        QSignalSpy clicked(form.findChild<QPushButton *>(QStringLiteral("pbClick")),
                           &QPushButton::clicked);
        QSignalSpy quietClicked(form.findChild<QPushButton *>(QStringLiteral("pbQuiet")),
                                &QPushButton::clicked);
        // With a text of its own, so that QtTest need not spell the Cyrillic keys.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), QString(),
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.lastCode, code);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(clicked.count() + quietClicked.count(), clicks);
    }

    // Enter has two meanings in an editable combo box: it accepts a completion the box has
    // offered, or it moves on to the next field. The position of the selection decides between
    // them.
    void enterInEditableCombo_data()
    {
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("focusAfter");
        // Selecting from position 3 gives "Mos" typed and "cow" added and selected, the state that
        // inline completion leaves behind.
        QTest::newRow("inline completion is left to the combo box")
            << 3 << int(KeyNone) << "cmbCity";
        // A selection from position 0 leaves no typed part in front, so it is no completion, and
        // Enter moves on to pbClick.
        QTest::newRow("whole text selected moves on") << 0 << int(KeyHandled) << "pbClick";
    }

    void enterInEditableCombo()
    {
        QFETCH(int, selectionStart);
        QFETCH(int, code);
        QFETCH(QString, focusAfter);

        KeyForm form;
        QVERIFY(showActive(&form));
        auto *combo = form.findChild<QComboBox *>();
        combo->setFocus();
        combo->lineEdit()->setText(QStringLiteral("Moscow"));
        // Set after the text, because setText() drops any selection. The length runs to the end of
        // the six letters: 6 - 3 = 3 in the first row.
        combo->lineEdit()->setSelection(selectionStart, 6 - selectionStart);
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(form.lastCode, code);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    }

    // Esc over an inline completion takes back what the box added and clears nothing; over any
    // other selection, a part of the text a user marked, it clears the form.
    void escapeInEditableCombo_data()
    {
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("textAfter");
        // Letters 3 to 5, "cow", are selected up to the end. Esc removes them and is used up by
        // that, so the form must not be cleared as well.
        QTest::newRow("inline completion dropped") << 3 << 3 << int(KeyHandled) << "Mos";
        QTest::newRow("whole text selected clears") << 0 << 6 << int(KeyClear) << "Moscow";
        // Selects "sc" in the middle. As it stops short of the end it cannot be a completion.
        QTest::newRow("a part short of the end clears") << 2 << 2 << int(KeyClear) << "Moscow";
        QTest::newRow("nothing selected clears") << 6 << 0 << int(KeyClear) << "Moscow";
    }

    void escapeInEditableCombo()
    {
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(int, code);
        QFETCH(QString, textAfter);

        KeyForm form;
        QVERIFY(showActive(&form));
        auto *combo = form.findChild<QComboBox *>();
        combo->setFocus();
        combo->lineEdit()->setText(QStringLiteral("Moscow"));
        combo->lineEdit()->setSelection(selectionStart, selectionLength);
        QTest::keyClick(combo, Qt::Key_Escape);
        QCOMPARE(form.lastCode, code);
        // With KeyClear the text stays "Moscow", since KeyForm records the code and clears
        // nothing.
        QCOMPARE(combo->lineEdit()->text(), textAfter);
        // A dropped completion must take the selection with it; for KeyClear the selection may
        // remain as it was.
        QVERIFY(!combo->lineEdit()->hasSelectedText() || code == KeyClear);
        QCOMPARE(QApplication::focusWidget(), combo);
    }

    // The line sits inside a group box, two levels below the parent, and must be reached as well.
    // The parent itself gets no filter, so the second Esc leaves the code at -1.
    void installFilterOnChildrenCoversEveryWidgetBelow()
    {
        QWidget parent;
        auto *box = new QGroupBox(&parent);
        auto *nested = new QLineEdit(box);
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(nested);
        KeyForm filter;
        installFilterOnChildren(&filter, &parent);
        QTest::keyClick(nested, Qt::Key_Escape);
        QCOMPARE(filter.lastCode, int(KeyClear));
        // Reset, as the code of the first key press would otherwise hide whether the second one
        // arrived.
        filter.lastCode = -1;
        QTest::keyClick(&parent, Qt::Key_Escape);
        QCOMPARE(filter.lastCode, -1);
    }

    void clearInputs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("cleared");

        // In the order in which clearInputs() creates the widgets, which the row that starts at
        // "check" depends on. The date field, the label and the renamed composite are absent
        // because they must keep their content in every row.
        const QStringList all { "line",
                                "combo",
                                "text",
                                "plain",
                                "time",
                                "check",
                                "QIdentityCardEdit",
                                "QPopComboBoxWithRefDialog",
                                "QPopListWidget",
                                "QDateLineEditWithCalendar" };
        // Empty names become null bounds, and a null bound leaves that side of the range open.
        QTest::newRow("whole form") << QString() << QString() << all;
        // Both ends are included, so the same child given twice clears that one child.
        QTest::newRow("one child") << "combo"
                                   << "combo" << QStringList { "combo" };
        // From position 5 of the list on: the check box and the four composites after it.
        QTest::newRow("from a child on")
            << "check" << QString() << QStringList(all.mid(all.indexOf("check")));
        // A bound that is no child of the form clears nothing at all, instead of being taken for
        // an open end.
        QTest::newRow("last not a child") << QString() << "outsider" << QStringList();
        QTest::newRow("first not a child") << "outsider" << QString() << QStringList();
    }

    void clearInputs()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, cleared);

        QWidget form;
        auto *line = new QLineEdit(QStringLiteral("text"), &form);
        line->setObjectName(QStringLiteral("line"));
        auto *combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("combo"));
        combo->addItems({ "a", "b", "c" });
        // A selection other than the first, so that a reset to index 0 would not pass for the
        // cleared state, which is -1.
        combo->setCurrentIndex(2);
        auto *text = new QTextEdit(QStringLiteral("text"), &form);
        text->setObjectName(QStringLiteral("text"));
        auto *plain = new QPlainTextEdit(QStringLiteral("text"), &form);
        plain->setObjectName(QStringLiteral("plain"));
        auto *date = new QDateEdit(QDate(2019, 4, 30), &form);
        date->setObjectName(QStringLiteral("date"));
        auto *time = new QTimeEdit(QTime(10, 0), &form);
        time->setObjectName(QStringLiteral("time"));
        auto *check = new QCheckBox(&form);
        check->setObjectName(QStringLiteral("check"));
        check->setChecked(true);
        auto *label = new QLabel(QStringLiteral("label"), &form);
        auto *card = new LineComposite(&form, QStringLiteral("QIdentityCardEdit"));
        // The same class as the card field above under another name. It stays untouched, which
        // shows that composites are recognised by name and not by type.
        auto *renamed = new LineComposite(&form, QStringLiteral("edCard"));
        auto *refCombo = new ComboComposite(&form);
        refCombo->combo->setCurrentIndex(1);
        auto *list = new ListStandIn(&form);
        list->marked = QStringList { "7" };
        auto *dateWithCalendar
            = new LineComposite(&form, QStringLiteral("QDateLineEditWithCalendar"));
        QLineEdit outsider;
        outsider.setObjectName(QStringLiteral("outsider"));

        // Turns a name from the row into a bound: nothing for an empty name, the separate line
        // edit for the outsider, and otherwise the child of that name.
        auto bound = [&](const QString &name) -> QObject * {
            if (name.isEmpty())
                return nullptr;
            return name == outsider.objectName() ? &outsider : form.findChild<QObject *>(name);
        };
        ::clearInputs(&form, bound(first), bound(last));

        QCOMPARE(line->text().isEmpty(), cleared.contains("line"));
        QCOMPARE(combo->currentIndex(), cleared.contains("combo") ? -1 : 2);
        QCOMPARE(text->toPlainText().isEmpty(), cleared.contains("text"));
        QCOMPARE(plain->toPlainText().isEmpty(), cleared.contains("plain"));
        // A date is left alone even when the whole form is cleared.
        QCOMPARE(date->date(), QDate(2019, 4, 30));
        // A time field has no empty state, so its cleared value is midnight.
        QCOMPARE(time->time(), cleared.contains("time") ? QTime(0, 0) : QTime(10, 0));
        QCOMPARE(check->isChecked(), !cleared.contains("check"));
        QCOMPARE(label->text(), QStringLiteral("label"));
        // The card field is cleared through its own clear(), and once only.
        QCOMPARE(card->clearCalls, cleared.contains("QIdentityCardEdit") ? 1 : 0);
        QCOMPARE(renamed->clearCalls, 0);
        QCOMPARE(renamed->line->text(), QStringLiteral("text"));
        QCOMPARE(refCombo->combo->currentIndex(),
                 cleared.contains("QPopComboBoxWithRefDialog") ? -1 : 1);
        QCOMPARE(list->clearCalls, cleared.contains("QPopListWidget") ? 1 : 0);
        QCOMPARE(dateWithCalendar->line->text().isEmpty(),
                 cleared.contains("QDateLineEditWithCalendar"));
        // The inner line of this composite is emptied without a call to its clear(), unlike the
        // card field, so the two counts differ on purpose.
        QCOMPARE(dateWithCalendar->clearCalls, 0);
    }

    void focusFirstInputTakesTheFirstUsableChild()
    {
        QWidget form;
        auto *hidden = new QLineEdit(&form);
        auto *disabled = new QLineEdit(&form);
        auto *label = new QLabel(QStringLiteral("caption"), &form);
        auto *edit = new QLineEdit(&form);
        auto *layout = new QVBoxLayout(&form);
        // The casts give the list one element type, which the compiler cannot deduce from a mix of
        // pointer classes.
        for (QWidget *widget : { static_cast<QWidget *>(hidden), static_cast<QWidget *>(disabled),
                                 static_cast<QWidget *>(label), static_cast<QWidget *>(edit) })
            layout->addWidget(widget);
        hidden->hide();
        disabled->setEnabled(false);
        QVERIFY(showActive(&form));
        // Focus starts on the last field, so the move to the label is visible and not just the
        // default of a new window.
        edit->setFocus();
        focusFirstInput(&form);
        // Whatever its kind or focus policy.
        QCOMPARE(QApplication::focusWidget(), label);
        // A null form must be accepted without any effect.
        focusFirstInput(nullptr);
    }

    void checkNecessaryFields_data()
    {
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("reported");

        QTest::newRow("nothing required") << QStringList() << QStringList() << QString();
        // Date and time are required but are not listed as filled: such fields always hold a value
        // and can never be reported.
        QTest::newRow("required fields filled")
            << QStringList { "line", "combo", "text", "plain", "date", "time" }
            << QStringList { "line", "combo", "text", "plain" } << QString();
        // Both combo and text are empty here, but the check stops at the first one, so the user
        // gets a single message.
        QTest::newRow("first empty one reported")
            << QStringList { "line", "combo", "text" } << QStringList { "line" } << "combo";
        // The two unusable fields come first on the form and are empty, and still the report names
        // the visible one behind them.
        QTest::newRow("hidden and disabled never required")
            << QStringList { "hidden", "disabled", "plain" } << QStringList() << "plain";
        QTest::newRow("check list without marks")
            << QStringList { "QPopListWidget" } << QStringList() << "QPopListWidget";
        QTest::newRow("check list with a mark")
            << QStringList { "QPopListWidget" } << QStringList { "QPopListWidget" } << QString();
        QTest::newRow("lookup with reference button to its combo box")
            << QStringList { "QPopComboBoxWithRefDialog" } << QStringList()
            << "QPopComboBoxWithRefDialog";
        QTest::newRow("address field to its line")
            << QStringList { "QFIASAddressLineEdit" } << QStringList() << "QFIASAddressLineEdit";
        QTest::newRow("date field with calendar filled")
            << QStringList { "QDateLineEditWithCalendar" }
            << QStringList { "QDateLineEditWithCalendar" } << QString();
        // A composite whose name is not known cannot be looked into, so it passes even though its
        // line is empty.
        QTest::newRow("renamed composite never empty")
            << QStringList { "edAddress" } << QStringList() << QString();
    }

    void checkNecessaryFields()
    {
        QFETCH(QStringList, required);
        QFETCH(QStringList, filled);
        QFETCH(QString, reported);

        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        // Composites have named themselves and keep that name; plain widgets take the one given.
        // The "necessary" property both marks a field as required and holds the message to show
        // for it.
        auto add = [&](QWidget *widget, const QString &name) {
            if (widget->objectName().isEmpty())
                widget->setObjectName(name);
            layout->addWidget(widget);
            if (required.contains(name))
                widget->setProperty("necessary", QStringLiteral("Введите %1").arg(name));
            return widget;
        };
        auto *hidden = add(new QLineEdit(&form), QStringLiteral("hidden"));
        auto *disabled = add(new QLineEdit(&form), QStringLiteral("disabled"));
        auto *line = static_cast<QLineEdit *>(add(new QLineEdit(&form), QStringLiteral("line")));
        auto *combo = static_cast<QComboBox *>(add(new QComboBox(&form), QStringLiteral("combo")));
        combo->addItem(QStringLiteral("a"));
        // Needed because adding the item has selected it, and the field must start out empty.
        combo->setCurrentIndex(-1);
        auto *text = static_cast<QTextEdit *>(add(new QTextEdit(&form), QStringLiteral("text")));
        auto *plain = static_cast<QPlainTextEdit *>(
            add(new QPlainTextEdit(&form), QStringLiteral("plain")));
        add(new QDateEdit(QDate(2019, 4, 30), &form), QStringLiteral("date"));
        add(new QTimeEdit(QTime(10, 0), &form), QStringLiteral("time"));
        auto *list = new ListStandIn(&form);
        add(list, QStringLiteral("QPopListWidget"));
        auto *refCombo = new ComboComposite(&form);
        add(refCombo, QStringLiteral("QPopComboBoxWithRefDialog"));
        refCombo->combo->setCurrentIndex(-1);
        auto *address = new LineComposite(&form, QStringLiteral("QFIASAddressLineEdit"));
        add(address, address->objectName());
        // The constructor puts a text into the line, so it has to be emptied for the field to
        // count as not filled.
        address->line->clear();
        auto *dateWithCalendar
            = new LineComposite(&form, QStringLiteral("QDateLineEditWithCalendar"));
        add(dateWithCalendar, dateWithCalendar->objectName());
        // Filled in every row; the row that requires this field tests that a date typed into the
        // inner line is recognised.
        dateWithCalendar->line->setText(QStringLiteral("30.04.2019"));
        auto *renamed = new LineComposite(&form, QStringLiteral("edAddress"));
        add(renamed, renamed->objectName());
        renamed->line->clear();

        if (filled.contains("line"))
            line->setText(QStringLiteral("x"));
        if (filled.contains("combo"))
            combo->setCurrentIndex(0);
        if (filled.contains("text"))
            text->setPlainText(QStringLiteral("x"));
        if (filled.contains("plain"))
            plain->setPlainText(QStringLiteral("x"));
        if (filled.contains("QPopListWidget"))
            list->marked = QStringList { "3" };

        QVERIFY(showActive(&form));
        // Hidden and disabled after the form is up, so these are explicit states that showing the
        // form does not undo.
        hidden->hide();
        disabled->setEnabled(false);
        // The focus starts on a field that no row reports, which makes any move by the check
        // noticeable.
        QWidget *start = form.findChild<QWidget *>(QStringLiteral("time"));
        start->setFocus();

        // Has to exist before the check, because the message box comes and goes while the check is
        // running.
        DialogWatcher watcher;
        QCOMPARE(::checkNecessaryFields(&form), reported.isEmpty());
        // A passed check is silent: no box, and the focus stays where the user left it.
        if (reported.isEmpty()) {
            QCOMPARE(watcher.count(), 0);
            QCOMPARE(form.focusWidget(), start);
            return;
        }
        QCOMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Не введено обязательное поле"));
        QCOMPARE(watcher.last().text, QStringLiteral("Введите %1").arg(reported));
        QCOMPARE(watcher.last().icon, int(QMessageBox::Critical));
        QWidget *field = form.findChild<QWidget *>(reported);
        // A composite hands the focus to its inner widget, so the comparison follows the proxy.
        // For the lookup field that is the inner combo box.
        QWidget *expectedFocus = field->focusProxy() ? field->focusProxy() : field;
        QCOMPARE(form.focusWidget(), expectedFocus);
    }

    void blankText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks, tab and line breaks") << QStringLiteral(" \t\r\n ") << true;
        // No-break space, figure space and narrow no-break space: blanks that keep words together
        // and leave nothing to see when alone.
        QTest::newRow("no-break spaces") << QStringLiteral("\u00A0\u2007\u202F") << true;
        QTest::newRow("spaces of other widths")
            << QStringLiteral("\u2002\u2003\u2009\u200A\u3000\u205F") << true;
        // These are format characters and not spaces, so QChar::isSpace() is false for them and
        // trimming white space alone would leave them standing.
        QTest::newRow("zero-width characters")
            << QStringLiteral("\u200B\u200C\u200D\u2060\uFEFF") << true;
        QTest::newRow("soft hyphen and direction marks")
            << QStringLiteral("\u00AD\u200E\u200F") << true;
        // Fillers that draw nothing although Unicode does not class them as spaces; a test for
        // letters would even accept the first two.
        QTest::newRow("fillers classed as letters") << QStringLiteral("\u3164\u115F\u2800") << true;
        QTest::newRow("line and paragraph separators") << QStringLiteral("\u2028\u2029") << true;
        // Combining marks need a letter to sit on. With none in the text they do not count as
        // content.
        QTest::newRow("marks on nothing: accent, grapheme joiner, variation selectors")
            << QStringLiteral("\u0301\u034F\uFE0F\uFE00\u17B4\u20DD") << true;
        // One letter is enough to make the text count, even with a stray accent in front of it.
        QTest::newRow("an accented letter") << QStringLiteral("\u0301\u0430\u0301") << false;
        QTest::newRow("a letter among them") << QStringLiteral("\u200B\u00A0Я\u202F") << false;
        QTest::newRow("a dash") << QStringLiteral("-") << false;
    }

    // Text that shows nothing is no required text, in the check and in a required field typed
    // key by key.
    void blankText()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        // The function gets the full text of the row; the field below gets a version without the
        // keys that would move the focus.
        QCOMPARE(isBlankText(text), blank);

        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *line = new QLineEdit(&form);
        line->setProperty("necessary", QStringLiteral("Введите наименование"));
        layout->addWidget(line);
        QVERIFY(showActive(&form));
        // Tab and Enter move on from the field.
        const QString typed
            = QString(text).remove(QRegularExpression(QStringLiteral("[\\t\\r\\n]")));
        // For the row with tab and line breaks, two blanks are left to type, which is still a
        // blank text.
        typeText(line, typed);
        // Confirms that the field kept the invisible characters. Otherwise the check below would
        // be passed by an empty field and prove nothing about them.
        QCOMPARE(line->text(), typed);
        DialogWatcher watcher;
        QCOMPARE(::checkNecessaryFields(&form), !blank);
        QCOMPARE(watcher.count(), blank ? 1 : 0);
    }

    // The inputs that a scroll area frames are walked in its place, in their order: a range
    // reaching into the area or beyond it, the required-field check and the first input alike.
    void theInputsOfAScrollAreaStandInItsPlace()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        QList<QLineEdit *> lines;
        // The name also serves as the text, so a list of texts shows directly which lines were
        // cleared.
        const auto addLine = [&lines](const QString &name, QWidget *parent) {
            auto *line = new QLineEdit(name, parent);
            line->setObjectName(name);
            line->setProperty("necessary", QStringLiteral("Введите %1").arg(name));
            parent->layout()->addWidget(line);
            lines << line;
        };
        addLine(QStringLiteral("before"), &form);
        // Created between "before" and "after", since its place among the children of the form
        // decides where the framed lines come in the walk.
        auto *area = new QScrollArea(&form);
        area->setWidgetResizable(true);
        auto *framed = new QWidget;
        // addLine() puts the line into the parent's layout, so the framed widget needs one before
        // the first call.
        new QVBoxLayout(framed);
        addLine(QStringLiteral("first"), framed);
        addLine(QStringLiteral("second"), framed);
        // The area takes ownership of the framed widget, which was created without a parent.
        area->setWidget(framed);
        layout->addWidget(area);
        addLine(QStringLiteral("after"), &form);
        const auto texts = [&lines] {
            QStringList shown;
            for (const QLineEdit *line : qAsConst(lines))
                shown << line->text();
            return shown;
        };

        ::clearInputs(&form, lines.at(2), lines.at(2));
        // Both bounds are "second", inside the area: its neighbours in the area and outside keep
        // their text.
        QCOMPARE(texts(), (QStringList { "before", "first", "", "after" }));
        ::clearInputs(&form, lines.at(1));
        // From "first" with an open end the range leaves the area again and reaches "after" on the
        // form.
        QCOMPARE(texts(), (QStringList { "before", "", "", "" }));

        QVERIFY(showActive(&form));
        // Refilled so that the empty lines are the two inside the area; the first of them has to
        // be named and focused.
        lines.at(3)->setText(QStringLiteral("after"));
        DialogWatcher watcher;
        QVERIFY(!::checkNecessaryFields(&form));
        QCOMPARE(watcher.last().text, QStringLiteral("Введите first"));
        QCOMPARE(form.focusWidget(), lines.at(1));

        // With the line before the area hidden, the first usable input is the framed one and not
        // the scroll area that surrounds it.
        lines.at(0)->hide();
        lines.at(3)->setFocus();
        focusFirstInput(&form);
        QCOMPARE(form.focusWidget(), lines.at(1));
    }

    void checkNecessaryFieldsWithoutForm()
    {
        DialogWatcher watcher;
        // A missing form counts as not passed, but there is nothing to tell the user, so no box
        // may appear.
        QVERIFY(!::checkNecessaryFields(nullptr));
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
    }

    void openHelpOpensEveryListedPage()
    {
        // The index pairs a window's name with a page, separated by a semicolon. It also holds
        // another window's page, a line with no page, a line with a third field and one in lower
        // case.
        const HelpPage help(QStringLiteral("a.html"), "<html><body>Помощь</body></html>",
                            "QModMainWindow;a.html\n"
                            "QReferencePanel;b.html\n"
                            "QModMainWindow\n"
                            "QModMainWindow;a.html;ignored\n"
                            "qmodmainwindow;a.html\n");
        QVERIFY(help.isValid());
        // Help folders are relative to the program's folder.
        helpDirectories = QStringList {
            "nosuch/",
            QDir(QCoreApplication::applicationDirPath()).relativeFilePath(help.folder())
                + QStringLiteral("\\")
        };
        // The first help folder does not exist and the second ends in a backslash, so the page is
        // found only if a missing folder is passed over and both kinds of slash are accepted.
        openHelp(QStringLiteral("QModMainWindow"));
        const QList<QHelpWindow *> windows = topLevelWindows<QHelpWindow>();
        QList<QUrl> shown;
        for (const QHelpWindow *window : windows)
            shown << window->url();
        // Deleted once their addresses are copied, so that no help window is left open for the
        // tests that follow.
        qDeleteAll(windows);
        const QUrl page = QUrl::fromLocalFile(help.path());
        // Two windows on one page: a page listed more than once for the same name is opened more
        // than once, and repeats are not merged.
        QCOMPARE(shown, (QList<QUrl> { page, page }));
    }

    // The verdict colours of labels and vote rows read in every scheme the program ships, and a
    // light background keeps the colours as named.
    void coloursReadInEveryScheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("none") << QString();
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }

    void coloursReadInEveryScheme()
    {
        QFETCH(QString, scheme);
        using TestColours::contrast;
        QString sheet;
        if (!scheme.isEmpty()) {
            QFile file(scheme);
            QVERIFY(file.open(QIODevice::ReadOnly));
            sheet = QString::fromUtf8(file.readAll());
        }
        // Set for the whole application, so it would leak into later tests; the empty sheet at the
        // end takes it back.
        qApp->setStyleSheet(sheet);
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Кворум имеется"), &window);
        auto *table = new QTableWidget(1, 1, &window);
        // Shown first, so that the style sheet has reached the palettes the colours are read from.
        window.show();
        for (const QString &name : { "Blue", "Red", "maroon" }) {
            setLabelColour(label, name);
            // Read again for every colour, because the call before it changes the label's own
            // style sheet and with it the palette.
            const QColor background = label->palette().color(label->backgroundRole());
            const QColor text = label->palette().color(label->foregroundRole());
            QVERIFY2(contrast(text, background) >= 3.0, qPrintable(name + ' ' + text.name()));
            // Lightness runs from 0 to 255, so above 128 counts as a light background. There the
            // colour must be used exactly as named; on a dark one any shade will do that keeps the
            // contrast of 3.0.
            if (background.lightness() > 128)
                QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : %1; }").arg(name));
        }
        // Opaque black and a strong red, written as alpha, red, green and blue. Black is the hard
        // case, being unreadable on a dark table until it is changed.
        for (const QRgb colour : { 0xFF000000u, 0xFFFF003Cu }) {
            const QColor base = table->palette().color(QPalette::Base);
            const QColor shown = readableOn(QColor::fromRgba(colour), base);
            QVERIFY(contrast(shown, base) >= 3.0);
            if (base.lightness() > 128)
                QCOMPARE(shown, QColor::fromRgba(colour));
        }
        qApp->setStyleSheet(QString());
    }

    void openHelpWithoutSettingsOpensNothing()
    {
        helpIndexFile.clear();
        helpDirectories.clear();
        // Compares the number of windows before and after, so windows that happen to be open
        // already do not matter.
        const int windows = QApplication::topLevelWidgets().size();
        openHelp(QStringLiteral("QModMainWindow"));
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }

    // A window keeps the size and place it asks for where the screen holds them with the frame
    // (a title bar of 30 pixels, a border of 8), and moves or shrinks only as far as it must.
    void fittedOnScreen_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("room enough")
            << QRect(100, 100, 1200, 600) << QRect(0, 0, 1600, 900) << QRect(100, 100, 1200, 600);
        // The right edge with its border may reach 1280, so x is at most 1280 - 8 - 1200 = 72. The
        // height fits, and y stays at 100.
        QTest::newRow("past the right edge")
            << QRect(100, 100, 1200, 600) << QRect(0, 0, 1280, 800) << QRect(72, 100, 1200, 600);
        QTest::newRow("just holds it")
            << QRect(50, 50, 1200, 700) << QRect(0, 0, 1280, 800) << QRect(50, 50, 1200, 700);
        // Only y gives way: 800 - 8 - 700 = 92.
        QTest::newRow("past the bottom")
            << QRect(50, 100, 1200, 700) << QRect(0, 0, 1280, 800) << QRect(50, 92, 1200, 700);
        // Too big both ways, so it shrinks to what the frame leaves: 1280 - 16 = 1264 wide and 800
        // - 30 - 8 = 762 high, starting at (8, 30).
        QTest::newRow("too large")
            << QRect(0, 0, 1400, 800) << QRect(0, 0, 1280, 800) << QRect(8, 30, 1264, 762);
        // The free area starts at (60, 40), so the frame puts the window at (68, 70). Its 1200
        // pixels still fit into 1220 - 16 = 1204, and the size is kept.
        QTest::newRow("a panel on the left and on top")
            << QRect(0, 0, 1200, 600) << QRect(60, 40, 1220, 760) << QRect(68, 70, 1200, 600);
    }
    void fittedOnScreen()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        // The leading :: is needed because the slot has the same name as the function it tests and
        // would otherwise hide it.
        QCOMPARE(::fittedOnScreen(wanted, available), fitted);
    }
};

// The helper classes above use Q_OBJECT as well, so the included moc file serves them too, not
// just the test class.
QTEST_MAIN(TestGuiHelpers)
#include "tst_guihelpers.moc"
