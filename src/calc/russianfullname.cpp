/*
 * Takes a Russian full name apart at its blanks and derives the sex and an accusative short form
 * from word endings. splitFullName is the base of the other two steps: personSex reads its surname
 * and patronymic, and shortNameAccusative uses both the parts and the sex to choose the surname's
 * ending. The endings are compared as plain text, so no dictionary of names is involved.
 */
#include "russianfullname.h"

#include <initializer_list>

namespace {

bool endsWithAny(const QString &text, std::initializer_list<const char *> endings)
{
    for (const char *ending : endings) {
        if (text.endsWith(QString::fromUtf8(ending)))
            return true;
    }
    return false;
}

// Given name and patronymic of an "И.П." form written with the separator sep.
bool splitInitials(const QString &rest, QChar sep, QStringList &parts)
{
    // "И.П." holds two dots and yields "И" and "П"; with one dot the text is left to the caller,
    // who takes it whole as the given name.
    if (countChar(rest, QString(sep)) != 2)
        return false;
    parts[1] = rest.section(sep, 0, 0);
    parts[2] = rest.section(sep, 1, 1);
    return true;
}

} // namespace

QStringList splitFullName(const QString &fullName)
{
    // Single blanks between words and none at the ends let the first blank mark the end of the
    // surname.
    const QString text = fullName.simplified();
    QStringList parts { text, QString(), QString() };
    const int firstBlank = text.indexOf(QLatin1Char(' '));
    if (firstBlank < 0)
        return parts;

    parts[0] = text.left(firstBlank);
    const QString rest = text.mid(firstBlank + 1);
    const int secondBlank = rest.indexOf(QLatin1Char(' '));
    if (secondBlank >= 0) {
        parts[1] = rest.left(secondBlank);
        // Everything after the second blank belongs to the patronymic, so "Вагиф оглы" stays
        // together and personSex can recognise its ending.
        parts[2] = rest.mid(secondBlank + 1);
    } else if (!splitInitials(rest, QLatin1Char('.'), parts)
               && !splitInitials(rest, QLatin1Char(','), parts)) {
        parts[1] = rest;
    }
    return parts;
}

int personSex(const QString &fullName)
{
    const QStringList parts = splitFullName(fullName);
    const QString &surname = parts.at(0);
    const QString &patronymic = parts.at(2);
    // The single letter left from "И.П." has no ending to judge, so the surname decides. A longer
    // patronymic settles the result alone, even when its ending is unknown and the answer is -1.
    if (patronymic.size() >= 2) {
        if (endsWithAny(patronymic, { "а", "зы" }))
            return 0;
        if (endsWithAny(patronymic, { "ч", "лы" }))
            return 1;
        return -1;
    }
    if (endsWithAny(surname, { "ва", "на", "ая" }))
        return 0;
    if (endsWithAny(surname, { "ов", "ев", "ёв", "ин", "ын", "ий" }))
        return 1;
    return -1;
}

QString shortNameAccusative(const QString &fullName, bool initialsFirst)
{
    const QStringList parts = splitFullName(fullName);
    QString surname = parts.at(0);
    const QString &name = parts.at(1);
    const QString &patronymic = parts.at(2);

    switch (personSex(fullName)) {
    case 0:
        // "Петрова" becomes "Петрову" and "Горская" becomes "Горскую"; a woman's surname with
        // another ending stays unchanged.
        if (endsWithAny(surname, { "ва", "на" }))
            surname = surname.left(surname.size() - 1) + QStringLiteral("у");
        else if (surname.endsWith(QStringLiteral("ая")))
            surname = surname.left(surname.size() - 2) + QStringLiteral("ую");
        break;
    case 1:
        // "Горский" becomes "Горского", while "Петров" only gains "а".
        if (surname.endsWith(QStringLiteral("ий")))
            surname = surname.left(surname.size() - 2) + QStringLiteral("ого");
        else
            surname += QStringLiteral("а");
        break;
    default:
        break;
    }

    QString initials;
    if (!name.isEmpty()) {
        // left(1) serves a full name and an initial alike: "Иван" and "И" both give "И.".
        initials = name.left(1) + QLatin1Char('.');
        if (!patronymic.isEmpty())
            initials += QLatin1Char(' ') + patronymic.left(1) + QLatin1Char('.');
    }
    return initialsFirst ? initials + QLatin1Char(' ') + surname
                         : surname + QLatin1Char(' ') + initials;
}

int countChar(const QString &text, const QString &ch)
{
    // A text that is not exactly one UTF-16 unit long counts as 0.
    return ch.size() == 1 ? text.count(ch.at(0)) : 0;
}
