/*
 * Creates four labels in the initialiser list, fills them in the constructor body and arranges
 * them in a grid: the logo on the left, with the name, version and notice stacked on its right.
 * The finished grid then joins the layout that the base panel provides.
 */
#include "panelabout.h"

#include "QGUIExtenderGui.h"
#include "builddate.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QLabel *newLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumSize(50, 0);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

PanelAbout::PanelAbout(QWidget *parent)
    : QBasePanel(parent)
    , lblLogo(newLabel(this, "lblLogo"))
    , lblName(newLabel(this, "lblName"))
    , lblVersion(newLabel(this, "lblVersion"))
    , lblNotice(newLabel(this, "lblNotice"))
{
    lblLogo->setPixmap(QPixmap(QStringLiteral(":/images/res/Corvanis.png")));

    // A soft hyphen keeps the registered sign off the line start if the name wraps.
    lblName->setText(QStringLiteral("Veltrana \u00AD\u00AE"));
    // font() gives a copy, so the new size and weight reach the label only through setFont.
    QFont nameFont = lblName->font();
    nameFont.setPointSize(14);
    nameFont.setBold(true);
    lblName->setFont(nameFont);
    setLabelColour(lblName, QStringLiteral("darkBlue"));

    lblVersion->setText(
        tr("Версия от %1").arg(programBuildDate().toString(QStringLiteral("dd.MM.yyyy"))));

    lblNotice->setWordWrap(true);
    lblNotice->setText(tr("Программа для подготовки, проведения и оформления общих собраний "
                          "собственников помещений в многоквартирных домах (статьи 44–48 "
                          "Жилищного кодекса Российской Федерации).\n\n"
                          "© Разработчики программы «Вельтрана», 2019."));

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    // The logo spans rows 0 and 1, beside both name and version; the notice sits in row 2, with
    // the cell to its left empty.
    grid->addWidget(lblLogo, 0, 0, 2, 1);
    grid->addWidget(lblName, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblNotice, 2, 1);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
    // Index 0 puts the grid ahead of whatever the base has already placed in its layout.
    mainVLayout->insertLayout(0, grid);
}
