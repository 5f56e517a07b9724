#include "dlgloadreestr.h"
#include "frmsumowners.h"
#include "ownersfixture.h"
#include "panelloadreestr.h"
#include "panelsumowners.h"
#include "qpopcombobox.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"
#include "testsupport.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <xlsxwriter.h>

#include <functional>

// A house of 4,000 premises with one owner each.
static const char *largeHouseSql = R"(
INSERT INTO houses (house_code, house_name, house) VALUES (1, 'г. Энск, ул. Садовая, д. 5', '5');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)
INSERT INTO accounts (account_code, house_code, flat) SELECT i, 1, CAST(i AS TEXT) FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)
INSERT INTO persons (person_code, person_name) SELECT i, 'Собственник ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)
INSERT INTO vt_owners (owner_key, person_code, account_code, archive, share_numerator,
                       share_denominator, area) SELECT i, i, i, 0, 1, 1, 50 FROM n;
)";

// Windows closed, Esc pressed or a second action started while a window fills its rows or
// reads a file on the GUI thread, its progress panel letting events through.
class TestClosingDuringWork : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_extract;
    static const int extractRows = 40000;

    // Runs the action once, from the event loop, as soon as the work has made its first step.
    static void atFirstStep(QProgressPanel *panel, const std::function<void()> &action)
    {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(panel->progressBar, &QProgressBar::valueChanged, panel,
                              [connection, action](int value) {
                                  if (value == 0)
                                      return;
                                  QObject::disconnect(*connection);
                                  QTimer::singleShot(0, action);
                              });
    }

    // The extract window shown, past its own start, with the extract chosen.
    bool extractWindowOpened(DlgLoadReestr **window) const
    {
        *window = new DlgLoadReestr(nullptr);
        PanelLoadReestr *panel = (*window)->panel;
        if (!showActive(*window)
            || !QTest::qWaitFor([panel] { return !panel->deferredStartPending(); }))
            return false;
        panel->lblFileName->setText(m_extract);
        return true;
    }

    // An extract of the state register with one owner in each of many premises.
    QString writeExtract()
    {
        const QString file = m_dir.filePath(QStringLiteral("large.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        TestFiles::writeRows(sheet, { OwnersFixture::extractHeader() });
        for (int row = 1; row <= extractRows; ++row) {
            const QByteArray number = QStringLiteral("35:%1").arg(row).toUtf8();
            worksheet_write_string(sheet, lxw_row_t(row), 0, number.constData(), nullptr);
            worksheet_write_number(sheet, lxw_row_t(row), 1, row, nullptr);
            worksheet_write_number(sheet, lxw_row_t(row), 2, 45.3, nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 3, "-", nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 4, "Жилое помещение", nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 5, "Иванов", nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 6, "Физическое лицо", nullptr);
            worksheet_write_number(sheet, lxw_row_t(row), 7, 1, nullptr);
            worksheet_write_number(sheet, lxw_row_t(row), 8, 2, nullptr);
            worksheet_write_string(sheet, lxw_row_t(row), 9, "Собственность", nullptr);
        }
        return workbook_close(book) == LXW_NO_ERROR ? file : QString();
    }

    static QStringList logs() { return QDir(QStringLiteral("Reesters")).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestDb::createMain(QString::fromUtf8(largeHouseSql));
        m_extract = writeExtract();
        QVERIFY(!m_extract.isEmpty());
    }

    void cleanup()
    {
        deleteTopLevelWidgets();
        QDir(QStringLiteral("Reesters")).removeRecursively();
    }

    // Closed while it reads: the reading stops, and the window goes only after it.
    void importClosedWhileReading()
    {
        DlgLoadReestr *window = nullptr;
        QVERIFY(extractWindowOpened(&window));
        PanelLoadReestr *panel = window->panel;
        bool working = true;
        bool destroyedWhileWorking = false;
        connect(window, &QObject::destroyed, this, [&] { destroyedWhileWorking = working; });
        QPointer<DlgLoadReestr> watched(window);
        atFirstStep(panel->findChild<QProgressPanel *>(), [window] { window->close(); });

        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        working = false;

        QTRY_VERIFY(!watched);
        QVERIFY(!destroyedWhileWorking);
    }

    // Esc while it reads stops the reading, then empties the form as Esc does.
    void importEscapeWhileReading()
    {
        DlgLoadReestr *window = nullptr;
        QVERIFY(extractWindowOpened(&window));
        PanelLoadReestr *panel = window->panel;
        atFirstStep(panel->findChild<QProgressPanel *>(),
                    [panel] { QTest::keyClick(panel->edListing, Qt::Key_Escape); });

        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QTRY_VERIFY(panel->lblFileName->text().isEmpty());
        processPostedEvents();
        QVERIFY(panel->edListing->toPlainText().isEmpty());
        QVERIFY(window->isVisible());
    }

    // A clearing of the form while the preview reads, as the window's own start makes when the
    // reading begins at once: the reading stops and its file is let go only after it.
    void importClearedWhileReading()
    {
        DlgLoadReestr *window = nullptr;
        QVERIFY(extractWindowOpened(&window));
        PanelLoadReestr *panel = window->panel;
        atFirstStep(panel->findChild<QProgressPanel *>(),
                    [panel] { panel->operateClearing(true); });

        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QVERIFY(panel->lblFileName->text().isEmpty());
        QVERIFY(panel->edListing->toPlainText().isEmpty());

        // The next preview of the file reads it whole.
        panel->lblFileName->setText(m_extract);
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QCOMPARE(panel->edListing->toPlainText().count(QLatin1Char('\n')) + 1, extractRows);
    }

    // "Загрузить в базу" pressed while the preview reads is refused: no load starts and no log
    // is begun and left unfinished.
    void importSecondActionWhileReading()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("Reesters")));
        DlgLoadReestr *window = nullptr;
        QVERIFY(extractWindowOpened(&window));
        PanelLoadReestr *panel = window->panel;
        panel->cmbHouseCode->select(QStringLiteral("1"));
        atFirstStep(panel->findChild<QProgressPanel *>(),
                    [panel] { QTest::mouseClick(panel->pbLoad, Qt::LeftButton); });

        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        processPostedEvents();

        QCOMPARE(logs(), QStringList());
    }

    // The owners register of a large house closed while it fills: the fill is cancelled and the
    // window goes only after it.
    void registerClosedWhileFilling()
    {
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QString());
        QVERIFY(showActive(window));
        bool working = true;
        bool destroyedWhileWorking = false;
        connect(window, &QObject::destroyed, this, [&] { destroyedWhileWorking = working; });
        QPointer<FrmSumOwners> watched(window);
        atFirstStep(window->panel->findChild<QProgressPanel *>(), [window] { window->close(); });

        window->panel->loadRows();
        working = false;
        QVERIFY(watched);
        QVERIFY(window->panel->sumTable->rowCount() < 4000);

        QTRY_VERIFY(!watched);
        QVERIFY(!destroyedWhileWorking);
    }

    // Esc while it fills cancels the fill, then empties the form as Esc does.
    void registerEscapeWhileFilling()
    {
        auto *window = new FrmSumOwners(nullptr, QStringLiteral("1"), QString());
        QVERIFY(showActive(window));
        PanelSumOwners *panel = window->panel;
        atFirstStep(panel->findChild<QProgressPanel *>(),
                    [panel] { QTest::keyClick(panel->sumTable, Qt::Key_Escape); });

        panel->loadRows();
        QSumTableWidget *table = panel->sumTable;
        QVERIFY(table->rowCount() > 0 && table->rowCount() < 4000);
        const auto emptied = [table] {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (table->item(0, column))
                    return false;
            }
            return true;
        };
        QVERIFY(!emptied());
        QTRY_VERIFY(emptied());
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestClosingDuringWork)
#include "tst_closingduringwork.moc"
