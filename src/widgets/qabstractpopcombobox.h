#ifndef QABSTRACTPOPCOMBOBOX_H
#define QABSTRACTPOPCOMBOBOX_H

#include <QComboBox>

class QStandardItemModel;
class WrappingItemDelegate;

// The editable lookup combo box over a model in PopModelLayout (shown name in column 0, code in
// column 1). Owners read and set the chosen record by its code; a typed text is resolved to a
// row by its name when the field loses the focus.
class QAbstractPopComboBox : public QComboBox
{
    Q_OBJECT
public:
    QAbstractPopComboBox(QWidget *parent, bool clearInvalidateText);
    ~QAbstractPopComboBox() override;

    QStandardItemModel *ownModel = nullptr; // made by the derived class, deleted here
    bool clearInvalidateText; // leaving the field clears a text that matches no row
    // What the field held at the last focus-in.
    int focusInIndex = -1;
    QString focusInItemText;
    QString focusInText;

    // Shows model, with no current row.
    virtual void setPopModel(QAbstractItemModel *model);
    // The code of the current row; empty without one.
    virtual QString currentCode() const;

    // A row's name without what tells it apart from its namesakes (PopPlainNameRole), else its
    // whole line.
    QString plainName(int row) const;
    // The upper-most row of that plain name; -1 when none is.
    int rowOfPlainName(const QString &name) const;
    // Whether name is the row's whole line or plain name as a user may put it in: blanks,
    // letter case and "ё" written as "е" aside.
    bool namesLoosely(const QString &name, int row) const;

    void setItemsFont(const QFont &font);
    // For items that may be long texts: the box takes the width its layout gives it rather than
    // the widest text's, the list shows every text whole, and the tooltip the chosen one.
    void holdLongItems();
    void deleteOwnModel();
    using QWidget::setFocus;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPopup() override;

public slots:
    void select(const QModelIndex &index);
    void select(int index);
    // The upper-most row whose code is code; no row for an empty or unknown code.
    void select(const QString &code);
    // True when the list holds exactly one row, which then becomes current; otherwise no row.
    bool selectSingle();
    // Empties the field's own model only, never a model it was given to show.
    void clear();
    // The first row whose name begins with name, else the first that contains it, ignoring case.
    void selectByName(const QString &name);
    void setClearInvalidateText(bool clearInvalidateText);
    void setFocus();

signals:
    // The row or text differs at focus-out from what it was at focus-in; index and text are
    // what the user left, before the text was resolved to a row.
    void selectionChanged(int index, const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    WrappingItemDelegate *popupDelegate;
};

#endif // QABSTRACTPOPCOMBOBOX_H
