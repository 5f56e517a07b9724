#include "meetingtexts.h"

#include "russianfullname.h"

#include <QStringList>

QString meetingKindStem(const QString &kind)
{
    return kind.left(kind.size() - 2);
}

QString appealText(const QString &fullName)
{
    QStringList parts = splitFullName(fullName);
    if (parts.size() >= 2)
        parts.removeFirst();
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
    for (const QString &part : qAsConst(parts))
        appeal += part + QLatin1Char(' ');
    return appeal + QLatin1Char('!');
}

QString generalMeetingText(const QString &meetingDate, const QString &decisionDate,
                           const QString &houseName, const QString &kind,
                           const QString &formGenitive)
{
    QString text = meetingDate;
    if (!decisionDate.isEmpty())
        text = QStringLiteral("C ") + text + QStringLiteral(" по %1").arg(decisionDate);
    return text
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
