#include "wrappedtextarea.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

WrappedTextArea::WrappedTextArea(QLabel *text, QWidget *parent, int linesKept)
    : QScrollArea(parent)
    , label(text)
    , linesKept(linesKept)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(label);
    // The room its row leaves, whatever the window's width: a width of the screen's would run
    // under what stands beside it once the window is narrower.
    QSizePolicy policy(QSizePolicy::Ignored,
                       linesKept > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(linesKept == 0);
    setSizePolicy(policy);
    fitText();
}

void WrappedTextArea::fitText()
{
    if (linesKept == 0)
        return;
    const QMargins margins = label->contentsMargins();
    const int kept = linesKept * fontMetrics().lineSpacing() + margins.top() + margins.bottom()
        + 2 * label->margin();
    fittedWidth = width();
    setFixedHeight(fittedWidth > 0 ? qMax(kept, label->heightForWidth(fittedWidth)) : kept);
    scrollWhereCut();
}

// A scroll bar, once shown, narrows the text that then needs it: the bar is offered only to a
// text cut at the area's whole width.
void WrappedTextArea::scrollWhereCut()
{
    if (linesKept == 0)
        return;
    setVerticalScrollBarPolicy(label->heightForWidth(width()) > height() ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
}

void WrappedTextArea::setText(const QString &text)
{
    label->setText(text);
    scrollWhereCut();
    verticalScrollBar()->setValue(0);
}

bool WrappedTextArea::hasHeightForWidth() const
{
    return linesKept == 0;
}

int WrappedTextArea::heightForWidth(int width) const
{
    return linesKept == 0 ? label->heightForWidth(width) : height();
}

QSize WrappedTextArea::sizeHint() const
{
    return QSize(label->sizeHint().width(), heightForWidth(width()));
}

QSize WrappedTextArea::minimumSizeHint() const
{
    return QSize(0, linesKept == 0 ? 2 * label->fontMetrics().lineSpacing() : height());
}

// A new text, or a new width, takes another number of lines: the row is asked again.
bool WrappedTextArea::viewportEvent(QEvent *event)
{
    if (linesKept == 0 && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

void WrappedTextArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (linesKept == 0) {
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    } else if (width() != fittedWidth) {
        // The area's own width: its scroll bar coming or going only narrows the text's.
        fitText();
    }
}

void WrappedTextArea::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}
