#include "pagepreview.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

PagePreview::PagePreview(const QList<QImage> &pages, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , pageImages(pages)
{
    auto *sheet = new QWidget;
    sheet->setBackgroundRole(QPalette::Dark);
    sheet->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(sheet);
    column->setSpacing(12);
    for (const QImage &page : pages) {
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(page));
        column->addWidget(label, 0, Qt::AlignHCenter);
    }

    auto *scroll = new QScrollArea;
    scroll->setWidget(sheet);
    scroll->setWidgetResizable(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *print = buttons->addButton(tr("Печать"), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, this, &PagePreview::printRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
}
