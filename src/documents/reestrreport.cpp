/*
 * Prints the current owners of one house as a numbered list. The query's rows go into a model
 * first, where the area of each share is filled in, and the report then copies the model line by
 * line into blocks of an XML template, repeating the column heads after a page break. The failure
 * watch is created before the first query and is handed to the save at the end, so the two must
 * keep that order.
 */
#include "reestrreport.h"

#include "QGUIExtender.h"
#include "decisionfigures.h"
#include "documentframe.h"
#include "globals.h"
#include "xmlreport.h"

#include <QDate>
#include <QStandardItemModel>

namespace {

const QString headerBlock = QStringLiteral("#BLOCK#REESTR_HEADER#");
const QString pageHeadBlock = QStringLiteral("#BLOCK#REESTR_HEADER_1#");
const QString headerEndBlock = QStringLiteral("#BLOCK#REESTR_HEADER_2#");
const QString detailBlock = QStringLiteral("#BLOCK#REESTR_DETAIL#");

} // namespace

void LoadReestrRows(QStandardItemModel *model, QString houseCode)
{
    // The sort key: padded on the left to 50 characters, flat "9" comes before "10", which plain
    // text order would reverse.
    const QString flat = QStringLiteral("case when A.flat IS NULL then '' else A.flat  end");
    // Joining NULL with || gives NULL in SQL, so a missing flat or room becomes an empty string
    // first; otherwise one missing part would blank the whole premises. The final 1 orders owners
    // of the same flat by name.
    const QString statement
        = QStringLiteral(
              "SELECT P.person_name, case when A.flat IS NULL then '' else A.flat end || case "
              "when A.room IS NULL then '' else ', комн. ' || A.room end, "
              "share_numerator||'/'||share_denominator, '', %4, ownership_document, area, "
              "share_numerator, share_denominator FROM %2vt_owners O JOIN %2accounts A "
              "ON A.account_code = O.account_code JOIN %2persons P ON P.person_code = "
              "O.person_code WHERE A.house_code = %1 AND O.archive = 0 ORDER BY %3, 1")
              .arg(statementKey(houseCode), schemaPrefix, sqlPadLeft(flat, 50, ' '),
                   sqlDateText(QStringLiteral("ownership_date")));
    const int shareArea = 3;
    // The first of three helper columns, 6 to 8: area, numerator and denominator. The query leaves
    // column 3 empty for the figure made from them.
    const int parts = 6;
    if (!model)
        return;
    loadListModel(model, parts + 3, statement);
    // The share's area is worked out exactly, and written as every paper writes an owner's votes.
    for (int row = 0; row < model->rowCount(); ++row)
        model->setData(model->index(row, shareArea),
                       ownerVotesFigure(ExactVotes::ofShare(modelText(model, row, parts),
                                                            modelText(model, row, parts + 1),
                                                            modelText(model, row, parts + 2))),
                       Qt::EditRole);
    // The helpers go only after the loop has read them, which leaves the six columns the report
    // prints.
    model->removeColumns(parts, 3);
}

QString CreateReestrReport(QString houseCode)
{
    const SqlFailureWatch reads;
    const SqlFailureToldOnce toldOnce;
    XmlReport report;
    if (!loadDocumentTemplate(report, QStringLiteral("reestr.xml")))
        return QString();
    QStandardItemModel rows;
    LoadReestrRows(&rows, houseCode);

    printDocumentBlock(report, headerBlock);
    printDocumentBlock(report, pageHeadBlock);
    printDocumentBlock(report, headerEndBlock);
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (!report.selectBlock(detailBlock))
            continue;
        report.printBlock();
        // The line number takes the first placeholder, so model column 0 goes to #df_2# and column
        // 5 to #df_7#.
        report.setValue(QStringLiteral("#df_1#"), QString::number(row + 1), fittedValue);
        for (int column = 0; column < 6; ++column)
            report.setValue(QStringLiteral("#df_%1#").arg(column + 2),
                            modelText(&rows, row, column), fittedValue);
        if (report.needPageBreak(true)) {
            report.insertPageBreak();
            printDocumentBlock(report, pageHeadBlock);
            report.lastRow();
            report.selectBlock(detailBlock);
        }
    }
    return saveDocument(report,
                        reportFileName(QStringLiteral("Reestr"),
                                       QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))),
                        reads);
}
