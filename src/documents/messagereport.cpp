/*
 * Builds the printed notice of a general meeting by filling the blocks of a template workbook from
 * database reads. Control runs from CreateMessageReport, which loads the template and saves the
 * result, to FillMessageReport, which reads header, initiators, agenda and addressees into models;
 * NoticeTexts then words the sentences and NoticeFiller prints the blocks and counts pages. The
 * header has to be read before the initiators, because its meeting date selects a firm's
 * contracts. The same two reads also answer how many initiators a notice would name, so a question
 * put to the user and the printed text rest on the same rows.
 */
#include "messagereport.h"

#include "QGUIExtender.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingtexts.h"
#include "xmlreport.h"

#include <QDate>
#include <QMessageBox>
#include <QStandardItemModel>

namespace {

// Kept as text because it is inserted into the SQL statements through QString::arg and compared
// there with participant_type.
const QString initiatorType = QStringLiteral("30006");
// The template has to carry a sheet of this name: it is selected again before the individual
// notices start, and removed when no announcement was asked for.
const QString announcementSheet = QStringLiteral("AppMessage");

// Builds the marker that names a template block: block("HEADER") gives "#BLOCK#MESSAGE_HEADER#".
// The name is read as Latin-1, so it has to stay plain ASCII.
QString block(const char *name)
{
    return QStringLiteral("#BLOCK#MESSAGE_%1#").arg(QLatin1String(name));
}

// The sentences of one meeting's notice; the header model as LoadMessageHeader fills it.
class NoticeTexts
{
public:
    // Keeps a reference to the header, not a copy. The model must outlive this object, and each
    // sentence is built from what the model holds at the moment of the call.
    NoticeTexts(const QStandardItemModel &header, bool asAppendix)
        : m_header(header)
        , m_asAppendix(asAppendix)
    { }

    QString value(int column) const { return modelText(&m_header, 0, column); }
    // An empty or non-numeric code becomes 0, which printBody treats like any other form below its
    // thresholds.
    int votingForm() const { return value(VotingFormCode).toInt(); }

    // The kind arrives in the neuter, "годовое" or "внеочередное", while the title needs the
    // genitive: the stem "годов" with "ого" gives "годового". Only the opening words differ for an
    // appendix copy.
    QString title() const
    {
        return (m_asAppendix ? QStringLiteral("Копия уведомления о проведении ")
                             : QStringLiteral("Уведомление о проведении "))
            + meetingKindStem(value(MeetingKind)) + QStringLiteral("ого общего собрания");
    }

    QString general() const
    {
        return generalMeetingText(value(MeetingDate), value(DecisionDate), value(HouseName),
                                  value(MeetingKind), value(FormGenitive));
    }

    // All three values go into one arg call, so a "%1" that happens to stand in the meeting place
    // is printed as it is and not taken for a placeholder.
    QString resident() const
    {
        return QStringLiteral("Очное обсуждение вопросов повестки дня и принятие решений по "
                              "вопросам, поставленным на голосование, состоится %1 в %2 по "
                              "адресу %3.")
            .arg(value(MeetingDate), value(StartTime), value(MeetingPlace));
    }

    // Names the deadline and place for handing in the voting sheets. Without a decision date the
    // sentence would have a gap, so printBody asks for it only when that date is filled.
    QString distant() const
    {
        return QStringLiteral("Если вы не можете принять участие в очном обсуждении вопросов, Вы "
                              "имеете право принять участие в собрании заочно, посредством "
                              "заполнения листа голосования с решениями собственника, которые "
                              "должны быть предоставлены до %1 по адресу %2.")
            .arg(value(DecisionDate), value(DecisionPlace));
    }

private:
    const QStandardItemModel &m_header;
    const bool m_asAppendix;
};

// Fills the notices of one call, counting the pages the page checks found.
class NoticeFiller
{
public:
    // Both arguments are held by reference. One filler serves the announcement and all individual
    // notices of a call, so its page count runs on across them.
    NoticeFiller(XmlReport &report, const NoticeTexts &texts)
        : m_report(report)
        , m_texts(texts)
    { }

    int pages() const { return m_pages; }

    void pageCheck() { m_pages += breakFlowingPage(m_report); }

    // Prints the part that is the same for the announcement and for each owner, in the order the
    // blocks follow on paper. The initiators come after it, through printInitiators.
    void printBody(const QStandardItemModel &items)
    {
        printDocumentBlock(
            m_report, block("GENERAL_PART"),
            { { QStringLiteral("#general_text#"), m_texts.general(), fittedValue } });
        // The two tests overlap on purpose of the code 30001, which prints both paragraphs when
        // there is a decision date. A code of 30000 or less prints only the one on attending,
        // 30002 or more only the one on voting by sheet.
        const int form = m_texts.votingForm();
        if (form <= 30001)
            printDocumentBlock(
                m_report, block("RESIDENT_PART"),
                { { QStringLiteral("#resident_text#"), m_texts.resident(), fittedValue } });
        if (form > 30000 && !m_texts.value(DecisionDate).isEmpty())
            printDocumentBlock(
                m_report, block("DISTANT_PART"),
                { { QStringLiteral("#distant_text#"), m_texts.distant(), fittedValue } });
        printDocumentBlock(m_report, block("REVIEW_PART"),
                           { { QStringLiteral("#review_place#"),
                               reviewPlaceText(m_texts.value(ReviewPlace)), fittedValue } });
        // The agenda heading is printed even when there are no items; the loop below then adds
        // nothing.
        printDocumentBlock(m_report, block("ORDER_HEADER"));
        for (int item = 0; item < items.rowCount(); ++item) {
            // The page is checked after each line that was really printed, because item texts vary
            // in height and a long agenda can cross several pages.
            if (printDocumentBlock(
                    m_report, block("ORDER_LINES"),
                    { { QStringLiteral("#item_number#"), modelText(&items, item, 0), fittedValue },
                      { QStringLiteral("#item_text#"), modelText(&items, item, 1), fittedValue } }))
                pageCheck();
        }
        pageCheck();
    }

    // A single initiator is worked into one sentence with a place for the name; any other number
    // goes to the list form. With no initiators the list heading stands alone.
    void printInitiators(const QStandardItemModel &initiators)
    {
        if (initiators.rowCount() == 1) {
            printDocumentBlock(
                m_report, block("INIT_HEADER"),
                { { QStringLiteral("#init_text#"), soleInitiatorText(initiators), fittedValue },
                  { QStringLiteral("#initiator_name#"), modelText(&initiators, 0, 0),
                    fittedValue } });
            return;
        }
        // The list's first heading carries the caption. INIT_HEADER_2 is handed to the rows
        // instead, as the heading for a list that continues on a new page.
        printDocumentBlock(m_report, block("INIT_HEADER_1"),
                           { { QStringLiteral("#init_text#"),
                               QStringLiteral("Инициаторы собрания:"), fittedValue } });
        // Checked before the first row, so that a break caused by the heading is already counted
        // when the rows start.
        pageCheck();
        for (int row = 0; row < initiators.rowCount(); ++row) {
            // The break goes before the line that overflowed, under the list's page head.
            if (!printListRow(
                    m_report, block("INIT_DETAIL"), block("INIT_HEADER_2"),
                    { { QStringLiteral("#df_1#"), modelText(&initiators, row, 0), fittedValue },
                      { QStringLiteral("#df_2#"), modelText(&initiators, row, 1), fittedValue },
                      { QStringLiteral("#df_3#"), modelText(&initiators, row, 2), fittedValue } },
                    &m_pages))
                return;
        }
    }

private:
    XmlReport &m_report;
    const NoticeTexts &m_texts;
    // Starts at 1 because the checks add only further pages: a notice that never overflows counts
    // as one page.
    int m_pages = 1;
};

} // namespace

// Fills the single row that NoticeTexts reads by column name. The select list's order is therefore
// fixed: a column added or moved here shifts every later value into the wrong sentence.
void LoadMessageHeader(QStandardItemModel *model, QString meetingKey)
{
    // The start time is cut to five characters, so "18:30:00" becomes "18:30". The voting form
    // loses its last two letters and gains "ого", so "очное" becomes "очного". The lists are inner
    // joins: a meeting whose voting form or notification is not in internal_lists yields no row.
    const QString statement
        = QStringLiteral(
              "SELECT H.house_name, %3, substr(cast(meeting_time_start as text),  1, 5), "
              "M.meeting_place, case when M.is_out_of_order = 0 then 'годовое' else "
              "'внеочередное' end, %5||'ого', IL2.internal_list_name, %4, M.decision_place, "
              "M.review_place, voting_form FROM %2vt_meetings M JOIN %2houses H ON H.house_code = "
              "M.house_code JOIN %2internal_lists IL1 ON IL1.internal_list_key = M.voting_form "
              "JOIN %2internal_lists IL2 ON IL2.internal_list_key = M.notification WHERE "
              "M.meeting_key = %1 ")
              .arg(statementKey(meetingKey), schemaPrefix,
                   sqlDateText(QStringLiteral("Meeting_date")),
                   sqlDateText(QStringLiteral("decision_date")),
                   sqlSubstr(QStringLiteral("IL1.internal_list_name"),
                             QStringLiteral("length(IL1.internal_list_name)-2")));
    loadOneRowModel(model, 11, statement);
}

// Reads either firms or owners, never both: once an initiating firm is found, the owners'
// statement is not run. Both statements return the same four columns, so callers need not know
// which one supplied the rows.
void LoadMessageInitiators(QStandardItemModel *model, QString meetingKey, QString meetingDate)
{
    if (!model)
        return;
    const QString key = statementKey(meetingKey);
    // This key only decides the branch. The firm statement below does not use it and joins all the
    // initiating firms of the meeting by itself.
    const QString firmKey
        = selectText(QStringLiteral("SELECT distinct firm_key FROM %1vt_meeting_participants "
                                    "WHERE meeting_key = %2 AND participant_type = %3 ")
                         .arg(schemaPrefix, key, initiatorType));
    if (!firmKey.isEmpty()) {
        // Contract periods are ISO dates: the meeting date is compared in the same form.
        const QString isoDate
            = QDate::fromString(meetingDate, QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate);
        // A contract counts when start <= meeting date <= end, so a meeting on the first or last
        // day is covered. DISTINCT folds the repeated rows the joins make. Column 2 is NULL
        // throughout, which leaves the name as the effective sort key.
        const QString statement
            = QStringLiteral(
                  "SELECT distinct firm_name, NULL, management_reason ||' № '|| "
                  "management_contract_number || ' от ' || %4, 1 FROM %2vt_meeting_participants "
                  "MP JOIN %2firms F ON F.firm_code = MP.firm_key JOIN %2house_firms HF ON "
                  "F.firm_code = HF.firm_code JOIN %2House_Management_Contracts HMC ON "
                  "HMC.house_code = HF.house_code JOIN VT_meetings M ON M.meeting_key = "
                  "MP.meeting_key AND M.house_code = HMC.house_code AND contract_start_date <= ? "
                  "AND contract_end_date >= ? WHERE MP.meeting_key = %1 AND MP.participant_type "
                  "= %3 ORDER BY 2, 1")
                  .arg(key, schemaPrefix, initiatorType,
                       sqlDateText(QStringLiteral("management_contract_date")));
        loadListModel(model, 4, statement, { isoDate, isoDate });
        return;
    }
    // The left joins keep an initiator whose owner, account or person record is missing, so he
    // still counts as a row. A room is appended only where there is one: flat 12 with room 3 reads
    // "12, комн. 3", otherwise just "12".
    const QString statement
        = QStringLiteral(
              "SELECT P.person_name, A.flat || case when A.room IS NULL then '' else ', комн. "
              "'||A.room end, O.ownership_document, 0 FROM %2vt_meeting_participants MP LEFT JOIN "
              "%2vt_owners O ON O.owner_key = MP.owner_key LEFT JOIN %2accounts A ON "
              "A.account_code = O.account_code LEFT JOIN %2persons P ON P.person_code = "
              "O.person_code WHERE MP.meeting_key = %1 AND MP.participant_type = %3 ORDER BY 2, 1")
              .arg(key, schemaPrefix, initiatorType);
    loadListModel(model, 4, statement);
}

std::optional<int> noticeInitiatorCount(const QString &meetingKey)
{
    // Created before the reads, because it has to be in place when one of them fails.
    const SqlFailureWatch reads;
    QStandardItemModel header;
    QStandardItemModel initiators;
    LoadMessageHeader(&header, meetingKey);
    LoadMessageInitiators(&initiators, meetingKey, modelText(&header, 0, MeetingDate));
    // Tested before the count is used: an empty model after a failed read would otherwise pass for
    // a meeting without initiators.
    if (reads.failed())
        return std::nullopt;
    return initiators.rowCount();
}

bool initiatorAbsenceAccepted(QWidget *parent, const QString &title, const QString &meetingKey,
                              const QString &document)
{
    // A failed read ends here without a question, since the number of initiators is then unknown.
    // With at least one initiator no box is shown and the print goes on.
    const std::optional<int> initiators = noticeInitiatorCount(meetingKey);
    if (!initiators)
        return false;
    // The law asks the notice and the protocol to name who called the meeting.
    return *initiators > 0
        || QMessageBox::question(parent, title,
                                 QStringLiteral("Инициатор собрания не зарегистрирован: %1 выйдет "
                                                "без инициатора. Печатать?")
                                     .arg(document),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void LoadMessageItems(QStandardItemModel *model, QString meetingKey)
{
    loadListModel(model, 2,
                  QStringLiteral("SELECT item_number, item_text FROM %2vt_meeting_items WHERE "
                                 "meeting_key = %1 ORDER BY item_number")
                      .arg(statementKey(meetingKey), schemaPrefix));
}

void LoadMessageOwners(QStandardItemModel *model, QString meetingKey)
{
    loadAddresseesModel(model, meetingKey);
    if (!model)
        return;
    // The notices go out in the order of the premises as written, then of the names: the
    // model's sort keeps the order of equal rows.
    model->sort(0);
    // The last sort is the main key. Rows Б/12, А/12, В/10 become А/12, Б/12, В/10 by name, then
    // В/10, А/12, Б/12 by premises. Swapping the two sorts would order the notices by name first.
    model->sort(1);
}

// Runs one loop over all notices: number 0 is the announcement, numbers 1 and up are the owners in
// the order of the model. A template has to be loaded into the report before the call.
void FillMessageReport(XmlReport report, QString meetingKey, bool announcement, bool individual,
                       QString &fileDate, int &pageCount, bool asAppendix, QString appHeadText)
{
    QStandardItemModel header;
    QStandardItemModel initiators;
    QStandardItemModel items;
    QStandardItemModel owners;
    LoadMessageHeader(&header, meetingKey);
    const QString meetingDate = modelText(&header, 0, MeetingDate);
    LoadMessageInitiators(&initiators, meetingKey, meetingDate);
    LoadMessageItems(&items, meetingKey);
    if (individual)
        LoadMessageOwners(&owners, meetingKey);

    const NoticeTexts texts(header, asAppendix);
    NoticeFiller filler(report, texts);
    // Without individual notices the owners' model was never filled, so this is 0 and at most the
    // announcement is printed.
    const int last = owners.rowCount();
    for (int notice = announcement ? 0 : 1; notice <= last; ++notice) {
        if (notice == 0 && asAppendix)
            printDocumentBlock(report, block("HEADER_APP"),
                               { { QStringLiteral("#AppHeadText#"), appHeadText, fittedValue } });
        if (notice == 1) {
            report.selectWorksheet(announcementSheet);
            // The notices' rows without a height of their own keep the announcement's.
            const QString rowHeight = report.table.attribute(QStringLiteral("ss:DefaultRowHeight"));
            // From here on the table belongs to the new sheet, which is why the row height had to
            // be read from the announcement's sheet beforehand.
            report.addWorksheet(QStringLiteral("Notify"), 40, 100);
            if (!rowHeight.isEmpty())
                report.table.setAttribute(QStringLiteral("ss:DefaultRowHeight"), rowHeight);
            report.addColumn(9, 68);
        }
        // Notice 1 belongs to model row 0. For the announcement this is -1, and the owner's blocks
        // below are skipped for it.
        const int owner = notice - 1;
        const QString ownerName = modelText(&owners, owner, 0);
        if (notice >= 1)
            printDocumentBlock(
                report, block("HEADER_INDIVID"),
                { { QStringLiteral("#flat_num#"), modelText(&owners, owner, 1), fittedValue },
                  { QStringLiteral("#House_address#"), texts.value(HouseName), fittedValue },
                  { QStringLiteral("#owner_name#"), ownerName, fittedValue },
                  { QStringLiteral("#votes#"), modelText(&owners, owner, 2), fittedValue } });
        printDocumentBlock(report, block("HEADER"),
                           { { QStringLiteral("#header_text#"), texts.title(), fittedValue } });
        if (notice >= 1)
            printDocumentBlock(report, block("APPEAL"),
                               { { QStringLiteral("#appeal_name#"),
                                   addresseeAppealText(owners, owner), fittedValue } });
        filler.printBody(items);
        filler.printInitiators(initiators);
        // Breaks stand only between individual notices: with three owners after the first and the
        // second. The announcement needs none, having a sheet of its own, and a break after the
        // last would leave an empty page.
        if (notice > 0 && notice < last)
            report.insertPageBreak();
    }
    // Removed only after the loop, because notice 1 still selects this sheet to read its row
    // height.
    if (!announcement)
        report.removeWorksheet(announcementSheet);
    report.setPrintArea(report.rowCount(), report.columnCount(), false);
    fileDate = fileDatePart(meetingDate);
    pageCount = filler.pages();
}

QString CreateMessageReport(QString meetingKey, bool announcement, bool individual, bool asAppendix,
                            QString appHeadText)
{
    // Watches from before the template is loaded until saving, where it is handed on so that the
    // save can take failed reads into account.
    const SqlFailureWatch reads;
    const SqlFailureToldOnce toldOnce;
    XmlReport report;
    if (!loadDocumentTemplate(report, QStringLiteral("WO.xml")))
        return QString();
    QString fileDate;
    int pages = 0;
    FillMessageReport(report, meetingKey, announcement, individual, fileDate, pages, asAppendix,
                      appHeadText);
    // The file name needs the meeting date, which is known only after the filling has read the
    // header.
    return saveMeetingDocument(report, reportFileName(QStringLiteral("Message"), fileDate), reads,
                               meetingKey);
}
