#ifndef PAGEPREVIEW_H
#define PAGEPREVIEW_H

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QVector>

#include <functional>

// Paints one page of a preview, by its index, on paper of the page's own size.
using PreviewPagePainter = std::function<QImage(int page)>;

// The pages of a preview one under another, each on paper of its own size. Only the pages in
// view and a few around them are painted and kept, so a document of thousands of pages shows at
// once and in bounded memory.
class PreviewPageColumn : public QWidget
{
    Q_OBJECT
public:
    PreviewPageColumn(const QList<QSize> &pageSizes, const PreviewPagePainter &paint,
                      QWidget *parent);

    // The indexes of the pages painted and kept now, in order.
    QList<int> keptPages() const;
    // The page's top edge in the column.
    int pageTop(int page) const { return tops.at(page); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The first page whose paper reaches below y.
    int pageAt(int y) const;
    const QImage &image(int page);
    void forgetPagesOutside(int first, int last);

    QList<QSize> sizes;
    QVector<int> tops; // one more than pages: the last is the column's height
    PreviewPagePainter paintPage;
    QHash<int, QImage> images;
};

// A report's pages as painted, one under another, each on paper of its own orientation; the
// print preview of the printers cannot mix portrait and landscape pages.
class PagePreview : public QDialog
{
    Q_OBJECT
public:
    PagePreview(const QList<QSize> &pageSizes, const PreviewPagePainter &paint, QWidget *parent);

    const QList<QSize> &pageSizes() const { return sizes; }
    PreviewPageColumn *pageColumn() const { return column; }

signals:
    void printRequested();

private:
    QList<QSize> sizes;
    PreviewPageColumn *column;
};

#endif // PAGEPREVIEW_H
