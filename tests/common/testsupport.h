#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <ctime>
#include <functional>

class QComboBox;
class QModMainWindow;
class QTableWidget;
class QTextDocument;

// What a watched dialog showed.
struct SeenDialog
{
    QString className;
    QString title;
    QString text;
    int icon = 0; // QMessageBox::Icon for message boxes
    QString name; // the dialog's object name
};

// Answers message boxes and input dialogs as they appear, modal or not, and records them.
// Queue answers with answerNext(); a dialog without a queued answer is accepted with its
// default button (or Ok / Yes / the first button). A dialog of a class that a WindowWatch is
// waiting for is left to that watch.
// An input dialog takes the next queued input (a number dialog
// the number it reads) and is accepted; without one it is cancelled.
class DialogWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DialogWatcher(QObject *parent = nullptr);
    ~DialogWatcher() override;

    void answerNext(QDialogButtonBox::StandardButton button);
    void answerNextInput(const QString &text);

    QList<SeenDialog> seen;
    int count() const { return seen.size(); }
    SeenDialog last() const { return seen.isEmpty() ? SeenDialog() : seen.last(); }
    QStringList titles() const;
    void clear() { seen.clear(); }

    // Looks for new dialogs at once, as the watcher's timer does every 20 ms: a check that no
    // dialog showed needs no waiting.
    void poll();

private:
    QTimer m_timer;
    QList<int> m_buttons;
    QStringList m_inputs;
};

// The processor time the test has spent since it was made, in milliseconds: a busy machine
// does not count against a figure measured so.
class ProcessorClock
{
public:
    qint64 elapsed() const;

private:
    std::clock_t m_start = std::clock();
};

// Holds the process's memory to what it takes now and megabytes more while it lives: a
// reading that would take gigabytes fails within the test instead of filling the machine.
class MemoryCeiling
{
public:
    explicit MemoryCeiling(qint64 megabytes);
    ~MemoryCeiling();

    MemoryCeiling(const MemoryCeiling &) = delete;
    MemoryCeiling &operator=(const MemoryCeiling &) = delete;

private:
    quint64 m_saved[2];
};

// Collects Qt debug, warning and critical messages while it lives.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();

    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    QStringList messages() const;
    // What the program wrote: the messages without the offscreen platform's remarks on shown
    // windows.
    QStringList programMessages() const;
};

// Acts once on the first visible top-level widget of a class as soon as it shows: for the
// dialogs and menus that run their own event loop inside the call under test. It polls until
// then and stops when destroyed, so its action may capture locals. WhenShown<Class> is the
// typed form.
class WindowWatch
{
public:
    WindowWatch(const QMetaObject &type, const std::function<void(QWidget *)> &action);
    ~WindowWatch();

    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    bool done() const { return m_done; }

    // Whether a watch still waiting would act on the widget.
    static bool awaits(const QWidget *widget);

private:
    void poll();

    const QMetaObject &m_type;
    const std::function<void(QWidget *)> m_action;
    QTimer m_timer;
    bool m_done = false;
};

template<class Window> class WhenShown : public WindowWatch
{
public:
    explicit WhenShown(const std::function<void(Window *)> &action)
        : WindowWatch(Window::staticMetaObject,
                      [action](QWidget *widget) { action(static_cast<Window *>(widget)); })
    { }
};

// The top-level widgets of a class, shown or not.
template<class Window> QList<Window *> topLevelWindows()
{
    QList<Window *> windows;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *window = qobject_cast<Window *>(widget))
            windows.append(window);
    }
    return windows;
}

// What the database-error windows open now say to the user.
QStringList errorWindowMessages();

// Triggers an owner's enabled action and returns the one shown window of a class it opened as
// the owner's child; null when the action is missing or off, or when not exactly one opened.
template<class Window> Window *windowOpenedBy(QWidget *owner, const char *actionName)
{
    auto *action = owner->findChild<QAction *>(QLatin1String(actionName));
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    const QList<Window *> windows
        = owner->findChildren<Window *>(QString(), Qt::FindDirectChildrenOnly);
    return windows.size() == 1 && windows.first()->isVisible() ? windows.first() : nullptr;
}

// Deletes the windows a test left open that nothing owns; a window with a parent, such as a combo
// box's list, goes with its owner, which keeps a plain pointer to it.
void deleteTopLevelWidgets();

// Shows a top-level widget and makes it the active window, as the window system does with the
// window a user clicks; false when it does not become active in time.
bool showActive(QWidget *window);

// What the user first meets of a window of the program: its title, preferred size and
// modality, as "Собственники, 1200x800, WindowModal".
QString windowLook(const QModMainWindow *window);

// Shows a top-level widget at a size; false when it is not exposed in time.
bool showExposed(QWidget *window, const QSize &size);

// Delivers the events posted so far, deferred deletions included: what a check that something
// did not happen waits for, rather than a fixed time.
void processPostedEvents();

// Types text key by key as QTest::keyClicks does, Cyrillic letters too.
void typeText(QWidget *widget, const QString &text);

// A house, building or flat number of that many characters as a user may type one: digits,
// Cyrillic letters, a slash and a dash.
QString typedAddressNumber(int length);

// The rows of an address dialog's fields typed at their column's size, one past it and far
// past it: "index" holds 6 characters, the others 20.
void addAddressFieldLengthRows(const QStringList &fields);

// Delivers a focus change as the window system reports it, with no window shown.
void sendFocusEvent(QWidget *widget, QEvent::Type type);

// The texts of a widget's actions, a menu's entries for one, in order.
QStringList actionTexts(const QWidget *widget);

// The texts of a table widget's column, top to bottom.
QStringList columnTexts(const QTableWidget *table, int column);

// Waits until the deferred start of a panel, and of every panel inside the object, has run:
// a test that went on before it would see its form cleared in its middle. False when one has
// not run in time.
bool deferredStartDone(const QObject *object);

// How a user picks a row from a combo box's list.
enum class ListChoice { Mouse, Keyboard };

// Opens the list of a combo box that has the focus in a shown, active window, as a user does
// (a click on its arrow, or Alt+Down), and picks row in it (a click on the row, or the arrow
// keys and Enter); false when the list did not open or close.
bool chooseFromList(QComboBox *combo, int row, ListChoice how);

// The texts of a combo box's items, in order.
QStringList comboTexts(const QComboBox *combo);

// deferredStartDone of a panel.
template<class Panel> bool waitForSetUp(const Panel &panel)
{
    return deferredStartDone(&panel);
}

// What a calendar cuts off: the days of the week it does not show whole, or a size below what
// it needs; empty when the month shows whole.
QString calendarCut(const QCalendarWidget *calendar);

// Colours of a grabbed picture, for checks of how a colour scheme draws a widget.
namespace TestColours {

// The sum of the differences of red, green and blue.
int distance(const QColor &a, const QColor &b);
// The colour most pixels of the rectangle have: its background.
QColor dominant(const QImage &image, const QRect &rect);
// The colour of a text in the rectangle: the pixel that stands out most from the background.
QColor text(const QImage &image, const QRect &rect);
// The contrast ratio of two colours by their relative luminance: 1 for the same, 21 for black on
// white; 3 is the least at which a text reads.
double contrast(const QColor &a, const QColor &b);

} // namespace TestColours

// The texts of the context menu a widget opens for a click at pos (in its own coordinates); the
// menu is closed again. Empty when the widget opens none.
QStringList contextMenuTexts(QWidget *target, const QPoint &pos);

// A top-level form of a field and a line edit after it, so that the focus can really leave the
// field. The form takes the field over.
template<class Field> class FieldForm
{
public:
    explicit FieldForm(Field *field)
        : field(field)
        , next(new QLineEdit(&window))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
    }

    // Shows the form active with the focus in the line edit after the field.
    bool ready()
    {
        if (!showActive(&window))
            return false;
        next->setFocus();
        return next->hasFocus();
    }

    // Shows the form active and enters the field, which shows value.
    bool enterWith(const QString &value)
    {
        if (!ready())
            return false;
        field->setText(value);
        field->setFocus();
        return field->hasFocus();
    }

    QWidget window;
    Field *const field;
    QLineEdit *const next;
};

// A help page in a folder beside the program, where help folders are looked for, and an index
// file; while it lives, the program's help settings name both.
class HelpPage
{
public:
    HelpPage(const QString &name, const QByteArray &html, const QByteArray &index);
    ~HelpPage();

    HelpPage(const HelpPage &) = delete;
    HelpPage &operator=(const HelpPage &) = delete;

    bool isValid() const { return m_valid; }
    QString folder() const { return m_pages.path(); }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_pages;
    QTemporaryDir m_index;
    QString m_path;
    bool m_valid = false;
};

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace TestFiles {

// Writes a whole file, making its folder first; false when it cannot.
bool write(const QString &path, const QByteArray &content = QByteArray());

// A whole file; empty when it cannot be read.
QByteArray read(const QString &path);

// The text of each paragraph of a document.
QStringList paragraphs(const QTextDocument &document);

// Writes a zip archive of the named entries; false when it cannot.
bool writeZip(const QString &path, const QList<QPair<const char *, QByteArray>> &entries);

// The workbook of one sheet a spreadsheet program names "Лист1", with its relations.
QByteArray plainWorkbookXml();
// An .xlsx workbook part by part, as far as a reader needs it: the workbook, its relations, the
// sheet and, when not null, the shared strings and the styles. The path, or an empty text when
// it cannot be written.
QString writeWorkbookParts(const QString &path, const QByteArray &sheet,
                           const QByteArray &strings = QByteArray(),
                           const QByteArray &workbook = plainWorkbookXml(),
                           const QByteArray &styles = QByteArray());

// A cell format of the libxlsxwriter workbook that shows numbers by the format code, or by the
// built-in format whose number the text is.
lxw_format *numberFormat(lxw_workbook *book, const QString &format);

// Writes rows into a sheet from A1 on: texts that read as numbers as numbers, as a spreadsheet
// program keeps them, unless numbersAsText; an empty text leaves its cell out.
void writeRows(lxw_worksheet *sheet, const QList<QStringList> &rows, bool numbersAsText = false);
// An .xlsx workbook of one sheet holding the rows as writeRows writes them, its texts shared
// strings, or inline strings with inlineStrings. The path, or an empty text when it cannot be
// written.
QString writeWorkbook(const QString &path, const QList<QStringList> &rows,
                      bool inlineStrings = false, bool numbersAsText = false);

} // namespace TestFiles

namespace TestDb {

// Runs every statement of an SQL file (statements end with ';' outside quotes); false and a
// warning on the first failure.
bool runSqlFile(QSqlDatabase db, const QString &path);
bool runSql(QSqlDatabase db, const QString &script);

// True when the test program runs on PostgreSQL (VT_TEST_DRIVER=QPSQL): the databases below
// are then made on the program's one PostgreSQL test server, each afresh from the same schema
// and demo files, instead of in memory.
bool onServer();
// Restarts that server as an administrator does: every connection to it is ended, the test's
// own administration connection is opened again.
bool restartServer();
// Stops that server for a while, as a failure or an administrator does, and starts it again on
// the same port, the test's own administration connection opened again.
bool stopServer();
bool startServerAgain();
// A connection to a database of that server, as its superuser.
QSqlDatabase openServerDatabase(const QString &connectionName, const QString &databaseName);
// The main database as createMain makes it on that server, whichever database the program runs
// on.
QSqlDatabase createMainOnServer(const QString &extraSql = QString(), bool withDemoData = false);

// A fresh in-memory main database named "VT_BASE" with the project's schema, made current for
// every SQL helper; extraSql (optional) is run after the schema.
QSqlDatabase createMain(const QString &extraSql = QString(), bool withDemoData = false);

// A fresh in-memory FIAS database named "FIAS_BASE"; becomes fiasDatabase.
QSqlDatabase createFias(const QString &extraSql = QString(), bool withDemoData = false);

// The same main database in a file, which is made afresh: other connections see what it
// commits.
QSqlDatabase createMainFile(const QString &path, const QString &extraSql = QString(),
                            bool withDemoData = false);

// The first value of every row a statement gives over a connection of its own to a database
// file: what another user sees, committed data only.
QStringList committedValues(const QString &path, const QString &statement);

// Runs one statement on the main database; a failure fails the running test with the statement
// and the driver's message.
void exec(const QString &statement);

// Every row a statement gives on the main database, its values joined by "|", NULL written as
// "NULL".
QStringList rowTexts(const QString &statement);

// Closes and removes a connection made by the functions above.
void drop(const QString &connectionName);

QString sourcePath(const QString &relative);

// A table of a table list (db/tables.txt), with the columns the program uses.
struct ListedTable
{
    QString table;
    QStringList columns;
};

// The tables of a list file of the project: one "table: column column ..." a line, '#' begins
// a comment line.
QList<ListedTable> readTableList(const QString &relativePath);

} // namespace TestDb

#endif // TESTSUPPORT_H
