#ifndef ADDRESSFIELD_H
#define ADDRESSFIELD_H

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The widgets of an address field side by side: the line showing the address, "..." opening
// the address dialog and "X" emptying the field.
struct AddressFieldWidgets
{
    QHBoxLayout *layout = nullptr;
    QLineEdit *line = nullptr;
    QPushButton *choose = nullptr;
    QPushButton *clear = nullptr;
};

// Builds the widgets into field, which is named objectName unless it has a name already. The
// line takes the focus with lineTakesFocus, "..." with chooseTakesFocus; the first of them
// that takes it is the field's focus proxy. "X" never takes the focus.
AddressFieldWidgets setUpAddressField(QWidget *field, const QString &objectName,
                                      bool lineTakesFocus, bool chooseTakesFocus);

// Shows an address the program composed from its parts whole, however long: the line's length
// stops typing alone, and a text longer than its column is refused at the save in words.
void showComposedAddress(QLineEdit *line, const QString &text);

// Whether the line's text fits its column; when not, says so and takes the user to the field.
bool addressTextFits(QLineEdit *line);

// Gives a read-only field the background of a disabled one: the address dialogs show codes there
// that are not typed.
void showAsNotTyped(QWidget *field);

#endif // ADDRESSFIELD_H
