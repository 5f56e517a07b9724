/*
 * Runs the appendix fillers against a workbook loaded from a template and compares what a reader
 * finds in the saved file. Each test loads the template, lets one or more fillers write their
 * sheets, saves, then reads a sheet back as rows whose cells are joined by " | ". Owners come from
 * a model built in memory, while representatives and invited persons come from the database that
 * is rebuilt before each test. The order load, fill, save, read matters, because the checks see
 * only the file on disk. The page size is shared by the tests, so it is put back after each one.
 */
#include "appendixsheets.h"
#include "documentfixture.h"
#include "protocoldata.h"
#include "testsupport.h"
#include "xmlreport.h"

#include <QFile>
#include <QStandardItemModel>
#include <QtTest>

// QtTest calls initTestCase once, and init and cleanup around every test function. No test may
// count on rows or files another one left behind.
class TestAppendixSheets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyRegister();
    void registerOverTwoPages();
    void votesListNumbers();
    void representatives();
    void coOwnerRepresentingStandsBeside();
    void invitedPersons();
    void deliveryWithoutRegister();
    void blankForms();
    void blankFormsOnOtherTemplates();
};

namespace {

// A meeting with two representatives of owners (one of them for a named person) and two
// invited persons (one with a reason).
const char *const invitedSql = R"(
INSERT INTO accounts (account_code, house_code, flat, room) VALUES (11, 1, '9', NULL),
    (12, 1, '10', '2');
INSERT INTO persons (person_code, person_name) VALUES (1, 'Петров Пётр Петрович'),
    (2, 'Андреева Анна Ивановна');
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, area, share_numerator,
    share_denominator) VALUES (1, 1, 11, 0, 30, 1, 1), (2, 2, 12, 0, 30, 1, 1);
INSERT INTO vt_inviteds (invited_key, invited_name, delegate_name, document, owner_key) VALUES
    (1, 'Сидоров С.С.', NULL, 'Доверенность 1', 1),
    (2, 'ООО "Право"', 'Орлов О.О.', 'Доверенность 2', 2),
    (3, 'Гость Г.Г.', NULL, 'Паспорт', NULL),
    (4, 'ООО "Уют"', 'Зуев З.З.', 'Доверенность 3', NULL);
INSERT INTO vt_meeting_participants (participant_key, meeting_key, participant_type,
    invited_key, reason) VALUES
    (1, 1, 30011, 1, NULL), (2, 1, 30011, 2, NULL), (3, 1, 30011, 3, NULL),
    (4, 1, 30011, 4, 'управляющая организация'), (5, 2, 30011, 3, NULL);
)";

// A register model of `count` rows, flat i + 1 each, owners present and taking part; decisions
// cast from `decisions` by row.
QStandardItemModel *registerModel(QObject *parent, int count,
                                  const QStringList &decisions = QStringList())
{
    // The parent owns the model, so a QObject on the test's stack frees it at the end of the test.
    // The width has to cover every cell of the list below: setData on an index past the last
    // column is refused silently.
    auto *model = new QStandardItemModel(count, ReestrTakesPartColumn + 1, parent);
    for (int row = 0; row < count; ++row) {
        // Cells go by position: name, flat, share, area, date and document first, the decision at
        // 7, and at 8 and 9 the representative's name and document, empty here. Row 0 becomes
        // "Собственник 1" of flat 1. A row past the end of `decisions` gets "1".
        const QStringList cells { QStringLiteral("Собственник %1").arg(row + 1),
                                  QString::number(row + 1),
                                  QStringLiteral("1/1"),
                                  QStringLiteral("30,0"),
                                  QStringLiteral("06.05.2010"),
                                  QStringLiteral("Свидетельство %1").arg(row + 1),
                                  QString(),
                                  decisions.value(row, QStringLiteral("1")),
                                  QString(),
                                  QString(),
                                  QStringLiteral("30012"),
                                  QStringLiteral("1") };
        for (int column = 0; column < cells.size(); ++column)
            model->setData(model->index(row, column), cells.at(column));
    }
    return model;
}

// Every Workbook over the same folder saves to this one path. A test with several workbooks has to
// read the rows of one before it saves the next.
const QString protocolFile = QStringLiteral("Reports/protocol.xml");

// The protocol's workbook, saved to be read back.
class Workbook
{
public:
    // Keeps a reference to the folder, so the folder has to be declared before the workbook and
    // outlive it.
    explicit Workbook(const DocumentFolder &folder)
        : m_folder(folder)
    {
        // The template is read here, in the constructor. A test that wants a changed template has
        // to rewrite the file before it builds a Workbook.
        m_loaded = m_report.load(folder.filePath(QStringLiteral("Templates/WP.xml")));
    }
    bool isLoaded() const { return m_loaded; }
    // Hands out the report itself, not a copy, so several fillers can write their sheets into the
    // same file before save.
    XmlReport &report() { return m_report; }
    QString save()
    {
        // mkpath also succeeds when the directory is already there, so a second workbook can save
        // into the same folder.
        QDir(m_folder.path()).mkpath(QStringLiteral("Reports"));
        const QString path = m_folder.filePath(protocolFile);
        m_report.save(path, false);
        return path;
    }

private:
    const DocumentFolder &m_folder;
    XmlReport m_report;
    bool m_loaded = false;
};

// Blank lists of those present and of invited persons, each of `pages` pages; the saved file.
QString fillBlankLists(const DocumentFolder &folder, int pages)
{
    // Returns an empty string both when the template does not load and when either list has
    // another page count than asked, so callers need only one check.
    Workbook book(folder);
    if (!book.isLoaded())
        return QString();
    QObject owner;
    // Both counts start at 0, so a filler that never reports its pages fails the comparison below.
    int ownersPages = 0;
    int invitedPages = 0;
    // Three real owners are handed over although the list is to be blank. This lets the caller
    // prove that none of their names reach the sheet.
    FillAppOwners(registerModel(&owner, 3), 2, book.report(), QString(), &ownersPages, false, false,
                  true);
    FillAppDelegates(5, book.report(), QStringLiteral("1"), QString(), &invitedPages, false, false,
                     true);
    if (ownersPages != pages || invitedPages != pages)
        return QString();
    return book.save();
}

} // namespace

void TestAppendixSheets::initTestCase()
{
    // Called without arguments it sets the default size, against which the page counts in these
    // tests are expected.
    usePageSize();
}

void TestAppendixSheets::init()
{
    // A new database for every test function. The SQL is a narrow literal with Cyrillic text,
    // hence the conversion from UTF-8.
    TestDb::createMain(QString::fromUtf8(invitedSql));
}

void TestAppendixSheets::cleanup()
{
    TestDb::drop(QStringLiteral("VT_BASE"));
    // cleanup runs after a failed test too, so the small page of registerOverTwoPages cannot leak
    // into the next test.
    usePageSize();
}

void TestAppendixSheets::emptyRegister()
{
    DocumentFolder folder;
    Workbook book(folder);
    QVERIFY(book.isLoaded());
    // No rows, and fewer columns than registerModel makes: the fillers must manage with headers
    // alone.
    QStandardItemModel empty(0, 10);
    // The counts start at -1 because 0 is a real answer here, the one the votes list gives. A
    // count that was never written cannot pass for it.
    int reestrPages = -1;
    int deliveryPages = -1;
    int ownersPages = -1;
    int votesPages = -1;
    FillAppReestr(&empty, book.report(), QStringLiteral("Реестр собственников"), &reestrPages);
    FillAppDelivery(&empty, book.report(), QStringLiteral("Реестр вручения"), &deliveryPages,
                    QStringLiteral("Реестр вручения собственникам помещений"));
    FillAppOwners(&empty, 3, book.report(), QStringLiteral("Список присутствующих"), &ownersPages,
                  false, false, false);
    FillAppVotes(&empty, 4, book.report(), QStringLiteral("Список голосовавших"), &votesPages,
                 false, false);
    // With nobody to list, the register, the delivery sheet and the list of those present still
    // take one page each, while the votes list reports none.
    QCOMPARE(reestrPages, 1);
    QCOMPARE(deliveryPages, 1);
    QCOMPARE(ownersPages, 1);
    QCOMPARE(votesPages, 0);

    const QString path = book.save();
    // FillAppReestr takes no appendix number, yet the sheet is headed as number 1. The other
    // sheets print the number they are given, as 3 below.
    QCOMPARE(ReportFile::rows(path, QStringLiteral("Reestr")).mid(0, 2),
             QStringList({ "Приложение № 1", "Реестр собственников" }));
    // The row of column numbers closes the header, so finding it last means that no owner row
    // follows.
    QCOMPARE(ReportFile::rows(path, QStringLiteral("Reestr")).last(),
             QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7"));
    const QStringList owners = ReportFile::rows(path, QStringLiteral("AppOwners"));
    QCOMPARE(owners.first(), QStringLiteral("Приложение № 3"));
    QCOMPARE(owners.at(1), QStringLiteral("Список присутствующих"));
    QCOMPARE(owners.last(), QStringLiteral("1 | 2 | 3 | 4 | 5 | 6"));
    // The template marks its blocks and fields with '#', so one left in the text would be a mark
    // that was not replaced or removed.
    QVERIFY(!ReportFile::text(path, QStringLiteral("AppOwners")).contains('#'));
}

void TestAppendixSheets::registerOverTwoPages()
{
    DocumentFolder folder;
    Workbook book(folder);
    QVERIFY(book.isLoaded());
    // A low page, set before the filler runs, makes 40 owners overflow. cleanup restores the
    // default.
    usePageSize(794, 600);
    QObject owner;
    int pages = 0;
    FillAppReestr(registerModel(&owner, 40), book.report(), QStringLiteral("Реестр"), &pages);
    const QString path = book.save();
    const QStringList rows = ReportFile::rows(path, QStringLiteral("Reestr"));
    const QList<int> breaks = ReportFile::rowBreaks(path, QStringLiteral("Reestr"));
    // Only a lower bound: the checks that follow are stated through `pages`, so they hold for
    // whatever number of pages the rows need.
    QVERIFY(pages >= 2);
    // Breaks stand between pages, so there is one fewer than there are pages: 3 pages have 2
    // breaks.
    QCOMPARE(breaks.size(), pages - 1);
    // The column titles are repeated on every page, but the row of column numbers is printed once,
    // on the first page only.
    const QString pageHead = QStringLiteral("№ п/п | Собственник помещения");
    QCOMPARE(rows.filter(pageHead).size(), pages);
    // A break's number is the index of the first row after it, so that row must be the repeated
    // header.
    QVERIFY2(rows.value(breaks.first()).startsWith(pageHead), qPrintable(rows.join('\n')));
    QCOMPARE(rows.filter(QStringLiteral("1 | 2 | 3 | 4 | 5 | 6 | 7")).size(), 1);
    // The fortieth owner closes the sheet, so the overflow has not cut the end of the register
    // off.
    QCOMPARE(rows.last(),
             QStringLiteral("40 | Собственник 40 | 40 | 1/1 | 30,0 | 06.05.2010 | "
                            "Свидетельство 40"));
    int pageHeight = 0;
    // The range expression is evaluated once, before the first pass, so pageHeight is already set
    // when the body compares with it. No page may hold more than it has room for.
    for (int fill : ReportFile::pageFills(path, QStringLiteral("Reestr"), &pageHeight))
        QVERIFY(fill <= pageHeight);
}

void TestAppendixSheets::votesListNumbers()
{
    DocumentFolder folder;
    Workbook book(folder);
    QVERIFY(book.isLoaded());
    QObject owner;
    int pages = -1;
    // The decisions go to rows 1 to 5 in order. Rows 2 and 3 have "0" and are left out, while "1",
    // "2" and "3" all count as votes. With the last flag set the heading gets "(продолжение)".
    FillAppVotes(registerModel(&owner, 5, { "2", "0", "0", "1", "3" }), 6, book.report(),
                 QStringLiteral("Список"), &pages, false, true);
    QCOMPARE(pages, 1);
    const QStringList rows = ReportFile::rows(book.save(), QStringLiteral("AppVotes"));
    QCOMPARE(rows.first(), QStringLiteral("Приложение № 6 (продолжение)"));
    // The first number runs over the printed rows and the second is the owner's number in the
    // register. Owner 4 is the second one printed, hence "2 | 4".
    QCOMPARE(rows.mid(rows.size() - 3),
             QStringList({ "1 | 1 | Собственник 1 | 1 | 30,0 | Свидетельство 1",
                           "2 | 4 | Собственник 4 | 4 | 30,0 | Свидетельство 4",
                           "3 | 5 | Собственник 5 | 5 | 30,0 | Свидетельство 5" }));
}

void TestAppendixSheets::representatives()
{
    DocumentFolder folder;
    Workbook book(folder);
    QVERIFY(book.isLoaded());
    QObject owner;
    QStandardItemModel *model = registerModel(&owner, 2);
    model->setData(model->index(0, 0), QStringLiteral("Петров П.П."));
    // The representative's cells begin with their own "; ", so the expected text is the owner's
    // cell with this one put straight after it: "Петров П.П." and "; Сидоров С.С." give "Петров
    // П.П.; Сидоров С.С.".
    model->setData(model->index(0, 8), QStringLiteral("; Сидоров С.С."));
    model->setData(model->index(0, 9), QStringLiteral("; Доверенность 1"));
    int pages = 0;
    // The first flag asks for the column where the receipt of a ballot is signed, the second for
    // the representatives beside their owners.
    FillAppOwners(model, 2, book.report(), QString(), &pages, true, true, false);
    FillAppVotes(model, 3, book.report(), QString(), &pages, true, false);
    const QString path = book.save();
    const QStringList owners = ReportFile::rows(path, QStringLiteral("AppOwners"));
    QVERIFY(owners.join('\n').contains(QStringLiteral("Дата и подпись о получении бюллетеня")));
    QCOMPARE(owners.mid(owners.size() - 2),
             QStringList({ "1 | Петров П.П.; Сидоров С.С. | 1 | 30,0 | Свидетельство 1; "
                           "Доверенность 1",
                           "2 | Собственник 2 | 2 | 30,0 | Свидетельство 2" }));
    // Both owners have the decision "1", so the votes list ends with two owner rows and the
    // represented one is last but one.
    const QStringList votes = ReportFile::rows(path, QStringLiteral("AppVotes"));
    QCOMPARE(votes.value(votes.size() - 2),
             QStringLiteral("1 | 1 | Петров П.П.; Сидоров С.С. | 1 | 30,0 | Свидетельство 1; "
                            "Доверенность 1"));

    // Without the representatives flag the represented owner is left to the list that names
    // his representative, and the numbers run over the rows printed.
    Workbook plain(folder);
    FillAppOwners(model, 2, plain.report(), QString(), &pages, false, false, false);
    const QStringList alone = ReportFile::rows(plain.save(), QStringLiteral("AppOwners"));
    QCOMPARE(alone.last(), QStringLiteral("1 | Собственник 2 | 2 | 30,0 | Свидетельство 2"));
    QVERIFY(!alone.join('\n').contains(QStringLiteral("Петров")));

    // An owner who takes no part was not present, yet got his ballot.
    model->setData(model->index(1, ReestrTakesPartColumn), QStringLiteral("0"));
    for (const bool receipts : { false, true }) {
        // A new workbook for each pass, hiding the outer one, so that the second list is not added
        // to a sheet already filled.
        Workbook book(folder);
        FillAppOwners(model, 2, book.report(), QString(), &pages, receipts, true, false);
        // The flag is also the expected result: "Собственник 2" must be in the list of received
        // ballots and missing from the list of those present.
        QCOMPARE(ReportFile::text(book.save(), QStringLiteral("AppOwners"))
                     .contains(QStringLiteral("Собственник 2")),
                 receipts);
    }
}

// Flat 1: her son's row, whom she represents, before the mother's own; flat 2: a neighbour she
// represents too. Without any list of representatives the mother, counted as an owner, stands
// beside each owner she represents in every list, her figures first in her own row.
void TestAppendixSheets::coOwnerRepresentingStandsBeside()
{
    DocumentFolder folder;
    QObject owner;
    QStandardItemModel *model = registerModel(&owner, 3);
    // registerModel stops at the takes-part column. The person and representative's documents
    // columns lie beyond it and must exist before setData can fill them.
    model->insertColumns(model->columnCount(), ReestrColumns - model->columnCount());
    // Seven cells per row, matched by position with the column list in the loop below: name, flat,
    // area, document, representative, his document, and that document once more for its own
    // column.
    const QStringList rows[] = {
        { "Соколов Артём", "1", "24", "Выписка 1", "; Соколова Мария", "; Свидетельство",
          "; Свидетельство" },
        { "Соколова Мария", "1", "12", "Выписка 2", "", "", "" },
        { "Попова Нина", "2", "30", "Выписка 3", "; Соколова Мария", "; Доверенность",
          "; Доверенность" },
    };
    for (int row = 0; row < 3; ++row) {
        for (int cell = 0; cell < 7; ++cell)
            model->setData(
                model->index(
                    row,
                    QList<int> { 0, 1, 3, 5, 8, 9, ReestrRepresentativeDocumentsColumn }.at(cell)),
                rows[row].at(cell));
        // A different person in each row, so the mother can be matched to the owners she
        // represents only through the representative cells.
        model->setData(model->index(row, ReestrPersonColumn), QString::number(row));
    }
    int pages = 0;
    Workbook present(folder);
    FillAppOwners(model, 2, present.report(), QString(), &pages, false, false, false);
    // Three register rows become one. The mother's own flat 1, area 12 and "Выписка 2" lead
    // although her row is second in the model. Then come the son with 24 and the neighbour with
    // 30, each followed by the document she acts under.
    QCOMPARE(ReportFile::rows(present.save(), QStringLiteral("AppOwners")).last(),
             QStringLiteral("1 | Соколова Мария; представитель собственника Соколов Артём, "
                            "Попова Нина | 1; 1; 2 | 12; 24; 30 | Выписка 2; Выписка 1; "
                            "Свидетельство; Выписка 3; Доверенность"));
    // In the list of received ballots and in the votes list nobody is merged: every owner keeps a
    // row, with the mother's name and document added to it.
    Workbook received(folder);
    FillAppOwners(model, 2, received.report(), QString(), &pages, true, false, false);
    FillAppVotes(model, 3, received.report(), QString(), &pages, false, false);
    const QString path = received.save();
    // mid(2) skips the number and title rows, and the filter picks flat 1 with area 24, which is
    // the son's row alone.
    QCOMPARE(
        ReportFile::rows(path, QStringLiteral("AppOwners")).mid(2).filter(" | 1 | 24 | "),
        QStringList { "1 | Соколов Артём; Соколова Мария | 1 | 24 | Выписка 1; Свидетельство" });
    const QStringList votes = ReportFile::rows(path, QStringLiteral("AppVotes"));
    QVERIFY2(votes.contains(QStringLiteral(
                 "3 | 3 | Попова Нина; Соколова Мария | 2 | 30 | Выписка 3; Доверенность")),
             qPrintable(votes.join('\n')));
}

void TestAppendixSheets::invitedPersons()
{
    DocumentFolder folder;
    Workbook book(folder);
    QVERIFY(book.isLoaded());
    int delegatesPages = 0;
    int invitedPages = 0;
    // The first flag selects the sheet: set, it fills AppDelegates with representatives only,
    // clear, it fills AppInvitedes. The second flag lets representatives into the invited list as
    // well.
    FillAppDelegates(7, book.report(), QStringLiteral("1"), QStringLiteral("Представители"),
                     &delegatesPages, true, false, false);
    FillAppDelegates(8, book.report(), QStringLiteral("1"), QStringLiteral("Приглашённые"),
                     &invitedPages, false, true, false);
    QCOMPARE(delegatesPages, 1);
    QCOMPARE(invitedPages, 1);
    const QString path = book.save();
    const QStringList delegates = ReportFile::rows(path, QStringLiteral("AppDelegates"));
    QCOMPARE(delegates.first(), QStringLiteral("Приложение № 7"));
    // Two of the four participants have an owner_key, so two rows. The room is printed only where
    // the account has one: flat 9 has NULL, flat 10 has room 2.
    QCOMPARE(delegates.mid(delegates.size() - 2),
             QStringList({ "1 | Сидоров С.С. | Доверенность 1 | Петров Пётр Петрович, кв. 9",
                           "2 | ООО \"Право\" | Доверенность 2 | Андреева Анна Ивановна, кв. 10, "
                           "комн. 2" }));
    const QStringList invited = ReportFile::rows(path, QStringLiteral("AppInvitedes"));
    // The last cell says why a person was there: whom he represents, or else the stored reason.
    // The guest has neither, so his row ends with the document. For an organisation its delegate
    // is named first, before a slash.
    QCOMPARE(invited.mid(invited.size() - 4),
             QStringList({ "1 | Сидоров С.С. | Доверенность 1 | представитель собственника "
                           "(Петров Пётр Петрович, кв. 9)",
                           "2 | Орлов О.О. / ООО \"Право\" | Доверенность 2 | представитель "
                           "собственника (Андреева Анна Ивановна, кв. 10, комн. 2)",
                           "3 | Гость Г.Г. | Паспорт",
                           "4 | Зуев З.З. / ООО \"Уют\" | Доверенность "
                           "3 | управляющая организация" }));

    // Андреева takes no part: her representative was present for no one.
    Workbook petrovOnly(folder);
    // In the fixture Петров has the key 1 both as a person and as an owner, and Андреева has 2, so
    // this set keeps him and leaves her out.
    const QSet<QString> petrov { QStringLiteral("1") };
    FillAppDelegates(7, petrovOnly.report(), QStringLiteral("1"), QString(), &delegatesPages, true,
                     false, false, &petrov);
    FillAppDelegates(8, petrovOnly.report(), QStringLiteral("1"), QString(), &invitedPages, false,
                     true, false, &petrov);
    const QString petrovPath = petrovOnly.save();
    QCOMPARE(ReportFile::rows(petrovPath, QStringLiteral("AppDelegates")).last(),
             QStringLiteral("1 | Сидоров С.С. | Доверенность 1 | Петров Пётр Петрович, кв. 9"));
    // invited.size() - 4 is the number of rows above the first person in the full list. The
    // heading rows are the same here, so mid from that index yields the three people left,
    // numbered anew without a gap.
    QCOMPARE(ReportFile::rows(petrovPath, QStringLiteral("AppInvitedes")).mid(invited.size() - 4),
             QStringList({ "1 | Сидоров С.С. | Доверенность 1 | представитель собственника "
                           "(Петров Пётр Петрович, кв. 9)",
                           "2 | Гость Г.Г. | Паспорт",
                           "3 | Зуев З.З. / ООО \"Уют\" | Доверенность 3 | управляющая "
                           "организация" }));

    // Only those who represent no owner; a meeting without them: headers only.
    Workbook others(folder);
    // With both flags clear the two representatives drop out. The guest must still be listed, and
    // only once.
    FillAppDelegates(8, others.report(), QStringLiteral("1"), QString(), &invitedPages, false,
                     false, false);
    QCOMPARE(
        ReportFile::rows(others.save(), QStringLiteral("AppInvitedes")).filter(" | Паспорт").size(),
        1);
    Workbook none(folder);
    DialogWatcher watcher;
    // The only participant of meeting 2 is a guest without an owner. The list of representatives
    // is therefore empty, which is a normal result and must raise no dialog.
    FillAppDelegates(7, none.report(), QStringLiteral("2"), QString(), &delegatesPages, true, false,
                     false);
    watcher.poll();
    QCOMPARE(watcher.titles(), QStringList());
    // Not a key: the read fails and says so, as the loaders do.
    FillAppDelegates(7, none.report(), QStringLiteral("x"), QString(), &delegatesPages, true, false,
                     false);
    watcher.poll();
    // Exactly one dialog in all, since the watcher has been collecting titles from before the
    // first call.
    QCOMPARE(watcher.titles(), QStringList { "Ошибка" });
    QCOMPARE(delegatesPages, 1);
    // After the empty list and the failed read alike the sheet ends at the row of column numbers.
    QCOMPARE(ReportFile::rows(none.save(), QStringLiteral("AppDelegates")).last(),
             QStringLiteral("1 | 2 | 3 | 4 | 5"));
}

void TestAppendixSheets::deliveryWithoutRegister()
{
    DocumentFolder folder;
    Workbook book(folder);
    QVERIFY(book.isLoaded());
    QObject owner;
    int pages = 0;
    // Neither text passed here speaks of a register, so the sheet ends with a statement about the
    // notice and lists no owner, although three are supplied.
    FillAppDelivery(registerModel(&owner, 3), book.report(), QStringLiteral("Уведомление"), &pages,
                    QStringLiteral("Документы, подтверждающие уведомление собственников о "
                                   "проведении собрания"));
    QCOMPARE(pages, 1);
    const QStringList rows = ReportFile::rows(book.save(), QStringLiteral("AppDelivery"));
    QVERIFY(rows.last().startsWith(QStringLiteral("Сообщение о проведении")));
    QVERIFY(rows.filter(QStringLiteral("Собственник")).isEmpty());

    Workbook delivered(folder);
    // The same three owners with texts that name a register: now they are listed, each with
    // number, name and flat.
    FillAppDelivery(registerModel(&owner, 3), delivered.report(), QStringLiteral("Реестр"), &pages,
                    QStringLiteral("Реестр вручения сообщений"));
    QCOMPARE(ReportFile::rows(delivered.save(), QStringLiteral("AppDelivery")).last(),
             QStringLiteral("3 | Собственник 3 | 3"));
}

void TestAppendixSheets::blankForms()
{
    DocumentFolder folder;
    const QString path = fillBlankLists(folder, 2);
    QVERIFY(!path.isEmpty());
    // Both blank lists are held to the same rules: two pages, one break between them and the
    // column titles on each page.
    for (const QString sheet : { "AppOwners", "AppInvitedes" }) {
        QCOMPARE(ReportFile::rowBreaks(path, sheet).size(), 1);
        // No owner of the register and no invited person: the rows stay empty.
        const QString text = ReportFile::text(path, sheet);
        // The name would come from the model and the guest below from the database, so the two
        // checks cover both sources of rows.
        QVERIFY(!text.contains(QStringLiteral("Собственник 1")));
        QVERIFY(!text.contains(QStringLiteral("Гость")));
        QVERIFY(!text.contains('#'));
        QCOMPARE(ReportFile::rows(path, sheet).filter(QStringLiteral("№ п/п")).size(), 2);
    }
}

void TestAppendixSheets::blankFormsOnOtherTemplates()
{
    DocumentFolder folder;
    // The list of those present without its detail block; the invited persons' rows without
    // height.
    const QString templatePath = folder.filePath(QStringLiteral("Templates/WP.xml"));
    QFile file(templatePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    // Renaming the mark hides the block from the filler while the rest of the sheet stays as it
    // was.
    content.replace("#BLOCK#OWNER_DETAIL#", "#BLOCK#OWNER_LINES#");
    const QByteArray invitedDetail = "#BLOCK#INVITED_DETAIL#</Data></Cell></Row>\n   <Row>";
    // replace does nothing when the text is not found. This check stops the test if the template's
    // layout no longer matches, down to the line break and spaces between the rows.
    QVERIFY(content.contains(invitedDetail));
    // A height of 0 gives no measure of how many blank rows fill a page. The list is then expected
    // to stay on one page, without a break.
    content.replace(invitedDetail,
                    "#BLOCK#INVITED_DETAIL#</Data></Cell></Row>\n   <Row ss:AutoFitHeight=\"0\" "
                    "ss:Height=\"0\">");
    // Truncated first, so that nothing of the old template remains after the new content. It must
    // be written before fillBlankLists, which loads the template.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    const QString path = fillBlankLists(folder, 1);
    QVERIFY(!path.isEmpty());
    // Without its detail block the list consists of the header alone and still counts as one page.
    QCOMPARE(ReportFile::rows(path, QStringLiteral("AppOwners")).last(),
             QStringLiteral("1 | 2 | 3 | 4 | 5 | 6"));
    QVERIFY(ReportFile::rowBreaks(path, QStringLiteral("AppInvitedes")).isEmpty());
}

// The class is declared in a .cpp file, so the moc output has to be included here for its
// meta-object to be built.
QTEST_MAIN(TestAppendixSheets)
#include "tst_appendixsheets.moc"
