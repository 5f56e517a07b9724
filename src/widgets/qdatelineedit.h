#ifndef QDATELINEEDIT_H
#define QDATELINEEDIT_H

#include "qsellineedit.h"

#include <QDate>

// The date entry of every form: shows "dd.MM.yyyy", reads dates typed with other separators or
// with a short year, and refuses an impossible date when the focus leaves it.
class QDateLineEdit : public QSelLineEdit
{
    Q_OBJECT
public:
    // liveMask: check every keystroke and put the points in while the date is typed.
    QDateLineEdit(QWidget *parent, bool liveMask);

    // The date the text names, read as leaving the field reads it, also while it is still
    // being typed ("1.5.24" is 01.05.2024); invalid when the text names none.
    QDate date() const;
    // The value for storage: the shown text, or with forSql the ISO form "yyyy-MM-dd" of date()
    // that every date column holds (empty when the field holds no valid date).
    QString dateText(bool forSql) const;
    // A text that names no date, which leaving the field would empty, is refused when a panel
    // saves.
    QString inputError() const override;
    // Also refuses an empty field whose last typed date was refused and emptied, so that a save
    // does not take the emptied field for a date the user cleared, and a date after today in a
    // field of past dates. The messages name the field by its accessible name.
    QString saveError() const override;

    // A field of dates that cannot lie ahead, such as a birth date.
    void setPastOnly(bool pastOnly);

public slots:
    // Shows str normalised to "dd.MM.yyyy", or nothing when it is no date; leaves startText
    // alone, so a date given by the program is not taken for the user's edit.
    void setText(const QString &str);
    void clear();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void setTextPart(const QString &EditingText);

private:
    // At least 70 pixels, and as wide as a whole date needs in the field's font, also in the
    // border of a focused required field.
    void fitMinimumWidth();

    // The last typed text was no date and was emptied on leaving; a date given, a typed
    // character or Delete or Backspace ends it.
    bool typedDateRefused = false;
    bool pastOnly = false;
};

#endif // QDATELINEEDIT_H
