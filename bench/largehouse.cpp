// Times the program's heavy work on the large house of scripts/make-large-house.sh, each figure
// beside the floor it should approach. Usage: vt_benchmark [--runs N] WORKDIR

#include "QGUIExtender.h"
#include "application.h"
#include "benchsupport.h"
#include "bulletinsreport.h"
#include "meetingdata.h"
#include "messagereport.h"
#include "panelownervoiting.h"
#include "panelsumowners.h"
#include "paneltenants.h"
#include "panelvoting.h"
#include "printreport.h"
#include "printreportfile.h"
#include "protocolreport.h"
#include "qinifile.h"
#include "qpopcombobox.h"
#include "qprndialog.h"
#include "qsumtablewidget.h"
#include "registerextract.h"
#include "startup.h"
#include "votesreport.h"
#include "xlsxdocument.h"
#include "xmlreport.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

const QString largeMeeting = QStringLiteral("900");
const QString largeHouse = QStringLiteral("900");

// A meeting of the large house without participants, for adding the house's owners to it.
const QString emptyMeeting = QStringLiteral("901");

QString selectedText(const QString &statement)
{
    QSqlQuery query(mainDatabase);
    return query.exec(statement) && query.next() ? query.value(0).toString() : QString();
}

bool run(const QString &statement)
{
    return QSqlQuery(mainDatabase).exec(statement);
}

// The user answers every message box at once: the owners book tells when it reaches the house's
// last premises.
class MessageAnswerer : public QObject
{
public:
    MessageAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->done(box->defaultButton() ? box->standardButton(box->defaultButton())
                                               : QMessageBox::Ok);
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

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

// "XL Печать" of a report, up to a stand-in of the printer's lp that notes it was given the PDF;
// false when the print failed (its box is answered).
bool spreadsheetPrint(const QString &reportFile)
{
    const QTemporaryDir printer;
    const QString printed = printer.filePath(QStringLiteral("printed"));
    QFile lp(printer.filePath(QStringLiteral("lp")));
    if (!lp.open(QIODevice::WriteOnly)
        || lp.write("#!/bin/sh\ntouch '" + QFile::encodeName(printed) + "'\n") < 0)
        return false;
    lp.close();
    lp.setPermissions(lp.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(printer.path()) + ':' + path);
    {
        const MessageAnswerer answerer;
        PrnSettings settings;
        settings.action = PrnXlPrint;
        printReportFile(reportFile, &settings);
    }
    qputenv("PATH", path);
    return QFileInfo::exists(printed);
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

// Esc and an unchanged save in the owners book, each going on to the next premises that
// lacks owners: in the large house every premises is complete, so the whole house is looked
// through.
void addOwnersBookFigures(BenchTable *table)
{
    const MessageAnswerer answerer;
    PanelTenants tenants(nullptr, QString(), false);
    showAsUserSees(&tenants);
    // The panel sets itself up once shown.
    QElapsedTimer setUp;
    setUp.start();
    while (!tenants.actDelete && setUp.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QString firstPremises = selectedText(
        QStringLiteral("SELECT min(account_code) FROM accounts WHERE house_code = %1")
            .arg(largeHouse));
    const QString firstOwner
        = selectedText(QStringLiteral("SELECT min(person_code) FROM vt_owners WHERE "
                                      "account_code = %1 AND archive = 0")
                           .arg(firstPremises));
    const auto chooseFirstOwner = [&] {
        tenants.cmbHouseCode->select(largeHouse);
        tenants.cmbAccountCode->select(firstPremises);
        tenants.cmbPersonCode->select(firstOwner);
    };
    table->addTraced(QStringLiteral("Owners book: Esc goes on to the next premises (PanelTenants)"),
                     QStringLiteral("its queries' reads"), 10, [&] {
                         chooseFirstOwner();
                         tenants.operateClearing(true);
                     });
    table->addTraced(QStringLiteral("Owners book: unchanged save (PanelTenants)"),
                     QStringLiteral("its queries' reads"), 10, [&] {
                         chooseFirstOwner();
                         tenants.pbOk->click();
                     });
    tenants.hide();
}

// The lists of individual voting refilled after the last ballot was chosen and typed, beside
// the same refill with nothing chosen.
void addLookupRefillFigures(BenchTable *table)
{
    PanelOwnerVoiting ballots(nullptr, largeMeeting, QString());
    showAsUserSees(&ballots);
    QList<QPopComboBox *> lists { ballots.cmbBulletinCode, ballots.cmbAccountCode,
                                  ballots.cmbPersonCode };
    const auto refill = [&ballots] {
        ballots.populate();
        return ballots.cmbPersonCode->count() > 0;
    };
    table->add(
        QStringLiteral("Individual voting lists refilled after the last ballot was chosen "
                       "(PanelOwnerVoiting)"),
        QStringLiteral("the same refill with nothing chosen"), 2,
        [&] {
            ballots.cmbBulletinCode->setCurrentIndex(ballots.cmbBulletinCode->count() - 1);
            for (QPopComboBox *list : lists) {
                if (list->completer())
                    list->completer()->setCompletionPrefix(list->currentText());
            }
            return refill();
        },
        refill);
    ballots.hide();
}

// "В участники собрания": the owners of the house added to a meeting that has none yet.
void addParticipantsFigure(BenchTable *table)
{
    if (!run(QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                            "meeting_date) SELECT %1, house_code, meeting_number + 1, "
                            "meeting_date FROM vt_meetings WHERE meeting_key = %2 AND NOT EXISTS "
                            "(SELECT 1 FROM vt_meetings WHERE meeting_key = %1)")
                 .arg(emptyMeeting, largeMeeting)))
        return;
    // Owners are registered in a meeting still being prepared: a held one keeps its roll.
    if (!run(QStringLiteral("UPDATE vt_meetings SET meeting_date = date('now', '+1 year') WHERE "
                            "meeting_key = %1")
                 .arg(emptyMeeting)))
        return;
    const QString clear
        = QStringLiteral("DELETE FROM vt_meeting_participants WHERE meeting_key = %1")
              .arg(emptyMeeting);
    run(clear);
    PanelSumOwners owners(nullptr, largeHouse, emptyMeeting);
    showAsUserSees(&owners);
    owners.operateClearing(true);
    owners.loadRows();
    const auto added = [] {
        return selectedText(QStringLiteral("SELECT count(*) FROM vt_meeting_participants WHERE "
                                           "meeting_key = %1")
                                .arg(emptyMeeting))
            .toInt();
    };
    table->add(
        QStringLiteral("House's owners added to a meeting (PanelSumOwners, В участники собрания)"),
        QStringLiteral("one INSERT of the same rows"), 10,
        [&] {
            owners.AddParticipants();
            return added() > 0;
        },
        [&] {
            run(clear);
            const bool inserted = run(
                QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                               "participant_type, owner_key, self, comment) SELECT 5000000 + "
                               "owner_key, %1, 30012, owner_key, 1, '' FROM vt_owners O JOIN "
                               "accounts A ON A.account_code = O.account_code WHERE A.house_code "
                               "= %2 AND O.archive = 0")
                    .arg(emptyMeeting, largeHouse));
            run(clear);
            return inserted;
        });
    owners.hide();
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
    // The fills run under the colour scheme the program applies from its settings.
    Q_INIT_RESOURCE(widgets);
    if (iniSettings.load(QStringLiteral("Veltrana.ini")))
        applyColorScheme(&app, iniSettings.value(QStringLiteral("ColorScheme")));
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

    QTextStream(stdout) << "House " << largeHouse << ": "
                        << selectedText(QStringLiteral("SELECT count(*) FROM accounts WHERE "
                                                       "house_code = %1")
                                            .arg(largeHouse))
                        << " premises, "
                        << selectedText(QStringLiteral("SELECT count(*) FROM vt_owners O JOIN "
                                                       "accounts A ON A.account_code = "
                                                       "O.account_code WHERE A.house_code = %1 "
                                                       "AND O.archive = 0")
                                            .arg(largeHouse))
                        << " owners" << Qt::endl;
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

    QString notices;
    table.addTraced(
        QStringLiteral("Notices built (CreateMessageReport)"), QStringLiteral("its queries' reads"),
        10, [&] { notices = CreateMessageReport(largeMeeting, true, true, false, QString()); });
    table.addTraced(QStringLiteral("Results of item 1 built (CreateVotesReport)"),
                    QStringLiteral("its queries' reads"), 10,
                    [&] { CreateVotesReport(largeMeeting, items.first()); });
    table.addTraced(QStringLiteral("Ballots built (CreateBulletinsReport)"),
                    QStringLiteral("its queries' reads"), 10,
                    [&] { CreateBulletinsReport(largeMeeting); });
    // The largest document: its memory grows with the house, and an office PC has 4 to 8 GB.
    QString ballots;
    table.addPeakMemory(QStringLiteral("Ballots built and saved, memory (CreateBulletinsReport)"),
                        [&] {
                            ballots = CreateBulletinsReport(largeMeeting);
                            return !ballots.isEmpty();
                        });
    table.addPeakMemory(QStringLiteral("Ballots read back for painting, memory (XmlReport::load)"),
                        [&] { return XmlReport().load(ballots); });
    // The copy "XL Печать" hands the spreadsheet program for every report.
    const QList<QPair<QString, QString>> copies {
        { QStringLiteral("Notices"), notices },
        { QStringLiteral("Ballots"), ballots },
    };
    for (const auto &copy : copies)
        table.addPeakMemory(
            QStringLiteral("%1' .xlsx copy, memory (XmlReport::saveFileAsXlsx)").arg(copy.first),
            [&] {
                QString reason;
                return XmlReport::saveFileAsXlsx(
                    copy.second, PrintReport::siblingFileName(copy.second, QStringLiteral("xlsx")),
                    &reason);
            });

    // The route's own work beside LibreOffice's: the copy, the split of LibreOffice's flat
    // form of it by sheet, the PDF handed to the printer.
    const QList<QPair<QString, QString>> printed {
        { QStringLiteral("Notices"), notices },
        { QStringLiteral("Ballots"), ballots },
        { QStringLiteral("Protocol"), protocol },
    };
    for (const auto &document : printed)
        table.addPeakMemory(QStringLiteral("%1 printed by LibreOffice, memory (printReportFile, "
                                           "XL Печать)")
                                .arg(document.first),
                            [&] { return spreadsheetPrint(document.second); });

    // "Единогласно" on every row of item 1, for and against in turn so that every row changes.
    // The totals and the result follow the ticks without a query: the floor is what loading
    // the item reads.
    int unanimous = 0;
    showAsUserSees(&voting);
    QStringList itemReads;
    {
        StatementTrace trace;
        voting.cmbItem_changed();
        itemReads = trace.statements;
    }
    table.add(
        QStringLiteral("Unanimous vote on item 1 (PanelVoting, Единогласно)"),
        QStringLiteral("the item's load reads"), 10,
        [&] {
            voting.setUnanimousVote(unanimous++ % 2);
            return true;
        },
        [&] { return readingTime(itemReads) >= 0; });
    voting.hide();

    addOwnersBookFigures(&table);
    addLookupRefillFigures(&table);
    addParticipantsFigure(&table);
    return table.report() ? 0 : 1;
}
