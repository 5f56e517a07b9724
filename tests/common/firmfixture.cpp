/*
 * Supplies SQL text for a test database and runs none of it. The base rows come as one string of
 * statements parted by semicolons, the meeting as a list of single statements, so a caller handles
 * the two differently. The meeting rows name house 1 and firm 1 by key and go in after the base
 * rows.
 */
#include "firmfixture.h"

namespace FirmFixture {

// Rows that others refer to come first: firms and houses precede their links and the contract.
// List entry 900 has type 58, so a query that does not filter by type 57 returns four entries
// instead of three.
QString sql()
{
    return QStringLiteral(
        "INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, "
        "Internal_List_Type_Key) VALUES (721, 'Управляющая компания', 57), (722, 'ТСЖ', 57), "
        "(723, 'Подрядчик', 57), (900, 'Чужой список', 58);"
        "INSERT INTO Okopf (Okopf_Code, Okopf_Char_Code, Okopf_Name) VALUES (1, '12300', "
        "'Общества с ограниченной ответственностью'), (2, '20716', 'Товарищества собственников "
        "жилья');"
        "INSERT INTO houses (house_code, house_name, house, building, structure) VALUES "
        "(1, 'г. Энск, ул. Садовая, д. 5', '5', NULL, NULL), "
        "(2, 'г. Энск, ул. Садовая, д. 12а, корп. 1', '12а', '1', NULL), "
        "(3, 'г. Энск, ул. Ленина, д. 10', '10', NULL, NULL), "
        "(4, 'г. Энск, ул. Садовая, д. 9', '9', NULL, NULL);"
        "INSERT INTO Firms (Firm_Code, Firm_Name, Firm_Name_Short, INN, Archive, Fias_Street_Code, "
        "House, firm_type) VALUES (1, 'Уют', 'УК Уют', '3528000001', 0, "
        "'00000000-0000-0000-0000-000000000071', '5', 721), (2, 'Ленина', 'ТСЖ Ленина', "
        "'3528000002', 0, '00000000-0000-0000-0000-000000000071', '9', 722);"
        "INSERT INTO Firm_Types (Firm_Code, Firm_Type) VALUES (1, 721), (2, 722);"
        "INSERT INTO house_firms (house_code, firm_code) VALUES (1, 1), (2, 1), (1, 2);"
        "INSERT INTO House_Management_Contracts (Contract_Code, House_Code, Management_Reason, "
        "Contract_Start_Date, Contract_End_Date, Management_Contract_Number, "
        "Management_Contract_Date) VALUES (1, 1, 'Решение собрания', '2020-01-01', '2020-12-31', "
        "'A-1', '2019-12-15');");
}

QStringList heldMeetingSql()
{
    // The meeting date 2020-06-10 lies inside the contract's term, and the meeting row precedes
    // the participant that names its key.
    return { QStringLiteral("INSERT INTO vt_meetings (meeting_key, house_code, meeting_number, "
                            "meeting_date, protocol_date) VALUES (1, 1, 1, '2020-06-10', "
                            "'2020-06-20')"),
             QStringLiteral("INSERT INTO vt_meeting_participants (participant_key, meeting_key, "
                            "participant_type, firm_key) VALUES (1, 1, 30006, 1)") };
}

} // namespace FirmFixture
