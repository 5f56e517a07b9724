#include "addressfield.h"

#include "addresscolumns.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QPushButton *fieldButton(const QString &text, int side, QWidget *field)
{
    auto *button = new QPushButton(text, field);
    button->setAutoDefault(false);
    button->setMaximumSize(side, side);
    button->resize(side, side);
    // The forms' style sheet pads buttons for words: a square of one line's height holds "..."
    // only without that padding.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    // Enter moves on under the forms' keyboard convention instead of opening the dialog.
    button->setProperty("buttonNoClickByEnter", true);
    return button;
}

} // namespace

AddressFieldWidgets setUpAddressField(QWidget *field, const QString &objectName,
                                      bool lineTakesFocus, bool chooseTakesFocus)
{
    // The form helpers recognise the field by its name.
    if (field->objectName().isEmpty())
        field->setObjectName(objectName);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(field->sizePolicy().hasHeightForWidth());
    field->setSizePolicy(policy);

    AddressFieldWidgets widgets;
    widgets.layout = new QHBoxLayout(field);
    widgets.layout->setSpacing(1);
    widgets.layout->setContentsMargins(0, 0, 0, 0);

    widgets.line = new QLineEdit(field);
    widgets.line->setMaxLength(AddressColumns::TextLength);
    if (lineTakesFocus)
        field->setFocusProxy(widgets.line);
    else
        widgets.line->setFocusPolicy(Qt::NoFocus);
    widgets.layout->addWidget(widgets.line, 1);
    // A long address shows its beginning (city, street) and is read whole in the tooltip: with
    // a line that takes no focus there is no scrolling back to it.
    QLineEdit *line = widgets.line;
    QObject::connect(line, &QLineEdit::textChanged, line, [line](const QString &text) {
        line->setToolTip(text);
        if (!line->hasFocus())
            line->setCursorPosition(0);
    });

    const int side = widgets.line->height();
    widgets.choose = fieldButton(QStringLiteral("..."), side, field);
    if (!chooseTakesFocus)
        widgets.choose->setFocusPolicy(Qt::NoFocus);
    else if (!lineTakesFocus)
        field->setFocusProxy(widgets.choose);
    widgets.layout->addWidget(widgets.choose);
    widgets.clear = fieldButton(QStringLiteral("X"), side, field);
    widgets.clear->setFocusPolicy(Qt::NoFocus);
    widgets.layout->addWidget(widgets.clear);
    return widgets;
}

void showAsNotTyped(QWidget *field)
{
    QPalette palette = field->palette();
    const QColor disabledBase = palette.color(QPalette::Disabled, QPalette::Base);
    palette.setColor(QPalette::Active, QPalette::Base, disabledBase);
    palette.setColor(QPalette::Inactive, QPalette::Base, disabledBase);
    field->setPalette(palette);
}

void showComposedAddress(QLineEdit *line, const QString &text)
{
    line->setMaxLength(qMax(AddressColumns::TextLength, text.size()));
    line->setText(text);
}

bool addressTextFits(QLineEdit *line)
{
    if (line->text().size() <= AddressColumns::TextLength)
        return true;
    line->parentWidget()->setFocus();
    QMessageBox::critical(nullptr, QObject::tr("Ошибка ввода"),
                          QObject::tr("Поле \"Адрес\" вмещает не более %1 знаков, а адрес "
                                      "из справочника длиннее (%2): сократите номера дома, "
                                      "корпуса, квартиры или комнаты.")
                              .arg(AddressColumns::TextLength)
                              .arg(line->text().size()));
    return false;
}
