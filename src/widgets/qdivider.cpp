/*
 * Builds a caption and a horizontal line in one row; the caption can be changed later, while its
 * style is set once in the constructor.
 */
#include "qdivider.h"

#include "QGUIExtenderGui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

QDivider::QDivider(QWidget *parent, const QString &text)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QDivider"));

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A new policy starts without the height-for-width flag, so the widget's present one is
    // carried over.
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setSpacing(3);
    mainHLayout->setContentsMargins(1, 1, 1, 1);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    setFontWeight(label, QFont::Bold);
    setLabelColour(label, QStringLiteral("blue"));
    mainHLayout->addWidget(label, 0);

    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("QFrame { color : darkGray; }"));
    // Stretch 1 against the label's 0 gives the line all the spare width.
    mainHLayout->addWidget(line, 1);
}

void QDivider::setText(const QString &str)
{
    label->setText(str);
}
