#include "appendixsheets.h"

#include "QGUIExtender.h"
#include "documentframe.h"
#include "globals.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "protocoldata.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

// A blank form on a page that never fills stops after this many copies.
const int maxBlankCopies = 500;

const QString headingMarker = QStringLiteral("#AppHeadText#");

QString detailMarker(int number)
{
    return QStringLiteral("#df_%1#").arg(number);
}

// A list with a page head repeated after every page break.
class AppendixList
{
public:
    AppendixList(XmlReport &report, const QString &sheet, const QString &repeatHead,
                 const QString &detail)
        : m_report(report)
        , m_repeatHead(repeatHead)
        , m_detail(detail)
    {
        m_report.selectWorksheet(sheet);
    }

    XmlReport &report() { return m_report; }
    int pages() const { return m_pages; }

    // One copy of the detail block with its values, then the page check; false, and nothing
    // printed, without a detail block.
    bool printRow(std::initializer_list<MarkerValue> values)
    {
        return printListRow(m_report, m_detail, m_repeatHead, values, &m_pages);
    }

    // Empty rows over the first page and a second one; the copy that overflows the second page
    // stays its last rows.
    void printBlankForm(int markers)
    {
        if (!m_report.selectBlock(m_detail))
            return;
        // Rows without height never fill a page: one copy is the whole form.
        const int copies = m_report.blockHeight(m_detail) > 0 ? maxBlankCopies : 1;
        for (int copy = 0; copy < copies && m_report.selectBlock(m_detail); ++copy) {
            m_report.printBlock();
            for (int number = 1; number <= markers; ++number)
                m_report.setValue(detailMarker(number), QString(), fittedValue);
            if (m_report.needPageBreak(true)) {
                if (m_pages > 1)
                    break;
                breakPage();
            }
        }
    }

    void finish(int *pages, int count)
    {
        m_report.setPrintArea(m_report.rowCount(), m_report.columnCount(), false);
        if (pages)
            *pages = count;
    }
    void finish(int *pages) { finish(pages, m_pages); }

private:
    void breakPage()
    {
        m_report.insertPageBreak();
        ++m_pages;
        printDocumentBlock(m_report, m_repeatHead);
        m_report.lastRow();
        m_report.selectBlock(m_detail);
    }

    XmlReport &m_report;
    QString m_repeatHead;
    QString m_detail;
    int m_pages = 1;
};

int rowCount(const QStandardItemModel *model)
{
    return model ? model->rowCount() : 0;
}

// The register's text, followed by the representative's column when asked for and not empty.
QString withRepresentative(const QStandardItemModel *reestr, int row, int column,
                           int representativeColumn, bool withRepresentatives)
{
    const QString text = modelText(reestr, row, column);
    return withRepresentatives ? text + modelText(reestr, row, representativeColumn) : text;
}

// The rows of a list of owners, the name first in each: a person on several premises, who
// signs once, has one row beside all of them, each of its other cells joined by "; ". Joined
// cells stand in the order of the names: the person's own, then those of each owner she
// represents.
class OwnerRows
{
public:
    // A row of the person (RegisteredOwner::person); a row of its own without one. The cells of
    // an owner she represents, named `represented`, join her row, which goes by her name.
    void add(const QString &person, const QStringList &cells,
             const QString &represented = QString())
    {
        const auto known
            = person.isEmpty() ? m_rowOfPerson.constEnd() : m_rowOfPerson.constFind(person);
        int row = m_rows.size();
        if (known == m_rowOfPerson.constEnd()) {
            if (!person.isEmpty())
                m_rowOfPerson.insert(person, row);
            m_rows << Row();
        } else {
            row = *known;
        }
        Row &joined = m_rows[row];
        if (represented.isEmpty()) {
            if (joined.name.isEmpty())
                joined.name = cells.value(0);
            joined.own << cells.mid(1);
        } else {
            joined.representedNames << represented;
            joined.represented << cells.mid(1);
        }
    }
    // Documents of the person for an owner whose figures stand in another row: they follow her
    // row's last cell.
    void addDocuments(const QString &person, const QStringList &documents)
    {
        if (person.isEmpty() || documents.isEmpty())
            return;
        auto known = m_rowOfPerson.constFind(person);
        if (known == m_rowOfPerson.constEnd()) {
            known = m_rowOfPerson.insert(person, m_rows.size());
            m_rows << Row();
        }
        m_rows[*known].documents << documents;
    }
    QList<QStringList> rows() const
    {
        QList<QStringList> rows;
        for (const Row &row : m_rows) {
            QStringList cells { row.name };
            if (!row.representedNames.isEmpty())
                cells[0] += QStringLiteral("; представитель собственника ")
                    + row.representedNames.join(QStringLiteral(", "));
            const QList<QStringList> entries = row.own + row.represented;
            const int columns = entries.isEmpty() ? 0 : entries.constFirst().size();
            for (int column = 0; column < columns; ++column) {
                QStringList texts;
                for (const QStringList &entry : entries)
                    texts << entry.value(column);
                if (column == columns - 1)
                    texts << row.documents;
                cells << texts.join(QStringLiteral("; "));
            }
            rows << cells;
        }
        return rows;
    }

private:
    struct Row
    {
        QString name;
        QList<QStringList> own;
        QStringList representedNames;
        QList<QStringList> represented;
        QStringList documents;
    };
    QList<Row> m_rows;
    QHash<QString, int> m_rowOfPerson;
};

// The names of a register row's representatives, compared.
QStringList representativeNames(const QStandardItemModel *reestr, int row)
{
    // The representatives' column is "; " before each name.
    QStringList names = modelText(reestr, row, 8).split(QStringLiteral("; "));
    names.removeAll(QString());
    for (QString &name : names)
        name = comparedName(name);
    return names;
}

// The row of each owner present that represented owners' rows join, by her compared name: a
// co-owner present, not represented herself, registered as the representative of another owner
// of her premises is counted as the owner she is, whomever else she represents.
QHash<QString, int> coOwnersRepresenting(const QStandardItemModel *reestr)
{
    QHash<QString, int> rows;
    for (int row = 0; row < rowCount(reestr); ++row) {
        if (modelText(reestr, row, ReestrTakesPartColumn) != QLatin1String("1"))
            continue;
        const QStringList representatives = representativeNames(reestr, row);
        const QString premises = modelText(reestr, row, 1);
        for (int other = 0; other < rowCount(reestr) && !representatives.isEmpty(); ++other) {
            const QString name = comparedName(modelText(reestr, other, 0));
            if (other != row && modelText(reestr, other, 8).isEmpty()
                && modelText(reestr, other, ReestrTakesPartColumn) == QLatin1String("1")
                && modelText(reestr, other, 1) == premises && representatives.contains(name)
                && !rows.contains(name))
                rows.insert(name, other);
        }
    }
    return rows;
}

// The compared names and rows of the co-owners present that a represented owner's row joins, in
// the order of registering; none for any other row.
QList<QPair<QString, int>> representingCoOwnerRows(const QStandardItemModel *reestr, int row,
                                                   const QHash<QString, int> &coOwners)
{
    QList<QPair<QString, int>> rows;
    QStringList names;
    for (const QString &name : representativeNames(reestr, row)) {
        const int coOwner = coOwners.value(name, -1);
        if (coOwner >= 0 && coOwner != row && !names.contains(name)) {
            names << name;
            rows.append({ name, coOwner });
        }
    }
    return rows;
}

// Some of a register row's representatives, each name beside her own document.
struct Representation
{
    QStringList names;
    QStringList documents;
};

// The representatives of a register row whose compared names are (or, with `others`, are not)
// among `names`.
Representation representation(const QStandardItemModel *reestr, int row, const QStringList &names,
                              bool others)
{
    // Both columns are "; " before each entry, a document empty where there is none.
    const QStringList named = modelText(reestr, row, 8).split(QStringLiteral("; ")).mid(1);
    const QStringList documents = modelText(reestr, row, ReestrRepresentativeDocumentsColumn)
                                      .split(QStringLiteral("; "))
                                      .mid(1);
    Representation chosen;
    for (int index = 0; index < named.size(); ++index) {
        if (names.contains(comparedName(named.at(index))) == others)
            continue;
        chosen.names << named.at(index);
        if (!documents.value(index).isEmpty())
            chosen.documents << documents.at(index);
    }
    return chosen;
}

// An owner's cells of the list of those present (name, premises, votes, document), with those
// representing him beside.
QStringList representedCells(const QStandardItemModel *reestr, int row,
                             const Representation &representatives)
{
    const auto joined = [](const QString &text, const QStringList &beside) {
        return beside.isEmpty() ? text
                                : text + QStringLiteral("; ") + beside.join(QStringLiteral("; "));
    };
    return { joined(modelText(reestr, row, 0), representatives.names), modelText(reestr, row, 1),
             modelText(reestr, row, 3),
             joined(modelText(reestr, row, 5), representatives.documents) };
}

// The person of a register row; listed with a representative beside, the person and the
// representative, as the row stands for both: an owner of several premises represented by one
// person is one row, by two persons two.
QString listedPerson(const QStandardItemModel *reestr, int row, bool withRepresentatives)
{
    const QString person = modelText(reestr, row, ReestrPersonColumn);
    const QString representative = modelText(reestr, row, 8);
    if (!withRepresentatives || representative.isEmpty() || person.isEmpty())
        return person;
    return person + QLatin1Char('\n') + representative;
}

// One row per person of the query's rows (name, document, whom or why, the owner represented,
// the person's own name), in the order of their first row: a person on several rows, as one
// representing several owners, is listed once with the documents and purposes of all of them.
// A representative of an owner not among ownersTakingPart, when given, was not present for him;
// one among countedAsOwners (compared names), when given, is listed as the owner she is. Without
// `representing` the rows of representatives are not listed, nor is a person invited on his
// own who represents an owner present: he is counted and listed as the representative.
QList<QStringList> personRows(QSqlQuery &query, const QSet<QString> *ownersTakingPart,
                              const QSet<QString> *countedAsOwners, bool representing)
{
    struct Listed
    {
        QStringList cells;
        QString owner;
        QString person;
    };
    QList<Listed> read;
    QSet<QString> representatives;
    while (query.next()) {
        const Listed row { { variantText(query.value(0)), variantText(query.value(1)),
                             variantText(query.value(2)) },
                           variantText(query.value(3)),
                           comparedName(variantText(query.value(4))) };
        if ((ownersTakingPart && !row.owner.isEmpty() && !ownersTakingPart->contains(row.owner))
            || (countedAsOwners && countedAsOwners->contains(row.person)))
            continue;
        if (!row.owner.isEmpty())
            representatives.insert(row.person);
        read << row;
    }
    QList<QStringList> rows;
    QHash<QString, int> rowOfName;
    const QString separator = QStringLiteral("; ");
    const auto add = [&separator](QString &cell, const QString &text) {
        if (text.isEmpty() || cell.split(separator).contains(text))
            return;
        cell += cell.isEmpty() ? text : separator + text;
    };
    for (const Listed &listed : qAsConst(read)) {
        if (!representing && (!listed.owner.isEmpty() || representatives.contains(listed.person)))
            continue;
        const QString name = listed.cells.at(0);
        auto known = rowOfName.constFind(comparedName(name));
        if (known == rowOfName.constEnd()) {
            known = rowOfName.insert(comparedName(name), rows.size());
            rows << QStringList { name, QString(), QString() };
        }
        QStringList &row = rows[*known];
        add(row[1], listed.cells.at(1));
        add(row[2], listed.cells.at(2));
    }
    return rows;
}

} // namespace

void FillAppReestr(const QStandardItemModel *reestr, XmlReport report, QString heading, int *pages)
{
    const QString pageHead = QStringLiteral("#BLOCK#REESTR_HEADER_1#");
    AppendixList list(report, QStringLiteral("Reestr"), pageHead,
                      QStringLiteral("#BLOCK#REESTR_DETAIL#"));
    printDocumentBlock(report, QStringLiteral("#BLOCK#REESTR_HEADER#"),
                       { { headingMarker, heading, fittedValue } });
    printDocumentBlock(report, pageHead);
    printDocumentBlock(report, QStringLiteral("#BLOCK#REESTR_HEADER_2#"));
    // Each ownership registered once, beside those who represent it.
    for (int row = 0; row < rowCount(reestr); ++row)
        list.printRow(
            { { detailMarker(1), QString::number(row + 1), fittedValue },
              { detailMarker(2), withRepresentative(reestr, row, 0, 8, true), fittedValue },
              { detailMarker(3), modelText(reestr, row, 1), fittedValue },
              { detailMarker(4), modelText(reestr, row, 2), fittedValue },
              { detailMarker(5), modelText(reestr, row, 3), fittedValue },
              { detailMarker(6), modelText(reestr, row, 4), fittedValue },
              { detailMarker(7), withRepresentative(reestr, row, 5, 9, true), fittedValue } });
    list.finish(pages);
}

void FillAppDelivery(const QStandardItemModel *reestr, XmlReport report, QString heading,
                     int *pages, QString noticeProofName)
{
    const QString pageHead = QStringLiteral("#BLOCK#DELIVERY_HEADER_1#");
    AppendixList list(report, QStringLiteral("AppDelivery"), pageHead,
                      QStringLiteral("#BLOCK#DELIVERY_DETAIL#"));
    printDocumentBlock(report, QStringLiteral("#BLOCK#DELIVERY_HEADER_0#"),
                       { { headingMarker, heading, fittedValue } });
    if (!noticeProofName.contains(QStringLiteral("Реестр"))) {
        printDocumentBlock(report, QStringLiteral("#BLOCK#DELIVERY_HEADER_01#"));
        list.finish(pages);
        return;
    }
    printDocumentBlock(report, QStringLiteral("#BLOCK#DELIVERY_HEADER_02#"));
    printDocumentBlock(report, pageHead);
    printDocumentBlock(report, QStringLiteral("#BLOCK#DELIVERY_HEADER_2#"));
    // The list has no column of documents: each representative's stands beside his name.
    for (int row = 0; row < rowCount(reestr); ++row)
        list.printRow({ { detailMarker(1), QString::number(row + 1), fittedValue },
                        { detailMarker(2),
                          withRepresentative(reestr, row, 0, ReestrRepresentativesColumn, true),
                          fittedValue },
                        { detailMarker(3), modelText(reestr, row, 1), fittedValue } });
    list.finish(pages);
}

void FillAppOwners(const QStandardItemModel *reestr, int appNumber, XmlReport report,
                   QString heading, int *pages, bool secondLayout, bool withRepresentatives,
                   bool blank, const QString &sheet)
{
    const QString suffix = withRepresentatives ? QStringLiteral("_DELEGATE") : QString();
    const QString pageHead
        = QStringLiteral("#BLOCK#OWNER_HEADER_%1%2#").arg(secondLayout ? 3 : 1).arg(suffix);
    AppendixList list(report, sheet, pageHead,
                      secondLayout ? QStringLiteral("#BLOCK#OWNER_DETAIL_2#")
                                   : QStringLiteral("#BLOCK#OWNER_DETAIL#"));
    printDocumentBlock(report, QStringLiteral("#BLOCK#OWNER_HEADER_0#"),
                       { { QStringLiteral("#app_numo#"), QString::number(appNumber), fittedValue },
                         { headingMarker, heading, fittedValue } });
    printDocumentBlock(report, pageHead);
    printDocumentBlock(report,
                       secondLayout ? QStringLiteral("#BLOCK#OWNER_HEADER_4#")
                                    : QStringLiteral("#BLOCK#OWNER_HEADER_2#"));
    if (blank) {
        list.printBlankForm(5);
        list.finish(pages);
        return;
    }
    // Name, premises, votes and document of each row listed.
    OwnerRows listed;
    const QHash<QString, int> coOwners = coOwnersRepresenting(reestr);
    for (int row = 0; row < rowCount(reestr); ++row) {
        // Those present are the owners taking part, as the quorum counts them; every owner
        // the meeting registered got his ballot. A represented owner was present, and got his
        // ballot, only through the representative, who is listed beside him or in a list of
        // his own.
        // A co-owner present representing him lists him in her own row, wherever the
        // representatives are listed.
        if (!secondLayout && modelText(reestr, row, ReestrTakesPartColumn) != QLatin1String("1"))
            continue;
        const QList<QPair<QString, int>> coOwnerRows = secondLayout
            ? QList<QPair<QString, int>>()
            : representingCoOwnerRows(reestr, row, coOwners);
        if (!coOwnerRows.isEmpty()) {
            QStringList coOwnerNames;
            for (const auto &coOwner : coOwnerRows)
                coOwnerNames << coOwner.first;
            // The owner's other representatives stand beside him, or in a list of their own.
            const Representation others = representation(reestr, row, coOwnerNames, true);
            const bool othersBeside = withRepresentatives && !others.names.isEmpty();
            if (othersBeside)
                listed.add(modelText(reestr, row, ReestrPersonColumn) + QLatin1Char('\n')
                               + others.names.join(QLatin1Char('\n')),
                           representedCells(reestr, row, others));
            // He is listed once: beside those others, else with the co-owner registered first.
            // Each co-owner keeps her own document for him in her own row.
            for (int index = 0; index < coOwnerRows.size(); ++index) {
                const QString person
                    = listedPerson(reestr, coOwnerRows.at(index).second, withRepresentatives);
                const Representation own
                    = representation(reestr, row, { coOwnerRows.at(index).first }, false);
                if (index == 0 && !othersBeside)
                    listed.add(person, representedCells(reestr, row, own),
                               modelText(reestr, row, 0));
                else
                    listed.addDocuments(person, own.documents);
            }
            continue;
        }
        // Every ballot received is listed: a represented owner's beside whoever took it for him.
        const bool beside = withRepresentatives || secondLayout;
        if (!beside && !modelText(reestr, row, 8).isEmpty())
            continue;
        const QStringList cells { withRepresentative(reestr, row, 0, 8, beside),
                                  modelText(reestr, row, 1), modelText(reestr, row, 3),
                                  withRepresentative(reestr, row, 5, 9, beside) };
        // A person present for several premises is listed once, as the protocol counts him;
        // each ballot is received apart.
        if (secondLayout)
            listed.add(QString(), cells);
        else
            listed.add(listedPerson(reestr, row, withRepresentatives), cells);
    }
    const QList<QStringList> rows = listed.rows();
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList &cells = rows.at(row);
        list.printRow({ { detailMarker(1), QString::number(row + 1), fittedValue },
                        { detailMarker(2), cells.at(0), fittedValue },
                        { detailMarker(3), cells.at(1), fittedValue },
                        { detailMarker(4), cells.at(2), fittedValue },
                        { detailMarker(5), cells.at(3), fittedValue } });
    }
    list.finish(pages);
}

void FillAppVotes(const QStandardItemModel *reestr, int appNumber, XmlReport report,
                  QString heading, int *pages, bool withRepresentatives, bool continuation)
{
    const QString pageHead = QStringLiteral("#BLOCK#VOTES_HEADER_1#");
    AppendixList list(report, QStringLiteral("AppVotes"), pageHead,
                      QStringLiteral("#BLOCK#VOTES_DETAIL#"));
    printDocumentBlock(report,
                       continuation ? QStringLiteral("#BLOCK#VOTES_HEADER_02#")
                                    : QStringLiteral("#BLOCK#VOTES_HEADER_01#"),
                       { { QStringLiteral("#app_numv#"), QString::number(appNumber), fittedValue },
                         { headingMarker, heading, fittedValue } });
    printDocumentBlock(report, QStringLiteral("#BLOCK#VOTES_HEADER_03#"));
    printDocumentBlock(report, pageHead);
    printDocumentBlock(report, QStringLiteral("#BLOCK#VOTES_HEADER_2#"));
    // Name, register number, premises, votes and document of each row listed; a person who
    // voted for several premises once, as the protocol counts him.
    // A co-owner counted as an owner, whom no list of representatives names, stands beside
    // those she represents.
    OwnerRows listed;
    const QHash<QString, int> coOwners = coOwnersRepresenting(reestr);
    for (int row = 0; row < rowCount(reestr); ++row) {
        if (modelText(reestr, row, 7) == QStringLiteral("0"))
            continue;
        const bool beside
            = withRepresentatives || !representingCoOwnerRows(reestr, row, coOwners).isEmpty();
        listed.add(listedPerson(reestr, row, beside),
                   { withRepresentative(reestr, row, 0, 8, beside), QString::number(row + 1),
                     modelText(reestr, row, 1), modelText(reestr, row, 3),
                     withRepresentative(reestr, row, 5, 9, beside) });
    }
    int printed = 0;
    const QList<QStringList> rows = listed.rows();
    for (const QStringList &cells : rows) {
        const bool shown
            = list.printRow({ { detailMarker(1), QString::number(printed + 1), fittedValue },
                              { detailMarker(2), cells.at(1), fittedValue },
                              { detailMarker(3), cells.at(0), fittedValue },
                              { detailMarker(4), cells.at(2), fittedValue },
                              { detailMarker(5), cells.at(3), fittedValue },
                              { detailMarker(6), cells.at(4), fittedValue } });
        if (shown)
            ++printed;
    }
    list.finish(pages, printed > 0 ? list.pages() : 0);
}

void FillAppDelegates(int appNumber, XmlReport report, QString meetingKey, QString heading,
                      int *pages, bool representatives, bool withOwnersRepresentatives, bool blank,
                      const QSet<QString> *ownersTakingPart, const QSet<QString> *countedAsOwners)
{
    const QString prefix
        = representatives ? QStringLiteral("DELEGATES") : QStringLiteral("INVITED");
    const auto block = [&](const char *name) {
        return QStringLiteral("#BLOCK#%1_%2#").arg(prefix, QLatin1String(name));
    };
    AppendixList list(
        report, representatives ? QStringLiteral("AppDelegates") : QStringLiteral("AppInvitedes"),
        block("HEADER_1"), block("DETAIL"));
    printDocumentBlock(
        report, block("HEADER_0"),
        { { representatives ? QStringLiteral("#app_numd#") : QStringLiteral("#app_num#"),
            QString::number(appNumber), fittedValue },
          { headingMarker, heading, fittedValue } });
    printDocumentBlock(report, block("HEADER_1"));
    printDocumentBlock(report, block("HEADER_2"));
    if (blank) {
        list.printBlankForm(4);
        list.finish(pages);
        return;
    }

    const QString ownerText = QStringLiteral(
        "person_name ||', ' || case when A.flat IS NULL then '' else 'кв. ' || A.flat end || "
        "case when A.room IS NULL then '' else ', комн. ' || A.room end");
    const QString columns = representatives
        ? QStringLiteral("invited_name, document, %1").arg(ownerText)
        : QStringLiteral("case when delegate_name IS NULL then invited_name else delegate_name "
                         "|| ' / ' || invited_name end, document, case when VTI.owner_key IS "
                         "NULL then reason else case when reason IS NULL then 'представитель "
                         "собственника ('|| %1 ||')' else reason end end")
              .arg(ownerText);
    // The invited list without the representatives reads them too, to know who is one.
    const QString condition
        = representatives ? QStringLiteral("AND VTI.owner_key IS NOT NULL") : QString();
    const QString statement
        = QStringLiteral(
              "SELECT %5, VTI.owner_key, invited_name FROM %1VT_meeting_participants MP JOIN "
              "%1VT_inviteds VTI ON VTI.invited_key = MP.invited_key LEFT JOIN "
              "%1VT_owners O ON O.owner_key = VTI.owner_key LEFT JOIN %1persons P ON "
              "P.person_code = O.person_code LEFT JOIN %1accounts A ON A.account_code = "
              "O.account_code WHERE meeting_key = %2 AND participant_type = %3 %4")
              .arg(schemaPrefix, statementKey(meetingKey),
                   QString::number(ParticipantType::Invited), condition, columns);
    QSqlQuery query(liveDatabase());
    if (query.exec(statement) && queryRowCount(query, mainDatabase) > 0) {
        const QList<QStringList> persons = personRows(query, ownersTakingPart, countedAsOwners,
                                                      representatives || withOwnersRepresentatives);
        for (int row = 0; row < persons.size(); ++row) {
            const QStringList &person = persons.at(row);
            const bool shown
                = list.printRow({ { detailMarker(1), QString::number(row + 1), fittedValue },
                                  { detailMarker(2), person.at(0), fittedValue },
                                  { detailMarker(3), person.at(1), fittedValue },
                                  { detailMarker(4), person.at(2), fittedValue } });
            if (!shown)
                break;
        }
    }
    databaseFailureBox(nullptr, query);
    list.finish(pages);
}
