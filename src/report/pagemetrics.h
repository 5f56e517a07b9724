#ifndef PAGEMETRICS_H
#define PAGEMETRICS_H

// What the page layout of a report needs to know about the default printer: its resolution and
// printable area. Pages are reckoned in pixels of a 96 dpi screen, the unit of the painter, so the
// desktop's own resolution plays no part.
struct PageMetrics
{
    int resolution = 0; // printer dots per inch
    int printableWidth = 0; // printable area in printer dots, in the printer's default orientation
    int printableHeight = 0;
};

// The metrics of this process: read once from the system's default printer in high-resolution
// mode, unless set before.
PageMetrics pageMetrics();

// Replaces the metrics of this process, so that page breaks do not depend on the printer
// installed.
void setPageMetrics(const PageMetrics &metrics);

#endif // PAGEMETRICS_H
