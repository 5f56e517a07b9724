/*
 * Shows a failure notice in a small window and keeps the technical text out of sight until the
 * user asks for it. The constructor lays out the notice, the button and a hidden read-only pane,
 * and stores the details. A click on the button then fills the pane and enlarges the window. The
 * window also acts as event filter for its child widgets, where the keys that keyAction()
 * recognises go no further.
 */
#include "qerrdialog.h"

#include "QGUIExtenderGui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QErrDialog::QErrDialog(QWidget *parent, const QString &details, const QString &message)
    : QDialog(parent)
    , verticalLayout_2(new QVBoxLayout(this))
    , gridLayout(new QGridLayout)
    , lblMessage(new QLabel(this))
    , pbExpand(new QPushButton(this))
    , detailsPane(new QPlainTextEdit(this))
    , details(details)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QErrDialog"));
    resize(400, 100);
    setContextMenuPolicy(Qt::NoContextMenu);

    verticalLayout_2->setSpacing(3);
    verticalLayout_2->setContentsMargins(2, 2, 2, 2);
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    // Column 0 takes the spare width, so the button in column 1 stays at the right edge.
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 0);
    verticalLayout_2->addLayout(gridLayout);

    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblMessage->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setLabelColour(lblMessage, QStringLiteral("red"));
    lblMessage->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    // Wider fonts than the window was drawn for must wrap, not stretch the window.
    lblMessage->setWordWrap(true);
    lblMessage->setText(message.isEmpty()
                            ? tr("ВНИМАНИЕ!\nПроизошла ошибка при попытке обращения к базе "
                                 "данных.\nПожалуйста, обратитесь в службу поддержки.")
                            : message);
    gridLayout->addWidget(lblMessage, 0, 0, 1, 2);

    pbExpand->setObjectName(QStringLiteral("pbExpand"));
    setFontWeight(pbExpand, QFont::Bold);
    pbExpand->setAutoDefault(false);
    pbExpand->setMinimumSize(250, 20);
    pbExpand->setText(tr("Подробнее"));
    gridLayout->addWidget(pbExpand, 1, 1);

    detailsPane->setObjectName(QStringLiteral("detailsPane"));
    detailsPane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    detailsPane->setReadOnly(true);
    // A hidden widget takes no room in the grid, which lets the window open at its small height.
    detailsPane->hide();
    gridLayout->addWidget(detailsPane, 2, 0, 1, 2);

    pbExpand->setFocus();
    connect(pbExpand, &QPushButton::clicked, this, &QErrDialog::pbExpand_clicked);
    installFilterOnChildren(this, this);
    moveToScreenCentre(this, screen());
}

// Clearing before appending keeps a second click from showing the details twice. The height grows
// from 100 to 300 at the same width, and a size the user has given the window in the meantime is
// replaced.
void QErrDialog::pbExpand_clicked()
{
    detailsPane->setVisible(true);
    detailsPane->clear();
    detailsPane->appendPlainText(details);
    resize(400, 300);
}

bool QErrDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Every key of the convention is swallowed: Esc must not close the window unread.
    if (keyAction(watched, event) != KeyNone)
        return true;
    return QDialog::eventFilter(watched, event);
}
