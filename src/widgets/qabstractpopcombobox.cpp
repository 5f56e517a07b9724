#include "qabstractpopcombobox.h"

#include "QGUIExtenderGui.h"
#include "middleelidedtext.h"
#include "qpopstandarditemmodel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

// The list's rows, on more lines where a row's text is wider than wrapWidth.
class WrappingItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    int wrapWidth = 0; // none: every text on one line

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem wrapped(option);
        if (wrapWidth > 0)
            wrapped.rect.setWidth(wrapWidth);
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (wrapWidth > 0)
            option->features |= QStyleOptionViewItem::WrapText;
    }
};

QAbstractPopComboBox::QAbstractPopComboBox(QWidget *parent, bool clearInvalidateText)
    : QComboBox(parent)
    , clearInvalidateText(clearInvalidateText)
    , popupDelegate(new WrappingItemDelegate(this))
{
    setItemDelegate(popupDelegate);
    setEditable(true);
    // A typed text chooses among the listed records; it never becomes a record of its own.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(30);
    // A record wider than its box, a name with its premises or a role with a firm's name, keeps
    // both its ends in view.
    new MiddleElidedText(lineEdit());
    installFilterOnChildren(this, this);
}

QAbstractPopComboBox::~QAbstractPopComboBox()
{
    delete ownModel;
}

void QAbstractPopComboBox::setPopModel(QAbstractItemModel *model)
{
    setModel(model);
    setCurrentIndex(-1);
}

QString QAbstractPopComboBox::currentCode() const
{
    if (!model() || currentIndex() < 0)
        return QString();
    return model()->index(currentIndex(), PopCodeColumn).data().toString();
}

void QAbstractPopComboBox::setItemsFont(const QFont &font)
{
    if (lineEdit())
        lineEdit()->setFont(font);
    view()->setFont(font);
}

void QAbstractPopComboBox::holdLongItems()
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    connect(
        this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this](int index) { setToolTip(itemText(index)); }, Qt::UniqueConnection);
}

void QAbstractPopComboBox::deleteOwnModel()
{
    delete ownModel;
    ownModel = nullptr;
}

bool QAbstractPopComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (lineEdit() && watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (!isEnabled())
                break;
            // A click selects the whole text, so that typing replaces it.
            lineEdit()->selectAll();
            return true;
        case QEvent::MouseButtonDblClick:
            if (view()->isVisible())
                hidePopup();
            else
                showPopup();
            return true;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void QAbstractPopComboBox::showPopup()
{
    // A list of long names is never narrower than its names, nor does it reach past the screen
    // from the box's left edge, where the list opens: there a name too long takes more lines.
    const int frame = 25;
    popupDelegate->wrapWidth = 0;
    int width = view()->sizeHintForColumn(0) + frame;
    if (const QScreen *shown = screen()) {
        // The list's own frame stands on the screen too.
        const int room = shown->availableGeometry().right() + 1 - mapToGlobal(QPoint(0, 0)).x()
            - 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (width > room && room > frame) {
            width = room;
            popupDelegate->wrapWidth = width - frame;
        }
    }
    view()->setMinimumWidth(width);
    view()->doItemsLayout();
    QComboBox::showPopup();
}

void QAbstractPopComboBox::select(const QModelIndex &index)
{
    setCurrentIndex(index.isValid() && model() ? index.row() : -1);
}

void QAbstractPopComboBox::select(int index)
{
    setCurrentIndex(index < 0 ? -1 : index);
}

void QAbstractPopComboBox::select(const QString &code)
{
    int row = -1;
    if (!code.isEmpty() && model()) {
        const QModelIndexList found
            = model()->match(model()->index(0, PopCodeColumn), Qt::DisplayRole, code, 1,
                             Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            row = found.first().row();
    }
    setCurrentIndex(row);
}

bool QAbstractPopComboBox::selectSingle()
{
    if (!model())
        return false;
    setCurrentIndex(-1);
    if (model()->rowCount() != 1)
        return false;
    setCurrentIndex(0);
    return true;
}

void QAbstractPopComboBox::clear()
{
    if (ownModel)
        ownModel->clear();
}

void QAbstractPopComboBox::selectByName(const QString &name)
{
    int row = -1;
    if (!name.isEmpty()) {
        row = findText(name, Qt::MatchStartsWith);
        if (row < 0)
            row = findText(name, Qt::MatchContains);
    }
    setCurrentIndex(row);
}

void QAbstractPopComboBox::setClearInvalidateText(bool clearInvalidateText)
{
    this->clearInvalidateText = clearInvalidateText;
}

void QAbstractPopComboBox::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
    if (isEnabled() && lineEdit())
        lineEdit()->selectAll();
}

QString QAbstractPopComboBox::plainName(int row) const
{
    const QVariant plain
        = model() ? model()->index(row, modelColumn()).data(PopPlainNameRole) : QVariant();
    return plain.isValid() ? plain.toString() : itemText(row);
}

int QAbstractPopComboBox::rowOfPlainName(const QString &name) const
{
    for (int row = 0; row < count(); ++row) {
        if (plainName(row) == name)
            return row;
    }
    return -1;
}

namespace {

QString looseName(const QString &name)
{
    return name.simplified().toCaseFolded().replace(QChar(0x451), QChar(0x435));
}

} // namespace

bool QAbstractPopComboBox::namesLoosely(const QString &name, int row) const
{
    const QString loose = looseName(name);
    return !loose.isEmpty()
        && (looseName(itemText(row)) == loose || looseName(plainName(row)) == loose);
}

// The list takes the focus while it is open and gives it back after the choice: the field is
// left only when the focus goes elsewhere, so those moves neither take a snapshot nor resolve
// what was chosen in the list.
void QAbstractPopComboBox::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::PopupFocusReason) {
        QComboBox::focusInEvent(event);
        return;
    }
    focusInIndex = currentIndex();
    focusInItemText = itemText(focusInIndex);
    focusInText = currentText();
    QComboBox::focusInEvent(event);
}

void QAbstractPopComboBox::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::PopupFocusReason || view()->isVisible()) {
        QComboBox::focusOutEvent(event);
        return;
    }
    const int leftRow = currentIndex();
    const QString leftText = currentText();

    // The row shown keeps its own name, which other rows may share: an owner of two premises,
    // namesakes. Only a changed text is looked up: a row's whole line first, then the upper-most
    // row of that name without what tells it apart, then a name as a user may write it (other
    // blanks, case, "е" for "ё"), where the shown row's own is a correction of that row, else
    // the upper-most line that begins with the text in any case.
    int found = leftRow;
    bool corrected = false;
    if (leftRow < 0 || (leftText != itemText(leftRow) && leftText != plainName(leftRow))) {
        found = findText(leftText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found < 0 && !leftText.isEmpty())
            found = rowOfPlainName(leftText);
        corrected = found < 0 && leftRow >= 0 && namesLoosely(leftText, leftRow);
        if (corrected)
            found = leftRow;
        for (int row = 0; row < count() && found < 0; ++row) {
            if (namesLoosely(leftText, row))
                found = row;
        }
        if (found < 0)
            found = findText(leftText, Qt::MatchStartsWith);
    }
    const bool byName
        = !corrected && found >= 0 && leftText != itemText(found) && namesLoosely(leftText, found);
    if (leftText.isEmpty())
        setCurrentIndex(-1);
    else if (clearInvalidateText)
        setCurrentIndex(found);
    else if (found >= 0 && (itemText(found) == leftText || byName))
        // A kept text that is a row's whole name chooses the row, however the box is left.
        setCurrentIndex(found);
    // A row taken by its plain name shows its whole line, which tells namesakes apart.
    if (byName && currentIndex() == found)
        setEditText(itemText(found));
    // A long name is shown from its beginning.
    if (lineEdit())
        lineEdit()->setCursorPosition(0);

    const QString shown = currentText();
    const bool unchanged = found == leftRow && leftRow == focusInIndex && shown == focusInItemText
        && shown == focusInText && shown == itemText(leftRow) && shown == leftText;
    if (!unchanged)
        emit selectionChanged(leftRow, leftText);
    // QComboBox would choose the row named like a kept text, in any case, when its line edit
    // finishes editing; the kept text keeps the row it has.
    const bool keepsText = !leftText.isEmpty() && !clearInvalidateText;
    const QSignalBlocker keepRow(keepsText ? lineEdit() : nullptr);
    QComboBox::focusOutEvent(event);
}
