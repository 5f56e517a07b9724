/*
 * Draws the tree state icons pixel by pixel, without image files.
 */
#include "treeicons.h"

#include <QImage>
#include <QPixmap>

QIcon treeIcon(TreeIcon kind)
{
    constexpr int size = 11;
    // The outline from 1 to 9 leaves a transparent margin of one pixel and puts the middle at 5.
    // The bar from 3 to 7 keeps one clear pixel between itself and the outline.
    constexpr int outlineFirst = 1;
    constexpr int outlineLast = 9;
    constexpr int middle = 5;
    constexpr int barFirst = 3;
    constexpr int barLast = 7;
    const QRgb black = qRgba(0, 0, 0, 255);

    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (kind != TreeIcon::Blank) {
        for (int i = outlineFirst; i <= outlineLast; ++i) {
            image.setPixel(i, outlineFirst, black);
            image.setPixel(i, outlineLast, black);
            image.setPixel(outlineFirst, i, black);
            image.setPixel(outlineLast, i, black);
        }
        for (int i = barFirst; i <= barLast; ++i) {
            image.setPixel(i, middle, black);
            if (kind == TreeIcon::Plus)
                image.setPixel(middle, i, black);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}
