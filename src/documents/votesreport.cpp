#include "votesreport.h"

#include "QGUIExtender.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingcodes.h"
#include "xmlreport.h"

#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

const QString headerBlock = QStringLiteral("#BLOCK#VOTES_HEADER#");
const QString pageHeadBlock = QStringLiteral("#BLOCK#VOTES_HEADER_1#");
const QString headerEndBlock = QStringLiteral("#BLOCK#VOTES_HEADER_2#");
const QString detailBlock = QStringLiteral("#BLOCK#VOTES_DETAIL#");
const QString totalsBlock = QStringLiteral("#BLOCK#VOTES_ITOG#");
const QString footerBlock = QStringLiteral("#BLOCK#VOTES_FOOTER#");

// Participants above the invited persons are owners.
const QString invitedType = QString::number(ParticipantType::Invited);
const QString ownerAbsentType = QString::number(ParticipantType::OwnerAbsent);
const int markColumns = 6;
const int rowColumns = 11;

QString shareVotes()
{
    return QStringLiteral("case when share_denominator > 0 then share_numerator*%1/"
                          "share_denominator else 0 end")
        .arg(sqlCastReal(QStringLiteral("area")));
}

QString commaDecimal(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString meetingTotalVotes(const QString &meetingKey)
{
    return selectText(QStringLiteral("SELECT sum(%4) FROM %1VT_meeting_participants MP JOIN "
                                     "%1vt_owners O ON MP.owner_key = O.owner_key WHERE "
                                     "MP.meeting_key = %2 AND O.archive = 0 AND "
                                     "participant_type>%3")
                          .arg(schemaPrefix, statementKey(meetingKey), invitedType, shareVotes()));
}

// The sums of votes for For, Against, Abstained, Spoiled, DidNotVote, the absent owners and all
// owner participants; empty when the statement fails or gives no row.
QStringList voteTotals(const QString &meetingKey, const QString &itemKey)
{
    const QString votes = shareVotes();
    QStringList sums;
    for (int value : { VoteValue::For, VoteValue::Against, VoteValue::Abstained, VoteValue::Spoiled,
                       VoteValue::DidNotVote })
        sums << QStringLiteral("sum(case when vote_value = %1 then %2 else 0 end)")
                    .arg(value)
                    .arg(votes);
    sums << QStringLiteral("sum(case when participant_type = %1 then %2 else 0 end)")
                .arg(ownerAbsentType, votes);
    sums << QStringLiteral("sum(%1)").arg(votes);
    const QString statement
        = QStringLiteral("SELECT %5 FROM %2vt_owners O JOIN %2accounts A ON A.account_code = "
                         "O.account_code JOIN %2persons P ON P.person_code = O.person_code JOIN "
                         "%2VT_meeting_participants MP ON O.owner_key = MP.owner_key AND "
                         "MP.meeting_key = %3 AND participant_type > %4 LEFT JOIN %2VT_votes HV "
                         "ON HV.participant_key = MP.participant_key AND item_key = %1 WHERE "
                         "O.archive = 0 ")
              .arg(statementKey(itemKey), schemaPrefix, statementKey(meetingKey), invitedType,
                   sums.join(QStringLiteral(", ")));
    QSqlQuery query(mainDatabase);
    QStringList totals;
    if (query.exec(statement) && query.next()) {
        for (int column = 0; column < sums.size(); ++column)
            totals << variantText(query.value(column));
    }
    databaseFailureBox(nullptr, query);
    return totals;
}

void printTotals(XmlReport &report, const QStringList &totals, const QString &totalVotes,
                 int decimals, const QString &percentSum, bool marked)
{
    if (!printDocumentBlock(report, totalsBlock))
        return;
    const QString hundredth = decimalDiv(totalVotes, QStringLiteral("100"));
    const auto percentage = [&](const QString &sum) {
        return commaDecimal(decimalRound(decimalDiv(sum, hundredth), decimals));
    };
    report.setValue(QStringLiteral("#perc0#"), commaDecimal(percentSum), fittedValue);
    for (int k = 1; k <= markColumns; ++k) {
        const QString sum = totals.at(k - 1);
        report.setValue(QStringLiteral("#di_%1#").arg(k), marked ? areaText(sum) : QString(),
                        fittedValue);
        report.setValue(QStringLiteral("#di_%1#").arg(k + markColumns),
                        marked ? percentage(sum) : QString(), fittedValue);
    }
    report.setValue(QStringLiteral("#sum0#"), areaText(totals.at(markColumns)), fittedValue);
    report.setValue(QStringLiteral("#sum1#"), percentage(totals.at(markColumns)), fittedValue);
}

} // namespace

void LoadVotesHeader(QStandardItemModel *model, QString meetingKey, QString itemKey)
{
    loadOneRowModel(model, 5,
                    QStringLiteral("SELECT 'по адресу '||H.house_name, %4, M.meeting_number, "
                                   "item_number, item_text FROM %2vt_meetings M JOIN %2houses H "
                                   "ON H.house_code = M.house_code JOIN %2vt_meeting_items MI ON "
                                   "MI.meeting_key = M.meeting_key AND item_key = %3 WHERE "
                                   "M.meeting_key = %1 ")
                        .arg(statementKey(meetingKey), schemaPrefix, statementKey(itemKey),
                             sqlDateText(QStringLiteral("Meeting_date"))));
}

void LoadVotesRows(QStandardItemModel *model, QString meetingKey, QString itemKey,
                   QString totalVotes, int decimals)
{
    if (!model)
        return;
    const QString flat = QStringLiteral("case when A.flat IS NULL then '' else A.flat  end");
    const QString statement
        = QStringLiteral(
              "SELECT P.person_name, case when A.flat IS NULL then '' else A.flat end || case "
              "when A.room IS NULL then '' else ', комн. ' || A.room end, "
              "share_numerator||'/'||share_denominator, replace(%7, '.', ','), "
              "case when vote_value = 30016 then 'V' else '' end, case when vote_value = "
              "30017 then 'V' else '' end, case when vote_value = 30018 then 'V' else '' end, "
              "case when vote_value = 30019 then 'V' else '' end, case when vote_value = 30021 "
              "then 'V' else '' end, case when participant_type = %5 then 'V' else '' end, %6, %8 "
              "FROM %2vt_owners O JOIN %2accounts A ON A.account_code = O.account_code JOIN "
              "%2persons P ON P.person_code = O.person_code JOIN %2VT_meeting_participants MP ON "
              "O.owner_key = MP.owner_key AND MP.meeting_key = %1 AND participant_type > %4 LEFT "
              "JOIN %2VT_votes HV ON HV.participant_key = MP.participant_key AND item_key = %3 "
              "WHERE O.archive = 0 ORDER BY 11, 1")
              .arg(statementKey(meetingKey), schemaPrefix, statementKey(itemKey), invitedType,
                   ownerAbsentType, sqlPadLeft(flat, 50, ' '), sqlRoundedText(shareVotes(), 4),
                   shareVotes());
    // The statement's columns, then the sort key and the owner's votes as summed, which give
    // the percentage computed in between and rounded once.
    const int exactVotesColumn = rowColumns;
    loadListModel(model, rowColumns + 1, statement);
    const QString hundredth = decimalDiv(totalVotes, QStringLiteral("100"));
    model->insertColumn(4);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString percent = decimalRound(
            decimalDiv(modelText(model, row, exactVotesColumn + 1), hundredth), decimals);
        model->setData(model->index(row, 4), commaDecimal(percent), Qt::EditRole);
    }
    model->removeColumns(rowColumns, 2);
}

QString CreateVotesReport(QString meetingKey, QString itemKey, int totalsDecimals, int rowDecimals)
{
    const SqlFailureWatch reads;
    XmlReport report;
    if (!loadDocumentTemplate(report, QStringLiteral("votes.xml")))
        return QString();
    const QString totalVotes = meetingTotalVotes(meetingKey);
    QStandardItemModel header;
    QStandardItemModel rows;
    LoadVotesHeader(&header, meetingKey, itemKey);
    LoadVotesRows(&rows, meetingKey, itemKey, totalVotes, rowDecimals);

    const QString date = modelText(&header, 0, 1);
    const QString itemNumber = modelText(&header, 0, 3);
    printDocumentBlock(
        report, headerBlock,
        { { QStringLiteral("#House_address#"), modelText(&header, 0, 0), fittedValue },
          { QStringLiteral("#meeting_date#"), date, fittedValue },
          { QStringLiteral("#num#"), modelText(&header, 0, 2), fittedValue },
          { QStringLiteral("#item_number#"), itemNumber, fittedValue },
          { QStringLiteral("#item_text#"), modelText(&header, 0, 4), fittedValue } });
    printDocumentBlock(report, pageHeadBlock);
    printDocumentBlock(report, headerEndBlock);

    QString percentSum;
    bool marked = false;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (!report.selectBlock(detailBlock))
            continue;
        report.printBlock();
        report.setValue(QStringLiteral("#df_1#"), QString::number(row + 1), fittedValue);
        for (int column = 0; column < rowColumns; ++column)
            report.setValue(QStringLiteral("#df_%1#").arg(column + 2),
                            modelText(&rows, row, column), fittedValue);
        for (int column = rowColumns - markColumns; column < rowColumns && !marked; ++column)
            marked = !modelText(&rows, row, column).isEmpty();
        percentSum = decimalAdd(percentSum, modelText(&rows, row, 4));
        if (report.needPageBreak(true)) {
            report.insertPageBreak();
            printDocumentBlock(report, pageHeadBlock);
            report.lastRow();
            report.selectBlock(detailBlock);
        }
    }

    const QStringList totals = voteTotals(meetingKey, itemKey);
    if (!totals.isEmpty())
        printTotals(report, totals, totalVotes, totalsDecimals, percentSum, marked);
    printDocumentBlock(report, footerBlock);
    return saveDocument(
        report,
        reportFileName(QStringLiteral("votes"), fileDatePart(date) + QLatin1Char('_') + itemNumber),
        reads);
}
