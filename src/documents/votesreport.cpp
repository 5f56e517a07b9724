/*
 * Prints how the owners voted on one agenda item. The owners and sums come from a single
 * MeetingVotes object, which first fills a model of eleven text columns and later gives the
 * totals, so lines and totals rest on the same roll. The model is printed line by line into the
 * template's detail block, followed by the totals and the signatures. While the lines are printed,
 * the report notes whether one of them carries a mark, because the totals by vote value depend on
 * it.
 */
#include "votesreport.h"

#include "QGUIExtender.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "protocoldata.h"
#include "xmlreport.h"

#include <QStandardItemModel>

namespace {

const QString headerBlock = QStringLiteral("#BLOCK#VOTES_HEADER#");
const QString pageHeadBlock = QStringLiteral("#BLOCK#VOTES_HEADER_1#");
const QString headerEndBlock = QStringLiteral("#BLOCK#VOTES_HEADER_2#");
const QString detailBlock = QStringLiteral("#BLOCK#VOTES_DETAIL#");
const QString totalsBlock = QStringLiteral("#BLOCK#VOTES_ITOG#");
const QString footerBlock = QStringLiteral("#BLOCK#VOTES_FOOTER#");

const int markColumns = 6;
const int rowColumns = 11;
// Columns 0 to 4 describe the owner and 5 to 10 hold the marks.
const int firstMarkColumn = rowColumns - markColumns;

// Fills #di_1# to #di_6# with the votes and #di_7# to #di_12# with the percentages of the same six
// values: k = 2 puts the second value into #di_2# and #di_8#. When no line is marked, these twelve
// are blanked, while the overall sums are still printed. Both lists in figures need six entries if
// marked is true.
void printTotals(XmlReport &report, const ItemFigures &figures, const QString &percentSum,
                 bool marked)
{
    if (!printDocumentBlock(report, totalsBlock))
        return;
    report.setValue(QStringLiteral("#perc0#"), percentSum, fittedValue);
    for (int k = 1; k <= markColumns; ++k) {
        report.setValue(QStringLiteral("#di_%1#").arg(k),
                        marked ? figures.votes.at(k - 1) : QString(), fittedValue);
        report.setValue(QStringLiteral("#di_%1#").arg(k + markColumns),
                        marked ? figures.percents.at(k - 1) : QString(), fittedValue);
    }
    report.setValue(QStringLiteral("#sum0#"), figures.votesTotal, fittedValue);
    report.setValue(QStringLiteral("#sum1#"), figures.percentsTotal, fittedValue);
}

// The item's figures under the lines of the registered owners.
ItemFigures listedFigures(MeetingVotes &votes, const QString &itemKey)
{
    // The lines take their number of percentage decimals from this result and the totals print it,
    // so both are rounded alike.
    const QString decisionType
        = selectText(QStringLiteral("SELECT decision_type FROM %1vt_meeting_items WHERE item_key "
                                    "= %2")
                         .arg(schemaPrefix, statementKey(itemKey)));
    return votes.listedFigures(decisionType, votes.itemSums(statementKey(itemKey)),
                               votes.figureDecimals());
}

// Appends a line whose mark stands in the column numbered sum, counted from 0: sum 2 puts "V" into
// column 7. A sum outside 0 to 5 leaves the six marks empty. The cells passed in must be the five
// leading ones, since the loop below reads eleven by index.
void addVotesRow(QStandardItemModel *model, QStringList cells, int sum)
{
    for (int mark = 0; mark < markColumns; ++mark)
        cells << (mark == sum ? QStringLiteral("V") : QString());
    const int row = model->rowCount();
    model->insertRow(row);
    for (int column = 0; column < rowColumns; ++column)
        model->setData(model->index(row, column), cells.at(column), Qt::EditRole);
}

} // namespace

QString notRegisteredOwnersName()
{
    return QStringLiteral("Собственники, не зарегистрированные на собрании");
}

void LoadVotesHeader(QStandardItemModel *model, QString meetingKey, QString itemKey)
{
    // The item is joined by its own key and by the meeting's, so an item of another meeting yields
    // no row. The report reads these five columns by position, so their order must not change.
    loadOneRowModel(model, 5,
                    QStringLiteral("SELECT 'по адресу '||H.house_name, %4, M.meeting_number, "
                                   "item_number, item_text FROM %2vt_meetings M JOIN %2houses H "
                                   "ON H.house_code = M.house_code JOIN %2vt_meeting_items MI ON "
                                   "MI.meeting_key = M.meeting_key AND item_key = %3 WHERE "
                                   "M.meeting_key = %1 ")
                        .arg(statementKey(meetingKey), schemaPrefix, statementKey(itemKey),
                             sqlDateText(QStringLiteral("Meeting_date"))));
}

void LoadVotesRows(QStandardItemModel *model, MeetingVotes &votes, const QString &itemKey)
{
    if (!model)
        return;
    // Clearing first lets the same model be loaded again without keeping old lines.
    model->clear();
    model->setColumnCount(rowColumns);
    const QVector<RegisteredOwner> &owners = votes.owners();
    // One percentage per owner in the order of the roll; the entry after the last owner belongs to
    // the line of those not registered.
    const QStringList percents = votes.ownerPercents(listedFigures(votes, itemKey).percentDecimals);
    for (int row = 0; row < owners.size(); ++row) {
        const RegisteredOwner &owner = owners.at(row);
        QStringList cells { owner.name, owner.premises, owner.share, ownerVotesFigure(owner.votes),
                            percents.at(row) };
        addVotesRow(model, cells, MeetingVotes::sumOf(owner, itemKey));
    }
    // The owners never registered take no part: their line makes the lines add up to the whole.
    if (votes.listsNotRegistered())
        addVotesRow(model,
                    { notRegisteredOwnersName(), QString(), QString(),
                      ownerVotesFigure(votes.notRegistered()), percents.value(owners.size()) },
                    MeetingVotes::NotTakingPartSum);
}

QString CreateVotesReport(QString meetingKey, QString itemKey)
{
    const SqlFailureWatch reads;
    const SqlFailureToldOnce toldOnce;
    XmlReport report;
    if (!loadDocumentTemplate(report, QStringLiteral("votes.xml")))
        return QString();
    // Shared by the lines, the totals and the quorum check below.
    MeetingVotes votes(statementKey(meetingKey));
    QStandardItemModel header;
    QStandardItemModel rows;
    LoadVotesHeader(&header, meetingKey, itemKey);
    LoadVotesRows(&rows, votes, statementKey(itemKey));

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

    bool marked = false;
    for (int row = 0; row < rows.rowCount(); ++row) {
        report.hasLastRow();
        // Taken before the block is printed, because the page break needs the row that preceded
        // this line. A QDomElement is a handle, so this refers to the report's own node and not to
        // a snapshot of it.
        const QDomElement before = report.currentRow;
        if (!printDocumentBlock(report, detailBlock))
            continue;
        report.setValue(QStringLiteral("#df_1#"), QString::number(row + 1), fittedValue);
        for (int column = 0; column < rowColumns; ++column)
            report.setValue(QStringLiteral("#df_%1#").arg(column + 2),
                            modelText(&rows, row, column), fittedValue);
        // One mark is enough, so the search stops for good once it is found. A line whose block
        // could not be printed is not counted.
        for (int column = firstMarkColumn; column < rowColumns && !marked; ++column)
            marked = !modelText(&rows, row, column).isEmpty();
        // The heading's text may be taller than a page: it goes on over the next, and the
        // column heads open only a page that a line of votes begins.
        breakListPage(report, before, pageHeadBlock);
    }

    const ItemFigures figures = listedFigures(votes, itemKey);
    // The lines' percentages together, rounded from their exact sum as the lines are.
    QString percentTotal;
    // Called again only for the total, which comes back through the last argument; the list of
    // percentages is not needed here.
    votes.ownerPercents(figures.percentDecimals, nullptr, &percentTotal);
    printTotals(report, figures, rows.rowCount() > 0 ? percentTotal : QString(), marked);
    // Signed by the chairman and the secretary the protocol names: none without a quorum.
    QString chairman;
    QString secretary;
    if (votes.hasQuorum()) {
        // Built once and passed to both lookups below. An empty result gives an empty name through
        // value(0), and the footer then shows nothing after the line to sign on.
        ElectingItems items(statementKey(meetingKey));
        chairman = LoadProtocolElected(QString::number(ParticipantType::Chairman),
                                       statementKey(meetingKey), nullptr, &items)
                       .value(0);
        secretary = LoadProtocolElected(QString::number(ParticipantType::Secretary),
                                        statementKey(meetingKey), nullptr, &items)
                        .value(0);
    }
    // The name follows the line to sign on.
    const auto signer
        = [](const QString &name) { return name.isEmpty() ? QString() : QLatin1Char(' ') + name; };
    printDocumentBlock(report, footerBlock,
                       { { QStringLiteral("#boss_name#"), signer(chairman), fittedValue },
                         { QStringLiteral("#secretary_name#"), signer(secretary), fittedValue } });
    return saveMeetingDocument(
        report,
        reportFileName(QStringLiteral("votes"), fileDatePart(date) + QLatin1Char('_') + itemNumber),
        reads, meetingKey);
}
