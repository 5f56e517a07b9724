#ifndef PAGEPREVIEW_H
#define PAGEPREVIEW_H

#include <QDialog>
#include <QImage>
#include <QList>

// A report's pages as painted, one under another, each on paper of its own orientation; the
// print preview of the printers cannot mix portrait and landscape pages.
class PagePreview : public QDialog
{
    Q_OBJECT
public:
    PagePreview(const QList<QImage> &pages, QWidget *parent);

    const QList<QImage> &pages() const { return pageImages; }

signals:
    void printRequested();

private:
    QList<QImage> pageImages;
};

#endif // PAGEPREVIEW_H
