/*
 * Supplies GUI and database tests with answers to modal windows, captured messages, simulated
 * input, colour measurements, temporary documents and fresh databases. Windows are found by timers
 * that keep firing inside a modal loop; DialogWatcher leaves alone what an unfinished WindowWatch
 * awaits. Databases are loaded from SQL scripts on SQLite or copied from templates on a PostgreSQL
 * server that starts at first use. They are reached through named connections, and drop clears the
 * program's global handles before it removes one.
 */
#include "testsupport.h"

#include "QGUIExtender.h"
#include "globals.h"
#include "pgtestserver.h"
#include "qabstractbasepanel.h"
#include "qerrdialog.h"
#include "qmodmainwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <sys/resource.h>
#include <unistd.h>

#include <xlsxwriter.h>
#include <zip.h>

DialogWatcher::DialogWatcher(QObject *parent)
    : QObject(parent)
{
    // A modal dialog's exec() blocks the test but runs an event loop of its own, and the timer
    // fires in it: that is how a dialog gets its answer while the test's call is still waiting.
    connect(&m_timer, &QTimer::timeout, this, &DialogWatcher::poll);
    m_timer.start(20);
}

DialogWatcher::~DialogWatcher() = default;

void DialogWatcher::answerNext(QDialogButtonBox::StandardButton button)
{
    // Answers form a queue: the first one given goes to the first message box found, and input
    // dialogs draw on a separate queue.
    m_buttons.append(button);
}

void DialogWatcher::answerNextInput(const QString &text)
{
    m_inputs.append(text);
}

QStringList DialogWatcher::titles() const
{
    QStringList result;
    for (const SeenDialog &dialog : seen)
        result.append(dialog.title);
    return result;
}

void DialogWatcher::poll()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        // The property marks a dialog already dealt with, so one that stays visible for a while is
        // neither recorded nor answered twice. A window that a WindowWatch awaits is left without
        // the mark, for the watch's own action.
        if (!widget->isVisible() || widget->property("dialogWatcherSeen").toBool()
            || WindowWatch::awaits(widget))
            continue;
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            box->setProperty("dialogWatcherSeen", true);
            seen.append({ QStringLiteral("QMessageBox"), box->windowTitle(), box->text(),
                          int(box->icon()), box->objectName() });
            QAbstractButton *button = nullptr;
            // The queued answer is used up even when the box has no such button. The choice then
            // falls to the default button, the escape button and the first button, in that order,
            // so that a box without a queued answer does not block the test.
            if (!m_buttons.isEmpty())
                button = box->button(QMessageBox::StandardButton(m_buttons.takeFirst()));
            if (!button)
                button = box->defaultButton();
            if (!button)
                button = box->escapeButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->done(0);
        } else if (auto *input = qobject_cast<QInputDialog *>(widget)) {
            input->setProperty("dialogWatcherSeen", true);
            seen.append(
                { QStringLiteral("QInputDialog"), input->windowTitle(), input->labelText(), 0 });
            if (!m_inputs.isEmpty()) {
                // A number dialog reads its spin box, not the text.
                if (input->inputMode() == QInputDialog::IntInput)
                    input->setIntValue(m_inputs.takeFirst().toInt());
                else
                    input->setTextValue(m_inputs.takeFirst());
                input->accept();
            } else {
                // With no text queued the dialog ends as if cancelled.
                input->reject();
            }
        }
    }
}

namespace {
// Guards the state below, as Qt calls a message handler in whichever thread writes the message.
QMutex captureMutex;
QStringList captured;
QtMessageHandler previousHandler = nullptr;
int captureDepth = 0;

// Debug messages are kept but not passed on; the other types also reach the earlier handler. The
// lock covers just the append, so threads do not wait for one another while that handler writes.
void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&captureMutex);
        captured.append(message);
    }
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, message);
}
} // namespace

qint64 ProcessorClock::elapsed() const
{
    // std::clock gives the processor time the process has used, so time spent sleeping hardly
    // counts. Multiplying before dividing keeps the milliseconds: with 1000000 clocks a second,
    // 250000 clocks give 250.
    return qint64(std::clock() - m_start) * 1000 / CLOCKS_PER_SEC;
}

// Lowers the soft limit on address space to what the process takes now plus the given megabytes.
// With 50000 pages of 4096 bytes and 100 megabytes, the ceiling is 204800000 + 104857600 =
// 309657600 bytes. The hard limit stays as it is, since an ordinary process could not raise it
// again.
MemoryCeiling::MemoryCeiling(qint64 megabytes)
{
    rlimit limit {};
    getrlimit(RLIMIT_AS, &limit);
    m_saved[0] = limit.rlim_cur;
    m_saved[1] = limit.rlim_max;
    // The first figure of statm is the address space taken, in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    const quint64 pages
        = statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toULongLong() : 0;
    const quint64 ceiling
        = pages * quint64(sysconf(_SC_PAGESIZE)) + quint64(megabytes) * 1024 * 1024;
    // pages is 0 when statm cannot be read; a ceiling worked out from that would leave out the
    // memory already taken, so no limit is set. A stricter limit already in force is kept as well.
    if (pages > 0 && ceiling < limit.rlim_cur) {
        limit.rlim_cur = ceiling;
        setrlimit(RLIMIT_AS, &limit);
    }
}

MemoryCeiling::~MemoryCeiling()
{
    // The soft limit may go back up because the hard limit was never lowered.
    const rlimit saved { rlim_t(m_saved[0]), rlim_t(m_saved[1]) };
    setrlimit(RLIMIT_AS, &saved);
}

// Captures can be nested: the outermost one empties the list and installs the handler, and an
// inner one shares that list, so it also sees the messages from before its own start.
DebugCapture::DebugCapture()
{
    QMutexLocker locker(&captureMutex);
    if (captureDepth++ == 0) {
        captured.clear();
        previousHandler = qInstallMessageHandler(captureHandler);
    }
}

DebugCapture::~DebugCapture()
{
    QMutexLocker locker(&captureMutex);
    // The earlier handler returns with the last capture. The list itself is emptied when the next
    // outermost capture begins.
    if (--captureDepth == 0)
        qInstallMessageHandler(previousHandler);
}

QStringList DebugCapture::messages() const
{
    QMutexLocker locker(&captureMutex);
    return captured;
}

QStringList DebugCapture::programMessages() const
{
    QStringList lines = messages();
    // Qt's platform plugin writes this line, not the program under test.
    lines.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    return lines;
}

namespace {
// Watches between their construction and destruction. DialogWatcher::poll asks this list, through
// awaits, which windows to keep its hands off.
QList<const WindowWatch *> liveWatches;
} // namespace

WindowWatch::WindowWatch(const QMetaObject &type, const std::function<void(QWidget *)> &action)
    : m_type(type)
    , m_action(action)
{
    liveWatches.append(this);
    // The timer is also the connection's context, so the lambda holding this is disconnected when
    // the timer goes.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
    m_timer.start(10);
}

WindowWatch::~WindowWatch()
{
    liveWatches.removeOne(this);
}

bool WindowWatch::awaits(const QWidget *widget)
{
    for (const WindowWatch *watch : qAsConst(liveWatches)) {
        // The cast also accepts classes derived from the awaited type. A watch that has found its
        // window no longer claims others, which from then on are DialogWatcher's to answer.
        if (!watch->m_done && watch->m_type.cast(widget))
            return true;
    }
    return false;
}

void WindowWatch::poll()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->isVisible() && m_type.cast(widget)) {
            m_timer.stop();
            // Set before the action runs: if the action opens a further dialog and waits in it,
            // awaits already answers false for this watch and DialogWatcher can close that dialog.
            m_done = true;
            m_action(widget);
            // The list is a snapshot and the action may have deleted windows in it, so the loop
            // must not go on. A watch acts once.
            return;
        }
    }
}

bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    // Gives false when the window is not active within QTest's default time.
    return QTest::qWaitForWindowActive(window);
}

// Puts a window's look into one comparable line: a non-modal window titled "Orders" that prefers
// 640 by 480 gives "Orders, 640x480, NonModal".
QString windowLook(const QModMainWindow *window)
{
    return QStringLiteral("%1, %2x%3, %4")
        .arg(window->windowTitle())
        .arg(window->preferredWidth)
        .arg(window->preferredHeight)
        .arg(QLatin1String(
            QMetaEnum::fromType<Qt::WindowModality>().valueToKey(window->windowModality())));
}

bool showExposed(QWidget *window, const QSize &size)
{
    // Resized before it is shown, so that the first layout and painting already have the asked
    // size.
    window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

// Opens the list, goes to the row and picks it as a user would, so that the signals of a real
// choice are sent. The result tells that the list opened and closed again, not which row was
// taken.
bool chooseFromList(QComboBox *combo, int row, ListChoice how)
{
    QAbstractItemView *list = combo->view();
    if (how == ListChoice::Mouse) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        // The click must hit the arrow: in an editable combo box a click on the text places the
        // cursor and opens nothing.
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, combo);
        QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, arrow.center());
    } else {
        // Sent to the widget in focus, as a real key press would be: the combo box or its line
        // edit has to have the focus before the call.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    }
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    if (how == ListChoice::Mouse) {
        // A row outside the viewport has a rectangle outside it too, and a click there would miss:
        // the row is scrolled into view before its place is asked.
        list->scrollTo(list->model()->index(row, combo->modelColumn()));
        const QPoint point
            = list->visualRect(list->model()->index(row, combo->modelColumn())).center();
        // The list ignores a release that comes as quickly as the second click of a double click
        // on the arrow would, with the pointer still.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(list->viewport(), point);
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    } else {
        QWidget *keys = list;
        // The steps are counted from the current row. From row 2 to row 5 there are three Down
        // keys and no Up; without a current row the count begins at -1, so row 0 takes one Down.
        const int current = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
        for (int step = current; step < row; ++step)
            QTest::keyClick(keys, Qt::Key_Down);
        for (int step = current; step > row; --step)
            QTest::keyClick(keys, Qt::Key_Up);
        QTest::keyClick(keys, Qt::Key_Return);
    }
    return QTest::qWaitFor([list] { return !list->window()->isVisible(); });
}

void processPostedEvents()
{
    QCoreApplication::processEvents();
    // processEvents does not carry out the deletions asked for with deleteLater, so these are sent
    // separately.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar letter : text) {
        // keyClick finds the key code from an ASCII letter. A letter beyond that, such as the
        // Cyrillic "Б" (0x411), goes as an unknown key that carries its text, which is what an
        // input field inserts.
        if (letter.unicode() < 0x80)
            QTest::keyClick(widget, letter.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
    }
}

QString typedAddressNumber(int length)
{
    const QString number = QStringLiteral("17Б/2-строение");
    // One repetition more than the whole division gives makes the text long enough before the cut:
    // for length 20 the 14 characters are repeated 20 / 14 + 1 = 2 times, and 20 of the 28 remain.
    return number.repeated(length / number.size() + 1).left(length);
}

// Fills the table of a data-driven test, so it is to be called from a _data function. The first
// column holds the field's position in fields, not its name.
void addAddressFieldLengthRows(const QStringList &fields)
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("held");
    for (int field = 0; field < fields.size(); ++field) {
        const int held = fields.at(field) == QLatin1String("index") ? 6 : 20;
        // The lengths are the longest that fits, one more, and one far beyond: 6, 7 and 50 for
        // "index", 20, 21 and 50 for the others. held is the number of characters expected to
        // remain.
        for (const int length : { held, held + 1, 50 })
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(fields.at(field)).arg(length)))
                << field << length << held;
    }
}

void sendFocusEvent(QWidget *widget, QEvent::Type type)
{
    // The event goes straight to the widget and the application's focus does not move, so handlers
    // run even in a window that is not active.
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

QStringList actionTexts(const QWidget *widget)
{
    QStringList texts;
    const QList<QAction *> actions = widget->actions();
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

bool deferredStartDone(const QObject *object)
{
    // A null panel counts as started, because the object asked about need not be a panel itself.
    const auto started
        = [](const QAbstractBasePanel *panel) { return !panel || !panel->deferredStartPending(); };
    // A start fills lists from the database: on a loaded machine that takes a while.
    return QTest::qWaitFor(
        [&] {
            // Searched anew at each try, so that panels created during the wait are waited for
            // too.
            const QList<QAbstractBasePanel *> inside = object->findChildren<QAbstractBasePanel *>();
            return started(qobject_cast<const QAbstractBasePanel *>(object))
                && std::all_of(inside.cbegin(), inside.cend(), started);
        },
        60000);
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int row = 0; row < combo->count(); ++row)
        texts << combo->itemText(row);
    return texts;
}

// Returns an empty text when the calendar fits, otherwise what is cut off: a last column at 180,
// 35 wide, in a viewport of 210 gives "day 6 at 180 + 35 > 210". The whole widget is then held
// against its smallest size hint.
QString calendarCut(const QCalendarWidget *calendar)
{
    const auto *days = calendar->findChild<QTableView *>();
    if (!days || days->model()->columnCount() != 7)
        return QStringLiteral("no table of seven days");
    QStringList cut;
    for (int column = 0; column < 7; ++column) {
        const int left = days->columnViewportPosition(column);
        if (left < 0 || left + days->columnWidth(column) > days->viewport()->width())
            cut << QStringLiteral("day %1 at %2 + %3 > %4")
                       .arg(column)
                       .arg(left)
                       .arg(days->columnWidth(column))
                       .arg(days->viewport()->width());
    }
    const QSize needed = calendar->minimumSizeHint();
    if (calendar->width() < needed.width() || calendar->height() < needed.height())
        cut << QStringLiteral("%1x%2 < %3x%4")
                   .arg(calendar->width())
                   .arg(calendar->height())
                   .arg(needed.width())
                   .arg(needed.height());
    return cut.join(QStringLiteral("; "));
}

namespace TestColours {

// Adds up the differences of the three channels, from 0 for equal colours to 765 between black and
// white; transparency does not count.
int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The rectangle must lie within the image. An empty one counts no pixels and gives black.
QColor dominant(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // value() gives 0 for a colour that was not counted, so the first entry replaces the
        // starting value. Of two equally frequent colours, the one the hash happens to reach first
        // stays.
        if (it.value() > counts.value(most))
            most = it.key();
    }
    return QColor(most);
}

// Takes the pixel furthest from the background, because smoothed letter edges lie between the two
// colours: on white, black is 765 away and an edge of 128, 128, 128 just 381. An area of one
// colour gives that colour back.
QColor text(const QImage &image, const QRect &rect)
{
    const QColor background = dominant(image, rect);
    QColor text = background;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if (distance(pixel, background) > distance(text, background))
                text = pixel;
        }
    }
    return text;
}

// The ratio runs from 1 for equal colours to 21: white on black is (1 + 0.05) / (0 + 0.05). The
// larger value goes on top, so the order of the arguments does not matter.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
            + 0.0722 * channel(colour.blueF());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

} // namespace TestColours

QStringList contextMenuTexts(QWidget *target, const QPoint &pos)
{
    QStringList texts;
    // The watcher has to exist before the event is sent: a target that runs its menu with exec()
    // holds sendEvent until the menu closes, and the watcher's action closes it. Without a menu
    // the list stays empty.
    const WhenShown<QMenu> menu([&texts](QMenu *shown) {
        texts = actionTexts(shown);
        shown->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    return texts;
}

// Writes the page into a folder beside the test program and the index into another, then points
// the program's two help globals at them. If either folder cannot be made, the globals stay
// untouched; if a file cannot be written, they are set but m_valid is false.
HelpPage::HelpPage(const QString &name, const QByteArray &html, const QByteArray &index)
    : m_pages(QCoreApplication::applicationDirPath() + QStringLiteral("/helpXXXXXX"))
{
    if (!m_pages.isValid() || !m_index.isValid())
        return;
    m_path = m_pages.filePath(name);
    const QString indexFile = m_index.filePath(QStringLiteral("index.txt"));
    m_valid = TestFiles::write(m_path, html) && TestFiles::write(indexFile, index);
    helpIndexFile = indexFile;
    helpDirectories = QStringList { m_pages.path() };
}

HelpPage::~HelpPage()
{
    // The globals are emptied, not put back to earlier values, so two pages must not live at the
    // same time.
    helpIndexFile.clear();
    helpDirectories.clear();
}

namespace TestFiles {

bool write(const QString &path, const QByteArray &content)
{
    // Missing parent folders are made first, so that a test can name a path in a new folder.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList paragraphs(const QTextDocument &document)
{
    QStringList result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

bool writeZip(const QString &path, const QList<QPair<const char *, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &entry : entries) {
        // The source points at the entry's bytes without copying them, and libzip reads them when
        // the archive is closed: entries has to stay unchanged until then.
        zip_source_t *source = zip_source_buffer(archive, entry.second.constData(),
                                                 zip_uint64_t(entry.second.size()), 0);
        if (!source || zip_file_add(archive, entry.first, source, ZIP_FL_ENC_UTF_8) < 0) {
            // Drops the archive without writing it to disk.
            zip_discard(archive);
            return false;
        }
    }
    // The archive is really written here, so an error such as a full disk shows up at this point.
    return zip_close(archive) == 0;
}

QByteArray plainWorkbookXml()
{
    // The sheet's r:id has to match the relationship "rId1" in writeWorkbookParts, through which a
    // reader finds the sheet's part.
    return "<?xml version='1.0'?>"
           "<workbook xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'"
           " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
           "<sheets><sheet name='Лист1' sheetId='1' r:id='rId1'/></sheets></workbook>";
}

QString writeWorkbookParts(const QString &path, const QByteArray &sheet, const QByteArray &strings,
                           const QByteArray &workbook, const QByteArray &styles)
{
    const QByteArray relations
        = "<?xml version='1.0'?>"
          "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>"
          "<Relationship Id='rId1' Target='worksheets/sheet1.xml' Type='http://schemas."
          "openxmlformats.org/officeDocument/2006/relationships/worksheet'/>"
          "</Relationships>";
    QList<QPair<const char *, QByteArray>> parts { { "xl/workbook.xml", workbook },
                                                   { "xl/_rels/workbook.xml.rels", relations },
                                                   { "xl/worksheets/sheet1.xml", sheet } };
    // A null array leaves the part out, whereas an empty one that is not null writes an empty
    // part: a test can ask for either.
    if (!strings.isNull())
        parts.append({ "xl/sharedStrings.xml", strings });
    if (!styles.isNull())
        parts.append({ "xl/styles.xml", styles });
    return writeZip(path, parts) ? path : QString();
}

lxw_format *numberFormat(lxw_workbook *book, const QString &format)
{
    lxw_format *shown = workbook_add_format(book);
    bool builtIn = false;
    // A whole number is taken as the index of a built-in format, other text as a pattern: "14" is
    // index 14 and "0.00" a pattern. "0" therefore means index 0, not the pattern of one digit.
    // The index must fit into 8 bits.
    const int index = format.toInt(&builtIn);
    if (builtIn)
        format_set_num_format_index(shown, uint8_t(index));
    else
        format_set_num_format(shown, format.toUtf8().constData());
    return shown;
}

// Goes strictly row by row, as libxlsxwriter's constant memory mode cannot return to an earlier
// row. Text that reads as a number becomes one, so "007" is stored as 7 unless numbersAsText is
// set. Empty texts write no cell.
void writeRows(lxw_worksheet *sheet, const QList<QStringList> &rows, bool numbersAsText)
{
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const QString text = rows.at(row).at(column);
            bool number = false;
            const double value = text.toDouble(&number);
            if (number && !numbersAsText)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
            else if (!text.isEmpty())
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                       text.toUtf8().constData(), nullptr);
        }
    }
}

QString writeWorkbook(const QString &path, const QList<QStringList> &rows, bool inlineStrings,
                      bool numbersAsText)
{
    lxw_workbook_options options = {};
    // In this mode libxlsxwriter puts the strings into the cells instead of a shared table, which
    // gives the other of the two string forms a reader can meet.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    writeRows(workbook_add_worksheet(book, nullptr), rows, numbersAsText);
    // Closing writes the file and also frees the workbook with its sheets and formats.
    return workbook_close(book) == LXW_NO_ERROR ? path : QString();
}

} // namespace TestFiles

namespace TestDb {

QString sourcePath(const QString &relative)
{
    return QStringLiteral(VT_SOURCE_DIR "/") + relative;
}

// Cuts a script at its semicolons, because a query runs one statement at a time. Semicolons in
// quotes and "--" comments do not cut: "INSERT INTO t VALUES ('a;b'); -- x; y" gives one
// statement, without its semicolon.
static QStringList splitStatements(const QString &script)
{
    QStringList statements;
    QString current;
    bool inQuote = false;
    bool inComment = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (inComment) {
            if (c == QLatin1Char('\n'))
                inComment = false;
            continue;
        }
        if (!inQuote && c == QLatin1Char('-') && i + 1 < script.size()
            && script.at(i + 1) == QLatin1Char('-')) {
            inComment = true;
            continue;
        }
        // A doubled quote inside a text switches the state twice, so the text goes on after it.
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        // A trigger body holds statements of its own: the trigger ends only at "END;".
        const bool inTrigger
            = current.trimmed().startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive)
            && !current.trimmed().endsWith(QLatin1String("END"), Qt::CaseInsensitive);
        // In "CREATE TRIGGER ... BEGIN UPDATE a SET b = 1; END;" the first semicolon follows "1"
        // and is kept, while the second follows "END" and closes the statement.
        if (c == QLatin1Char(';') && !inQuote && !inTrigger) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    // The last statement may lack its semicolon.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

// Stops at the first failure; what ran before it stays, unless the caller rolls back as runSqlFile
// does.
bool runSql(QSqlDatabase db, const QString &script)
{
    const QStringList statements = splitStatements(script);
    for (const QString &statement : statements) {
        const QString upper = statement.toUpper();
        // runSqlFile already holds a transaction open, and SQLite does not allow a second one
        // inside it.
        if (upper == QLatin1String("BEGIN") || upper == QLatin1String("COMMIT"))
            continue;
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            qWarning("SQL failed: %s\n%s", qPrintable(query.lastError().text()),
                     qPrintable(statement.left(500)));
            return false;
        }
    }
    return true;
}

bool runSqlFile(QSqlDatabase db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Cannot open %s", qPrintable(path));
        return false;
    }
    // One transaction for the whole script: a failure leaves nothing of it behind, and SQLite need
    // not sync a file after every statement.
    db.transaction();
    const bool ok = runSql(db, QString::fromUtf8(file.readAll()));
    if (ok)
        db.commit();
    else
        db.rollback();
    return ok;
}

bool onServer()
{
    return qEnvironmentVariable("VT_TEST_DRIVER") == QLatin1String("QPSQL");
}

namespace {

const char serverConnection[] = "PG_TEST_ADMIN";

PgTestServer *server = nullptr;
QtMessageHandler testMessageHandler = nullptr;

// A fatal message aborts the program: the server goes first, or it would outlive the test.
void stopServerOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // qFatal aborts without running destructors or post routines, so this is the last chance to
    // stop the server.
    if (type == QtFatalMsg && server)
        server->stop();
    if (testMessageHandler)
        testMessageHandler(type, context, message);
}

// The test program's one PostgreSQL server, started on first use with a template database for
// each schema, with and without the demo data, and stopped when the application ends.
PgTestServer *testServer()
{
    if (server)
        return server;
    // Installed before the start, and server is set before start() is called, so that the fatal
    // messages below already find a server to stop.
    testMessageHandler = qInstallMessageHandler(stopServerOnFatal);
    server = new PgTestServer;
    if (!server->start())
        qFatal("The PostgreSQL test server does not start: %s", qPrintable(server->errorString()));
    // createServerDatabase puts these names together from the kind and "_demo"; the two places
    // must agree.
    if (!server->createMainDatabase(QStringLiteral("tmpl_main"), false)
        || !server->createMainDatabase(QStringLiteral("tmpl_main_demo"), true)
        || !server->createFiasDatabase(QStringLiteral("tmpl_fias"), false)
        || !server->createFiasDatabase(QStringLiteral("tmpl_fias_demo"), true))
        qFatal("The schema does not load into PostgreSQL: %s", qPrintable(server->errorString()));
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), serverConnection);
    admin.setHostName(PgTestServer::host());
    admin.setPort(server->port());
    admin.setUserName(QStringLiteral("postgres"));
    // Connected to "postgres" because PostgreSQL cannot drop the database a session is in, nor
    // copy a template that others are connected to.
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (!admin.open())
        qFatal("No connection to the test server: %s", qPrintable(admin.lastError().text()));
    // Runs while the application object is being destroyed. The connection is closed and removed
    // first, then its server goes.
    qAddPostRoutine([] {
        QSqlDatabase::database(serverConnection, false).close();
        QSqlDatabase::removeDatabase(serverConnection);
        delete server;
        server = nullptr;
    });
    return server;
}

// A fresh database copied from a template; nobody may be connected to the old one.
void recreateServerDatabase(const QString &name, const QString &templateName)
{
    // Called for its effect: it makes sure that the administrative connection used below exists.
    testServer();
    QSqlQuery query(QSqlDatabase::database(serverConnection));
    QStringList statements {
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName)
    };
    // The name is compared exactly here but unquoted in the other statements, where PostgreSQL
    // turns it to lower case: it has to arrive in lower case. FORCE ends sessions still connected
    // to the old database.
    if (query.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name))
        && query.next())
        statements.prepend(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    // Run one at a time, as PostgreSQL does not create or drop a database inside a transaction.
    for (const QString &statement : qAsConst(statements)) {
        if (!query.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    }
}

// The server's database for a main or FIAS connection: its name is the connection's in lower
// case, or the name of a database file when the test keeps one.
QString serverDatabaseName(const QString &connectionName, const QString &databaseName)
{
    if (databaseName == QLatin1String(":memory:"))
        return connectionName.toLower();
    // The folder does not count, so files of the same name share a database. "/tmp/My-Base.2.db"
    // gives "vt_file_my_base_2": characters other than ASCII letters and digits become
    // underscores.
    QString name = QStringLiteral("vt_file_") + QFileInfo(databaseName).completeBaseName();
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            c = QLatin1Char('_');
    }
    return name.toLower();
}

} // namespace

static bool reopenAdministration()
{
    QSqlDatabase admin = QSqlDatabase::database(serverConnection, false);
    // The session ended with the server, yet the connection still counts as open until it is
    // closed.
    admin.close();
    return admin.open();
}

bool restartServer()
{
    // Just the administrative connection is opened again here; a test's own connections remain as
    // the restart left them.
    return testServer()->restart() && reopenAdministration();
}

bool stopServer()
{
    return testServer()->stopForAWhile();
}

bool startServerAgain()
{
    return testServer()->startAgain() && reopenAdministration();
}

QSqlDatabase openServerDatabase(const QString &connectionName, const QString &databaseName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(PgTestServer::host());
    // Asking for the port also starts the server when it is not running yet.
    db.setPort(testServer()->port());
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(databaseName);
    if (!db.open())
        qFatal("Cannot open the test database %s: %s", qPrintable(databaseName),
               qPrintable(db.lastError().text()));
    return db;
}

static QSqlDatabase createServerDatabase(const QString &connectionName, const QString &databaseName,
                                         const QString &kind, const QString &extraSql,
                                         bool withDemoData)
{
    // The test's own connection goes before its database is replaced.
    drop(connectionName);
    const QString name = serverDatabaseName(connectionName, databaseName);
    // Kind "main" with demo data gives "tmpl_main_demo". Copying a template saves loading the
    // schema for each test.
    recreateServerDatabase(
        name,
        QStringLiteral("tmpl_%1%2").arg(kind, withDemoData ? QStringLiteral("_demo") : QString()));
    QSqlDatabase db = openServerDatabase(connectionName, name);
    if (!extraSql.isEmpty() && !runSql(db, extraSql))
        qFatal("Test data does not load");
    return db;
}

// Uses the server whatever onServer says. ":memory:" serves as a mark here, from which
// serverDatabaseName makes "vt_base".
QSqlDatabase createMainOnServer(const QString &extraSql, bool withDemoData)
{
    QSqlDatabase db = createServerDatabase(QStringLiteral("VT_BASE"), QStringLiteral(":memory:"),
                                           QStringLiteral("main"), extraSql, withDemoData);
    setCurrentDatabase(QStringLiteral("VT_BASE"));
    return db;
}

static QSqlDatabase createDatabase(const QString &connectionName, const QString &databaseName,
                                   const QString &schemaFile, const QString &demoFile,
                                   const QString &extraSql, bool withDemoData)
{
    // The server's templates already hold schema and demo data, so the file names merely tell
    // which kind is wanted: one containing "fias" selects that kind.
    if (onServer())
        return createServerDatabase(connectionName, databaseName,
                                    schemaFile.contains(QLatin1String("fias"))
                                        ? QStringLiteral("fias")
                                        : QStringLiteral("main"),
                                    extraSql, withDemoData);
    drop(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(databaseName);
    if (!db.open())
        qFatal("Cannot open the test database %s", qPrintable(databaseName));
    // SQLite keeps added functions per connection, so they are registered again for every new one,
    // ahead of the scripts.
    registerUnicodeFunctions(db);
    if (!runSqlFile(db, sourcePath(schemaFile)))
        qFatal("Schema %s does not load", qPrintable(schemaFile));
    if (withDemoData && !runSqlFile(db, sourcePath(demoFile)))
        qFatal("Demo data %s does not load", qPrintable(demoFile));
    if (!extraSql.isEmpty() && !runSql(db, extraSql))
        qFatal("Test data does not load");
    return db;
}

QSqlDatabase createMain(const QString &extraSql, bool withDemoData)
{
    // An SQLite database in memory lives as long as its connection: drop loses the data.
    QSqlDatabase db = createDatabase(QStringLiteral("VT_BASE"), QStringLiteral(":memory:"),
                                     QStringLiteral("db/main_schema.sql"),
                                     QStringLiteral("db/demo_main.sql"), extraSql, withDemoData);
    setCurrentDatabase(QStringLiteral("VT_BASE"));
    return db;
}

QSqlDatabase createMainFile(const QString &path, const QString &extraSql, bool withDemoData)
{
    // Closed before the file is removed, so that no connection keeps the old file in use. A fresh
    // file is needed because the schema is loaded anew.
    drop(QStringLiteral("VT_BASE"));
    QFile::remove(path);
    QSqlDatabase db
        = createDatabase(QStringLiteral("VT_BASE"), path, QStringLiteral("db/main_schema.sql"),
                         QStringLiteral("db/demo_main.sql"), extraSql, withDemoData);
    setCurrentDatabase(QStringLiteral("VT_BASE"));
    return db;
}

void exec(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    // QVERIFY2 leaves this function, not the test that called it: the test is marked as failed but
    // runs on.
    QVERIFY2(query.exec(statement), qPrintable(statement + query.lastError().text()));
}

QStringList rowTexts(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    QStringList rows;
    // A failed statement gives an empty list, just like one that finds nothing.
    if (!query.exec(statement))
        return rows;
    while (query.next()) {
        QStringList values;
        // Fields are joined by a bar: 5, NULL and "a" give "5|NULL|a". A text "NULL" looks the
        // same as a missing value.
        for (int column = 0; column < query.record().count(); ++column)
            values.append(query.isNull(column) ? QStringLiteral("NULL")
                                               : query.value(column).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

// Reads the first column through a second connection, which does not see what the program's own
// connection has not committed yet.
QStringList committedValues(const QString &path, const QString &statement)
{
    const QString connectionName = QStringLiteral("COMMITTED_READER");
    QStringList values;
    {
        QSqlDatabase reader;
        if (onServer()) {
            reader = openServerDatabase(connectionName,
                                        serverDatabaseName(QStringLiteral("VT_BASE"), path));
        } else {
            reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            reader.setDatabaseName(path);
        }
        // The server's connection comes back open, while the SQLite one is opened here.
        if (reader.isOpen() || reader.open()) {
            QSqlQuery query(statement, reader);
            while (query.next())
                values << query.value(0).toString();
        }
        reader.close();
    }
    // The inner block has ended by now, and with it the query and the handle: Qt warns about a
    // connection that is removed while still in use.
    QSqlDatabase::removeDatabase(connectionName);
    return values;
}

QSqlDatabase createFias(const QString &extraSql, bool withDemoData)
{
    QSqlDatabase db = createDatabase(QStringLiteral("FIAS_BASE"), QStringLiteral(":memory:"),
                                     QStringLiteral("db/fias_schema.sql"),
                                     QStringLiteral("db/demo_fias.sql"), extraSql, withDemoData);
    // This global copy also uses the connection, which is why drop clears it.
    fiasDatabase = db;
    return db;
}

void drop(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    // Copies of a QSqlDatabase share one connection, so the program's global copy has to let go
    // before the removal. The local one below ends with its block for the same reason.
    if (connectionName == QLatin1String("VT_BASE"))
        mainDatabase = QSqlDatabase();
    if (connectionName == QLatin1String("FIAS_BASE"))
        fiasDatabase = QSqlDatabase();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QList<ListedTable> readTableList(const QString &relativePath)
{
    QList<ListedTable> tables;
    QFile file(sourcePath(relativePath));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("Cannot open %s", qPrintable(file.fileName()));
        return tables;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // "doc: id name" gives the name "doc" and the list "id", "name". Just the first colon
        // separates, and a line without one gives an empty list.
        tables.append(
            { line.section(QLatin1Char(':'), 0, 0).trimmed(),
              line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts) });
    }
    return tables;
}

} // namespace TestDb

void deleteTopLevelWidgets()
{
    // Deleting one window may delete others with it; the guarded pointers then turn null, and
    // deleting null does nothing. Windows with a parent are left for that parent to delete.
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->parentWidget())
            widgets << widget;
    }
    for (const QPointer<QWidget> &widget : qAsConst(widgets))
        delete widget.data();
}

QStringList errorWindowMessages()
{
    QStringList messages;
    for (const QErrDialog *window : topLevelWindows<QErrDialog>())
        messages << window->findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
    return messages;
}
