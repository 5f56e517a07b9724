#include "formcaption.h"

#include "QGUIExtenderGui.h"

#include <QFont>
#include <QLabel>

QLabel *formCaption(QWidget *panel, const QString &text, bool required, int minimumWidth)
{
    auto *label = new QLabel(text, panel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (required)
        setFontWeight(label, QFont::Bold);
    // A minimum width widens a short caption; a longer one keeps room for its whole text.
    if (minimumWidth > 0)
        label->setMinimumWidth(qMax(minimumWidth, label->minimumSizeHint().width()));
    return label;
}
