#include "pagemetrics.h"

#include <QPageLayout>
#include <QPrinter>

#include <optional>

namespace {

std::optional<PageMetrics> &storedMetrics()
{
    static std::optional<PageMetrics> metrics;
    return metrics;
}

// Making a printer object can take long where a print service is configured but unreachable,
// and every sheet preparation asks: the system is read once.
PageMetrics systemMetrics()
{
    PageMetrics metrics;
    QPrinter printer(QPrinter::HighResolution);
    metrics.resolution = printer.resolution();
    const QRect area = printer.pageLayout().paintRectPixels(metrics.resolution);
    metrics.printableWidth = area.width();
    metrics.printableHeight = area.height();
    return metrics;
}

} // namespace

PageMetrics pageMetrics()
{
    std::optional<PageMetrics> &metrics = storedMetrics();
    if (!metrics)
        metrics = systemMetrics();
    return *metrics;
}

void setPageMetrics(const PageMetrics &metrics)
{
    storedMetrics() = metrics;
}
