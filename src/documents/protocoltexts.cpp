/*
 * Builds the Russian sentences and appendix lines of a meeting protocol by filling fixed templates
 * with values that arrive mostly as ready text. The functions keep no state and can be called in
 * any order; numbers are parsed only to decide whether a part is printed or which word form
 * follows it. Optional parts carry their own leading comma or space, so leaving one out needs no
 * repair of the text around it. AttendanceLists is the one type here: its flags choose the wording
 * of the shared attendance appendix.
 */
#include "protocoltexts.h"

#include "meetingtexts.h"
#include "protocoldata.h"

#include <QStringList>

// Raises only the first letter of the kind, since it opens the sentence: "годовое" is split into
// "Г" and "одовое". An empty kind passes through as two empty pieces.
QString protocolGeneralHeader(const QString &kind, const QString &formGenitive,
                              const QString &houseName)
{
    return QStringLiteral("%1%2 собрание в форме %3 голосования в многоквартирном доме по адресу "
                          "%4.")
        .arg(kind.left(1).toUpper(), kind.mid(1), formGenitive, houseName);
}

QString protocolGeneralText(const QString &meetingDate, const QString &decisionDate,
                            const QString &houseName, const QString &kind,
                            const QString &formGenitive)
{
    // The period text opens the sentence, so the literal after it starts with a space and the kind
    // stays in the case it came in.
    return meetingPeriodText(meetingDate, decisionDate)
        + QStringLiteral(" в многоквартирном доме по адресу %1 было проведено %2 собрание в форме "
                         "%3 голосования.")
              .arg(houseName, kind, formGenitive);
}

QString protocolResidentText(const QString &meetingDate, const QString &startTime,
                             const QString &place)
{
    return QStringLiteral("Очное обсуждение вопросов повестки дня и принятие решений по вопросам, "
                          "поставленным на голосование, проводились %1 в %2 по адресу %3.")
        .arg(meetingDate, startTime, place);
}

QString protocolDistantText(const QString &meetingDate, const QString &decisionDate,
                            const QString &decisionPlace)
{
    return QStringLiteral("Заочный этап голосования проводился с %1 по %2. Приём листов "
                          "голосования с оформленными в письменной форме решений собственников по "
                          "вопросам, поставленным на голосование, осуществлялся по адресу %3.")
        .arg(meetingDate, decisionDate, decisionPlace);
}

// The counts come as text, and one that does not parse as a number counts as 0, which drops its
// part. With owners 10, representatives 0, invited 2, all 12 and appendix 3 it gives "всего - 12
// чел., из них: собственников - 10 чел., приглашенных - 2 чел., список прилагается (приложение № 3
// к настоящему протоколу)."
QString attendanceText(int appendixNumber, const QString &owners, const QString &representatives,
                       const QString &invited, const QString &all)
{
    const QString representativesPart = representatives.toInt() != 0
        ? QStringLiteral(", представителей собственников - %1 чел.").arg(representatives)
        : QString();
    const QString invitedPart = invited.toInt() != 0
        ? QStringLiteral(", приглашенных - %1 чел.").arg(invited)
        : QString();
    const QString listPart = appendixNumber > 0
        ? QStringLiteral(", список прилагается (приложение № %1 к настоящему протоколу).")
              .arg(appendixNumber)
        : QString();
    // The template has no full stop of its own: the list part brings one, and without it the dot
    // of "чел." ends the sentence. The total is %4 although it is printed first, so the arguments
    // follow the numbers, not the reading order.
    return QStringLiteral("Присутствующие на собрании: всего - %4 чел., из них: собственников - "
                          "%1 чел.%2%3%5")
        .arg(owners, representativesPart, invitedPart, all, listPart);
}

bool AttendanceLists::any() const
{
    return presence || ballotReceipts || voting || representatives || invited;
}

// The names are in the genitive so that they fit after both "Список" and "Списки". With
// ballotReceipts, voting and invited set, the last name is taken off for "и" and the rest are
// joined by commas: "Списки получивших решения (бюллетени), принявших участие в голосовании и
// приглашённых".
QString attendanceAppendixName(const AttendanceLists &lists)
{
    if (lists.presence)
        return QStringLiteral("Список присутствующих");
    QStringList names;
    if (lists.ballotReceipts)
        names << QStringLiteral("получивших решения (бюллетени)");
    if (lists.voting)
        names << QStringLiteral("принявших участие в голосовании");
    if (lists.representatives)
        names << QStringLiteral("представителей собственников");
    if (lists.invited)
        names << QStringLiteral("приглашённых");
    // value(0) yields an empty string for an empty list where indexing would be out of range; with
    // no flag set the result is just "Список ", so any() tells whether there is something to name.
    if (names.size() < 2)
        return QStringLiteral("Список ") + names.value(0);
    const QString last = names.takeLast();
    return QStringLiteral("Списки %1 и %2").arg(names.join(QStringLiteral(", ")), last);
}

QString tidyAreaText(QString areaText)
{
    if (areaText.endsWith(QStringLiteral("из них "))) {
        // The 9 characters are the 7 of "из них " plus the comma and space before it, which the
        // test above does not check. A change to the composed wording must keep this count in
        // step.
        areaText.chop(9);
        areaText += QLatin1Char('.');
    } else if (areaText.endsWith(QLatin1String(", "))) {
        areaText.chop(2);
        areaText += QLatin1Char('.');
    }
    return areaText;
}

QString ownerVotesText(const QString &ownerVotes)
{
    return QStringLiteral("Общее количество голосов собственников в многоквартирном доме "
                          "составляет  %1 (один голос равен одному квадратному метру).")
        .arg(ownerVotes);
}

QString participationText(const QString &votedCount, const QString &votedVotes,
                          const QString &percent)
{
    return QStringLiteral("В собрании приняли участие собственники (представители собственников) "
                          "помещений в количестве %1 человек, обладающие %2 голосов, что "
                          "составляет %3% от общего числа голосов всех собственников помещений.")
        .arg(votedCount, votedVotes, percent);
}

QString quorumText(bool quorum)
{
    // One flag sets both places, so the two sentences cannot disagree. "не " brings its own space
    // because %2 stands directly against "правомочно".
    return QStringLiteral("Кворум для проведения общего собрания собственников помещений и "
                          "принятия решений по вопросам, поставленным на голосование, %1. "
                          "Собрание %2правомочно.")
        .arg(quorum ? QStringLiteral("имеется") : QStringLiteral("отсутствует"),
             quorum ? QString() : QStringLiteral("не "));
}

QString noQuorumText(const QString &formGenitive)
{
    QString text = QStringLiteral("По причине отсутствия кворума не осуществлялось голосование по "
                                  "вопросам повестки дня. ");
    // The form must match this genitive exactly; any other spelling or form gets the first
    // sentence alone. Both pieces end in a space.
    if (formGenitive == QStringLiteral("очного"))
        text += QStringLiteral(
            "В соответствии с ч. 1 ст. 47 ЖК РФ в случае, если при проведении общего собрания "
            "собственников помещений в многоквартирном доме путём совместного присутствия "
            "собственников помещений в данном доме для обсуждения вопросов повестки дня и "
            "принятия решений по вопросам, поставленным на голосование, такое общее собрание не "
            "имело указанного в ч. 3 ст. 45 ЖК РФ кворума, в дальнейшем решения общего собрания "
            "собственников помещений в многоквартирном доме с такой же повесткой могут быть "
            "приняты путём проведения заочного голосования  (опросным путем) (передачи в место "
            "или по адресу, которые указаны в сообщении о проведении общего собрания "
            "собственников помещений в многоквартирном доме, оформленных в письменной форме "
            "решений собственников по вопросам, поставленным на голосование). ");
    return text;
}

QString appendixPagesLine(int number, const QString &name, int pages)
{
    // The numbers are made strings so that one arg() call fills all places in a single pass; a
    // name that itself contains "%3" is then printed as it is.
    return QStringLiteral("%1. %2 (на %3 %4)")
        .arg(QString::number(number), name, QString::number(pages), PagesWord(pages));
}

QString appendixCountLine(int number, const QString &name, const QString &count)
{
    return QStringLiteral("%1. %2 (в количестве %3 шт.)").arg(QString::number(number), name, count);
}

// The pages are printed as given and parsed only to choose the word after them; text that is not a
// number parses as 0, and the line then ends after the name.
QString userAppendixLine(int number, const QString &name, const QString &pages)
{
    const QString sheets = !pages.isEmpty() && pages.toInt() != 0
        ? QStringLiteral(" (на %1 %2)").arg(pages, PagesWord(pages.toInt()))
        : QString();
    return QStringLiteral("%1. %2%3").arg(QString::number(number), name, sheets);
}
