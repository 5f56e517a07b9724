#ifndef COMMONSUPPORT_H
#define COMMONSUPPORT_H

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

class QSqlQuery;
class QWidget;

// Shared support functions: texts in, texts out.
namespace spaceCommonSupport {

// Month names, January first; capitalised also inside a sentence.
extern QStringList monthNames;
extern QStringList monthNamesGenitive;

// Number words and endings of amounts in words, indexed by a digit.
extern QStringList unitWords;
extern QStringList unitWordsFeminine;
extern QStringList teenWords;
extern QStringList tenWords;
extern QStringList hundredWords;
extern QStringList kopeckEndings;
extern QStringList roubleEndings;
extern QStringList thousandEndings;
extern QStringList millionEndings;

// Declension rules: pattern -> endings of the genitive to the prepositional case, then the
// tested length and the cut length.
using DeclensionRules = QMap<QString, QStringList>;
extern DeclensionRules maleSurnameRules;
extern DeclensionRules maleNameRules;
extern DeclensionRules malePatronymicRules;
extern DeclensionRules femaleSurnameRules;
extern DeclensionRules femaleNameRules;
extern DeclensionRules femalePatronymicRules;

// The current user's settings, as loadUserSettings read them.
extern QString userSecondName;
extern QString userOkCode;
extern QStringList userServices;
extern QStringList userFirms;
extern QString userReportDir;
extern QString userUnloadPath;
extern QString userStyleFile;
extern bool userFound;

// Dates, times and accounting periods (a period number is year * 12 + month).
void initMonthNames();
int daysBetween(const QDate &from, const QDate &to);
QString hoursBetween(const QTime &from, const QTime &to);
QString quotedDateText(const QDate &date);
QString longDateText(const QString &date);
QString monthYearText(const QString &year, const QString &month, bool genitive);
QString periodRangeText(const QString &yearFrom, const QString &monthFrom, const QString &yearTo,
                        const QString &monthTo);
void splitPeriodNumber(int period, QString &year, QString &month);
QString periodNumberText(int period, bool genitive);
QString daysInclusive(const QString &from, const QString &to);
QString periodKey(const QString &year, const QString &month);

// Person names. Sex: 1 male, 2 female, anything else asks resolveSex to decide.
// Case: 1 nominative .. 6 prepositional. Format: 1 full, 2 surname and initials,
// 3 initials and surname. Greeting kind: 1 "г-ну"/"г-же", 2 the salutation of a letter.
QString shortNameInitialsFirst(const QString &surname, const QString &name,
                               const QString &patronymic);
QString shortNameSurnameFirst(const QString &surname, const QString &name,
                              const QString &patronymic);
int resolveSex(const QString &patronymic, const QString &surname, int sex);
void splitPersonName(const QString &fullName, QString &surname, QString &name, QString &patronymic);
QString letterGreeting(const QString &fullName, int kind, int sex);
QString declineWord(const QString &word, const DeclensionRules &rules, int nameCase);
QString declineNameParts(const QString &surname, const QString &name, const QString &patronymic,
                         int nameCase, int sex, int format);
QString declineFullName(const QString &fullName, int nameCase, int sex, int format);
void initDeclensionRules();

// Amounts in words: roubles in words, kopecks in digits.
void initNumberWords();
QString amountInWords(const QString &amount);

// File dialogs, report files and the user's settings.
QString chooseDirectory(QWidget *parent, const QString &dir, const QString &caption);
QString chooseFile(QWidget *parent, const QString &path, const QString &caption,
                   const QString &filter, bool open);
QString reportPath(const QString &fileName);
bool loadUserSettings(const QString &userName, const QString &okCode, bool skip);
void errorMessage(const QSqlQuery &query);
void updateWarning(int flag);

// failure, when given, gets why a dump that ran did not succeed.
QString unloadBase(const QString &unloadPath, const QString &dumpPath, const QString &server,
                   const QString &user, const QString &password, const QString &mode,
                   const QString &autoUnload, bool uniqueName, bool keepExisting,
                   QString *failure = nullptr);

} // namespace spaceCommonSupport

#endif // COMMONSUPPORT_H
