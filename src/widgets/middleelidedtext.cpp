/*
 * Paints a line edit's text with its middle cut out by filtering the edit's events, so the edit
 * needs no subclass. Text, size, font and style changes refresh the tooltip, while a paint event
 * is taken over only when the edit lacks the focus and its text does not fit. Measuring and
 * painting share panelOption and TextMargin, so the cut is computed for the same width it is drawn
 * in.
 */
#include "middleelidedtext.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The panel of the edit as the edit itself draws it.
QStyleOptionFrame panelOption(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    // A frameless edit gets width 0, or the style would inset the contents by a frame that is not
    // drawn.
    option.lineWidth = edit->hasFrame()
        ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
        : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// The edit keeps two pixels of its own on either side of the text.
constexpr int TextMargin = 2;

} // namespace

MiddleElidedText::MiddleElidedText(QLineEdit *edit)
    : QObject(edit)
    , edit(edit)
{
    // As a child of the edit this object dies with it, so the pointer stays valid for the filter's
    // whole life.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &MiddleElidedText::updateToolTip);
}

int MiddleElidedText::room() const
{
    const QStyleOptionFrame option = panelOption(edit);
    // With a contents rectangle 100 pixels wide and no text margins, 100 - 2 * 2 = 96 pixels are
    // left for the text.
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
        - edit->textMargins().left() - edit->textMargins().right() - 2 * TextMargin;
}

QString MiddleElidedText::shownText() const
{
    if (edit->hasFocus())
        return edit->text();
    return edit->fontMetrics().elidedText(edit->text(), Qt::ElideMiddle, room());
}

void MiddleElidedText::updateToolTip()
{
    const bool cut = edit->fontMetrics().horizontalAdvance(edit->text()) > room();
    // A text that fits clears the tooltip, so one set on the edit from elsewhere does not survive.
    edit->setToolTip(cut ? edit->text() : QString());
}

void MiddleElidedText::paintElided()
{
    QPainter painter(edit);
    const QStyleOptionFrame option = panelOption(edit);
    edit->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, edit);
    QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    text = text.marginsRemoved(edit->textMargins()).adjusted(TextMargin, 0, -TextMargin, 0);
    painter.setPen(edit->palette().color(edit->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::Text));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

bool MiddleElidedText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            updateToolTip();
            break;
        case QEvent::Paint:
            // Returning true keeps the edit from painting its whole text over the shortened one. A
            // text that fits comes back from shownText unchanged and is left to the edit's own
            // painting.
            if (!edit->hasFocus() && shownText() != edit->text()) {
                paintElided();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
