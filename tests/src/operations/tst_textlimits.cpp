/*
 * Opens the real entry forms over a fresh demo database, fills their text fields, saves with OK
 * and compares the stored column with the text expected. openField is the shared way in: it takes
 * a name such as "agenda comment", builds the form, loads one record and hands back both the field
 * and the SELECT that reads its column. The window member carries the form between openField, the
 * test body and cleanup, which deletes it before the database is dropped. Two further tests cover
 * text that the forms put together themselves: the name of a copy and a vote result added to a
 * decision.
 */
#include "QGUIExtender.h"
#include "dlginviteds.h"
#include "dlgsimplelist.h"
#include "panelinviteds.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelprotocollines.h"
#include "panelsimplelist.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Every free text of the meeting's forms and of the invited person's card is stored as the
// field shows it: a field takes no more than its column holds, a quote counting once, typed or
// pasted, and the save never cuts it. On both databases.
class TestTextLimits : public QObject
{
    Q_OBJECT

private:
    // Set as soon as a form is built, before any step that can fail, so cleanup finds the form
    // even when openField gives up halfway. As a QPointer it turns null if the form is destroyed
    // earlier, and the delete in cleanup then does nothing.
    QPointer<QWidget> window;

    // A form of demo meeting 2, whose protocol is still to be drawn up, with a record loaded.
    template<class Panel> Panel *meetingForm(Panel *panel, const QString &record)
    {
        window = panel;
        // The constructor is not given the meeting, so the key is set here, before the set-up is
        // waited for and the form is cleared.
        panel->meetingKey = QStringLiteral("2");
        // Its set-up is awaited first: while a busy machine shows the window, it may have come.
        if (!waitForSetUp(*panel) || !showExposed(panel, QSize(1200, 900)))
            return nullptr;
        panel->operateClearing(true);
        panel->cmbList->select(record);
        // Comparing the current code with the wanted key catches a record that the list does not
        // hold; the null result then stops the test at its QVERIFY instead of letting it write
        // into an empty form.
        return panel->cmbList->currentCode() == record ? panel : nullptr;
    }

    // The field of that form with its record loaded, and the statement that reads it back.
    QWidget *openField(const QString &field, QString *stored)
    {
        const QString item = QStringLiteral("SELECT %1 FROM vt_meeting_items WHERE item_key = 6");
        if (field.startsWith(QLatin1String("minutes "))) {
            auto *panel = meetingForm(new PanelProtocolLines(nullptr, QString(), true, QString()),
                                      QStringLiteral("6"));
            if (!panel)
                return nullptr;
            // The three minutes are required.
            for (QPlainTextEdit *minute : { panel->edListen, panel->edPropose, panel->edDecide })
                minute->setPlainText(QStringLiteral("x"));
            // Everything after the first space is the column's own name: "minutes listen" gives
            // "listen", which goes straight into the SELECT.
            const QString column = field.section(QLatin1Char(' '), 1);
            *stored = item.arg(column);
            // A name that matches neither test falls to edDecide, while the SELECT still reads the
            // column as spelled. A further field therefore needs its own branch here, or the text
            // would be typed in one field and looked for in another column.
            return column == QLatin1String("listen") ? panel->edListen
                : column == QLatin1String("propose") ? panel->edPropose
                                                     : panel->edDecide;
        }
        if (field.startsWith(QLatin1String("agenda "))) {
            auto *panel = meetingForm(new PanelMeetingLines(nullptr, QString(), true, QString()),
                                      QStringLiteral("6"));
            if (!panel)
                return nullptr;
            const QString column = field.section(QLatin1Char(' '), 1);
            *stored = item.arg(column);
            return column == QLatin1String("item_text")      ? panel->edItemText
                : column == QLatin1String("voiting_propose") ? panel->edVotingPropose
                                                             : panel->edComment;
        }
        if (field.startsWith(QLatin1String("participant "))) {
            // The reason is asked of an invited person who represents no owner.
            const bool reason = field.endsWith(QLatin1String("reason"));
            // Participant 81 is inserted just below, before the form is built, so that its list
            // can find it. Participant 75 is inserted nowhere in this test and has to come with
            // the demo data.
            const QString participant = reason ? QStringLiteral("81") : QStringLiteral("75");
            if (reason)
                TestDb::exec("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                             "participant_type, invited_key, reason, self, election_in_current) "
                             "VALUES (81, 2, 30011, 2, 'Доклад', 1, 0)");
            auto *panel = meetingForm(
                new PanelMeetingParticipants(nullptr, QString(), true, QString()), participant);
            if (!panel)
                return nullptr;
            *stored = QStringLiteral("SELECT %1 FROM vt_meeting_participants WHERE "
                                     "participant_key = %2")
                          .arg(field.section(QLatin1Char(' '), 1), participant);
            return reason ? panel->edReason : panel->edComment;
        }
        if (field.startsWith(QLatin1String("card "))) {
            // Here the meeting is itself the record, so meetingForm does not fit: no meetingKey is
            // set, and meeting 2 is chosen in the form's own list.
            auto *panel = new PanelMeetingHead(nullptr, QString(), true, QString());
            window = panel;
            if (!showExposed(panel, QSize(1200, 900)))
                return nullptr;
            panel->operateClearing(true);
            panel->cmbList->select(QStringLiteral("2"));
            if (panel->cmbList->currentCode() != QLatin1String("2"))
                return nullptr;
            const QString column = field.section(QLatin1Char(' '), 1);
            *stored
                = QStringLiteral("SELECT %1 FROM vt_meetings WHERE meeting_key = 2").arg(column);
            // The field is looked up by its object name. If that name changes, findChild returns
            // null and the test stops at QVERIFY(edit).
            return panel->findChild<QPlainTextEdit *>(column == QLatin1String("meeting_place")
                                                          ? QStringLiteral("edMeetingPlace")
                                                          : QStringLiteral("edComment"));
        }
        auto *invited = new DlgInviteds(nullptr, QString(), false);
        // The dialog is remembered rather than its panel, so deleting it in cleanup takes the
        // whole window away.
        window = invited;
        if (!showExposed(invited, QSize(1200, 800)) || !deferredStartDone(invited->panel))
            return nullptr;
        PanelInviteds *panel = invited->panel;
        // Invited to no meeting yet: a protocol drawn up keeps the names it printed.
        TestDb::exec("INSERT INTO vt_inviteds (invited_key, invited_name) VALUES (9, 'Гость')");
        // Person 9 was inserted after the dialog had finished its start, so the list is filled
        // again before the person can be selected.
        panel->populateList();
        panel->cmbList->select(QStringLiteral("9"));
        const QString column = field.section(QLatin1Char(' '), 1);
        *stored = QStringLiteral("SELECT %1 FROM vt_inviteds WHERE invited_key = 9").arg(column);
        if (column == QLatin1String("invited_name"))
            return panel->edInvitedName;
        if (column == QLatin1String("delegate_name"))
            return panel->edDelegateName;
        return column == QLatin1String("document") ? panel->edDocument : panel->edComment;
    }

    // Reads the text of either kind of field used here. Whatever is not a QLineEdit is taken for a
    // QPlainTextEdit, so a field of a third kind would need its own branch.
    static QString shownText(const QWidget *field)
    {
        if (const auto *line = qobject_cast<const QLineEdit *>(field))
            return line->text();
        return qobject_cast<const QPlainTextEdit *>(field)->toPlainText();
    }

    // Climbs from the field through its parents and stops at the first one with a pbOk anywhere
    // beneath it. The tests need not know which form holds the field, and the nearest form's
    // button wins over one further out.
    static QPushButton *okButton(QWidget *field)
    {
        for (QWidget *up = field; up; up = up->parentWidget()) {
            if (auto *ok = up->findChild<QPushButton *>(QStringLiteral("pbOk")))
                return ok;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        TestDb::createMain(QString(), true);
        // Moves meeting 2 to 2124, with its protocol dated six days after the meeting, so that
        // both dates still lie ahead whenever the test is run.
        TestDb::exec(
            "UPDATE vt_meetings SET meeting_date = '2124-09-14', protocol_date = '2124-09-20' "
            "WHERE meeting_key = 2");
    }

    void cleanup()
    {
        // The forms go first and the database last, so no form is left open over a database that
        // has been dropped.
        delete window;
        deleteTopLevelWidgets();
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void fieldsKeepWithinTheirColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("length");
        // Each number is a limit in characters and has to agree with both the column and the
        // field. The part before the space picks the branch in openField, the rest is the column.
        const QList<QPair<QString, int>> fields {
            { QStringLiteral("minutes listen"), 2000 },
            { QStringLiteral("minutes propose"), 2000 },
            { QStringLiteral("minutes decide"), 2000 },
            { QStringLiteral("agenda item_text"), 1000 },
            { QStringLiteral("agenda voiting_propose"), 500 },
            { QStringLiteral("agenda comment"), 500 },
            { QStringLiteral("participant reason"), 500 },
            { QStringLiteral("participant comment"), 500 },
            { QStringLiteral("card meeting_place"), 500 },
            { QStringLiteral("card comment"), 500 },
            { QStringLiteral("invited invited_name"), 500 },
            { QStringLiteral("invited delegate_name"), 500 },
            { QStringLiteral("invited document"), 500 },
            { QStringLiteral("invited comment"), 500 },
        };
        for (const auto &field : fields) {
            // Each field gets six rows: pasted and typed, each at the limit, one past it and a
            // hundred past it. For a limit of 500 the lengths are 500, 501 and 600, and a row is
            // named like "card comment, typed 501".
            for (const bool typed : { false, true }) {
                for (const int extra : { 0, 1, 100 }) {
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1, %2 %3")
                            .arg(field.first,
                                 typed ? QStringLiteral("typed") : QStringLiteral("pasted"))
                            .arg(field.second + extra)))
                        << field.first << field.second << typed << field.second + extra;
                }
            }
        }
    }

    // The text holds a quote in every ten characters; the last characters are typed one by one
    // or the whole text is pasted over what the field held.
    void fieldsKeepWithinTheirColumns()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(bool, typed);
        QFETCH(int, length);
        QString stored;
        QWidget *edit = openField(field, &stored);
        QVERIFY(edit);
        QVERIFY(edit->isEnabled());
        // The name is ten characters long with its quote, so for length 501 it is repeated 51
        // times to 510 and cut to 501. A quote counted twice would make the field stop short of
        // its limit.
        QString text = QStringLiteral("Д'Артаньян").repeated(length / 10 + 1).left(length);
        // With 501 characters against a limit of 500, 498 are pasted and three typed: two fit and
        // the third must be refused. With 600 the paste alone overfills the field, and none of the
        // three may get in.
        const int typedPart = typed ? 3 : 0;
        // Focus is needed for the typed characters. Selecting everything makes the paste replace
        // the old text, such as the "x" that openField puts in the minutes, which would otherwise
        // use up part of the limit.
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        else
            qobject_cast<QPlainTextEdit *>(edit)->selectAll();
        QApplication::clipboard()->setText(text.left(text.size() - typedPart));
        // Both kinds of field have a slot named paste, so calling it by name saves a cast for
        // each.
        QMetaObject::invokeMethod(edit, "paste");
        typeText(edit, text.right(typedPart));
        const QString shown = shownText(edit);
        // The length is checked ahead of the text, so that a field which takes too much reports a
        // short number first.
        QVERIFY2(shown.size() <= limit, qPrintable(QString::number(shown.size())));
        QCOMPARE(shown, text.left(limit));

        DialogWatcher watcher;
        okButton(edit)->click();
        watcher.poll();
        QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
        // If the SELECT finds no row, value(0) gives an empty string and the comparison fails, so
        // a save that stored nothing cannot pass.
        QCOMPARE(TestDb::rowTexts(stored).value(0), text.left(limit));
    }

    // "Скопировать" stores the name with its mark "(копия)" whole, or makes no copy and says the
    // field's limit.
    void copiedNameStaysWhole_data()
    {
        QTest::addColumn<int>("length");
        // The mark takes eight characters with its leading space, which leaves 242 for the name:
        // 242 + 8 fills the 250 exactly, and 243 + 8 = 251 no longer fits.
        const int room = 250 - QStringLiteral(" (копия)").size();
        QTest::newRow("room for the mark") << room;
        QTest::newRow("one past") << room + 1;
        QTest::newRow("the field full") << 250;
    }

    void copiedNameStaysWhole()
    {
        QFETCH(int, length);
        const QString name = QStringLiteral("Д'Артаньян").repeated(25).left(length);
        TestDb::exec(QStringLiteral("INSERT INTO Simple_List_Types (Simple_List_Type_Key, "
                                    "Simple_List_Type_Name, Need_External_Code) VALUES (901, "
                                    "'Документы', 0)"));
        // The name holds quotes, so it goes through sqlQuoted; put in raw, its first quote would
        // end the SQL string.
        TestDb::exec(QStringLiteral("INSERT INTO Simple_Lists (Simple_List_Key, "
                                    "Simple_List_Type_Key, Simple_List_Name, Simple_List_Code) "
                                    "VALUES (901, 901, %1, '')")
                         .arg(sqlQuoted(name)));
        auto *dialog = new DlgSimpleList(nullptr, QStringLiteral("901"), QString(), false,
                                         QString(), QString());
        window = dialog;
        QVERIFY(showActive(dialog) && deferredStartDone(dialog->panel));
        PanelSimpleList *panel = dialog->panel;
        panel->cmbList->select(QStringLiteral("901"));
        // Makes sure the original was loaded whole, since the expected copy is worked out from
        // this name.
        QCOMPARE(panel->edName->text(), name);

        DialogWatcher watcher;
        panel->operateCopying();
        watcher.poll();
        const QStringList stored
            = TestDb::rowTexts(QStringLiteral("SELECT Simple_List_Name FROM Simple_Lists WHERE "
                                              "Simple_List_Type_Key = 901 ORDER BY 1"));
        const QString copy = name + QStringLiteral(" (копия)");
        if (copy.size() <= 250) {
            QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
            QCOMPARE(stored, (QStringList { name, copy }));
        } else {
            QCOMPARE(watcher.count(), 1);
            QVERIFY2(watcher.last().text.contains(QStringLiteral("\"Наименование\""))
                         && watcher.last().text.contains(QStringLiteral("250")),
                     qPrintable(watcher.last().text));
            // A refused copy must leave the original as the list's only row: neither a shortened
            // copy nor a second row with the same name.
            QCOMPARE(stored, QStringList { name });
        }
    }

    // "Добавить в ПОСТАНОВИЛИ" adds the vote's result whole on a line of its own, or says in
    // words that the decision has no room left for it: never the result's first letters alone.
    void addedResultStaysWhole_data()
    {
        // Tells by how many characters the decision is too long for the result to fit after it; 0
        // means that it fits exactly.
        QTest::addColumn<int>("shortBy");
        QTest::newRow("room for it") << 0;
        QTest::newRow("one character short") << 1;
        QTest::newRow("the decision full") << 20;
    }

    void addedResultStaysWhole()
    {
        QFETCH(int, shortBy);
        QString stored;
        auto *decide
            = qobject_cast<QPlainTextEdit *>(openField(QStringLiteral("minutes decide"), &stored));
        QVERIFY(decide);
        auto *panel = qobject_cast<PanelProtocolLines *>(window.data());
        // The result is read from the form, as its wording and length depend on the votes loaded.
        // An empty one would leave nothing to add and is ruled out first.
        const QString result = panel->lblVoteResult->text();
        QVERIFY(!result.isEmpty());
        // Leaves room for one line break and the result, less shortBy. For a result of 30
        // characters, shortBy 0 gives 1969 + 1 + 30 = 2000, and shortBy 1 gives 1970, one too
        // many.
        const QString before
            = QStringLiteral("Д'Артаньян\n").repeated(200).left(2000 - 1 - result.size() + shortBy);
        decide->setPlainText(before);
        QCOMPARE(decide->toPlainText(), before);
        const QString expected = shortBy == 0 ? before + QLatin1Char('\n') + result : before;
        {
            // This watcher lives only for the click on the button, so the refusal it counts is
            // kept apart from the check of the save below.
            DialogWatcher watcher;
            panel->pbAddInDecide->click();
            watcher.poll();
            if (shortBy == 0) {
                QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
            } else {
                QCOMPARE(watcher.count(), 1);
                QVERIFY2(watcher.last().text.contains(QStringLiteral("\"ПОСТАНОВИЛИ\""))
                             && watcher.last().text.contains(QStringLiteral("2000")),
                         qPrintable(watcher.last().text));
            }
        }
        QCOMPARE(decide->toPlainText(), expected);
        DialogWatcher watcher;
        // The save has to go through after a refusal as well, storing the decision just as it was
        // before the button was pressed.
        panel->pbOk->click();
        watcher.poll();
        QVERIFY2(watcher.count() == 0, qPrintable(watcher.last().text));
        QCOMPARE(TestDb::rowTexts(stored).value(0), expected);
    }
};

// Qt Test calls init and cleanup around every data row, so each row starts from a newly made
// database and no record inserted by one row is met by the next.
QTEST_MAIN(TestTextLimits)
#include "tst_textlimits.moc"
