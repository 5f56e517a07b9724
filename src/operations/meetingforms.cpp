#include "meetingforms.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "globals.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

QLabel *fieldCaption(QWidget *parent, const QString &text, bool bold, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    setFontWeight(label, bold ? QFont::Bold : QFont::Normal);
    return label;
}

QLabel *wrappedCaption(QWidget *parent, const QString &text, bool bold)
{
    QLabel *label = fieldCaption(parent, text, bold);
    label->setWordWrap(true);
    return label;
}

void keepComboNarrow(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
}

void preferWholeEntries(QComboBox *combo)
{
    int widest = 0;
    for (int index = 0; index < combo->count(); ++index)
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(index)));
    // Asked for in characters: the size hint of a box sized to its contents may leave a style
    // sheet's padding a pixel short of the entries.
    const int character = combo->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(widest / character + 1);
    // The least width of a narrow box, in a style sheet of its own: the application's minimum
    // comes back whenever the box is polished.
    combo->setStyleSheet(QStringLiteral("QComboBox {min-width: %1px; }").arg(8 * character));
}

void showWholeEntries(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box's size hint may leave a style sheet's padding a few pixels short of the entries:
    // the room is measured where the text is drawn.
    int widest = 0;
    for (int index = 0; index < combo->count(); ++index)
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(index)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.rect = QRect(QPoint(0, 0), combo->sizeHint());
    const int frame = option.rect.width()
        - combo->style()
              ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
              .width();
    // A style sheet of its own: the application's minimum width comes back whenever the box is
    // polished, and the layout may then squeeze it below its entries.
    combo->setStyleSheet(QStringLiteral("QComboBox {min-width: %1px; }")
                             .arg(qMax(combo->sizeHint().width(), widest + frame)));
    // The new minimum widens the box at once, over its neighbour, until the layout runs again.
    combo->updateGeometry();
}

QPushButton *boldButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    setFontWeight(button, QFont::Bold);
    return button;
}

QPlainTextEdit *fixedTextEdit(QWidget *parent, const QString &name, int height)
{
    return yieldingTextEdit(parent, name, height, height);
}

QPlainTextEdit *yieldingTextEdit(QWidget *parent, const QString &name, int minHeight, int maxHeight)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    edit->setStyleSheet(QStringLiteral("QPlainTextEdit {min-height: %1px; max-height: %2px; }")
                            .arg(minHeight)
                            .arg(maxHeight));
    return edit;
}

QString typedTextLiteral(const QPlainTextEdit *edit)
{
    return sqlQuoted(optionalText(edit->toPlainText()));
}

QString internalListQuery(int listType, int orderColumn)
{
    return QStringLiteral("SELECT Internal_List_Name, Internal_List_Key FROM %3Internal_Lists "
                          "WHERE Internal_List_Type_Key = %1 ORDER BY %2")
        .arg(listType)
        .arg(orderColumn)
        .arg(schemaPrefix);
}
