#ifndef WRAPPEDTEXTAREA_H
#define WRAPPEDTEXTAREA_H

#include <QScrollArea>

class QLabel;

// A wrapped text that scrolls where it is given less height than its lines take: nothing of it
// is cut without a scroll bar to show it. Either it asks its row for the height of its lines at
// the width it gets, or it keeps the height of a given number of lines, so that a text growing
// or shrinking moves nothing under it; asked to, or at a new width, it takes more lines where its
// present text needs them. A new text shows from its start.
class WrappedTextArea : public QScrollArea
{
public:
    // With linesKept 0 the area is as high as its text; otherwise that many lines high.
    WrappedTextArea(QLabel *text, QWidget *parent, int linesKept = 0);

    void setText(const QString &text);
    // With lines kept: as high as the present text, if that takes more than the kept lines.
    void fitText();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void scrollWhereCut();

    QLabel *label;
    int linesKept;
    int fittedWidth = 0;
};

#endif // WRAPPEDTEXTAREA_H
