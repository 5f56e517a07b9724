#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "application.h"
#include "dlgownervoiting.h"
#include "dlgself.h"
#include "dlgtenants.h"
#include "frmsumowners.h"
#include "mainwindow.h"
#include "panelcontracts.h"
#include "panelmeetinghead.h"
#include "panelmeetinglines.h"
#include "panelmeetingparticipants.h"
#include "panelmeetings.h"
#include "panelownervoiting.h"
#include "panelprotocollines.h"
#include "panelself.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "qmodmainwindow.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>

// The windows on the demo data as a user sees them on a 1280x800 and a 1600x900 screen: every
// header caption whole, the columns a user works with in view without scrolling, no widget
// past the window's right edge, no label or button cut. With VT_LAYOUT_SHOTS naming a folder,
// each window is also saved there as a picture to look at; VT_SCHEME names another colour scheme
// than the grey one to look at.
class TestWindowLayout : public QObject
{
    Q_OBJECT

private:
    MainWindow *window = nullptr;
    PanelMeetings *hub = nullptr;

    static QString caption(const QTableView *table, int column)
    {
        return table->model()->headerData(column, Qt::Horizontal).toString();
    }

    // The shown columns whose captions the header cuts.
    static QStringList cutCaptions(const QTableView *table, const QList<int> &columns,
                                   const QList<int> &arrowless)
    {
        QStringList cut;
        const QHeaderView *header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) || !(columns.isEmpty() || columns.contains(column)))
                continue;
            const int needed
                = headerCaptionWidth(header, caption(table, column), !arrowless.contains(column));
            if (header->sectionSize(column) < needed)
                cut << QStringLiteral("%1 (%2 < %3)")
                           .arg(caption(table, column))
                           .arg(header->sectionSize(column))
                           .arg(needed);
        }
        return cut;
    }

    // The columns not wholly inside the table's viewport as it is shown, unscrolled.
    static QStringList columnsOutOfView(const QTableView *table, const QList<int> &columns)
    {
        QStringList out;
        if (table->horizontalScrollBar()->value() != 0)
            out << QStringLiteral("scrolled");
        for (const int column : columns) {
            const int left = table->columnViewportPosition(column);
            if (table->isColumnHidden(column) || left < 0
                || left + table->columnWidth(column) > table->viewport()->width())
                out << QStringLiteral("%1 \"%2\" (%3 + %4 > %5)")
                           .arg(column)
                           .arg(caption(table, column))
                           .arg(left)
                           .arg(table->columnWidth(column))
                           .arg(table->viewport()->width());
        }
        return out;
    }

    static bool insideScrollArea(const QWidget *widget, const QWidget *top)
    {
        for (const QWidget *up = widget->parentWidget(); up && up != top; up = up->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(up))
                return true;
        }
        return false;
    }

    // The shown widgets of a window that reach past its right edge.
    static QStringList widgetsPastRightEdge(QWidget *top)
    {
        QStringList past;
        const QList<QWidget *> widgets = top->findChildren<QWidget *>();
        for (const QWidget *widget : widgets) {
            if (!widget->isVisible() || widget->isWindow() || insideScrollArea(widget, top))
                continue;
            const int right = widget->mapTo(top, QPoint(widget->width(), 0)).x();
            if (right > top->width())
                past << QStringLiteral("%1 %2 (%3 > %4)")
                            .arg(QLatin1String(widget->metaObject()->className()),
                                 widget->objectName())
                            .arg(right)
                            .arg(top->width());
        }
        return past;
    }

    // The shown labels and buttons of a window that the layout gives less than their text needs.
    static QStringList squeezedWidgets(QWidget *top)
    {
        QStringList squeezed;
        const QList<QWidget *> widgets = top->findChildren<QWidget *>();
        for (const QWidget *widget : widgets) {
            const auto *label = qobject_cast<const QLabel *>(widget);
            const bool textWidget = (label && !label->wordWrap() && label->pixmap() == nullptr)
                || qobject_cast<const QAbstractButton *>(widget);
            if (textWidget && widget->isVisible() && !widget->inherits("QDockWidgetTitleButton")
                && !insideScrollArea(widget, top)
                && widget->width() < widget->minimumSizeHint().width())
                squeezed << QStringLiteral("%1 %2 (%3 < %4)")
                                .arg(QLatin1String(widget->metaObject()->className()),
                                     widget->objectName())
                                .arg(widget->width())
                                .arg(widget->minimumSizeHint().width());
        }
        return squeezed;
    }

    // The entries of a combo that its closed box cuts.
    static QStringList cutEntries(const QComboBox *combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int room = combo->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, combo)
                             .width();
        QStringList cut;
        for (int index = 0; index < combo->count(); ++index) {
            const int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(index));
            if (needed > room)
                cut << QStringLiteral("%1 (%2 > %3)")
                           .arg(combo->itemText(index))
                           .arg(needed)
                           .arg(room);
        }
        return cut;
    }

    static void shoot(QWidget *widget, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VT_LAYOUT_SHOTS");
        if (folder.isEmpty())
            return;
        QFETCH(QSize, screen);
        QDir().mkpath(folder);
        widget->grab().save(QStringLiteral("%1/%2x%3-%4.png")
                                .arg(folder)
                                .arg(screen.width())
                                .arg(screen.height())
                                .arg(name));
    }

    void showTab(QWidget *tab)
    {
        hub->tabWidget->setCurrentWidget(tab);
        processPostedEvents();
        QVERIFY(tab->isVisible());
    }

    // Every shown caption whole (or those of captionColumns; those of arrowless columns, which
    // never show the sort arrow, without its room), the work columns in view.
    static void checkTable(const QTableView *table, const QList<int> &workColumns,
                           const QList<int> &captionColumns = {}, const QList<int> &arrowless = {})
    {
        QVERIFY(table->isVisible());
        QStringList cut = cutCaptions(table, captionColumns, arrowless);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        const QStringList out = columnsOutOfView(table, workColumns);
        QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral(", "))));
    }

    // Every entry whole, or only the chosen one where the screen leaves no room for more.
    static void checkCombo(const QComboBox *combo, bool everyEntry)
    {
        QStringList cut = cutEntries(combo);
        if (!everyEntry && !cut.filter(combo->currentText()).isEmpty())
            cut.clear();
        QVERIFY2(
            cut.isEmpty(),
            qPrintable(combo->objectName() + QLatin1String(": ") + cut.join(QStringLiteral(", "))));
    }

    static void checkWindow(QWidget *top)
    {
        const QStringList past = widgetsPastRightEdge(top);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        const QStringList squeezed = squeezedWidgets(top);
        QVERIFY2(squeezed.isEmpty(),
                 qPrintable(top->windowTitle() + ": " + squeezed.join(QStringLiteral("; "))));
    }

    // The column as wide as its cells' texts on one line.
    static void checkCellsWhole(const QTableView *table, int column)
    {
        const int needed = static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(column);
        QVERIFY2(table->columnWidth(column) >= needed,
                 qPrintable(QStringLiteral("\"%1\" %2 < %3")
                                .arg(caption(table, column))
                                .arg(table->columnWidth(column))
                                .arg(needed)));
    }

    // The shown columns reach the table's right edge, but for the room kept for the scroll bar.
    static void checkWidthUsed(const QTableView *table)
    {
        const int unused = table->viewport()->width() - table->horizontalHeader()->length();
        QVERIFY2(unused <= 20, qPrintable(QStringLiteral("%1 px unused").arg(unused)));
    }

    static void checkRowsInView(const QTableView *table, int rows)
    {
        const int needed = rows * table->rowHeight(0);
        QVERIFY2(
            table->viewport()->height() >= needed,
            qPrintable(QStringLiteral("%1 < %2").arg(table->viewport()->height()).arg(needed)));
    }

    // Whether the picture of a check box's indicator shows a tick: marks in its lower middle and
    // upper right, none in its upper left corner, where a cross or a filled box would have them.
    static QString tickLook(const QImage &image, const QRect &indicator)
    {
        const QColor background = TestColours::dominant(image, indicator);
        const auto inked = [&](double left, double top, double right, double bottom) {
            const QRect part(indicator.left() + int(left * indicator.width()),
                             indicator.top() + int(top * indicator.height()),
                             qMax(1, int((right - left) * indicator.width())),
                             qMax(1, int((bottom - top) * indicator.height())));
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    if (TestColours::distance(QColor(image.pixel(x, y)), background) > 200)
                        return true;
                }
            }
            return false;
        };
        QStringList wrong;
        if (!inked(0.3, 0.6, 0.6, 0.9))
            wrong << QStringLiteral("nothing in the lower middle");
        if (!inked(0.6, 0.1, 0.9, 0.4))
            wrong << QStringLiteral("nothing in the upper right");
        if (inked(0.1, 0.1, 0.3, 0.3))
            wrong << QStringLiteral("a mark in the upper left");
        return wrong.join(QStringLiteral(", "));
    }

    // The check box drawn in a cell: what stands out from the cell's background.
    static QRect boxInside(const QImage &image, const QRect &cell)
    {
        const QColor background = TestColours::dominant(image, cell);
        QRect box;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (TestColours::distance(QColor(image.pixel(x, y)), background) > 100)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    // A window of its preferred size as it opens on the screen, no larger than the screen.
    static void fitToScreen(QModMainWindow *top, const QSize &screen)
    {
        top->setFixedSize(qMin(top->preferredWidth, screen.width()),
                          qMin(top->preferredHeight, screen.height() - 30));
        processPostedEvents();
    }

    // On a real display the screen is the one the test runs on; offscreen, the windows get the
    // common sizes on a desktop of the platform's fixed width.
    static bool onRealDisplay()
    {
        return QGuiApplication::platformName() != QLatin1String("offscreen");
    }

    static void addScreens()
    {
        QTest::addColumn<QSize>("screen");
        if (onRealDisplay()) {
            const QSize size = QGuiApplication::primaryScreen()->size();
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())))
                << size;
            return;
        }
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1600x900") << QSize(1600, 900);
    }

private slots:
    void initTestCase()
    {
        // The offscreen platform's own font is a third larger than the desktop's default one.
        if (!onRealDisplay())
            QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    }

    void init()
    {
        TestDb::createMain(QString(), true);
        QVERIFY(applyColorScheme(
            qApp, qEnvironmentVariable("VT_SCHEME", QStringLiteral(":/files/res/starter.qss"))));
        window = new MainWindow;
        hub = window->findChild<PanelMeetings *>();
        QVERIFY(hub);
        QVERIFY(QTest::qWaitFor([&] { return !hub->head->firstClearing; }));
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        deleteTopLevelWidgets();
        qApp->setStyleSheet(QString());
        TestDb::drop(QStringLiteral("VT_BASE"));
    }

    void theHubsTabsShowTheirWork_data() { addScreens(); }
    void theHubsTabsShowTheirWork()
    {
        QFETCH(QSize, screen);
        QVERIFY(showExposed(window, screen));
        hub->head->cmbList->select(QStringLiteral("1"));
        processPostedEvents();

        showTab(hub->head);
        checkTable(hub->head->tblReference, { 2, 3, 4, 5, 6, 7, 8, 9, 10 });
        checkCombo(hub->head->cmbVotingForm, true);
        checkCombo(hub->head->cmbNotification, true);
        checkWindow(window);
        shoot(window, QStringLiteral("0-card"));

        showTab(hub->participants);
        checkTable(hub->participants->tblReference, { 2, 4, 5 });
        QVERIFY(hub->participants->tblReference->columnViewportPosition(3) >= 0);
        checkWindow(window);
        shoot(window, QStringLiteral("1-participants"));

        showTab(hub->lines);
        checkTable(hub->lines->tblReference, { 0, 2 });
        checkCellsWhole(hub->lines->tblReference, 2);
        checkWindow(window);
        shoot(window, QStringLiteral("2-agenda"));

        showTab(hub->ownerVoting);
        hub->ownerVoting->cmbBulletinCode->setCurrentIndex(0);
        QVERIFY(hub->ownerVoting->sumTable->rowCount() > 0);
        checkTable(hub->ownerVoting->sumTable, { 0, 3, 4, 5, 6, 7 });
        checkWindow(window);
        shoot(window, QStringLiteral("3-individual"));

        showTab(hub->voting);
        hub->voting->cmbItem->select(QStringLiteral("1"));
        QVERIFY(hub->voting->sumTable->rowCount() > 0);
        const QList<int> voteColumns { 6, 7, 8, 9, 10, 11 };
        checkTable(hub->voting->sumTable, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, {},
                   voteColumns);
        // The names get what the vote columns, each as wide as its caption, leave.
        for (const int column : voteColumns)
            QVERIFY(hub->voting->sumTable->columnWidth(column)
                    <= headerCaptionWidth(hub->voting->sumTable->horizontalHeader(),
                                          caption(hub->voting->sumTable, column), false));
        checkWindow(window);
        shoot(window, QStringLiteral("4-voting"));

        showTab(hub->protocol);
        QPopTableView *minutes = hub->protocol->tblReference;
        checkTable(minutes, { 0, 2, 3, 4 });
        QVERIFY(minutes->model->rowCount() > 0);
        checkRowsInView(minutes, 8);
        checkWindow(window);
        shoot(window, QStringLiteral("5-protocol"));
    }

    // A ticked box reads as yes under both colour schemes: the participants' owners check and a
    // vote cell.
    void tickedBoxesShowATick_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }
    void tickedBoxesShowATick()
    {
        QFETCH(QString, scheme);
        QVERIFY(applyColorScheme(qApp, scheme));
        QVERIFY(showExposed(window, QSize(1280, 800)));
        hub->head->cmbList->select(QStringLiteral("1"));
        processPostedEvents();

        showTab(hub->participants);
        QCheckBox *owners = hub->participants->cbAll;
        QVERIFY(owners->isChecked());
        QStyleOptionButton box;
        box.initFrom(owners);
        const QRect ownersTick
            = owners->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, owners);
        const QString ownersLook = tickLook(owners->grab().toImage(), ownersTick);
        QVERIFY2(ownersLook.isEmpty(), qPrintable(ownersLook));

        showTab(hub->voting);
        hub->voting->cmbItem->select(QStringLiteral("1"));
        QSumTableWidget *votes = hub->voting->sumTable;
        QCOMPARE(votes->item(0, 6)->checkState(), Qt::Checked);
        const QImage grid = votes->viewport()->grab().toImage();
        const QRect cell = votes->visualItemRect(votes->item(0, 6)).adjusted(1, 1, -2, -2);
        const QString voteLook = tickLook(grid, boxInside(grid, cell));
        QVERIFY2(voteLook.isEmpty(), qPrintable(voteLook));
    }

    void theRegisterAndTheWindowsShowTheirWork_data() { addScreens(); }
    void theRegisterAndTheWindowsShowTheirWork()
    {
        QFETCH(QSize, screen);
        QVERIFY(showExposed(window, screen));

        window->findChild<QAction *>(QStringLiteral("actSumOwners"))->trigger();
        processPostedEvents();
        auto *owners = window->findChild<PanelSumOwners *>();
        QVERIFY(owners);
        QCOMPARE(owners->sumTable->rowCount(), 0);
        checkTable(owners->sumTable, {});
        owners->cmbHouseCode->select(QStringLiteral("1"));
        owners->loadRows();
        QVERIFY(owners->sumTable->rowCount() > 0);
        checkTable(owners->sumTable, { 0, 1, 2, 3, 4, 6 });
        // A wide screen has the room for each document on one line.
        if (screen.width() >= 1600)
            checkCellsWhole(owners->sumTable, PanelSumOwners::ColumnDocument);
        checkWidthUsed(owners->sumTable);
        checkWindow(window);
        shoot(window, QStringLiteral("6-register"));

        auto *tenants = windowOpenedBy<DlgTenants>(window, "actTenants");
        QVERIFY(tenants);
        fitToScreen(tenants, screen);
        QTRY_VERIFY(tenants->panel->cmbList->count() > 0);
        tenants->panel->cmbHouseCode->select(QStringLiteral("1"));
        processPostedEvents();
        checkTable(tenants->panel->tblReference, { 2, 3, 4, 5 }, { 2, 3, 4, 5 });
        checkWindow(tenants);
        shoot(tenants, QStringLiteral("7-owners"));
        tenants->close();

        auto *firms = windowOpenedBy<DlgSelf>(window, "actSelf");
        QVERIFY(firms);
        fitToScreen(firms, screen);
        QTRY_VERIFY(firms->panel->cmbList->count() > 0);
        firms->panel->cmbList->setCurrentIndex(0);
        processPostedEvents();
        checkCombo(firms->panel->cmbType, true);
        checkWindow(firms);
        const QPopTableView *contracts = firms->panel->pnlContracts->tblReference;
        QVERIFY2(contracts->viewport()->height() >= 3 * contracts->rowHeight,
                 qPrintable(QStringLiteral("%1 < 3 x %2")
                                .arg(contracts->viewport()->height())
                                .arg(contracts->rowHeight)));
        shoot(firms, QStringLiteral("9-firms"));
        firms->close();

        const QString participant = selectText(QStringLiteral(
            "SELECT min(participant_key) FROM vt_meeting_participants WHERE meeting_key = 1 "
            "AND participant_type = 30012"));
        auto *ballot = new DlgOwnerVoiting(window, QStringLiteral("1"), participant);
        ballot->show();
        fitToScreen(ballot, screen);
        QVERIFY(QTest::qWaitForWindowExposed(ballot));
        processPostedEvents();
        QVERIFY(ballot->panel->sumTable->rowCount() > 0);
        checkTable(ballot->panel->sumTable, { 0, 3, 4, 5, 6, 7 });
        checkWindow(ballot);
        shoot(ballot, QStringLiteral("8-ballot"));
        ballot->close();
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
