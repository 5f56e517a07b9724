/*
 * Wraps the file dialogs, reads a user's settings from the database and shows messages.
 * loadUserSettings resets the shared user variables, then has readUserSettings fill them from Ones
 * and User_Settings through one query on mainDatabase. That query afterwards goes to errorMessage,
 * so the connection must be ready before the call. The dialog functions share no state with the
 * settings and answer with an empty text when the user cancels.
 */
#include "commonSupport.h"

#include "QGUIExtender.h"
#include "lookups.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlQuery>

namespace spaceCommonSupport {

QString userSecondName;
QString userOkCode;
QStringList userServices;
QStringList userFirms;
QString userReportDir;
QString userUnloadPath;
QString userStyleFile;
// Tells whether the row in Ones was read; the result of loadUserSettings does not, as it is also
// true when the lookup was skipped or a statement failed.
bool userFound = false;

namespace {

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

QString withoutTrailingSeparator(const QString &path)
{
    // Takes off one separator at most, so "D:/out/" becomes "D:/out" and a lone "/" becomes empty.
    return endsWithSeparator(path) ? path.left(path.size() - 1) : path;
}

QStringList commaList(const QString &text)
{
    // Empty parts are skipped, so an empty column gives an empty list and not a list with one
    // empty text. Blanks around an entry stay.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Runs one statement of the settings reader; true when it gave a row to read.
bool execWithRow(QSqlQuery &query, const QString &statement)
{
    // After exec the query stands before the first row, so next() is needed before value() can be
    // read. A failed statement and an empty result both give false.
    return query.exec(statement) && query.next();
}

// False only when the user has no row in Ones. The sequence stops at the first failing statement,
// which the query keeps for the error report.
bool readUserSettings(QSqlQuery &query, const QString &quotedUser)
{
    // The catalogue is asked first because a SELECT from a table that does not exist would fail. A
    // missing or empty Ones means there are no users to check against, which counts as success
    // with userFound still false.
    if (!execWithRow(
            query,
            QStringLiteral("SELECT * FROM PG_Class WHERE RelName = 'ones' AND RelKind = 'r'"))
        || !execWithRow(query, QStringLiteral("SELECT * FROM Ones")))
        return true;
    // The name arrives already quoted, so the statement puts no quotes of its own around %1.
    if (!query.exec(
            QStringLiteral(
                "SELECT Second_Name, Ok_Code, Services, Firms FROM Ones WHERE First_Name = %1")
                .arg(quotedUser)))
        return true;
    if (!query.next())
        return false;

    userSecondName = query.value(0).toString();
    userOkCode = query.value(1).toString();
    userServices = commaList(query.value(2).toString());
    userFirms = commaList(query.value(3).toString());
    // Set before User_Settings is read: a user without a row there is still found and just has
    // empty paths and style file.
    userFound = true;

    if (execWithRow(query,
                    QStringLiteral("SELECT Report_Dir, GIS_JKH_Unload_Path, Style_File "
                                   "FROM User_Settings WHERE User_Name = %1")
                        .arg(quotedUser))) {
        userReportDir = withoutTrailingSeparator(query.value(0).toString());
        userUnloadPath = withoutTrailingSeparator(query.value(1).toString());
        userStyleFile = query.value(2).toString();
    }
    return true;
}

} // namespace

QString chooseDirectory(QWidget *parent, const QString &dir, const QString &caption)
{
    const QString start = dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
    QString chosen
        = QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
    // A cancelled dialog must stay an empty text and not become "/". A drive root may already end
    // with a separator, hence the second test.
    if (!chosen.isEmpty() && !endsWithSeparator(chosen))
        chosen += QLatin1Char('/');
    return chosen;
}

QString chooseFile(QWidget *parent, const QString &path, const QString &caption,
                   const QString &filter, bool open)
{
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const int lastSeparator = path.lastIndexOf(separator);
    // The dialog starts in the folder of the path, without the file name: "D:/out/act.xml" starts
    // in "D:/out". A text without a separator is used as it is.
    QString start = lastSeparator < 0 ? path : path.left(lastSeparator);
    if (start.isEmpty())
        start = QCoreApplication::applicationDirPath();

    if (open)
        return QFileDialog::getOpenFileName(parent, caption, start, filter);

    QString chosen = QFileDialog::getSaveFileName(parent, caption, start, filter);
    // The dialog answers with a whole path: a folder with a point in its name must not keep the
    // extension off a bare file name.
    const QString fileName = chosen.mid(chosen.lastIndexOf(separator) + 1);
    // What follows the first "*" of the filter is appended: with "*.xml" the name "act" becomes
    // "act.xml". A cancelled dialog has no file name and stays empty.
    if (!fileName.isEmpty() && !fileName.contains(QLatin1Char('.')))
        chosen += filter.mid(filter.indexOf(QLatin1Char('*')) + 1);
    return chosen;
}

QString reportPath(const QString &fileName)
{
    return templatePath(fileName, QStringLiteral("Reports"));
}

bool loadUserSettings(const QString &userName, const QString &okCode, bool skip)
{
    // Cleared before the early return, so that nothing of a previously loaded user remains. The
    // okCode passed in holds until a row in Ones replaces it.
    userSecondName.clear();
    userReportDir.clear();
    userUnloadPath.clear();
    userStyleFile.clear();
    userServices.clear();
    userFirms.clear();
    userOkCode = okCode;
    userFound = false;

    if (userName.isEmpty() || skip)
        return true;

    QSqlQuery query(mainDatabase);
    const bool result = readUserSettings(query, sqlQuoted(userName));
    // Called whatever the result is, because readUserSettings also returns true after a failed
    // statement; the error is then found in the query alone.
    errorMessage(query);
    return result;
}

// Forwards to the global function of the same name, with nullptr as its first argument.
void errorMessage(const QSqlQuery &query)
{
    ::errorMessage(nullptr, query);
}

void updateWarning(int flag)
{
    if (flag != 1)
        return;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("ВНИМАНИЕ!!!"),
        QStringLiteral("Уважаемый пользователь!\n\n"
                       "На сервере обновлений размещено актуальное обновление программного "
                       "обеспечения комплекса «Корванис» с критическими изменениями, "
                       "необходимыми для его стабильной работы.\n\n"
                       "Пожалуйста, обратитесь в службу технической поддержки за инструкциями "
                       "по обновлению.\n\n"
                       "Напоминаем, что при несвоевременной установке обновлений производитель "
                       "не несёт ответственности за стабильную работу программы и за "
                       "правильность её расчётов и отчётов."),
        QMessageBox::Ok);
    // Modal: the caller waits here until the user closes the box.
    box.exec();
}

} // namespace spaceCommonSupport
