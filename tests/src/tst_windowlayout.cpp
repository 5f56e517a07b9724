#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "application.h"
#include "dlgapps.h"
#include "dlgcalendar.h"
#include "dlginviteds.h"
#include "dlgownervoiting.h"
#include "dlgself.h"
#include "dlgtenants.h"
#include "frmsumowners.h"
#include "inputsarea.h"
#include "mainwindow.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "middleelidedtext.h"
#include "panelcalendar.h"
#include "panelcontracts.h"
#include "panelinviteds.h"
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
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdivider.h"
#include "qfiasaddresslineedit.h"
#include "qfrozencolumnsview.h"
#include "qmodmainwindow.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QtTest>

#include <functional>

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

    // Whether a push button or a check box leaves its text less room than the text needs, with
    // the room and the need; other buttons by their minimum size.
    static bool buttonTextCut(const QAbstractButton *button, int *room, int *needed)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (!qobject_cast<const QPushButton *>(button)) {
            *room = button->width();
            *needed = button->minimumSizeHint().width();
            return *room < *needed;
        }
        *room = button->style()->subElementRect(contents, &option, button).width();
        *needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        if (!button->icon().isNull())
            *needed += button->iconSize().width() + 4;
        return *room < *needed;
    }

    // The shown labels and buttons of a window that the layout gives less than their text needs.
    static QStringList squeezedWidgets(QWidget *top)
    {
        QStringList squeezed;
        const QList<QWidget *> widgets = top->findChildren<QWidget *>();
        for (const QWidget *widget : widgets) {
            const auto *label = qobject_cast<const QLabel *>(widget);
            const auto *button = qobject_cast<const QAbstractButton *>(widget);
            if (!(label && !label->wordWrap() && label->pixmap(Qt::ReturnByValue).isNull())
                && !button)
                continue;
            if (!widget->isVisible() || widget->inherits("QDockWidgetTitleButton")
                || insideScrollArea(widget, top))
                continue;
            int room = widget->width();
            int needed = widget->minimumSizeHint().width();
            if (button ? buttonTextCut(button, &room, &needed) : room < needed)
                squeezed << QStringLiteral("%1 %2 \"%3\" (%4 < %5)")
                                .arg(QLatin1String(widget->metaObject()->className()),
                                     widget->objectName(), button ? button->text() : label->text())
                                .arg(room)
                                .arg(needed);
        }
        return squeezed;
    }

    // The line fields whose text does not show whole.
    static QStringList cutFields(const QList<QLineEdit *> &fields)
    {
        QStringList cut;
        for (const QLineEdit *field : fields) {
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->hasFrame()
                ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                : 0;
            // The field keeps two pixels of its own on either side of the text.
            const int room = field->style()
                                 ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                 .width()
                - field->textMargins().left() - field->textMargins().right() - 4;
            const int needed = field->fontMetrics().horizontalAdvance(field->text());
            if (needed > room)
                cut << QStringLiteral("%1 (%2 > %3)").arg(field->text()).arg(needed).arg(room);
        }
        return cut;
    }

    // The chosen entry of a combo, when its closed box cuts it.
    static QStringList cutCurrentEntry(const QComboBox *combo)
    {
        return cutEntries(combo).filter(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(combo->currentText()) + " \\("));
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

    // The main window as the program builds it, its meetings hub filled.
    bool openMainWindow()
    {
        window = new MainWindow;
        hub = window->findChild<PanelMeetings *>();
        return hub && deferredStartDone(hub);
    }

    void showTab(QWidget *tab)
    {
        hub->tabWidget->setCurrentWidget(tab);
        processPostedEvents();
        QVERIFY(tab->isVisible());
    }

    // The main window on a screen of that size, demo meeting 1 chosen, at one of its tabs.
    bool showMeetingTab(const QSize &screen, QWidget *tab)
    {
        if (!showExposed(window, screen))
            return false;
        hub->head->cmbList->select(QStringLiteral("1"));
        processPostedEvents();
        showTab(tab);
        return tab->isVisible();
    }

    // The application's font in that many points (the platform's own at none) until the guard
    // goes.
    static auto fontInPoints(int points)
    {
        const QFont font = QApplication::font();
        if (points > 0)
            QApplication::setFont(QFont(QStringLiteral("Sans Serif"), points));
        return qScopeGuard([font] { QApplication::setFont(font); });
    }

    // Rows of the widths a main window is narrowed to, 1 for the least it takes: offscreen at
    // 96 dpi on a 1280x800 screen and at 120 dpi on a 1600x900 one, the least also at 120 dpi on
    // a 1024x768 one; on a real display at its own size and dpi.
    static void addNarrowWindows(const QList<int> &widths)
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        for (const int width : widths) {
            const QString name = width == 1 ? QStringLiteral("least") : QString::number(width);
            if (onRealDisplay()) {
                QTest::newRow(qPrintable(name))
                    << QGuiApplication::primaryScreen()->size() << width << 0;
                continue;
            }
            QTest::newRow(qPrintable(name + QStringLiteral(" 96 dpi")))
                << QSize(1280, 800) << width << 9;
            QTest::newRow(qPrintable(name + QStringLiteral(" 120 dpi")))
                << QSize(1600, 900) << width << 11;
            // The least width is the most a card scrolls by, the more on a lower screen.
            if (width == 1)
                QTest::newRow("least 1024x768 120 dpi") << QSize(1024, 768) << width << 11;
        }
    }

    // Rows of the screen the windows are laid out for, 1024x768: offscreen at 96 and at 120 dpi;
    // on a real display in its own font.
    static void addDesignScreens()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("points");
        const QSize design(1024, 768);
        if (onRealDisplay()) {
            QTest::newRow("1024x768") << design << 0;
            return;
        }
        QTest::newRow("1024x768 96 dpi") << design << 9;
        QTest::newRow("1024x768 120 dpi") << design << 11;
    }

    // The main window opened anew, so built in the application's font as the program starts at
    // that dpi, on demo meeting 1's card and narrowed from the screen's width, at its height.
    bool openNarrowed(const QSize &screen, int width)
    {
        delete window;
        if (!openMainWindow() || !showMeetingTab(screen, hub->head))
            return false;
        window->resize(width, window->height());
        processPostedEvents();
        return true;
    }

    // The longest record of a lookup box chosen.
    static void chooseLongest(QComboBox *list)
    {
        int longest = 0;
        for (int row = 1; row < list->count(); ++row) {
            if (list->itemText(row).size() > list->itemText(longest).size())
                longest = row;
        }
        list->setCurrentIndex(longest);
        processPostedEvents();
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
        const QStringList cut = everyEntry ? cutEntries(combo) : cutCurrentEntry(combo);
        QVERIFY2(
            cut.isEmpty(),
            qPrintable(combo->objectName() + QLatin1String(": ") + cut.join(QStringLiteral(", "))));
    }

    // A text field's value whole, or, where the field lacks the room, its two ends of more than
    // leastEnd characters each with the middle left out and the whole value in the tooltip.
    static void checkBothEnds(const QLineEdit *line, int leastEnd = 10)
    {
        const QString text = line->text();
        QVERIFY(!text.isEmpty());
        const auto *elided = line->findChild<MiddleElidedText *>();
        QVERIFY2(elided, qPrintable(line->objectName()));
        const QString shown = elided->shownText();
        if (shown == text) {
            QVERIFY(line->toolTip().isEmpty());
            QVERIFY2(line->fontMetrics().horizontalAdvance(text) <= line->width(),
                     qPrintable(text));
            return;
        }
        QCOMPARE(line->toolTip(), text);
        const QStringList ends = shown.split(QChar(0x2026));
        QCOMPARE(ends.size(), 2);
        QVERIFY2(ends.first().size() > leastEnd && text.startsWith(ends.first())
                     && ends.last().size() > leastEnd && text.endsWith(ends.last()),
                 qPrintable(shown));
        QVERIFY2(line->fontMetrics().horizontalAdvance(shown) <= line->width(), qPrintable(shown));
    }

    // The chosen record whole in its box, or, where the screen lacks the room, its two ends
    // with the middle left out and the whole record in the tooltip.
    static void checkElidedRecord(const QComboBox *combo)
    {
        const QString record = combo->currentText();
        QVERIFY(!record.isEmpty());
        const auto *elided = combo->lineEdit()->findChild<MiddleElidedText *>();
        QVERIFY(elided);
        const QString shown = elided->shownText();
        if (shown == record) {
            QVERIFY(combo->lineEdit()->toolTip().isEmpty());
            checkCombo(combo, false);
            return;
        }
        QCOMPARE(combo->lineEdit()->toolTip(), record);
        const QStringList ends = shown.split(QChar(0x2026));
        QCOMPARE(ends.size(), 2);
        QVERIFY2(ends.first().size() > 10 && record.startsWith(ends.first())
                     && ends.last().size() > 10 && record.endsWith(ends.last()),
                 qPrintable(shown));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        const int room = combo->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, combo)
                             .width();
        QVERIFY2(combo->fontMetrics().horizontalAdvance(shown) <= room,
                 qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(room)));
    }

    static bool laidOutBy(const QLayout *layout, const QWidget *widget)
    {
        for (int index = 0; index < layout->count(); ++index) {
            QLayoutItem *item = layout->itemAt(index);
            if (item->widget() == widget || (item->layout() && laidOutBy(item->layout(), widget)))
                return true;
        }
        return false;
    }

    // The shown widgets of a window that lie over a sibling: a layout squeezed below what its
    // widgets need lays them over each other.
    static QStringList overlappingWidgets(QWidget *top)
    {
        QStringList over;
        // A widget without a name is told by its text.
        const auto name = [](const QWidget *widget) {
            QString text = widget->objectName();
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                text += QStringLiteral(" \"%1\"").arg(label->text());
            else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
                text += QStringLiteral(" \"%1\"").arg(line->text());
            return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()),
                                               text);
        };
        const QList<QWidget *> parents = top->findChildren<QWidget *>() << top;
        for (const QWidget *parent : parents) {
            if (!parent->isVisible() || !parent->layout())
                continue;
            QList<QWidget *> laidOut;
            for (QWidget *child :
                 parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisible() && !child->isWindow() && laidOutBy(parent->layout(), child))
                    laidOut << child;
            }
            for (int first = 0; first < laidOut.size(); ++first) {
                for (int second = first + 1; second < laidOut.size(); ++second) {
                    const QRect shared
                        = laidOut.at(first)->geometry() & laidOut.at(second)->geometry();
                    if (shared.width() > 1 && shared.height() > 1)
                        over << name(laidOut.at(first)) + QStringLiteral(" over ")
                                + name(laidOut.at(second));
                }
            }
        }
        return over;
    }

    static void checkWindow(QWidget *top)
    {
        const QStringList over = overlappingWidgets(top);
        QVERIFY2(over.isEmpty(),
                 qPrintable(top->windowTitle() + ": " + over.join(QStringLiteral("; "))));
        const QStringList past = widgetsPastRightEdge(top);
        QVERIFY2(past.isEmpty(),
                 qPrintable(top->windowTitle() + ": " + past.join(QStringLiteral("; "))));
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

    // Every word of the column's texts whole in its cells: the narrowest a wrapping column
    // may be.
    static void checkWordsWhole(const QTableView *table, int column)
    {
        const QFontMetrics metrics = table->fontMetrics();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QString text = table->model()->index(row, column).data().toString();
            for (const QString &word : text.split(QLatin1Char(' ')))
                QVERIFY2(
                    metrics.horizontalAdvance(word) + 8 <= table->columnWidth(column),
                    qPrintable(
                        QStringLiteral("%1 in %2 px").arg(text).arg(table->columnWidth(column))));
        }
    }

    // Every row as high as its cells' texts, wrapped in their columns, need.
    static void checkRowsWhole(const QTableView *table)
    {
        const auto *view = static_cast<const QAbstractItemView *>(table);
        for (int row = 0; row < table->model()->rowCount(); ++row)
            QVERIFY2(table->rowHeight(row) >= view->sizeHintForRow(row),
                     qPrintable(QStringLiteral("row %1: %2 < %3")
                                    .arg(row)
                                    .arg(table->rowHeight(row))
                                    .arg(view->sizeHintForRow(row))));
    }

    // The shown columns reach the table's right edge, but for the room kept for the scroll bar.
    static void checkWidthUsed(const QTableView *table)
    {
        const int unused = table->viewport()->width() - table->horizontalHeader()->length();
        QVERIFY2(unused <= 20, qPrintable(QStringLiteral("%1 px unused").arg(unused)));
    }

    // Every value of the shown columns whole: on one line, or, in a column that wraps, on the
    // lines its row gives it, no word wider than the column.
    static void checkValuesWhole(const QPopTableView *table)
    {
        const auto *view = static_cast<const QAbstractItemView *>(table);
        const QHeaderView *rows = table->verticalHeader();
        const QFontMetrics metrics = table->fontMetrics();
        for (int column = 0; column < table->model->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            if (!table->wrapColumns.contains(column)) {
                checkCellsWhole(table, column);
                continue;
            }
            for (int row = 0; row < table->model->rowCount(); ++row) {
                const QString text = table->model->index(row, column).data().toString();
                int widestWord = 0;
                for (const QString &word : text.split(QLatin1Char(' ')))
                    widestWord = qMax(widestWord, metrics.horizontalAdvance(word) + 8);
                QVERIFY2(
                    widestWord <= table->columnWidth(column),
                    qPrintable(
                        QStringLiteral("%1 in %2 px").arg(text).arg(table->columnWidth(column))));
                // Past its lines limit a row shows the start, and the cell's tooltip the whole.
                if (metrics.horizontalAdvance(text) + 8 > table->columnWidth(column))
                    QVERIFY2(rows->sectionSize(row)
                                 >= qMin(view->sizeHintForRow(row), table->rowLinesHeight()),
                             qPrintable(QStringLiteral("%1: %2 < %3")
                                            .arg(text)
                                            .arg(rows->sectionSize(row))
                                            .arg(view->sizeHintForRow(row))));
            }
        }
    }

    // The list has the room for that many rows of one line.
    static void checkRowsInView(const QPopTableView *table, int rows)
    {
        const int needed = rows * table->rowHeight;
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

    // A window of the size it takes as it opens on the screen.
    static void fitToScreen(QModMainWindow *top, const QSize &screen)
    {
        top->setFixedSize(top->fittedSize(QSize(screen.width(), screen.height() - 30)));
        processPostedEvents();
    }

    // The list a combo box opens lies on the screen, each entry whole: on one line, or on more
    // where it is wider than the list.
    static void checkPopup(QComboBox *combo)
    {
        combo->showPopup();
        processPostedEvents();
        QAbstractItemView *list = combo->view();
        const QRect area = combo->screen()->availableGeometry();
        const QRect placed = list->window()->geometry();
        // Offscreen the desktop is narrower than the windows tried on it.
        QVERIFY2(!onRealDisplay() || area.contains(placed),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())));
        const QFontMetrics metrics = list->fontMetrics();

        for (int row = 0; row < combo->count(); ++row) {
            const QModelIndex index = combo->model()->index(row, combo->modelColumn());
            const int needed = metrics.horizontalAdvance(combo->itemText(row)) + 8;
            if (needed <= list->viewport()->width())
                continue;
            QVERIFY2(list->visualRect(index).height() >= 2 * metrics.lineSpacing(),
                     qPrintable(combo->itemText(row)));
        }
        combo->hidePopup();
    }

    // A calendar window shows its month's seven columns of days and its title whole.
    static void checkCalendar(QModMainWindow *window, QCalendarWidget *calendar)
    {
        const QString cut = calendarCut(calendar);
        QVERIFY2(cut.isEmpty(), qPrintable(window->windowTitle() + QStringLiteral(": ") + cut));
        QFont bold = window->font();
        bold.setBold(true);
        QVERIFY(window->width()
                >= QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 60);
        checkWindow(window);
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

    // Every caption whole; the totals rows whole under their columns; the names with every word
    // whole, the rows as high as they need, the owner column kept that wide where the screen is too
    // narrow for all columns, the table then scrolling sideways.
    static void checkVoting(QSumTableWidget *votes)
    {
        QVERIFY(votes->rowCount() > 0);
        const QList<int> shown { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
        const QList<int> voteColumns { 6, 7, 8, 9, 10, 11 };
        const QStringList cut = cutCaptions(votes, {}, voteColumns);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        QCOMPARE(votes->totalTable->rowCount(), 2);
        for (int column = 1; column <= 11; ++column)
            checkCellsWhole(votes->totalTable, column);
        const int owners = votes->columnWidth(1);
        checkWordsWhole(votes, 1);
        checkRowsWhole(votes);
        if (votes->horizontalHeader()->length() > votes->viewport()->width()) {
            QCOMPARE(owners, votes->stretchMinimum);
            QVERIFY(votes->horizontalScrollBar()->isVisible());
            const QStringList out = columnsOutOfView(votes, { 0, 1, 2 });
            QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral(", "))));
        } else {
            const QStringList out = columnsOutOfView(votes, shown);
            QVERIFY2(out.isEmpty(), qPrintable(out.join(QStringLiteral(", "))));
        }
    }

    // Whether the cell shows whole in the table's viewport, in the table itself or in a shown view
    // of the same cells laid over it; what is wrong otherwise.
    static QString cellOutOfView(QTableView *table, int row, int column)
    {
        const QModelIndex index = table->model()->index(row, column);
        QTableView *view = table;
        const QList<QTableView *> overlays
            = table->findChildren<QTableView *>(QString(), Qt::FindDirectChildrenOnly);
        for (QTableView *over : overlays) {
            if (over->isVisible() && over->model() == table->model()
                && !over->visualRect(index).isEmpty())
                view = over;
        }
        const QRect rect = view->visualRect(index);
        const QRect cell(view->viewport()->mapTo(table, rect.topLeft()) - table->viewport()->pos(),
                         rect.size());
        const QString text = index.data().toString();
        int needed = 0;
        for (const QString &word : text.split(QLatin1Char(' ')))
            needed = qMax(needed, view->fontMetrics().horizontalAdvance(word) + 8);
        if (cell.left() >= 0 && cell.right() < table->viewport()->width() && cell.width() >= needed)
            return QString();
        return QStringLiteral("\"%1\" at %2 to %3 of %4, %5 px wide of %6")
            .arg(text)
            .arg(cell.left())
            .arg(cell.right())
            .arg(table->viewport()->width())
            .arg(cell.width())
            .arg(needed);
    }

    // Scrolled sideways to the last vote column, where the screen is too narrow for all columns,
    // the rows and the totals still show whose they are: the names and "ИТОГО" whole in view.
    static void checkVotingScrolled(QSumTableWidget *votes)
    {
        // The scroll range follows the widths that the totals gave the columns.
        processPostedEvents();
        QScrollBar *sideways = votes->horizontalScrollBar();
        if (sideways->maximum() == 0)
            return;
        // Wherever the user puts it, the table stops where a column starts right at the frozen
        // edge: no blank band and no column in part beside the frozen columns.
        const auto bandBeside = [votes, sideways](const QString &how) {
            QStringList bands;
            if (sideways->value() == 0)
                return bands;
            for (QTreeTableWidget *table :
                 { static_cast<QTreeTableWidget *>(votes), votes->totalTable }) {
                const QFrozenColumnsView *frozen = table->frozenColumns();
                const int edge
                    = frozen->geometry().right() + 1 - table->viewport()->geometry().left();
                const int beside = table->columnAt(edge);
                if (frozen->width() != frozen->coveredWidth() || beside < 0
                    || table->columnViewportPosition(beside) != edge)
                    bands << QStringLiteral("%1 to %2: the frozen columns to %3 of %4 px, "
                                            "column %5 from %6")
                                 .arg(how)
                                 .arg(sideways->value())
                                 .arg(edge)
                                 .arg(frozen->coveredWidth())
                                 .arg(beside)
                                 .arg(table->columnViewportPosition(beside));
            }
            return bands;
        };
        QStringList bands;
        for (int position = 1; position < sideways->maximum(); position += 7) {
            sideways->setValue(position);
            bands << bandBeside(QStringLiteral("set %1").arg(position));
        }
        // Each step of the arrows goes on one column its way, to either end.
        sideways->setValue(0);
        for (const auto step :
             { QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub }) {
            const int end = step == QAbstractSlider::SliderSingleStepAdd ? sideways->maximum() : 0;
            while (sideways->value() != end) {
                const int before = sideways->value();
                sideways->triggerAction(step);
                QVERIFY2(sideways->value() != before,
                         qPrintable(QStringLiteral("stuck at %1").arg(before)));
                bands << bandBeside(QStringLiteral("step"));
            }
        }
        QVERIFY2(bands.isEmpty(), qPrintable(bands.join(QStringLiteral("; "))));
        sideways->setValue(sideways->maximum());
        processPostedEvents();
        QCOMPARE(votes->totalTable->horizontalScrollBar()->value(), sideways->value());
        const int lastVote = votes->columnViewportPosition(11) + votes->columnWidth(11);
        QVERIFY2(
            lastVote <= votes->viewport()->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(lastVote).arg(votes->viewport()->width())));
        QStringList hidden;
        for (int row = 0; row < votes->rowCount(); ++row)
            hidden << cellOutOfView(votes, row, 1);
        hidden << cellOutOfView(votes->totalTable, 0, 1);
        hidden.removeAll(QString());
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QStringLiteral("; "))));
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
        QVERIFY(openMainWindow());
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        deleteTopLevelWidgets();
        qApp->setStyleSheet(QString());
        TestDb::drop(QStringLiteral("VT_BASE"));
        TestDb::drop(QStringLiteral("FIAS_BASE"));
    }

    void theHubsTabsShowTheirWork_data() { addScreens(); }
    void theHubsTabsShowTheirWork()
    {
        QFETCH(QSize, screen);
        QVERIFY(showMeetingTab(screen, hub->head));
        checkTable(hub->head->tblReference, { 2, 3, 4, 5, 6, 7, 8, 9, 10 });
        // The houses and places are read whole; a number or a time needs no more than a date.
        checkRowsWhole(hub->head->tblReference);
        for (const int column : { 7, 8 })
            checkCellsWhole(hub->head->tblReference, column);
        for (const int column : { 2, 4 })
            QVERIFY(hub->head->tblReference->columnWidth(column)
                    <= hub->head->tblReference->columnWidth(3));
        checkCombo(hub->head->cmbKind, true);
        checkCombo(hub->head->cmbVotingForm, true);
        checkCombo(hub->head->cmbNotification, true);
        // Each date whole also while it has the focus, in a required field's wider border.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        for (QDateLineEditWithCalendar *date :
             { hub->head->edMeetingDate, hub->head->edDecisionDate, hub->head->edProtocolDate }) {
            QVERIFY(!date->dateEdit->text().isEmpty());
            date->dateEdit->setFocus();
            QTRY_VERIFY(date->dateEdit->hasFocus());
            const QStringList cut = cutFields({ date->dateEdit });
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        }
        checkWindow(window);
        shoot(window, QStringLiteral("0-card"));

        QTest::mouseClick(hub->head->edMeetingDate->pbCalendar, Qt::LeftButton);
        DlgCalendar *calendar = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *opened = qobject_cast<DlgCalendar *>(top))
                calendar = opened;
        }
        QVERIFY(calendar);
        QVERIFY(QTest::qWaitForWindowExposed(calendar));
        checkCalendar(calendar, calendar->panel->calendar);
        shoot(calendar, QStringLiteral("0-calendar"));
        calendar->close();
        auto *picker = new DlgCalendarr(window);
        picker->setWindowTitle(QStringLiteral("Дата нового собрания"));
        picker->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        checkCalendar(picker, picker->panel->calendar);
        shoot(picker, QStringLiteral("0-new-meeting-date"));
        picker->close();
        processPostedEvents();

        showTab(hub->participants);
        checkTable(hub->participants->tblReference, { 2, 4, 5 });
        checkValuesWhole(hub->participants->tblReference);
        QVERIFY(hub->participants->tblReference->columnViewportPosition(3) >= 0);
        checkCombo(hub->participants->cmbType, true);
        checkWindow(window);
        shoot(window, QStringLiteral("1-participants"));

        showTab(hub->lines);
        // A wording longer than the screen is wide stays whole in the list of items, which
        // opens on the screen.
        TestDb::exec("UPDATE vt_meeting_items SET item_text = item_text || ' ' || item_text "
                     "WHERE meeting_key = 1 AND item_number = 5");
        hub->lines->populate();
        checkPopup(hub->lines->cmbList);
        checkCombo(hub->lines->cmbPrintKind, true);
        hub->lines->cmbList->setCurrentIndex(0);
        processPostedEvents();
        checkCombo(hub->lines->cmbDecisionType, false);
        checkTable(hub->lines->tblReference, { 0, 2 });
        checkValuesWhole(hub->lines->tblReference);
        checkWindow(window);
        shoot(window, QStringLiteral("2-agenda"));

        showTab(hub->ownerVoting);
        hub->ownerVoting->cmbBulletinCode->setCurrentIndex(0);
        QVERIFY(hub->ownerVoting->sumTable->rowCount() > 0);
        checkTable(hub->ownerVoting->sumTable, { 0, 3, 4, 5, 6, 7 });
        checkWindow(window);
        shoot(window, QStringLiteral("3-individual"));

        showTab(hub->voting);
        // The item whose totals under "За" are the widest of the demo meeting.
        hub->voting->cmbItem->select(QStringLiteral("4"));
        checkVoting(hub->voting->sumTable);
        checkWindow(window);
        shoot(window, QStringLiteral("4-voting"));
        checkVotingScrolled(hub->voting->sumTable);
        shoot(window, QStringLiteral("4-voting-scrolled"));

        showTab(hub->protocol);
        QPopTableView *minutes = hub->protocol->tblReference;
        checkTable(minutes, { 0, 2, 3, 4 });
        checkCombo(hub->protocol->cmbPrintType, true);
        QVERIFY(minutes->model->rowCount() > 0);
        checkRowsInView(minutes, 8);
        checkValuesWhole(minutes);
        checkWindow(window);
        shoot(window, QStringLiteral("5-protocol"));

        auto *appendices = new DlgApps(window, QStringLiteral("1"));
        appendices->show();
        fitToScreen(appendices, screen);
        QVERIFY(QTest::qWaitForWindowExposed(appendices));
        QTRY_VERIFY(appendices->panel->sumTable->rowCount() > 0);
        checkTable(appendices->panel->sumTable, { 0, 2, 3, 4 }, { 0, 2, 3, 4 });
        checkRowsWhole(appendices->panel->sumTable);
        checkWindow(appendices);
        shoot(appendices, QStringLiteral("5-appendices"));
        appendices->close();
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
        QVERIFY(showMeetingTab(QSize(1280, 800), hub->participants));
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

    // Too narrow for every column also where no large font narrows it: the scrolled columns
    // start at the frozen edge here too.
    void theScrolledColumnsStartAtTheFrozenEdge_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
    }
    void theScrolledColumnsStartAtTheFrozenEdge()
    {
        QFETCH(QSize, screen);
        QVERIFY(showMeetingTab(screen, hub->voting));
        hub->voting->cmbItem->select(QStringLiteral("2"));
        processPostedEvents();
        QVERIFY(hub->voting->sumTable->horizontalScrollBar()->maximum() > 0);
        checkVotingScrolled(hub->voting->sumTable);
        shoot(window, QStringLiteral("4-voting-narrow"));
    }

    // Fast clicks down the "Против" column, each where the first row's box stood: every one
    // ticks its owner, neither the table nor a column moves though the result above it grows
    // from one line to several, and every total shows whole, though the sums then take more
    // digits than the area of the house. Also in a narrow restored window.
    void theVotingColumnsStayStillAsTheUserTicks_data()
    {
        addScreens();
        QTest::newRow("restored 640x700") << QSize(640, 700);
    }
    void theVotingColumnsStayStillAsTheUserTicks()
    {
        QFETCH(QSize, screen);
        // The item without a vote yet: the result takes more lines at the first tick.
        TestDb::exec("DELETE FROM vt_votes WHERE item_key = 2");
        QVERIFY(showMeetingTab(screen, hub->voting));
        hub->voting->cmbItem->select(QStringLiteral("2"));
        processPostedEvents();
        QSumTableWidget *votes = hub->voting->sumTable;
        const int against = PanelVoting::FirstVoteColumn + 1;
        votes->scrollTo(votes->model()->index(0, against));
        processPostedEvents();
        const auto columnPlaces = [votes] {
            QStringList places;
            for (int column = 0; column <= PanelVoting::AbsentColumn; ++column)
                places << QStringLiteral("%1: %2+%3")
                              .arg(column)
                              .arg(votes->columnViewportPosition(column))
                              .arg(votes->columnWidth(column));
            return places;
        };
        const QStringList before = columnPlaces();
        QCOMPARE(hub->voting->lblResult->text(), noVotingText());
        const QPoint tableAt = votes->viewport()->mapToGlobal(QPoint());
        const QImage grid = votes->viewport()->grab().toImage();
        const QRect box = boxInside(
            grid, votes->visualItemRect(votes->item(0, against)).adjusted(1, 1, -2, -2));
        QVERIFY(!box.isEmpty());
        const int x = box.right() - 1;
        QStringList lost;
        for (int row = 0, ticks = 0; row < votes->rowCount() && ticks < 16; ++row) {
            // An absent owner takes no vote.
            if (votes->item(row, PanelVoting::AbsentColumn)->checkState() == Qt::Checked)
                continue;
            ++ticks;
            votes->scrollTo(votes->model()->index(row, against));
            const QRect cell = votes->visualItemRect(votes->item(row, against));
            QTest::mouseClick(votes->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
            processPostedEvents();
            if (votes->item(row, against)->checkState() != Qt::Checked)
                lost << QString::number(row + 1);
            const QPoint movedTo = votes->viewport()->mapToGlobal(QPoint());
            QVERIFY2(movedTo == tableAt,
                     qPrintable(QStringLiteral("tick %1 moved the table by %2 px")
                                    .arg(ticks)
                                    .arg(movedTo.y() - tableAt.y())));
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost ticks: ") + lost.join(' ')));
        QVERIFY(hub->voting->lblResult->text().startsWith(QStringLiteral("Голосовали")));
        QCOMPARE(columnPlaces(), before);
        const QString votesTotal = votes->totalTable->item(0, PanelVoting::VotesColumn)->text();
        const QString againstTotal = votes->totalTable->item(0, against)->text();
        QVERIFY2(againstTotal.size() > votesTotal.size(),
                 qPrintable(againstTotal + QStringLiteral(" of ") + votesTotal));
        for (int column = PanelVoting::OwnerColumn; column <= PanelVoting::AbsentColumn; ++column)
            checkCellsWhole(votes->totalTable, column);
        shoot(window, QStringLiteral("4-voting-ticked"));
    }

    // The main window restored from maximised, and the legal texts and the guide, lie on the
    // screen with their frames; each document window at the size it is meant to have, and where
    // the screen has the room, at its place.
    void theWindowsOpenOnTheScreen()
    {
        const QRect area = window->screen()->availableGeometry();
        const QRect room = area.marginsRemoved(QMargins(8, 30, 8, 8));
        QVERIFY2(room.width() >= window->width() && room.height() >= window->height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(window->width())
                                .arg(window->height())
                                .arg(area.width())
                                .arg(area.height())));
        const QList<QPair<const char *, QRect>> documents {
            { "actGK", QRect(100, 100, 1200, 600) },
            { "act937", QRect(50, 50, 1200, 700) },
            { "actHelp", QRect(100, 100, 1200, 600) },
        };
        for (const auto &document : documents) {
            window->findChild<QAction *>(QLatin1String(document.first))->trigger();
            QWidget *opened = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->inherits("QDocumentWindow") && top->isVisible())
                    opened = top;
            }
            QVERIFY(opened);
            const QRect placed = opened->geometry();
            QVERIFY2(room.contains(placed),
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                    .arg(opened->windowTitle())
                                    .arg(placed.x())
                                    .arg(placed.y())
                                    .arg(placed.width())
                                    .arg(placed.height())));
            if (room.width() >= document.second.width()
                && room.height() >= document.second.height())
                QCOMPARE(placed.size(), document.second.size());
            if (room.contains(document.second))
                QCOMPARE(placed, document.second);
            opened->close();
            processPostedEvents();
        }
    }

    // The print window that the panel's print action opens, as it lies over the main window;
    // what is wrong with it.
    static QStringList printWindowFaults(QObject *panel, const QString &name)
    {
        QStringList faults;
        QTimer::singleShot(0, [&faults, name] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->inherits("QPrnDialog")) {
                faults << name + QStringLiteral(": no print window");
                if (dialog)
                    dialog->close();
                return;
            }
            // On a loaded display the window may first come at the size it had before its
            // layout: a squeeze that lasts is the dialog's, one that passes is not.
            QTest::qWaitForWindowExposed(dialog);
            processPostedEvents();
            QDeadlineTimer settled(20000);
            while (!squeezedWidgets(dialog).isEmpty() && !settled.hasExpired())
                QTest::qWait(20);
            faults << overlappingWidgets(dialog) << widgetsPastRightEdge(dialog)
                   << squeezedWidgets(dialog);
            QFETCH(QSize, screen);
            if (!QRect(QPoint(0, 0), screen).contains(dialog->frameGeometry()))
                faults << QStringLiteral("%1 off the screen at %2,%3")
                              .arg(name)
                              .arg(dialog->x())
                              .arg(dialog->y());
            shoot(dialog, name);
            qobject_cast<QDialog *>(dialog)->reject();
        });
        QMetaObject::invokeMethod(panel, "pbPrint_clicked");
        return faults;
    }

    void thePrintWindowsShowTheirWork_data() { addScreens(); }
    void thePrintWindowsShowTheirWork()
    {
        QFETCH(QSize, screen);
        QVERIFY(showExposed(window, screen));
        hub->head->cmbList->select(QStringLiteral("1"));
        processPostedEvents();
        QStringList faults;
        showTab(hub->lines);
        for (const QString &kind : { QStringLiteral("0"), QStringLiteral("1") }) {
            hub->lines->cmbPrintKind->select(kind);
            faults << printWindowFaults(hub->lines, QStringLiteral("10-print-agenda-") + kind);
        }
        showTab(hub->voting);
        hub->voting->cmbItem->select(QStringLiteral("1"));
        faults << printWindowFaults(hub->voting, QStringLiteral("10-print-votes"));
        showTab(hub->protocol);
        faults << printWindowFaults(hub->protocol, QStringLiteral("10-print-protocol"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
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

        // The premises' totals show their areas as the owners' rows do.
        owners->cbTotalsByPremises->setChecked(true);
        owners->loadRows();
        QStringList subtotals;
        for (int row = 0; row < owners->sumTable->rowCount(); ++row) {
            if (owners->sumTable->item(row, PanelSumOwners::ColumnNumber)->text().isEmpty())
                subtotals << owners->sumTable->item(row, PanelSumOwners::ColumnShareArea)->text();
        }
        QVERIFY(!subtotals.isEmpty());
        QVERIFY2(subtotals.filter(QStringLiteral(".")).isEmpty(),
                 qPrintable(subtotals.join(QStringLiteral(" "))));
        QVERIFY(!subtotals.filter(QStringLiteral(",")).isEmpty());
        checkTable(owners->sumTable, { 0, 1, 2, 3, 4, 6 });
        shoot(window, QStringLiteral("6-register-premises"));

        auto *tenants = windowOpenedBy<DlgTenants>(window, "actTenants");
        QVERIFY(tenants);
        fitToScreen(tenants, screen);
        QTRY_VERIFY(tenants->panel->cmbList->count() > 0);
        tenants->panel->cmbHouseCode->select(QStringLiteral("1"));
        processPostedEvents();
        checkTable(tenants->panel->tblReference, { 2, 3, 4, 5 }, { 2, 3, 4, 5 });
        checkValuesWhole(tenants->panel->tblReference);
        checkWidthUsed(tenants->panel->tblReference);
        // Every premises and every kind of owner whole in its closed box.
        QVERIFY(tenants->panel->cmbAccountCode->count() > 1);
        checkCombo(tenants->panel->cmbAccountCode, true);
        checkCombo(tenants->panel->cmbOwnerKind, true);
        // The premises' box keeps its room as the house's premises come: nothing to wait for.
        checkWindow(tenants);
        tenants->panel->cmbList->setCurrentIndex(0);
        processPostedEvents();
        QVERIFY(!tenants->panel->cmbAccountCode->currentText().isEmpty());
        checkCombo(tenants->panel->cmbAccountCode, true);
        checkWindow(tenants);
        shoot(tenants, QStringLiteral("7-owners"));
        tenants->close();

        auto *inviteds = windowOpenedBy<DlgInviteds>(window, "actInviteds");
        QVERIFY(inviteds);
        fitToScreen(inviteds, screen);
        QTRY_VERIFY(inviteds->panel->tblReference->model->rowCount() > 0);
        checkTable(inviteds->panel->tblReference, { 0, 2, 3, 4 });
        checkValuesWhole(inviteds->panel->tblReference);
        checkWidthUsed(inviteds->panel->tblReference);
        checkWindow(inviteds);
        // The longest name on the card: a firm's full name shows both its ends.
        PanelInviteds *invited = inviteds->panel;
        chooseLongest(invited->cmbList);
        invited->tblReference->setFocus();
        checkBothEnds(invited->edInvitedName);
        shoot(inviteds, QStringLiteral("7-inviteds"));
        inviteds->close();

        auto *firms = windowOpenedBy<DlgSelf>(window, "actSelf");
        QVERIFY(firms);
        fitToScreen(firms, screen);
        PanelSelf *firm = firms->panel;
        // The card and its contracts part start on timers of their own.
        QVERIFY(deferredStartDone(firm) && deferredStartDone(firm->pnlContracts));
        firm->cmbList->setCurrentIndex(0);
        processPostedEvents();
        // The test has no address database to load the card with: the name as the list holds it.
        firm->edName->setText(firm->tblReference->model->index(0, 2).data().toString());
        QVERIFY(!firm->edName->text().isEmpty());
        checkCombo(firm->cmbType, true);
        checkCombo(firm->cmbOkopf, false);
        // The firm's full name whole, as the list shows it.
        QStringList cut = cutFields({ firm->edName, firm->edPost1, firm->edPerson1, firm->edPhone,
                                      firm->edINN, firm->edPost2, firm->edPerson2, firm->edFax });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        checkCellsWhole(firm->tblReference, 3);
        checkCellsWhole(firm->tblReference, 4);
        PanelContracts *contracts = firm->pnlContracts;
        contracts->cmbHouse->setCurrentIndex(0);
        processPostedEvents();
        QVERIFY(contracts->tblReference->model->rowCount() > 0);
        emit contracts->tblReference->clicked(contracts->tblReference->model->index(0, 0));
        processPostedEvents();
        QVERIFY(!contracts->edContractNumber->text().isEmpty());
        cut = cutFields({ contracts->edContractNumber,
                          static_cast<QLineEdit *>(contracts->edContractDate->dateEdit),
                          contracts->edStartDate->dateEdit, contracts->edEndDate->dateEdit });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        for (const int column : { 2, 3, 4, 5 })
            checkCellsWhole(contracts->tblReference, column);
        checkValuesWhole(contracts->tblReference);
        checkWindow(firms);
        const QPopTableView *contractList = contracts->tblReference;
        QVERIFY2(contractList->viewport()->height() >= 3 * contractList->rowHeight,
                 qPrintable(QStringLiteral("%1 < 3 x %2")
                                .arg(contractList->viewport()->height())
                                .arg(contractList->rowHeight)));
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

    // The protocol tab's vote tally fills its column, from under the other minutes to the button,
    // at every width of the window, wrapping anew as the window is restored and narrowed, and
    // shows every line.
    // The owners' card with the longest premises, owner and kind of owner chosen, in a large font
    // too: every value whole in its box, no box over a caption, also at once after a switch to a
    // house of short premises.
    void theOwnersCardShowsLongValuesWhole_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("points");
        for (const QSize &size : { QSize(1280, 800), QSize(1600, 900) }) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name + QStringLiteral(" 96 dpi"))) << size << 9;
            QTest::newRow(qPrintable(name + QStringLiteral(" 120 dpi"))) << size << 11;
        }
    }
    void theOwnersCardShowsLongValuesWhole()
    {
        QFETCH(QSize, screen);
        QFETCH(int, points);
        const auto restoreFont = fontInPoints(points);
        TestDb::exec("UPDATE accounts SET flat = 'Нежилое помещение 1Н-28 (подвал, кладовые)', "
                     "room = '12-14а/2028' WHERE account_code = 1001");
        TestDb::exec("UPDATE persons SET person_name = 'Широков Ефим Семёнович' "
                     "WHERE person_code = 1");
        TestDb::exec("UPDATE vt_owners SET is_juristic = 2 WHERE owner_key = 1");
        QVERIFY(showExposed(window, screen));
        auto *tenants = windowOpenedBy<DlgTenants>(window, "actTenants");
        QVERIFY(tenants);
        fitToScreen(tenants, screen);
        PanelTenants *card = tenants->panel;
        QTRY_VERIFY(card->cmbList->count() > 0);
        card->cmbList->select(QStringLiteral("1"));
        processPostedEvents();
        QVERIFY(card->cmbAccountCode->currentText().contains(QStringLiteral("1Н-28")));
        QVERIFY(card->cmbPersonCode->currentText().startsWith(QStringLiteral("Широков")));
        QCOMPARE(card->cmbOwnerKind->currentText(),
                 QStringLiteral("муниципальная (государственная) собственность"));
        checkCombo(card->cmbOwnerKind, false);
        for (const QComboBox *combo : { card->cmbList, card->cmbAccountCode, card->cmbPersonCode })
            checkElidedRecord(combo);
        checkWindow(tenants);
        shoot(tenants, QStringLiteral("7-owners-long"));
        for (const QString &house : { QStringLiteral("2"), QStringLiteral("1") }) {
            card->cmbHouseCode->select(house);
            QCoreApplication::processEvents();
            checkWindow(tenants);
        }
        tenants->close();
    }

    // The participants' card with its longest record chosen, a role with a firm's full name: the
    // list and the participant's box show both ends of it.
    void theParticipantsCardShowsLongRecords_data() { addScreens(); }
    void theParticipantsCardShowsLongRecords()
    {
        QFETCH(QSize, screen);
        const auto restoreFont = fontInPoints(11);
        QVERIFY(showMeetingTab(screen, hub->participants));
        QComboBox *list = hub->participants->cmbList;
        chooseLongest(list);
        QVERIFY(list->currentText().contains(QStringLiteral("Общество")));
        hub->participants->tblReference->setFocus();
        processPostedEvents();
        checkElidedRecord(list);
        checkElidedRecord(hub->participants->cmbParticipant->cmbComboBox);
        shoot(window, QStringLiteral("5-participants-long"));
    }

    // The participants' card on the small screens it is laid out for, each kind of participant
    // of demo meeting 1 loaded: an officer's election box, shown for officers alone, leaves the
    // name and the type whole.
    void theParticipantsCardShowsEveryKindWhole_data()
    {
        addDesignScreens();
        if (!onRealDisplay())
            QTest::newRow("1280x800 120 dpi") << QSize(1280, 800) << 11;
    }
    void theParticipantsCardShowsEveryKindWhole()
    {
        QFETCH(QSize, screen);
        QFETCH(int, points);
        const auto restoreFont = fontInPoints(points);
        // Built anew in that font, as the program starts at that dpi.
        delete window;
        QVERIFY(openMainWindow());
        QVERIFY(showMeetingTab(screen, hub->participants));
        PanelMeetingParticipants *card = hub->participants;
        const QList<QPair<QString, QString>> kinds {
            { QStringLiteral("1"), QStringLiteral("owner") },
            { QStringLiteral("69"), QStringLiteral("representative") },
            { QStringLiteral("61"), QStringLiteral("initiator") },
            { QStringLiteral("63"), QStringLiteral("chairman") },
            { QStringLiteral("64"), QStringLiteral("secretary") },
            { QStringLiteral("65"), QStringLiteral("counting-member") }
        };
        QStringList faults;
        for (const auto &kind : kinds) {
            card->cmbList->select(kind.first);
            processPostedEvents();
            if (card->cmbParticipant->cmbComboBox->currentText().isEmpty()
                || card->cmbType->currentText().isEmpty()) {
                faults << kind.second + QStringLiteral(": not loaded");
                continue;
            }
            const bool officer = kind.second == QLatin1String("chairman")
                || kind.second == QLatin1String("secretary")
                || kind.second == QLatin1String("counting-member");
            if (card->cbCurrent->isVisible() != officer)
                faults << kind.second + QStringLiteral(": the election box shown or not wrongly");
            const auto prefixed = [&kind](const QStringList &cut) {
                QStringList named;
                for (const QString &text : cut)
                    named << kind.second + QStringLiteral(": ") + text;
                return named;
            };
            faults << prefixed(cutCurrentEntry(card->cmbParticipant->cmbComboBox))
                   << prefixed(cutCurrentEntry(card->cmbType)) << prefixed(cutTexts(card))
                   << prefixed(overlappingWidgets(card));
            shoot(window, QStringLiteral("5-participant-%1-%2pt").arg(kind.second).arg(points));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
    }

    void theVoteTallyWrapsToTheWindow()
    {
        QVERIFY(showMeetingTab(QSize(1600, 900), hub->protocol));
        PanelProtocolLines *protocol = hub->protocol;
        protocol->cmbList->setCurrentIndex(1);
        processPostedEvents();
        QLabel *tally = protocol->lblVoteResult;
        QVERIFY(!tally->text().isEmpty());
        int fullWidth = -1;
        for (const int width : { 1600, 1400, 1000 }) {
            window->resize(width, 900);
            processPostedEvents();
            const int right = tally->mapTo(protocol, QPoint(tally->width(), 0)).x();
            const int button = protocol->pbAddInDecide->mapTo(protocol, QPoint()).x();
            const QString at = QStringLiteral("%1: %2 / %3").arg(width).arg(right).arg(button);
            QVERIFY2(right <= button, qPrintable(at));
            // Every pixel the window gives up, the tally gives up.
            if (fullWidth >= 0)
                QCOMPARE(tally->width(), fullWidth - (1600 - width));
            else
                fullWidth = tally->width();
            QVERIFY2(button - right <= 12, qPrintable(at));
            QVERIFY2(tally->height() >= tally->heightForWidth(tally->width()), qPrintable(at));
        }
    }

    // At the narrow sizes a restored main window may take, down to its least, the protocol
    // tab's vote tally of every item is whole: its lines wrapped at its width, shown, or in reach
    // of a scroll bar.
    void theVoteTallyStaysWholeInANarrowWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("620x700") << QSize(620, 700);
        // The window keeps its least size against a smaller one.
        QTest::newRow("least") << QSize(1, 1);
    }
    void theVoteTallyStaysWholeInANarrowWindow()
    {
        QFETCH(QSize, size);
        QVERIFY(showMeetingTab(QSize(1280, 800), hub->protocol));
        window->resize(size);
        processPostedEvents();
        PanelProtocolLines *protocol = hub->protocol;
        QLabel *tally = protocol->lblVoteResult;
        const QAbstractScrollArea *area = nullptr;
        for (QWidget *up = tally->parentWidget(); up != protocol; up = up->parentWidget()) {
            if (auto *scrolling = qobject_cast<const QAbstractScrollArea *>(up))
                area = scrolling;
        }
        QVERIFY(protocol->cmbList->count() > 0);
        QScrollBar *scroll = area ? area->verticalScrollBar() : nullptr;
        bool scrolled = false;
        for (int item = 0; item < protocol->cmbList->count(); ++item) {
            // Left scrolled to its end, the tally shows the next item's from its start.
            if (scroll && scroll->maximum() > 0) {
                scroll->setValue(scroll->maximum());
                scrolled = true;
            }
            protocol->cmbList->setCurrentIndex(item);
            processPostedEvents();
            QVERIFY(!tally->text().isEmpty());
            if (scroll)
                QCOMPARE(scroll->value(), 0);
            const QString at = QStringLiteral("item %1 at %2x%3")
                                   .arg(item + 1)
                                   .arg(window->width())
                                   .arg(window->height());
            QVERIFY2(tally->height() >= tally->heightForWidth(tally->width()),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(at)
                                    .arg(tally->height())
                                    .arg(tally->heightForWidth(tally->width()))));
            const int shown = area ? area->viewport()->height() : tally->height();
            QVERIFY2(shown >= tally->height()
                         || (scroll->isVisible() && scroll->maximum() >= tally->height() - shown),
                     qPrintable(QStringLiteral("%1: %2 of %3 shown, no scroll bar")
                                    .arg(at)
                                    .arg(shown)
                                    .arg(tally->height())));
        }
        QVERIFY(scrolled);
    }

    // Restored narrower after the votes are loaded, the voting table wraps each owner's name anew
    // in the narrower column: every row as high as its name now needs.
    void theVotingNamesStayWholeInANarrowWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x700") << QSize(800, 700);
        QTest::newRow("620x700") << QSize(620, 700);
    }
    void theVotingNamesStayWholeInANarrowWindow()
    {
        QFETCH(QSize, size);
        QVERIFY(showMeetingTab(QSize(1600, 900), hub->voting));
        hub->voting->cmbItem->select(QStringLiteral("2"));
        processPostedEvents();
        QSumTableWidget *votes = hub->voting->sumTable;
        const int wide = votes->columnWidth(PanelVoting::OwnerColumn);
        window->resize(size);
        processPostedEvents();
        QVERIFY(votes->columnWidth(PanelVoting::OwnerColumn) < wide);
        checkRowsWhole(votes);
        // The item's result is whole too, without scrolling, however many lines it takes.
        const QLabel *result = hub->voting->lblResult;
        QVERIFY2(result->heightForWidth(result->width()) <= result->parentWidget()->height(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px")
                                .arg(result->heightForWidth(result->width()))
                                .arg(result->parentWidget()->height())));
    }

    // The labels and push buttons under a widget whose texts do not show whole: a line, or a
    // word of a wrapped text, wider than its widget's room, or more lines than it is high. A
    // text inside a scroll area counts too: scrolled to, it is read as laid out.
    static QStringList cutTexts(QWidget *top)
    {
        QStringList cut;
        const QList<QWidget *> widgets = top->findChildren<QWidget *>();
        for (const QWidget *widget : widgets) {
            if (!widget->isVisible())
                continue;
            const QString name = QStringLiteral("%1 %2").arg(
                QLatin1String(widget->metaObject()->className()), widget->objectName());
            const auto *button = qobject_cast<const QAbstractButton *>(widget);
            if (button
                && (qobject_cast<const QPushButton *>(widget)
                    || qobject_cast<const QCheckBox *>(widget))) {
                int room = 0;
                int needed = 0;
                if (buttonTextCut(button, &room, &needed))
                    cut << QStringLiteral("%1 \"%2\" (%3 < %4)")
                               .arg(name, button->text())
                               .arg(room)
                               .arg(needed);
                continue;
            }
            const auto *label = qobject_cast<const QLabel *>(widget);
            if (!label || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
                continue;
            const QFontMetrics metrics = label->fontMetrics();
            const int margins = 2 * label->margin() + qMax(label->indent(), 0);
            const QSize room = label->contentsRect().size() - QSize(margins, 2 * label->margin());
            const QStringList pieces
                = label->text().split(label->wordWrap() ? QRegularExpression(QStringLiteral("\\s+"))
                                                        : QRegularExpression(QStringLiteral("\n")));
            int widest = 0;
            for (const QString &piece : pieces)
                widest = qMax(widest, metrics.horizontalAdvance(piece));
            const int high = label->wordWrap()
                ? label->heightForWidth(label->width())
                : metrics.size(0, label->text()).height() + 2 * label->margin();
            if (widest > room.width() || high > label->height())
                cut << QStringLiteral("%1 \"%2\" (%3x%4 < %5x%6)")
                           .arg(name, label->text())
                           .arg(label->width())
                           .arg(label->height())
                           .arg(widest)
                           .arg(high);
        }
        return cut;
    }

    // In a restored main window of any width down to its least, the meeting card shows each
    // caption and button whole, none under another, none out of reach; where the window is too
    // low for it the card scrolls, to every field and to the one the required-field check names:
    // offscreen at 96 dpi on a 1280x800 screen and at 120 dpi on a 1600x900 one; on a real display
    // at its own size and dpi.
    void theMeetingCardStaysWholeInANarrowWindow_data()
    {
        addNarrowWindows({ 1024, 800, 700, 640, 1 });
    }
    void theMeetingCardStaysWholeInANarrowWindow()
    {
        QFETCH(QSize, screen);
        QFETCH(int, width);
        QFETCH(int, points);
        const auto restoreFont = fontInPoints(points);
        QVERIFY(openNarrowed(screen, width));
        // Every field can be scrolled to, once a scroll bar that the narrower rows no longer need
        // has gone.
        QScrollArea *card = hub->head->inputsArea;
        QTRY_VERIFY2(unreachableFields(card).isEmpty(),
                     qPrintable(unreachableFields(card).join(QStringLiteral("; "))));
        shoot(window,
              QStringLiteral("0-card-%1px-%2pt")
                  .arg(window->width())
                  .arg(QApplication::font().pointSize()));
        QVERIFY(window->width() <= qMax(width, 640));
        const QStringList cut = cutTexts(hub->head);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(QStringLiteral("%1 px: ").arg(window->width())
                            + cut.join(QStringLiteral("; "))));
        const QStringList over = overlappingWidgets(window);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QStringLiteral("; "))));
        const QStringList past = widgetsPastRightEdge(window);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));

        // The field that the required-field check names is shown, the first and the last.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        DialogWatcher boxes;
        const QList<QWidget *> named { hub->head->edStoragePlaceCopy, hub->head->cmbHouse };
        for (QWidget *field : named) {
            clearInputs(hub->head, field, field);
            QVERIFY(!hub->head->validate());
            boxes.poll();
            QCOMPARE(boxes.titles(), QStringList { "Не введено обязательное поле" });
            boxes.clear();
            processPostedEvents();
            const QRect shown(field->mapTo(card->viewport(), QPoint()), field->size());
            QVERIFY2(card->viewport()->rect().contains(shown),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6 px")
                                    .arg(field->objectName())
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(card->viewport()->height())));
        }
    }

    // The fields of a scroll area that no scrolling brings whole into its view.
    static QStringList unreachableFields(const QScrollArea *area)
    {
        QStringList unreachable;
        const QSize view = area->viewport()->size();
        const QList<QWidget *> fields
            = area->widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget *field : fields) {
            if (!field->isVisible())
                continue;
            const QRect place = field->geometry();
            const bool across = place.width() <= view.width()
                && place.right() + 1 - view.width() <= area->horizontalScrollBar()->maximum();
            const bool down = place.height() <= view.height()
                && place.bottom() + 1 - view.height() <= area->verticalScrollBar()->maximum();
            if (!across || !down)
                unreachable << QStringLiteral("%1 %2 at %3,%4 %5x%6 in %7x%8")
                                   .arg(QLatin1String(field->metaObject()->className()),
                                        field->objectName())
                                   .arg(place.x())
                                   .arg(place.y())
                                   .arg(place.width())
                                   .arg(place.height())
                                   .arg(view.width())
                                   .arg(view.height());
        }
        return unreachable;
    }

    // The hub's other tabs in a main window 1024, 800 and 640 px wide show each caption, check
    // box and button whole, none under another, none past the right edge: the participants with
    // the longest election caption, the agenda with its warning, an owner's ballot.
    void theHubsTabsStayWholeInANarrowWindow_data() { addNarrowWindows({ 1024, 800, 640 }); }
    void theHubsTabsStayWholeInANarrowWindow()
    {
        QFETCH(QSize, screen);
        QFETCH(int, width);
        QFETCH(int, points);
        const auto restoreFont = fontInPoints(points);
        QVERIFY(openNarrowed(screen, width));
        QCOMPARE(window->width(), width);
        const QList<QPair<QWidget *, std::function<void()>>> tabs {
            { hub->participants,
              [this] {
                  hub->participants->cmbType->select(
                      QString::number(int(ParticipantType::CountingMember)));
              } },
            { hub->lines, [] {} },
            { hub->ownerVoting, [this] { hub->ownerVoting->cmbBulletinCode->setCurrentIndex(0); } },
            { hub->voting, [this] { hub->voting->cmbItem->select(QStringLiteral("4")); } },
            { hub->protocol, [] {} },
        };
        QStringList faults;
        for (const auto &tab : tabs) {
            showTab(tab.first);
            tab.second();
            processPostedEvents();
            shoot(window,
                  QStringLiteral("%1-%2px-%3pt")
                      .arg(tab.first->objectName())
                      .arg(width)
                      .arg(QApplication::font().pointSize()));
            for (const QString &fault :
                 cutTexts(tab.first) + overlappingWidgets(window) + widgetsPastRightEdge(window))
                faults << tab.first->objectName() + QStringLiteral(": ") + fault;
            if (tab.first == hub->participants)
                QVERIFY(hub->participants->cbCurrent->isVisible());
            if (tab.first == hub->lines)
                QVERIFY(!hub->lines->lblWarning->text().isEmpty());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
        // The lists' values whole too, on more lines or scrolled to.
        checkValuesWhole(hub->participants->tblReference);
        checkValuesWhole(hub->lines->tblReference);
        QSumTableWidget *ballot = hub->ownerVoting->sumTable;
        QVERIFY(ballot->rowCount() > 0);
        for (int row = 0; row < ballot->rowCount(); ++row) {
            const QString item = ballot->item(row, PanelOwnerVoiting::ItemColumn)->text();
            for (const QString &word : item.split(QLatin1Char(' ')))
                QVERIFY2(ballot->fontMetrics().horizontalAdvance(word) + 8
                             <= ballot->columnWidth(PanelOwnerVoiting::ItemColumn),
                         qPrintable(item));
        }
        checkRowsWhole(ballot);
    }

    void theFirmCardShowsItsFieldsAtItsDesignSize_data() { addDesignScreens(); }
    // The firm card on the screen it is laid out for, a firm and its contract loaded: every
    // caption whole and beside its own field, every value whole in its field, every list's arrow
    // inside the window.
    void theFirmCardShowsItsFieldsAtItsDesignSize()
    {
        QFETCH(QSize, screen);
        QFETCH(int, points);
        const auto restoreFont = fontInPoints(points);
        TestDb::createFias(QString(), true);
        QVERIFY(showExposed(window, screen));
        auto *firms = windowOpenedBy<DlgSelf>(window, "actSelf");
        QVERIFY(firms);
        fitToScreen(firms, screen);
        PanelSelf *firm = firms->panel;
        // The card and its contracts part start on timers of their own.
        QVERIFY(deferredStartDone(firm) && deferredStartDone(firm->pnlContracts));
        firm->cmbList->select(QStringLiteral("1"));
        processPostedEvents();
        QCOMPARE(firm->edAddress->edText->text(),
                 QStringLiteral("Энск г, Мира пр-кт, д. 3, кв. 1"));
        // The longest values the fields take that the demo firm leaves empty.
        firm->edKBK->setText(QStringLiteral("18210102010011000110"));
        firm->edOGRN->setText(QStringLiteral("311352800418765"));
        PanelContracts *contracts = firm->pnlContracts;
        contracts->cmbHouse->select(QStringLiteral("1"));
        processPostedEvents();
        emit contracts->tblReference->clicked(contracts->tblReference->model->index(0, 0));
        processPostedEvents();
        QCOMPARE(contracts->edContractNumber->text(), QStringLiteral("УД-17/13"));
        // A number with its year, whole.
        contracts->edContractNumber->setText(QStringLiteral("УД-17/13-2013"));
        firm->tblReference->setFocus();
        processPostedEvents();
        shoot(firms,
              QStringLiteral("9-firm-card-%1pt-%2dpi")
                  .arg(QApplication::font().pointSize())
                  .arg(firms->logicalDpiX()));

        QStringList faults
            = cutTexts(firms) + overlappingWidgets(firms) + widgetsPastRightEdge(firms);
        const QList<QLineEdit *> lines = firms->findChildren<QLineEdit *>();
        QList<QLineEdit *> filled;
        for (QLineEdit *line : lines) {
            if (line->isVisible() && !line->text().isEmpty())
                filled << line;
        }
        QVERIFY(filled.size() >= 25);
        faults << cutFields(filled);
        for (const QComboBox *list : firms->findChildren<QComboBox *>()) {
            if (!list->isVisible())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxArrow, list);
            const QRect placed(list->mapTo(firms, arrow.topLeft()), arrow.size());
            if (arrow.width() < 8 || !firms->rect().contains(placed))
                faults << QStringLiteral("the arrow of \"%1\" at %2 px, %3 px wide")
                              .arg(list->currentText())
                              .arg(placed.x())
                              .arg(arrow.width());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
        checkCombo(firm->cmbType, true);
        checkCombo(firm->cmbOkopf, false);
        checkCombo(contracts->cmbHouse, false);
        // A longer number shows both its ends, up to the longest the column holds.
        for (QLineEdit *number : { contracts->edContractNumber, contracts->edDocumentNumber }) {
            for (const QString &text :
                 { QStringLiteral("УД-17/13-2013/ЖЭУ-12"),
                   QStringLiteral("УД-17/13-2013/ЖЭУ-12 ").repeated(13).left(250) }) {
                number->setText(text);
                QCOMPARE(number->text(), text);
                checkBothEnds(number, 4);
            }
        }
        firms->close();
    }

    // On the screen the windows are laid out for, every entry of a box whole: the participant's
    // types and the agenda's decision types; every word of the owners' documents whole, in the
    // register and in the owners' card, where the owners' names have room to spare.
    void theTabsShowTheirEntriesAtTheDesignSize_data() { addDesignScreens(); }
    void theTabsShowTheirEntriesAtTheDesignSize()
    {
        QFETCH(QSize, screen);
        QFETCH(int, points);
        const auto restoreFont = fontInPoints(points);
        // Built anew in that font, as the program starts at that dpi.
        delete window;
        QVERIFY(openMainWindow());
        QVERIFY(showMeetingTab(screen, hub->participants));
        checkCombo(hub->participants->cmbType, true);
        QStringList faults = cutTexts(hub->participants) + overlappingWidgets(window);
        showTab(hub->lines);
        hub->lines->cmbList->setCurrentIndex(0);
        processPostedEvents();
        QCOMPARE(hub->lines->cmbDecisionType->currentText(),
                 QStringLiteral("простым большинством голосов участников собрания"));
        checkCombo(hub->lines->cmbDecisionType, true);
        faults << cutTexts(hub->lines) << overlappingWidgets(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
        shoot(window, QStringLiteral("2-agenda-%1pt").arg(QApplication::font().pointSize()));

        window->findChild<QAction *>(QStringLiteral("actSumOwners"))->trigger();
        processPostedEvents();
        auto *owners = window->findChild<PanelSumOwners *>();
        QVERIFY(owners);
        owners->cmbHouseCode->select(QStringLiteral("1"));
        owners->loadRows();
        QVERIFY(owners->sumTable->rowCount() > 0);
        checkWordsWhole(owners->sumTable, PanelSumOwners::ColumnDocument);
        checkWordsWhole(owners->sumTable, PanelSumOwners::ColumnOwner);
        checkTable(owners->sumTable, { 0, 1, 2, 3, 4, 6 });
        shoot(window, QStringLiteral("6-register-%1pt").arg(QApplication::font().pointSize()));

        auto *tenants = windowOpenedBy<DlgTenants>(window, "actTenants");
        QVERIFY(tenants);
        fitToScreen(tenants, screen);
        QTRY_VERIFY(tenants->panel->cmbList->count() > 0);
        tenants->panel->cmbHouseCode->select(QStringLiteral("1"));
        processPostedEvents();
        checkValuesWhole(tenants->panel->tblReference);
        shoot(tenants, QStringLiteral("7-owners-%1pt").arg(QApplication::font().pointSize()));
        tenants->close();
    }

    // Restored from maximised, the main window has its whole frame, title bar and buttons, on
    // the screen.
    void theRestoredMainWindowKeepsItsFrameOnTheScreen()
    {
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->showNormal();
        processPostedEvents();
        QTRY_VERIFY(!window->isMaximized());
        // The frame the platform draws, and at least the room of a window manager's title bar
        // and borders.
        const QRect frame = window->frameGeometry().united(
            window->geometry().marginsAdded(QMargins(8, 30, 8, 8)));
        const QRect area = window->screen()->availableGeometry();
        QVERIFY2(area.contains(frame),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    }

    // The texts drawn in a colour of their own read on the background of each colour scheme, and
    // the grey one keeps their colours as named.
    void theColouredTextsReadInEveryScheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("grey") << ":/files/res/starter.qss";
        QTest::newRow("dark orange") << ":/files/res/darkOrange.qss";
    }
    void theColouredTextsReadInEveryScheme()
    {
        QFETCH(QString, scheme);
        // The windows take the scheme as the program applies it, before they are built.
        delete window;
        deleteTopLevelWidgets();
        QVERIFY(applyColorScheme(qApp, scheme));
        QVERIFY(openMainWindow());
        QVERIFY(showMeetingTab(QSize(1280, 800), hub->lines));

        auto *tenants = windowOpenedBy<DlgTenants>(window, "actTenants");
        QVERIFY(tenants);
        QTRY_VERIFY(tenants->panel->cmbList->count() > 0);
        tenants->panel->cmbHouseCode->select(QStringLiteral("1"));
        auto *firms = windowOpenedBy<DlgSelf>(window, "actSelf");
        QVERIFY(firms);
        processPostedEvents();

        const QList<QPair<QLabel *, QString>> labels {
            { hub->lines->lblWarning, QStringLiteral("maroon") },
            { tenants->panel->lblAreas, QStringLiteral("Blue") },
            { firms->panel->divContracts->label, QStringLiteral("blue") },
        };
        for (const auto &[label, named] : labels) {
            QVERIFY2(label->isVisible() && !label->text().isEmpty(),
                     qPrintable(label->objectName()));
            const QImage image = label->grab().toImage();
            const QColor background = TestColours::dominant(image, image.rect());
            const QColor text = TestColours::text(image, image.rect());
            QVERIFY2(TestColours::contrast(text, background) >= 3.0,
                     qPrintable(QStringLiteral("%1: %2 on %3")
                                    .arg(label->text(), text.name(), background.name())));
            if (background.lightness() > 128)
                QCOMPARE(label->palette().color(label->foregroundRole()), QColor(named.toLower()));
        }
        tenants->close();
        firms->close();
    }

    // Every drop-down box shows its arrow, legible on the button it sits on.
    void aDropDownShowsItsArrowInEveryScheme_data() { theColouredTextsReadInEveryScheme_data(); }
    void aDropDownShowsItsArrowInEveryScheme()
    {
        QFETCH(QString, scheme);
        QVERIFY(applyColorScheme(qApp, scheme));
        QComboBox box;
        box.addItem(QStringLiteral("кв. 3"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.editable = box.isEditable();
        const QRect arrow = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxArrow, &box);
        const QImage image = box.grab(arrow).toImage();
        QVERIFY2(TestColours::contrast(TestColours::text(image, image.rect()),
                                       TestColours::dominant(image, image.rect()))
                     >= 3.0,
                 qPrintable(scheme));
    }

    // A box left unticked in a selected row does not read as ticked: no filled dark square on
    // the selection's colour.
    void anUntickedBoxInASelectedRowReadsUnticked_data()
    {
        theColouredTextsReadInEveryScheme_data();
    }
    void anUntickedBoxInASelectedRowReadsUnticked()
    {
        QFETCH(QString, scheme);
        QVERIFY(applyColorScheme(qApp, scheme));
        QTableWidget table(1, 1);
        auto *cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        cell->setCheckState(Qt::Unchecked);
        table.setItem(0, 0, cell);
        table.selectRow(0);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QImage image = table.viewport()->grab(table.visualItemRect(cell)).toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += QColor(image.pixel(x, y)).lightness() < 60 ? 1 : 0;
        }
        // Its frame alone, not a square filled in.
        QVERIFY2(dark < 60, qPrintable(QString::number(dark)));
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
