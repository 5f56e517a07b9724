#ifndef MEETINGFORMS_H
#define MEETINGFORMS_H

#include <Qt>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QString;
class QWidget;

// Pieces the meeting panels build their forms from.

// A field's caption; a bold one marks a required field.
QLabel *fieldCaption(QWidget *parent, const QString &text, bool bold,
                     Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// A caption that may break into lines where the form is narrow.
QLabel *wrappedCaption(QWidget *parent, const QString &text, bool bold);
// A combo box that does not widen the form to its longest entry.
void keepComboNarrow(QComboBox *combo);
// A filled combo box that asks for the room of its longest entry where the form has it and
// gives way down to a narrow box where it has not.
void preferWholeEntries(QComboBox *combo);
// A filled combo box made as wide as its longest entry, which it shows whole.
void showWholeEntries(QComboBox *combo);
// A bold button that Enter does not press by default.
QPushButton *boldButton(QWidget *parent, const QString &name, const QString &text);
// A multi-line text field of a fixed height; Tab leaves it.
QPlainTextEdit *fixedTextEdit(QWidget *parent, const QString &name, int height);
// A multi-line text field that takes up to maxHeight and gives way down to minHeight where
// the form is low; Tab leaves it.
QPlainTextEdit *yieldingTextEdit(QWidget *parent, const QString &name, int minHeight,
                                 int maxHeight);
// The typed text as an SQL literal, NULL when it shows nothing. The field keeps within its
// column (keepWithinLength), so the text is stored whole.
QString typedTextLiteral(const QPlainTextEdit *edit);
// The codes of one list of Internal_Lists (InternalListType) for a lookup combo box, ordered
// by the name (column 1) or by the code (column 2).
QString internalListQuery(int listType, int orderColumn);

#endif // MEETINGFORMS_H
