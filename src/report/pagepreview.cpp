/*
 * Shows pages one below another in a scrolling window and paints a page only once it comes into
 * view. The column places every page from the sizes alone, so the scroll range is known before
 * anything is painted. Each paint event finds the pages it touches, takes their images from those
 * kept or from the painter callback, and then drops the ones far from view.
 */
#include "pagepreview.h"

#include <QDialogButtonBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int pageGap = 12;
// Pages kept painted on either side of those in view, for a short scroll back or on.
const int pagesAround = 2;

} // namespace

PreviewPageColumn::PreviewPageColumn(const QList<QSize> &pageSizes, const PreviewPagePainter &paint,
                                     QWidget *parent)
    : QWidget(parent)
    , sizes(pageSizes)
    , paintPage(paint)
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    int width = 0;
    int top = pageGap;
    tops.reserve(sizes.size() + 1);
    for (const QSize &size : qAsConst(sizes)) {
        tops.append(top);
        top += size.height() + pageGap;
        width = qMax(width, size.width());
    }
    // One entry more than there are pages, closing the last page's gap: two pages 100 high give
    // 12, 124 and 236.
    tops.append(top);
    setMinimumSize(width + 2 * pageGap, qMin(top, QWIDGETSIZE_MAX));
}

QList<int> PreviewPageColumn::keptPages() const
{
    QList<int> kept = images.keys();
    std::sort(kept.begin(), kept.end());
    return kept;
}

int PreviewPageColumn::pageAt(int y) const
{
    // The pages before the first whose lower edge lies below y.
    const auto after = std::upper_bound(tops.constBegin() + 1, tops.constEnd(), y);
    // A gap counts with the page above it: with tops 12, 124 and 236, y 115 gives page 0. From 236
    // on the result is 2, the page count, so it must be bounded before it is used as an index.
    return int(after - tops.constBegin()) - 1;
}

// The reference points into images, so use it before another page is added or dropped.
const QImage &PreviewPageColumn::image(int page)
{
    auto kept = images.find(page);
    if (kept == images.end())
        kept = images.insert(page, paintPage(page));
    return *kept;
}

void PreviewPageColumn::forgetPagesOutside(int first, int last)
{
    for (auto kept = images.begin(); kept != images.end();) {
        // With pages 5 to 6 in view, 3 to 8 stay.
        if (kept.key() < first - pagesAround || kept.key() > last + pagesAround)
            kept = images.erase(kept);
        else
            ++kept;
    }
}

void PreviewPageColumn::paintEvent(QPaintEvent *event)
{
    if (sizes.isEmpty())
        return;
    const QRect area = event->rect();
    const int first = qBound(0, pageAt(area.top()), sizes.size() - 1);
    const int last = qBound(0, pageAt(area.bottom()), sizes.size() - 1);
    QPainter painter(this);
    for (int page = first; page <= last; ++page) {
        const QImage &paper = image(page);
        painter.drawImage(QPoint((width() - sizes.at(page).width()) / 2, tops.at(page)), paper);
    }
    // What lies in view decides what is kept, not the part that needed repainting.
    const QRect shown = visibleRegion().boundingRect();
    if (!shown.isEmpty())
        forgetPagesOutside(qMin(first, pageAt(shown.top())), qMax(last, pageAt(shown.bottom())));
}

PagePreview::PagePreview(const QList<QSize> &pageSizes, const PreviewPagePainter &paint,
                         QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , sizes(pageSizes)
    , column(new PreviewPageColumn(pageSizes, paint, nullptr))
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(column);
    // Lets the column grow wider than its minimum, which is why paintEvent centres pages by the
    // current width.
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *print = buttons->addButton(tr("Печать"), QDialogButtonBox::ActionRole);
    // The action role does not close the dialog, so the preview stays open after a print request.
    connect(print, &QPushButton::clicked, this, &PagePreview::printRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
}
