// Times the program's heavy work on the large house of scripts/make-large-house.sh, each figure
// beside the floor it should approach. Usage: vt_benchmark [--runs N] WORKDIR

#include "QGUIExtender.h"
#include "benchsupport.h"
#include "meetingdata.h"
#include "panelsumowners.h"
#include "panelvoting.h"
#include "printreportfile.h"
#include "protocolreport.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "registerextract.h"
#include "startup.h"
#include "xlsxdocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString largeMeeting = QStringLiteral("900");
const QString largeHouse = QStringLiteral("900");

QStringList itemKeys()
{
    QStringList keys;
    QSqlQuery query(mainDatabase);
    query.exec(QStringLiteral("SELECT item_key FROM vt_meeting_items WHERE meeting_key = %1 "
                              "ORDER BY item_number")
                   .arg(largeMeeting));
    while (query.next())
        keys << query.value(0).toString();
    return keys;
}

// The pages of a PDF written by Qt's PDF writer, which keeps its page objects uncompressed.
int pdfPageCount(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count("/Type /Page\n");
}

// The report painter's PDF of a report file, kept closed as the notice keeps it; pages gets its
// page count.
bool paintPdf(const QString &reportFile, int *pages)
{
    const QString pdf = QFileInfo(reportFile).path() + QLatin1Char('/')
        + QFileInfo(reportFile).completeBaseName() + QStringLiteral(".pdf");
    QFile::remove(pdf);
    PrnSettings settings;
    settings.action = PrnPrint;
    settings.options = PrnSavePdf | 32;
    printReportFile(reportFile, &settings);
    *pages = pdfPageCount(pdf);
    return *pages > 0;
}

// LibreOffice's headless PDF conversion of a report file, with a profile of its own in profile.
bool officePdf(const QString &reportFile, const QString &profile)
{
    const QString outDir = profile + QStringLiteral("/pdf");
    QDir(outDir).removeRecursively();
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 { QStringLiteral("-env:UserInstallation=file://%1").arg(profile),
                   QStringLiteral("--headless"), QStringLiteral("--infilter=MS Excel 2003 XML"),
                   QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                   QStringLiteral("--outdir"), outDir, reportFile });
    if (!office.waitForFinished(600000)) {
        office.kill();
        office.waitForFinished();
        return false;
    }
    return office.exitCode() == 0
        && QFileInfo(outDir + QLatin1Char('/') + QFileInfo(reportFile).completeBaseName()
                     + QStringLiteral(".pdf"))
               .size()
        > 0;
}

// Fills are timed on a shown panel: a hidden table measures every column when it fits its rows,
// a shown one only the columns in view.
void showAsUserSees(QWidget *panel)
{
    panel->resize(1600, 900);
    panel->show();
    QApplication::processEvents();
}

// What a fill leaves in a table: its texts and check marks, its column widths.
struct TableContents
{
    QList<int> widths; // -1 for a hidden column
    QVector<QVector<QString>> texts;
    QVector<QVector<QVariant>> checks;
};

TableContents contentsOf(const QTableWidget *table)
{
    TableContents contents;
    for (int column = 0; column < table->columnCount(); ++column)
        contents.widths << (table->isColumnHidden(column) ? -1 : table->columnWidth(column));
    for (int row = 0; row < table->rowCount(); ++row) {
        QVector<QString> texts(table->columnCount());
        QVector<QVariant> checks(table->columnCount());
        for (int column = 0; column < table->columnCount(); ++column) {
            if (const QTableWidgetItem *cell = table->item(row, column)) {
                texts[column] = cell->text();
                checks[column] = cell->data(Qt::CheckStateRole);
            }
        }
        contents.texts << texts;
        contents.checks << checks;
    }
    return contents;
}

// The floor of a table fill in this design: a bare QTableWidget shown as the panel's table is,
// filled with the same texts and check marks, its rows fitted to their contents.
bool fillBareTable(QTableWidget *table, const TableContents &contents)
{
    table->clear();
    table->setColumnCount(contents.widths.size());
    for (int column = 0; column < contents.widths.size(); ++column) {
        table->setColumnHidden(column, contents.widths.at(column) < 0);
        if (contents.widths.at(column) >= 0)
            table->setColumnWidth(column, contents.widths.at(column));
    }
    table->setRowCount(contents.texts.size());
    for (int row = 0; row < contents.texts.size(); ++row) {
        for (int column = 0; column < contents.widths.size(); ++column) {
            auto *cell = new QTableWidgetItem(contents.texts.at(row).at(column));
            const QVariant check = contents.checks.at(row).at(column);
            if (check.isValid())
                cell->setData(Qt::CheckStateRole, check);
            table->setItem(row, column, cell);
        }
    }
    table->resizeRowsToContents();
    return table->rowCount() > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    int runs = 5;
    if (arguments.size() == 3 && arguments.first() == QLatin1String("--runs")) {
        runs = arguments.at(1).toInt();
        arguments = arguments.mid(2);
    }
    QTextStream err(stderr);
    if (arguments.size() != 1 || runs < 1) {
        err << "usage: vt_benchmark [--runs N] WORKDIR (a folder of scripts/make-large-house.sh)\n";
        return 2;
    }
    if (!QDir::setCurrent(arguments.first())) {
        err << "vt_benchmark: no folder " << arguments.first() << "\n";
        return 2;
    }
    applyLook(&app);
    ConnectionSettings settings;
    settings.databaseName = QStringLiteral("vt_demo");
    if (!QFileInfo::exists(settings.databaseName)
        || !openConnection(QStringLiteral("QSQLITE"), &settings, QStringLiteral("VT_BASE"))) {
        err << "vt_benchmark: cannot open vt_demo in " << arguments.first() << "\n";
        return 1;
    }
    setCurrentDatabase(QStringLiteral("VT_BASE"));
    const QStringList items = itemKeys();
    if (items.isEmpty()) {
        err << "vt_benchmark: vt_demo holds no large house (meeting " << largeMeeting << ")\n";
        return 1;
    }

    BenchTable table(runs);
    PanelSumOwners ownersRegister(nullptr, largeHouse, QString());
    showAsUserSees(&ownersRegister);
    ownersRegister.operateClearing(true);
    const QString ownersFill
        = QStringLiteral("Owners register filled for the house (PanelSumOwners)");
    table.addTraced(ownersFill, QStringLiteral("its queries' reads"), 5,
                    [&] { ownersRegister.loadRows(); });
    QTableWidget bareTable;
    bareTable.setWordWrap(ownersRegister.sumTable->wordWrap());
    const TableContents owners = contentsOf(ownersRegister.sumTable);
    table.add(
        ownersFill, QStringLiteral("a bare QTableWidget of the same texts"), 2,
        [&] {
            ownersRegister.loadRows();
            return ownersRegister.sumTable->rowCount() > 0;
        },
        [&] {
            showAsUserSees(&bareTable);
            return fillBareTable(&bareTable, owners);
        });
    ownersRegister.hide();
    PanelVoting voting(nullptr, largeMeeting);
    showAsUserSees(&voting);
    voting.populate();
    voting.cmbItem->select(items.first());
    const QString votingFill = QStringLiteral("Voting table filled for item 1 (PanelVoting)");
    table.addTraced(votingFill, QStringLiteral("its queries' reads"), 5,
                    [&] { voting.cmbItem_changed(); });
    const TableContents votes = contentsOf(voting.sumTable);
    table.add(
        votingFill, QStringLiteral("a bare QTableWidget of the same texts"), 2,
        [&] {
            voting.cmbItem_changed();
            return voting.sumTable->rowCount() > 0;
        },
        [&] {
            showAsUserSees(&bareTable);
            return fillBareTable(&bareTable, votes);
        });
    bareTable.hide();
    table.addTraced(QStringLiteral("Tallies of %1 items (voteResultText)").arg(items.size()),
                    QStringLiteral("SQL sums"), 2, [&] {
                        for (const QString &item : items)
                            voteResultText(item);
                    });
    const QTemporaryDir extractDir;
    const QString extract = extractDir.filePath(QStringLiteral("extract.xlsx"));
    if (!writeRegisterExtract(extract, 5000)) {
        err << "vt_benchmark: cannot write a register extract in " << extractDir.path() << "\n";
        return 1;
    }
    table.add(
        QStringLiteral("Register extract of 5000 rows read (XlsxReader)"),
        QStringLiteral("libzip inflating its parts"), 3,
        [&] { return XlsxReader(extract).cellCount() > 0; },
        [&] { return inflateWorkbookParts(extract); });
    QString protocol;
    const QTemporaryDir office;
    QList<qint64> buildTimes;
    QList<qint64> paintTimes;
    int pages = 0;
    table.add(
        QStringLiteral("Protocol built and painted to PDF (CreateProtocolReport)"),
        QStringLiteral("LibreOffice's PDF conversion of the same file"), 0.1,
        [&] {
            QElapsedTimer timer;
            timer.start();
            protocol = CreateProtocolReport(largeMeeting, QStringLiteral("0"), false);
            buildTimes << timer.nsecsElapsed();
            if (protocol.isEmpty())
                return false;
            timer.start();
            const bool painted = paintPdf(protocol, &pages);
            paintTimes << timer.nsecsElapsed();
            return painted;
        },
        [&] { return officePdf(QFileInfo(protocol).absoluteFilePath(), office.path()); });
    table.addPart(QStringLiteral("built (CreateProtocolReport)"), buildTimes);
    table.addPart(QStringLiteral("painted (printReportFile)"), paintTimes, pages);
    return table.report() ? 0 : 1;
}
