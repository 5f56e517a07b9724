#ifndef INPUTSAREA_H
#define INPUTSAREA_H

#include <QScrollArea>

// A panel's inputs that scroll where the panel is lower or narrower than they need, so that no
// caption is squeezed and every field can be reached. Where there is room the area is as high
// as its inputs are at its width and nothing scrolls. A field that takes the focus, from the
// user or from a check of the inputs, is scrolled into view.
class InputsArea : public QScrollArea
{
    Q_OBJECT
public:
    // The inputs stand on the area's widget, laid out by layout.
    InputsArea(QLayout *layout, QWidget *parent);

    QSize sizeHint() const override;

signals:
    // The width the inputs are given beside a scroll bar, narrower than they need when they
    // scroll sideways.
    void roomChanged(int width);

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int room = -1;
};

#endif // INPUTSAREA_H
