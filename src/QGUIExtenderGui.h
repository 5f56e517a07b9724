#ifndef QGUIEXTENDERGUI_H
#define QGUIEXTENDERGUI_H

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QChar;
class QColor;
class QFontMetrics;
class QEvent;
class QHeaderView;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QScreen;
class QScrollArea;
class QSize;
class QWidget;

// What a key event means under the program's keyboard convention. Event filters swallow every
// code but KeyNone after running the matching operation.
enum KeyAction {
    KeyNone = 0, // not a key of the convention: let the event pass on
    KeyHandled = 1, // Enter already carried out (focus moved or button clicked)
    KeyClear = 2, // Esc
    KeyDelete = 3, // Alt+D
    KeyRefresh = 4, // Alt+R
    KeyHelp = 5 // F11, Alt+F1
};

int keyAction(QObject *watched, QEvent *event);

// The operations an event filter runs for the codes of keyAction; an operation left empty
// swallows its key without action.
struct KeyOperations
{
    std::function<void()> clear;
    std::function<void()> remove;
    std::function<void()> refresh;
    std::function<void()> help;
};
// Runs the operation the event asks for; false when it is no key of the convention, which the
// filter lets pass on.
bool runKeyOperation(QObject *watched, QEvent *event, const KeyOperations &operations);

// Empties the direct children of parent from first to last, both included (null: from the
// first, to the last child). Here and below the inputs framed by a scroll area among the children
// stand in its place.
void clearInputs(QWidget *parent, QObject *first = nullptr, QObject *last = nullptr);
void focusFirstInput(QWidget *parent);
void installFilterOnChildren(QObject *filter, QObject *parent);
// Reports the first visible, enabled direct child whose "necessary" property is set and that
// is empty, scrolled into view; true when there is none.
bool checkNecessaryFields(QWidget *parent);
// Scrolls the area so that the whole field shows, not only its cursor, which is all that
// ensureWidgetVisible shows of a multi-line field.
void showWholeField(QScrollArea *area, const QWidget *field);
// Whether a required text is missing: empty, or of characters that show nothing (spaces of any
// width, line breaks, zero-width and format characters). Every check of a required text goes
// through it.
bool isBlankText(const QString &text);
// The text without the characters a copy from a document leaves unseen in it: soft hyphens,
// zero-width spaces and joiners, direction marks, byte-order marks.
QString withoutInvisible(const QString &text);
// The text of an optional field as it is stored: none when it shows nothing.
QString optionalText(const QString &text);
// What a field leaves out of a text whose part before partEnd is longer than length, as a line
// edit's maximum length does: the end of what was put in last, which ends at cursor; of a text
// given whole, the end of that part. Never half of a letter of two UTF-16 units.
struct TextSpan
{
    int from = 0;
    int count = 0;
};
TextSpan excessOfInput(const QString &text, int partEnd, int cursor, int length);
// Keeps the text of a multi-line field within its column as a line edit's maximum length keeps
// one line: typing stops there and a paste is cut there.
void keepWithinLength(QPlainTextEdit *edit, int length);
// Asks for a required text in a one-line input box until it is given or the box is cancelled;
// a text of blanks is refused as checkNecessaryFields refuses it, with the prompt.
QString requiredTextInput(QWidget *parent, const QString &title, const QString &label,
                          const QString &text, const QString &prompt, bool *accepted);
// Asks whether to save work not saved before it is replaced: "Сохранить", "Отклонить" and, when
// cancellable, "Отмена"; the QMessageBox::StandardButton chosen.
int askToSaveChanges(QWidget *parent, const QString &title, const QString &question,
                     bool cancellable);
void openHelp(const QString &windowName);

// Gives the widget its own font of the weight (QFont::Weight).
void setFontWeight(QWidget *widget, int weight);
// Fixes the button's width (through its style sheet) at the width, or at its text's where the
// font in use needs more.
void setButtonWidth(QPushButton *button, int width);
// The width a section of the header needs to show the caption whole (lines split at "\n"):
// bold, as a highlighted section is drawn, with room for the sort arrow when the header or its
// table sorts (unless the section never shows it), and the frame and padding the current style
// gives a section.
int headerCaptionWidth(const QHeaderView *header, const QString &caption, bool sortArrow = true);
// The size of such a section, its height that of the caption's lines.
QSize headerCaptionSize(const QHeaderView *header, const QString &caption, bool sortArrow = true);
// The widths with each of the columns widened to show its whole caption (headerCaptionWidth).
QList<int> widenToCaptions(const QHeaderView *header, QList<int> widths,
                           const QStringList &captions, const QList<int> &columns);
// The digit that the font draws widest: numbers of it show the most a number of as many digits
// can need.
QChar widestDigit(const QFontMetrics &metrics);
// The width a column of the view needs to show each of the texts on one line, as its cells
// draw them.
int cellTextWidth(const QAbstractItemView *view, const QStringList &texts);
// The width a column of the view needs to show each word of its texts whole, the narrowest it
// may wrap them to.
int widestWordWidth(const QAbstractItemView *view, int column);
// Centres the window on the screen's available area; nothing without a screen.
void moveToScreenCentre(QWidget *window, const QScreen *screen);
// Where a top-level window asking for the rectangle goes on a screen of the available area: its
// size where the area holds it with the window manager's frame, less where it does not, and
// moved as little as keeps the window and its frame on the area.
QRect fittedOnScreen(const QRect &wanted, const QRect &available);

// The colour itself where it stands out from the background enough to be read (a contrast of
// 3:1), else the nearest shade of it towards white on a dark background, towards black on a
// light one, that reads well (4.5:1): a colour chosen for one scheme stays readable in others.
QColor readableOn(const QColor &colour, const QColor &background);
// A label's text colour as its style sheet "QLabel { color : <colour>; }": the colour's name
// where it reads on the label's background, a readable shade of it where not; no colour, no
// style sheet.
void setLabelColour(QWidget *label, const QString &colourName);

#endif // QGUIEXTENDERGUI_H
