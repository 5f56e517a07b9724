#include "QGUIExtenderGui.h"

#include "globals.h"
#include "qhelpwindow.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextStream>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Composite fields of the framework are known by their object name, which is their class name
// unless the owner renamed them; a renamed one is left alone on purpose.
bool isNamed(const QWidget *widget, const char *name)
{
    return widget->objectName() == QLatin1String(name);
}

bool isAnyOf(const QWidget *widget, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (isNamed(widget, name))
            return true;
    }
    return false;
}

// The line a composite field is built around: the address line, the path or date field.
QLineEdit *innerLine(const QWidget *composite)
{
    return composite->findChild<QLineEdit *>();
}

QComboBox *innerCombo(const QWidget *composite)
{
    return composite->findChild<QComboBox *>(QStringLiteral("cmbComboBox"));
}

// By name rather than through the base class, so that a field's own clear() (which also forgets
// what the field remembers) runs instead of the one it hides.
void invoke(QObject *object, const char *method)
{
    if (object)
        QMetaObject::invokeMethod(object, method);
}

void clearInput(QWidget *widget)
{
    if (widget->inherits("QLineEdit") || widget->inherits("QTextEdit")
        || widget->inherits("QPlainTextEdit")) {
        invoke(widget, "clear");
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setCurrentIndex(-1);
    } else if (auto *dateEdit = qobject_cast<QDateEdit *>(widget)) {
        // A date edit refuses a null date and keeps its date: it always holds one.
        dateEdit->setDate(QDate());
    } else if (auto *timeEdit = qobject_cast<QTimeEdit *>(widget)) {
        timeEdit->setTime(QTime(0, 0));
    } else if (auto *checkBox = qobject_cast<QCheckBox *>(widget)) {
        checkBox->setChecked(false);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        tree->clearSelection();
    } else if (isNamed(widget, "QPopComboBoxWithRefDialog")) {
        if (QComboBox *inner = innerCombo(widget))
            inner->setCurrentIndex(-1);
    } else if (isAnyOf(widget,
                       { "QAddressLineEdit", "QFIASAddressLineEdit", "QIdentityCardEdit" })) {
        invoke(widget, "clear");
    } else if (isNamed(widget, "QPopListWidget")) {
        invoke(widget, "clearSelection");
    } else if (isAnyOf(widget,
                       { "QPathLineEdit", "QEditWithButton", "QDateLineEditWithCalendar" })) {
        invoke(innerLine(widget), "clear");
    }
}

bool isEmptyInput(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return isBlankText(line->text());
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentIndex() == -1;
    if (auto *textEdit = qobject_cast<QTextEdit *>(widget))
        return isBlankText(textEdit->toPlainText());
    if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(widget))
        return isBlankText(plainEdit->document()->toPlainText());
    if (auto *dateEdit = qobject_cast<QDateEdit *>(widget))
        return !dateEdit->date().isValid();
    if (auto *timeEdit = qobject_cast<QTimeEdit *>(widget))
        return !timeEdit->time().isValid();
    if (isNamed(widget, "QPopListWidget")) {
        QStringList codes;
        QMetaObject::invokeMethod(widget, "codes", Q_RETURN_ARG(QStringList, codes),
                                  Q_ARG(bool, false));
        return codes.isEmpty();
    }
    if (isNamed(widget, "QPopComboBoxWithRefDialog")) {
        const QComboBox *inner = innerCombo(widget);
        return inner && inner->currentIndex() == -1;
    }
    // The entered text of a date field with calendar is its date field's text.
    if (isAnyOf(widget,
                { "QAddressLineEdit", "QFIASAddressLineEdit", "QPathLineEdit", "QEditWithButton",
                  "QDateLineEditWithCalendar" })) {
        const QLineEdit *line = innerLine(widget);
        return line && isBlankText(line->text());
    }
    return false;
}

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool clicksByEnter(const QObject *watched)
{
    return watched->inherits("QPushButton") && !watched->property("buttonNoClickByEnter").toBool();
}

// An inline completion leaves the selection from behind the typed part to the end; Enter then
// belongs to the combo box, which accepts the completion.
bool completesInline(QObject *watched)
{
    const auto *combo = qobject_cast<QComboBox *>(watched);
    const QLineEdit *line = combo ? combo->lineEdit() : nullptr;
    return line && line->selectionStart() > 0 && line->selectionEnd() == line->text().size();
}

void sendKey(QObject *receiver, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString &text)
{
    QKeyEvent substitute(type, key, modifiers, text);
    QCoreApplication::sendEvent(receiver, &substitute);
}

int keyPressAction(QObject *watched, const QKeyEvent *key)
{
    if (isEnter(key)) {
        if (clicksByEnter(watched)) {
            sendKey(watched, QEvent::KeyPress, Qt::Key_Space, key->modifiers(),
                    QStringLiteral(" "));
            return KeyHandled;
        }
        if (completesInline(watched))
            return KeyNone;
        // With Shift held the Tab goes back, as Shift+Tab does.
        sendKey(watched, QEvent::KeyPress, Qt::Key_Tab, key->modifiers(), QString());
        return KeyHandled;
    }
    const bool onlyAlt = key->modifiers() == Qt::AltModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        // Esc over a completion takes back what the box added, as Esc over an open list closes
        // the list: the form is cleared by the next one.
        if (completesInline(watched)) {
            static_cast<QComboBox *>(watched)->lineEdit()->del();
            return KeyHandled;
        }
        return KeyClear;
    case Qt::Key_D:
    case 0x0412: // В, the D key in the Russian layout
        return onlyAlt ? KeyDelete : KeyNone;
    case Qt::Key_R:
    case 0x041A: // К, the R key in the Russian layout
        return onlyAlt ? KeyRefresh : KeyNone;
    case Qt::Key_F11:
        return KeyHelp;
    case Qt::Key_F1:
        return onlyAlt ? KeyHelp : KeyNone;
    default:
        return KeyNone;
    }
}

QString helpFilePath(const QString &fileName)
{
    for (QString folder : qAsConst(helpDirectories)) {
        if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        if (QDir::isRelativePath(folder))
            folder = QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder;
        const QString candidate = QStringLiteral("%1/%2").arg(folder, fileName);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

// The children of a panel, the inputs that a scroll area frames in its place: the area only lets
// them scroll where the panel lacks the room.
QObjectList inputsInOrder(const QWidget *parent)
{
    QObjectList inputs;
    for (QObject *child : parent->children()) {
        const auto *area = qobject_cast<const QScrollArea *>(child);
        if (area && area->widget())
            inputs << inputsInOrder(area->widget());
        else
            inputs << child;
    }
    return inputs;
}

// The keys of an open list (a combo box's popup, a child of the box that every filter installed
// on the box's window watches too) are the list's own: Esc closes it and Enter takes its row,
// and neither is the form's.
bool belongsToOpenList(QObject *watched)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

} // namespace

int keyAction(QObject *watched, QEvent *event)
{
    if (belongsToOpenList(watched))
        return KeyNone;
    if (event->type() == QEvent::KeyPress)
        return keyPressAction(watched, static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isEnter(key) || !clicksByEnter(watched))
            return KeyNone;
        // The release of the Enter completes the click its press began.
        sendKey(watched, QEvent::KeyRelease, Qt::Key_Space, key->modifiers(), QStringLiteral(" "));
        return KeyHandled;
    }
    return KeyNone;
}

bool runKeyOperation(QObject *watched, QEvent *event, const KeyOperations &operations)
{
    const auto run = [](const std::function<void()> &operation) {
        if (operation)
            operation();
    };
    switch (keyAction(watched, event)) {
    case KeyNone:
        return false;
    case KeyClear:
        run(operations.clear);
        break;
    case KeyDelete:
        run(operations.remove);
        break;
    case KeyRefresh:
        run(operations.refresh);
        break;
    case KeyHelp:
        run(operations.help);
        break;
    default:
        break;
    }
    return true;
}

void clearInputs(QWidget *parent, QObject *first, QObject *last)
{
    if (!parent)
        return;
    const QObjectList children = inputsInOrder(parent);
    // A bound that is not a child makes the range empty.
    const int from = first ? children.indexOf(first) : 0;
    const int to = last ? children.indexOf(last) : children.size() - 1;
    if (from < 0)
        return;
    for (int i = from; i <= to; ++i) {
        if (children.at(i)->isWidgetType())
            clearInput(static_cast<QWidget *>(children.at(i)));
    }
}

void focusFirstInput(QWidget *parent)
{
    if (!parent)
        return;
    for (QObject *child : inputsInOrder(parent)) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->isVisible() && widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void installFilterOnChildren(QObject *filter, QObject *parent)
{
    for (QObject *child : parent->children()) {
        if (child->isWidgetType())
            child->installEventFilter(filter);
        installFilterOnChildren(filter, child);
    }
}

bool isBlankText(const QString &text)
{
    // Spaces of every width, controls and format characters (zero-width spaces and joiners,
    // byte-order marks, soft hyphens, direction marks) print nothing; nor do the fillers that
    // Unicode classes as letters. Accents, variation selectors and other marks that take no
    // space of their own show only on a character they follow.
    const auto invisible = [](uint code) {
        switch (QChar::category(code)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
            return true;
        default:
            return code == 0x115F || code == 0x1160 || code == 0x3164 || code == 0xFFA0
                || code == 0x2800 || QChar::isSpace(code);
        }
    };
    const QVector<uint> codes = text.toUcs4();
    return std::all_of(codes.cbegin(), codes.cend(), invisible);
}

QString withoutInvisible(const QString &text)
{
    QString seen;
    for (const QChar character : text) {
        if (character.category() != QChar::Other_Format)
            seen += character;
    }
    return seen;
}

QString optionalText(const QString &text)
{
    return isBlankText(text) ? QString() : text;
}

TextSpan excessOfInput(const QString &text, int partEnd, int cursor, int length)
{
    TextSpan excess;
    excess.count = partEnd - length;
    if (excess.count <= 0)
        return TextSpan();
    excess.from = qBound(0, cursor, partEnd) - excess.count;
    if (excess.from < 0)
        excess.from = length;
    if (excess.from > 0 && text.at(excess.from - 1).isHighSurrogate()) {
        --excess.from;
        ++excess.count;
    }
    return excess;
}

void keepWithinLength(QPlainTextEdit *edit, int length)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, length] {
        const QString text = edit->toPlainText();
        QTextCursor cursor = edit->textCursor();
        const TextSpan excess = excessOfInput(text, text.size(), cursor.position(), length);
        if (excess.count == 0)
            return;
        cursor.setPosition(excess.from);
        cursor.setPosition(excess.from + excess.count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

bool checkNecessaryFields(QWidget *parent)
{
    if (!parent)
        return false;
    for (QObject *child : inputsInOrder(parent)) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || !widget->isVisible() || !widget->isEnabled())
            continue;
        const QString prompt = widget->property("necessary").toString();
        if (prompt.isEmpty() || !isEmptyInput(widget))
            continue;
        // A composite field passes the focus on to its focus proxy.
        widget->setFocus(Qt::OtherFocusReason);
        // The focus scrolls to the field only in the active window.
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(up); area && area->widget())
                showWholeField(area, widget);
        }
        QMessageBox::critical(nullptr, QObject::tr("Не введено обязательное поле"), prompt,
                              QMessageBox::Ok);
        return false;
    }
    return true;
}

void showWholeField(QScrollArea *area, const QWidget *field)
{
    if (!area->widget()->isAncestorOf(field))
        return;
    const QRect place(field->mapTo(area->widget(), QPoint()), field->size());
    area->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1,
                        place.height() / 2 + 1);
}

int askToSaveChanges(QWidget *parent, const QString &title, const QString &question,
                     bool cancellable)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Save | QMessageBox::Discard;
    if (cancellable)
        buttons |= QMessageBox::Cancel;
    return QMessageBox::question(parent, title, question, buttons, QMessageBox::Save);
}

QString requiredTextInput(QWidget *parent, const QString &title, const QString &label,
                          const QString &text, const QString &prompt, bool *accepted)
{
    QString typed = text;
    for (;;) {
        typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, typed, accepted);
        if (!*accepted || !isBlankText(typed))
            return typed;
        QMessageBox::critical(nullptr, QObject::tr("Не введено обязательное поле"), prompt,
                              QMessageBox::Ok);
    }
}

void openHelp(const QString &windowName)
{
    QFile index(helpIndexFile);
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream lines(&index);
    lines.setCodec("UTF-8");
    while (!lines.atEnd()) {
        const QStringList parts = lines.readLine().split(QLatin1Char(';'));
        if (parts.size() < 2 || parts.at(0) != windowName)
            continue;
        const QString path = helpFilePath(parts.at(1));
        // A help window lives until the program ends.
        if (!path.isEmpty())
            new QHelpWindow(nullptr, QUrl::fromLocalFile(path));
    }
}

void setFontWeight(QWidget *widget, int weight)
{
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

void setButtonWidth(QPushButton *button, int width)
{
    button->ensurePolished();
    const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 8;
    button->setStyleSheet(
        QStringLiteral("QPushButton {min-width: %1px; max-width: %1px; }").arg(qMax(width, text)));
}

QChar widestDigit(const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    return widest;
}

int headerCaptionWidth(const QHeaderView *header, const QString &caption, bool sortArrow)
{
    return headerCaptionSize(header, caption, sortArrow).width();
}

QSize headerCaptionSize(const QHeaderView *header, const QString &caption, bool sortArrow)
{
    // The style sheet reaches a header when it is polished.
    header->ensurePolished();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = header->orientation();
    QFont font = header->font();
    font.setBold(true);
    option.fontMetrics = QFontMetrics(font);
    option.text = caption;
    const QStyle *style = header->style();
    QSize size = style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
    // The arrow stands beside the caption, as wide as the style draws it, whatever the
    // caption's height (the style's own hint reserves a square of that height).
    const auto *view = qobject_cast<const QTableView *>(header->parentWidget());
    if (sortArrow && (header->isSortIndicatorShown() || (view && view->isSortingEnabled())))
        size.rwidth() += style->pixelMetric(QStyle::PM_HeaderMarkSize, &option, header)
            + style->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    return size;
}

QList<int> widenToCaptions(const QHeaderView *header, QList<int> widths,
                           const QStringList &captions, const QList<int> &columns)
{
    for (const int column : columns) {
        if (column < widths.size())
            widths[column]
                = qMax(widths.at(column), headerCaptionWidth(header, captions.value(column)));
    }
    return widths;
}

int cellTextWidth(const QAbstractItemView *view, const QStringList &texts)
{
    view->ensurePolished();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.widget = view;
    int width = 0;
    for (const QString &text : texts) {
        option.text = text;
        width = qMax(width,
                     view->style()
                         ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view)
                         .width());
    }
    // A table's grid line takes a pixel of each column.
    const auto *table = qobject_cast<const QTableView *>(view);
    return width + (table && table->showGrid() ? 1 : 0);
}

int widestWordWidth(const QAbstractItemView *view, int column)
{
    const QAbstractItemModel *model = view->model();
    // Words recur from row to row; the item's margins are the same for each, so only the
    // widest word goes through the style's measure.
    QSet<QString> words;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        for (const QString &word : model->index(row, column)
                                       .data()
                                       .toString()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words.insert(word);
    }
    const QFontMetrics metrics = view->fontMetrics();
    QString widest;
    int widestAdvance = -1;
    for (const QString &word : qAsConst(words)) {
        const int advance = metrics.horizontalAdvance(word);
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = word;
        }
    }
    // The advance is rounded: a pixel more keeps a word whose width rounds down from breaking.
    return cellTextWidth(view, words.isEmpty() ? QStringList() : QStringList { widest }) + 1;
}

void moveToScreenCentre(QWidget *window, const QScreen *screen)
{
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move((area.left() + area.right()) / 2 - (window->width() - 1) / 2,
                 (area.top() + area.bottom()) / 2 - (window->height() - 1) / 2);
}

QRect fittedOnScreen(const QRect &wanted, const QRect &available)
{
    // A title bar of about 30 pixels and a border of a few around the window.
    const QRect area = available.marginsRemoved(QMargins(8, 30, 8, 8));
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    fitted.moveLeft(qBound(area.left(), fitted.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(area.top(), fitted.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

namespace {

double relativeLuminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

QColor readableOn(const QColor &colour, const QColor &background)
{
    if (contrastRatio(colour, background) >= 3.0)
        return colour;
    // A shade that has to be made at all is made comfortably readable.
    const double enough = 4.5;
    const QColor target
        = relativeLuminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    const int steps = 20;
    for (int step = 1; step < steps; ++step) {
        const auto mixed = [&](int from, int to) { return from + (to - from) * step / steps; };
        const QColor shade(mixed(colour.red(), target.red()), mixed(colour.green(), target.green()),
                           mixed(colour.blue(), target.blue()));
        if (contrastRatio(shade, background) >= enough)
            return shade;
    }
    return target;
}

void setLabelColour(QWidget *label, const QString &colourName)
{
    // Without a style sheet of its own the label shows the scheme's background.
    label->setStyleSheet(QString());
    if (colourName.isEmpty())
        return;
    label->ensurePolished();
    const QColor wanted(colourName.toLower());
    const QColor shown = readableOn(wanted, label->palette().color(label->backgroundRole()));
    label->setStyleSheet(
        QStringLiteral("QLabel { color : %1; }").arg(shown == wanted ? colourName : shown.name()));
}
