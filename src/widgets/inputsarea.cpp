#include "inputsarea.h"

#include "QGUIExtenderGui.h"

#include <QApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>

InputsArea::InputsArea(QLayout *layout, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto *inputs = new QWidget;
    inputs->setObjectName(QStringLiteral("inputs"));
    layout->setContentsMargins(0, 0, 0, 0);
    inputs->setLayout(layout);
    setWidget(inputs);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *focused) {
        if (focused)
            showWholeField(this, focused);
    });
}

// As high as the inputs at the area's width, with the room of a sideways scroll bar where they
// are wider: the panel gives that height where it has it.
QSize InputsArea::sizeHint() const
{
    const QWidget *inputs = widget();
    const int width = viewport()->width();
    QSize size = inputs->sizeHint();
    if (inputs->hasHeightForWidth())
        size.setHeight(inputs->heightForWidth(qMax(width, inputs->minimumSizeHint().width())));
    if (inputs->minimumSizeHint().width() > width)
        size.rheight() += horizontalScrollBar()->sizeHint().height();
    const int frame = 2 * frameWidth();
    return size + QSize(frame, frame);
}

// The inputs' layout asks for another size, or another number of lines of a wrapped caption: the
// panel is asked again.
bool InputsArea::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

// Also called for the viewport's own resizing, as a scroll bar comes or goes.
void InputsArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (viewport()->width() == room)
        return;
    room = viewport()->width();
    updateGeometry();
    emit roomChanged(room);
}
