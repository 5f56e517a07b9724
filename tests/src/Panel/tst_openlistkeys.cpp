#include "QGUIExtender.h"
#include "dlginviteds.h"
#include "dlgloadreestr.h"
#include "dlgpersons.h"
#include "dlgself.h"
#include "dlgtenants.h"
#include "fiasaddress.h"
#include "fiasfixture.h"
#include "mainwindow.h"
#include "ownersfixture.h"
#include "panelcontracts.h"
#include "panelinviteds.h"
#include "panelloadreestr.h"
#include "panelmeetinghead.h"
#include "panelmeetings.h"
#include "panelpersons.h"
#include "panelself.h"
#include "paneltenants.h"
#include "qdoubleedit.h"
#include "qerrdialog.h"
#include "qfiasaddressdialog.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qprndialog.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "xkeys.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using namespace OwnersFixture;

namespace {

// What a window's form shows: every visible input's text or mark, in the order of the children.
QStringList formShown(const QWidget *window)
{
    QStringList shown;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        const QString name = widget->objectName() + QLatin1Char('=');
        if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            shown << name + combo->currentText() + QLatin1Char('#')
                    + QString::number(combo->currentIndex());
        else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            shown << name + line->text();
        else if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
            shown << name + text->toPlainText();
        else if (const auto *box = qobject_cast<const QCheckBox *>(widget))
            shown << name + QString::number(box->isChecked());
    }
    return shown;
}

// Opens the combo box's list by a click on its arrow, as a user does.
bool openByArrow(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, arrow.center());
    return QTest::qWaitFor([combo] { return combo->view()->window()->isVisible(); });
}

bool holdsFocus(const QWidget *widget)
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

// Makes the window the one the display's keyboard types into.
bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    window->raise();
    return QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

} // namespace

// An open list of a window hears its own keys: Esc closes it and nothing else, in every window
// whose filter of its children's keys clears the form on Esc. Keys come through the X display.
class TestOpenListKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<XKeys> keys;
    std::unique_ptr<MainWindow> main;

    // Each list of the window that has rows, opened by its arrow and closed by Esc: the list
    // closes, the focus stays in its box and the form shows what it showed. The list of mark
    // must be among them.
    void everyListClosesAlone(QWidget *window, const QComboBox *mark)
    {
        QList<const QComboBox *> opened;
        for (QComboBox *combo : window->findChildren<QComboBox *>()) {
            if (!combo->isVisible() || !combo->isEnabled() || combo->count() == 0)
                continue;
            combo->setFocus();
            QVERIFY(holdsFocus(combo));
            const QStringList before = formShown(window);
            QVERIFY2(openByArrow(combo), qPrintable(combo->objectName()));
            QVERIFY(keys->click(Qt::Key_Escape));
            QTRY_VERIFY2(!combo->view()->window()->isVisible(), qPrintable(combo->objectName()));
            QCOMPARE(formShown(window), before);
            QVERIFY2(holdsFocus(combo), qPrintable(combo->objectName()));
            opened << combo;
        }
        QVERIFY(opened.contains(mark));
    }

    // What a form shows beside the box: the box's own text aside.
    static QStringList formShownBeside(const QWidget *window, const QComboBox *combo)
    {
        QStringList shown = formShown(window);
        const QString own = combo->objectName() + QLatin1Char('=');
        const QString line = combo->lineEdit()->objectName() + QLatin1Char('=');
        for (int index = shown.size() - 1; index >= 0; --index) {
            if (shown.at(index).startsWith(own) || shown.at(index).startsWith(line))
                shown.removeAt(index);
        }
        return shown;
    }

    // Each editable box of the window that completes the beginning of its first row inline,
    // typed and then Esc: the completion goes, the typed beginning stays, the focus in the box
    // and the rest of the form as it was. At least one box of the window completes.
    void everyCompletionDropsAlone(QWidget *window)
    {
        int dropped = 0;
        for (QComboBox *combo : window->findChildren<QComboBox *>()) {
            if (!combo->isVisible() || !combo->isEnabled() || !combo->isEditable()
                || !combo->completer() || combo->count() == 0 || combo->itemText(0).size() < 2)
                continue;
            combo->setFocus();
            QVERIFY(holdsFocus(combo));
            const QStringList before = formShownBeside(window, combo);
            const QString shownText = combo->lineEdit()->text();
            combo->lineEdit()->selectAll();
            const QString typed = combo->itemText(0).left(1);
            typeText(combo->lineEdit(), typed);
            const bool completed = combo->lineEdit()->hasSelectedText();
            const auto leaveAsItWas
                = qScopeGuard([combo, &shownText] { combo->lineEdit()->setText(shownText); });
            if (!completed)
                continue;
            QVERIFY(keys->click(Qt::Key_Escape));
            QCOMPARE(combo->lineEdit()->text(), typed);
            QVERIFY2(holdsFocus(combo), qPrintable(combo->objectName()));
            QCOMPARE(formShownBeside(window, combo), before);
            ++dropped;
        }
        QVERIFY(dropped > 0);
    }

    static void everyWindow()
    {
        QTest::addColumn<QString>("window");
        for (const char *window :
             { "owners", "invited persons", "firms and contracts", "address by FIAS", "meetings",
               "owners register", "persons", "register import", "print" })
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    // Opens the window and checks each form of it, with the box whose list the form must have;
    // of the meetings window every tab.
    void forEachForm(const QString &window,
                     const std::function<void(QWidget *form, const QComboBox *mark)> &check)
    {
        TestDb::createMain(QString(), true);
        if (window == QLatin1String("address by FIAS")) {
            FiasAddress address;
            address.setFromObject(QLatin1String(FiasFixture::gardenStreetCode));
            address.house = QStringLiteral("77");
            address.building = QStringLiteral("2");
            QPointer<QFIASAddressDialog> dialog = new QFIASAddressDialog(&address, nullptr);
            QVERIFY(activate(dialog));
            check(dialog, dialog->cmbHouse);
            QCOMPARE(dialog->edHouse->text(), QStringLiteral("77"));
            delete dialog;
            return;
        }
        if (window == QLatin1String("meetings")) {
            main = std::make_unique<MainWindow>();
            QVERIFY(activate(main.get()));
            auto *hub = qobject_cast<PanelMeetings *>(
                main->findChildren<QDockWidget *>().value(0)->widget());
            QVERIFY(hub);
            QVERIFY(deferredStartDone(hub));
            hub->head->cmbList->setCurrentIndex(0);
            QVERIFY(!hub->head->cmbHouse->currentCode().isEmpty());
            check(hub->head, hub->head->cmbHouse);
            // The meeting's other tabs, each with the lists it shows.
            for (int tab = 1; tab < hub->tabWidget->count(); ++tab) {
                hub->tabWidget->setCurrentIndex(tab);
                QWidget *page = hub->tabWidget->currentWidget();
                QVERIFY(deferredStartDone(page));
                const QList<QComboBox *> lists = page->findChildren<QComboBox *>();
                const auto shown = std::find_if(lists.cbegin(), lists.cend(), [](QComboBox *list) {
                    return list->isVisible() && list->isEnabled() && list->count() > 0;
                });
                if (shown != lists.cend())
                    check(page, *shown);
            }
            return;
        }
        if (window == QLatin1String("owners register")) {
            main = std::make_unique<MainWindow>();
            QAction *entry = main->findChild<QAction *>(QStringLiteral("actSumOwners"));
            QVERIFY(entry);
            entry->trigger();
            QVERIFY(activate(main.get()));
            // The meetings' dock behind starts too.
            QWidget *summary = nullptr;
            for (QDockWidget *dock : main->findChildren<QDockWidget *>()) {
                QVERIFY(deferredStartDone(dock->widget()));
                if (dock->widget()->inherits("PanelSumOwners"))
                    summary = dock->widget();
            }
            QVERIFY(summary);
            check(summary, summary->findChild<QComboBox *>());
            return;
        }
        if (window == QLatin1String("print")) {
            auto *print = new QPrnDialog(nullptr);
            print->setParameters(QStringLiteral("Печать"), 4,
                                 { QStringLiteral("Форма А"), QStringLiteral("3"),
                                   QStringLiteral("Форма Б"), QStringLiteral("5") },
                                 QStringList(), 0, nullptr);
            QVERIFY(activate(print));
            check(print, print->cmbFormTypes);
            return;
        }
        if (window == QLatin1String("persons")) {
            auto *persons
                = new DlgPersons(nullptr, QString(), QString(), false, QStringLiteral("np_"));
            QVERIFY(activate(persons) && deferredStartDone(persons->panel));
            check(persons, persons->panel->cmbList);
            return;
        }
        main = std::make_unique<MainWindow>(MainWindow::DockPanelMakers {});
        if (window == QLatin1String("owners")) {
            auto *owners = windowOpenedBy<DlgTenants>(main.get(), "actTenants");
            QVERIFY(owners && activate(owners) && deferredStartDone(owners->panel));
            owners->panel->cmbList->setCurrentIndex(0);
            check(owners, owners->panel->cmbPersonCode);
        } else if (window == QLatin1String("register import")) {
            auto *import = windowOpenedBy<DlgLoadReestr>(main.get(), "actLoadReestr");
            QVERIFY(import && activate(import) && deferredStartDone(import->panel));
            check(import, import->panel->cmbHouseCode);
        } else if (window == QLatin1String("invited persons")) {
            auto *inviteds = windowOpenedBy<DlgInviteds>(main.get(), "actInviteds");
            QVERIFY(inviteds && activate(inviteds) && deferredStartDone(inviteds->panel));
            inviteds->panel->cmbList->setCurrentIndex(0);
            check(inviteds, inviteds->panel->cmbOwner->cmbComboBox);
        } else {
            auto *firms = windowOpenedBy<DlgSelf>(main.get(), "actSelf");
            QVERIFY(firms && activate(firms) && deferredStartDone(firms->panel));
            firms->panel->cmbList->setCurrentIndex(0);
            check(firms, firms->panel->pnlContracts->cmbHouse);
        }
    }

    DlgTenants *openOwners()
    {
        main = std::make_unique<MainWindow>(MainWindow::DockPanelMakers {});
        auto *window = windowOpenedBy<DlgTenants>(main.get(), "actTenants");
        if (!window || !activate(window) || !deferredStartDone(window->panel))
            return nullptr;
        return window;
    }

    // Chooses the house and the premises by their codes and the owner by his line, as the
    // window then stands with the focus in the owner box.
    static void choose(PanelTenants *panel, const QString &premises, const QString &person)
    {
        choosePremises(panel, QStringLiteral("1"), premises);
        if (!person.isEmpty())
            panel->cmbPersonCode->select(person);
        panel->cmbPersonCode->setFocus();
    }

    // Types text over the owner box's text and leaves the box by Tab.
    void typeOwner(PanelTenants *panel, const QString &text)
    {
        panel->cmbPersonCode->lineEdit()->selectAll();
        typeText(panel->cmbPersonCode->lineEdit(), text);
        QVERIFY(keys->click(Qt::Key_Tab));
        QTRY_VERIFY(!holdsFocus(panel->cmbPersonCode));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        keys = std::make_unique<XKeys>();
        QVERIFY(keys->ready());
    }

    // The firms' addresses and the address dialog read the address classifier.
    void init() { TestDb::createFias(FiasFixture::sql()); }

    void cleanup()
    {
        const bool clean = topLevelWindows<QErrDialog>().isEmpty();
        main.reset();
        deleteTopLevelWidgets();
        processPostedEvents();
        TestDb::drop(QStringLiteral("FIAS_BASE"));
        QVERIFY2(clean, "a database error was reported");
    }

    // Flat 10 has two owners and flat 2 has one entered: the owner list opened and closed by Esc
    // leaves flat 10 in the form, with the owner it showed, and no other premises is proposed.
    void escapeInTheOwnersWindowClosesTheListAlone_data()
    {
        QTest::addColumn<QString>("person");
        QTest::newRow("no owner chosen") << QString();
        QTest::newRow("an owner chosen") << "5";
    }

    void escapeInTheOwnersWindowClosesTheListAlone()
    {
        QFETCH(QString, person);
        createDatabase(ownersInsert() + "(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 1, 1, 0, 0);");
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        choose(panel, QStringLiteral("102"), person);
        const QStringList before = formShown(window);
        QVERIFY(openByArrow(panel->cmbPersonCode));
        QVERIFY(keys->click(Qt::Key_Escape));
        QTRY_VERIFY(!panel->cmbPersonCode->view()->window()->isVisible());
        QCOMPARE(formShown(window), before);
        QCOMPARE(panel->cmbAccountCode->currentCode(), QStringLiteral("102"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), person);
        QVERIFY(holdsFocus(panel->cmbPersonCode));

        // The name typed next chooses the owner of flat 10 it names, without his birth date.
        typeOwner(panel, QStringLiteral("Сидорова Мария"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("5"));
        QCOMPARE(panel->cmbPersonCode->currentText(),
                 QStringLiteral("Сидорова Мария (01.01.1962)"));
        fillOwner(panel, "1", "2", "50", "01.02.2020");
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::No);
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList {});
        QCOMPARE(rows("SELECT owner_key, person_code, account_code FROM vt_owners ORDER BY 1"),
                 (QStringList { "1|1|101", "2|5|102" }));
        QCOMPARE(rows("SELECT person_code, person_name FROM persons WHERE person_code IN (1, 4, "
                      "5, 7) ORDER BY 1"),
                 (QStringList { "1|Петров Пётр Ильич", "4|Сидоров Иван", "5|Сидорова Мария",
                                "7|Орлов Глеб" }));
    }

    // A name of no person of the premises typed over the owner shown renames him alone, and the
    // question says whom, where and to what.
    void aTypedNameRenamesTheOwnerShown_data()
    {
        QTest::addColumn<QString>("premises");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        const QString newName = QStringLiteral("Кириллова Ольга Ивановна");
        QTest::newRow("a flat, kept") << "102"
                                      << "4"
                                      << "Переименовать собственника «Сидоров Иван» (кв. 10) в "
                                         "«Кириллова Ольга Ивановна»?"
                                      << int(QDialogButtonBox::No) << "Сидоров Иван";
        QTest::newRow("a room, renamed")
            << "201"
            << "21"
            << "Переименовать собственника «Белов Андрей» (кв. 5, комн. 1) в «Кириллова Ольга "
               "Ивановна»?"
            << int(QDialogButtonBox::Yes) << newName;
        QTest::newRow("the whole house, renamed")
            << "202"
            << "22"
            << "Переименовать собственника «Зайцев Борис» (г. Энск, ул. Лесная, д. 3) в "
               "«Кириллова Ольга Ивановна»?"
            << int(QDialogButtonBox::Yes) << newName;
    }

    void aTypedNameRenamesTheOwnerShown()
    {
        QFETCH(QString, premises);
        QFETCH(QString, person);
        QFETCH(QString, question);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        createDatabase();
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        panel->cmbHouseCode->select(premises.startsWith(QLatin1Char('2')) ? QStringLiteral("2")
                                                                          : QStringLiteral("1"));
        panel->cmbAccountCode->select(premises);
        panel->cmbPersonCode->select(person);
        panel->cmbPersonCode->setFocus();
        QVERIFY(openByArrow(panel->cmbPersonCode));
        QVERIFY(keys->click(Qt::Key_Escape));
        QTRY_VERIFY(!panel->cmbPersonCode->view()->window()->isVisible());
        typeOwner(panel, QStringLiteral("Кириллова Ольга Ивановна"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), person);
        fillOwner(panel, "1", "1", panel->edArea->numberText(), "01.02.2020");
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::StandardButton(answer));
        dialogs.answerNext(QDialogButtonBox::No);
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.seen.value(0).title, QStringLiteral("Изменение ФИО"));
        QCOMPARE(dialogs.seen.value(0).text, question);
        QCOMPARE(rows("SELECT person_name FROM persons WHERE person_code = " + person),
                 QStringList { stored });
        // No other person is renamed.
        QCOMPARE(rows("SELECT count(*) FROM persons WHERE person_name = 'Кириллова Ольга "
                      "Ивановна'"),
                 QStringList { stored == "Сидоров Иван" ? "0" : "1" });
    }

    // The keys that close a list choose or keep its row and do nothing more: the focus stays in
    // the box, and the form is the chosen owner's.
    void aKeyThatClosesTheListOnlyClosesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "8";
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << "4";
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << "4";
    }

    void aKeyThatClosesTheListOnlyClosesIt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, chosen);
        createDatabase();
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        choose(panel, QStringLiteral("102"), QStringLiteral("4"));
        QVERIFY(openByArrow(panel->cmbPersonCode));
        QVERIFY(keys->click(Qt::Key_Down));
        QVERIFY(keys->click(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
        QTRY_VERIFY(!panel->cmbPersonCode->view()->window()->isVisible());
        QCOMPARE(panel->cmbAccountCode->currentCode(), QStringLiteral("102"));
        QCOMPARE(panel->cmbPersonCode->currentCode(), chosen);
        QVERIFY(holdsFocus(panel->cmbPersonCode));
    }

    // A person's name put in whole, without the birth date the list shows after it, chooses him
    // however the box is left; of namesakes the upper is taken and the box shows which. Typed by
    // keys, the box completes the name to the line it begins, and Enter takes that line in the
    // box; pasted, nothing completes it.
    void aPlainNameChoosesItsPerson_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("leaving");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        const QList<QPair<const char *, int>> leavings { { "Tab", Qt::Key_Tab },
                                                         { "Enter", Qt::Key_Return },
                                                         { "click", 0 } };
        for (const bool pasted : { true, false }) {
            const char *how = pasted ? "pasted" : "typed";
            for (const auto &leaving : leavings) {
                QTest::addRow("unique, %s, %s", how, leaving.first)
                    << pasted << "Сидорова Мария" << leaving.second << "5"
                    << "Сидорова Мария (01.01.1962)";
                QTest::addRow("namesake, %s, %s", how, leaving.first)
                    << pasted << "Сидоров Иван" << leaving.second << "4"
                    << "Сидоров Иван (01.01.1960)";
            }
        }
    }

    void aPlainNameChoosesItsPerson()
    {
        QFETCH(bool, pasted);
        QFETCH(QString, name);
        QFETCH(int, leaving);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        // The son of flat 10 bears his father's name.
        createDatabase("INSERT INTO persons (person_code, person_name, birth_date, death_date, "
                       "account_code, ownership_code, relationship, by_registration) VALUES (9, "
                       "'Сидоров Иван', '1990-01-01', NULL, 102, NULL, 'сын', 1);");
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        choose(panel, QStringLiteral("102"), QString());
        if (pasted) {
            QApplication::clipboard()->setText(name);
            panel->cmbPersonCode->lineEdit()->paste();
            QCOMPARE(panel->cmbPersonCode->currentText(), name);
        } else {
            typeText(panel->cmbPersonCode->lineEdit(), name);
        }
        if (leaving == 0)
            QTest::mouseClick(panel->edDocument->viewport(), Qt::LeftButton);
        else
            QVERIFY(keys->click(Qt::Key(leaving)));
        if (pasted || leaving != Qt::Key_Return)
            QTRY_VERIFY(!holdsFocus(panel->cmbPersonCode));
        QTRY_COMPARE(panel->cmbPersonCode->currentCode(), chosen);
        QCOMPARE(panel->cmbPersonCode->currentText(), shown);
        fillOwner(panel, "1", "2", "50", "01.02.2020");
        DialogWatcher dialogs;
        dialogs.answerNext(QDialogButtonBox::No);
        panel->pbOk->click();
        dialogs.poll();
        QCOMPARE(dialogs.titles(), QStringList {});
        QCOMPARE(rows("SELECT person_code, account_code FROM vt_owners"),
                 QStringList { chosen + "|102" });
    }

    // The owner shown keeps his row when his name is put in without his birth date, though an
    // upper namesake bears it too.
    void theShownNamesakeKeepsHisRow()
    {
        createDatabase("INSERT INTO persons (person_code, person_name, birth_date, death_date, "
                       "account_code, ownership_code, relationship, by_registration) VALUES (9, "
                       "'Сидоров Иван', '1990-01-01', NULL, 102, NULL, 'сын', 1);");
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        choose(panel, QStringLiteral("102"), QStringLiteral("9"));
        panel->cmbPersonCode->lineEdit()->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Сидоров Иван"));
        panel->cmbPersonCode->lineEdit()->paste();
        QVERIFY(keys->click(Qt::Key_Tab));
        QTRY_VERIFY(!holdsFocus(panel->cmbPersonCode));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("9"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Сидоров Иван (01.01.1990)"));
    }

    // A name pasted as people write it, with other blanks, letter case or "е" for "ё", chooses
    // the person it names over the owner shown; the shown owner's own name so written is a
    // correction of his name.
    void aLooselyWrittenNameChoosesItsPerson_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        const QString maria = QStringLiteral("Сидорова Мария (01.01.1962)");
        const QString petr = QStringLiteral("Сидоров Пётр (01.01.1985)");
        QTest::newRow("е for ё") << QString() << "Сидоров Петр"
                                 << "8" << petr;
        QTest::newRow("е for ё, over another") << "4"
                                               << "Сидоров Петр"
                                               << "8" << petr;
        QTest::newRow("capitals") << "4"
                                  << "СИДОРОВ ПЁТР"
                                  << "8" << petr;
        QTest::newRow("small letters") << QString() << "сидорова мария"
                                       << "5" << maria;
        QTest::newRow("small letters, over another") << "4"
                                                     << "сидорова мария"
                                                     << "5" << maria;
        QTest::newRow("two blanks") << "4"
                                    << "Сидорова  Мария"
                                    << "5" << maria;
        QTest::newRow("outer blanks") << "4"
                                      << " Сидорова Мария "
                                      << "5" << maria;
        QTest::newRow("whole line, small letters") << "4"
                                                   << "сидорова мария (01.01.1962)"
                                                   << "5" << maria;
        QTest::newRow("the shown owner's name corrected") << "8"
                                                          << "Сидоров Петр"
                                                          << "8"
                                                          << "Сидоров Петр";
    }

    void aLooselyWrittenNameChoosesItsPerson()
    {
        QFETCH(QString, person);
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        createDatabase();
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        choose(panel, QStringLiteral("102"), person);
        panel->cmbPersonCode->lineEdit()->selectAll();
        QApplication::clipboard()->setText(name);
        panel->cmbPersonCode->lineEdit()->paste();
        QVERIFY(keys->click(Qt::Key_Tab));
        QTRY_VERIFY(!holdsFocus(panel->cmbPersonCode));
        QCOMPARE(panel->cmbPersonCode->currentCode(), chosen);
        QCOMPARE(panel->cmbPersonCode->currentText(), shown);
    }

    // A name put in over the owner shown that another person bears exactly chooses that person:
    // it is no spelling of the shown owner's own name.
    void anExactNameComesBeforeACorrection()
    {
        createDatabase("INSERT INTO persons (person_code, person_name, birth_date, death_date, "
                       "account_code, ownership_code, relationship, by_registration) VALUES (9, "
                       "'Сидоров Петр', '1999-01-01', NULL, 102, NULL, 'внук', 1);");
        DlgTenants *window = openOwners();
        QVERIFY(window);
        PanelTenants *panel = window->panel;
        choose(panel, QStringLiteral("102"), QStringLiteral("8"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Сидоров Пётр (01.01.1985)"));
        panel->cmbPersonCode->lineEdit()->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Сидоров Петр"));
        panel->cmbPersonCode->lineEdit()->paste();
        QVERIFY(keys->click(Qt::Key_Tab));
        QTRY_VERIFY(!holdsFocus(panel->cmbPersonCode));
        QCOMPARE(panel->cmbPersonCode->currentCode(), QStringLiteral("9"));
        QCOMPARE(panel->cmbPersonCode->currentText(), QStringLiteral("Сидоров Петр (01.01.1999)"));
    }

    // The dock opened from the menu takes the keys, though the meetings' dock behind it starts
    // later or has started before.
    void theDockInFrontTakesTheKeys_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("opened before the meetings start") << false;
        QTest::newRow("opened after the meetings started") << true;
    }

    void theDockInFrontTakesTheKeys()
    {
        QFETCH(bool, shownFirst);
        TestDb::createMain(QString(), true);
        main = std::make_unique<MainWindow>();
        auto *meetings = main->findChildren<QDockWidget *>().value(0)->widget();
        main->show();
        if (shownFirst)
            QVERIFY(activate(main.get()) && deferredStartDone(meetings));
        QAction *entry = main->findChild<QAction *>(QStringLiteral("actSumOwners"));
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(activate(main.get()));
        QWidget *summary = nullptr;
        for (QDockWidget *dock : main->findChildren<QDockWidget *>()) {
            QVERIFY(deferredStartDone(dock->widget()));
            if (dock->widget()->inherits("PanelSumOwners"))
                summary = dock->widget();
        }
        QVERIFY(summary);
        QTRY_VERIFY(holdsFocus(summary));
    }

    // Every window that filters its children's keys, each list of it that has rows.
    void everyWindowKeepsItsFormWhenAListCloses_data() { everyWindow(); }

    void everyWindowKeepsItsFormWhenAListCloses()
    {
        QFETCH(QString, window);
        forEachForm(window, [this](QWidget *form, const QComboBox *mark) {
            everyListClosesAlone(form, mark);
        });
    }

    // Every window with a lookup box, each box of it that completes a typed beginning inline:
    // Esc over the completion drops it alone, the form keeping what it showed.
    void everyWindowKeepsItsFormWhenACompletionIsDropped_data() { everyWindow(); }

    void everyWindowKeepsItsFormWhenACompletionIsDropped()
    {
        QFETCH(QString, window);
        forEachForm(window,
                    [this](QWidget *form, const QComboBox *) { everyCompletionDropsAlone(form); });
    }

    // The name and the document typed into invited persons outlive the Esc that drops the owner
    // box's completion; the next Esc clears the form, as it does wherever no completion shows.
    void aSecondEscapeClearsTheForm()
    {
        TestDb::createMain(QString(), true);
        main = std::make_unique<MainWindow>(MainWindow::DockPanelMakers {});
        auto *inviteds = windowOpenedBy<DlgInviteds>(main.get(), "actInviteds");
        QVERIFY(inviteds && activate(inviteds) && deferredStartDone(inviteds->panel));
        PanelInviteds *panel = inviteds->panel;
        panel->edInvitedName->setFocus();
        typeText(panel->edInvitedName, QStringLiteral("Орлова Вера"));
        panel->edDocument->setFocus();
        typeText(panel->edDocument, QStringLiteral("Доверенность № 7"));
        QComboBox *owner = panel->cmbOwner->cmbComboBox;
        QVERIFY(owner->count() > 0);
        const QString typed = owner->itemText(0).left(1);
        owner->setFocus();
        typeText(owner->lineEdit(), typed);
        QVERIFY(!owner->lineEdit()->selectedText().isEmpty());
        QVERIFY(keys->click(Qt::Key_Escape));
        QCOMPARE(owner->lineEdit()->text(), typed);
        QVERIFY(!owner->lineEdit()->hasSelectedText());
        QCOMPARE(panel->edInvitedName->text(), QStringLiteral("Орлова Вера"));
        QCOMPARE(panel->edDocument->toPlainText(), QStringLiteral("Доверенность № 7"));
        QVERIFY(holdsFocus(owner));
        QVERIFY(keys->click(Qt::Key_Escape));
        QCOMPARE(panel->edInvitedName->text(), QString());
        QCOMPARE(panel->edDocument->toPlainText(), QString());
    }
};

QTEST_MAIN(TestOpenListKeys)
#include "tst_openlistkeys.moc"
