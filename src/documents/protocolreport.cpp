#include "protocolreport.h"

#include "QGUIExtender.h"
#include "appendixsheets.h"
#include "commonutilities.h"
#include "decimaltext.h"
#include "decisionfigures.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingtexts.h"
#include "messagereport.h"
#include "protocoldata.h"
#include "protocoltexts.h"
#include "xmlreport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

const QString protocolSheet = QStringLiteral("Protocol");
// The list of the owners who signed for their ballots at the meeting, made from the sheet of the
// presence list.
const QString receiptSheet = QStringLiteral("AppReceipts");
const QString initiatorsSheet = QStringLiteral("AppInitiators");
const QString coverSourceSheet = QStringLiteral("AppAdd");

// The protocol's head data go on after the columns the notice has.
enum ProtocolHeaderColumn {
    ProtocolDate = VotingFormCode + 1,
    MeetingNumber,
    StoragePlace,
    StoragePlaceCopy
};

// Columns of the agenda items model.
const int firstVoteColumn = 5;
const int firstShareColumn = 11;
const int decisionTypeColumn = 17;
const int firstTakingPartColumn = 18;

QString block(const char *name)
{
    return QStringLiteral("#BLOCK#%1#").arg(QLatin1String(name));
}

QString detailMarker(int number)
{
    return QStringLiteral("#df_%1#").arg(number);
}

QString code(int value)
{
    return QString::number(value);
}

QString withComma(QString value)
{
    return value.replace(QLatin1Char('.'), QLatin1Char(','));
}

// After the sheet is selected again, its page fill goes on from the rows below its last page
// break instead of from its first row.
void resumePageFill(XmlReport &report)
{
    int lastBreak = 0;
    const QDomNodeList breaks = report.worksheet.firstChildElement(QStringLiteral("PageBreaks"))
                                    .elementsByTagName(QStringLiteral("Row"));
    for (int i = 0; i < breaks.size(); ++i)
        lastBreak = qMax(lastBreak, breaks.at(i).toElement().text().toInt());
    int fill = report.pageStartHeight;
    int number = 0;
    QDomElement last;
    for (QDomElement row = report.table.firstChildElement(QStringLiteral("Row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("Row"))) {
        if (++number > lastBreak)
            fill += report.rowHeight(row, false);
        last = row;
    }
    report.pageFill = fill;
    report.lastMeasuredRow = last;
}

// One call of the protocol builder: its data, the sheets it fills and their appendix numbers.
class ProtocolBuilder
{
public:
    ProtocolBuilder(const QString &meetingKey, bool blank)
        : m_key(statementKey(meetingKey))
        , m_blank(blank)
        , m_electing(m_key)
        , m_attendanceQuery(mainDatabase)
        , m_rolesQuery(mainDatabase)
    { }

    QString build(const QString &sheetKey, QString *refusal)
    {
        if (!loadDocumentTemplate(m_report, QStringLiteral("WP.xml")) || !meetingStillStored(m_key))
            return QString();
        // A failed read refuses the protocol: nothing after it is read in vain.
        using Step = void (ProtocolBuilder::*)();
        for (const Step step :
             { &ProtocolBuilder::readVoteFigures, &ProtocolBuilder::loadData,
               &ProtocolBuilder::fillFirstAppendices, &ProtocolBuilder::printHead,
               &ProtocolBuilder::printInitiators, &ProtocolBuilder::readAttendance,
               &ProtocolBuilder::fillAttendanceAppendices, &ProtocolBuilder::printAttendance,
               &ProtocolBuilder::printHouseAndQuorum, &ProtocolBuilder::printAgenda,
               &ProtocolBuilder::addFurtherAppendices, &ProtocolBuilder::printAppendixList,
               &ProtocolBuilder::printSignatures }) {
            (this->*step)();
            if (m_reads.failed())
                return QString();
        }
        m_report.setPrintArea(m_report.rowCount(), m_report.columnCount(), false);
        const bool single = !sheetKey.isEmpty() && sheetKey != QLatin1String("0");
        if (single && !m_filledSheets.contains(sheetKey)) {
            if (refusal)
                *refusal = missingListText(sheetKey);
            return QString();
        }
        return output(sheetKey);
    }

private:
    QString header(int column) const { return modelText(&m_header, 0, column); }

    // Those taking part hold strictly more than half of all owners' votes.
    bool hasQuorum() const { return m_quorum; }

    // A meeting held in person votes only with its quorum; decisions handed in by absentee
    // voting exist whatever the quorum.
    bool votingHeld() const
    {
        return hasQuorum() || header(VotingFormCode).toInt() != VotingForm::InPerson;
    }

    bool hasVotingAppendixRow(int type) const { return votingHeld() && hasAppendixRow(type); }

    // The figures of the meeting's own dates, as its vote results count them.
    void readVoteFigures()
    {
        MeetingVotes votes(m_key);
        m_absentVotes = votes.absent();
        m_decimals = votes.figureDecimals();
        m_takingPartVotes = votes.takingPart();
        m_allOwnerVotes = votes.allOwners();
        // The owners' decisions handed in: one per owner with a vote recorded.
        int voted = 0;
        m_ownersTakingPart.clear();
        for (const RegisteredOwner &owner : votes.owners()) {
            if (!owner.itemVotes.isEmpty())
                ++voted;
            if (owner.takesPart)
                m_ownersTakingPart.insert(owner.ownerKey, owner);
        }
        m_votedCount = QString::number(voted);
        m_takingPartCount = QString::number(votes.takingPartCount());
        m_quorum = votes.hasQuorum();
    }

    void loadData()
    {
        LoadProtocolHeader(&m_header, m_key);
        m_appHeadText = QStringLiteral("к протоколу №%1 от %2 общего собрания собственников "
                                       "помещений в многоквартирном доме по адресу %3")
                            .arg(header(MeetingNumber), header(ProtocolDate), header(HouseName));
        LoadProtocolInitiators(&m_initiators, m_key, header(MeetingDate));
        LoadProtocolItems(&m_items, m_key, m_allOwnerVotes, m_takingPartVotes, m_absentVotes,
                          m_decimals);
        LoadProtocolReestr(&m_register, m_key);
        m_counters.clear();
        if (!hasQuorum())
            return;
        QStringList keys;
        m_chairmanName = LoadProtocolElected(code(ParticipantType::Chairman), m_key,
                                             &m_chairmanByItem, &m_electing, &keys)
                             .value(0);
        m_chairmanKey = keys.value(0);
        m_secretaryName = LoadProtocolElected(code(ParticipantType::Secretary), m_key,
                                              &m_secretaryByItem, &m_electing, &keys)
                              .value(0);
        m_secretaryKey = keys.value(0);
        LoadProtocolCounters(&m_counters, m_key, nullptr, &m_electing);
    }

    // A block of the protocol's own sheet, followed by the page check of flowing text so that
    // a long protocol goes on over further pages.
    bool printSection(const char *name, std::initializer_list<MarkerValue> values = {})
    {
        if (!printDocumentBlock(m_report, block(name), values))
            return false;
        m_lastSection = block(name);
        if (m_report.sheetName == protocolSheet)
            breakFlowingPage(m_report);
        return true;
    }

    void selectProtocol()
    {
        m_report.selectWorksheet(protocolSheet);
        resumePageFill(m_report);
    }

    // Removal leaves the first sheet, the protocol's own, selected.
    void removeSheet(const QString &name)
    {
        m_report.removeWorksheet(name);
        resumePageFill(m_report);
    }

    void addSheetEntry(const QString &sheet, const QString &appendixName)
    {
        m_filledSheets << sheet;
        m_sheetNumbers << appendixName;
    }

    void fillFirstAppendices()
    {
        int pages = 0;
        FillAppReestr(&m_register, m_report, m_appHeadText, &pages);
        addSheetEntry(QStringLiteral("Reestr"), QStringLiteral("App_1"));
        m_appendixList << appendixPagesLine(1, QStringLiteral("Реестр собственников"), pages);

        m_report.selectWorksheet(QStringLiteral("AppMessage"));
        QString unusedDate;
        FillMessageReport(m_report, m_key, true, false, unusedDate, pages, true, m_appHeadText);
        addSheetEntry(QStringLiteral("AppMessage"), QStringLiteral("App_2"));
        m_appendixList << appendixPagesLine(
            2, QStringLiteral("Копия сообщения о проведении общего собрания собственников"), pages);

        // A meeting without a listed proof of notice names it as the list of appendices would.
        const QStringList proof = LoadProtocolApps(AppendixType::NoticeProof, m_key);
        const QString name = proof.isEmpty()
            ? noticeProofName(header(NotificationCode) == code(NotificationForm::HandDelivery))
            : proof.value(1);
        FillAppDelivery(&m_register, m_report, m_appHeadText, &pages, name);
        // The documents' own count where the user gave one, else the sheet printed.
        if (!name.contains(QStringLiteral("Реестр")) && proof.value(2).toInt() > 0)
            pages = proof.value(2).toInt();
        m_appendixList << appendixPagesLine(3, name, pages);
        selectProtocol();
        addSheetEntry(QStringLiteral("AppDelivery"), QStringLiteral("App_3"));
    }

    void printHead()
    {
        // The two markers are spelt with a Cyrillic "с" in "protoсol".
        printSection(
            "HEADER",
            { { QStringLiteral("#proto\u0441ol_date#"), header(ProtocolDate), fittedValue },
              { QStringLiteral("#proto\u0441ol_num#"), header(MeetingNumber), fittedValue },
              { QStringLiteral("#storage_place#"), header(StoragePlace), fittedValue },
              { QStringLiteral("#storage_place_copy#"), header(StoragePlaceCopy), fittedValue } });
        printSection(
            "GENERAL_PART",
            { { QStringLiteral("#general_header#"),
                protocolGeneralHeader(header(MeetingKind), header(FormGenitive), header(HouseName)),
                fittedValue },
              { QStringLiteral("#general_text#"),
                protocolGeneralText(header(MeetingDate), header(DecisionDate), header(HouseName),
                                    header(MeetingKind), header(FormGenitive)),
                fittedValue } });
        const int form = header(VotingFormCode).toInt();
        if (form <= VotingForm::Mixed)
            printSection("RESIDENT_PART",
                         { { QStringLiteral("#resident_text#"),
                             protocolResidentText(header(MeetingDate), header(StartTime),
                                                  header(MeetingPlace)),
                             fittedValue } });
        if (form > VotingForm::InPerson && !header(DecisionDate).isEmpty())
            printSection("DISTANT_PART",
                         { { QStringLiteral("#distant_text#"),
                             protocolDistantText(header(MeetingDate), header(DecisionDate),
                                                 header(DecisionPlace)),
                             fittedValue } });
    }

    void printInitiators()
    {
        const QString initText = QStringLiteral("#init_text#");
        // The list of appendices the user saved attaches the initiators' list also for one.
        const bool asAppendix = !LoadProtocolApps(AppendixType::Initiators, m_key).isEmpty();
        if (m_initiators.rowCount() == 1)
            printSection("INIT_HEADER",
                         { { initText, soleInitiatorText(m_initiators), fittedValue } });
        else if (asAppendix)
            printSection("INIT_HEADER",
                         { { initText,
                             QStringLiteral("Список инициаторов собрания представлен в приложении "
                                            "№ %1")
                                 .arg(4),
                             fittedValue } });
        else
            printSection(
                "INIT_HEADER",
                { { initText, QStringLiteral("Инициаторами собрания являются:"), fittedValue } });
        if (!asAppendix) {
            m_appendixNumber = 4;
            if (m_initiators.rowCount() == 1) {
                removeSheet(initiatorsSheet);
                return;
            }
            selectProtocol();
            removeSheet(initiatorsSheet);
            printInitiatorRows();
            return;
        }
        m_report.selectWorksheet(initiatorsSheet);
        printDocumentBlock(m_report, block("INIT_HEADER_APP"),
                           { { QStringLiteral("#app_numi#"), QStringLiteral("4"), fittedValue },
                             { QStringLiteral("#AppHeadText#"), m_appHeadText, fittedValue } });
        const int pages = printInitiatorRows();
        m_report.setPrintArea(m_report.rowCount(), m_report.columnCount(), false);
        m_appendixList << appendixPagesLine(4, QStringLiteral("Список инициаторов"), pages);
        addSheetEntry(initiatorsSheet, QStringLiteral("App_4"));
        selectProtocol();
        m_appendixNumber = 5;
    }

    // The initiators as a list with its column heads repeated on every page; the pages used.
    int printInitiatorRows()
    {
        printSection("INIT_HEADER_1");
        printSection("INIT_HEADER_2");
        int pages = 1;
        const QString detail = block("INIT_DETAIL");
        if (!m_report.selectBlock(detail))
            return pages;
        for (int row = 0; row < m_initiators.rowCount(); ++row) {
            printListRow(m_report, detail, block("INIT_HEADER_1"),
                         { { detailMarker(1), modelText(&m_initiators, row, 0), fittedValue },
                           { detailMarker(2), modelText(&m_initiators, row, 1), fittedValue },
                           { detailMarker(3), modelText(&m_initiators, row, 2), fittedValue } },
                         &pages);
        }
        return pages;
    }

    bool hasAppendixRow(int type) const
    {
        return !selectText(QStringLiteral("SELECT app_key FROM  %1vt_protocol_app WHERE "
                                          "meeting_key = %2 AND app_type = %3")
                               .arg(schemaPrefix, m_key, code(type)))
                    .isEmpty();
    }

    void fillAttendanceAppendices()
    {
        const int mode
            = selectText(QStringLiteral("SELECT app_type FROM  %1vt_protocol_app WHERE meeting_key "
                                        "= %2 AND app_type > %3 AND app_type < %4")
                             .arg(schemaPrefix, m_key, code(AppendixType::InvitedList),
                                  code(AppendixType::OwnersDecisions)))
                  .toInt();
        const int number = m_appendixNumber;
        const auto sheetName
            = [number](int part) { return QStringLiteral("App_%1_%2").arg(number).arg(part); };
        int part = 0;
        int pages = 0;
        m_listPages = 0;
        m_attendanceLists = AttendanceLists();
        const bool anyonePresent = m_attendance.owners + m_attendance.representatives > 0;
        // Representatives that no list of their own names stand beside their owners.
        const bool listedApart = mode == AppendixType::DelegatesSeparate
            || (mode == AppendixType::DelegatesInInvited
                && hasAppendixRow(AppendixType::InvitedList));
        const bool besideOwners = mode == AppendixType::DelegatesInPresent
            || (m_attendance.representatives > 0 && !listedApart);
        // Each list has a sheet of its own: the receipt list is a copy of the presence list's,
        // made before that one is filled or removed.
        const bool receipts = hasAppendixRow(AppendixType::BallotReceiptList);
        if (receipts)
            m_report.copyWorksheet(QStringLiteral("AppOwners"), receiptSheet);
        // The representatives are listed as counted present: for the owners taking part, also
        // where ballots were received through them.
        const QList<QString> owners = m_ownersTakingPart.keys();
        const QSet<QString> ownersTakingPart(owners.cbegin(), owners.cend());
        const QSet<QString> *representedListed = &ownersTakingPart;
        // Those present are listed even where the saved list of appendices leaves them out,
        // unless a list of those who voted stands for them.
        if (hasAppendixRow(AppendixType::PresenceList)
            || (anyonePresent && !hasVotingAppendixRow(AppendixType::VotingList))) {
            FillAppOwners(&m_register, number, m_report, m_appHeadText, &m_listPages, false,
                          besideOwners, m_blank);
            addSheetEntry(QStringLiteral("AppOwners"), sheetName(++part));
            m_attendanceLists.presence = true;
        } else {
            removeSheet(QStringLiteral("AppOwners"));
        }
        if (receipts) {
            FillAppOwners(&m_register, number, m_report, m_appHeadText, &pages, true, besideOwners,
                          m_blank, receiptSheet);
            m_listPages += pages;
            addSheetEntry(receiptSheet, sheetName(++part));
            m_attendanceLists.ballotReceipts = true;
        }
        if (hasVotingAppendixRow(AppendixType::VotingList)) {
            ++part;
            FillAppVotes(&m_register, number, m_report, m_appHeadText, &pages,
                         mode > 0 || besideOwners, part > 1);
            m_listPages += pages;
            addSheetEntry(QStringLiteral("AppVotes"), sheetName(part));
            m_attendanceLists.voting = true;
        } else {
            removeSheet(QStringLiteral("AppVotes"));
        }
        if (mode == AppendixType::DelegatesSeparate) {
            addSheetEntry(QStringLiteral("AppDelegates"), sheetName(++part));
            FillAppDelegates(number, m_report, m_key, m_appHeadText, &pages, true, true, m_blank,
                             representedListed, &m_ownersRepresenting);
            m_listPages += pages;
            m_attendanceLists.representatives = true;
        } else {
            removeSheet(QStringLiteral("AppDelegates"));
        }
        if (hasAppendixRow(AppendixType::InvitedList)) {
            FillAppDelegates(number, m_report, m_key, m_appHeadText, &pages, false,
                             mode == AppendixType::DelegatesInInvited, m_blank, representedListed,
                             &m_ownersRepresenting);
            m_listPages += pages;
            addSheetEntry(QStringLiteral("AppInvitedes"), sheetName(++part));
            m_attendanceLists.invited = true;
        } else {
            removeSheet(QStringLiteral("AppInvitedes"));
        }
        selectProtocol();
    }

    // Each person present counted once, the owners as the quorum counts them: an owner whose
    // representative came is counted as the representative, one representing several owners
    // once, an owner of several premises once (ownerPerson).
    void readAttendance()
    {
        m_attendance = Attendance();
        const QString statement
            = QStringLiteral(
                  "SELECT MI.owner_key, MI.invited_name, coalesce(MI.delegate_name || ' / ', '') "
                  "|| MI.invited_name FROM %1vt_meeting_participants MP JOIN %1vt_inviteds MI ON "
                  "MP.invited_key = MI.invited_key WHERE MP.meeting_key = %2 AND "
                  "MP.participant_type = %3")
                  .arg(schemaPrefix, m_key, code(ParticipantType::Invited));
        if (!m_attendanceQuery.exec(statement)) {
            databaseFailureBox(nullptr, m_attendanceQuery);
            return;
        }
        // Who represents whom, by the representative's name.
        QList<QPair<QString, QString>> representing;
        // Each invited person's own name and his name as listed.
        QList<QPair<QString, QString>> invited;
        QSet<QString> represented;
        while (m_attendanceQuery.next()) {
            const QString owner = variantText(m_attendanceQuery.value(0));
            const QString name = variantText(m_attendanceQuery.value(1));
            if (owner.isEmpty()) {
                invited.append({ name, variantText(m_attendanceQuery.value(2)) });
                continue;
            }
            represented.insert(owner);
            if (m_ownersTakingPart.contains(owner))
                representing.append({ name, owner });
        }
        QSet<QString> owners;
        // The owners counted, by their compared names and premises: the only ties of two rows
        // of natural persons the meeting itself makes.
        QSet<QPair<QString, QString>> ownersPresent;
        for (const RegisteredOwner &owner : qAsConst(m_ownersTakingPart)) {
            if (represented.contains(owner.ownerKey))
                continue;
            owners.insert(owner.person);
            if (!owner.premises.isEmpty())
                ownersPresent.insert({ comparedName(owner.name), owner.premises });
        }
        // A co-owner present who represents another owner of her premises, as a mother her
        // child, is counted as an owner, whomever else she represents.
        m_ownersRepresenting.clear();
        for (const auto &person : qAsConst(representing)) {
            const QString compared = comparedName(person.first);
            if (ownersPresent.contains({ compared, m_ownersTakingPart[person.second].premises }))
                m_ownersRepresenting.insert(compared);
        }
        QSet<QString> representatives;
        for (const auto &person : qAsConst(representing)) {
            if (!m_ownersRepresenting.contains(comparedName(person.first)))
                representatives.insert(comparedName(person.first));
        }
        // One invited who represents an owner as well is counted as the representative (or as
        // the owner she is).
        QSet<QString> invitedPersons;
        for (const auto &person : qAsConst(invited)) {
            const QString compared = comparedName(person.first);
            if (!representatives.contains(compared) && !m_ownersRepresenting.contains(compared))
                invitedPersons.insert(comparedName(person.second));
        }
        m_attendance.read = true;
        m_attendance.owners = owners.size();
        m_attendance.representatives = representatives.size();
        m_attendance.invited = invitedPersons.size();
    }

    QString attendance() const
    {
        if (!m_attendance.read)
            return QString();
        const Attendance &a = m_attendance;
        // The text names as attached only a list of those present.
        return attendanceText(m_attendanceLists.presence ? m_appendixNumber : 0,
                              QString::number(a.owners), QString::number(a.representatives),
                              QString::number(a.invited),
                              QString::number(a.owners + a.representatives + a.invited));
    }

    void printAttendance()
    {
        printSection("OWNER_HEADER",
                     { { QStringLiteral("#owner_text#"), attendance(), fittedValue } });
        // Without any list of those present the number goes to the next appendix.
        if (m_attendanceLists.any())
            m_appendixList << appendixPagesLine(
                m_appendixNumber, attendanceAppendixName(m_attendanceLists), m_listPages);
        else
            --m_appendixNumber;
        // The template's sentence refers the invited persons to the list of those present.
        if (m_attendanceLists.presence && m_attendanceLists.invited)
            printSection("VIP");
        if (!m_chairmanName.isEmpty() && !m_chairmanByItem)
            printSection("BOSS",
                         { { QStringLiteral("#boss_name#"), m_chairmanName, fittedValue } });
        if (!m_secretaryName.isEmpty() && !m_secretaryByItem)
            printSection("SECRETARY",
                         { { QStringLiteral("#secretary_name#"), m_secretaryName, fittedValue } });
        bool firstMember = true;
        for (int row = 0; row < m_counters.rowCount(); ++row) {
            // A member elected by an item is named by its decision.
            if (modelText(&m_counters, row, 1) == QLatin1String("1"))
                continue;
            printSection("COUNTERS",
                         { { QStringLiteral("#counters#"),
                             firstMember ? QStringLiteral("Члены счётной комиссии: ") : QString(),
                             fittedValue },
                           { QStringLiteral("#counter_name#"), modelText(&m_counters, row, 0),
                             fittedValue } });
            firstMember = false;
        }
    }

    QString houseAreaText() const
    {
        const QString houseCode
            = selectText(QStringLiteral("SELECT house_code FROM %1VT_meetings WHERE meeting_key = "
                                        "%2")
                             .arg(schemaPrefix, m_key));
        return tidyAreaText(selectText(
            QStringLiteral(
                "SELECT case when area IS NULL or area = 0 then '' else 'Общая площадь жилых и "
                "нежилых помещений в многоквартирном доме составляет '|| replace(%3, '.', ',') "
                "||' кв. м, из них ' || case when habited_area IS NULL or "
                "habited_area = 0 then '' else replace(%4, '.', ',') ||' "
                "кв. м - площадь жилых помещений, ' end || case when unhabited_area IS NULL or "
                "unhabited_area = 0 then '' else replace(%5, '.', ',') "
                "||' кв. м. - площадь нежилых помещений.' end end, "
                "current_year*100+current_month FROM %2house_additions WHERE house_code = %1 "
                "AND current_year*100+current_month <= %6 ORDER BY 2 desc LIMIT 1")
                .arg(statementKey(houseCode), schemaPrefix, sqlNumericText(QStringLiteral("area")),
                     sqlNumericText(QStringLiteral("habited_area")),
                     sqlNumericText(QStringLiteral("unhabited_area")), sqlMeetingPeriod(m_key))));
    }

    void printHouseAndQuorum()
    {
        if (!m_report.selectBlock(block("INFO_PART")))
            return;
        m_report.printBlock();
        m_report.setValue(QStringLiteral("#area#"), houseAreaText(), fittedValue);
        // At the meeting's decimals, which show on which side of one half the votes are, as the
        // quorum is judged; the votes by kinds of owners and premises add up to them.
        const QStringList shareSums = GetProtocolShareSums(m_key, m_decimals.votes);
        for (int uninhabited = 0; uninhabited <= 1; ++uninhabited)
            for (int kind = 0; kind <= 2; ++kind)
                m_report.setValue(
                    QStringLiteral("#area%1%2#").arg(uninhabited).arg(kind),
                    QString(shareSums.value(kind + 3 * uninhabited)).replace('.', ','),
                    fittedValue);
        m_report.setValue(QStringLiteral("#area2#"),
                          ownerVotesText(figureText(m_allOwnerVotes, m_decimals.votes)),
                          fittedValue);
        const QString percent
            = fixedFigureText(m_takingPartVotes.percentOf(m_allOwnerVotes), m_decimals.percents);
        m_report.setValue(QStringLiteral("#info#"),
                          participationText(m_takingPartCount,
                                            figureText(m_takingPartVotes, m_decimals.votes),
                                            percent),
                          fittedValue);
        m_report.setValue(QStringLiteral("#quorum_info#"), quorumText(hasQuorum()), fittedValue);
        breakFlowingPage(m_report);
    }

    void printAgenda()
    {
        printSection("ORDER_HEADER");
        for (int row = 0; row < m_items.rowCount(); ++row)
            printSection(
                "ORDER_LINES",
                { { QStringLiteral("#item_number#"), modelText(&m_items, row, 0), fittedValue },
                  { QStringLiteral("#item_text#"), modelText(&m_items, row, 1), fittedValue } });
        const bool quorum = hasQuorum();
        const MarkerValue factText { QStringLiteral("#ORDER_HEADER_FACT_text#"),
                                     quorum ? QString() : noQuorumText(header(FormGenitive)),
                                     fittedValue };
        if (printDocumentBlock(m_report, block("ORDER_HEADER_FACT"), { factText }))
            breakFlowingPage(m_report);
        // A template without the block carries the text on the rows printed last.
        else if (m_report.selectBlock(m_lastSection))
            m_report.setValue(factText.marker, factText.value, factText.flags);
        if (!quorum)
            return;
        for (int row = 0; row < m_items.rowCount(); ++row)
            printItemDecision(row);
    }

    void printItemDecision(int row)
    {
        const auto cell = [this, row](int column) { return modelText(&m_items, row, column); };
        if (printDocumentBlock(m_report, block("ORDER_LINES_FACT"),
                               { { QStringLiteral("#item_number#"), cell(0), fittedValue },
                                 { QStringLiteral("#item_text#"), cell(1), fittedValue },
                                 { QStringLiteral("#item_listen#"), cell(2), fittedValue },
                                 { QStringLiteral("#item_propose#"), cell(3), fittedValue } })) {
            for (int k = 1; k <= 6; ++k) {
                m_report.setValue(detailMarker(2 * k - 1), withComma(cell(firstVoteColumn + k - 1)),
                                  fittedValue);
                m_report.setValue(detailMarker(2 * k), withComma(cell(firstShareColumn + k - 1)),
                                  fittedValue);
            }
        }
        // The vote table's last line stays on the page of the table.
        if (cell(decisionTypeColumn) == code(DecisionType::SimpleMajority)
            && printDocumentBlock(m_report, block("percent"))) {
            for (int k = 0; k < 5; ++k)
                m_report.setValue(detailMarker(13 + k), withComma(cell(firstTakingPartColumn + k)),
                                  fittedValue);
        }
        breakFlowingPage(m_report);
        printSection("DECIDE", { { QStringLiteral("#item_decide#"), cell(4), fittedValue } });
    }

    void addCoverSheet(int number, const QString &name)
    {
        m_report.selectWorksheet(coverSourceSheet);
        const QString sheet = QStringLiteral("App_%1").arg(number);
        m_report.addWorksheet(sheet, 10, 100);
        m_addedSheets << sheet;
        m_report.addColumn(9, 69);
        printDocumentBlock(m_report, block("ADD_HEADER_APP"),
                           { { QStringLiteral("#app_numadd#"), code(number), fittedValue },
                             { QStringLiteral("#AppHeadText#"), m_appHeadText, fittedValue },
                             { QStringLiteral("#AppName#"), name, fittedValue } });
        m_report.setPrintArea(m_report.rowCount(), m_report.columnCount(), false);
    }

    void addFurtherAppendices()
    {
        if (votingHeld() && !LoadProtocolApps(AppendixType::OwnersDecisions, m_key).isEmpty()) {
            ++m_appendixNumber;
            m_appendixList << appendixCountLine(
                m_appendixNumber, QStringLiteral("Решения собственников"), m_votedCount);
            addCoverSheet(m_appendixNumber, QStringLiteral("Решения собственников "));
        }
        // Only the first listed document of this kind is taken.
        const QStringList powers = LoadProtocolApps(AppendixType::PowersOfAttorney, m_key);
        if (!powers.isEmpty()) {
            ++m_appendixNumber;
            m_appendixList << appendixCountLine(m_appendixNumber, powers.at(1), powers.at(2));
            addCoverSheet(m_appendixNumber, powers.at(1));
        }
        const QStringList others = LoadProtocolApps(AppendixType::UserAppendix, m_key);
        for (int row = 0; row + 2 < others.size(); row += 3) {
            const int number = m_appendixNumber + 1 + row / 3;
            m_appendixList << userAppendixLine(number, others.at(row + 1), others.at(row + 2));
            addCoverSheet(number, others.at(row + 1));
        }
        m_report.removeWorksheet(coverSourceSheet);
        selectProtocol();
    }

    void printAppendixList()
    {
        printSection("REPORT_FOOTER");
        for (const QString &line : qAsConst(m_appendixList))
            printSection("REPORT_FOOTER_LINES",
                         { { QStringLiteral("#AppList#"), line, fittedValue } });
    }

    // The meeting roles an owner holds, leaving out those the protocol does not name.
    QString ownerRoles(const QVariant &ownerKey)
    {
        m_rolesQuery.prepare(QStringLiteral("SELECT Il.internal_list_name, MP.participant_type, "
                                            "MP.election_in_current, MP.participant_key FROM "
                                            "%1Internal_lists IL JOIN %1vt_meeting_participants MP "
                                            "ON IL.internal_list_key = MP.participant_type WHERE "
                                            "meeting_key = %2 AND owner_key = ? AND "
                                            "(MP.participant_type < %3)")
                                 .arg(schemaPrefix, m_key, code(ParticipantType::Invited)));
        m_rolesQuery.addBindValue(ownerKey);
        QStringList roles;
        if (!m_rolesQuery.exec()) {
            databaseFailureBox(nullptr, m_rolesQuery);
            return QString();
        }
        while (m_rolesQuery.next()) {
            const int type = m_rolesQuery.value(1).toInt();
            const QString link = variantText(m_rolesQuery.value(2));
            const QString participant = variantText(m_rolesQuery.value(3));
            // The meeting has one chairman and one secretary, those the protocol names.
            if ((type == ParticipantType::Chairman && participant != m_chairmanKey)
                || (type == ParticipantType::Secretary && participant != m_secretaryKey))
                continue;
            // A member whom an item elects without taking its decision holds no office.
            if (type == ParticipantType::CountingMember && m_electing.carries(link)
                && !m_electing.accepted(link))
                continue;
            roles << variantText(m_rolesQuery.value(0));
        }
        return roles.join(QStringLiteral(", "));
    }

    // How an owner took part: through the representatives present for him, each with his
    // document, and the meeting roles he holds.
    QString ownerParticipation(const QVariant &ownerKey)
    {
        QSqlQuery representatives(liveDatabase());
        representatives.prepare(
            QStringLiteral("SELECT DISTINCT MI.invited_name, MI.document FROM "
                           "%1vt_meeting_participants MP JOIN %1vt_inviteds MI ON "
                           "MI.invited_key = MP.invited_key WHERE MP.meeting_key = %2 AND "
                           "MP.participant_type = %3 AND MI.owner_key = ? ORDER BY 1, 2")
                .arg(schemaPrefix, m_key, code(ParticipantType::Invited)));
        representatives.addBindValue(ownerKey);
        QStringList parts;
        if (representatives.exec()) {
            while (representatives.next()) {
                const QString document = variantText(representatives.value(1));
                parts
                    << QStringLiteral("представитель %1").arg(variantText(representatives.value(0)))
                        + (document.isEmpty() ? QString() : QStringLiteral(", ") + document);
            }
        }
        if (databaseFailureBox(nullptr, representatives))
            return QString();
        const QString roles = ownerRoles(ownerKey);
        if (!roles.isEmpty())
            parts << roles;
        return parts.join(QStringLiteral("; "));
    }

    void printSignatures()
    {
        const bool quorum = hasQuorum();
        // Without a quorum nothing was voted on, so no owner signs for a decision.
        const QString signItem = quorum
            ? selectText(QStringLiteral("SELECT item_key FROM %1VT_meeting_items WHERE meeting_key "
                                        "= %2 AND for_signature = 1")
                             .arg(schemaPrefix, m_key))
            : QString();
        // The chairman, the secretary and the commission sign every protocol, also one that
        // the owners who voted for an item sign as well.
        if (!signItem.isEmpty())
            printOwnersSignatures(signItem);
        // Where no chairman was elected, the initiators sign in his place.
        if (m_chairmanName.isEmpty())
            printInitiatorSignatures();
        else
            printSection("BOSS_FOOTER",
                         { { QStringLiteral("#boss_name#"), m_chairmanName, fittedValue } });
        if (!m_secretaryName.isEmpty())
            printSection("SECRETARY_FOOTER",
                         { { QStringLiteral("#secretary_name#"), m_secretaryName, fittedValue } });
        for (int row = 0; row < m_counters.rowCount(); ++row)
            printSection(
                "COUNTERS_FOOTER",
                { row == 0 ? MarkerValue { QStringLiteral("#counters#"),
                                           QStringLiteral("Члены счётной комиссии: "), fittedValue }
                           : MarkerValue { QStringLiteral("#counters#"), QString(), fittedValue },
                  { QStringLiteral("#counter_name#"), modelText(&m_counters, row, 0),
                    fittedValue } });
        const bool officersComplete
            = quorum && !m_secretaryName.isEmpty() && m_counters.rowCount() > 0;
        if (!m_chairmanName.isEmpty() && signItem.isEmpty() && !officersComplete)
            printInitiatorSignatures();
    }

    // The initiators who do not sign already as an officer of the meeting.
    void printInitiatorSignatures()
    {
        QStringList officers { m_chairmanName, m_secretaryName };
        for (int row = 0; row < m_counters.rowCount(); ++row)
            officers << modelText(&m_counters, row, 0);
        QStringList names;
        for (int row = 0; row < m_initiators.rowCount(); ++row)
            if (!officers.contains(modelText(&m_initiators, row, 0)))
                names << modelText(&m_initiators, row, 0);
        const QString firstCaption
            = names.size() <= 1 ? QStringLiteral("Инициатор ") : QStringLiteral("Инициаторы: ");
        for (int row = 0; row < names.size(); ++row)
            printSection("INITIATORS_FOOTER",
                         { { QStringLiteral("#initiators#"), row == 0 ? firstCaption : QString(),
                             fittedValue },
                           { QStringLiteral("#initiator_name#"), names.at(row), fittedValue } });
    }

    // The owners who voted for the item sign, each with the meeting roles they hold.
    void printOwnersSignatures(const QString &signItem)
    {
        printSection("ALL_FOOTER_HEADER");
        printSection("ALL_FOOTER_HEADER_1");
        const QString statement
            = QStringLiteral("SELECT P.person_name, MP.owner_key FROM %1vt_meeting_participants "
                             "MP JOIN %1vt_votes V ON V.participant_key = MP.participant_key JOIN "
                             "%1vt_owners O ON O.owner_key = MP.owner_key JOIN %1persons P ON "
                             "P.person_code = O.person_code WHERE V.vote_value = %3 AND "
                             "V.item_key = %2 ORDER BY 1, 2")
                  .arg(schemaPrefix, statementKey(signItem), code(VoteValue::For));
        if (!m_attendanceQuery.exec(statement)) {
            databaseFailureBox(nullptr, m_attendanceQuery);
            return;
        }
        // The first signer whose participation was not read ends the list: the protocol is
        // refused, and the failure told once.
        while (m_attendanceQuery.next()) {
            const QString participation = ownerParticipation(m_attendanceQuery.value(1));
            if (m_reads.failed())
                return;
            printListRow(
                m_report, block("ALL_FOOTER_LINES"), block("ALL_FOOTER_HEADER_1"),
                { { detailMarker(1), variantText(m_attendanceQuery.value(0)), fittedValue },
                  { detailMarker(2), participation, fittedValue } });
        }
    }

    // Takes an appendix sheet out of the workbook and out of the sheets to be renamed.
    void dropSheet(const QString &name)
    {
        m_report.removeWorksheet(name);
        const int index = m_filledSheets.indexOf(name);
        if (index < 0)
            return;
        m_filledSheets.removeAt(index);
        m_sheetNumbers.removeAt(index);
    }

    // Why a list asked for alone was not made.
    QString missingListText(const QString &sheetKey) const
    {
        const QString notListed = QObject::tr(
            "%1 нет среди приложений к протоколу: отметьте его в окне \"Приложения\" и "
            "сохраните список приложений.");
        if (sheetKey == QLatin1String("AppInvitedes"))
            return m_attendance.invited == 0 ? QObject::tr("Приглашённых на собрании нет")
                                             : notListed.arg(QObject::tr("Списка приглашённых"));
        if (sheetKey == QLatin1String("AppDelegates")) {
            if (m_attendance.representatives == 0)
                return QObject::tr("Представителей собственников на собрании нет");
            if (hasAppendixRow(AppendixType::DelegatesInPresent))
                return QObject::tr("Представители собственников перечислены в списке "
                                   "присутствующих: отдельного списка нет.");
            if (hasAppendixRow(AppendixType::DelegatesInInvited))
                return QObject::tr("Представители собственников перечислены в списке "
                                   "приглашённых: отдельного списка нет.");
            return notListed.arg(QObject::tr("Отдельного списка представителей собственников"));
        }
        if (m_attendance.owners + m_attendance.representatives == 0)
            return QObject::tr("Присутствующих на собрании нет");
        return notListed.arg(QObject::tr("Списка присутствующих"));
    }

    QString output(const QString &sheetKey)
    {
        QString filePart = protocolSheet;
        if (!sheetKey.isEmpty() && sheetKey != QLatin1String("0")) {
            for (const char *name : { "AppOwners", "AppDelivery", "AppInvitedes", "AppDelegates" })
                if (sheetKey != QLatin1String(name))
                    dropSheet(QLatin1String(name));
            // The voting list is a part of the list of those present only; a blank form
            // carries no names.
            if (sheetKey != QLatin1String("AppOwners") || m_blank)
                dropSheet(QStringLiteral("AppVotes"));
            for (const QString &name : { QStringLiteral("Reestr"), QStringLiteral("AppMessage"),
                                         QStringLiteral("AppInitiators"), receiptSheet })
                dropSheet(name);
            m_report.removeWorksheet(protocolSheet);
            for (const QString &name : qAsConst(m_addedSheets))
                m_report.removeWorksheet(name);
            filePart = sheetKey;
        }
        for (int k = 0; k < m_filledSheets.size(); ++k)
            m_report.renameWorksheet(m_filledSheets.at(k), m_sheetNumbers.at(k));
        // An appendix of several parts is numbered through, as its line in the list counts it.
        static const QRegularExpression part(QStringLiteral("^App_\\d+_(\\d+)$"));
        QStringList continuing;
        for (const QString &name : qAsConst(m_sheetNumbers)) {
            if (part.match(name).captured(1).toInt() > 1)
                continuing << name;
        }
        numberSheetPages(m_report, continuing);
        return saveMeetingDocument(
            m_report, reportFileName(filePart, fileDatePart(header(MeetingDate))), m_reads, m_key);
    }

    const SqlFailureWatch m_reads;
    const SqlFailureToldOnce m_toldOnce;
    const QString m_key;
    const bool m_blank;
    // The items that elect the meeting's officers, each judged once.
    ElectingItems m_electing;
    XmlReport m_report;
    QStandardItemModel m_header;
    QStandardItemModel m_initiators;
    QStandardItemModel m_items;
    QStandardItemModel m_register;
    QStandardItemModel m_counters;
    QString m_votedCount;
    QString m_takingPartCount;
    ExactVotes m_absentVotes;
    FigureDecimals m_decimals;
    ExactVotes m_takingPartVotes;
    ExactVotes m_allOwnerVotes;
    bool m_quorum = false;
    // The registered owners who take part, by owner key.
    QHash<QString, RegisteredOwner> m_ownersTakingPart;
    // The compared names of the co-owners present counted as owners while representing another.
    QSet<QString> m_ownersRepresenting;
    QString m_chairmanName;
    QString m_secretaryName;
    // The participants named chairman and secretary; empty without one.
    QString m_chairmanKey;
    QString m_secretaryKey;
    bool m_chairmanByItem = false;
    bool m_secretaryByItem = false;
    QString m_appHeadText;
    QString m_lastSection; // the block of the protocol's sheet printed last
    QStringList m_appendixList;
    QStringList m_filledSheets;
    QStringList m_sheetNumbers;
    QStringList m_addedSheets;
    int m_appendixNumber = 4;
    int m_listPages = 0;
    AttendanceLists m_attendanceLists;
    // The persons present, as the protocol counts and lists them.
    struct Attendance
    {
        bool read = false;
        int owners = 0;
        int representatives = 0;
        int invited = 0;
    } m_attendance;
    QSqlQuery m_attendanceQuery;
    QSqlQuery m_rolesQuery;
};

} // namespace

QString CreateProtocolReport(QString meetingKey, QString sheetKey, bool blank, QString *refusal)
{
    ProtocolBuilder builder(meetingKey, blank);
    return builder.build(sheetKey, refusal);
}
