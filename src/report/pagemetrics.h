#ifndef PAGEMETRICS_H
#define PAGEMETRICS_H

// What the page layout of a report needs to know about the output devices: the default
// printer's resolution and printable area, and the desktop's logical resolution.
struct PageMetrics
{
    int resolution = 0; // printer dots per inch
    int printableWidth = 0; // printable area in printer dots, in the printer's default orientation
    int printableHeight = 0;
    int logicalDpiX = 96; // the desktop's logical horizontal dots per inch
};

// The metrics of this process: read once from the system's default printer in high-resolution
// mode and from the primary screen, unless set before.
PageMetrics pageMetrics();

// Replaces the metrics of this process, so that page breaks do not depend on the printer
// installed.
void setPageMetrics(const PageMetrics &metrics);

#endif // PAGEMETRICS_H
