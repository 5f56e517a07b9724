#include "protocoldata.h"

#include "QGUIExtender.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "messagereport.h"

#include <QStandardItemModel>

namespace {

const QString hundred = QStringLiteral("100");
const int itemColumns = 23;
// The item statement's columns: the texts, the vote sums, the not-voted votes, the decision type.
const int itemStatementColumns = 12;
const int firstVoteColumn = 5;
const int voteColumns = 6;
const int firstShareColumn = 11;
const int decisionTypeColumn = 17;
const int firstTakingPartColumn = 18;

QString code(int value)
{
    return QString::number(value);
}

// The votes of an owner row (alias O) with the area of the meeting's month.
QString shareVotes(const QString &meetingKey)
{
    return QStringLiteral("case when share_denominator > 0 then share_numerator*%1/"
                          "share_denominator else 0 end")
        .arg(sqlCastReal(sqlOwnerAreaThen(sqlMeetingPeriod(meetingKey))));
}

// The decimals, from 2 to 5, at which the percentages add up to 100 or come closest to it.
int commonDecimals(const QList<ExactVotes> &percentages)
{
    // Enough decimals to choose among five without the choice itself rounding.
    const int choosingDecimals = 12;
    QStringList texts;
    for (const ExactVotes &percent : percentages)
        texts << percent.fixedText(choosingDecimals);
    int decimals = 2;
    QString difference = QStringLiteral("1");
    selectRounding(&decimals, 2, 5, difference, hundred, texts);
    return decimals;
}

// The votes as percentages of `whole`, rounded once at the decimals they share, or at more
// where those would misplace "за" against the item's threshold or "против".
void setPercentages(QStandardItemModel *model, int row, int firstColumn,
                    const QList<ExactVotes> &votes, const ExactVotes &whole,
                    const DecisionFigures &figures)
{
    QList<ExactVotes> percentages;
    for (const ExactVotes &part : votes)
        percentages << part.percentOf(whole);
    const int decimals = figures.percentDecimals(commonDecimals(percentages), whole);
    for (int i = 0; i < percentages.size(); ++i)
        model->setData(model->index(row, firstColumn + i), percentages.at(i).fixedText(decimals),
                       Qt::EditRole);
}

// The owners of the kind (is_juristic) and uninhabited flag.
QString ownerKindCondition(int ownerKind, int uninhabited)
{
    return QStringLiteral("is_juristic = %1 AND is_uninhabited = %2")
        .arg(code(ownerKind), code(uninhabited));
}

// The columns over the owners taking part who meet the condition: those with a vote on the
// meeting's agenda, as the protocol counts them beside this table; owners listed as absent or
// without a ballot stay out. An owner registered counts whatever was recorded after the meeting.
QString takingPartVotes(const QString &meetingKey, const QString &columns,
                        const QString &condition = QStringLiteral("1 = 1"))
{
    return QStringLiteral(
               "SELECT %4 FROM %1VT_meeting_participants MP JOIN %1vt_owners O ON "
               "MP.owner_key = O.owner_key WHERE MP.meeting_key = %2 AND participant_type>%3 "
               "AND %5 AND EXISTS (SELECT 1 FROM %1vt_votes V "
               "JOIN %1vt_meeting_items MI ON MI.item_key = V.item_key WHERE "
               "V.participant_key = MP.participant_key AND MI.meeting_key = %2)")
        .arg(schemaPrefix, statementKey(meetingKey), code(ParticipantType::Invited), columns,
             condition);
}

} // namespace

void LoadProtocolHeader(QStandardItemModel *model, QString meetingKey)
{
    const QString statement
        = QStringLiteral(
              "SELECT H.house_name, %3, %7, M.meeting_place, case when M.is_out_of_order = 0 then "
              "'годовое' else 'внеочередное' end, %6||'ого', notification, %4, M.decision_place, "
              "review_place, voting_form, %5, M.meeting_number, storage_place, storage_place_copy "
              "FROM %2vt_meetings M JOIN %2houses H ON H.house_code = M.house_code JOIN "
              "%2internal_lists IL1 ON IL1.internal_list_key = M.voting_form WHERE M.meeting_key "
              "= %1 ")
              .arg(statementKey(meetingKey), schemaPrefix,
                   sqlDateText(QStringLiteral("Meeting_date")),
                   sqlDateText(QStringLiteral("decision_date")),
                   sqlDateText(QStringLiteral("protocol_date")),
                   sqlSubstr(QStringLiteral("IL1.internal_list_name"),
                             QStringLiteral("length(IL1.internal_list_name)-2")),
                   sqlTimeText(QStringLiteral("meeting_time_start")));
    loadOneRowModel(model, 15, statement);
}

void LoadProtocolInitiators(QStandardItemModel *model, QString meetingKey, QString meetingDate)
{
    // The notice lists the same initiators.
    LoadMessageInitiators(model, meetingKey, meetingDate);
}

void LoadProtocolReestr(QStandardItemModel *model, QString meetingKey)
{
    const QString owner = QStringLiteral(
        "SELECT P.person_name, case when A.flat IS NULL then '' else A.flat end || case when "
        "A.room IS NULL then '' else ', комн. ' || A.room end, "
        "share_numerator||'/'||share_denominator, replace(%8, '.', ','), "
        "%4, ownership_document, %3, sum(coalesce(MV.cast_count, 0)), ");
    // The decisions cast are counted per participant before the owners' texts are grouped.
    const QString ownerJoins = QStringLiteral(
        " FROM %2vt_owners O JOIN %2accounts A ON A.account_code = O.account_code JOIN %2persons "
        "P ON P.person_code = O.person_code JOIN %2vt_meetings M ON M.house_code = A.house_code "
        "JOIN %2VT_meeting_participants MP ON M.meeting_key = MP.meeting_key AND O.owner_key = "
        "MP.owner_key AND (MP.participant_type = %6 OR MP.participant_type = %7) LEFT JOIN "
        "(SELECT V.participant_key, count(*) AS cast_count FROM %2VT_votes V JOIN "
        "%2VT_meeting_participants VP ON VP.participant_key = V.participant_key WHERE "
        "VP.meeting_key = %1 AND V.vote_value < %7 GROUP BY V.participant_key) MV ON "
        "MP.participant_key = MV.participant_key ");
    const QString statement
        = (owner + QStringLiteral("'; '|| invited_name , '; '|| document, MP.participant_type")
           + ownerJoins
           + QStringLiteral(
               "JOIN %2VT_meeting_participants MP2 ON M.meeting_key = MP2.meeting_key AND "
               "(MP2.participant_type = %5 AND MP.participant_type = %6) JOIN %2vt_inviteds MI "
               "ON MP2.invited_key = MI.invited_key AND MP.owner_key = MI.owner_key WHERE "
               "M.meeting_key = %1 GROUP by 1,2,3,4,5,6,7,9,10,11 UNION ALL ")
           + owner + QStringLiteral("'', '', MP.participant_type") + ownerJoins
           + QStringLiteral(
               "WHERE M.meeting_key = %1 AND NOT (MP.owner_key IN (SELECT "
               "MI.owner_key FROM %2VT_meeting_participants MP JOIN %2vt_inviteds MI ON "
               "MP.invited_key = MI.invited_key WHERE MP.meeting_key = %1 AND MI.owner_key IS NOT "
               "NULL)) GROUP by 1,2,3,4,5,6,7,9,10,11 ORDER BY 7, 1"))
              .arg(statementKey(meetingKey), schemaPrefix,
                   sqlPadLeft(QStringLiteral("case when A.flat IS NULL then '' else A.flat  end"),
                              50, ' '),
                   sqlDateText(QStringLiteral("ownership_date")), code(ParticipantType::Invited),
                   code(ParticipantType::OwnerPresent), code(ParticipantType::OwnerAbsent),
                   sqlRoundedText(shareVotes(meetingKey), 4));
    loadListModel(model, 11, statement);
}

QString GetProtocolShareSums(int ownerKind, int uninhabited, QString meetingKey)
{
    return selectText(takingPartVotes(meetingKey,
                                      QStringLiteral("sum(%1)").arg(shareVotes(meetingKey)),
                                      ownerKindCondition(ownerKind, uninhabited)));
}

QStringList GetProtocolShareSums(QString meetingKey)
{
    QStringList sums;
    for (int uninhabited = 0; uninhabited <= 1; ++uninhabited)
        for (int kind = 0; kind <= 2; ++kind)
            sums << QStringLiteral("sum(case when %1 then %2 end)")
                        .arg(ownerKindCondition(kind, uninhabited), shareVotes(meetingKey));
    QStandardItemModel model;
    loadOneRowModel(&model, sums.size(),
                    takingPartVotes(meetingKey, sums.join(QStringLiteral(", "))));
    QStringList texts;
    for (int column = 0; column < sums.size(); ++column)
        texts << modelText(&model, 0, column);
    return texts;
}

QString PagesWord(int count)
{
    return count % 10 == 1 && count != 11 ? QStringLiteral("листе") : QStringLiteral("листах");
}

void LoadProtocolItems(QStandardItemModel *model, QString meetingKey, QString totalVotes,
                       QString notVotedVotes)
{
    ExactVotes takingPart = ExactVotes::fromDecimal(totalVotes);
    takingPart -= ExactVotes::fromDecimal(notVotedVotes);
    LoadProtocolItems(model, meetingKey, ExactVotes::fromDecimal(totalVotes), takingPart,
                      ExactVotes::fromDecimal(notVotedVotes));
}

void LoadProtocolItems(QStandardItemModel *model, const QString &meetingKey,
                       const ExactVotes &totalVotes, const ExactVotes &takingPart,
                       const ExactVotes &notVotedVotes)
{
    if (!model)
        return;
    const QString statement
        = QStringLiteral("SELECT item_number, item_text, listen, propose, decide, '', '', '', '', "
                         "'', '', decision_type, item_key FROM %2vt_meeting_items WHERE "
                         "meeting_key = %1 ORDER BY item_number")
              .arg(statementKey(meetingKey), schemaPrefix);
    loadListModel(model, itemStatementColumns + 1, statement);
    QStringList itemKeys;
    for (int row = 0; row < model->rowCount(); ++row)
        itemKeys << modelText(model, row, itemStatementColumns);
    model->removeColumns(itemStatementColumns, 1);
    model->insertColumns(firstShareColumn, voteColumns);
    model->insertColumns(firstTakingPartColumn, itemColumns - firstTakingPartColumn);

    // The votes of the meeting's dates, summed exactly; every figure is rounded from them once.
    MeetingVotes votes(meetingKey);
    const int voteValues[] = { VoteValue::For, VoteValue::Against, VoteValue::Abstained,
                               VoteValue::Spoiled, VoteValue::DidNotVote };
    for (int row = 0; row < model->rowCount(); ++row) {
        const QHash<int, ExactVotes> itemVotes = votes.ofItem(itemKeys.at(row));
        QList<ExactVotes> sums;
        for (const int value : voteValues)
            sums << itemVotes.value(value);
        sums << notVotedVotes;
        const QString decisionType = modelText(model, row, decisionTypeColumn);
        const DecisionFigures figures = DecisionFigures::ofItem(
            decisionType, sums.at(0), sums.at(1), votes.allOwners(), takingPart);
        const int decimals = figures.voteDecimals(areaDecimals);
        for (int i = 0; i < voteColumns; ++i)
            model->setData(model->index(row, firstVoteColumn + i), sums.at(i).text(decimals),
                           Qt::EditRole);
        setPercentages(model, row, firstShareColumn, sums, totalVotes, figures);
        if (decisionType == code(DecisionType::SimpleMajority))
            setPercentages(model, row, firstTakingPartColumn, sums.mid(0, voteColumns - 1),
                           takingPart, figures);
    }
}

ElectingItems::ElectingItems(const QString &meetingKey)
    : m_votes(meetingKey)
{ }

bool ElectingItems::accepted(const QString &link)
{
    const auto known = m_accepted.constFind(link);
    if (known != m_accepted.constEnd())
        return *known;
    const QString itemKey
        = selectText(QStringLiteral("SELECT item_key FROM %1vt_meeting_items WHERE item_number = "
                                    "%3 AND meeting_key = %2")
                         .arg(schemaPrefix, statementKey(meetingKey()), statementKey(link)));
    const QString result = voteResultText(itemKey, &m_votes);
    const bool accepted = !result.contains(QStringLiteral("шение не принято"))
        && result != QStringLiteral("Голосования не было");
    m_accepted.insert(link, accepted);
    return accepted;
}

QStringList LoadProtocolElected(QString participantType, QString meetingKey, bool *byItem,
                                ElectingItems *items)
{
    if (byItem)
        *byItem = false;
    ElectingItems ownItems(meetingKey);
    ElectingItems &judged = items && items->meetingKey() == meetingKey ? *items : ownItems;
    QStandardItemModel participants;
    loadListModel(&participants, 2,
                  QStringLiteral("SELECT person_name, election_in_current FROM "
                                 "%1VT_meeting_participants MP JOIN %1VT_owners O ON O.owner_key "
                                 "= MP.owner_key JOIN %1persons P ON P.person_code = "
                                 "O.person_code WHERE meeting_key = %2 AND participant_type = %3")
                      .arg(schemaPrefix, statementKey(meetingKey), statementKey(participantType)));
    QStringList names;
    for (int row = 0; row < participants.rowCount(); ++row) {
        QString link = modelText(&participants, row, 1);
        // A link never set is no election by an item.
        if (link.isEmpty())
            link = QStringLiteral("0");
        if (link == QStringLiteral("0")) {
            names << modelText(&participants, row, 0);
        } else if (decimalCompare(link, QStringLiteral("<"), code(ElectionNotInAgenda))) {
            if (byItem)
                *byItem = true;
            if (judged.accepted(link))
                names << modelText(&participants, row, 0);
        }
    }
    return names;
}

void LoadProtocolCounters(QStandardItemModel *model, QString meetingKey, bool *byItem,
                          ElectingItems *items)
{
    bool linked = false;
    const QStringList names
        = LoadProtocolElected(code(ParticipantType::CountingMember), meetingKey, &linked, items);
    if (byItem)
        *byItem = linked;
    if (!model)
        return;
    model->clear();
    model->insertColumns(0, 1);
    for (const QString &name : names) {
        const int row = model->rowCount();
        model->insertRow(row);
        model->setData(model->index(row, 0), name, Qt::EditRole);
    }
}

QStringList LoadProtocolApps(int appType, QString meetingKey)
{
    QStandardItemModel apps;
    loadListModel(&apps, 3,
                  QStringLiteral("SELECT app_number, name, pages FROM %1vt_protocol_app WHERE "
                                 "app_type = %3 AND meeting_key = %2 ORDER BY 1")
                      .arg(schemaPrefix, statementKey(meetingKey), code(appType)));
    QStringList texts;
    for (int row = 0; row < apps.rowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            texts << modelText(&apps, row, column);
    return texts;
}
