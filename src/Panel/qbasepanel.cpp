/*
 * Builds the frame the panels share: a vertical layout whose last row holds the Ok button, pushed
 * right by a spacer. The button is left unconnected here, for a derived class to wire up. A right
 * click fills a fresh menu through formContextMenu().
 */
#include "qbasepanel.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

QBasePanel::QBasePanel(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QBasePanel"));

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // setSizePolicy() replaces the whole policy, so this flag is carried over from the current
    // one.
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainVLayout = new QVBoxLayout(this);
    mainVLayout->setObjectName(QStringLiteral("mainVLayout"));
    mainVLayout->setSpacing(3);
    mainVLayout->setContentsMargins(1, 1, 1, 1);

    pbOkLayout = new QHBoxLayout();
    pbOkLayout->setObjectName(QStringLiteral("pbOkLayout"));
    pbOkLayout->setSpacing(3);
    pbOkLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    pbOk = new QPushButton(this);
    pbOk->setObjectName(QStringLiteral("pbOk"));
    setFontWeight(pbOk, QFont::Bold);
    // Enter follows the keyboard convention; it must never press Ok from another field.
    pbOk->setAutoDefault(false);
    pbOk->setText(tr("Ok"));
    pbOkLayout->addWidget(pbOk);

    // Content appended to mainVLayout later lands below this row; to stay above the button it must
    // be inserted.
    mainVLayout->addLayout(pbOkLayout);
}

void QBasePanel::formContextMenu(QMenu *) { }

void QBasePanel::errorMessage(const QSqlQuery &query, int)
{
    ::errorMessage(this, query);
}

void QBasePanel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    formContextMenu(&menu);
    // An empty menu is not opened, so panels that add no actions show nothing.
    if (!menu.actions().isEmpty())
        menu.exec(event->globalPos());
}
