#ifndef QDOUBLEEDIT_H
#define QDOUBLEEDIT_H

#include "qsellineedit.h"

// The entry of a signed decimal number with a fixed count of digits and decimals: shown with
// the locale's decimal point and exactly its decimals, handed to SQL with ".". Either decimal
// separator reads as one under any locale; whatever is typed stays as typed until leaving
// the field takes it or refuses it.
class QDoubleEdit : public QSelLineEdit
{
    Q_OBJECT
public:
    QDoubleEdit(int digits, int decimals, QWidget *parent);

    int digits = 0; // integer and decimal digits together
    int decimals = 0;

    // The largest magnitude, e.g. "99999999.99" for ten digits with two decimals, "999." for
    // three digits without decimals.
    QString maxText() const;
    void setPrecision(int digits, int decimals);
    // The value for SQL: "." as the decimal point and exactly the decimals; empty when the
    // field is empty, "0" (with its decimals) when the text is no number.
    QString numberText() const;
    QString inputError() const override;

public slots:
    // Shows a value written with "." in the locale's form with exactly the decimals; the shown
    // text becomes the unedited reference (startText).
    void setText(const QString &str);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString rounded(const QString &typed) const;
};

#endif // QDOUBLEEDIT_H
