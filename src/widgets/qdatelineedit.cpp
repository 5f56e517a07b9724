#include "qdatelineedit.h"

#include "QGUIExtenderGui.h"

#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegExp>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

const QString shownFormat = QStringLiteral("dd.MM.yyyy");

// Valid day and month pairs (29 February included) and a year of two to four digits; a failed
// exact match still tells how long a leading part could grow into a date.
const QString typedDatePattern = QStringLiteral(
    "^(((0{1,1}[1-9]{1,1}|[1-2]{1,1}[0-9]{1,1}|30)[.](04|06|09|11))|((0{1,1}[1-9]{1,1}|[1-2]{1,"
    "1}[0-9]{1,1}|(30|31))[.](01|03|05|07|08|10|12))|(0{1,1}[1-9]{1,1}|[1-2]{1,1}[0-9]{1,1})[.]"
    "02)[.][1-9]{1,1}[0-9]{1,3}$");

// The date that day, month and year parts make, read with Qt's own pattern letters: one- or
// two-digit day and month; a two-digit year is taken in the 2000s. A year of one digit or none
// is a date still being typed, not the year 2000.
QDate dateFromParts(const QStringList &parts)
{
    const QString &day = parts.at(0);
    const QString &month = parts.at(1);
    const QString &year = parts.at(2);
    if (year.size() < 2)
        return QDate();
    QString pattern = QStringLiteral("%1.%2.").arg(QString(day.size(), QLatin1Char('d')),
                                                   QString(month.size(), QLatin1Char('M')));
    QString text = day + QLatin1Char('.') + month + QLatin1Char('.');
    if (year.size() > 2) {
        pattern += QString(year.size(), QLatin1Char('y'));
        text += year;
    } else {
        pattern += QLatin1String("yyyy");
        text += QLatin1String("20") + year;
    }
    return QDate::fromString(text, pattern);
}

// The date a typed text names: day, month and year apart by any of the separators a user types;
// invalid for any other text. What a pasted date brings is no part of it: blanks around it and
// its separators, characters unseen (zero-width, soft hyphens, direction marks) and the year's
// word after it ("10.05.2024 г.").
QDate typedDate(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[.,:/-]"));
    static const QRegularExpression blanksAround(QStringLiteral("\\s*([.,:/-])\\s*"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression yearWord(QStringLiteral("\\s*(?:г\\.?|года)$"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::UseUnicodePropertiesOption);
    const QString seen = withoutInvisible(text).trimmed().remove(yearWord).replace(
        blanksAround, QStringLiteral("\\1"));
    const QStringList parts = seen.split(separators);
    return parts.size() == 3 ? dateFromParts(parts) : QDate();
}

} // namespace

QDateLineEdit::QDateLineEdit(QWidget *parent, bool liveMask)
    : QSelLineEdit(parent, 0)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitMinimumWidth();
    connect(this, &QLineEdit::textEdited, this, [this] { typedDateRefused = false; });
    if (liveMask)
        connect(this, &QLineEdit::textEdited, this, &QDateLineEdit::setTextPart);
}

QDate QDateLineEdit::date() const
{
    return typedDate(text());
}

QString QDateLineEdit::dateText(bool forSql) const
{
    if (!forSql || text().isEmpty())
        return text();
    return date().toString(QStringLiteral("yyyy-MM-dd"));
}

void QDateLineEdit::setText(const QString &str)
{
    typedDateRefused = false;
    QLineEdit::setText(typedDate(str).toString(shownFormat));
}

void QDateLineEdit::clear()
{
    typedDateRefused = false;
    QSelLineEdit::clear();
}

void QDateLineEdit::setPastOnly(bool pastOnly)
{
    this->pastOnly = pastOnly;
}

QString QDateLineEdit::inputError() const
{
    if (text().isEmpty() || date().isValid())
        return QString();
    return tr("Введите дату");
}

QString QDateLineEdit::saveError() const
{
    const QString error = inputError();
    if (!error.isEmpty())
        return error;
    const QString name = accessibleName();
    if (typedDateRefused) {
        const QString refusal = tr("введенная дата не распознана и стерта. Введите дату заново "
                                   "или нажмите Delete, чтобы оставить поле пустым");
        return name.isEmpty() ? refusal.left(1).toUpper() + refusal.mid(1)
                              : QStringLiteral("%1: %2").arg(name, refusal);
    }
    if (pastOnly && date() > QDate::currentDate()) {
        return name.isEmpty() ? tr("Дата не может быть позже сегодняшнего дня")
                              : tr("%1 не может быть позже сегодняшнего дня").arg(name);
    }
    return QString();
}

void QDateLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Deleting in an emptied field edits no text, yet says the field is meant to stay empty.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        typedDateRefused = false;
    QSelLineEdit::keyPressEvent(event);
}

void QDateLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (!checksOnLeaving(event)) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }
    const QString typed = dateText(false);
    if (!typed.isEmpty())
        setText(typed);
    // Whether the value changed is decided before the focus is taken back, which would make the
    // emptied text the new reference.
    QSelLineEdit::focusOutEvent(event);
    if (typed.isEmpty() || !text().isEmpty())
        return;
    typedDateRefused = true;
    refuseOnLeaving(event, tr("Введите дату"));
}

void QDateLineEdit::changeEvent(QEvent *event)
{
    QSelLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitMinimumWidth();
}

void QDateLineEdit::fitMinimumWidth()
{
    // The colour schemes give a focused required field a border of up to 2 pixels, which the
    // frame and padding the style gives the field now may not reserve.
    const int focusedBorder = 2;
    // QLineEdit keeps 2 pixels of its own on either side of the text, and 1 for the cursor.
    const int ownMargins = 2 * 2 + 1;
    const QFontMetrics metrics = fontMetrics();
    const QChar widest = widestDigit(metrics);
    const QString date = QStringLiteral("%1.%1.%2").arg(QString(2, widest), QString(4, widest));
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int probe = 1000;
    option.rect.setWidth(probe);
    const int frame
        = probe - style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width();
    const QMargins margins = textMargins();
    const int whole = metrics.horizontalAdvance(date) + ownMargins + frame + 2 * focusedBorder
        + margins.left() + margins.right();
    setMinimumWidth(qMax(70, whole));
}

void QDateLineEdit::setTextPart(const QString &EditingText)
{
    QRegExp typedDate(typedDatePattern);
    typedDate.exactMatch(EditingText);
    const QString fitting = EditingText.left(qMax(0, typedDate.matchedLength()));
    switch (fitting.size()) {
    case 0:
        // Nothing can begin a date here: the text stays as typed.
        break;
    case 2:
    case 5:
        QLineEdit::setText(fitting + QLatin1Char('.'));
        break;
    case 10:
        setText(fitting);
        if (dateText(false).isEmpty()) {
            QMessageBox::critical(nullptr, tr("Ошибка ввода"), tr("Год не високосный!"),
                                  QMessageBox::Ok);
            QLineEdit::setText(fitting.left(9));
        }
        break;
    default:
        QLineEdit::setText(fitting);
    }
}
