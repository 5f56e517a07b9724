#include "qdoubleedit.h"

#include "decimaltext.h"

#include <QDoubleValidator>
#include <QFocusEvent>
#include <QMessageBox>

namespace {

// A number in the locale's form as plain decimal text ("-1234.5"), so that the value never
// passes through floating point; empty when the locale does not read it as a number.
QString plainDecimal(const QString &localeText)
{
    const QLocale locale;
    bool readable = false;
    locale.toDouble(localeText, &readable);
    if (!readable)
        return QString();
    QString plain;
    for (const QChar c : localeText) {
        if (c.isDigit())
            plain += c;
        else if (c == locale.decimalPoint())
            plain += QLatin1Char('.');
        else if (c == locale.negativeSign())
            plain += QLatin1Char('-');
        else if (c != locale.groupSeparator() && c != locale.positiveSign())
            return QString(); // an exponent: no plain number of this field
    }
    return plain;
}

} // namespace

QDoubleEdit::QDoubleEdit(int digits, int decimals, QWidget *parent)
    : QSelLineEdit(parent, 0)
{
    setPrecision(digits, decimals);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString QDoubleEdit::maxText() const
{
    return QStringLiteral("%1.%2").arg(QString(digits - decimals, QLatin1Char('9')),
                                       QString(decimals, QLatin1Char('9')));
}

void QDoubleEdit::setPrecision(int digits, int decimals)
{
    this->decimals = decimals;
    this->digits = digits < decimals ? decimals + 1 : digits;
    const double top = maxText().toDouble();
    auto *validator = new QDoubleValidator(-top, top, decimals, this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    const QValidator *previous = this->validator();
    setValidator(validator);
    if (previous && previous->parent() == this)
        delete previous;
}

QString QDoubleEdit::rounded(const QString &localeText) const
{
    const QString plain = plainDecimal(localeText);
    return decimalRound(plain.isEmpty() ? QStringLiteral("0") : plain, decimals);
}

QString QDoubleEdit::numberText() const
{
    return text().isEmpty() ? QString() : rounded(text());
}

void QDoubleEdit::setText(const QString &str)
{
    if (str.isEmpty()) {
        QSelLineEdit::setText(str);
        return;
    }
    const QChar point = QLocale().decimalPoint();
    QString localeText = str;
    localeText.replace(QLatin1Char('.'), point);
    QSelLineEdit::setText(rounded(localeText).replace(QLatin1Char('.'), point));
}

bool QDoubleEdit::isOutOfRange(const QString &localeText) const
{
    QString checked = localeText;
    int position = 0;
    if (validator()->validate(checked, position) == QValidator::Invalid)
        return true;
    // The validator calls a number with too many integer digits merely unfinished.
    const QString plain = plainDecimal(localeText);
    return !plain.isEmpty() && decimalCompare(decimalAbs(plain), QStringLiteral(">"), maxText());
}

void QDoubleEdit::focusOutEvent(QFocusEvent *event)
{
    const QString typed = text();
    const QString reference = startText;
    setText(typed);
    startText = reference;
    if (typed.isEmpty() || !isOutOfRange(typed)) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }
    QMessageBox::critical(nullptr, tr("Ошибка ввода"),
                          tr("Введите число в диапазоне от -%1 до %1").arg(maxText()),
                          QMessageBox::Ok);
    event->ignore();
    setFocus();
}
