/*
 * Counts a meeting's votes, decides its agenda items and words the results. MeetingVotes reads the
 * roll and the votes once; itemSums groups them per item, and itemResultText turns the sums into
 * text at decimals shared by the whole meeting. The functions on copied results recognise that
 * same wording inside stored decisions, so the wording and the pattern in copiedResult have to
 * change together. Other functions number ballots and keep election links in step with the agenda.
 * An optional without a value means a failed read, as opposed to an empty answer, and isRead has
 * to be asked before a MeetingVotes is relied on.
 */
#include "meetingdata.h"

#include "QGUIExtender.h"
#include "areas.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "globals.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QDate>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <optional>

// The pair is built at the first call and kept until the program ends, so callers may hold the
// reference, and it does not depend on the order in which static objects of other files are set
// up.
const KeyColumn &meetingItemKeys()
{
    static const KeyColumn keys { QStringLiteral("vt_meeting_items"), QStringLiteral("item_key") };
    return keys;
}

const KeyColumn &participantKeys()
{
    static const KeyColumn keys { QStringLiteral("vt_meeting_participants"),
                                  QStringLiteral("participant_key") };
    return keys;
}

const KeyColumn &voteKeys()
{
    static const KeyColumn keys { QStringLiteral("vt_votes"), QStringLiteral("vote_key") };
    return keys;
}

const KeyColumn &appendixKeys()
{
    static const KeyColumn keys { QStringLiteral("vt_protocol_app"), QStringLiteral("app_key") };
    return keys;
}

namespace {

// These three texts are both written into results and searched for in decisions. copiedResult
// takes noVoting from here but spells the other two out in its pattern, so a change to them has to
// be made there as well.
const QString noVoting = QStringLiteral("Голосования не было");
const QString accepted = QStringLiteral("Решение принято");
const QString notAccepted = QStringLiteral("Решение не принято");

// The owners' votes of one item, and the decimals its figures are printed at.
struct VoteTally
{
    ExactVotes forVotes;
    ExactVotes against;
    ExactVotes takingPart;
    ExactVotes allOwners;
    // Made from the same sums as the fields above; thresholdText takes the threshold from it.
    DecisionFigures figures;
    int decimals;
    // "за", its percentage of the votes of those taking part, and those votes, as printed.
    QString forText;
    QString forPercent;
    QString takingPartText;
};

// The threshold in votes beside the tally, at the decimals that show where "за" stands to it.
QString thresholdText(const VoteTally &tally)
{
    return fixedFigureText(tally.figures.threshold(),
                           tally.figures.thresholdDecimals(AreaDecimals, tally.decimals));
}

QString simpleMajority(const VoteTally &tally)
{
    // Decided on the exact votes; the percentage shows it at the decimals it needs.
    const bool passed = tally.forVotes.scaled(2) > tally.takingPart;
    // Exactly half does not pass: with 50 votes of 100 the test is 100 > 100, and the text reads
    // "не более 50%".
    const QString outcome
        = QStringLiteral("%1: 'за' отдано %2 из %3 голосов принимавших участие в собрании, что "
                         "составляет %4% (%5 50%) голосов от числа голосов принимавших участие в "
                         "собрании ")
              .arg(passed ? accepted : notAccepted, tally.forText, tally.takingPartText,
                   tally.forPercent, passed ? QStringLiteral("более") : QStringLiteral("не более"));
    return QStringLiteral("Тип принятия решения: простым большинством голосов.\n") + outcome;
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
    // Doubling the votes keeps the test strict and exact: of 1000 votes 500 do not pass, as 1000 >
    // 1000 is false, while 500,01 do.
    const auto overHalf
        = [&](const ExactVotes &votes) { return votes.scaled(2) > tally.allOwners; };
    return QStringLiteral("Тип принятия решения: более 50% (%1 голосов) от общего числа голосов "
                          "собственников.\n")
               .arg(thresholdText(tally))
        + outcomeOverAll(QStringLiteral("более 50%"), overHalf(tally.forVotes),
                         overHalf(tally.against));
}

QString twoThirdsOfAll(const VoteTally &tally)
{
    // Votes × 3 is held against all votes × 2, so a threshold met exactly counts as reached: of
    // 900 votes 600 give 1800 >= 1800.
    const ExactVotes needed = tally.allOwners.scaled(2);
    // Without any counted vote nothing is decided, although 0 × 3 reaches 0 × 2.
    const auto twoThirds = [&](const ExactVotes &votes) {
        return !tally.allOwners.isZero() && votes.scaled(3) >= needed;
    };
    return QStringLiteral("Тип принятия решения: не менее 2/3 (%1 голосов) от общего числа "
                          "голосов собственников.\n")
               .arg(thresholdText(tally))
        + outcomeOverAll(QStringLiteral("не менее 2/3"), twoThirds(tally.forVotes),
                         twoThirds(tally.against));
}

// The decision rule: the one place where an agenda item is decided.
QString decisionText(const QString &decisionType, const VoteTally &tally)
{
    // Codes are compared as texts. An empty or unknown one falls through to two thirds, the same
    // case DecisionFigures::ofItem takes for it, which keeps the printed threshold and the
    // decision under one rule.
    if (decisionType == QString::number(DecisionType::SimpleMajority))
        return simpleMajority(tally);
    if (decisionType == QString::number(DecisionType::MajorityOfAll))
        return majorityOfAll(tally);
    return twoThirdsOfAll(tally);
}

// The year and month of the meeting's date as a period, its house and, when asked for, its
// voting form.
bool readMeetingPeriod(const QString &meetingKey, QString *houseCode, QString *period,
                       int *votingForm = nullptr)
{
    // The key is written into the statement as text, so anything but an integer is turned down
    // first, without a message.
    if (!isIntegerKey(meetingKey))
        return false;
    QSqlQuery meeting(liveDatabase());
    const QString date = QStringLiteral("meeting_date");
    // A meeting without a row counts as a failed read, and the outputs are set only after success.
    // The month is padded to two digits, so March 2024 gives "202403", which compares as a number
    // with year × 100 + month in the area queries; unpadded it would be "20243".
    if (!meeting.exec(QStringLiteral("SELECT house_code, %3, %4, voting_form FROM %1VT_meetings "
                                     "WHERE meeting_key = %2")
                          .arg(schemaPrefix, meetingKey, sqlDatePart(date, QStringLiteral("year")),
                               sqlDatePart(date, QStringLiteral("month"))))
        || !meeting.next()) {
        errorMessage(nullptr, meeting);
        return false;
    }
    *houseCode = variantText(meeting.value(0));
    *period = variantText(meeting.value(1))
        + variantText(meeting.value(2)).rightJustified(2, QLatin1Char('0'));
    if (votingForm)
        *votingForm = meeting.value(3).toInt();
    return true;
}

// Whether the count the statement reads is above 0; none when the read failed.
std::optional<bool> isNonEmptyCount(const QString &statement)
{
    QString count;
    // A failed read must not look like a count of 0, which callers take as "no votes" or "not
    // ended".
    if (!readText(statement, &count))
        return std::nullopt;
    return decimalCompare(count, QStringLiteral(">"), QStringLiteral("0"));
}

// Gives the participants elected by the item numbered `from` the election link `to`; stops at
// the first failing statement.
bool relinkParticipants(QSqlQueryWithLog &query, const QString &from, const QString &to,
                        const QString &meetingKey)
{
    // The keys are collected before the first update and the rows then changed by key, so the
    // updates do not disturb the search by link that found them.
    const std::optional<QStringList> participants = participantsWithRole(from, meetingKey);
    if (!participants)
        return false;
    for (const QString &participant : *participants) {
        if (!query.exec(QStringLiteral("UPDATE %1VT_meeting_participants SET election_in_current "
                                       "= %2 WHERE participant_key = %3")
                            .arg(schemaPrefix, to, participant)))
            return false;
    }
    return true;
}

// Exchanges two election links through a parking value. For links 3 and 4, the participants of 3
// go to 200, those of 4 to 3, and those parked to 4. Moving 3 straight to 4 would mix both groups
// beyond telling apart. The parking value lies above MaxItemNumber, so it meets no item number
// within that limit. A failure between the steps leaves participants parked until the caller rolls
// back.
bool swapRolesWith(QSqlQueryWithLog &query, const QString &linkA, const QString &linkB,
                   const QString &meetingKey)
{
    const QString swapValue = QString::number(RenumberSwapValue);
    return relinkParticipants(query, linkA, swapValue, meetingKey)
        && relinkParticipants(query, linkB, linkA, meetingKey)
        && relinkParticipants(query, swapValue, linkB, meetingKey);
}

// Closes the gap a removed item leaves. Its participants are first moved to ElectionNotInAgenda,
// because the next item is about to take the freed number and would otherwise appear to have
// elected them. It has to run inside a transaction: a failure halfway leaves part of the agenda
// renumbered.
bool renumberAfterRemoval(QSqlQueryWithLog &query, int removedNumber, int largestNumber,
                          const QString &meetingKey)
{
    if (!relinkParticipants(query, QString::number(removedNumber),
                            QString::number(ElectionNotInAgenda), meetingKey))
        return false;
    // Goes upwards, so that the number below is free at each step. With item 2 removed and 4 the
    // largest, item 3 becomes 2 and then item 4 becomes 3, the links following each time. As no
    // participant holds the lower link by then, the swap works as a plain move.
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

namespace {

// The owners of a meeting's roll: the statement's source and condition name the rows (alias O
// for vt_owners, MP for the participants where there are any, A for the owner's account), in
// the premises' order.
QString rollStatement(const QString &period, const QString &participantColumns,
                      const QString &source, const QString &condition)
{
    // An owner without an account, flat or room gets an empty text here instead of NULL, which
    // would make the whole joined sort key NULL. Padding to 50 characters on the left lets a
    // comparison of texts put flat 9 before flat 10.
    const QString padded = QStringLiteral("case when A.%1 IS NULL then '' else A.%1  end");
    // participantColumns has to supply exactly three columns, as rollOwner reads by position. The
    // LEFT JOINs keep an owner whose account or person row is missing, since dropping him would
    // drop his votes. The owner key at the end of the order settles ties, so owners with the same
    // premises and name keep their places from one run to the next.
    return QStringLiteral(
               "SELECT %2, P.person_name, case when A.flat IS NULL then '' else A.flat end || case "
               "when A.room IS NULL then '' else ', комн. ' || A.room end, O.share_numerator, "
               "O.share_denominator, %3, O.ownership_document || ' от ' || %4, O.is_juristic, "
               "O.is_uninhabited, %5 || %6 AS premises_order, O.person_code, %9 FROM %7 LEFT JOIN "
               "%1accounts A ON "
               "A.account_code = O.account_code LEFT JOIN %1persons P ON P.person_code = "
               "O.person_code WHERE %8 ORDER BY premises_order, P.person_name, O.owner_key")
        .arg(schemaPrefix, participantColumns, sqlNumericText(sqlOwnerAreaThen(period)),
             sqlDateText(QStringLiteral("O.ownership_date")),
             sqlPadLeft(padded.arg(QStringLiteral("flat")), 50, QLatin1Char(' ')),
             sqlPadLeft(padded.arg(QStringLiteral("room")), 50, QLatin1Char(' ')), source,
             condition, sqlDateText(QStringLiteral("P.birth_date")));
}

// The owner columns of a roll statement's row, from its fourth column on.
RegisteredOwner rollOwner(const QSqlQuery &query)
{
    // The positions follow the SELECT list of rollStatement. Column 11 is passed over because it
    // is there for the sorting alone; the first two columns are left to the caller, which knows
    // whether they hold a participant.
    RegisteredOwner owner;
    owner.ownerKey = variantText(query.value(2));
    owner.name = variantText(query.value(3));
    owner.premises = variantText(query.value(4));
    const QString numerator = variantText(query.value(5));
    const QString denominator = variantText(query.value(6));
    owner.share = numerator + QLatin1Char('/') + denominator;
    owner.area = variantText(query.value(7));
    // The votes are worked out from the stored texts, without rounding: an area of 60,5 and a
    // share of 1/3 give 121/6. A share with a zero or missing part gives no votes, yet the owner
    // stays on the list.
    owner.votes = ExactVotes::ofShare(owner.area, numerator, denominator);
    owner.ownershipDocument = variantText(query.value(8));
    owner.ownerKind = query.value(9).toInt();
    owner.uninhabited = query.value(10).toInt() == 1;
    owner.personCode = variantText(query.value(12));
    owner.birthDate = variantText(query.value(13));
    return owner;
}

} // namespace

// Gives the form in which two spellings of a name are compared; it is not meant for printing.
// Blanks are collapsed after the quotes have turned into blanks, and case is folded before the
// last step, so that a capital "Ё" has become "ё" by then and one replacement covers both.
QString comparedName(const QString &name)
{
    static const QRegularExpression quotes(QStringLiteral("[\"'«»„“”‘’]"));
    // A quote may stand for a blank: "ООО\"Аптека\"" is "ООО «Аптека»"; "ё" is often typed "е".
    return QString(name)
        .replace(quotes, QStringLiteral(" "))
        .simplified()
        .toCaseFolded()
        .replace(QChar(0x0451), QChar(0x0435));
}

QString comparedOrganisationName(const QString &name)
{
    // The longer forms first: "публичное акционерное общество" holds "акционерное общество".
    static const std::pair<const char *, const char *> forms[] = {
        { "публичное акционерное общество", "пао" },
        { "закрытое акционерное общество", "зао" },
        { "открытое акционерное общество", "оао" },
        { "акционерное общество", "ао" },
        { "общество с ограниченной ответственностью", "ооо" },
        { "некоммерческая организация", "нко" },
        { "товарищество собственников жилья", "тсж" },
        { "товарищество собственников недвижимости", "тсн" },
        { "жилищно-строительный кооператив", "жск" },
        { "муниципальное унитарное предприятие", "муп" },
        { "государственное унитарное предприятие", "гуп" },
        { "индивидуальный предприниматель", "ип" },
    };
    QString compared = comparedName(name);
    // The table has to be written as comparedName leaves a name: lower case, no quotes, "е" for
    // "ё". "Акционерное общество «Заря»" arrives as "акционерное общество заря" and becomes "ао
    // заря", the same as АО "Заря". The blank or the end required after the full form keeps a
    // longer word from being cut in its middle.
    for (const auto &form : forms) {
        const QString full = QString::fromUtf8(form.first);
        if (compared.startsWith(full + QLatin1Char(' ')) || compared == full)
            compared.replace(0, full.size(), QString::fromUtf8(form.second));
    }
    return compared;
}

namespace {

// RegisteredOwner::person of each owner: the ownerships that share a person row, or the name
// and birth date of a natural person (both stored), or of an organisation its kind and name
// belong to one person, known by the first key found of him.
void assignPersons(QVector<RegisteredOwner> &owners)
{
    // Groups of keys that mean one person, held as links from a key to another of its group; a key
    // without a link is the root that names the group.
    QHash<QString, QString> joinedTo;
    // Follows the links to the root. The walk ends because links are added only from one root to a
    // different one, so no circle can form.
    const auto root = [&joinedTo](QString key) {
        for (auto next = joinedTo.constFind(key); next != joinedTo.constEnd();
             next = joinedTo.constFind(key))
            key = *next;
        return key;
    };
    QVector<QStringList> keys;
    for (const RegisteredOwner &owner : qAsConst(owners)) {
        // The word in front keeps kinds of keys apart: person code 7 and owner key 7 must not join
        // two people.
        QStringList own;
        if (!owner.personCode.isEmpty())
            own << QStringLiteral("person ") + owner.personCode;
        // The kind is part of the key, so an organisation and a public owner of the same name stay
        // two persons.
        if (owner.ownerKind != NaturalPerson && !comparedName(owner.name).isEmpty())
            own << QStringLiteral("organisation %1 %2")
                       .arg(owner.ownerKind)
                       .arg(comparedOrganisationName(owner.name));
        // A name alone does not join natural persons, as namesakes are common; without a birth
        // date the person code has to do it.
        if (owner.ownerKind == NaturalPerson && !comparedName(owner.name).isEmpty()
            && !owner.birthDate.isEmpty())
            own << QStringLiteral("born %1 %2").arg(owner.birthDate, comparedName(owner.name));
        // An owner with nothing to be known by stands for himself, so he still counts as one
        // person and is not merged with others like him.
        if (own.isEmpty())
            own << QStringLiteral("ownership ") + owner.ownerKey;
        // Stays a root through the loop below, as links are added towards it and none from it.
        const QString first = root(own.constFirst());
        for (const QString &key : qAsConst(own)) {
            const QString other = root(key);
            if (other != first)
                joinedTo.insert(other, first);
        }
        keys << own;
    }
    // Roots are read in a second pass because a later row can still join groups. If row 1 has
    // person 5 and a name with birth date, and row 2 has person 8 with the same name and date, row
    // 2 links person 5 to person 8, and row 1 has to end up under person 8 too.
    for (int row = 0; row < owners.size(); ++row)
        owners[row].person = root(keys.at(row).constFirst());
}

} // namespace

// Loads everything in one go: the meeting, its roll, the votes, the persons and last the house's
// area. With an integer key m_read turns true only at the very end, so each early return leaves a
// roll that isRead reports as not read, whatever was filled in before.
MeetingVotes::MeetingVotes(const QString &meetingKey)
    : m_meetingKey(meetingKey)
{
    // No meeting, no roll: nothing to read.
    m_read = !isIntegerKey(meetingKey);
    QString houseCode;
    QString period;
    int votingForm = 0;
    // A key that is no integer returns here as well, but with m_read already true: an empty roll
    // counts as read.
    if (!readMeetingPeriod(meetingKey, &houseCode, &period, &votingForm))
        return;
    // An owner present where the meeting sits takes part by being there; a decision handed in
    // is what makes an owner take part in absentee voting.
    const bool sits = votingForm == VotingForm::InPerson || votingForm == VotingForm::Mixed;
    QSqlQuery query(liveDatabase());
    // Read once, row by row: a large house's rows are not worth keeping twice.
    query.setForwardOnly(true);
    if (!query.exec(rollStatement(
            period, QStringLiteral("MP.participant_key, MP.participant_type, MP.owner_key"),
            QStringLiteral("%1VT_meeting_participants MP JOIN %1vt_owners O ON O.owner_key = "
                           "MP.owner_key")
                .arg(schemaPrefix),
            QStringLiteral("MP.meeting_key = %1").arg(meetingKey)))) {
        errorMessage(nullptr, query);
        return;
    }
    while (query.next()) {
        RegisteredOwner owner = rollOwner(query);
        owner.participantKey = variantText(query.value(0));
        // Stored before the type is tested, so ofOwnerStoodFor also answers for a participant of
        // another type whose row names an owner. Such a row does not enter m_owners, where the
        // owner's votes would be counted again.
        m_standingFor.insert(owner.participantKey, owner.votes);
        const int type = query.value(1).toInt();
        if (type != ParticipantType::OwnerPresent && type != ParticipantType::OwnerAbsent)
            continue;
        owner.present = type == ParticipantType::OwnerPresent;
        // The size before the append is the index the owner is about to get. Indexes are kept
        // rather than pointers, because the vector may move its elements as it grows.
        m_rows.insert(query.value(0).toLongLong(), m_owners.size());
        m_owners << owner;
    }
    if (!query.exec(QStringLiteral("SELECT V.participant_key, V.item_key, V.vote_value FROM "
                                   "%1vt_votes V JOIN %1vt_meeting_items MI ON MI.item_key = "
                                   "V.item_key WHERE MI.meeting_key = %2")
                        .arg(schemaPrefix, meetingKey))) {
        errorMessage(nullptr, query);
        return;
    }
    // The votes are many times the owners: keys are looked up as numbers, and every owner's
    // vote on an item shares the one text of its key.
    QHash<qint64, QString> itemKeys;
    while (query.next()) {
        // Votes of participants left out of m_owners are passed over, as they have no votes of
        // their own to add to a sum.
        const auto row = m_rows.constFind(query.value(0).toLongLong());
        if (row == m_rows.cend())
            continue;
        const qint64 item = query.value(1).toLongLong();
        auto itemKey = itemKeys.find(item);
        if (itemKey == itemKeys.end())
            itemKey = itemKeys.insert(item, QString::number(item));
        m_owners[*row].itemVotes.insert(*itemKey, query.value(2).toInt());
    }
    // A person owning two premises is one person taking part.
    assignPersons(m_owners);
    QSet<QString> takingPartPersons;
    for (RegisteredOwner &owner : m_owners) {
        // A stored vote makes an owner take part whatever its value, even one that says he did not
        // vote. Presence without a vote counts only where the meeting sits, so the same owner
        // takes part in a mixed meeting and not in an absentee one.
        owner.takesPart = !owner.itemVotes.isEmpty() || (owner.present && sits);
        m_registered += owner.votes;
        if (owner.takesPart) {
            m_takingPart += owner.votes;
            // Votes add up per ownership, people per person: someone with two flats of 40 and 60
            // votes brings 100 votes and a count of 1. This needs assignPersons to have run before
            // the loop.
            takingPartPersons.insert(owner.person);
        }
    }
    m_takingPartCount = takingPartPersons.size();
    // The leading :: picks the function that reads the area, not the member of the same name.
    const std::optional<DecimalText> area = ::houseArea(houseCode, period);
    if (!area)
        return;
    // An area of zero is left as no area at all, and allOwners then falls back to the votes on the
    // roll.
    if (decimalIsNonZero(*area))
        m_houseArea = *area;
    m_read = true;
}

// The pointer leads into m_owners and is good for as long as this object is. A text that is no
// number gives a null pointer, not the row of key 0 that the failed conversion would look up.
const RegisteredOwner *MeetingVotes::owner(const QString &participantKey) const
{
    bool isKey = false;
    const auto row = m_rows.constFind(participantKey.toLongLong(&isKey));
    return !isKey || row == m_rows.cend() ? nullptr : &m_owners.at(*row);
}

ExactVotes MeetingVotes::ofParticipant(const QString &participantKey) const
{
    const RegisteredOwner *registered = owner(participantKey);
    return registered ? registered->votes : ExactVotes();
}

ExactVotes MeetingVotes::ofOwnerStoodFor(const QString &participantKey) const
{
    return m_standingFor.value(participantKey);
}

ExactVotes MeetingVotes::absent() const
{
    // With 900 votes registered, 600 of them taking part and 1000 in the house, this gives 300 +
    // 100 = 400.
    ExactVotes notTakingPart = m_registered;
    notTakingPart -= m_takingPart;
    notTakingPart += notRegistered();
    return notTakingPart;
}

ExactVotes MeetingVotes::notRegistered() const
{
    // Subtraction stops at zero, so a roll that exceeds the house's area, say 1020 votes against
    // 1000, leaves nothing unregistered.
    ExactVotes beyond = allOwners();
    beyond -= m_registered;
    return beyond;
}

ExactVotes MeetingVotes::allOwners() const
{
    // A missing ballot or an owner left off the list never makes "all votes" smaller.
    return houseArea().isEmpty() ? m_registered : ExactVotes::fromDecimal(houseArea());
}

MeetingVotes::ItemSum MeetingVotes::sumOf(const RegisteredOwner &owner, const QString &itemKey)
{
    // No vote on this item has two meanings: an owner who takes part through another item or by
    // being present did not vote here, while the rest are not taking part.
    const auto vote = owner.itemVotes.constFind(itemKey);
    if (vote == owner.itemVotes.cend())
        return owner.takesPart ? DidNotVoteSum : NotTakingPartSum;
    switch (*vote) {
    case VoteValue::For:
        return ForSum;
    case VoteValue::Against:
        return AgainstSum;
    case VoteValue::Abstained:
        return AbstainedSum;
    case VoteValue::Spoiled:
        return SpoiledSum;
    // A stored DidNotVote lands here, and so does a code unknown to the program; neither may drop
    // the owner's votes from the sums.
    default:
        return DidNotVoteSum;
    }
}

QList<ExactVotes> MeetingVotes::itemSums(const QString &itemKey) const
{
    // The roll does not change once read: a tab showing the result at every tick counts once.
    const auto counted = m_itemSums.constFind(itemKey);
    if (counted != m_itemSums.cend())
        return *counted;
    QList<ExactVotes> sums;
    // The list is indexed by ItemSum, so it needs one zero entry for each value from ForSum to
    // NotTakingPartSum before any votes are added.
    for (int sum = ForSum; sum <= NotTakingPartSum; ++sum)
        sums << ExactVotes();
    for (const RegisteredOwner &owner : m_owners)
        sums[sumOf(owner, itemKey)] += owner.votes;
    // Votes missing from the roll join those not taking part, so that the sums together make all
    // owners' votes unless the roll exceeds the house's area.
    sums[NotTakingPartSum] += notRegistered();
    m_itemSums.insert(itemKey, sums);
    return sums;
}

ItemFigures MeetingVotes::listedFigures(const QString &decisionType, const QList<ExactVotes> &sums,
                                        FigureDecimals fewest)
{
    return ItemFigures(decisionType, sums, allOwners(), m_takingPart, fewest);
}

QStringList MeetingVotes::ownerPercents(int totalDecimals, int *decimals, QString *totalText) const
{
    QList<ExactVotes> ownerVotes;
    for (const RegisteredOwner &owner : m_owners)
        ownerVotes << owner.votes;
    // The result then has one text more than there are owners, the last being the share of the
    // votes not registered. Without it the percentages would not reach the total.
    if (listsNotRegistered())
        ownerVotes << notRegistered();
    return apportionedPercentTexts(ownerVotes, allOwners(), totalDecimals, decimals, totalText);
}

bool MeetingVotes::hasQuorum() const
{
    // Strictly more than half: 500 votes of 1000 make no quorum.
    return m_takingPart.scaled(2) > allOwners();
}

FigureDecimals MeetingVotes::figureDecimals()
{
    // Worked out once per object, so that figures printed one after another from the same roll
    // cannot differ in decimals.
    if (m_figureDecimals)
        return *m_figureDecimals;
    // Beyond these no owner's share of an area tells a figure from another.
    const int mostDecimals = 10;
    FigureDecimals decimals { AreaDecimals, 2 };
    // The participation beside half of all owners' votes, as the quorum is judged.
    const ExactVotes all = allOwners();
    const int quorum = m_takingPart.scaled(2).compare(all);
    // Adds decimals until the printed figures show the quorum as it is. With 500,004 of 1000
    // votes, two decimals give 500,00 × 2, level with 1000 although the quorum is there; three
    // give 1000,008, which is above it. The upper limit ends the search where rounding keeps
    // hiding the difference.
    while (decimals.votes < mostDecimals
           && roundedVotes(m_takingPart, decimals.votes)
                   .scaled(2)
                   .compare(roundedVotes(all, decimals.votes))
               != quorum)
        ++decimals.votes;
    const ExactVotes half = ExactVotes::fromDecimal(QStringLiteral("50"));
    const ExactVotes participation = m_takingPart.percentOf(all);
    // The same for the percentage beside 50: in that example 50,0004% reads as 50 up to three
    // decimals and shows itself above half at the fourth.
    while (decimals.percents < mostDecimals
           && roundedVotes(participation, decimals.percents).compare(half)
               != participation.compare(half))
        ++decimals.percents;
    QSqlQuery items(liveDatabase());
    if (!items.exec(QStringLiteral("SELECT item_key, decision_type FROM %1vt_meeting_items WHERE "
                                   "meeting_key = %2")
                        .arg(schemaPrefix, keyOrNull(m_meetingKey)))) {
        // The decimals found so far are still returned; m_read tells the caller that the items did
        // not take part in them. That is why isRead has to be asked again after this method.
        errorMessage(nullptr, items);
        m_read = false;
    }
    QList<QPair<QString, QString>> judged;
    while (items.next())
        judged << qMakePair(variantText(items.value(0)), variantText(items.value(1)));
    // Each item asks for at least the decimals the others took, until none asks for more.
    FigureDecimals asked = decimals;
    // A raise made for one item changes the starting point of the others, so the items are judged
    // again from there. If one needs three decimals and the rest two, the first pass raises the
    // votes to 3 and the second judges the whole agenda from 3 on; the loop ends with a pass that
    // raises nothing.
    for (bool raised = true; raised;) {
        raised = false;
        for (const auto &item : qAsConst(judged)) {
            const ItemFigures figures(item.second, itemSums(item.first), all, m_takingPart, asked);
            if (figures.voteDecimals > decimals.votes
                || figures.percentDecimals > decimals.percents) {
                decimals.votes = qMax(decimals.votes, figures.voteDecimals);
                decimals.percents = qMax(decimals.percents, figures.percentDecimals);
                raised = true;
            }
        }
        asked = decimals;
    }
    m_figureDecimals = decimals;
    return decimals;
}

// Mixed and absentee meetings end by their decision date if one is stored, the others by the
// meeting date. The comparison is strict, so a meeting dated today is still open until tomorrow,
// unless its protocol already bears an earlier date. The text is a condition for a statement over
// the meetings table, and today's date is fixed in it when it is built.
QString votingEndedCondition()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("(case when voting_form > %1 AND decision_date IS NOT NULL then "
                          "decision_date else meeting_date end < '%2' OR protocol_date < '%2')")
        .arg(VotingForm::InPerson)
        .arg(today);
}

namespace {

// Whether the meeting's voting has ended. None when the read failed (said).
std::optional<bool> votingEnded(const QString &meetingKey)
{
    // A meeting deleted meanwhile counts zero rows and so reads as not ended, not as a failure.
    return isNonEmptyCount(
        QStringLiteral("SELECT count(*) FROM %1vt_meetings WHERE meeting_key = %2 AND %3")
            .arg(schemaPrefix, meetingKey, votingEndedCondition()));
}

// Told in words, and counted as a failed statement, so that the paper being built is refused.
void tellMeetingDeleted()
{
    const QString text = QObject::tr("Собрание удалено в другой копии программы: документ не "
                                     "сформирован.");
    debugSqlError(QStringLiteral("SELECT meeting_key FROM vt_meetings"),
                  QSqlError(QString(), text, QSqlError::UnknownError));
    QMessageBox::critical(nullptr, QObject::tr("Ошибка"), text);
}

// The ballot numbers kept for the meeting, by owner key; false when the read failed (said).
bool readBallotNumbers(const QString &meetingKey, QHash<QString, int> *numbers)
{
    QSqlQuery query(liveDatabase());
    if (!query.exec(QStringLiteral("SELECT owner_key, ballot_number FROM %1vt_meeting_ballots "
                                   "WHERE meeting_key = %2")
                        .arg(schemaPrefix, meetingKey))) {
        errorMessage(nullptr, query);
        return false;
    }
    numbers->clear();
    while (query.next())
        numbers->insert(variantText(query.value(0)), query.value(1).toInt());
    return true;
}

// Gives the owners their kept numbers and those without one the numbers after the last, in
// their order; the owners numbered anew are returned.
QVector<const RegisteredOwner *> numberBallots(QVector<RegisteredOwner> &owners,
                                               const QHash<QString, int> &kept)
{
    // The highest number is sought among all those kept, including owners no longer on the list,
    // so a number printed for one of them is not handed to somebody else.
    int last = 0;
    for (const int number : kept)
        last = qMax(last, number);
    // Holds pointers into owners, so that vector must not grow or be sorted while the result is in
    // use.
    QVector<const RegisteredOwner *> added;
    for (RegisteredOwner &owner : owners) {
        owner.ballot = kept.value(owner.ownerKey);
        // 0 stands for no number, which is what value gives for an owner not found; numbering
        // therefore starts at 1. With A kept at 1 and C at 4, the new owners B and D get 5 and 6,
        // and the gap at 2 and 3 stays open.
        if (owner.ballot == 0) {
            owner.ballot = ++last;
            added << &owner;
        }
    }
    return added;
}

// Numbers the owners and keeps the numbers given anew: the meeting's row is taken first, so that
// two copies printing at once number one after the other, and no number is kept for a meeting
// another copy deleted meanwhile.
bool keepBallotNumbers(const QString &meetingKey, QVector<RegisteredOwner> &owners)
{
    const SqlBookkeepingWrites bookkeeping;
    bool meetingGone = false;
    const bool kept = runTransaction(nullptr, [&] {
        QSqlError error;
        bool found = false;
        // Has to come before the numbers are read: two copies reading first would both see the
        // same last number and give the next one to different owners.
        if (!lockRowForWriting(schemaPrefix + QStringLiteral("vt_meetings"),
                               QStringLiteral("meeting_key"), meetingKey, &found, &error)) {
            errorMessage(nullptr, QStringLiteral("vt_meetings"), error);
            return false;
        }
        // Remembered outside the lambda, as its false result alone does not tell a deleted meeting
        // from a failed statement.
        meetingGone = !found;
        if (meetingGone)
            return false;
        QHash<QString, int> numbers;
        if (!readBallotNumbers(meetingKey, &numbers))
            return false;
        const QVector<const RegisteredOwner *> added = numberBallots(owners, numbers);
        QSqlQueryWithLog query(liveDatabase());
        // A few hundred rows a statement: a large house's numbers go in at once.
        const int rowsPerStatement = 500;
        // 1200 new numbers go in as statements of 500, 500 and 200 rows. If a later one fails,
        // false is returned and the transaction is not to keep the earlier ones.
        for (int first = 0; first < added.size(); first += rowsPerStatement) {
            QStringList rows;
            for (const RegisteredOwner *owner : added.mid(first, rowsPerStatement)) {
                if (isIntegerKey(owner->ownerKey))
                    rows << QStringLiteral("(%1, %2, %3)")
                                .arg(meetingKey, owner->ownerKey)
                                .arg(owner->ballot);
            }
            // A slice whose keys were all passed over would give an INSERT with nothing after
            // VALUES.
            if (!rows.isEmpty()
                && !query.exec(QStringLiteral("INSERT INTO %1vt_meeting_ballots (meeting_key, "
                                              "owner_key, ballot_number) VALUES %2")
                                   .arg(schemaPrefix, rows.join(QStringLiteral(", "))))) {
                errorMessage(nullptr, query);
                return false;
            }
        }
        return true;
    });
    // Said once the transaction is over, because the message box waits for the user and the
    // transaction would stay open meanwhile.
    if (meetingGone)
        tellMeetingDeleted();
    return kept;
}

} // namespace

bool meetingStillStored(const QString &meetingKey)
{
    // Without an integer key there is no stored row that could have been deleted, so the caller
    // may go on.
    if (!isIntegerKey(meetingKey))
        return true;
    QString stored;
    if (!readText(QStringLiteral("SELECT meeting_key FROM %1vt_meetings WHERE meeting_key = %2")
                      .arg(schemaPrefix, meetingKey),
                  &stored))
        return false;
    // An empty text after a successful read means the row is gone. A failed read has already
    // returned false above, without claiming a deletion.
    if (stored.isEmpty())
        tellMeetingDeleted();
    return !stored.isEmpty();
}

std::optional<QVector<PrintedBallot>> printedBallots(const QString &meetingKey)
{
    QVector<PrintedBallot> ballots;
    if (!isIntegerKey(meetingKey))
        return ballots;
    QSqlQuery query(liveDatabase());
    // Starts from the ballots and joins the rest loosely, so a number whose owner has been deleted
    // is still listed. The owner key is selected twice for that: the ballot's own copy remains,
    // while the one from the owners' table is NULL when the row is gone.
    if (!query.exec(QStringLiteral("SELECT B.ballot_number, B.owner_key, O.owner_key, "
                                   "P.person_name, case when A.flat IS NULL then '' else A.flat "
                                   "end || case when A.room IS NULL then '' else ', комн. ' || "
                                   "A.room end, O.archive FROM %1vt_meeting_ballots B LEFT JOIN "
                                   "%1vt_owners O ON O.owner_key = B.owner_key LEFT JOIN "
                                   "%1accounts A ON A.account_code = O.account_code LEFT JOIN "
                                   "%1persons P ON P.person_code = O.person_code WHERE "
                                   "B.meeting_key = %2 ORDER BY B.ballot_number")
                        .arg(schemaPrefix, meetingKey))) {
        errorMessage(nullptr, query);
        return std::nullopt;
    }
    while (query.next()) {
        PrintedBallot ballot;
        ballot.number = query.value(0).toInt();
        ballot.ownerKey = variantText(query.value(1));
        ballot.deleted = query.isNull(2);
        ballot.name = variantText(query.value(3));
        ballot.premises = variantText(query.value(4));
        // For a deleted owner this column is NULL and reads as 0, so such a ballot is marked
        // deleted and not archived.
        ballot.archived = query.value(5).toInt() == 1;
        ballots << ballot;
    }
    return ballots;
}

std::optional<QVector<RegisteredOwner>> meetingAddressees(const QString &meetingKey,
                                                          bool keepNumbers)
{
    const MeetingVotes roll(meetingKey);
    if (!roll.isRead())
        return std::nullopt;
    return meetingAddressees(roll, keepNumbers);
}

std::optional<QVector<RegisteredOwner>> meetingAddressees(const MeetingVotes &roll,
                                                          bool keepNumbers)
{
    const QString &meetingKey = roll.meetingKey();
    QVector<RegisteredOwner> owners;
    if (!isIntegerKey(meetingKey))
        return owners;
    const std::optional<bool> ended = votingEnded(meetingKey);
    if (!ended)
        return std::nullopt;
    // Once the voting has ended, the roll decides who is addressed, and later changes of ownership
    // no longer matter. An ended meeting with nobody registered still gets the house's present
    // owners.
    if (*ended && !roll.owners().isEmpty()) {
        owners = roll.owners();
    } else {
        QString houseCode;
        QString period;
        if (!readMeetingPeriod(meetingKey, &houseCode, &period))
            return std::nullopt;
        QSqlQuery query(liveDatabase());
        // The owners registered come as the roll counts them, archived since or of another
        // house as well.
        const QString registered
            = QStringLiteral("O.owner_key IN (SELECT owner_key FROM %1VT_meeting_participants "
                             "WHERE meeting_key = %2 AND participant_type IN (%3, %4))")
                  .arg(schemaPrefix, meetingKey)
                  .arg(ParticipantType::OwnerPresent)
                  .arg(ParticipantType::OwnerAbsent);
        // The part ends in OR and is followed by the condition on registered owners, which also
        // stands alone when the meeting has no usable house code.
        const QString house = isIntegerKey(houseCode)
            ? QStringLiteral("(A.house_code = %1 AND O.archive = 0) OR ").arg(houseCode)
            : QString();
        // The two NULLs stand where the participant's key and type would be, so that rollOwner
        // finds its columns at the same positions.
        if (!query.exec(rollStatement(period, QStringLiteral("NULL, NULL, O.owner_key"),
                                      schemaPrefix + "vt_owners O", house + registered))) {
            errorMessage(nullptr, query);
            return std::nullopt;
        }
        QHash<QString, const RegisteredOwner *> rolled;
        for (const RegisteredOwner &owner : roll.owners())
            rolled.insert(owner.ownerKey, &owner);
        while (query.next()) {
            const RegisteredOwner owner = rollOwner(query);
            const RegisteredOwner *registeredOwner = rolled.value(owner.ownerKey);
            // The roll's entry is preferred because it carries what this query does not select:
            // the participant key, the presence and the votes cast.
            owners << (registeredOwner ? *registeredOwner : owner);
        }
    }
    if (keepNumbers) {
        if (!keepBallotNumbers(meetingKey, owners))
            return std::nullopt;
    } else {
        QHash<QString, int> kept;
        if (!readBallotNumbers(meetingKey, &kept))
            return std::nullopt;
        // Here new numbers are given in memory and not stored, so they are provisional: the next
        // call works them out again and may differ if the owners have changed.
        numberBallots(owners, kept);
    }
    // Comes last because new numbers are given in the order of the premises, and keepBallotNumbers
    // works with pointers into this vector.
    std::stable_sort(
        owners.begin(), owners.end(),
        [](const RegisteredOwner &a, const RegisteredOwner &b) { return a.ballot < b.ballot; });
    return owners;
}

// An item without an integer key or without a stored vote gives the text for no voting, whereas a
// failed read gives no value, so that callers do not print the one for the other.
std::optional<QString> voteResultText(const QString &itemKey, MeetingVotes *votes)
{
    if (!isIntegerKey(itemKey))
        return noVoting;
    const std::optional<bool> voted = isNonEmptyCount(
        QStringLiteral("SELECT count(vote_key) FROM %1vt_votes WHERE item_key = %2")
            .arg(schemaPrefix, itemKey));
    if (!voted)
        return std::nullopt;
    if (!*voted)
        return noVoting;

    QString meetingKey;
    QString decisionType;
    if (!readText(QStringLiteral("SELECT meeting_key FROM %1VT_meeting_items WHERE item_key = %2")
                      .arg(schemaPrefix, itemKey),
                  &meetingKey)
        || !readText(QStringLiteral("SELECT decision_type FROM %1vt_meeting_items WHERE "
                                    "item_key = %2")
                         .arg(schemaPrefix, itemKey),
                     &decisionType))
        return std::nullopt;
    // Holds a roll read just for this call when none is passed or the one passed belongs to
    // another meeting. It is declared out here because votes points into it until the function
    // returns.
    std::optional<MeetingVotes> ownVotes;
    if (!votes || votes->meetingKey() != meetingKey)
        votes = &ownVotes.emplace(meetingKey);
    if (!votes->isRead())
        return std::nullopt;
    const QString text = itemResultText(decisionType, votes->itemSums(itemKey), votes);
    // Judging the decimals reads the meeting's items once more.
    if (!votes->isRead())
        return std::nullopt;
    return text;
}

QString itemResultText(const QString &decisionType, const QList<ExactVotes> &sums,
                       MeetingVotes *votes)
{
    const ExactVotes allOwners = votes->allOwners();
    ExactVotes takingPart;
    // Added up from the sums given and not taken from the roll, so the text agrees with the tally
    // it prints. Those not taking part come after DidNotVoteSum and are left out.
    for (int sum = MeetingVotes::ForSum; sum <= MeetingVotes::DidNotVoteSum; ++sum)
        takingPart += sums.value(sum);
    const ExactVotes forVotes = sums.value(MeetingVotes::ForSum);
    const ExactVotes against = sums.value(MeetingVotes::AgainstSum);
    const DecisionFigures figures
        = DecisionFigures::ofItem(decisionType, forVotes, against, allOwners, takingPart);
    // The figures the protocol prints for the item.
    const ItemFigures shown(decisionType, sums, allOwners, takingPart, votes->figureDecimals());
    // The values have to follow the order of the fields in VoteTally. The percentage is read with
    // value and not at, because the list of percentages of those taking part is filled for a
    // simple majority and may be empty under another rule, where the percentage is not printed.
    const VoteTally tally { forVotes,
                            against,
                            takingPart,
                            allOwners,
                            figures,
                            shown.voteDecimals,
                            shown.votes.at(MeetingVotes::ForSum),
                            shown.takingPartPercents.value(MeetingVotes::ForSum),
                            shown.takingPartTotal };

    // Indexed by ItemSum from ForSum to DidNotVoteSum, so the order matters. A changed word also
    // makes results copied into decisions earlier count as outdated, since sameResult compares the
    // words.
    const QString entries[] = {
        QStringLiteral(" голосов - за"),
        QStringLiteral(" голосов - против"),
        QStringLiteral(" голосов - воздержались"),
        QStringLiteral(" голосов - испорченные"),
        QStringLiteral(" голосов - не голосовавшие"),
    };
    QStringList counted;
    for (int sum = MeetingVotes::ForSum; sum <= MeetingVotes::DidNotVoteSum; ++sum) {
        // Tested on the exact sum, so even a tiny number of votes that rounds to 0 is still
        // listed.
        if (!sums.value(sum).isZero())
            counted << shown.votes.at(sum) + entries[sum];
    }
    const QString absent = sums.value(MeetingVotes::NotTakingPartSum).isZero()
        ? QString()
        : shown.votes.at(MeetingVotes::NotTakingPartSum)
            + QStringLiteral(" голосов - отсутствующие");
    // Each total is named for what it is: a simple majority is taken of the votes of those
    // taking part, which the absent owners are not; the other rules of all owners' votes.
    const bool simple = decisionType == QString::number(DecisionType::SimpleMajority);
    if (!simple && !absent.isEmpty())
        counted << absent;
    QString text = QStringLiteral("Голосовали");
    if (!counted.isEmpty())
        text += QStringLiteral(": ") + counted.join(QStringLiteral("; "));
    // With 60 votes for, 20 against and 20 absent, a simple majority reads "Голосовали: 60 голосов
    // - за; 20 голосов - против из 80 голосов принимавших участие в собрании; 20 голосов -
    // отсутствующие."; under the other rules the absent join the list and the total is 100 votes
    // of the owners.
    if (simple)
        text += QStringLiteral(" из %1 голосов принимавших участие в собрании%2. ")
                    .arg(tally.takingPartText,
                         absent.isEmpty() ? QString() : QStringLiteral("; ") + absent);
    else
        text += QStringLiteral(" из %1 голосов собственников. ")
                    .arg(figureText(tally.allOwners, tally.decimals));
    // Each rule puts its own line first and the outcome after a line break. Without a quorum the
    // part up to that break is kept and the outcome replaced, so a new rule has to keep this
    // layout.
    const QString decision = decisionText(decisionType, tally);
    // As MeetingVotes::hasQuorum: those taking part hold more than half of all owners' votes.
    if (takingPart.scaled(2) > allOwners)
        return text + decision;
    // Without a quorum the meeting decides nothing, whatever the votes.
    return text + decision.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + notAccepted
        + QStringLiteral(": кворума на собрании не было, собрание не правомочно принимать "
                         "решения");
}

namespace {

// A vote result as voteResultText words it, or the part of it copied: its tally, then as far
// as it was copied the rule and the outcome, which the same tally may change (another rule, a
// quorum lost); or the rule line, or the outcome line, alone or with what follows it. A line
// that says no more than "Решение принято" is taken for the user's own words. A decision worded
// by hand hardly ever says it so. A line the user broke in two, anywhere between its words, is
// still the program's.
const QRegularExpression &copiedResult()
{
    // The listed sums are matched loosely, but the words around them literally, as itemResultText
    // writes them. The absent may follow the total only in the form for a simple majority.
    static const QString tally = QStringLiteral(
        "Голосовали(?:: [^\n]*?)? из [^\n]*? голосов (?:собственников|принимавших участие в "
        "собрании(?:; [^\n]*? голосов - отсутствующие)?)\\.");
    static const QString rule = QStringLiteral(
        "Тип принятия решения: (?:простым большинством голосов|(?:более 50%|не менее 2/3) "
        "\\([^\n]*? голосов\\) от общего числа голосов собственников)\\.");
    // The closing blank that simpleMajority writes is spelled \x20 because plain blanks are
    // rewritten below to match a line break too; a plain one here could swallow the break between
    // the result and the user's next line.
    static const QString outcome = QStringLiteral(
        "Решение (?:не )?принято: (?:'за' отдано [^\n]*? голосов от числа голосов принимавших "
        "участие в собрании\\x20?|(?:более 50%|не менее 2/3) от общего числа голосов собственников "
        "'(?:за|против)'|кворума на собрании не было, собрание не правомочно принимать решения)");
    // The full outcome is tried before the bare one. The other way round "Решение не принято"
    // would match first and leave the reason after its colon outside the match, to be left behind
    // when the result is replaced.
    static const QString ruleAndOutcome
        = QStringLiteral("%1(?:\n(?:%2|Решение (?:не )?принято))?").arg(rule, outcome);
    static const QRegularExpression result([] {
        QString pattern
            = QStringLiteral("%1|%2(?: %3)?|%3|%4").arg(noVoting, tally, ruleAndOutcome, outcome);
        // Turns each blank into a blank or a line break and lets each loosely matched stretch
        // contain one break. The parts above can therefore be written as plain sentences, and a
        // blank added to them gets this meaning as well.
        return pattern.replace(QLatin1Char(' '), QStringLiteral("[ \n]"))
            .replace(QStringLiteral("[^\n]*?"), QStringLiteral("[^\n]*?(?:\n[^\n]*?)?"));
    }());
    return result;
}

QVector<QRegularExpressionMatch> copiedResultsFound(const QString &text)
{
    QVector<QRegularExpressionMatch> found;
    QRegularExpressionMatchIterator match = copiedResult().globalMatch(text);
    while (match.hasNext())
        found << match.next();
    return found;
}

QStringList copiedResults(const QString &text)
{
    QStringList results;
    for (const QRegularExpressionMatch &match : copiedResultsFound(text))
        results << match.captured();
    return results;
}

// Whether a copied result, or the part of it copied, says what the result now does: its words
// alike, each figure alike at the decimals both show, as the meeting's decimals follow all its
// items.
bool sameResult(const QString &copied, const QString &current)
{
    // A part copied alone is read against the same part of the result now.
    static const QString parts[]
        = { QStringLiteral("Тип принятия решения"), QStringLiteral("Решение ") };
    // Where the comparison starts in the current text. A copy that begins with the rule or the
    // outcome is compared from that part on; one that begins with the tally, from the start. If
    // the result now has no such part, as when it says there was no voting, the copy is outdated.
    int from = 0;
    for (const QString &part : parts) {
        if (copied.startsWith(part)) {
            from = current.indexOf(part);
            if (from < 0)
                return false;
            break;
        }
    }
    static const QRegularExpression figure(QStringLiteral("\\d+(?:,\\d+)?"));
    const QString now = current.mid(from);
    // A line broken in two says what it said.
    const QString copiedWords = QString(copied).replace(figure, QStringLiteral("#")).simplified();
    const QString currentWords = QString(now).replace(figure, QStringLiteral("#")).simplified();
    // A beginning is enough, because the copy may stop after the tally or the rule.
    if (!currentWords.startsWith(copiedWords))
        return false;
    QRegularExpressionMatchIterator copiedFigures = figure.globalMatch(copied);
    QRegularExpressionMatchIterator currentFigures = figure.globalMatch(now);
    // The figures are compared in pairs, in order. Since the words have just been found alike, the
    // current text has a figure for each one copied, and its iterator does not run out first.
    while (copiedFigures.hasNext()) {
        const QString was = copiedFigures.next().captured();
        const QString is = currentFigures.next().captured();
        const auto decimals = [](const QString &text) {
            const int comma = text.indexOf(QLatin1Char(','));
            return comma < 0 ? 0 : text.size() - comma - 1;
        };
        // The coarser of the two decides: "66,67" and "66,667" agree at two decimals, while
        // "66,67" and "66,66" do not. A whole number is compared at none, so "60" agrees with
        // "60,4".
        const int shown = qMin(decimals(was), decimals(is));
        if (!decimalCompare(decimalRound(was, shown), QStringLiteral("="), decimalRound(is, shown)))
            return false;
    }
    return true;
}

} // namespace

bool decisionHoldsOutdatedResult(const QString &decision, const QString &voteText)
{
    // A text in which no result is recognised gives nothing to compare with, and the decision is
    // then not reported. With several copies in the decision, one that differs is enough.
    const QString current = copiedResults(voteText).value(0);
    if (current.isEmpty())
        return false;
    const QStringList copied = copiedResults(decision);
    return std::any_of(copied.cbegin(), copied.cend(),
                       [&current](const QString &result) { return !sameResult(result, current); });
}

// Puts the current result into a decision and leaves the user's own words. An empty decision
// becomes the result, one without a copy gets it on a new line, and otherwise it takes the place
// of the first copy: "Утвердить.", an old result and another old result on three lines become
// "Утвердить." and the new one.
QString decisionWithResult(const QString &decision, const QString &voteText)
{
    const QVector<QRegularExpressionMatch> copied = copiedResultsFound(decision);
    if (copied.isEmpty())
        return decision.isEmpty() ? voteText : decision + QLatin1Char('\n') + voteText;
    // Changed from the end towards the start, the first copy last. The positions found refer to
    // the unchanged decision, and a change shifts only what comes after it.
    QString text = decision;
    // Results copied more than once give way to the first, each with the line break before it.
    for (int result = copied.size() - 1; result > 0; --result) {
        int start = copied.at(result).capturedStart();
        if (start > 0 && text.at(start - 1) == QLatin1Char('\n'))
            --start;
        text.remove(start, copied.at(result).capturedEnd() - start);
    }
    return text.replace(copied.first().capturedStart(), copied.first().capturedLength(), voteText);
}

std::optional<QStringList> itemsWithOutdatedResults(const QString &meetingKey)
{
    if (!isIntegerKey(meetingKey))
        return QStringList();
    QSqlQuery query(liveDatabase());
    if (!query.exec(QStringLiteral("SELECT item_key, item_number, decide FROM %1vt_meeting_items "
                                   "WHERE meeting_key = %2 ORDER BY item_number")
                        .arg(schemaPrefix, meetingKey))) {
        errorMessage(nullptr, query);
        return std::nullopt;
    }
    // One roll serves the whole loop, so the owners and votes are read once and not again for each
    // item that holds a copied result.
    MeetingVotes votes(meetingKey);
    QStringList numbers;
    while (query.next()) {
        const QString decision = variantText(query.value(2));
        // Asked before the result is worked out, which spares decisions in the user's own words
        // the queries of voteResultText.
        if (copiedResults(decision).isEmpty())
            continue;
        const std::optional<QString> result = voteResultText(variantText(query.value(0)), &votes);
        // One unreadable item gives up the whole list, since a shorter list would pass that item
        // off as up to date.
        if (!result)
            return std::nullopt;
        if (decisionHoldsOutdatedResult(decision, *result))
            numbers << variantText(query.value(1));
    }
    return numbers;
}

QString noVotingText()
{
    return noVoting;
}

// The period as a number inside a statement, year × 100 + month: a meeting of March 2024 gives
// 202403, the number readMeetingPeriod spells as text. sqlRegisterAreaThen can take it as its
// period.
QString sqlMeetingPeriod(const QString &meetingKey)
{
    const QString date = QStringLiteral("meeting_date");
    return QStringLiteral("(SELECT cast(%3 as integer)*100+cast(%4 as integer) FROM "
                          "%1VT_meetings WHERE meeting_key = %2)")
        .arg(schemaPrefix, keyOrNull(meetingKey), sqlDatePart(date, QStringLiteral("year")),
             sqlDatePart(date, QStringLiteral("month")));
}

// Looks first at the account's own area, if the account is marked as divided, then at its room, or
// its flat where no room is set. Zero counts as missing and passes on to the next source; NULL
// comes out when neither has an area. With rows for 202401 and 202406, the period 202403 takes the
// one of 202401.
QString sqlRegisterAreaThen(const QString &period, const QString &owner)
{
    // The latest row up to the period, as the areas of a period are read everywhere.
    return QStringLiteral(
               "coalesce(nullif((SELECT AI.Area_Common FROM Account_Info AI WHERE "
               "AI.Account_Code = %3.account_code AND AI.is_divided = 1 AND "
               "AI.Current_Year*100+AI.Current_Month <= %2 ORDER BY "
               "AI.Current_Year*100+AI.Current_Month DESC LIMIT 1), 0), nullif((SELECT "
               "RI.Area_Common FROM Room_Info RI JOIN %1accounts AA ON RI.Room_Code = "
               "coalesce(AA.room_code, AA.flat_code) WHERE AA.account_code = %3.account_code AND "
               "RI.Current_Year*100+RI.Current_Month <= %2 ORDER BY "
               "RI.Current_Year*100+RI.Current_Month DESC LIMIT 1), 0))")
        .arg(schemaPrefix, period, owner);
}

// Falls back on the area stored with the owner when the registers give none, so that a gap there
// does not take away his votes.
QString sqlOwnerAreaThen(const QString &period, const QString &owner)
{
    return QStringLiteral("coalesce(%1, %2.area)").arg(sqlRegisterAreaThen(period, owner), owner);
}

std::optional<DecimalText> meetingHouseArea(const QString &meetingKey)
{
    QString houseCode;
    QString period;
    if (!isIntegerKey(meetingKey))
        return DecimalText();
    if (!readMeetingPeriod(meetingKey, &houseCode, &period))
        return std::nullopt;
    const std::optional<DecimalText> area = houseArea(houseCode, period);
    if (!area)
        return std::nullopt;
    // An area of zero is given as an empty text, the same as none, so callers have one case to
    // test; a failed read has returned no value before this.
    return decimalIsNonZero(*area) ? *area : DecimalText();
}

QString missingHouseAreaText()
{
    return QStringLiteral("Нет площади помещений дома на месяц собрания: кворум определить "
                          "нельзя. Проверьте площади помещений дома!");
}

std::optional<DecimalText> registeredOwnersVotes(const QString &meetingKey)
{
    const MeetingVotes roll(meetingKey);
    if (!roll.isRead())
        return std::nullopt;
    const ExactVotes votes = roll.registered();
    // Rounded to ShareVoteDecimals for showing. A decision or a quorum should be judged on the
    // exact votes of MeetingVotes instead.
    return votes.isZero() ? DecimalText() : votes.text(ShareVoteDecimals);
}

// The kind has to be spelled exactly as below. Any other text is answered with false without a
// query, which the caller cannot tell from a count of zero.
std::optional<bool> hasVotes(const QString &kind, const QString &key)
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

// Takes the lock on the meeting's row, the same one keepBallotNumbers takes, so the two wait for
// each other. A row lock lasts as long as its transaction, so the caller has to have one open and
// make its changes within it.
bool holdMeetingVotes(const QString &meetingKey)
{
    QSqlError error;
    if (lockRowForWriting(schemaPrefix + QStringLiteral("vt_meetings"),
                          QStringLiteral("meeting_key"), meetingKey, &error))
        return true;
    errorMessage(nullptr, QStringLiteral("SELECT meeting_key FROM vt_meetings FOR UPDATE"), error);
    return false;
}

std::optional<bool> hasParticipantOfType(const QString &participantType, const QString &meetingKey)
{
    if (!isIntegerKey(participantType) || !isIntegerKey(meetingKey))
        return false;
    QString participant;
    // One row is enough to answer, hence the limit; an empty text after a successful read means
    // there is none.
    if (!readText(QStringLiteral("SELECT participant_key FROM %2VT_meeting_participants WHERE "
                                 "participant_type = %1 AND meeting_key = %3 ORDER BY 1 LIMIT 1")
                      .arg(participantType, schemaPrefix, quotedOrNull(meetingKey)),
                  &participant))
        return std::nullopt;
    return !participant.isEmpty();
}

// No participant under the link gives an empty list, which relinkParticipants takes as nothing to
// do; a failed read gives no value and makes it stop.
std::optional<QStringList> participantsWithRole(const QString &link, const QString &meetingKey)
{
    QStringList participants;
    if (!isIntegerKey(link) || !isIntegerKey(meetingKey))
        return participants;
    QSqlQuery query(liveDatabase());
    if (!query.exec(QStringLiteral("SELECT participant_key FROM %2VT_meeting_participants WHERE "
                                   "election_in_current = %1 AND meeting_key = %3")
                        .arg(link, schemaPrefix, meetingKey))) {
        errorMessage(nullptr, query);
        return std::nullopt;
    }
    while (query.next())
        participants << variantText(query.value(0));
    return participants;
}

bool swapRoles(const QString &linkA, const QString &linkB, const QString &meetingKey,
               QSqlError *error)
{
    *error = QSqlError();
    // The error has been cleared by now, so false together with an empty error tells the caller
    // that a key was no integer and nothing was changed.
    if (!isIntegerKey(linkA) || !isIntegerKey(linkB) || !isIntegerKey(meetingKey))
        return false;
    QSqlQueryWithLog query(mainDatabase);
    // No transaction is opened here. After a failure some participants may still hold
    // RenumberSwapValue, and rolling back is left to the caller.
    if (swapRolesWith(query, linkA, linkB, meetingKey))
        return true;
    *error = query.lastError();
    return false;
}

bool closeItemNumberGap(int removedNumber, const QString &meetingKey, QSqlError *error)
{
    *error = QSqlError();
    if (!isIntegerKey(meetingKey))
        return false;
    // The links and the numbers have to change together, so the whole renumbering is one
    // transaction, with the largest number read inside it.
    if (!beginTransaction()) {
        *error = lastTransactionError();
        return false;
    }
    QSqlQueryWithLog query(mainDatabase);
    const bool read = query.exec(QStringLiteral("SELECT max(item_number) FROM %1vt_meeting_items "
                                                "WHERE meeting_key = %2")
                                     .arg(schemaPrefix, meetingKey))
        && query.next();
    // An agenda left empty has no maximum, which reads as 0. The loop then does not run, just as
    // when the last item was removed, and only the links of the removed item are changed.
    const int largestNumber = read ? query.value(0).toInt() : 0;
    if (!read || !renumberAfterRemoval(query, removedNumber, largestNumber, meetingKey)) {
        *error = query.lastError();
        rollbackTransaction();
        return false;
    }
    // A failed commit is not an error of the query, so its cause is taken from the transaction.
    if (commitTransaction())
        return true;
    *error = lastTransactionError();
    return false;
}

QString itemRemovalFailureText(const QSqlError &error)
{
    return databaseFailureText(error,
                               QObject::tr("Удалить вопрос повестки дня не удалось. Если ошибка "
                                           "повторится, обратитесь к разработчику"));
}
