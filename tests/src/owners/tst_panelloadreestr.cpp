#include "dlgloadreestr.h"
#include "mainwindow.h"
#include "panelloadreestr.h"
#include "qcontextsearch.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qprogresspanel.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <xlsxwriter.h>

using Rows = QList<QStringList>;

static const char *housesSql = R"(
INSERT INTO houses (house_code, house_name, house) VALUES
    (1, 'г. Энск, ул. Садовая, д. 5', '5'), (2, 'г. Энск, ул. Мира, д. 1', '1');
INSERT INTO accounts (account_code, house_code, flat) VALUES (7, 1, '12'), (8, 2, '12'),
    (9, 1, '12А'), (10, 1, '1');
)";

class TestPanelLoadReestr : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    DlgLoadReestr *m_window = nullptr;
    PanelLoadReestr *m_panel = nullptr;

    // A workbook of the rows from A1 on; texts that read as numbers are written as numbers, as a
    // spreadsheet program keeps them; empty texts leave the cell out.
    QString workbook(const char *name, const Rows &rows)
    {
        const QString file = m_dir.filePath(QLatin1String(name));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows.at(row).size(); ++column) {
                const QString text = rows.at(row).at(column);
                bool number = false;
                const double value = text.toDouble(&number);
                if (number)
                    worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value,
                                           nullptr);
                else if (!text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                           text.toUtf8().constData(), nullptr);
            }
        }
        return workbook_close(book) == LXW_NO_ERROR ? file : QString();
    }

    // The header row of the extract with the columns the tests expect, and a data row for it.
    static QStringList headerRow()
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
    static QStringList dataRow(const QString &number, const QString &denominator)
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
                 "Собственность" };
    }
    static QString line(int shown, int row, const QString &number, const QString &flat,
                        const QString &denominator, const QString &quotient)
    {
        return QStringLiteral("%1. Строка %2. Кадастровый номер : %3; Квартира : %4; "
                              "Площадь : 45.3; Тип : Жилое помещение; Собственник : Иванов; "
                              "Тип собственника : Физическое лицо; Право : Собственность; "
                              "Доля : 1/%5 (%6) ")
            .arg(QString::number(shown), QString::number(row), number, flat, denominator, quotient);
    }

    void choose(const QString &file) { m_panel->lblFileName->setText(file); }
    QStringList listing() const
    {
        const QString text = m_panel->edListing->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    static QStringList logs() { return QDir(QStringLiteral("Reesters")).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMain(QString::fromUtf8(housesSql));
    }

    void init()
    {
        QDir(QStringLiteral("Reesters")).removeRecursively();
        m_window = new DlgLoadReestr(nullptr);
        m_panel = m_window->panel;
        QVERIFY(showActive(m_window));
        QVERIFY(QTest::qWaitFor([this] { return m_panel->actDelete != nullptr; }));
    }

    void cleanup()
    {
        QVERIFY2(topLevelWindows<QErrDialog>().isEmpty(), "a database error was reported");
        deleteTopLevelWidgets();
        QDir(QStringLiteral("Reesters")).removeRecursively();
    }

    void window()
    {
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("Загрузка реестра собственников из файла Росреестра"));
        QCOMPARE(m_window->windowModality(), Qt::WindowModal);
        QCOMPARE(m_window->preferredWidth, 1200);
        QCOMPARE(m_panel->pbOk->text(), QStringLiteral("Просмотр"));
        QCOMPARE(m_panel->pbLoad->text(), QStringLiteral("Загрузить в базу"));
        QCOMPARE(m_panel->cmbHouseCode->count(), 2);
        // The register is a required appendix under the order in force, not the repealed one.
        QVERIFY(m_panel->lblExplanation->text().startsWith(
            QStringLiteral("В соответствии с подпунктом «а» пункта 20 Приложения N 1 к Приказу "
                           "Минстроя России от 28.01.2019 N 44/пр")));
        QVERIFY(!m_panel->lblExplanation->text().contains(QStringLiteral("937/пр")));
        QCOMPARE(m_panel->lblExplanation->text().count(QLatin1Char('\n')), 2);

        // Esc empties the house, the file and the listing.
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        choose(workbook("one.xlsx", { headerRow(), dataRow("35:1", "2") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing().size(), 1);
        QTest::keyClick(m_panel->edListing, Qt::Key_Escape);
        QCOMPARE(m_panel->cmbHouseCode->currentIndex(), -1);
        QVERIFY(m_panel->lblFileName->text().isEmpty());
        QVERIFY(listing().isEmpty());
    }

    void houseSearch()
    {
        m_panel->pbContextSearchAddress->click();
        const QList<DlgContextSearch *> searches = topLevelWindows<DlgContextSearch>();
        QCOMPARE(searches.size(), 1);
        QPointer<DlgContextSearch> search = searches.first();
        search->panel->edSearch->setText(QStringLiteral("Мира"));
        QCOMPARE(search->panel->cmbName->count(), 1);
        search->panel->pbOk->click();
        QTRY_VERIFY(search.isNull());
        QCOMPARE(m_panel->cmbHouseCode->currentCode(), QStringLiteral("2"));

        m_panel->ContextAddress(QStringLiteral("99"));
        QCOMPARE(m_panel->cmbHouseCode->currentIndex(), -1);
        m_panel->ContextAddress(QStringLiteral("1"));
        m_panel->ContextAddress(QString());
        QCOMPARE(m_panel->cmbHouseCode->currentIndex(), -1);
    }

    void listsTheRowsWithAShare()
    {
        // Row 3 has no share, row 4 a zero one; the row after the last number still counts
        // when it has a share, and nothing after it is read.
        const QStringList afterLast = dataRow(QString(), "4");
        choose(
            workbook("rows.xlsx",
                     { headerRow(), dataRow("35:1", "2"), dataRow("35:2", "0"), dataRow("35:3", ""),
                       dataRow("35:4", "3"), afterLast, dataRow("35:6", "2") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing(),
                 QStringList({ line(1, 1, "35:1", "12", "2", "0.5000000000000000000"),
                               line(2, 4, "35:4", "12", "3", "0.3333333333333333333"),
                               line(3, 5, "", "12", "4", "0.2500000000000000000") }));
        QVERIFY(logs().isEmpty());
    }

    void jointAndEndedRights()
    {
        const auto row = [](const QString &number, const QString &owner, const QString &share,
                            const QString &denominator, const QString &right) {
            return QStringList {
                number, "12",        "45.3", "-", "Жилое помещение", owner, "Физическое лицо",
                share,  denominator, right
            };
        };
        const QString joint
            = QStringLiteral("Общая совместная собственность, № 35-1 от 01.02.2010");
        choose(workbook(
            "rights.xlsx",
            { headerRow(), row("35:1", "Иванов", "", "", joint),
              row("35:1", "Иванова", "", "", joint),
              row("35:2", "Петров", "1", "2",
                  "Общая долевая собственность (прекращено 14.03.2017), № 35-2"),
              row("35:2", "Сидоров", "1", "1", "Собственность, № 35-3"),
              row("35:3", "Орлов", "", "", "Собственность (прекращено 01.01.2001), № 35-4") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const auto shown = [](int shown, int row, const QString &number, const QString &owner,
                              const QString &right, const QString &share) {
            return QStringLiteral("%1. Строка %2. Кадастровый номер : %3; Квартира : 12; Площадь "
                                  ": 45.3; Тип : Жилое помещение; Собственник : %4; Тип "
                                  "собственника : Физическое лицо; Право : %5; Доля : %6 ")
                .arg(QString::number(shown), QString::number(row), number, owner, right, share);
        };
        // Both joint owners hold the premises; the ended right is not counted with the new one.
        QCOMPARE(listing(),
                 QStringList({ shown(1, 1, "35:1", "Иванов", joint, "совместная собственность"),
                               shown(2, 2, "35:1", "Иванова", joint, "совместная собственность"),
                               shown(3, 4, "35:2", "Сидоров", "Собственность, № 35-3",
                                     "1/1 (1.0000000000000000000)") }));
    }

    void readsTheFileOncePerChoice()
    {
        const QString file = workbook("once.xlsx", { headerRow(), dataRow("35:1", "2") });
        choose(file);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const QStringList first = listing();
        QCOMPARE(first, QStringList(line(1, 1, "35:1", "12", "2", "0.5000000000000000000")));
        QVERIFY(m_panel->progress->isHidden());

        // The file changed on disk: preview and load list what was read when it was chosen...
        QCOMPARE(workbook("once.xlsx", { headerRow(), dataRow("35:9", "2") }), file);
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing(), first);
        QTest::mouseClick(m_panel->pbLoad, Qt::LeftButton);
        QCOMPARE(listing(), first);
        // ...until a file is chosen again.
        const WhenShown<QFileDialog> cancel([](QFileDialog *dialog) { dialog->reject(); });
        QTest::mouseClick(m_panel->pbFromFile, Qt::LeftButton);
        QVERIFY(cancel.done());
        choose(file);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QCOMPARE(listing(), QStringList(line(1, 1, "35:9", "12", "2", "0.5000000000000000000")));
    }

    void readsTheDemoExtract()
    {
        // The extract the build writes for the demo house and the demo working folder offers.
        const QString sample = QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).absolutePath()
            + QStringLiteral("/samples/Выписка из ЕГРН, ул. Садовая, д. 5.xlsx");
        QVERIFY2(QFile::exists(sample), qPrintable(sample));
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        choose(sample);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const QStringList lines = listing();
        QCOMPARE(lines.size(), 18);
        const auto owner = [](const QString &head, const QString &flat, const QString &area,
                              const QString &name, const QString &right, const QString &share) {
            return QStringLiteral("%1 Кадастровый номер : 35:28:0102003:%2; Квартира : %3; "
                                  "Площадь : %4; Тип : Жилое помещение; Собственник : %5; "
                                  "Тип собственника : Физическое лицо; Право : %6; Доля : %7 ")
                .arg(head, QString::number(282 + flat.toInt()), flat, area, name, right, share);
        };
        QCOMPARE(lines.at(0),
                 owner("1. Строка 1.", "1", "32.25", "Иванов Сергей Петрович",
                       "Собственность, № 35:28:0102003:283-35/012/2002-1 от 08.10.2002",
                       "1/1 (1.0000000000000000000)"));
        // The former owner of flat 3 has no share: the next row keeps its row number.
        QCOMPARE(lines.at(3),
                 owner("4. Строка 5.", "3", "60.75", "Кузнецов Дмитрий Александрович",
                       "Собственность, № 35:28:0102003:285-35/012/2017-6 от 14.03.2017",
                       "1/1 (1.0000000000000000000)"));
        QCOMPARE(lines.at(13),
                 owner("14. Строка 15.", "10", "45", "Новикова Людмила Петровна",
                       "Общая долевая собственность, № 35:28:0102003:292-35/012/2013-2 от "
                       "02.04.2013",
                       "2/3 (0.6666666666666666666)"));
        // The lease of Н1 has the share 0/0 and is left out as well.
        QVERIFY(lines.last().startsWith(QStringLiteral("18. Строка 20. ")));
        QVERIFY(!m_panel->edListing->toPlainText().contains(QStringLiteral("Энскторг")));
    }

    void headersMatchExactly_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("column");
        QTest::newRow("as expected") << "Квартира" << 1;
        QTest::newRow("in the eleventh column") << "Квартира" << 10;
        QTest::newRow("trailing blank") << "Квартира " << 1;
        QTest::newRow("other case") << "квартира" << 1;
        QTest::newRow("beyond the eleventh column") << "Квартира" << 11;
    }

    void headersMatchExactly()
    {
        QFETCH(QString, header);
        QFETCH(int, column);
        QStringList headers = headerRow();
        headers[1].clear();
        while (headers.size() <= column)
            headers << QString();
        headers[column] = header;
        QStringList data = dataRow("35:1", "2");
        while (data.size() <= column)
            data << QString();
        data[column] = QStringLiteral("12");
        choose(workbook("headers.xlsx", { headers, data }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        const bool recognised = header == QStringLiteral("Квартира") && column < 11;
        QCOMPARE(
            listing(),
            QStringList(line(1, 1, "35:1", recognised ? "12" : "", "2", "0.5000000000000000000")));
    }

    void unreadableFileListsNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("no data rows") << workbook("empty.xlsx", { headerRow() });
        QVERIFY(TestFiles::write(m_dir.filePath("text.xlsx"), "Кадастровый номер\n"));
        QTest::newRow("text file") << m_dir.filePath("text.xlsx");
        QTest::newRow("missing") << m_dir.filePath("missing.xlsx");
    }

    void unreadableFileListsNothing()
    {
        QFETCH(QString, file);
        DialogWatcher watcher;
        choose(file);
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QVERIFY(listing().isEmpty());
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
    }

    void loadWritesTheLog_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("with the folder") << true;
        QTest::newRow("without the folder") << false;
    }

    void loadWritesTheLog()
    {
        QFETCH(bool, folder);
        if (folder)
            QVERIFY(QDir().mkpath(QStringLiteral("Reesters")));
        DialogWatcher watcher;
        m_panel->cmbHouseCode->select(QStringLiteral("2"));
        choose(workbook("load.xlsx", { headerRow(), dataRow("35:1", "2") }));
        QTest::mouseClick(m_panel->pbOk, Qt::LeftButton);
        QVERIFY(logs().isEmpty());

        QTest::mouseClick(m_panel->pbLoad, Qt::LeftButton);
        QCOMPARE(listing(), QStringList(line(1, 1, "35:1", "12", "2", "0.5000000000000000000")));
        watcher.poll();
        QCOMPARE(watcher.count(), 0);
        if (!folder) {
            QVERIFY(!QDir(QStringLiteral("Reesters")).exists());
            return;
        }
        const QStringList files = logs();
        QCOMPARE(files.size(), 1);
        const QString moment
            = QStringLiteral("\\d{4}-\\d\\d-\\d\\d-\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}");
        QVERIFY2(QRegularExpression(QStringLiteral("^log_%1\\.txt$").arg(moment))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        const QByteArray log = TestFiles::read(QStringLiteral("Reesters/") + files.first());
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^Начата загрузка %1\nЗакончена загрузка %1$").arg(moment))
                     .match(QString::fromUtf8(log))
                     .hasMatch(),
                 log.constData());
        QVERIFY(!log.endsWith('\n'));
    }

    void loadRefusals()
    {
        DialogWatcher watcher;
        choose(workbook("refused.xlsx", { headerRow(), dataRow("35:1", "2") }));
        QTest::mouseClick(m_panel->pbLoad, Qt::LeftButton);
        QTRY_COMPARE(watcher.count(), 1);
        QCOMPARE(watcher.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(watcher.last().text, QStringLiteral("Не выбран дом"));
        // The focus the window gets back when the message box is gone.
        QCOMPARE(m_window->focusWidget(), m_panel->cmbHouseCode);
        QVERIFY(listing().isEmpty());

        // A cancelled file dialog forgets the file chosen before.
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        const WhenShown<QFileDialog> cancel([](QFileDialog *dialog) { dialog->reject(); });
        QTest::mouseClick(m_panel->pbFromFile, Qt::LeftButton);
        QVERIFY(cancel.done());
        QVERIFY(m_panel->lblFileName->text().isEmpty());
        for (QPushButton *button : { m_panel->pbLoad, m_panel->pbOk }) {
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(watcher.last().text, QStringLiteral("Не выбран файл"));
            QCOMPARE(m_window->focusWidget(), m_panel->pbFromFile);
            watcher.clear();
        }
        QVERIFY(logs().isEmpty());
    }

    void rowStepTexts()
    {
        QCOMPARE(m_panel->SplitWithoutSpace(QStringLiteral(" 12 а ")), QStringLiteral("12а"));
        QCOMPARE(m_panel->GetValueOnlyChifre(QStringLiteral("кв. 1 2а")), QStringLiteral("12"));

        QVERIFY(QDir().mkpath(QStringLiteral("Reesters")));
        const QString log = QStringLiteral("Reesters/row.txt");
        m_panel->cmbHouseCode->select(QStringLiteral("1"));
        const auto values = [](const QString &flat, const QString &kind) {
            return QStringList { "35:1", flat,     "45.3",
                                 kind,   "Иванов", "Юридическое лицо",
                                 "1",    "2",      "Собственность № 35-35/012-35/012/2017-1234" };
        };
        m_panel->UpdateOwner(values("кв. 12", "Жилое помещение"), log);
        m_panel->UpdateOwner(values("12А", "Жилое помещение"), log);
        // Premises of their own are not taken for the flat of the same digits.
        for (const char *flat : { "чердак", "45Б", "Н1", "м/м 1", "12 Б" })
            m_panel->UpdateOwner(values(QString::fromUtf8(flat), "Нежилое помещение"), log);
        const auto unmatched = [](const QString &flat) {
            return QStringLiteral("35:1; Иванов; помещение %1 не найдено в доме, строка не "
                                  "загружена")
                .arg(flat);
        };
        QCOMPARE(QString::fromUtf8(TestFiles::read(log)).split(QLatin1Char('\n')),
                 QStringList({ "",
                               "35:1; Иванов; площадь 45.3; доля 1/2; право /2017-1234; "
                               "юридическое лицо; жилое; помещение 12 (кв.); лицевой счет 7",
                               "35:1; Иванов; площадь 45.3; доля 1/2; право /2017-1234; "
                               "юридическое лицо; жилое; помещение 12 (А); лицевой счет 9",
                               unmatched("чердак"), unmatched("45Б"), unmatched("Н1"),
                               unmatched("м/м 1"), unmatched("12 Б") }));
    }

    void mainMenuOpensTheWindow()
    {
        MainWindow main(MainWindow::DockPanelMakers {});
        QVERIFY(windowOpenedBy<DlgLoadReestr>(&main, "actLoadReestr"));
    }
};

QTEST_MAIN(TestPanelLoadReestr)
#include "tst_panelloadreestr.moc"
