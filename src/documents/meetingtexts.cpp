#include "meetingtexts.h"

#include "documentframe.h"
#include "meetingcodes.h"
#include "russianfullname.h"

#include <QRegularExpression>
#include <QStringList>

QString meetingKindStem(const QString &kind)
{
    return kind.left(kind.size() - 2);
}

// A person's full name: surname, given name and a patronymic by its Russian or Turkic ending,
// each a capitalised word. Initials, a name in capitals, in quotes, without a patronymic or with
// words of another kind ("Администрация города Энска") do not settle whom or which sex the
// salutation would name.
static bool writtenAsFullName(const QStringList &parts)
{
    static const QRegularExpression nameWord(
        QStringLiteral("^\\p{Lu}\\p{Ll}+(-\\p{Lu}\\p{Ll}+)*$"));
    static const QRegularExpression patronymic(QStringLiteral(
        "^\\p{Lu}\\p{Ll}*(ович|евич|ёвич|ич|овна|евна|ёвна|ична)$|^\\p{Lu}\\p{Ll}+ (оглы|кызы)$"));
    return nameWord.match(parts.at(0)).hasMatch() && nameWord.match(parts.at(1)).hasMatch()
        && patronymic.match(parts.at(2)).hasMatch();
}

QString appealText(const QString &fullName, bool organisation)
{
    const QStringList parts = splitFullName(fullName);
    // A name that is not a person's full name is written whole after the ending of either sex.
    if (organisation || !writtenAsFullName(parts))
        return QStringLiteral("Уважаемый (-ая) %1 !").arg(fullName.simplified());
    QString appeal = QStringLiteral("Уважаем");
    switch (personSex(fullName)) {
    case 1:
        appeal += QStringLiteral("ый ");
        break;
    case 0:
        appeal += QStringLiteral("ая ");
        break;
    default:
        appeal += QStringLiteral("ый (-ая) ");
    }
    for (const QString &part : parts.mid(1))
        appeal += part + QLatin1Char(' ');
    return appeal + QLatin1Char('!');
}

QString addresseeAppealText(const QStandardItemModel &addressees, int row)
{
    return appealText(modelText(&addressees, row, 0),
                      modelText(&addressees, row, AddresseeOwnerKind).toInt() != NaturalPerson);
}

QString meetingPeriodText(const QString &meetingDate, const QString &decisionDate)
{
    if (decisionDate.isEmpty())
        return meetingDate;
    return QStringLiteral("C ") + meetingDate + QStringLiteral(" по %1").arg(decisionDate);
}

QString soleInitiatorText(const QStandardItemModel &initiators)
{
    const auto cell = [&initiators](int column) { return modelText(&initiators, 0, column); };
    if (cell(3) == QLatin1String("1"))
        return QStringLiteral("Инициатором собрания является %1 (%2).").arg(cell(0), cell(2));
    return QStringLiteral("Инициатором собрания является %1 - собственник помещения %2 в МКД, "
                          "что подтверждается документом %3.")
        .arg(cell(0), cell(1), cell(2));
}

QString generalMeetingText(const QString &meetingDate, const QString &decisionDate,
                           const QString &houseName, const QString &kind,
                           const QString &formGenitive)
{
    return meetingPeriodText(meetingDate, decisionDate)
        + QStringLiteral(" в многоквартирном доме по адресу %1 состоится %2 собрание в форме %3 "
                         "голосования.")
              .arg(houseName, kind, formGenitive);
}

QString reviewPlaceText(const QString &place)
{
    return QStringLiteral("С информацией и материалами, необходимыми для принятия решения по "
                          "вопросам повестки дня, Вы можете ознакомиться по адресу: %1")
        .arg(place);
}
