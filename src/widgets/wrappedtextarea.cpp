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
    keepLines();
}

void WrappedTextArea::keepLines()
{
    if (linesKept == 0)
        return;
    const QMargins margins = label->contentsMargins();
    setFixedHeight(linesKept * fontMetrics().lineSpacing() + margins.top() + margins.bottom()
                   + 2 * label->margin());
}

void WrappedTextArea::setText(const QString &text)
{
    label->setText(text);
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
    if (linesKept == 0 && event->size().width() != event->oldSize().width())
        updateGeometry();
}

void WrappedTextArea::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        keepLines();
}
