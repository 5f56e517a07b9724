/*
 * Tracks whether the user changed a text between entering and leaving the field. startText is the
 * baseline: setText(), clear() and gaining the focus set it, and focusOutEvent() compares against
 * it. On leaving, inputError() is asked first; a refused text is neither tidied nor announced,
 * while a taken and changed one is tidied and then signalled.
 */
#include "qsellineedit.h"

#include <QFocusEvent>
#include <QMessageBox>

QSelLineEdit::QSelLineEdit(QWidget *parent, int flags)
    : QLineEdit(parent)
    , flags(flags)
{ }

void QSelLineEdit::setFlags(int flags)
{
    this->flags = flags;
}

// Hides the base method, which is not virtual: a call through a QLineEdit pointer leaves startText
// as it was.
void QSelLineEdit::setText(const QString &text)
{
    startText = text;
    QLineEdit::setText(text);
}

void QSelLineEdit::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
    selectAll();
}

void QSelLineEdit::clear()
{
    startText = QString();
    QLineEdit::clear();
}

QString QSelLineEdit::inputError() const
{
    return QString();
}

// A subclass that overrides inputError() alone has its refusal apply to saving too.
QString QSelLineEdit::saveError() const
{
    return inputError();
}

bool QSelLineEdit::checksOnLeaving(const QFocusEvent *event) const
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
        && window()->isVisible();
}

void QSelLineEdit::refuseOnLeaving(QFocusEvent *event, const QString &message)
{
    QMessageBox::critical(nullptr, tr("Ошибка ввода"), message, QMessageBox::Ok);
    event->ignore();
    setFocus();
}

void QSelLineEdit::mousePressEvent(QMouseEvent *event)
{
    // The base handler places the cursor and drops the selection, so selecting has to come after
    // it.
    QLineEdit::mousePressEvent(event);
    selectAll();
}

void QSelLineEdit::focusInEvent(QFocusEvent *event)
{
    startText = text();
    QLineEdit::focusInEvent(event);
}

void QSelLineEdit::focusOutEvent(QFocusEvent *event)
{
    // A text the field refuses is no finished edit, even where leaving does not check it.
    const QString error = inputError();
    if (!error.isEmpty()) {
        if (checksOnLeaving(event))
            refuseOnLeaving(event, error);
        else
            QLineEdit::focusOutEvent(event);
        return;
    }
    if (text() != startText) {
        // With both flags, "анна  мария" becomes "Анна  мария" here and "Анна мария" below.
        if (flags & CapitalizeFirst) {
            const QString typed = text();
            startText = typed.left(1).toUpper() + typed.mid(1);
            QLineEdit::setText(startText);
        }
        if (flags & SimplifySpaces) {
            startText = text().simplified();
            QLineEdit::setText(startText);
        }
        // Emitted after the tidying, so receivers read the final text.
        emit textEditingFinished();
    }
    // A long text is shown from its beginning.
    if (alignment() & Qt::AlignLeft)
        home(false);
    QLineEdit::focusOutEvent(event);
}
