/*
 * Prints the ballots of one meeting into a single workbook, one ballot after another, from the
 * template WB.xml. CreateBulletinsReport reads the header, the agenda and the addressees into
 * three models, then walks the addressees and prints the template's blocks for each in the order
 * they stand on paper. The header and agenda are read once and reused for each ballot. BallotPages
 * works on the same report as that loop, so its checks have to come right after the rows they
 * concern.
 */
#include "bulletinsreport.h"

#include "QGUIExtender.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingtexts.h"
#include "messagereport.h"
#include "xmlreport.h"

#include <QStandardItemModel>

namespace {

// The page checks of one ballot: each further page opens with a line naming the ballot, its
// owner and the page's number, and a page inside the agenda also with the table's heads, so
// that a loose page is matched to its owner and ticked under the right column.
class BallotPages
{
public:
    // The report is kept by reference and must outlive this object; the three texts are copied.
    BallotPages(XmlReport &report, const QString &number, const QString &owner,
                const QString &premises)
        : m_report(report)
        , m_number(number)
        , m_owner(owner)
        , m_premises(premises)
    { }

    // A check after rows printed after agendaBefore, the row before an agenda line; a null row
    // for rows outside the agenda's table.
    void check(const QDomElement &agendaBefore = QDomElement())
    {
        // The page number grows inside the callback, so it counts the heads printed, not the
        // checks made.
        breakPageWithHead(m_report, [&](const QDomElement &pageEnd) {
            printDocumentBlock(
                m_report, QStringLiteral("#BLOCK#PAGE_HEADER#"),
                { { QStringLiteral("#k#"), m_number, fittedValue },
                  { QStringLiteral("#owner_name#"), m_owner, fittedValue },
                  { QStringLiteral("#flat_num#"), m_premises, fittedValue },
                  { QStringLiteral("#page#"), QString::number(++m_page), fittedValue } });
            // The agenda's heading with its heads goes over with its first line by itself.
            if (!agendaBefore.isNull() && pageEnd == agendaBefore)
                printDocumentBlock(m_report, QStringLiteral("#BLOCK#ORDER_HEADS#"));
        });
    }

    // Each item's line with its proposal, on one page.
    void printAgenda(const QStandardItemModel &items)
    {
        for (int item = 0; item < items.rowCount(); ++item) {
            m_report.hasLastRow();
            // Taken before the item is printed, so that check() can tell a page ending right
            // before this item from one ending elsewhere. A QDomElement copy refers to the same
            // node, and the comparison is by node, not by text.
            const QDomElement before = m_report.currentRow;
            const bool line = printDocumentBlock(
                m_report, QStringLiteral("#BLOCK#ORDER_LINES#"),
                { { QStringLiteral("#item_number#"), modelText(&items, item, 0), fittedValue },
                  { QStringLiteral("#item_text#"), modelText(&items, item, 1), fittedValue } });
            const bool proposal = printDocumentBlock(
                m_report, QStringLiteral("#BLOCK#ORDER_PROPOSE#"),
                { { QStringLiteral("#propose#"), modelText(&items, item, 2), fittedValue } });
            // One check after both blocks treats the line and its proposal as a unit; a check
            // between them could part them. An item that printed neither block adds no rows to
            // check.
            if (line || proposal)
                check(before);
        }
    }

private:
    XmlReport &m_report;
    const QString m_number;
    const QString m_owner;
    const QString m_premises;
    // The first page has no such line, and the increment comes before printing: the first
    // continuation page reads 2.
    int m_page = 1;
};

} // namespace

void LoadBulletinsHeader(QStandardItemModel *model, QString meetingKey)
{
    // The ballots head with the notice's data.
    LoadMessageHeader(model, meetingKey);
}

// Fills columns 0 to 2 with number, text and proposal, the positions printAgenda reads.
void LoadBulletinsItems(QStandardItemModel *model, QString meetingKey)
{
    // A stored proposal of '0' becomes an empty text, while other values pass unchanged. Both
    // arguments go into one arg() call, so a percent sign inside the key is not taken for a
    // placeholder.
    const QString statement
        = QStringLiteral("SELECT item_number, item_text, case when voiting_propose = '0' then '' "
                         "else voiting_propose end FROM %2vt_meeting_items WHERE meeting_key = %1 "
                         "ORDER BY item_number")
              .arg(statementKey(meetingKey), schemaPrefix);
    loadListModel(model, 3, statement);
}

void LoadBulletinsOwners(QStandardItemModel *model, QString meetingKey)
{
    loadAddresseesModel(model, meetingKey);
}

QString CreateBulletinsReport(QString meetingKey)
{
    // Declared ahead of the loads so that it spans all of them, and handed to saveMeetingDocument
    // at the end.
    const SqlFailureWatch reads;
    const SqlFailureToldOnce toldOnce;
    XmlReport report;
    if (!loadDocumentTemplate(report, QStringLiteral("WB.xml")))
        return QString();
    QStandardItemModel header;
    QStandardItemModel items;
    QStandardItemModel owners;
    LoadBulletinsHeader(&header, meetingKey);
    LoadBulletinsItems(&items, meetingKey);
    LoadBulletinsOwners(&owners, meetingKey);

    // The meeting's data is read from row 0 of the header model.
    const auto meeting = [&header](int column) { return modelText(&header, 0, column); };
    const QString decisionDate = meeting(DecisionDate);
    // The kind comes as a stem and gets its case ending here: a stem "очередн" would give "на
    // очередном общем собрании".
    const QString headerText = QStringLiteral("на ") + meetingKindStem(meeting(MeetingKind))
        + QStringLiteral("ом общем собрании");
    const QString generalText
        = generalMeetingText(meeting(MeetingDate), decisionDate, meeting(HouseName),
                             meeting(MeetingKind), meeting(FormGenitive));
    const QString distantText
        = QStringLiteral("Лист голосования с решениями собственника должен быть предоставлен до "
                         "%1 по адресу %2.")
              .arg(decisionDate, meeting(DecisionPlace));

    report.selectWorksheet(QStringLiteral("Meeting"));
    // Without addressees the loop prints nothing, yet the document still goes on to be saved.
    for (int owner = 0; owner < owners.rowCount(); ++owner) {
        const QString name = modelText(&owners, owner, 0);
        const QString premises = modelText(&owners, owner, 1);
        const QString number = modelText(&owners, owner, AddresseeBallot);
        printDocumentBlock(
            report, QStringLiteral("#BLOCK#HEADER_INDIVID#"),
            { { QStringLiteral("#House_address#"), meeting(HouseName), fittedValue },
              { QStringLiteral("#owner_name#"), name, fittedValue },
              { QStringLiteral("#flat_num#"), premises, fittedValue },
              { QStringLiteral("#votes#"), modelText(&owners, owner, 2), fittedValue },
              { QStringLiteral("#owner_document#"), modelText(&owners, owner, 3), fittedValue } });
        printDocumentBlock(report, QStringLiteral("#BLOCK#HEADER#"),
                           { { QStringLiteral("#header_text#"), headerText, fittedValue },
                             { QStringLiteral("#k#"), number, fittedValue } });
        printDocumentBlock(report, QStringLiteral("#BLOCK#APPEAL#"),
                           { { QStringLiteral("#appeal_name#"), addresseeAppealText(owners, owner),
                               fittedValue } });
        printDocumentBlock(report, QStringLiteral("#BLOCK#GENERAL_PART#"),
                           { { QStringLiteral("#general_text#"), generalText, fittedValue } });
        // Without a decision date the sentence would name no deadline, so the block is left out.
        if (!decisionDate.isEmpty())
            printDocumentBlock(report, QStringLiteral("#BLOCK#DISTANT_PART#"),
                               { { QStringLiteral("#distant_text#"), distantText, fittedValue } });
        printDocumentBlock(report, QStringLiteral("#BLOCK#REVIEW_PART#"),
                           { { QStringLiteral("#review_place#"),
                               reviewPlaceText(meeting(ReviewPlace)), fittedValue } });
        printDocumentBlock(report, QStringLiteral("#BLOCK#ORDER_HEADER#"));
        // A new object for each owner restarts the page numbering and ties the continuation lines
        // to this ballot.
        BallotPages pages(report, number, name, premises);
        pages.printAgenda(items);
        printDocumentBlock(report, QStringLiteral("#BLOCK#REPORT_FOOTER#"),
                           { { QStringLiteral("#flat_num#"), premises, fittedValue },
                             { QStringLiteral("#owner_name#"), name, fittedValue } });
        // The footer lies outside the agenda's table, so no row is passed and a page begun here
        // gets the ballot's line without the table's heads.
        pages.check();
        // Breaks stand only between ballots: three owners give two, and no blank page follows the
        // last.
        if (owner + 1 < owners.rowCount())
            report.insertPageBreak();
    }
    return saveMeetingDocument(
        report, reportFileName(QStringLiteral("Bulletins"), fileDatePart(meeting(MeetingDate))),
        reads, meetingKey);
}
