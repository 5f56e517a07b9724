#ifndef XLAPPLICATION_H
#define XLAPPLICATION_H

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// Excel's window state "maximised".
enum { XlMaximized = -4137 };

// The spreadsheet program that prints or shows a report file: LibreOffice Calc, started through
// "soffice". One object serves one output. Every failure is shown at once in a critical box and
// makes the operation return false.
class CXlApplication
{
public:
    // Looks the program up; without it the box says it is not installed.
    CXlApplication();
    ~CXlApplication();
    CXlApplication(const CXlApplication &) = delete;
    CXlApplication &operator=(const CXlApplication &) = delete;

    bool Open(const QString &fileName);
    // Later output covers only this worksheet; without one, every sheet of the workbook.
    bool ActivateWorksheet(const QString &name);
    bool SetWindowState(int state);
    // Visible: the program opens the workbook, its pages set up as PrintOut prints them, and
    // stays running for the user.
    bool SetVisible(bool visible);
    // Pages fromPage..toPage of the activated worksheet (every sheet when none is) go copies
    // times to the default printer: converted to PDF by the program, then handed to "lp".
    bool PrintOut(int copies, int fromPage, int toPage);
    bool Quit();

    bool isInstalled() const { return !program.isEmpty(); }

    QString program; // the soffice executable, empty when missing
    QString workbookFile;
    QString worksheetName;
    int windowState = 0;
    // How long a conversion may take before it is ended, for a source under a MiB; larger ones
    // are given more.
    int conversionWait;

private:
    // A profile of the program's own in the user's data folder keeps headless runs apart from a
    // LibreOffice the user has open.
    static QString profileFolder();
    static QString profileArgument();
    static QString profileLock();
    // Waits, the window kept painted, until no other run holds the profile.
    static void waitForProfile();
    // Runs soffice headless once to convert the sources into outDir with filter; the converted
    // files' paths in the sources' order, none after a failure that has been shown.
    QStringList convert(const QString &function, const QStringList &sources, const QString &filter,
                        const QString &suffix, const QString &outDir);
    // The pages fromPage..toPage of the sheets' flat copies, counted on through the sheets, as
    // PDF files in the work folder; none after a failure that has been shown.
    QStringList pagesInRange(const QString &function, const QStringList &sheets, int fromPage,
                             int toPage);
    // The workbook with only worksheetName (every sheet when none is named) left, as flat
    // OpenDocument files in the work folder, one a sheet or one in all; a report file's pages
    // set up as the file has them. None after a failure that function's box has shown.
    QStringList sheetCopies(const QString &function, bool oneFile);
    // The failure boxes of sheetCopies; both give no files.
    QStringList noSheetMessage(const QString &function) const;
    static QStringList notWrittenMessage(const QString &function, const QString &fileName);
    // Removes the children tagged tag of parent but the sheets to print (all when no sheet is
    // named); the last kept one's name, a null text when the workbook has no such sheet.
    QString keepOneSheet(QDomElement parent, const QString &tag,
                         const QString &nameAttribute) const;
    QTemporaryDir *workDir();

    std::unique_ptr<QTemporaryDir> temporaryDir;
};

// Opens fileName in the spreadsheet program and prints it (pages 0 mean all) or leaves it shown.
// sheetName may be empty: then every sheet is printed, as the program's own painter prints them.
// True when it was printed; a failure has been said.
bool xlPrintReport(const QString &fileName, bool preview, int copies, const QString &sheetName,
                   int fromPage, int toPage);

// The failure box "Ошибка", named function, its text from dispErrorText.
void dispErrorMessage(const QString &function, const QString &operation, const QString &member,
                      long code, const QString &extra);
// member when code is 0, else "operation(member) failed with error code - name - (extra)".
QString dispErrorText(const QString &operation, const QString &member, long code,
                      const QString &extra);
// The system name of a failure code, "UNKNOWN ERROR" for codes without one.
QString errorCodeName(long code);

// Cell references in Excel's A1 and R1C1 forms. Rows are bounded to 1..65535; a column below 1
// counts as column 1. The second cell is added after ":" when it differs from the first.
QString a1Reference(int row1, int column1, int row2, int column2);
// A row or column of 0 is left out, so row 5 with column 0 gives "R5".
QString r1c1Reference(int row1, int column1, int row2, int column2);
void referenceRows(const QString &reference, int *first, int *last);
void referenceColumns(const QString &reference, QString *first, QString *last);
// Column letters read in base 26 with A = 1.
void referenceColumnNumbers(const QString &reference, int *first, int *last);
QString offsetReference(const QString &reference, int rows, int columns);
// Whole points in cm, the fraction dropped.
int cmToPoints(float cm);

#endif // XLAPPLICATION_H
