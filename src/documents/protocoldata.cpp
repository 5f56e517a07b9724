/*
 * Reads and computes the data of a meeting's protocol: header, register of participants, vote
 * sums, agenda results, elected officers and appendices. The loaders fill models by fixed column
 * positions or return lists of texts. SQL supplies the texts, while votes come from MeetingVotes
 * and stay exact until they are turned into figures. The officers depend on the agenda:
 * ElectingItems finds the item a participant is linked to and judges its result, and it remembers
 * both, so one object can be passed to several loaders for the same meeting.
 */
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

#include <QSqlQuery>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// The finished item row: 0-4 texts, 5-10 votes, 11-16 shares, 17 decision type, 18-22 shares of
// those taking part. LoadProtocolItems reaches this layout by inserting columns, so these
// constants have to change together.
const int itemColumns = 23;
// The item statement's columns: the texts, the vote sums, the not-voted votes, the decision type.
const int itemStatementColumns = 12;
// The statement selects six empty texts from this column on, as places for the votes computed
// afterwards.
const int firstVoteColumn = 5;
const int voteColumns = 6;
const int firstShareColumn = 11;
// The statement delivers the decision type in column 11; the six share columns inserted before it
// move it to 11 + 6 = 17.
const int decisionTypeColumn = 17;
const int firstTakingPartColumn = 18;

QString code(int value)
{
    return QString::number(value);
}

} // namespace

// The first eleven columns keep the positions of the notice's header, but column 6 holds the
// notification's code here and not its name. The protocol's own values follow from column 11:
// protocol date, meeting number and the two storage places.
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
    // The count has to match the select list above.
    loadOneRowModel(model, 15, statement);
}

void LoadProtocolInitiators(QStandardItemModel *model, QString meetingKey, QString meetingDate)
{
    // The notice lists the same initiators.
    LoadMessageInitiators(model, meetingKey, meetingDate);
}

namespace {

// The representatives of an owner as the register's columns name them.
struct RepresentativeTexts
{
    // "; " before each name, and before each document.
    QString names;
    // Representatives without a document are left out here, so the entries do not line up with the
    // names; ownDocuments is the one that keeps them in step.
    QString documents;
    // "; " before each name, followed by his document in brackets where there is one.
    QString documented;
    // "; " before each name's document, empty where he has none.
    QString ownDocuments;
};

// The representatives of each owner (owner key) registered in the meeting, in the order of
// registering; a representative registered twice for one owner is named once. False when the
// read failed (said).
bool readRepresentatives(const QString &meetingKey, QHash<QString, RepresentativeTexts> *texts)
{
    // The texts are touched only after the query has succeeded, so a failure leaves the caller's
    // hash as it was.
    QSqlQuery query(liveDatabase());
    if (!query.exec(
            QStringLiteral("SELECT MI.owner_key, MI.invited_name, MI.document FROM "
                           "%1VT_meeting_participants MP JOIN %1vt_inviteds MI ON "
                           "MP.invited_key = MI.invited_key WHERE MP.meeting_key = %2 AND "
                           "MP.participant_type = %3 AND MI.owner_key IS NOT NULL ORDER "
                           "BY MP.participant_key")
                .arg(schemaPrefix, statementKey(meetingKey), code(ParticipantType::Invited)))) {
        // The user is told here, so callers only have to stop.
        databaseFailureBox(nullptr, query);
        return false;
    }
    QHash<QString, QStringList> named;
    const QString separator = QStringLiteral("; ");
    while (query.next()) {
        const QString owner = variantText(query.value(0));
        const QString name = variantText(query.value(1));
        const QString document = variantText(query.value(2));
        // Name and document together make the identity: the same name with another document is a
        // second entry. The line break keeps the two parts from running into each other.
        const QString seen = comparedName(name) + QLatin1Char('\n') + document;
        if (named[owner].contains(seen))
            continue;
        named[owner] << seen;
        // Creates the owner's entry on his first representative. Each text keeps its leading "; ",
        // which the reader of the column has to expect.
        RepresentativeTexts &text = (*texts)[owner];
        text.names += separator + name;
        text.documented += separator + name;
        // Added even when the document is empty. For А with "дов. 5" and Б without one, this gives
        // "; дов. 5; ", while documents gives "; дов. 5" and documented "; А (дов. 5); Б".
        text.ownDocuments += separator + document;
        if (!document.isEmpty()) {
            text.documents += separator + document;
            text.documented += QStringLiteral(" (%1)").arg(document);
        }
    }
    return true;
}

} // namespace

// Works in two passes: SQL lists the registered owners with their texts, then each row is
// completed from MeetingVotes and from the representatives. Column 3 carries the participant key
// between the passes and is overwritten with the votes at the end.
void LoadProtocolReestr(QStandardItemModel *model, QString meetingKey)
{
    // The decisions cast are counted per participant before the owners' texts are grouped.
    const QString statement
        = QStringLiteral(
              "SELECT P.person_name, case when A.flat IS NULL then '' else A.flat end || case "
              "when A.room IS NULL then '' else ', комн. ' || A.room end, "
              "share_numerator||'/'||share_denominator, MP.participant_key, %4, "
              "ownership_document, %3, sum(coalesce(MV.cast_count, 0)), '', '', "
              "MP.participant_type FROM %2vt_owners O JOIN %2accounts A ON A.account_code = "
              "O.account_code JOIN %2persons P ON P.person_code = O.person_code JOIN "
              "%2vt_meetings M ON M.house_code = A.house_code JOIN %2VT_meeting_participants MP "
              "ON M.meeting_key = MP.meeting_key AND O.owner_key = MP.owner_key AND "
              "(MP.participant_type = %5 OR MP.participant_type = %6) LEFT JOIN (SELECT "
              "V.participant_key, count(*) AS cast_count FROM %2VT_votes V JOIN "
              "%2VT_meeting_participants VP ON VP.participant_key = V.participant_key WHERE "
              "VP.meeting_key = %1 AND V.vote_value < %6 GROUP BY V.participant_key) MV ON "
              "MP.participant_key = MV.participant_key WHERE M.meeting_key = %1 GROUP by "
              "1,2,3,4,5,6,7,9,10,11 ORDER BY 7, 1")
              .arg(statementKey(meetingKey), schemaPrefix,
                   sqlPadLeft(QStringLiteral("case when A.flat IS NULL then '' else A.flat  end"),
                              50, ' '),
                   sqlDateText(QStringLiteral("ownership_date")),
                   code(ParticipantType::OwnerPresent), code(ParticipantType::OwnerAbsent));
    // The flat is padded with spaces to 50 characters for sorting, so that flat 2 comes before
    // flat 10, which plain text order would reverse. Rows of one flat follow by name.
    if (!loadListModel(model, 11, statement) || !model)
        return;
    QHash<QString, RepresentativeTexts> representatives;
    if (!readRepresentatives(meetingKey, &representatives))
        return;
    // Done only after both reads have succeeded. The new columns go behind the statement's own, so
    // the positions selected above stay valid.
    model->insertColumns(ReestrTakesPartColumn, ReestrColumns - ReestrTakesPartColumn);
    // The votes of the meeting's roll in place of the participant they were read by, whether
    // he takes part as the quorum counts him, who he is, and who represents him.
    const MeetingVotes votes(meetingKey);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, 3);
        // Null when the roll does not know the participant. The row then stays in the register as
        // not taking part, with no person and no representatives.
        const RegisteredOwner *owner = votes.owner(cell.data().toString());
        model->setData(model->index(row, ReestrTakesPartColumn),
                       owner && owner->takesPart ? QStringLiteral("1") : QStringLiteral("0"),
                       Qt::EditRole);
        model->setData(model->index(row, ReestrPersonColumn), owner ? owner->person : QString(),
                       Qt::EditRole);
        if (owner) {
            // An owner without representatives gets a default entry, which writes empty texts into
            // the four columns.
            const RepresentativeTexts named = representatives.value(owner->ownerKey);
            model->setData(model->index(row, 8), named.names, Qt::EditRole);
            model->setData(model->index(row, 9), named.documents, Qt::EditRole);
            model->setData(model->index(row, ReestrRepresentativesColumn), named.documented,
                           Qt::EditRole);
            model->setData(model->index(row, ReestrRepresentativeDocumentsColumn),
                           named.ownDocuments, Qt::EditRole);
        }
        // Has to be the last step for the row, because it replaces the participant key that the
        // lookups above need.
        model->setData(cell, ownerVotesFigure(votes.ofParticipant(cell.data().toString())),
                       Qt::EditRole);
    }
}

// Owner kinds 0 to 2 of inhabited premises are groups 0 to 2, those of uninhabited premises 3 to
// 5: kind 1, uninhabited, is 1 + 3 = 4. The kind has to stay within 0 to 2, or it would land in
// another group. Each call reads the meeting's votes anew, so for several groups the list version
// is the cheaper one.
QString GetProtocolShareSums(int ownerKind, int uninhabited, QString meetingKey)
{
    return GetProtocolShareSums(meetingKey).value(ownerKind + 3 * uninhabited);
}

QStringList GetProtocolShareSums(QString meetingKey, int decimals)
{
    const int groups = 6;
    QList<ExactVotes> sums;
    for (int group = 0; group < groups; ++group)
        sums << ExactVotes();
    // Tells a group nobody belongs to, which prints as empty text, from one whose participants
    // have votes summing to zero, which prints a figure.
    QVector<bool> any(groups, false);
    ExactVotes all;
    const MeetingVotes votes(meetingKey);
    for (const RegisteredOwner &owner : votes.owners()) {
        // An owner skipped here is missing from the total as well, so the total is exactly the sum
        // of the six groups.
        if (!owner.takesPart || owner.ownerKind < 0 || owner.ownerKind > 2)
            continue;
        const int group = owner.ownerKind + 3 * (owner.uninhabited ? 1 : 0);
        sums[group] += owner.votes;
        all += owner.votes;
        any[group] = true;
    }
    // The parts add up to the votes of those taking part as printed beside them.
    const QList<ExactVotes> shown = apportioned(sums, roundedVotes(all, decimals), decimals);
    QStringList texts;
    for (int group = 0; group < groups; ++group)
        texts << (any.at(group) ? shown.at(group).text(decimals) : QString());
    return texts;
}

QString PagesWord(int count)
{
    return count % 10 == 1 && count != 11 ? QStringLiteral("листе") : QStringLiteral("листах");
}

void LoadProtocolItems(QStandardItemModel *model, QString meetingKey, QString totalVotes,
                       QString notVotedVotes)
{
    // Those taking part are found by exact subtraction, so they and the not voted add up to the
    // total without a rounding gap: 1000.5 less 200.5 is 800.
    ExactVotes takingPart = ExactVotes::fromDecimal(totalVotes);
    takingPart -= ExactVotes::fromDecimal(notVotedVotes);
    LoadProtocolItems(model, meetingKey, ExactVotes::fromDecimal(totalVotes), takingPart,
                      ExactVotes::fromDecimal(notVotedVotes));
}

// Loads the agenda's texts, widens the model to the full item layout and writes the computed
// figures into it. The three totals are the caller's and apply to all items; only the sums per
// answer differ from item to item.
void LoadProtocolItems(QStandardItemModel *model, const QString &meetingKey,
                       const ExactVotes &totalVotes, const ExactVotes &takingPart,
                       const ExactVotes &notVotedVotes, FigureDecimals decimals)
{
    if (!model)
        return;
    const QString statement
        = QStringLiteral("SELECT item_number, item_text, listen, propose, decide, '', '', '', '', "
                         "'', '', decision_type, item_key FROM %2vt_meeting_items WHERE "
                         "meeting_key = %1 ORDER BY item_number")
              .arg(statementKey(meetingKey), schemaPrefix);
    // One column more than the layout needs: the item key travels along as the last one and is
    // taken out again below.
    loadListModel(model, itemStatementColumns + 1, statement);
    // The keys are saved before their column goes. Position in this list equals the model row, so
    // the rows must not be sorted or removed until the figures are written.
    QStringList itemKeys;
    for (int row = 0; row < model->rowCount(); ++row)
        itemKeys << modelText(model, row, itemStatementColumns);
    model->removeColumns(itemStatementColumns, 1);
    // The order of the insertions matters. This one first pushes the decision type to column 17,
    // and only then does the next find its place right behind it: 12 + 6 + 5 = 23 columns.
    model->insertColumns(firstShareColumn, voteColumns);
    model->insertColumns(firstTakingPartColumn, itemColumns - firstTakingPartColumn);

    // The votes of the meeting's dates, summed exactly; every figure is rounded from them once.
    MeetingVotes votes(meetingKey);
    for (int row = 0; row < model->rowCount(); ++row) {
        QList<ExactVotes> sums = votes.itemSums(itemKeys.at(row));
        // The caller's figure replaces the one summed for the item, so each item shows the same
        // not-voted votes as the totals handed in.
        sums[MeetingVotes::NotTakingPartSum] = notVotedVotes;
        const QString decisionType = modelText(model, row, decisionTypeColumn);
        // The decision type goes in with the sums because the figures are worked out for that
        // type, from the exact votes and not from rounded texts.
        const ItemFigures figures(decisionType, sums, totalVotes, takingPart, decimals);
        for (int i = 0; i < voteColumns; ++i) {
            model->setData(model->index(row, firstVoteColumn + i), figures.votes.at(i),
                           Qt::EditRole);
            model->setData(model->index(row, firstShareColumn + i), figures.percents.at(i),
                           Qt::EditRole);
        }
        // Bounded by the list's own size, so columns beyond the figures supplied stay empty.
        for (int i = 0; i < figures.takingPartPercents.size(); ++i)
            model->setData(model->index(row, firstTakingPartColumn + i),
                           figures.takingPartPercents.at(i), Qt::EditRole);
    }
}

ElectingItems::ElectingItems(const QString &meetingKey)
    : m_meetingKey(meetingKey)
{ }

// Finds the agenda item whose number the link gives. An empty answer is remembered too, so a link
// without an item is not looked up again for the next participant.
QString ElectingItems::itemKey(const QString &link)
{
    const auto known = m_keys.constFind(link);
    if (known != m_keys.constEnd())
        return *known;
    const QString key
        = selectText(QStringLiteral("SELECT item_key FROM %1vt_meeting_items WHERE item_number = "
                                    "%3 AND meeting_key = %2")
                         .arg(schemaPrefix, statementKey(meetingKey()), statementKey(link)));
    m_keys.insert(link, key);
    return key;
}

// The range is tested first, so the database is asked only for links that can be item numbers. A
// number in range still needs an item in this meeting's agenda.
bool ElectingItems::carries(const QString &link)
{
    return decimalCompare(link, QStringLiteral(">"), QStringLiteral("0"))
        && decimalCompare(link, QStringLiteral("<"), code(ElectionNotInAgenda))
        && !itemKey(link).isEmpty();
}

// Meant for links that carries() has confirmed; for others the item key would be empty. The answer
// is remembered per link, since several officers can be elected by one item.
bool ElectingItems::accepted(const QString &link)
{
    const auto known = m_accepted.constFind(link);
    if (known != m_accepted.constEnd())
        return *known;
    // The roll is read once an item has to be judged: most meetings elect by none.
    if (!m_votes)
        m_votes.emplace(m_meetingKey);
    // A result that was not read elects nobody; the document is refused for the failure.
    const QString result = voteResultText(itemKey(link), &*m_votes).value_or(noVotingText());
    // The search text leaves out the first two letters, so it matches "Решение не принято" and
    // "решение не принято" alike in a case-sensitive search. Any result other than a refusal or no
    // voting counts as elected.
    const bool accepted = !result.contains(QStringLiteral("шение не принято"))
        && result != QStringLiteral("Голосования не было");
    m_accepted.insert(link, accepted);
    return accepted;
}

namespace {

// A chairman, secretary or counting member the protocol names, and whether an item of the
// agenda elected him.
struct MeetingOfficer
{
    // The name is text for printing only; participantKey is what tells two people of the same name
    // apart.
    QString name;
    bool byItem = false;
    QString participantKey;
};

// The officers LoadProtocolElected names, each with whether an item elected him.
QList<MeetingOfficer> meetingOfficers(const QString &participantType, const QString &meetingKey,
                                      bool *byItem, ElectingItems *items)
{
    // Here the flag means that some participant is linked to an existing item, even if that item
    // failed and he is dropped from the list.
    if (byItem)
        *byItem = false;
    ElectingItems ownItems(meetingKey);
    // The caller's object is used only when it belongs to the same meeting, because its remembered
    // answers are kept by item number and those repeat from meeting to meeting. Otherwise a local
    // one does the work for this call.
    ElectingItems &judged = items && items->meetingKey() == meetingKey ? *items : ownItems;
    QStandardItemModel participants;
    loadListModel(
        &participants, 3,
        QStringLiteral("SELECT person_name, election_in_current, MP.participant_key FROM "
                       "%1VT_meeting_participants MP JOIN %1VT_owners O ON O.owner_key "
                       "= MP.owner_key JOIN %1persons P ON P.person_code = "
                       "O.person_code WHERE meeting_key = %2 AND participant_type = %3 ORDER "
                       "BY MP.participant_key")
            .arg(schemaPrefix, statementKey(meetingKey), statementKey(participantType)));
    QList<MeetingOfficer> officers;
    for (int row = 0; row < participants.rowCount(); ++row) {
        const QString link = modelText(&participants, row, 1);
        // Registered without an item that elects him: the meeting's officer as registered,
        // whether the election was never ticked or left no item carrying it.
        const bool elected = judged.carries(link);
        if (elected && byItem)
            *byItem = true;
        // Only a participant whose item exists but was not accepted is left out. The result is
        // asked for linked participants alone, so votes are not read for the others.
        if (!elected || judged.accepted(link))
            officers.append(
                { modelText(&participants, row, 0), elected, modelText(&participants, row, 2) });
    }
    return officers;
}

} // namespace

QStringList LoadProtocolElected(QString participantType, QString meetingKey, bool *byItem,
                                ElectingItems *items, QStringList *participantKeys)
{
    // The flag is not taken from here, because it would also count an item that failed; it is set
    // below from the officer who ends up first.
    QList<MeetingOfficer> officers = meetingOfficers(participantType, meetingKey, nullptr, items);
    // Of two holders of a role, the one an item elected with its decision taken is the meeting's
    // choice over one merely registered.
    std::stable_partition(officers.begin(), officers.end(),
                          [](const MeetingOfficer &officer) { return officer.byItem; });
    // Another holder of the role whose item failed does not make the one named elected by it.
    if (byItem)
        *byItem = !officers.isEmpty() && officers.first().byItem;
    QStringList names;
    if (participantKeys)
        participantKeys->clear();
    // Names and keys are filled in the same pass, so equal positions belong to the same officer.
    for (const MeetingOfficer &officer : officers) {
        names << officer.name;
        if (participantKeys)
            *participantKeys << officer.participantKey;
    }
    return names;
}

// Unlike in LoadProtocolElected, the flag can be true while the list is empty: a single member
// whose item failed is dropped, but was still linked to an item. Members keep the order of their
// participant keys.
void LoadProtocolCounters(QStandardItemModel *model, QString meetingKey, bool *byItem,
                          ElectingItems *items)
{
    bool linked = false;
    const QList<MeetingOfficer> members
        = meetingOfficers(code(ParticipantType::CountingMember), meetingKey, &linked, items);
    // Set before the model is looked at, so a caller can pass no model and ask for the flag alone.
    if (byItem)
        *byItem = linked;
    if (!model)
        return;
    model->clear();
    // Clearing also removes the columns, and without them the cells written below would not exist.
    model->insertColumns(0, 2);
    for (const MeetingOfficer &member : members) {
        const int row = model->rowCount();
        model->insertRow(row);
        model->setData(model->index(row, 0), member.name, Qt::EditRole);
        model->setData(model->index(row, 1),
                       member.byItem ? QStringLiteral("1") : QStringLiteral("0"), Qt::EditRole);
    }
}

// Returns one flat list with three texts per appendix, by number: appendix i has its number at 3i,
// its name at 3i + 1 and its pages at 3i + 2.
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
