#include "reestrreport.h"

#include "QGUIExtender.h"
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
    const QString flat = QStringLiteral("case when A.flat IS NULL then '' else A.flat  end");
    const QString statement
        = QStringLiteral(
              "SELECT P.person_name, case when A.flat IS NULL then '' else A.flat end || case "
              "when A.room IS NULL then '' else ', комн. ' || A.room end, "
              "share_numerator||'/'||share_denominator, replace(%5, '.', ','), %4, "
              "ownership_document, %3 FROM %2vt_owners O JOIN %2accounts A "
              "ON A.account_code = O.account_code JOIN %2persons P ON P.person_code = "
              "O.person_code WHERE A.house_code = %1 AND O.archive = 0 ORDER BY 7, 1")
              .arg(statementKey(houseCode), schemaPrefix, sqlPadLeft(flat, 50, ' '),
                   sqlDateText(QStringLiteral("ownership_date")),
                   sqlRoundedText(QStringLiteral("case when share_denominator > 0 then "
                                                 "share_numerator*%1/share_denominator else 0 end")
                                      .arg(sqlCastReal(QStringLiteral("area"))),
                                  4));
    loadListModel(model, 6, statement);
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
