#include "meetingdata.h"

#include "QGUIExtender.h"
#include "areas.h"
#include "decimaltext.h"
#include "globals.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

namespace {

const QString noVoting = QStringLiteral("Голосования не было");
const QString accepted = QStringLiteral("Решение принято");
const QString notAccepted = QStringLiteral("Решение не принято");

// The owners' votes of one item, each a sum of share numerator × area ÷ share denominator
// over owners that are not archived. An empty text is a sum without rows. `total` is the
// tally's own total; `allOwners` the votes of all owners of the house, which the rules over
// all votes are measured against.
struct VoteTally
{
    DecimalText forVotes;
    DecimalText against;
    DecimalText absent;
    DecimalText total;
    DecimalText allOwners;
};

QString withComma(QString number)
{
    return number.replace(QLatin1Char('.'), QLatin1Char(','));
}

int fractionDigits(const QString &number)
{
    for (int i = 0; i < number.size(); ++i) {
        if (number.at(i) == QLatin1Char('.') || number.at(i) == QLatin1Char(','))
            return number.size() - i - 1;
    }
    return 0;
}

// A product that keeps every digit, so that comparisons of products stay exact.
DecimalText exactProduct(const DecimalText &value, const QString &factor)
{
    return decimalMul(value, factor, fractionDigits(value));
}

bool atLeast(const DecimalText &a, const DecimalText &b)
{
    return decimalCompare(a, QStringLiteral(">="), b);
}

QString ownerVoteWeight()
{
    return QStringLiteral("case when share_denominator > 0 then "
                          "share_numerator*%1/share_denominator else 0 end")
        .arg(sqlCastReal(QStringLiteral("area")));
}

QString ownerVotesSum()
{
    return QStringLiteral("SELECT sum(%1) ").arg(ownerVoteWeight());
}

// The item's votes of each value, in the order of the values, summed in one pass over its vote
// rows; a value without rows gives an empty text.
QVector<DecimalText> votesOfValues(const QString &itemKey, const QVector<int> &voteValues)
{
    QStringList sums;
    for (int voteValue : voteValues)
        sums << QStringLiteral("sum(case when vote_value = %1 then %2 end)")
                    .arg(voteValue)
                    .arg(ownerVoteWeight());
    QSqlQuery query(mainDatabase);
    const bool read
        = query.exec(QStringLiteral("SELECT %3 FROM %1vt_votes HV JOIN %1vt_meeting_participants "
                                    "MP ON HV.participant_key = MP.participant_key JOIN "
                                    "%1vt_owners HO ON HO.owner_key = MP.owner_key WHERE item_key "
                                    "= %2 AND HO.archive = 0")
                         .arg(schemaPrefix, itemKey, sums.join(QStringLiteral(", "))))
        && query.next();
    errorMessage(nullptr, query);
    QVector<DecimalText> votes;
    for (int i = 0; i < voteValues.size(); ++i)
        votes << (read ? variantText(query.value(i)) : DecimalText());
    return votes;
}

DecimalText absentVotes(const QString &meetingKey)
{
    if (!isIntegerKey(meetingKey))
        return DecimalText();
    return selectText(
        ownerVotesSum()
        + QStringLiteral("FROM %1VT_meeting_participants MP JOIN %1vt_owners HO ON "
                         "HO.owner_key = MP.owner_key WHERE participant_type = %3 "
                         "AND MP.meeting_key = %2 AND HO.archive = 0")
              .arg(schemaPrefix, meetingKey, QString::number(ParticipantType::OwnerAbsent)));
}

QString simpleMajority(const VoteTally &tally)
{
    const DecimalText taking = decimalSub(tally.total, tally.absent);
    const DecimalText percent
        = decimalRound(decimalMul(decimalDiv(tally.forVotes, taking), QStringLiteral("100"), 5), 2);
    // Decided on the exact votes: a majority that the rounded percentage shows as 50,00 passes.
    const bool passed = decimalCompare(exactProduct(tally.forVotes, QStringLiteral("2")),
                                       QStringLiteral(">"), taking);
    const QString outcome
        = QStringLiteral("%1: 'за' отдано %2 из %3 голосов принимавших участие в собрании, что "
                         "составляет %4% (%5 50%) голосов от числа голосов принимавших участие в "
                         "собрании ")
              .arg(passed ? accepted : notAccepted,
                   tally.forVotes.isEmpty() ? QStringLiteral("0") : tally.forVotes, taking, percent,
                   passed ? QStringLiteral("более") : QStringLiteral("не более"));
    return QStringLiteral("Тип принятия решения: простым большинством голосов.\n")
        + withComma(outcome);
}

// The outcome under a rule over the votes of all owners (`rule` as "более 50%"): the side
// whose votes reach the rule is named; when neither does, the decision is simply not taken.
QString outcomeOverAll(const QString &rule, bool forReaches, bool againstReaches)
{
    const QString reason = QStringLiteral(": %1 от общего числа голосов собственников '%2'");
    if (forReaches)
        return accepted + reason.arg(rule, QStringLiteral("за"));
    if (againstReaches)
        return notAccepted + reason.arg(rule, QStringLiteral("против"));
    return notAccepted;
}

QString majorityOfAll(const VoteTally &tally)
{
    const QString half = QStringLiteral("0.5");
    const QString threshold = decimalRound(decimalDiv(tally.allOwners, QStringLiteral("2")), 2);
    const auto overHalf = [&](const DecimalText &votes) {
        return decimalCompare(decimalDiv(votes, tally.allOwners), QStringLiteral(">"), half);
    };
    return QStringLiteral("Тип принятия решения: более 50% (%1 голосов) от общего числа голосов "
                          "собственников.\n")
               .arg(withComma(threshold))
        + outcomeOverAll(QStringLiteral("более 50%"), overHalf(tally.forVotes),
                         overHalf(tally.against));
}

QString twoThirdsOfAll(const VoteTally &tally)
{
    const QString threshold = decimalRound(
        decimalDiv(decimalMul(tally.allOwners, QStringLiteral("2"), 8), QStringLiteral("3")), 2);
    const DecimalText needed = exactProduct(tally.allOwners, QStringLiteral("2"));
    // Without any counted vote nothing is decided, although 0 × 3 reaches 0 × 2.
    const auto twoThirds = [&](const DecimalText &votes) {
        return decimalIsNonZero(tally.allOwners)
            && atLeast(exactProduct(votes, QStringLiteral("3")), needed);
    };
    return QStringLiteral("Тип принятия решения: не менее 2/3 (%1 голосов) от общего числа "
                          "голосов собственников.\n")
               .arg(withComma(threshold))
        + outcomeOverAll(QStringLiteral("не менее 2/3"), twoThirds(tally.forVotes),
                         twoThirds(tally.against));
}

// The decision rule: the one place where an agenda item is decided.
QString decisionText(const QString &decisionType, const VoteTally &tally)
{
    if (decisionType == QString::number(DecisionType::SimpleMajority))
        return simpleMajority(tally);
    if (decisionType == QString::number(DecisionType::MajorityOfAll))
        return majorityOfAll(tally);
    return twoThirdsOfAll(tally);
}

bool isNonEmptyCount(const QString &statement)
{
    return decimalCompare(selectText(statement), QStringLiteral(">"), QStringLiteral("0"));
}

// Gives the participants elected by the item numbered `from` the election link `to`; stops at
// the first failing statement.
bool relinkParticipants(QSqlQueryWithLog &query, const QString &from, const QString &to,
                        const QString &meetingKey)
{
    const QStringList participants = participantsWithRole(from, meetingKey);
    for (const QString &participant : participants) {
        if (!query.exec(QStringLiteral("UPDATE %1VT_meeting_participants SET election_in_current "
                                       "= %2 WHERE participant_key = %3")
                            .arg(schemaPrefix, to, participant)))
            return false;
    }
    return true;
}

bool swapRolesWith(QSqlQueryWithLog &query, const QString &linkA, const QString &linkB,
                   const QString &meetingKey)
{
    const QString swapValue = QString::number(RenumberSwapValue);
    return relinkParticipants(query, linkA, swapValue, meetingKey)
        && relinkParticipants(query, linkB, linkA, meetingKey)
        && relinkParticipants(query, swapValue, linkB, meetingKey);
}

bool renumberAfterRemoval(QSqlQueryWithLog &query, int removedNumber, int largestNumber,
                          const QString &meetingKey)
{
    if (!relinkParticipants(query, QString::number(removedNumber),
                            QString::number(ElectionNotInAgenda), meetingKey))
        return false;
    for (int number = removedNumber + 1; number <= largestNumber; ++number) {
        const QString lower = QString::number(number - 1);
        const QString current = QString::number(number);
        if (!query.exec(QStringLiteral("UPDATE %1VT_meeting_items SET item_number = %2 WHERE "
                                       "meeting_key = %3 AND item_number = %4")
                            .arg(schemaPrefix, lower, meetingKey, current))
            || !swapRolesWith(query, lower, current, meetingKey))
            return false;
    }
    return true;
}

} // namespace

MeetingHouseArea::MeetingHouseArea(const QString &meetingKey)
    : m_meetingKey(meetingKey)
{ }

const DecimalText &MeetingHouseArea::value()
{
    if (!m_read) {
        m_area = meetingHouseArea(m_meetingKey);
        m_read = true;
    }
    return m_area;
}

QString voteResultText(const QString &itemKey, MeetingHouseArea *houseArea)
{
    if (!isIntegerKey(itemKey)
        || !isNonEmptyCount(
            QStringLiteral("SELECT count(vote_key) FROM %1vt_votes WHERE item_key = %2")
                .arg(schemaPrefix, itemKey)))
        return noVoting;

    struct TallyEntry
    {
        int voteValue;
        QString words;
    };
    const TallyEntry entries[] = {
        { VoteValue::For, QStringLiteral(" голосов - за; ") },
        { VoteValue::Against, QStringLiteral(" голосов - против; ") },
        { VoteValue::Abstained, QStringLiteral(" голосов - воздержались; ") },
        { VoteValue::Spoiled, QStringLiteral(" голосов - испорченные; ") },
        { VoteValue::DidNotVote, QStringLiteral(" голосов - не голосовавшие; ") },
    };

    VoteTally tally;
    tally.total = QStringLiteral("0");
    QString text = QStringLiteral("Голосовали: ");
    const auto count = [&](const DecimalText &sum, const QString &words) {
        tally.total = decimalAdd(tally.total, sum);
        if (decimalCompare(sum, QStringLiteral(">"), QStringLiteral("0")))
            text += withComma(sum) + words;
    };
    QVector<int> voteValues;
    for (const TallyEntry &entry : entries)
        voteValues << entry.voteValue;
    const QVector<DecimalText> sums = votesOfValues(itemKey, voteValues);
    for (int i = 0; i < voteValues.size(); ++i) {
        if (voteValues.at(i) == VoteValue::For)
            tally.forVotes = sums.at(i);
        else if (voteValues.at(i) == VoteValue::Against)
            tally.against = sums.at(i);
        count(sums.at(i), entries[i].words);
    }
    const QString meetingKey = selectText(
        QStringLiteral("SELECT meeting_key FROM %1VT_meeting_items WHERE item_key = %2")
            .arg(schemaPrefix, itemKey));
    tally.absent = absentVotes(meetingKey);
    count(tally.absent, QStringLiteral(" голосов - отсутствующие, "));
    // The separator after the last entry; without entries, the ": " of the opening.
    text.chop(2);

    const QString decisionType = selectText(
        QStringLiteral("SELECT decision_type FROM %1vt_meeting_items WHERE item_key = %2")
            .arg(schemaPrefix, itemKey));
    // A missing ballot or an owner left off the list never makes "all votes" smaller.
    if (decisionType != QString::number(DecisionType::SimpleMajority)) {
        tally.allOwners = houseArea && houseArea->meetingKey() == meetingKey
            ? houseArea->value()
            : meetingHouseArea(meetingKey);
        if (tally.allOwners.isEmpty())
            tally.allOwners = registeredOwnersVotes(meetingKey);
        if (tally.allOwners.isEmpty())
            tally.allOwners = QStringLiteral("0");
        tally.total = tally.allOwners;
    }
    tally.total = withComma(tally.total);
    tally.allOwners = withComma(tally.allOwners);
    text += QStringLiteral(" из %1 голосов собственников. ").arg(tally.total);
    return text + decisionText(decisionType, tally);
}

DecimalText meetingHouseArea(const QString &meetingKey)
{
    if (!isIntegerKey(meetingKey))
        return DecimalText();
    QSqlQuery meeting(mainDatabase);
    const QString date = QStringLiteral("meeting_date");
    if (!meeting.exec(QStringLiteral("SELECT house_code, %3, %4 FROM %1VT_meetings WHERE "
                                     "meeting_key = %2")
                          .arg(schemaPrefix, meetingKey, sqlDatePart(date, QStringLiteral("year")),
                               sqlDatePart(date, QStringLiteral("month"))))
        || !meeting.next())
        return DecimalText();
    const QString period = variantText(meeting.value(1))
        + variantText(meeting.value(2)).rightJustified(2, QLatin1Char('0'));
    const DecimalText area = houseArea(variantText(meeting.value(0)), period);
    return decimalIsNonZero(area) ? area : DecimalText();
}

QString missingHouseAreaText()
{
    return QStringLiteral("Нет площади помещений дома на месяц собрания: кворум определить "
                          "нельзя. Проверьте площади помещений дома!");
}

DecimalText registeredOwnersVotes(const QString &meetingKey)
{
    if (!isIntegerKey(meetingKey))
        return DecimalText();
    return selectText(ownerVotesSum()
                      + QStringLiteral("FROM %1VT_meeting_participants MP JOIN %1vt_owners HO ON "
                                       "HO.owner_key = MP.owner_key WHERE participant_type IN "
                                       "(%3, %4) AND MP.meeting_key = %2 AND HO.archive = 0")
                            .arg(schemaPrefix, meetingKey,
                                 QString::number(ParticipantType::OwnerPresent),
                                 QString::number(ParticipantType::OwnerAbsent)));
}

bool hasVotes(const QString &kind, const QString &key)
{
    if (!isIntegerKey(key))
        return false;
    QString statement;
    if (kind == QLatin1String("Meeting"))
        statement = QStringLiteral("SELECT count(*) FROM %2vt_votes JOIN %2vt_meeting_items ON "
                                   "vt_votes.item_key = vt_meeting_items.item_key WHERE "
                                   "vt_meeting_items.meeting_key = %1");
    else if (kind == QLatin1String("Item"))
        statement = QStringLiteral("SELECT count(*) FROM %2vt_votes WHERE item_key = %1");
    else if (kind == QLatin1String("Participant"))
        statement = QStringLiteral("SELECT count(*) FROM %2vt_votes WHERE participant_key = %1");
    else
        return false;
    return isNonEmptyCount(statement.arg(quotedOrNull(key), schemaPrefix));
}

bool hasParticipantOfType(const QString &participantType, const QString &meetingKey)
{
    if (!isIntegerKey(participantType) || !isIntegerKey(meetingKey))
        return false;
    return !selectText(QStringLiteral("SELECT participant_key FROM %2VT_meeting_participants "
                                      "WHERE participant_type = %1 AND meeting_key = %3 ORDER BY "
                                      "1 LIMIT 1")
                           .arg(participantType, schemaPrefix, quotedOrNull(meetingKey)))
                .isEmpty();
}

QStringList participantsWithRole(const QString &link, const QString &meetingKey)
{
    QStringList participants;
    if (!isIntegerKey(link) || !isIntegerKey(meetingKey))
        return participants;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT participant_key FROM %2VT_meeting_participants WHERE "
                                   "election_in_current = %1 AND meeting_key = %3")
                        .arg(link, schemaPrefix, meetingKey)))
        return participants;
    while (query.next())
        participants << variantText(query.value(0));
    return participants;
}

bool swapRoles(const QString &linkA, const QString &linkB, const QString &meetingKey)
{
    if (!isIntegerKey(linkA) || !isIntegerKey(linkB) || !isIntegerKey(meetingKey))
        return false;
    QSqlQueryWithLog query(mainDatabase);
    return swapRolesWith(query, linkA, linkB, meetingKey);
}

bool closeItemNumberGap(int removedNumber, const QString &meetingKey)
{
    if (!isIntegerKey(meetingKey))
        return false;
    const int largestNumber
        = selectText(QStringLiteral("SELECT max(item_number) FROM %1vt_meeting_items WHERE "
                                    "meeting_key = %2")
                         .arg(schemaPrefix, meetingKey))
              .toInt();
    if (!beginTransaction())
        return false;
    QSqlQueryWithLog query(mainDatabase);
    if (!renumberAfterRemoval(query, removedNumber, largestNumber, meetingKey)) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}
