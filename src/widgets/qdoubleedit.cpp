#include "qdoubleedit.h"

#include "decimaltext.h"

#include <QFocusEvent>
#include <QRegularExpression>

namespace {

// A typed number as plain decimal text ("-1234.5"), so that the value never passes through
// floating point: an optional sign, digits and at most one decimal separator, "," or ".",
// whichever the locale writes. Empty when the text is no such number.
QString plainDecimal(const QString &typed)
{
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]*)(?:[.,]([0-9]*))?$"));
    const QRegularExpressionMatch match = number.match(typed.trimmed());
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return QString();
    const QString sign = match.captured(1) == QLatin1String("-") ? match.captured(1) : QString();
    const QString whole = match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2);
    const QString fraction = match.captured(3);
    return fraction.isEmpty() ? sign + whole : sign + whole + QLatin1Char('.') + fraction;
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
    // No validator: one would drop the keystrokes it refuses and so change what was typed.
    this->decimals = decimals;
    this->digits = digits < decimals ? decimals + 1 : digits;
}

QString QDoubleEdit::rounded(const QString &typed) const
{
    const QString plain = plainDecimal(typed);
    return decimalRound(plain.isEmpty() ? QStringLiteral("0") : plain, decimals);
}

QString QDoubleEdit::numberText() const
{
    return text().isEmpty() ? QString() : rounded(text());
}

QString QDoubleEdit::inputError() const
{
    if (text().isEmpty())
        return QString();
    const QString plain = plainDecimal(text());
    if (plain.isEmpty())
        return tr("Введено не число: «%1»").arg(text());
    // Decimals beyond the field's are refused, not rounded away; trailing zeros change nothing.
    if (!decimalCompare(decimalRound(plain, decimals), QStringLiteral("="), plain)) {
        return decimals == 0
            ? tr("Введите целое число")
            : tr("Введите число не более чем с %1 знаками после запятой").arg(decimals);
    }
    if (decimalCompare(decimalAbs(plain), QStringLiteral(">"), maxText()))
        return tr("Введите число в диапазоне от -%1 до %1").arg(localeDecimal(maxText()));
    return QString();
}

void QDoubleEdit::setText(const QString &str)
{
    if (str.isEmpty()) {
        QSelLineEdit::setText(str);
        return;
    }
    QSelLineEdit::setText(localeDecimal(rounded(str)));
}

void QDoubleEdit::focusOutEvent(QFocusEvent *event)
{
    if (checksOnLeaving(event)) {
        const QString error = inputError();
        if (!error.isEmpty()) {
            refuseOnLeaving(event, error);
            return;
        }
        // A number taken is shown in the field's form; that is no edit of its own.
        const QString reference = startText;
        setText(text());
        startText = reference;
    }
    QSelLineEdit::focusOutEvent(event);
}
