/*
 * Seeds a housing register in the main database, drives the owners' panel through it and builds
 * the texts and extract rows that tests compare with. A test's own rows travel as SQL text:
 * ownersInsert() or ownerInMeetingSql() goes into extraSql, which createDatabase() runs after the
 * register those rows point to. On the panel the order is ready(), choosePremises(), fillOwner(),
 * okAnswering(), and rows() then reads back what was stored. The extract helpers don't touch the
 * database; they pair input cells with the text expected for them. OwnersTest frames a test
 * function with a fresh register and a check for leftovers.
 */
#include "ownersfixture.h"

#include "QGUIExtender.h"
#include "paneltenants.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"
#include "testsupport.h"
#include "transactions.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace OwnersFixture {

// The caller appends tuples of twelve values in this column order. The one in ownerInMeetingSql()
// reads: owner 1, person 1, account 101, the date, the document, no comment, not archived, area
// 44, share 4/7, and 0 for both kinds.
QString ownersInsert()
{
    return QStringLiteral(
        "INSERT INTO vt_owners (owner_key, person_code, account_code, ownership_date, "
        "ownership_document, comment, archive, area, share_numerator, share_denominator, "
        "is_uninhabited, is_juristic) VALUES ");
}

// The depth is asked of mainDatabase alone. An error window counts while it exists as a top-level
// window, so a test that provokes an error on purpose has to close it before cleanup() looks.
bool leftClean()
{
    return transactionDepth(mainDatabase) == 0 && topLevelWindows<QErrDialog>().isEmpty();
}

// The text must end with a semicolon, because createDatabase() joins extraSql straight to it. The
// keys are fixed since tests and ownerInMeetingSql() name them. Accounts 101 and 104 share
// flat_code 11 and so one premises. A room is tied to its flat in Rooms: 131 lies in 13, which is
// why account 103 goes with 20.5 and not with the flat's 70. Person 3 has the owner's code but
// also a death date, which leaves account 101 with one living owner.
QString registerSql()
{
    return QStringLiteral(
        "INSERT INTO houses (house_code, house_name, house, building, structure) VALUES "
        "(1, 'г. Энск, ул. Лесная, д. 1', '1', NULL, NULL), "
        "(2, 'г. Энск, ул. Лесная, д. 3', '3', NULL, NULL);"
        "INSERT INTO house_additions (addition_code, house_code, current_year, current_month, "
        "area, habited_area, unhabited_area) VALUES "
        "(1, 1, 2020, 1, 300.5, 250.5, 50), (2, 2, 2020, 1, 500, 500, 0);"
        "INSERT INTO accounts (account_code, house_code, building, flat, room, flat_code, "
        "room_code) VALUES "
        "(101, 1, NULL, '2', NULL, 11, NULL), (102, 1, NULL, '10', NULL, 12, NULL), "
        "(103, 1, NULL, '12', '2', 13, 131), (104, 1, NULL, '2', NULL, 11, NULL), "
        "(201, 2, NULL, '5', '1', 21, 211), (202, 2, NULL, NULL, NULL, NULL, NULL), "
        "(203, 2, NULL, '7', NULL, 23, NULL);"
        "INSERT INTO Room_Info (Room_Code, flat_code, Area_Common, is_nonresidential, "
        "Current_Year, Current_Month) VALUES "
        "(11, 11, 44, 0, 2020, 1), (12, 12, 50, 0, 2020, 1), (13, 13, 70, 0, 2020, 1), "
        "(131, 13, 20.5, 0, 2020, 1), (21, 21, 60, 0, 2020, 1), (211, 21, 30.25, 0, 2020, 1), "
        "(23, 23, 0, 0, 2020, 1);"
        "INSERT INTO Rooms (Room_Code, Parent_Code) VALUES (131, 13), (211, 21);"
        "INSERT INTO persons (person_code, person_name, birth_date, death_date, account_code, "
        "ownership_code, relationship, by_registration) VALUES "
        "(1, 'Петров Пётр Ильич', '1970-01-02', NULL, 101, 1310, 'собственник', 1), "
        "(2, 'Петрова Анна Львовна', '1972-03-04', NULL, 101, NULL, 'жена', 1), "
        "(3, 'Петров Илья Ильич', '1940-05-06', '2010-01-01', 101, 1310, 'собственник', 1), "
        "(4, 'Сидоров Иван', '1960-01-01', NULL, 102, 1310, 'собственник', 1), "
        "(5, 'Сидорова Мария', '1962-01-01', NULL, 102, 1310, 'собственник', 1), "
        "(6, 'Козлов Олег', '1980-01-01', NULL, 103, NULL, NULL, 1), "
        "(7, 'Орлов Глеб', '1990-01-01', NULL, 104, 1310, 'собственник', 1), "
        "(8, 'Сидоров Пётр', '1985-01-01', NULL, 102, NULL, 'сын', 1), "
        "(21, 'Белов Андрей', NULL, NULL, 201, 1310, 'собственник', 1), "
        "(22, 'Зайцев Борис', '1955-01-01', NULL, 202, 1310, 'собственник', 1), "
        "(23, 'Волков Денис', '1966-01-01', NULL, 203, 1310, 'собственник', 1);");
}

void createDatabase(const QString &extraSql)
{
    TestDb::createMain(registerSql() + extraSql);
}

// Values go through variantText() and are joined in the order of the select list, so a statement
// for two columns holding 1 and 2 gives "1|2". Without an ORDER BY the order of the rows is up to
// the database.
QStringList rows(const QString &statement)
{
    QStringList found;
    QSqlQuery query(mainDatabase);
    // A failed statement isn't fatal here: next() then returns false at once and the list comes
    // back empty, just as for a statement that finds no rows. The warning in the log tells the two
    // apart.
    if (!query.exec(statement))
        qWarning() << "failed:" << statement;
    while (query.next()) {
        QStringList columns;
        for (int column = 0; column < query.record().count(); ++column)
            columns << variantText(query.value(column));
        found << columns.join(QLatin1Char('|'));
    }
    return found;
}

// The deferred start is waited for only once the panel is shown active; if showing fails, the
// result is false without that wait.
bool ready(PanelTenants *panel)
{
    return showActive(panel) && deferredStartDone(panel);
}

// The click runs the panel's handler to its end, including the nested event loop of a question it
// asks, so everything that must happen during the question is arranged before the click.
int okAnswering(PanelTenants *panel, DialogWatcher *dialogs,
                QDialogButtonBox::StandardButton answer)
{
    dialogs->answerNext(answer);
    int depth = -1;
    // Context object of the timer below. If no event loop ran, the timer is still pending on
    // return; destroying this object cancels it, so the lambda can't write to depth after that
    // variable is gone. It is declared after depth and therefore destroyed before it.
    const QObject whileHere;
    // A zero timer fires as soon as an event loop runs. During the click that is the loop of the
    // open question, so the depth is taken while the question stands and not before or after it.
    QTimer::singleShot(0, &whileHere, [&depth] { depth = transactionDepth(); });
    panel->pbOk->click();
    dialogs->poll();
    return depth;
}

// The house goes first because an account belongs to one house: 101 to 104 to house 1, 201 to 203
// to house 2. The two arguments have to agree with that.
void choosePremises(PanelTenants *panel, const QString &house, const QString &account)
{
    panel->cmbHouseCode->select(house);
    panel->cmbAccountCode->select(account);
}

// Values are set as text, just as typed, so a test can also pass an empty or malformed share, area
// or date.
void fillOwner(PanelTenants *panel, const QString &numerator, const QString &denominator,
               const QString &area, const QString &date)
{
    panel->edShareNumerator->setText(numerator);
    panel->edShareDenominator->setText(denominator);
    panel->edArea->setText(area);
    panel->edOwnershipDate->setText(date);
    // A document that is already there is kept, so a test can enter its own before calling this,
    // and a record being edited doesn't lose the one it has.
    if (panel->edDocument->toPlainText().isEmpty())
        panel->edDocument->setPlainText(QStringLiteral("Выписка из ЕГРН"));
}

// The owner row comes first, then the meeting and the invited person, then the participant that
// refers to them by key. Both dates are put inside quotes and so must be real dates, while
// participant goes in bare as three comma-separated values, which lets a key in it be NULL. The
// arguments are replaced in the second literal alone, as the call binds tighter than the plus.
QString ownerInMeetingSql(const QString &meetingDate, const QString &protocolDate,
                          const QString &participant)
{
    return ownersInsert()
        + QStringLiteral("(1, 1, 101, '2015-05-05', 'Д', NULL, 0, 44, 4, 7, 0, 0);"
                         "INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                         "meeting_date, protocol_date, voting_form) VALUES (1, 1, 1, '%1', '%2', "
                         "30000);"
                         "INSERT INTO vt_inviteds (invited_key, invited_name, owner_key) VALUES "
                         "(1, 'Сидоров Глеб Ильич', 1);"
                         "INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                         "participant_type, owner_key, invited_key) VALUES (1, 1, %3);"
                         "INSERT INTO vt_meeting_items (item_key, meeting_key, decision_type, "
                         "item_number) VALUES (1, 1, 30013, 1);")
              .arg(meetingDate, protocolDate, participant);
}

// The meeting is inserted as given, so the caller writes it just as the message names it, with
// whatever number or date belongs there. The same holds for the two texts below.
QString printedKeptText(const QString &meeting)
{
    return QStringLiteral("Протокол собрания %1 уже составлен: собственника, помещение, долю, "
                          "дату вступления в собственность и документ о собственности, указанные "
                          "в нём, изменить нельзя!")
        .arg(meeting);
}

// Differs from printedKeptText() in what is locked: here the kind of ownership and the
// non-residential mark are named, but not the date or the document. It also tells the user the way
// out, which is to archive the record and enter the ownership anew.
QString countedKeptText(const QString &meeting)
{
    return QStringLiteral("Собственник зарегистрирован на проведённом собрании %1: в этой записи "
                          "нельзя заменить собственника, изменить помещение, долю, вид "
                          "собственности и отметку нежилого помещения. Отметьте запись как "
                          "архивную и введите собственность заново с даты её изменения.")
        .arg(meeting);
}

QString nameKeptText(const QString &meeting)
{
    return QStringLiteral("Протокол собрания %1 уже составлен: ФИО названного в нём собственника "
                          "изменить нельзя!")
        .arg(meeting);
}

// A negative number gives a past day, 0 today. The form is that of the dates in the SQL above,
// such as 2015-05-05, so the result can go straight into ownerInMeetingSql().
QString isoDay(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate);
}

// The headings don't name the cells under them one to one. The fifth, "Тип собственника", stands
// over the kind of premises, while the kind of owner is in the seventh cell under an empty
// heading. The share is split the same way: the numerator under "Доля", the denominator under the
// empty heading after it. Changing the order here means changing extractRow() and
// companyRegister() too.
QStringList extractHeader()
{
    return { "Кадастровый номер",
             "Квартира",
             "Площадь",
             "Тип",
             "Тип собственника",
             "Собственник",
             "",
             "Доля",
             "",
             "Право",
             "Доля2" };
}

// Ten cells for eleven headings: the last column, "Доля2", gets none. The numerator is fixed at 1,
// and the area 45.3 and the name are repeated in extractLine(), so the two must be changed
// together.
QStringList extractRow(const QString &number, const QString &denominator)
{
    return { number,
             "12",
             "45.3",
             "-",
             "Жилое помещение",
             "Иванов",
             "Физическое лицо",
             "1",
             denominator,
             "Общая долевая собственность" };
}

// The quotient is passed as text and not worked out here: denominator "2" needs
// "0.5000000000000000000" with its 19 decimals. The space at the end belongs to the expected line.
// The flat is a parameter although extractRow() writes 12, for rows whose cell a test has changed.
QString extractLine(int shown, int row, const QString &number, const QString &flat,
                    const QString &denominator, const QString &quotient)
{
    return QStringLiteral("%1. Строка %2. Кадастровый номер : %3; Квартира : %4; "
                          "Площадь : 45.3; Тип : Жилое помещение; Собственник : Иванов; "
                          "Тип собственника : Физическое лицо; Право : Общая долевая "
                          "собственность; Доля : 1/%5 (%6) ")
        .arg(QString::number(shown), QString::number(row), number, flat, denominator, quotient);
}

// Goes through premises 1 to 200 and lets the last digit choose the situation, so each of the ten
// occurs twenty times. Digits 0, 1 and 9 give one row and the other seven give two, which makes 60
// + 280 = 340 data rows. What is expected is written down beside the input in the same call of
// add, so a new situation needs its cells and its expected result together.
CompanyRegister companyRegister()
{
    // The order matters: the first three are the labels that add puts before the end, the remark
    // and the status, and the last two are the columns named in unread.
    const QStringList extras { "Дата гос. рег. прекращения права", "Примечание",
                               "Статус собственника", "Тел.", "Дата рег. права" };
    CompanyRegister made;
    // The brackets make one header row of 11 + 5 = 16 cells; without them the extra headings would
    // become a second row.
    made.rows << (extractHeader() << extras);
    made.unread << "O «Тел.»"
                << "P «Дата рег. права»";
    // Eleven names against ten situations: as 11 and 10 have no common factor, a situation meets
    // different names from one ten to the next.
    const QStringList persons { "Гарсия Лопес Хуан Карлос",
                                "Ким Ен Сук Ринатович",
                                "Ан Е Ли",
                                "Шарипов Ш.Ш. угли",
                                "Мамедов Ахмед Рашид оглы, гражданин Азербайджанской Республики",
                                "Иванов Иван Иванович",
                                "Петрова А.С.",
                                "Мухаммад Али Хасан Ахмед",
                                "Алиева Айгюн Рафик гызы",
                                "Ли Ен Хо",
                                "О Сон Ми" };
    const QStringList bodies { "ПАО Банк",
                               "АО Страховая компания",
                               "ООО «Иванов и Петров»",
                               "Город федерального значения Севастополь",
                               "Севастополь / Департамент городского имущества",
                               "Муниципальное образование «Город Энск»" };
    // Each of these counts as a current right to the whole, whatever dates or numbers it holds.
    // The last has a line break and the end of another body's right inside the cell, which must
    // not be taken for the end of the ownership.
    const QStringList soleRights { "Собственность с 12.03.2018",
                                   "Собств.",
                                   "Индивидуальная",
                                   "Собственность по наследству",
                                   "Право собственности зарегистрировано",
                                   "Собственность на основании договора купли-продажи от "
                                   "01.02.2015",
                                   "Собственность с 2018 г.",
                                   "Собственность\nПрекращено право хозяйственного ведения МУП "
                                   "«ЖКХ»" };
    // Added to the word for ownership in the rows of digit 5, where each must make the right an
    // ended one. The years in them lie in the past, unlike the year to come in the default branch.
    const QStringList marks { " (архив)",
                              ", архивная",
                              " [архив]",
                              " (неактуальная запись)",
                              " (запись неактуальна)",
                              " (неактуально)",
                              ", недействующая",
                              " (недействительна)",
                              " (до 2021)",
                              " - архив",
                              " (не действует)",
                              " (бывшая)",
                              " (2015-2021)" };
    // The end of another thing than the ownership, or a day of another matter, beside the
    // former owners' sales in the same column.
    const QStringList otherEnds { "Прекращено право аренды 01.02.2020",
                                  "Прекращено право хоз. ведения",
                                  "Жилец выбыл 01.02.2020",
                                  "Прекращен договор найма",
                                  "Снят с рег. учёта 01.02.2020",
                                  "льгота до 01.02.2020",
                                  "член ТСЖ с 2010 по 2019",
                                  "исключён из членов ТСЖ",
                                  "закрыт лицевой счёт",
                                  "прекращена подача газа",
                                  "погашен долг",
                                  "снят с регистрации",
                                  "прекращён договор с УК" };
    const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
    const QString half = QStringLiteral("1/2 (0.5000000000000000000)");
    // Taken from the clock, since the rows below need an end that falls on the very day of the
    // test; nextYear likewise stays in the future whenever the test runs.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString nextYear = QString::number(QDate::currentDate().year() + 1);
    // end, remark and status are the cells of the columns L, M and N.
    const auto add = [&](int premises, const QString &name, const QString &kind,
                         const QString &right, const QString &end, const QString &remark,
                         const QString &status, const QString &listed) {
        const QString flat = QString::number(premises);
        // Sixteen cells in the order of the header. Both share cells are empty, so the share has
        // to follow from the words of the right. Rows of the same premises get the same flat and
        // cadastral number, which ends in 107 for premises 7, and so a former owner and the
        // successor meet on one object.
        made.rows << QStringList {
            QStringLiteral("77:01:0002002:%1").arg(premises + 100),
            flat,
            QStringLiteral("52.4"),
            "-",
            "Жилое помещение",
            name,
            kind,
            "",
            "",
            right,
            "",
            end,
            remark,
            status,
            QStringLiteral("+7 900 000-%1").arg(premises, 2, 10, QLatin1Char('0')),
            "12.03.2018"
        };
        QString shown = right;
        const QStringList said { end, remark, status };
        // Empty cells add nothing. The right "Собственность" with the end 15.05.2021 becomes two
        // lines, the second being "Дата гос. рег. прекращения права: 15.05.2021".
        for (int at = 0; at < said.size(); ++at) {
            if (!said.at(at).isEmpty())
                shown += QLatin1Char('\n') + extras.at(at) + QStringLiteral(": ") + said.at(at);
        }
        // One entry goes to each list per row, so right and listed at index i belong to rows at i
        // + 1, after the header.
        made.right << shown;
        made.listed << listed;
    };
    const QString person = QStringLiteral("Физическое лицо");
    const QString body = QStringLiteral("Юридическое лицо");
    const QString ended = QStringLiteral("ended");
    for (int premises = 1; premises <= 200; ++premises) {
        const QString name = persons.at(premises % persons.size());
        // The shift by 3 among eleven names keeps the former owner different from the current one:
        // premises 15 takes names 4 and 7.
        const QString former = persons.at((premises + 3) % persons.size());
        const QString sole = soleRights.at(premises % soleRights.size());
        // Filled for premises divisible by 3 and empty for the rest. The branches that pass it on
        // still expect a full or half share, since such a remark doesn't end the ownership.
        const QString lease
            = premises % 3 ? QString() : otherEnds.at(premises / 3 % otherEnds.size());
        switch (premises % 10) {
        case 0:
            add(premises, name, person, sole, "", lease, "Собственник", whole);
            break;
        // A dash in the end column means no end: the share stays whole, though the dash is still
        // shown after the right. The body is chosen by the tens, because with the last digit fixed
        // at 1, premises % 6 would reach just the odd places.
        case 1:
            add(premises, bodies.at(premises / 10 % bodies.size()), body, sole, "-", "", "", whole);
            break;
        // A person and a body hold one half each. The fraction stands in the words of the right
        // alone.
        case 2: {
            const QString right = "Общая долевая собственность с 12.03.2018, доля в праве 1/2";
            add(premises, name, person, right, "", "", "", half);
            add(premises, bodies.at(premises % bodies.size()), body, right, "", lease, "", half);
            break;
        }
        // Joint owners have no share of their own, so the kind of ownership is expected in its
        // place. The slashes in the registration number must not be read as a fraction.
        case 3: {
            const QString right = QStringLiteral("Общая совместная собственность с 12.03.2018, "
                                                 "№ 77-77/001/2018-%1")
                                      .arg(premises);
            add(premises, name, person, right, "", "", "", "совместная собственность");
            add(premises, former, person, right, "", "", "", "совместная собственность");
            break;
        }
        case 4:
            // The former owner's end in the end column, dated in the past or today.
            add(premises, former, person, "Собственность",
                premises % 20 == 4 ? QStringLiteral("15.05.2021") : today, "", "", ended);
            // The successor on the same premises holds the whole, so the former owner's row must
            // not count beside it. Premises 4, 24 and 44 have the past day, 14, 34 and 54 today,
            // and an end dated today already counts as ended.
            add(premises, name, person, sole, "", "", "", whole);
            break;
        case 5:
            add(premises, former, person, "Собственность" + marks.at(premises / 10 % marks.size()),
                "", "", "", ended);
            // This remark carries a past date too, but it tells when the ownership began, so the
            // row stays current.
            add(premises, name, person, sole, "", "Новый собственник с 15.05.2021", "", whole);
            break;
        // Here the right and the end column say nothing of an end; the remark alone does. Premises
        // 6 takes the first wording, 16 the second, and 46 the first again.
        case 6: {
            const QStringList remarks { "продал квартиру 15.05.2021",
                                        "Собственник продал квартиру 15.05.2021",
                                        "Бывший собственник с 15.05.2021",
                                        "переоформлено на нового собственника 15.05.2021" };
            add(premises, former, person, "Собственность", "",
                remarks.at(premises / 10 % remarks.size()), "", ended);
            add(premises, name, person, sole, "", "", "Собственник", whole);
            break;
        }
        // The same with the status column as the only sign, against "Собственник" in the
        // successor's row.
        case 7: {
            const QStringList statuses { "бывший", "прежний", "продал 15.05.2021",
                                         "не собственник" };
            add(premises, former, person, "Собственность", "", "",
                statuses.at(premises / 10 % statuses.size()), ended);
            add(premises, name, person, sole, "", "", "Собственник", whole);
            break;
        }
        // The mark is part of the name cell, while the right is plain and the other cells are
        // empty.
        case 8:
            add(premises, former + " (бывший собственник)", person, "Собственность", "", "", "",
                ended);
            add(premises, name, person, sole, "", lease, "", whole);
            break;
        default: {
            // Ends that cannot be placed: a day to come, words, a year to come.
            const int way = premises / 10 % 3;
            const QString end = way == 0 ? QStringLiteral("15.05.2099")
                : way == 1               ? QStringLiteral("см. примечание")
                                         : QString();
            const QString right = way == 2 ? "Собственность (по " + nextYear + " г.)"
                                           : QStringLiteral("Собственность");
            // No successor is added. The expected text quotes the place that leaves the doubt: the
            // right itself when the year stands in it, otherwise the label of the end column with
            // its cell.
            add(premises, name, person, right, end, "", "",
                QStringLiteral("не известно, действует ли право: «%1»")
                    .arg(way == 2 ? right : extras.at(0) + QStringLiteral(": ") + end));
        }
        }
    }
    return made;
}

} // namespace OwnersFixture

// Qt Test finds this slot by name and calls it before each test function, for a derived test class
// as well. A derived class that declares its own init() replaces this one and has to call it to
// get the register.
void OwnersTest::init()
{
    OwnersFixture::createDatabase();
}

// Runs after a failed test function too, so a transaction left open is reported with the test that
// left it.
void OwnersTest::cleanup()
{
    QVERIFY2(OwnersFixture::leftClean(), "a transaction stayed open or an error was reported");
}
