/*
 * Finds the area of premises, houses and accounts at a period and saves new areas for the current
 * month. The info tables hold rows by month, and the look-ups take the latest one not after the
 * period. PremisesAreas does the reading for both a single premises and the sum over a house's
 * accounts. Results are text: an empty text means that no area was found, an empty optional that a
 * query failed and was already reported. The saving functions report nothing and hand a failed
 * statement's error to the caller.
 */
#include "areas.h"

#include "QGUIExtender.h"
#include "decimaltext.h"
#include "globals.h"
#include "qpreparedquery.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QDate>

namespace {

// The columns that describe a house, copied whole into a new month's row.
const char houseDescriptionColumns[]
    = "habited_area, unhabited_area, common_area, attic_area, cellar_area, outhouse_area, "
      "land_area, parking_area, levels_min, levels_max, underground_levels, entrances, "
      "elevators, flats, habited_quarters, unhabited_quarters, energy_efficiency, "
      "additional_info, has_playground, has_sportsground, other_beautification, "
      "foundation_type, floor_type, walls_material, chute_type, chutes, electrical_type, "
      "electrical_entries, heating_type, hot_water_type, cold_water_type, sewerage_type, "
      "sewerage_cesspools_volume, gas_type, ventilation_type, firefighting_type, "
      "drainage_type, contract_code, house_state, method_of_forming_overhaul_fund, "
      "provider_inn, provider_name, common_meeting_protocol_date, "
      "common_meeting_protocol_number, payment_amount_for_1sm, overhaul_additional_info, "
      "cash_balance_beginning_period_consumers_overpayment, cash_balance_beginning_period, "
      "cash_balance_beginning_period_consumers_arrears, charged_for_services, "
      "charged_for_maintenance_of_house, charged_for_maintenance_work, "
      "charged_for_management_service, received_cash, received_cash_from_owners, "
      "received_target_payment_from_owners, received_subsidies, "
      "received_from_use_of_common_property, received_from_other, cash_total, "
      "cash_balance_ending_period_consumers_overpayment, cash_balance_ending_period, "
      "cash_balance_ending_period_consumers_arrears, "
      "balance_beginning_period_consumers_overpayment, balance_beginning_period, "
      "balance_beginning_period_consumers_arrears, "
      "balance_ending_period_consumers_overpayment, balance_ending_period, "
      "balance_ending_period_consumers_arrears, services_claims_received_count, "
      "services_claims_satisfied_count, services_claims_denied_count, "
      "services_produced_recalculation_amount, sent_claims_count, filed_actions_count, "
      "received_cash_amount, works_claims_received_count, works_claims_satisfied_count, "
      "works_claims_denied_count, works_produced_recalculation_amount, is_alarm, "
      "alarm_document_date, alarm_document_number, alarm_reason, alarm_reason_other, "
      "alarm_failure_reason, alarm_failure_document_name, alarm_failure_document_date, "
      "alarm_failure_document_number, unhabited_not_meter_h, unhabited_not_meter_cw, "
      "unhabited_not_meter_hw, unhabited_not_meter_s, goodness_h, goodness_cw, goodness_hw, "
      "goodness_s, is_nature_gas, is_liquefied_gas, supply_system_h, supply_system_hw, "
      "is_not_centralized_h, is_not_centralized_hw, risers_kind, bath_kind, "
      "is_shower_without_bath, is_sink, is_washer, is_toilet, can_install_house_meter_h, "
      "can_install_house_meter_cw, can_install_house_meter_hw, heat_load_by_hour, "
      "service_supplier, service_supplier_h, service_supplier_cw, service_supplier_hw, "
      "service_supplier_s";

// Six digits, the same number as Current_Year*100 + Current_Month: March 2024 gives 202403.
QString periodOf(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

QString periodOrNow(const QString &period)
{
    return period.isEmpty() ? periodOf(QDate::currentDate()) : period;
}

// The row of `alias` is the latest of its key not after the period; the subquery's alias is
// the row's alias followed by "1".
QString latestRowCondition(const QString &table, const QString &alias, const QString &keyColumn,
                           const QString &period)
{
    // For alias RI the inner row is RI1. The 1 is an argument of its own because %21 would be read
    // as place marker 21. With rows of 202401 and 202405 and the period 202403, the first is
    // taken; when every row is later, MAX is NULL and no row matches.
    return QStringLiteral("(%2.Current_Year*100 + %2.Current_Month) = (SELECT "
                          "MAX(%2%5.Current_Year*100+%2%5.Current_Month) FROM %1 %2%5 WHERE "
                          "%2%5.%3 = %2.%3 AND %2%5.Current_Year*100+%2%5.Current_Month <= %4)")
        .arg(table, alias, keyColumn, period, QStringLiteral("1"));
}

// The statement of `column` from the row of `table` that holds for the key `code` at the period.
QString latestRowStatement(const QString &column, const QString &table, const QString &alias,
                           const QString &keyColumn, const QString &code, const QString &period)
{
    // The code goes in unquoted, so callers pass a checked integer key or the ? of a prepared
    // statement. A column that names an alias must name the one given here.
    return QStringLiteral("SELECT %1 FROM %2 %3 WHERE %3.%4 = %5 AND ")
               .arg(column, table, alias, keyColumn, code)
        + latestRowCondition(table, alias, keyColumn, period);
}

QString roomAreaStatement(const QString &code, const QString &period)
{
    return latestRowStatement(QStringLiteral("RI.Area_Common"), QStringLiteral("Room_Info"),
                              QStringLiteral("RI"), QStringLiteral("Room_Code"), code, period);
}

QString roomInFlatAreaStatement(const QString &roomCode, const QString &period)
{
    // RI1 is the room's row and RI2 its flat's, each the latest at the period. The area is the
    // room's, but the join means that a room whose flat has no row up to the period yields
    // nothing.
    return QStringLiteral("SELECT RI1.Area_Common FROM Rooms R JOIN Room_Info RI1 ON R.Room_Code "
                          "= RI1.Room_Code JOIN Room_Info RI2 ON R.Parent_Code = RI2.Room_Code "
                          "WHERE R.Room_Code = %1 AND ")
               .arg(roomCode)
        + latestRowCondition(QStringLiteral("Room_Info"), QStringLiteral("RI1"),
                             QStringLiteral("Room_Code"), period)
        + QStringLiteral(" AND ")
        + latestRowCondition(QStringLiteral("Room_Info"), QStringLiteral("RI2"),
                             QStringLiteral("Room_Code"), period)
        + QLatin1Char(' ');
}

QString houseAreaStatement(const QString &houseCode, const QString &period)
{
    return latestRowStatement(QStringLiteral("HA.Area"), QStringLiteral("House_Additions"),
                              QStringLiteral("HA"), QStringLiteral("House_Code"), houseCode,
                              period);
}

QString accountAreaStatement(const QString &accountCode, const QString &period)
{
    return latestRowStatement(QStringLiteral("AI.Area_Common"), QStringLiteral("Account_Info"),
                              QStringLiteral("AI"), QStringLiteral("Account_Code"), accountCode,
                              period);
}

// The first value of a statement, empty without a row; false with *error when it failed.
bool readFirst(const QString &statement, QString *value, QSqlError *error)
{
    QSqlQuery query(liveDatabase());
    if (!query.exec(statement)) {
        *error = queryFailure(query);
        return false;
    }
    *value = query.next() ? variantText(query.value(0)) : QString();
    return true;
}

bool latestRoomRow(const QString &column, const QString &roomCode, const QString &period,
                   QString *value, QSqlError *error)
{
    return readFirst(latestRowStatement(column, QStringLiteral("Room_Info"), QStringLiteral("RI"),
                                        QStringLiteral("Room_Code"), roomCode, period),
                     value, error);
}

bool execWrite(const QString &statement, QSqlError *error)
{
    // Shows no window on failure: the caller decides what to do with *error.
    QSqlQueryWithLog query(mainDatabase);
    if (query.exec(statement))
        return true;
    *error = queryFailure(query);
    return false;
}

// A copy of the house's row `fromKey` for the month, with the new area, under a new key. The
// values are copied by the database, so texts, NULLs, numbers and dates come over unchanged.
bool copyHouseRow(const QString &fromKey, const QString &houseCode, const QDate &month,
                  const QString &area, QSqlError *error)
{
    // One list serves both the INSERT and the SELECT, so each value lands in its own column. The
    // key, house, year, month and area are given apart and must stay out of the list. A column
    // added to the table has to be added here too, or its value is not carried into the new month.
    const QString columns = QLatin1String(houseDescriptionColumns);
    // The statement comes from a function of the key, since the new key is not known before
    // insertWithNewKey supplies it.
    return insertWithNewKey(
        largestKeyStatement({ QStringLiteral("house_additions"), QStringLiteral("addition_code") }),
        [&](const QString &key) {
            return QStringLiteral("INSERT INTO house_additions (addition_code, house_code, "
                                  "current_year, current_month, area, %1) SELECT %2, %3, %4, "
                                  "%5, %6, %1 FROM %7house_additions WHERE addition_code = %8")
                .arg(columns, keyOrNull(key), houseCode, QString::number(month.year()),
                     QString::number(month.month()), sqlQuoted(area), schemaPrefix, fromKey);
        },
        error);
}

// The areas of premises at one period. Each kind of statement is prepared once, with the
// premises' code bound, since a house adds up thousands of them.
class PremisesAreas
{
public:
    // The period is settled once, so a sum that runs over the end of a month still reads its
    // premises at the same one.
    explicit PremisesAreas(const QString &period)
        : m_at(periodOrNow(period))
        , m_roomInFlat(mainDatabase)
        , m_room(mainDatabase)
        , m_house(mainDatabase)
    { }

    std::optional<QString> area(const QString &houseCode, const QString &flatCode,
                                const QString &roomCode)
    {
        // The most precise code wins. House 5 with flat 12 and room 40 asks for room 40 through
        // its flat. Flat 12 alone, or a room without a flat, asks Room_Info directly, since flats
        // are looked up there too. House 5 alone asks House_Additions.
        const bool roomInFlat = !flatCode.isEmpty() && !roomCode.isEmpty();
        const QString code
            = roomCode.isEmpty() ? (flatCode.isEmpty() ? houseCode : flatCode) : roomCode;
        // A code or period that is no integer gives an empty area without a query, which does not
        // count as a failure. The period is checked as well because it goes into the statement's
        // text unbound.
        if (!isIntegerKey(code) || !isIntegerKey(m_at))
            return QString();
        if (roomInFlat)
            return value(m_roomInFlat, roomInFlatAreaStatement, code);
        if (flatCode.isEmpty() && roomCode.isEmpty())
            return value(m_house, houseAreaStatement, code);
        return value(m_room, roomAreaStatement, code);
    }

private:
    // The first value of the statement for the code, empty without a row; none after the
    // failure's report.
    std::optional<QString> value(QPreparedQuery &query,
                                 QString (*statement)(const QString &, const QString &),
                                 const QString &code)
    {
        // Prepared on first use: an empty lastQuery() means that this kind of statement was not
        // needed yet. The period is part of the prepared text, so one object serves one period.
        if (query.lastQuery().isEmpty() && !query.prepare(statement(QStringLiteral("?"), m_at))) {
            errorMessage(nullptr, query);
            return std::nullopt;
        }
        query.bindValue(0, code);
        if (!query.exec()) {
            errorMessage(nullptr, query);
            return std::nullopt;
        }
        return query.next() ? variantText(query.value(0)) : QString();
    }

    const QString m_at;
    QPreparedQuery m_roomInFlat;
    QPreparedQuery m_room;
    QPreparedQuery m_house;
};

} // namespace

// Each call prepares its statement anew; a loop over many premises should share one PremisesAreas,
// as houseArea does.
std::optional<QString> premisesArea(const QString &houseCode, const QString &flatCode,
                                    const QString &roomCode, const QString &period)
{
    return PremisesAreas(period).area(houseCode, flatCode, roomCode);
}

std::optional<QString> houseArea(const QString &houseCode, const QString &period)
{
    // Stays empty for a code that is no integer and for a house without accounts, unlike the empty
    // optional of a failure.
    QString sum;
    if (!isIntegerKey(houseCode))
        return sum;
    QSqlQuery query(liveDatabase());
    // DISTINCT counts premises, not accounts: three accounts on flat 12 and one on flat 13 add two
    // areas.
    if (!query.exec(QStringLiteral("SELECT DISTINCT flat_code, room_code FROM %1accounts WHERE "
                                   "house_code = %2 ")
                        .arg(schemaPrefix, quotedOrNull(houseCode)))) {
        errorMessage(nullptr, query);
        return std::nullopt;
    }
    PremisesAreas areas(period);
    while (query.next()) {
        // A premises left out is no smaller house, and one failure is told once.
        const std::optional<QString> area
            = areas.area(houseCode, variantText(query.value(0)), variantText(query.value(1)));
        if (!area)
            return std::nullopt;
        sum = decimalAdd(sum, *area);
    }
    return sum;
}

std::optional<QString> accountArea(const QString &accountCode, const QString &period)
{
    // The owners' editor hands its account code over already quoted.
    const bool quoted = accountCode.size() > 2 && accountCode.startsWith(QLatin1Char('\''))
        && accountCode.endsWith(QLatin1Char('\''));
    // '123' has five characters with its quotes, and mid(1, 3) leaves 123; an unquoted code is
    // used as it is.
    const QString code = quoted ? accountCode.mid(1, accountCode.size() - 2) : accountCode;
    if (!isIntegerKey(code))
        return QString();
    // Settled here so that the premises' area and the account's own are read at one period.
    const QString at = periodOrNow(period);
    QSqlQuery query(liveDatabase());
    // The LEFT JOIN keeps an account that has no account_info row; its is_divided is then NULL,
    // which reads as false below.
    if (!query.exec(QStringLiteral("SELECT house_code, A.flat_code, room_code, is_divided FROM "
                                   "%1accounts A LEFT JOIN %1account_info AI ON AI.account_code "
                                   "= A.account_code WHERE A.account_code = %2 ")
                        .arg(schemaPrefix, code))) {
        errorMessage(nullptr, query);
        return std::nullopt;
    }
    if (!query.next())
        return QString();
    const std::optional<QString> area = premisesArea(
        variantText(query.value(0)), variantText(query.value(1)), variantText(query.value(2)), at);
    // A failure, already reported by premisesArea, and an undivided account both end here.
    if (!area || !query.value(3).toBool())
        return area;
    // A divided account holds a part of its premises: its own area, once it has one.
    QSqlQuery own(liveDatabase());
    if (!own.exec(accountAreaStatement(code, at))) {
        errorMessage(nullptr, own);
        return std::nullopt;
    }
    return own.next() ? variantText(own.value(0)) : area;
}

std::optional<bool> accountNonResidential(const QString &accountCode, const QString &period)
{
    // Where nothing can be looked up the answer is false; an empty optional is kept for a failed
    // query.
    if (!isIntegerKey(accountCode))
        return false;
    QSqlQuery query(liveDatabase());
    if (!query.exec(QStringLiteral("SELECT flat_code, room_code FROM %1accounts WHERE "
                                   "account_code = %2")
                        .arg(schemaPrefix, accountCode))) {
        errorMessage(nullptr, query);
        return std::nullopt;
    }
    if (!query.next())
        return false;
    const QString room = variantText(query.value(1));
    // A room's own mark goes before its flat's. An account with neither has no premises to look up
    // in Room_Info and is answered false.
    const QString premises = isIntegerKey(room) ? room : variantText(query.value(0));
    if (!isIntegerKey(premises))
        return false;
    const QString statement = latestRowStatement(
        QStringLiteral("RI.is_nonresidential"), QStringLiteral("Room_Info"), QStringLiteral("RI"),
        QStringLiteral("Room_Code"), premises, periodOrNow(period));
    QString mark;
    QSqlError error;
    if (!readFirst(statement, &mark, &error)) {
        // readFirst just hands the error over, so the report is made here.
        errorMessage(nullptr, statement, error);
        return std::nullopt;
    }
    // Without a row the mark is empty, and toInt() turns that into 0, so the answer is false.
    return mark.toInt() != 0;
}

// Keeps the history: the current month's row is changed in place, but an older one stays and a new
// row is added, so earlier periods still give the old area. Without nonResidential the mark is
// carried over from the latest row.
bool saveRoomArea(const QString &area, const QString &roomCode,
                  const std::optional<int> &nonResidential, QSqlError *error)
{
    // This false leaves *error as it was, as no statement was run.
    if (!isIntegerKey(roomCode))
        return false;
    const QDate today = QDate::currentDate();
    const QString now = periodOf(today);
    const QString year = QString::number(today.year());
    const QString month = QString::number(today.month());
    QString latest;
    if (!latestRoomRow(QStringLiteral("RI.Current_Year*100 + RI.Current_Month"), roomCode, now,
                       &latest, error))
        return false;
    QString flag;
    if (nonResidential)
        flag = QString::number(*nonResidential);
    else if (!latestRoomRow(QStringLiteral("RI.is_nonresidential"), roomCode, now, &flag, error))
        return false;
    // A room with no earlier row or no mark gets 0.
    if (!isIntegerKey(flag))
        flag = QStringLiteral("0");
    // With now at 202403, a latest row of 202403 is updated, while one of 202401 leads to the
    // insert below.
    if (decimalCompare(latest, QStringLiteral("="), now)) {
        return execWrite(QStringLiteral("UPDATE Room_Info SET (area_common, is_nonresidential) = "
                                        "(%1, %5) WHERE Room_Code = %2 AND Current_Year = %3 AND "
                                        "Current_Month = %4")
                             .arg(sqlQuoted(area), roomCode, year, month, flag),
                         error);
    }
    // The new row repeats the flat code of the latest one, or gets NULL if there is none.
    QString flatCode;
    if (!latestRoomRow(QStringLiteral("flat_code"), roomCode, now, &flatCode, error))
        return false;
    return execWrite(QStringLiteral("INSERT INTO Room_Info (room_code, flat_code, area_common, "
                                    "is_nonresidential, current_year, current_month)VALUES (%1, "
                                    "%2, %3, %4, %5, %6)")
                         .arg(roomCode, isIntegerKey(flatCode) ? flatCode : QStringLiteral("NULL"),
                              sqlQuoted(area), flag, year, month),
                     error);
}

// Changes or adds the house's row for the current month, like saveRoomArea, but refuses a house
// with no row up to now: a new row is made by copying the latest one.
bool saveHouseArea(const QString &area, const QString &houseCode, QSqlError *error)
{
    if (!isIntegerKey(houseCode))
        return false;
    const QDate today = QDate::currentDate();
    const QString now = periodOf(today);
    // The month's row has no key of its own: another copy writing the house's area waits until
    // this one is stored, and then finds the row to change instead of adding a second one.
    if (!lockRowForWriting(schemaPrefix + QStringLiteral("houses"), QStringLiteral("house_code"),
                           houseCode, error))
        return false;
    QString latestKey;
    if (!readFirst(latestRowStatement(QStringLiteral("addition_code"),
                                      schemaPrefix + QStringLiteral("House_Additions"),
                                      QStringLiteral("HA"), QStringLiteral("House_Code"), houseCode,
                                      now),
                   &latestKey, error))
        return false;
    // There is no row to copy from. *error stays as it was, since the reads themselves succeeded.
    if (!isIntegerKey(latestKey))
        return false;
    QString period;
    // The latest row may belong to an earlier month, so its period decides between changing and
    // copying.
    if (!readFirst(QStringLiteral("SELECT Current_Year*100 + Current_Month FROM %2House_Additions "
                                  "HA WHERE HA.addition_code = %1")
                       .arg(latestKey, schemaPrefix),
                   &period, error))
        return false;
    if (period == now) {
        return execWrite(QStringLiteral("UPDATE house_additions SET (area) = (%2) WHERE "
                                        "addition_code = %1")
                             .arg(latestKey, sqlQuoted(area)),
                         error);
    }
    // The older month keeps its row and area; the copy carries the house's description into this
    // month.
    return copyHouseRow(latestKey, houseCode, today, area, error);
}
