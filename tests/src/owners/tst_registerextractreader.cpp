#include "ownersfixture.h"
#include "registerextractreader.h"
#include "testsupport.h"
#include "xlsxdocument.h"

#include <QRegularExpression>
#include <QtTest>

#include <limits>
#include <memory>

#include <xlsxwriter.h>

using OwnersFixture::extractHeader;
using OwnersFixture::extractLine;
using OwnersFixture::extractRow;
using Rows = QList<QStringList>;

class TestRegisterExtractReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<XlsxReader> m_sheet;
    std::unique_ptr<RegisterExtractReader> m_reader;

    // A workbook of the rows in the test's folder (see TestFiles::writeWorkbook).
    QString workbook(const char *name, const Rows &rows, bool inlineStrings = false,
                     bool numbersAsText = false)
    {
        return TestFiles::writeWorkbook(m_dir.filePath(QLatin1String(name)), rows, inlineStrings,
                                        numbersAsText);
    }

    // A row of the extract as the register writes it for a natural person in a flat.
    static QStringList owner(const QString &number, const QString &flat, const QString &area,
                             const QString &name, const QString &share, const QString &denominator,
                             const QString &right)
    {
        return { number, flat,        area, "-", "Жилое помещение", name, "Физическое лицо",
                 share,  denominator, right };
    }
    // Its line in the listing: shown as the shown-th with its share, or, for a shown of 0, as a
    // row that was not read, with the reason.
    static QString ownerLine(int shown, int row, const QStringList &values, const QString &share)
    {
        const QString text = rowText(row, values);
        return shown > 0
            ? QStringLiteral("%1. %2Доля : %3 ").arg(QString::number(shown), text, share)
            : text + QStringLiteral("Не прочитана: ") + share;
    }
    // Its line as a row of a right that has ended.
    static QString endedLine(int row, const QStringList &values)
    {
        return rowText(row, values) + QStringLiteral("Не учтена: право прекращено");
    }
    // The values of a row with a cell of its own right of the extract's columns as listed: the
    // cell, when not empty, after the right under its header.
    static QStringList withRemark(const QStringList &row, const QString &header)
    {
        QStringList values = row.mid(0, 10);
        if (!row.last().isEmpty())
            values[9] += QLatin1Char('\n') + header + QStringLiteral(": ") + row.last();
        return values;
    }
    static QString rowText(int row, const QStringList &values)
    {
        return QStringLiteral("Строка %1. Кадастровый номер : %2; Квартира : %3; Площадь : %4; "
                              "Тип : Жилое помещение; Собственник : %5; Тип собственника : %6; "
                              "Право : %7; ")
            .arg(QString::number(row), values.at(0), values.at(1), values.at(2), values.at(5),
                 values.at(6), values.at(9));
    }

    // Why a row is not read whose right the words leave in doubt.
    static QString notKnown(const QString &words)
    {
        return QStringLiteral("не известно, действует ли право: «%1»").arg(words);
    }

    // Why a row is not read whose cell holds no value that can be read.
    static QString unreadableCell(const QString &cell)
    {
        return cell
            + QStringLiteral(" не прочитана: ошибка в ячейке, формула без сохранённого значения "
                             "или повреждённая ссылка на текст; исправьте или сохраните выписку в "
                             "программе электронных таблиц заново");
    }

    // Reads an extract of two owners, of flats 1 and 2, each with a cell under the header in
    // column L; returns their rows.
    Rows readTwoOwners(const QString &header, const QString &firstCell, const QString &secondCell)
    {
        QStringList headers = extractHeader().mid(0, 10);
        headers << QString() << header;
        Rows rows { owner("35:1", "1", "45", "Петров", "", "", "Собственность, № 35-1"),
                    owner("35:2", "2", "45", "Иванов", "", "", "Собственность, № 35-2") };
        rows[0] << QString() << firstCell;
        rows[1] << QString() << secondCell;
        readExtract(workbook("column.xlsx", Rows { headers } + rows));
        return rows;
    }
    // What the listing says of its first row: "ended", "in force", "doubt" with the text quoted,
    // or the line itself.
    QString saidOfFirstRow(const QString &text) const
    {
        const QString line = m_reader->listing().value(0);
        return line.endsWith(QStringLiteral("Не учтена: право прекращено"))
            ? QStringLiteral("ended")
            : line.startsWith(QStringLiteral("1. Строка 1. ")) ? QStringLiteral("in force")
            : line.contains(QStringLiteral("Не прочитана: не известно, действует ли право: «"))
                && line.contains(text.simplified())
            ? QStringLiteral("doubt")
            : line;
    }
    // Reads the file as the window opens it.
    void readExtract(const QString &file)
    {
        m_reader.reset();
        m_sheet = std::make_unique<XlsxReader>(file, RegisterExtractReader::columnsRead);
        m_reader = std::make_unique<RegisterExtractReader>(*m_sheet);
    }
    QString listingText() const { return m_reader->listing().join(QLatin1Char('\n')); }
    QStringList listing() const
    {
        return listingText().isEmpty() ? QStringList() : listingText().split(QLatin1Char('\n'));
    }
    // The rows of a text of cells apart by semicolons, a cell in double quotes holding
    // semicolons, quotes doubled and line breaks.
    static QList<QStringList> csvRows(const QString &text)
    {
        QList<QStringList> rows;
        QStringList row;
        QString cell;
        bool quoted = false;
        for (int at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (quoted) {
                if (c == QLatin1Char('"') && text.midRef(at + 1, 1) == QLatin1String("\""))
                    cell += text.at(at++);
                else if (c == QLatin1Char('"'))
                    quoted = false;
                else
                    cell += c;
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(';')) {
                row << cell;
                cell.clear();
            } else if (c == QLatin1Char('\n')) {
                rows << (row << cell);
                row.clear();
                cell.clear();
            } else if (c != QLatin1Char('\r')) {
                cell += c;
            }
        }
        if (!cell.isEmpty() || !row.isEmpty())
            rows << (row << cell);
        return rows;
    }
    // A sheet of the rows in cells of inline text, with a cell of its own in column Z of the
    // row strayRow when it is given.
    static QByteArray inlineSheet(const QList<QStringList> &table, int strayRow = 0)
    {
        QString sheet = QStringLiteral("<worksheet xmlns='http://schemas.openxmlformats.org/"
                                       "spreadsheetml/2006/main'><sheetData>");
        for (const QStringList &cells : table) {
            sheet += QStringLiteral("<row>");
            for (const QString &cell : cells)
                sheet += QStringLiteral("<c t='inlineStr'><is><t>%1</t></is></c>")
                             .arg(cell.toHtmlEscaped());
            sheet += QStringLiteral("</row>");
        }
        if (strayRow > 0)
            sheet += QStringLiteral("<row r='%1'><c r='Z%1' t='inlineStr'><is><t>x</t></is></c>"
                                    "</row>")
                         .arg(strayRow);
        sheet += QStringLiteral("</sheetData></worksheet>");
        return sheet.toUtf8();
    }
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void twentyThreeRows_data()
    {
        QTest::addColumn<bool>("inlineStrings");
        QTest::addColumn<bool>("numbersAsText");
        QTest::newRow("shared strings, numbers") << false << false;
        QTest::newRow("shared strings, numbers as text") << false << true;
        QTest::newRow("inline strings, numbers") << true << false;
        QTest::newRow("inline strings, numbers as text") << true << true;
    }

    // An extract as the register writes it: every owner listed, every row that cannot be read
    // listed with the reason, whatever empty rows stand between them.
    void twentyThreeRows()
    {
        QFETCH(bool, inlineStrings);
        QFETCH(bool, numbersAsText);
        const QString sole = QStringLiteral("Собственность, № 35-1");
        const QString common = QStringLiteral("Общая долевая собственность, № 35-2");
        const QString joint = QStringLiteral("Общая совместная собственность, № 35-3");
        const Rows rows {
            owner("35:1", "1", "32.25", "Иванов", "1", "1", sole),
            owner("35:2", "2", "45", "Смирнов", "", "", sole),
            owner("35:3", "3", "60.75", "Лебедев", "1/3", "", common),
            owner("35:3", "3", "60.75", "Лебедева", "2/3", "", common),
            owner("35:4", "4", "47.5", "Попова", "", "", joint),
            owner("35:4", "4", "47.5", "Попов", "", "", joint),
            owner("35:5", "5", "32.5", "Васильев", "1", "1",
                  "Собственность (прекращено 01.02.2015), № 35-4"),
            owner("35:5", "5", "32.5", "Васильева", "1", "2", common),
            owner("35:5", "5", "32.5", "Васильев", "1", "2", common),
            {},
            owner("35:6", "6", "45.5", "Петрова", "1", "1", sole),
            owner("35:7", "7", "48", "Соколова", "1", "", common),
            owner("35:8", "8", "33", "Михайлова", "1", "0", sole),
            owner("35:9", "9", "45", "Новиков", "1/два", "", common),
            owner("35:10", "10", "60", "", "", "", ""),
            {},
            {},
            owner("35:11", "11", "47.25", "Фёдорова", " 1 / 4 ", "", common),
            owner("35:11", "11", "47.25", "Фёдоров", "3/4", "", common),
            owner("35:12", "Н1", "85.5", "Аптека", "1", "1", sole),
            owner("", "Н2", "42.75", "Захаров", "1", "1", sole),
            owner("35:14", "Н3", "20", "Город Энск", "", "", sole),
            owner("35:15", "14", "50.5", "Орлов", "1", "1", sole),
        };
        QCOMPARE(rows.size(), 23);
        readExtract(workbook("twentythree.xlsx", Rows { extractHeader() } + rows, inlineStrings,
                             numbersAsText));
        const auto shown = [&rows](int shown, int row, const QString &share) {
            return ownerLine(shown, row, rows.at(row - 1), share);
        };
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        const QString half = QStringLiteral("1/2 (0.5000000000000000000)");
        const QString together = QStringLiteral("совместная собственность");
        QCOMPARE(listing(),
                 QStringList({ shown(1, 1, whole),
                               shown(2, 2, whole),
                               shown(3, 3, "1/3 (0.3333333333333333333)"),
                               shown(4, 4, "2/3 (0.6666666666666666666)"),
                               shown(5, 5, together),
                               shown(6, 6, together),
                               endedLine(7, rows.at(6)),
                               shown(7, 8, half),
                               shown(8, 9, half),
                               shown(9, 11, whole),
                               shown(0, 12, "у доли «1» нет знаменателя"),
                               shown(0, 13, "знаменатель доли «1/0» равен нулю"),
                               shown(0, 14, "доля «1/два» не является числом"),
                               shown(0, 15, "не указаны ни право, ни доля"),
                               shown(10, 18, "1/4 (0.2500000000000000000)"),
                               shown(11, 19, "3/4 (0.7500000000000000000)"),
                               shown(12, 20, whole),
                               shown(13, 21, whole),
                               shown(14, 22, whole),
                               shown(15, 23, whole) }));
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
        const QString endedShare
            = QStringLiteral("Общая долевая собственность (прекращено 14.03.2017), № 35-2");
        const QString endedSole = QStringLiteral("Собственность (прекращено 01.01.2001), № 35-4");
        readExtract(workbook(
            "rights.xlsx",
            { extractHeader(), row("35:1", "Иванов", "", "", joint),
              row("35:1", "Иванова", "", "", joint), row("35:2", "Петров", "1", "2", endedShare),
              row("35:2", "Сидоров", "1", "1", "Собственность, № 35-3"),
              row("35:3", "Орлов", "", "", endedSole),
              row("35:4", "Козлов", "", "", "Собственность; не прекращено, № 35-5") }));
        const auto shown = [](int shown, int row, const QString &number, const QString &owner,
                              const QString &right, const QString &share) {
            return QStringLiteral("%1. Строка %2. Кадастровый номер : %3; Квартира : 12; Площадь "
                                  ": 45.3; Тип : Жилое помещение; Собственник : %4; Тип "
                                  "собственника : Физическое лицо; Право : %5; Доля : %6 ")
                .arg(QString::number(shown), QString::number(row), number, owner, right, share);
        };
        // Both joint owners hold the premises; the ended right is not counted with the new one,
        // and is said to be left out.
        QCOMPARE(listing(),
                 QStringList({ shown(1, 1, "35:1", "Иванов", joint, "совместная собственность"),
                               shown(2, 2, "35:1", "Иванова", joint, "совместная собственность"),
                               endedLine(3, row("35:2", "Петров", "1", "2", endedShare)),
                               shown(3, 4, "35:2", "Сидоров", "Собственность, № 35-3",
                                     "1/1 (1.0000000000000000000)"),
                               endedLine(5, row("35:3", "Орлов", "", "", endedSole)),
                               shown(4, 6, "35:4", "Козлов", "Собственность; не прекращено, № 35-5",
                                     "1/1 (1.0000000000000000000)") }));
    }

    void rightsEndedOrNot_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("ended");
        QTest::newRow("ended, in capitals")
            << "Собственность (ПРЕКРАЩЕНО 01.02.2015), № 35-1" << true;
        QTest::newRow("ended, after the record")
            << "Собственность, № 35-1, право прекращено 01.02.2015" << true;
        QTest::newRow("not ended, in one word") << "Собственность, № 35-1, непрекращённое" << false;
        QTest::newRow("an end not registered")
            << "Собственность, № 35-1, прекращение права не зарегистрировано" << false;
        QTest::newRow("not ended, a word between")
            << "Собственность, № 35-1, не было прекращено" << false;
        QTest::newRow("not ended, two blanks")
            << "Собственность, № 35-1 (право не  прекращено)" << false;
        QTest::newRow("not ended yet") << "Собственность, № 35-1, ещё не прекращено" << false;
        QTest::newRow("not ended, a soft hyphen")
            << "Собственность, № 35-1, не пре\u00ADкращено" << false;
        // The end of a restriction leaves the right standing; the end of the right is told.
        for (const char *restriction :
             { " (ипотека прекращена 01.02.2020)", ", ограничение прекращено 01.02.2020",
               ", обременение прекращено 01.02.2020", ", арест прекращён 01.02.2020",
               ", аренда прекращена 01.02.2020", ", залог прекращён 01.02.2020",
               ", прекращение ипотеки 01.02.2020" })
            QTest::addRow("a restriction ended: %s", restriction)
                << "Собственность, № 35-1" + QString::fromUtf8(restriction) << false;
        QTest::newRow("a mortgage and the right ended")
            << "Собственность, № 35-1, ипотека прекращена, право прекращено 01.02.2020" << true;
        // A «не» elsewhere in the clause denies no end.
        QTest::newRow("ended, then not in force")
            << "Собственность, № 35-1, право прекращено 14.03.2017 и не действует" << true;
        QTest::newRow("ended, not by a court")
            << "Собственность, № 35-1, Право прекращено 14.03.2017 не по решению суда" << true;
        QTest::newRow("ended, in sentences")
            << "Собственность, № 35-1. Прекращено 14.03.2017. Не действующее" << true;
        QTest::newRow("ended, in brackets")
            << "Собственность, № 35-1 [прекращено] не оспаривается" << true;
        QTest::newRow("ended, a soft hyphen")
            << "Собственность, № 35-1, пре\u00ADкращено 14.03.2017" << true;
        // Latin letters typed for Cyrillic ones inside a word read as those.
        QTest::newRow("ended, a Latin p")
            << "Собственность, № 35-1\nПраво пpекращено 01.02.2020" << true;
        QTest::newRow("cancelled, a Latin o")
            << "Собственность, № 35-1, пoгашено 01.02.2020" << true;
        QTest::newRow("annulled, a Latin a")
            << "Собственность, № 35-1\nЗапись aннулирована 01.02.2020" << true;
        QTest::newRow("a mortgage ended, a Latin o")
            << "Собственность, № 35-1\nИпoтека в силу закона, прекращена 01.02.2020" << false;
        // Other words that end a right, and their denials.
        for (const char *end :
             { "\nПраво прекратилось 01.02.2020 в связи с продажей", ", право прекратилась",
               "\nЗапись утратила силу 01.02.2020", ", запись утратило силу",
               "\nОтчуждено по договору купли-продажи от 01.02.2020", ", отчуждена",
               ", право окончено 01.02.2020", "\nДата окончания права: 01.02.2020",
               "\nСтатус записи: архивная", "\nСтатус записи: неактуальная",
               "\nСтатус записи: недействующая", "\nСтатус записи: не актуальная" })
            QTest::addRow("ended: %s", end)
                << "Собственность, № 35-1" + QString::fromUtf8(end) << true;
        for (const char *standing :
             { ", право не прекратилось", ", запись не утратила силу", ", не отчуждено",
               ", право не окончено", "\nДата окончания права: -", "\nСтатус записи: актуальная",
               "\nОснование государственной регистрации: договор об отчуждении" })
            QTest::addRow("not ended: %s", standing)
                << "Собственность, № 35-1" + QString::fromUtf8(standing) << false;
    }

    // A right is left out as ended only where its text says so; the row is said to be left out.
    void rightsEndedOrNot()
    {
        QFETCH(QString, right);
        QFETCH(bool, ended);
        const QStringList row = owner("35:1", "1", "30", "Иванов", "", "", right);
        readExtract(workbook("ended.xlsx", { extractHeader(), row }));
        QCOMPARE(listingText(),
                 ended ? endedLine(1, row) : ownerLine(1, 1, row, "1/1 (1.0000000000000000000)"));
    }

    void entriesOfTheRightsCell_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("listed"); // the share, "ended", or the reason not read
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        const QString half = QStringLiteral("1/2 (0.5000000000000000000)");
        const QString ended = QStringLiteral("ended");
        const QString sole = QStringLiteral("Собственность, № 35-35/001/2010-1");
        const QString shared = QStringLiteral("Общая долевая собственность, доля в праве 1/2");
        // An encumbrance's own end leaves the right standing, whatever follows it.
        QTest::newRow("a mortgage ended on its own line")
            << "Общая долевая собственность, № 35-35/001/2015-1 от 01.02.2015, доля в праве "
               "1/2\nИпотека в силу закона, прекращена 01.02.2020"
            << half;
        QTest::newRow("an encumbrance heading, its end in brackets")
            << shared + "\nОбременение: ипотека (прекращено 01.02.2020)" << half;
        QTest::newRow("a mortgage, its end on the next line")
            << shared + "\nИпотека в силу закона\nпрекращена 01.02.2020" << half;
        QTest::newRow("an arrest ended")
            << sole + " от 01.02.2015\nАрест, № 35-35/001/2018-9, прекращен 01.02.2019" << whole;
        QTest::newRow("a ban ended")
            << shared + "\nЗапрет регистрационных действий, прекращено 01.02.2019" << half;
        QTest::newRow("a trust ended")
            << sole + "\nДоверительное управление прекращено 01.02.2019" << whole;
        QTest::newRow("a lease ended after a semicolon")
            << sole + "; аренда прекращена 01.01.2020" << whole;
        QTest::newRow("a mortgage ended in the next sentence")
            << sole + " от 01.02.2010 г. Ипотека прекращена 01.01.2020" << whole;
        // The right's own lines end it, whatever encumbrance they name.
        QTest::newRow("ended by a court, on the next line") << sole
                + " от 01.02.2010\nПрекращено по решению суда об обращении взыскания на предмет "
                  "ипотеки" << ended;
        QTest::newRow("ended on its own line, a mortgage after")
            << "Собственность № 35-35/001/2010-1\nпрекращено\nИпотека в силу закона" << ended;
        QTest::newRow("ended, a mortgage named after")
            << sole + ", прекращено 2017-03-14 ипотека в силу закона" << ended;
        // A matter given as the reason with no right named leaves whose end it is open.
        QTest::newRow("ended by a sale of the arrested premises")
            << sole + ", прекращено\u00A0в связи с продажей арестованного имущества"
            << notKnown(sole + ", прекращено в связи с продажей арестованного имущества");
        QTest::newRow("ended for an arrest") << sole + " право прекращено ввиду ареста" << ended;
        QTest::newRow("ended for a lease")
            << "Собственность № 1 прекращено в связи с арендой земли"
            << notKnown("Собственность № 1 прекращено в связи с арендой земли");
        // A mortgage in brackets right after the end is what ended, as in a remark.
        QTest::newRow("a mortgage ended, in brackets after the end")
            << "Собственность, № 1, прекращено 14.03.2017 (ипотека)" << whole;
        // Whose end these say is not clear; the right's own clause says it ended.
        QTest::newRow("ended, a lease after")
            << "Собственность, № 1, Прекращено 14.03.2017 Аренда" << ended;
        QTest::newRow("a shared right ended on the next line")
            << "Общая долевая собственность, 1/2 доли\nпрекращено 14.03.2017" << ended;
        // Wording that denies an end.
        QTest::newRow("no end known")
            << sole + ", действующее, сведения о прекращении отсутствуют" << whole;
        for (const char *none : { " -", " —", "", " нет" })
            QTest::addRow("the end's date «%s»", none)
                << sole + "\nДата прекращения права:" + QString::fromUtf8(none) << whole;
        QTest::newRow("the end's date given")
            << sole + "\nДата прекращения права: 01.02.2020" << ended;
        QTest::newRow("no end") << sole + ", Прекращение: нет" << whole;
        // A label's value may stand on the next line.
        for (const char *label :
             { "Дата прекращения права:", "Дата государственной регистрации прекращения права:" })
            QTest::addRow("«%s» above a date", label)
                << sole + "\n" + QString::fromUtf8(label) + "\n01.02.2020" << ended;
        for (const char *none : { "-", "—", "--", "нет", "нет данных", "данные отсутствуют",
                                  "сведения отсутствуют" }) {
            QTest::addRow("the end's date «%s» on the next line", none)
                << sole + "\nДата прекращения права:\n" + QString::fromUtf8(none) << whole;
            QTest::addRow("the end «%s»", none)
                << sole + "\nПрекращение права: " + QString::fromUtf8(none) + " " << whole;
            QTest::addRow("the end's date «%s»", none)
                << sole + "\nДата прекращения: " + QString::fromUtf8(none) << whole;
        }
        // A basis names a document: its title ends nothing.
        for (const char *basis :
             { "Основание: Соглашение о прекращении общей долевой собственности от 01.06.2018",
               "основание: Решение суда о прекращении права пользования от 01.06.2018",
               "Основание государственной регистрации: Соглашение о разделе имущества и "
               "прекращении долевой собственности от 01.06.2018",
               "Основание: Договор купли-продажи, ипотека прекращена 01.02.2020" })
            QTest::addRow("a basis: %s", basis) << sole + "\n" + QString::fromUtf8(basis) << whole;
        QTest::newRow("a basis, the end on the next line")
            << sole + ", основание: Договор от 01.06.2018\nпрекращено 01.02.2020" << ended;
        // A cancelled record ends the right it records, in the right's own lines.
        for (const char *cancelled :
             { ", запись погашена", "\nЗапись о праве погашена", ", Запись погашена 01.02.2020",
               "\nрегистрационная запись погашена 01.02.2020", "\nПогашено",
               "\nДата погашения записи:\n01.02.2020", "\nЗапись погашена:\n01.02.2020",
               "\nЗапись аннулирована 01.02.2020", "\nпрекр. 01.02.2020",
               "\nЗапись признана недействительной решением суда от 01.02.2020",
               "\nПраво перешло к Петрову П.П. 01.02.2020" })
            QTest::addRow("a cancelled record: %s",
                          qPrintable(QString::fromUtf8(cancelled).simplified()))
                << sole + QString::fromUtf8(cancelled) << ended;
        for (const char *standing :
             { "\nЗапись не погашена", "\nДата погашения записи: -",
               "\nДата погашения записи:\nнет данных", "\nсведения о погашении записи отсутствуют",
               "\nЗапись не аннулирована", "\nДата аннулирования записи: нет",
               "\nне признана недействительной" })
            QTest::addRow("a record not cancelled: %s",
                          qPrintable(QString::fromUtf8(standing).simplified()))
                << sole + QString::fromUtf8(standing) << whole;
        // An encumbrance's record cancelled leaves the right standing.
        QTest::newRow("a mortgage's record cancelled")
            << shared + "\nИпотека в силу закона, № 35-35/001/2015-2, запись погашена 01.02.2020"
            << half;
        QTest::newRow("a mortgage's record cancelled, in the right's line")
            << sole + ", ипотека погашена 01.02.2020" << whole;
        QTest::newRow("a mortgage's record annulled")
            << shared + "\nИпотека, № 35-35/001/2015-2, запись аннулирована" << half;
        QTest::newRow("a mortgage's record cancelled, named after")
            << sole + ", погашение ипотеки 01.02.2020" << whole;
        QTest::newRow("other restrictions ended") << sole
                + "\nПрочие ограничения прав и обременения объекта недвижимости, прекращено "
                  "01.02.2019" << whole;
        QTest::newRow("a rent ended")
            << sole + "\nРента, № 35-35/001/2015-7, прекращено 10.10.2017" << whole;
        // The extract numbers its entries.
        QTest::newRow("numbered entries")
            << "1. Собственность, № 4 от 01.02.2015\n2. Ипотека в силу закона, № 5 от 01.02.2015, "
               "прекращена 01.02.2020"
            << whole;
        QTest::newRow("numbered entries, in sections")
            << "2.1. Общая долевая собственность, доля в праве 1/2, № 6 от 01.02.2015\n3.1. "
               "Ипотека в силу закона, прекращено 01.02.2020"
            << half;
        QTest::newRow("a shared right, a joint one ended after it")
            << "Общая долевая собственность, доля 1/2\nСовместная собственность, № 2, прекращено "
               "01.02.2020"
            << half;
        // A kind without "Общая", or named after "право" or "доля в праве", is that kind.
        QTest::newRow("a shared right without «Общая», ended and anew")
            << "Долевая собственность, 1/2, № 1 от 01.02.2015, прекращено 01.06.2019\nДолевая "
               "собственность, 1/2, № 2 от 01.06.2019"
            << half;
        QTest::newRow("«Право собственности»") << "Право собственности, № 35-1" << whole;
        QTest::newRow("«Доля в праве общей долевой собственности»")
            << "Доля в праве общей долевой собственности: 1/2" << half;
        QTest::newRow("«Право общей долевой собственности»")
            << "Право общей долевой собственности, доля 1/2, № 35-1" << half;
        QTest::newRow("«Право аренды»") << "Право аренды, № 35-1"
                                        << "не является правом собственности";
        // Sole ownership that names whose it is.
        for (const char *kind :
             { "Муниципальная собственность, № 35-1", "Государственная собственность, № 35-1",
               "Федеральная собственность, № 35-1", "Частная собственность, № 35-1",
               "Индивидуальная собственность, № 35-1", "Собственность Российской Федерации, № 35-1",
               "Собственность субъекта Российской Федерации, № 35-1",
               "Собственность муниципального образования «Город Энск», № 35-1",
               "Право муниципальной собственности, № 35-1", "Coбственность, № 35-1" })
            QTest::addRow("the kind «%s»", kind) << QString::fromUtf8(kind) << whole;
        // The right named former has ended.
        QTest::newRow("«Бывшая собственность»") << "Бывшая собственность, № 35-1" << ended;
        // A sign of any sort ends the right's kind.
        for (const char *kind : { "Собственность: № 35-1", "Собственность. № 35-1",
                                  "Собствен\u00ADность, № 35-1", "Собственность/№ 35-1" })
            QTest::addRow("the kind «%s»", kind) << QString::fromUtf8(kind) << whole;
        QTest::newRow("a shared right's kind on two lines")
            << "Общая  долевая\nсобственность, доля в праве 1/2" << half;
        QTest::newRow("a shared right's kind on three lines")
            << "1. Общая\nдолевая\nсобственность, доля в праве 1/2" << half;
        QTest::newRow("a shared right after a dash")
            << "Общая долевая собственность - доля в праве 1/2" << half;
        // Several rights in one cell: the one in force, or none guessed.
        QTest::newRow("an ended right and its successor") << sole
                + " прекращено 14.03.2017\nОбщая долевая собственность, № 35-35/001/2017-7 от "
                  "14.03.2017, доля 1/2" << half;
        QTest::newRow("a share in force and an ended one")
            << "Общая долевая собственность, доля 1/2\nОбщая долевая собственность, доля 1/4, "
               "прекращено 01.02.2020"
            << half;
        QTest::newRow("both rights ended")
            << sole + ", прекращено 01.02.2015\nСобственность, № 35-2, прекращено 01.02.2020"
            << ended;
        QTest::newRow("two shares in force")
            << "Общая долевая собственность, № 35-35/001/2015-1, 1/2\nОбщая долевая "
               "собственность, № 35-35/001/2019-5, 1/4"
            << "в ячейке права несколько прав: «Общая долевая собственность, № "
               "35-35/001/2015-1, 1/2», «Общая долевая собственность, № 35-35/001/2019-5, 1/4»";
        QTest::newRow("two rights after a semicolon")
            << "Собственность, № 35-1; общая долевая собственность, № 35-2, доля 1/2"
            << "в ячейке права несколько прав: «Собственность, № 35-1», «общая долевая "
               "собственность, № 35-2, доля 1/2»";
    }

    // A right's cell is read by its entries: the right, with the lines and clauses that continue
    // it, and each encumbrance, which ends no right.
    void entriesOfTheRightsCell()
    {
        QFETCH(QString, right);
        QFETCH(QString, listed);
        const QStringList row = owner("35:1", "1", "30", "Иванов", "", "", right);
        readExtract(workbook("entries.xlsx", { extractHeader(), row }));
        const QString expected = listed == QLatin1String("ended")
            ? endedLine(1, row)
            : ownerLine(listed.endsWith(QLatin1Char(')')) ? 1 : 0, 1, row, listed);
        QCOMPARE(listingText(), expected);
    }

    // Only ownership makes an owner: a lease, a mortgage or a trust, with a share or without,
    // gives the premises' votes to nobody.
    void otherRightsOwnNothing()
    {
        const Rows rows {
            owner("35:1", "1", "32.25", "Иванов", "", "", "Собственность, № 35-1"),
            owner("35:1", "1", "32.25", "Энскторг", "", "", "Аренда, № 35-2 от 01.02.2019"),
            owner("35:1", "1", "32.25", "Банк", "", "", "Ипотека в силу закона, № 35-3"),
            owner("35:1", "1", "32.25", "Управляющий", "", "", "Доверительное управление, № 35-4"),
            owner("35:1", "1", "32.25", "Субарендатор", "1", "1", "Аренда (субаренда), № 35-5"),
            owner("35:2", "2", "45", "Петрова", "", "", "Общая совместная собственность, № 35-6"),
            owner("35:3", "3", "60", "Петров", "1", "2", "Общая долевая собственность, № 35-7"),
            owner("35:4", "4", "50", "Арендатор", "", "",
                  "Аренда, № 35-8, объект в собственности города"),
            owner("35:5", "5", "50", "Управляющий", "", "",
                  "Доверительное управление собственностью, № 35-9"),
            owner("35:6", "6", "50", "Арендатор", "", "",
                  "Аренда помещения в собственности города, № 35-10"),
            owner("35:7", "7", "50", "Банк", "", "", "Ипотека; собственность, № 35-11"),
            owner("35:8", "8", "50", "Петрова", "", "",
                  "общая  долевая собственность (доля в праве 1/2), № 35-12"),
            owner("35:9", "9", "50", "Дольщик", "1", "2", "Долевое участие в строительстве"),
            owner("35:10", "10", "50", "Арендатор", "", "", "Доля в праве аренды 1/2"),
        };
        readExtract(workbook("rights.xlsx", Rows { extractHeader() } + rows));
        const auto line = [&rows](int shown, int row, const QString &share) {
            return ownerLine(shown, row, rows.at(row - 1), share);
        };
        const QString none = QStringLiteral("не является правом собственности");
        QCOMPARE(listing(),
                 QStringList({ line(1, 1, "1/1 (1.0000000000000000000)"), line(0, 2, none),
                               line(0, 3, none), line(0, 4, none), line(0, 5, none),
                               line(2, 6, "совместная собственность"),
                               line(3, 7, "1/2 (0.5000000000000000000)"), line(0, 8, none),
                               line(0, 9, none), line(0, 10, none), line(0, 11, none),
                               line(4, 12, "1/2 (0.5000000000000000000)"), line(0, 13, none),
                               line(0, 14, none) }));
    }

    void sharesOutsideTheRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("reason");
        const QString common = QStringLiteral("Общая долевая собственность, № 35-1");
        const QString refused = QStringLiteral(
            "доля «%1» не принята: числитель и знаменатель доли - целые числа от 1 до 999999, "
            "числитель не больше знаменателя");
        QTest::newRow("above the whole") << "Иванов"
                                         << "3/2"
                                         << "" << common << refused.arg("3/2");
        QTest::newRow("above the whole, in two cells") << "Иванов"
                                                       << "3"
                                                       << "2" << common << refused.arg("3/2");
        QTest::newRow("above the whole, in the right's text")
            << "Иванов"
            << ""
            << ""
            << "Общая долевая собственность, доля в праве 3/2, № 35-1" << refused.arg("3/2");
        const QString half
            = QStringLiteral("Общая долевая собственность, доля в праве 1/2, № 35-1");
        const QString contradicted
            = QStringLiteral("доля «1/3» в ячейках не совпадает с долей «1/2» в тексте права");
        QTest::newRow("the cell contradicting the right's text") << "Иванов"
                                                                 << "1/3"
                                                                 << "" << half << contradicted;
        QTest::newRow("two cells contradicting the right's text") << "Иванов"
                                                                  << "1"
                                                                  << "3" << half << contradicted;
        QTest::newRow("nothing") << "Иванов"
                                 << "0/1"
                                 << "" << common << refused.arg("0/1");
        QTest::newRow("a decimal numerator") << "Иванов"
                                             << "1,5/3"
                                             << "" << common << refused.arg("1,5/3");
        QTest::newRow("beyond six digits") << "Иванов"
                                           << "1"
                                           << "1000000" << common << refused.arg("1/1000000");
        QTest::newRow("owner of blanks") << "   "
                                         << "1"
                                         << "2" << common << "не указан собственник";
        QTest::newRow("owner of a narrow no-break space and a zero-width space")
            << "\u202F\u200B"
            << ""
            << ""
            << "Собственность, № 35-1"
            << "не указан собственник";
        // Marks that stand in a register for a name it does not give.
        for (const char *placeholder : { "-",
                                         ".",
                                         "—",
                                         "?",
                                         "0",
                                         " - / ? ",
                                         "\u3164–",
                                         "нет данных",
                                         " НЕТ  ДАННЫХ ",
                                         "Данные о правообладателе отсутствуют",
                                         "Сведения о правообладателях отсутствуют",
                                         "N/A",
                                         "Н/Д",
                                         "неизвестно",
                                         "Не указано",
                                         "Нет данных.",
                                         "нет сведений",
                                         "Сведения о правообладателе отсутствуют.",
                                         "Данные о правообладателе отсутствуют\n",
                                         "Сведения отсутствуют",
                                         "n/a",
                                         "не известно",
                                         "Неизвестен",
                                         "Не указан",
                                         "Н/Д.",
                                         "Сведения о правообладателе не предоставлены",
                                         "Правообладатель: сведения отсутствуют",
                                         "Не указано (скрыто)",
                                         "N\u2044A",
                                         "Н / Д",
                                         "«нет данных»",
                                         "\"Нет данных\"",
                                         "\u200BНет\u00A0данных",
                                         "Сведения о правообладателе\nотсутствуют",
                                         "Правообладатель не установлен",
                                         "Собственник не определён",
                                         "собственник не определен",
                                         "нет",
                                         "Собственник не выявлен",
                                         "Неизвестный собственник",
                                         "Бесхозяйное имущество",
                                         "Выморочное имущество",
                                         "Правообладатель отсутствует",
                                         "Собственник отсутствует",
                                         "Нет дaнных" })
            QTest::addRow("owner written as «%s»", placeholder)
                << QString::fromUtf8(placeholder) << "1"
                << "2" << common << "не указан собственник";
        // The kind or the role of the owner, or a name kept back, given where the name should be.
        for (const char *word :
             { "Физическое лицо", "юридическое  лицо.", "ФЛ", "ЮЛ", "гражданин", "Гражданин РФ",
               "«Юридическое лицо»", "Правообладатель", "Собственник", "ХХХ", "xxxx",
               "[данные скрыты]", "Сведения закрыты", "ФИО скрыто", "ФИО", "x", "Я." })
            QTest::addRow("owner written as «%s»", word)
                << QString::fromUtf8(word) << "1"
                << "2" << common << "не указан собственник";
        const QString sole = QStringLiteral("Собственность, № 35-1");
        const QString partOfSole = QStringLiteral(
            "у права единоличной собственности указана доля «%1», а не всё помещение");
        QTest::newRow("a sole right with a part, in two cells")
            << "Иванов"
            << "1"
            << "2" << sole << partOfSole.arg("1/2");
        QTest::newRow("a sole right with a part, in one cell")
            << "Иванов"
            << "1/2"
            << "" << sole << partOfSole.arg("1/2");
        QTest::newRow("a sole right naming a part in its text")
            << "Иванов"
            << ""
            << ""
            << "Собственность, доля в праве 1/3, № 35-1" << partOfSole.arg("1/3");
        QTest::newRow("a fraction beside a denominator")
            << "Иванов"
            << "1/3"
            << "3" << common
            << "доля «1/3» со знаменателем «3» в соседней ячейке не является числом";
        // A name that holds the words of a kind of owner is still a name.
        for (const char *name :
             { "ООО «Физическое лицо плюс»", "Гражданин Иванов И.И.", "ЮЛ-Сервис",
               "Российская Федерация", "ООО «Ромашка», ИНН 1234567890",
               "Администрация города, отдел жилищного фонда", "Иванов Иван Иванович, 1980 г.р.",
               "Иванов И.И." })
            QTest::addRow("owner named «%s»", name)
                << QString::fromUtf8(name) << "1"
                << "2" << common << "1/2 (0.5000000000000000000)";
        // Several owners in one cell: whose share is whose is not guessed.
        const QString several
            = QStringLiteral("в ячейке собственника несколько собственников: «%1»");
        for (const char *names :
             { "Иванов И.И., Петров П.П.", "Иванов И.И.; Петрова А.А.",
               "Волков В.В. (1/3), Волкова А.А. (2/3)",
               "Сидоров С.С. - 1/2 доли; Козлов К.К. - 1/2 доли",
               "Иванов Иван Иванович, Петров Пётр Петрович", "И.И. Иванов, П.П. Петров" })
            QTest::addRow("owners «%s»", names)
                << QString::fromUtf8(names) << "1"
                << "2" << common
                << several.arg(QString::fromUtf8(names)
                                   .split(QRegularExpression("\\s*[,;]\\s*"))
                                   .join("», «"));
        // A share's cell in the words of a share reads as the right's text does.
        for (const char *written : { "1/2 доли", "1/2 доля в праве", "½" })
            QTest::addRow("a share written «%s»", written)
                << "Иванов" << QString::fromUtf8(written) << "" << common
                << "1/2 (0.5000000000000000000)";
        for (const char *percent : { "50%", "50 %" })
            QTest::addRow("a share written «%s»", percent)
                << "Иванов" << QString::fromUtf8(percent) << "" << common
                << QStringLiteral("доля «%1» записана в процентах, а не простой дробью")
                       .arg(QString::fromUtf8(percent));
        // A cell that is no one person's name nor one organisation's is not read as one owner.
        for (const char *name :
             { "Собственники помещений дома 5", "Иванов Иван Иванович Иванова Мария Петровна",
               "Иванов Иван Петрова Анна", "Смит Джон Смит Мэри",
               "Иванов Иван Иванович \"старший\" и Иванова Мария Петровна" })
            QTest::addRow("owner named «%s»", name)
                << QString::fromUtf8(name) << "1"
                << "2" << common
                << QStringLiteral("собственник «%1» не прочитан: это не имя одного лица и не "
                                  "название одной организации")
                       .arg(QString::fromUtf8(name));
        QTest::newRow("joint owner without a name") << ""
                                                    << ""
                                                    << ""
                                                    << "Общая совместная собственность, № 35-1"
                                                    << "не указан собственник";
        QTest::newRow("joint owner with a share")
            << "Иванов"
            << "1"
            << "2"
            << "Общая совместная собственность, № 35-1"
            << "у права общей совместной собственности указана доля «1/2»";
    }

    // A share read from the extract keeps the rule a typed share keeps, and names its owner.
    void sharesOutsideTheRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, share);
        QFETCH(QString, denominator);
        QFETCH(QString, right);
        QFETCH(QString, reason);
        // The row beside keeps its share, which a share named in the right's text would
        // contradict.
        const bool joint = right.contains(QStringLiteral("совместн"));
        const QString besideRight
            = joint ? right : QStringLiteral("Общая долевая собственность, № 35-1");
        const QString besideShare = joint ? QString() : QStringLiteral("1");
        const QString besideDenominator = joint ? QString() : QStringLiteral("2");
        const Rows rows { owner("35:1", "1", "32.25", "Петров", besideShare, besideDenominator,
                                besideRight),
                          owner("35:1", "1", "32.25", name, share, denominator, right) };
        readExtract(workbook("rule.xlsx", Rows { extractHeader() } + rows));
        const QString first = joint ? QStringLiteral("совместная собственность")
                                    : QStringLiteral("1/2 (0.5000000000000000000)");
        QCOMPARE(m_reader->listing(),
                 QStringList({ ownerLine(1, 1, rows.at(0), first),
                               ownerLine(reason.endsWith(QLatin1Char(')')) ? 2 : 0, 2, rows.at(1),
                                         reason) }));
    }

    void errorTextsAreNotValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        const QList<QPair<int, QString>> cells { { 5, "ячейка «Собственник»" },
                                                 { 1, "ячейка «Квартира»" },
                                                 { 7, "ячейка доли" },
                                                 { 9, "ячейка «Право»" },
                                                 { 2, "ячейка «Площадь»" } };
        int at = 0;
        for (const char *error :
             { "#ССЫЛКА!", "#ИМЯ?", "#REF!", "#NAME?", "#ЗНАЧ!", "#VALUE!", "#ДЕЛ/0!", "#DIV/0!",
               "#Н/Д", "#N/A", "#ЧИСЛО!", "#NUM!", "#ПУСТО!", "#NULL!", " #н/д " }) {
            const auto &cell = cells.at(at++ % cells.size());
            QTest::addRow("%s in the %s", error, qPrintable(cell.second))
                << cell.first << QString::fromUtf8(error) << cell.second;
        }
    }

    // A sheet saved with its errors as text keeps no value in their cells: the row is reported,
    // not read with the error's text for a name, a flat or a share.
    void errorTextsAreNotValues()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QStringList row
            = owner("35:1", "1", "30", "Иванов", "1", "2", "Общая долевая собственность, № 35-1");
        row[column] = text;
        readExtract(workbook("errors.xlsx", { extractHeader(), row }, false, true));
        QCOMPARE(listing(), QStringList(ownerLine(0, 1, row, unreadableCell(cell))));
    }

    void cellsAsTheSheetShowsThem_data()
    {
        QTest::addColumn<QString>("kind"); // of the area's cell
        QTest::addColumn<QString>("format"); // a format code, or the number of a built-in one
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a formula's result") << "formula"
                                            << "General" << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("a formula's result in two decimals") << "formula"
                                                            << "0.00" << 1.0 / 3 << "0.33";
        QTest::newRow("a number in two decimals") << "number"
                                                  << "2" << 45.3 << "45.30";
        QTest::newRow("thousands apart, a unit after")
            << "number"
            << "#,##0.00\" м²\"" << 1234.5 << "1 234.50 м²";
        // As LibreOffice shows them in a Russian locale.
        QTest::newRow("true") << "boolean"
                              << "General" << 1.0 << "ИСТИНА";
        QTest::newRow("false") << "boolean"
                               << "General" << 0.0 << "ЛОЖЬ";
    }

    // A cell is listed as the sheet shows it, not as the number it holds.
    void cellsAsTheSheetShowsThem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const QString file = m_dir.filePath(QStringLiteral("shown.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        const Rows rows { extractHeader(),
                          owner("35:1", "1", "", "Иванов", "1", "1", "Собственность") };
        for (int row = 0; row < rows.size(); ++row) {
            for (int at = 0; at < rows.at(row).size(); ++at) {
                if (!rows.at(row).at(at).isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(at),
                                           rows.at(row).at(at).toUtf8().constData(), nullptr);
            }
        }
        lxw_format *look = TestFiles::numberFormat(book, format);
        if (kind == QLatin1String("formula"))
            worksheet_write_formula_num(sheet, 1, 2, "=1/3", look, value);
        else if (kind == QLatin1String("boolean"))
            worksheet_write_boolean(sheet, 1, 2, int(value), look);
        else
            worksheet_write_number(sheet, 1, 2, value, look);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        readExtract(file);
        QStringList values = rows.at(1);
        values[2] = shown;
        QCOMPARE(listing(), QStringList(ownerLine(1, 1, values, "1/1 (1.0000000000000000000)")));
    }

    void shareTakenForADate_data()
    {
        QTest::addColumn<QString>("format"); // a format code, or the number of a built-in one
        QTest::addColumn<int>("column"); // of the share (7) or of its denominator (8)
        QTest::addColumn<QString>("reason");
        const QString date = QStringLiteral(
            "ячейка доли отформатирована как дата и показывает «03.01.2026»: задайте ей текстовый "
            "формат и введите долю заново");
        QTest::newRow("day, month, year") << "DD/MM/YY" << 7 << date;
        QTest::newRow("built-in date") << "14" << 7 << date;
        QTest::newRow("date of the denominator") << "[$-409]M/D/YYYY" << 8 << date;
        QTest::newRow("a number") << "0" << 7 << "у доли «46025» нет знаменателя";
    }

    void shareAsAFraction_data()
    {
        QTest::addColumn<QString>("format"); // a format code, or the number of a built-in one
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("share"); // or the reason why the row is not read
        QTest::addColumn<bool>("read");
        QTest::newRow("built-in # ?/?") << "12" << 1.0 / 3 << "1/3 (0.3333333333333333333)" << true;
        QTest::newRow("built-in # ?\?\?/?\?\?")
            << "13" << 2.0 / 3 << "2/3 (0.6666666666666666666)" << true;
        QTest::newRow("quarters") << "# ?/4" << 0.25 << "1/4 (0.2500000000000000000)" << true;
        QTest::newRow("without the whole") << "?/?" << 0.5 << "1/2 (0.5000000000000000000)" << true;
        // A decimal is no share of whole numbers, whatever it is near.
        QTest::newRow("a decimal")
            << "General" << 0.5 << "доля «0.5» записана десятичной дробью, а не простой" << false;
        QTest::newRow("a decimal in two places")
            << "0.00" << 1.0 / 3 << "доля «0.33» записана десятичной дробью, а не простой" << false;
        QTest::newRow("a text shown for zero")
            << "# ?/?;-# ?/?;\"нет\"" << 0.0
            << "ячейка доли показывает «нет», а хранит число 0: задайте ей текстовый формат и "
               "введите долю заново"
            << false;
        QTest::newRow("a fraction shown for another number")
            << "12" << 0.3
            << "ячейка доли показывает «2/7», а хранит число 0.3: задайте ей текстовый формат и "
               "введите долю заново"
            << false;
    }

    // A share the sheet shows as a fraction is read as the sheet shows it.
    void shareAsAFraction()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, share);
        QFETCH(bool, read);
        const QString file = m_dir.filePath(QStringLiteral("fraction.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        const Rows rows { extractHeader(),
                          owner("35:1", "1", "32.25", "Иванов", "", "",
                                "Общая долевая собственность, № 35-1") };
        TestFiles::writeRows(sheet, rows, true);
        worksheet_write_number(sheet, 1, 7, value, TestFiles::numberFormat(book, format));
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        readExtract(file);
        QCOMPARE(listing(), QStringList(ownerLine(read ? 1 : 0, 1, rows.at(1), share)));
    }

    // Shares that give a premises away more than once are reported with the premises, summed
    // exactly; the joint owners of one right, however its text is spaced, hold their premises
    // once together. A premises without its cadastral number is known by the number other rows
    // of its flat give, the flat written in either case and with or without «кв.», or by its
    // flat.
    void premisesGivenAwayMoreThanOnce()
    {
        const QString common = QStringLiteral("Общая долевая собственность, № 35-1");
        const QString sole = QStringLiteral("Собственность, № 35-2");
        const QString joint = QStringLiteral("Общая совместная собственность, № 35-3");
        const Rows rows {
            owner("35:1", "1", "30", "Иванов", "1", "2", common),
            owner("35:1", "1", "30", "Иванова", "2", "3", common),
            owner("35:2", "2", "40", "Петров", "", "", sole),
            owner("35:2", "2", "40", "Петрова", "1", "1", sole),
            owner("35:3", "3", "50", "Сидоров", "", "", joint),
            owner("35:3", "3", "50", "Сидорова", "", "", joint),
            owner("35:4", "4", "60", "Орлов", "1", "3", common),
            owner("35:4", "4", "60", "Орлова", "2", "3", common),
            owner("35:5", "5", "70", "Козлов", "", "", joint),
            owner("35:5", "5", "70", "Козлова", "1", "2", common),
            owner("35:5", "5", "70", "Козлов", "1", "2", common),
            owner("", "6", "80", "Лисин", "1", "2", common),
            owner("", "6", "80", "Лисина", "2", "3", common),
            owner("", "7", "80", "Волков", "1", "2", common),
            owner("", "8", "80", "Волкова", "1", "2", common),
            owner("35:9", "9", "40", "Зайцев", "", "", sole),
            owner("", "9", "40", "Зайцева", "", "", sole),
            owner("35:10", "10", "50", "Белов", "", "", joint),
            owner("35:10", "10", "50", "Белова", "", "", joint),
            owner("35:10", "10", "50", "Чернов", "", "", "Общая совместная собственность, № 35-4"),
            owner("35:10", "10", "50", "Чернова", "", "", "Общая совместная собственность, № 35-4"),
            owner("35:11", "12а", "50", "Жуков", "1", "2", common),
            owner("", "12А", "50", "Жукова", "2", "3", common),
            owner("35:12", "14", "50", "Ершов", "1", "2", common),
            owner("", "кв. 14", "50", "Ершова", "2", "3", common),
            owner("35:13", "15", "50", "Титов", "", "", "Общая совместная собственность, № 35-5"),
            owner("35:13", "15", "50", "Титова", "", "", "Общая совместная собственность, №35-5"),
        };
        readExtract(workbook("twice.xlsx", Rows { extractHeader() } + rows));
        const QStringList lines = listing();
        QCOMPARE(lines.size(), rows.size() + 8);
        QCOMPARE(
            lines.mid(rows.size()),
            QStringList({ "Помещение 35:1: сумма долей 1 1/6 больше единицы (строки 1, 2)",
                          "Помещение 35:2: сумма долей 2 больше единицы (строки 3, 4)",
                          "Помещение 35:5: сумма долей 2 больше единицы (строки 9, 10, 11)",
                          "Помещение кв. 6: сумма долей 1 1/6 больше единицы (строки 12, 13)",
                          "Помещение 35:9: сумма долей 2 больше единицы (строки 16, 17)",
                          "Помещение 35:10: сумма долей 2 больше единицы (строки 18, 19, 20, 21)",
                          "Помещение 35:11: сумма долей 1 1/6 больше единицы (строки 22, 23)",
                          "Помещение 35:12: сумма долей 1 1/6 больше единицы (строки 24, 25)" }));
    }

    void premisesWrittenOtherwise_data()
    {
        QTest::addColumn<QString>("number"); // of the second of three rows of one premises
        QTest::addColumn<bool>("same");
        QTest::newRow("blanks around the colons") << " 35 : 01 : 0101001 : 123 " << true;
        QTest::newRow("no-break and zero-width spaces")
            << "35:01:\u00A00101001:\u200B123\u202F" << true;
        QTest::newRow("wide colons and digits")
            << "35\uFF1A01\u2236\uFF10\uFF11\uFF10\uFF11\uFF10\uFF10\uFF11\uFE55123" << true;
        // The blocks are codes of fixed width: a zero more or less may name another premises.
        QTest::newRow("a leading zero in the last block") << "35:01:0101001:0123" << false;
        QTest::newRow("a leading zero less in the quarter") << "35:01:101001:123" << false;
    }

    // The shares of one premises are summed however blanks and look-alike characters write its
    // number; the listing keeps each number as the sheet writes it.
    void premisesWrittenOtherwise()
    {
        QFETCH(QString, number);
        QFETCH(bool, same);
        const QString common = QStringLiteral("Общая долевая собственность, № 35-1");
        const QString plain = QStringLiteral("35:01:0101001:123");
        const Rows rows { owner(plain, "1", "30", "Иванов", "1", "2", common),
                          owner(number, "1", "30", "Петров", "1", "2", common),
                          owner(plain, "1", "30", "Сидоров", "1", "2", common) };
        readExtract(workbook("numbers.xlsx", Rows { extractHeader() } + rows));
        const QString half = QStringLiteral("1/2 (0.5000000000000000000)");
        QStringList expected { ownerLine(1, 1, rows.at(0), half), ownerLine(2, 2, rows.at(1), half),
                               ownerLine(3, 3, rows.at(2), half) };
        if (same)
            expected << "Помещение 35:01:0101001:123: сумма долей 1 1/2 больше единицы (строки 1, "
                        "2, 3)";
        QCOMPARE(m_reader->listing(), expected);
    }

    void flatsAndRecordsWrittenOtherwise_data()
    {
        QTest::addColumn<QString>("first"); // the first row's flat
        QTest::addColumn<QString>("flat"); // of the second row
        QTest::addColumn<QString>("record"); // of the fourth row's joint right
        QTest::addColumn<bool>("sameFlat");
        QTest::addColumn<bool>("sameRecord");
        const QString record = QStringLiteral(" № 35-35/001/2015-1 от 01.02.2015");
        for (const char *flat :
             { "Квартира № 14", "кв 14", "кв.№14", "14 кв.", "Кв.14", "помещение\n14", "КВ. 14" })
            QTest::addRow("flat «%s»", flat)
                << "14" << QString::fromUtf8(flat) << record << true << true;
        QTest::newRow("a Latin letter") << "14А"
                                        << "14A" << record << true << true;
        for (const char *flat : { "14-а", "14 а", "14 А" })
            QTest::addRow("a letter written «%s»", flat)
                << "14а" << QString::fromUtf8(flat) << record << true << true;
        for (const char *flat : { "пом. 14-Н", "14н", "Помещение 14Н" })
            QTest::addRow("a letter written «%s»", flat)
                << "14Н" << QString::fromUtf8(flat) << record << true << true;
        QTest::newRow("another flat") << "14"
                                      << "ком. 14" << record << false << true;
        QTest::newRow("another flat, a part") << "14"
                                              << "14/1" << record << false << true;
        for (const char *part : { "14/1", "14-1" })
            QTest::addRow("another flat than «%s»", part)
                << QString::fromUtf8(part) << "141" << record << false << true;
        for (const char *written :
             { ", № 35-35/001/2015-1 от 01.02.2015", " № 35-35/001/2015-1",
               ",\n№ 35-35/001/2015-1\nот 01.02.2015", " № 35-35/001/2015-1 ОТ 01.02.2015",
               " N 35-35/001/2015-1", " № 35-35/001/2015-1.", " № 35\u201135/001/2015\u20101",
               " № 35-35/001/2015-1\u00AD" })
            QTest::addRow("record «%s»", written)
                << "14"
                << "14" << QString::fromUtf8(written) << true << true;
        QTest::newRow("another record") << "14"
                                        << "14"
                                        << " № 35-35/001/2015-2" << true << false;
    }

    // The shares of one flat are summed however the sheet writes its number; joint owners of
    // one record hold the flat once, however the record is written.
    void flatsAndRecordsWrittenOtherwise()
    {
        QFETCH(QString, first);
        QFETCH(QString, flat);
        QFETCH(QString, record);
        QFETCH(bool, sameFlat);
        QFETCH(bool, sameRecord);
        const QString joint = QStringLiteral("Общая совместная собственность");
        const QString common = QStringLiteral("Общая долевая собственность, № 35-1");
        const Rows rows { owner("35:1", first, "30", "Иванов", "1", "2", common),
                          owner("", flat, "30", "Петров", "2", "3", common),
                          owner("35:2", "15", "30", "Сидоров", "", "",
                                joint + " № 35-35/001/2015-1 от 01.02.2015"),
                          owner("35:2", "15", "30", "Сидорова", "", "", joint + record) };
        readExtract(workbook("flats.xlsx", Rows { extractHeader() } + rows));
        const QString text = listingText();
        QCOMPARE(text.contains(QStringLiteral(
                     "Помещение 35:1: сумма долей 1 1/6 больше единицы (строки 1, 2)")),
                 sameFlat);
        QCOMPARE(text.contains(
                     QStringLiteral("Помещение 35:2: сумма долей 2 больше единицы (строки 3, 4)")),
                 !sameRecord);
        // The listing shows the flat as the sheet writes it.
        QVERIFY(text.contains(QStringLiteral("Квартира : %1;").arg(flat)));
    }

    // A merged cell holds its value for every row it spans; a row that names no premises at
    // all is no owner of one.
    void premisesOfTheRows()
    {
        const QString common = QStringLiteral("Общая долевая собственность, № 35-1");
        const Rows rows { owner("35:1", "12", "45.3", "Иванов", "1", "2", common),
                          owner("", "", "", "Петров", "1", "2", ""),
                          owner("", "", "", "Сидоров", "", "", "Собственность, № 35-2") };
        const QString file = m_dir.filePath(QStringLiteral("merged.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        TestFiles::writeRows(sheet, Rows { extractHeader() } + rows, true);
        for (const int column : { 0, 1, 2, 9 }) {
            QCOMPARE(worksheet_merge_range(sheet, 1, lxw_col_t(column), 2, lxw_col_t(column),
                                           rows.at(0).at(column).toUtf8().constData(), nullptr),
                     LXW_NO_ERROR);
        }
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        readExtract(file);
        QStringList second = rows.at(0);
        second[5] = QStringLiteral("Петров");
        QCOMPARE(listing(),
                 QStringList({ ownerLine(1, 1, rows.at(0), "1/2 (0.5000000000000000000)"),
                               ownerLine(2, 2, second, "1/2 (0.5000000000000000000)"),
                               ownerLine(0, 3, rows.at(2),
                                         "не указано помещение: нет ни кадастрового номера, ни "
                                         "квартиры, ни площади") }));
    }

    // Only the sheet the workbook opens on is read; the others are named as not read.
    void otherSheetsAreNamed()
    {
        const QString file = m_dir.filePath(QStringLiteral("sheets.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        const Rows rows { owner("35:1", "1", "30", "Иванов", "", "", "Собственность, № 35-1") };
        TestFiles::writeRows(workbook_add_worksheet(book, "Выписка"),
                             Rows { extractHeader() } + rows, true);
        TestFiles::writeRows(
            workbook_add_worksheet(book, "Ещё"),
            Rows { extractHeader(),
                   owner("35:2", "2", "40", "Петров", "", "", "Собственность, № 35-2") },
            true);
        workbook_add_worksheet(book, "Пустой");
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        readExtract(file);
        QCOMPARE(listing(),
                 QStringList({ ownerLine(1, 1, rows.at(0), "1/1 (1.0000000000000000000)"),
                               "Прочитан только лист, открытый в книге; не прочитаны листы "
                               "«Ещё», «Пустой»" }));
    }

    // A sheet without the headers, opened before the one that holds the extract: the refusal
    // names the sheet read and the others.
    void refusalNamesTheOtherSheets()
    {
        const QString file = m_dir.filePath(QStringLiteral("cover.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        TestFiles::writeRows(workbook_add_worksheet(book, "Титул"), Rows { { "Выписка из ЕГРН" } },
                             true);
        TestFiles::writeRows(
            workbook_add_worksheet(book, "Выписка"),
            Rows { extractHeader(),
                   owner("35:1", "1", "30", "Иванов", "", "", "Собственность, № 35-1") },
            true);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        readExtract(file);
        QCOMPARE(m_reader->refusal(),
                 QStringLiteral("строка заголовков не найдена (в столбцах A–K первой строки нет "
                                "ни одного из заголовков «Кадастровый номер», «Квартира», "
                                "«Площадь», «Тип», «Собственник», «Доля», «Право»); прочитан "
                                "только лист «Титул», открытый в книге; не прочитаны листы "
                                "«Выписка»"));
        QVERIFY(listing().isEmpty());
    }

    void sharesThatCannotBeRead_data()
    {
        QTest::addColumn<int>("column"); // where the cell stands: H, the share, unless told
        QTest::addColumn<QString>("share"); // the cell's XML, empty for none
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("listed"); // the share, or the reason after "Не прочитана: "
        QTest::addColumn<bool>("read");
        const QString shared = QStringLiteral("Общая долевая собственность, № 35-7");
        const QString named
            = QStringLiteral("Общая долевая собственность, доля в праве 1/2, № 35-7");
        const QString unreadable = unreadableCell(QStringLiteral("ячейка доли"));
        const QString formula = QStringLiteral("<c r='H2'><f>1/3</f></c>");
        QTest::newRow("a formula without its result")
            << 7 << formula << shared << unreadable << false;
        QTest::newRow("a damaged shared string")
            << 7 << "<c r='H2' t='s'><v>99</v></c>" << shared << unreadable << false;
        QTest::newRow("a formula, the share in the right's text")
            << 7 << formula << named << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a shared right without a share")
            << 7 << QString() << shared << "у права общей долевой собственности не указана доля"
            << false;
        QTest::newRow("a shared right naming its share")
            << 7 << QString() << named << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a share in the cell that the right's text names otherwise written")
            << 7 << "<c r='H2' t='inlineStr'><is><t>2/4</t></is></c>" << named
            << "2/4 (0.5000000000000000000)" << true;
        QTest::newRow("a shared right, its share on a line of its own")
            << 7 << QString() << "Общая долевая собственность\nдоля в праве\n1/2\n№ 35-7"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a shared right, its share labelled on the next line")
            << 7 << QString() << "Общая долевая собственность\nРазмер доли: 1/2\n№ 35-7"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a sole right without a share") << 7 << QString() << "Собственность, № 35-1"
                                                      << "1/1 (1.0000000000000000000)" << true;
        const QString third = QStringLiteral("<c r='H2' t='inlineStr'><is><t>1/3</t></is></c>");
        const auto contradicted = [](const QString &named) {
            return QStringLiteral("доля «1/3» в ячейках не совпадает с долей «%1» в тексте права")
                .arg(named);
        };
        QTest::newRow("a share named before the word")
            << 7 << QString() << "Общая долевая собственность, 1/2 доли, № 35-7"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a share named before the words, as a character")
            << 7 << QString() << "Общая долевая собственность, ¾ доли в праве, № 35-7"
            << "3/4 (0.7500000000000000000)" << true;
        QTest::newRow("a share after a colon contradicting the cell")
            << 7 << third << "Общая долевая собственность, доля в праве: 1/2, № 35-7"
            << contradicted("1/2") << false;
        QTest::newRow("a share as a character contradicting the cell")
            << 7 << third << "Общая долевая собственность, доля в праве ½, № 35-7"
            << contradicted("1/2") << false;
        QTest::newRow("a share of the plural contradicting the cell")
            << 7 << third << "Общая долевая собственность, доли в праве 2/3, № 35-7"
            << contradicted("2/3") << false;
        QTest::newRow("a share in wide digits beside a share in the cell")
            << 7 << third << "Общая долевая собственность, доля в праве \uFF11/\uFF12, № 35-7"
            << "доля в тексте права не прочитана" << false;
        QTest::newRow("a share in Arabic-Indic digits alone")
            << 7 << QString() << "Общая долевая собственность, доля в праве \u0661/\u0662, № 35-7"
            << "доля в тексте права не прочитана" << false;
        QTest::newRow("a share «на … долю» contradicting the cell")
            << 7 << third << "Общая долевая собственность, на 1/2 долю, № 35-7"
            << contradicted("1/2") << false;
        QTest::newRow("a share «… долей» contradicting the cell")
            << 7 << third << "Общая долевая собственность, 1/2 долей, № 35-7" << contradicted("1/2")
            << false;
        QTest::newRow("a share «в размере» contradicting the cell")
            << 7 << third << "Общая долевая собственность, в размере 1/2, № 35-7"
            << contradicted("1/2") << false;
        QTest::newRow("a share «доля:» contradicting the cell")
            << 7 << third << "Общая долевая собственность, доля: 1/2, № 35-7" << contradicted("1/2")
            << false;
        QTest::newRow("a sole right, its record on the next line")
            << 7 << QString() << "Собственность\n35-35/001-35/001/002/2016-1234/1"
            << "1/1 (1.0000000000000000000)" << true;
        QTest::newRow("a fraction as a clause of its own contradicting the cell")
            << 7 << third << "2.1. Общая долевая собственность, 1/2, № 6 от 01.02.2015"
            << contradicted("1/2") << false;
        QTest::newRow("a fraction on a line of its own")
            << 7 << QString() << "Общая долевая собственность\n1/2\n№ 35-7 от 01.02.2015"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a shared right, its share on lines of their own")
            << 7 << QString()
            << "Общая долевая собственность\nдоля в праве\n1/2\n№ 35-7 от 01.02.2015"
            << "1/2 (0.5000000000000000000)" << true;
        // The end of a record's number is no share, even where «доля» follows it.
        QTest::newRow("a record's number on the line before the share")
            << 7 << "<c r='H2' t='inlineStr'><is><t>1/2</t></is></c>"
            << "Общая долевая собственность\n№ 35-35/001-35/001/001/2015-1234/2\nДоля в праве 1/2"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a record's number before «доля»")
            << 7 << QString()
            << "Общая долевая собственность, № 35-35/001-35/001/001/2015-1234/2 доля в праве 1/2"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a record's number before «доли»")
            << 7 << QString()
            << "Общая долевая собственность, № 35:24:0101001:12-35/001/2017-3/2 доли в праве 1/2"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a record's number and no share")
            << 7 << QString() << "Общая долевая собственность, № 35-1/2 доля"
            << "доля в тексте права не прочитана" << false;
        QTest::newRow("a shared right, its share after the kind")
            << 7 << QString() << "Общая долевая собственность 1/2 доли"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("two shares that differ in the right's text")
            << 7 << QString() << "Общая долевая собственность, 1/2 доли, доли в праве 2/3, № 35-7"
            << "в тексте права названы разные доли «1/2» и «2/3»" << false;
        QTest::newRow("one share named twice in the right's text")
            << 7 << QString() << "Общая долевая собственность, доля в праве 1/2, 2/4 доли, № 35-7"
            << "1/2 (0.5000000000000000000)" << true;
        QTest::newRow("a share in words")
            << 7 << third << "Общая долевая собственность, доля в праве одна вторая, № 35-7"
            << "доля в тексте права не прочитана" << false;
        QTest::newRow("a sole right naming a part before the word")
            << 7 << QString() << "Собственность, 1/2 доли, № 35-1"
            << "у права единоличной собственности указана доля «1/2», а не всё помещение" << false;
        QTest::newRow("a joint right naming a share")
            << 7 << QString() << "Общая совместная собственность, доля в праве ⅓, № 35-1"
            << "у права общей совместной собственности указана доля «1/3»" << false;
        QTest::newRow("a date typed in ISO")
            << 7 << "<c r='H2' t='d'><v>2026-02-01T00:00:00</v></c>" << shared
            << "ячейка доли отформатирована как дата и показывает «01.02.2026»: задайте ей "
               "текстовый формат и введите долю заново"
            << false;
        QTest::newRow("an empty result of a formula, a sole right")
            << 7 << "<c r='H2'><f>1/3</f><v></v></c>"
            << "Собственность, № 35-1" << unreadable << false;
        QTest::newRow("an empty result element of a formula")
            << 7 << "<c r='H2'><f>1/3</f><v/></c>" << shared << unreadable << false;
        QTest::newRow("the right, a formula without its result")
            << 9 << "<c r='J2'><f>A1</f></c>" << QString()
            << unreadableCell(QStringLiteral("ячейка «Право»")) << false;
        QTest::newRow("the flat, a damaged shared string")
            << 1 << "<c r='B2' t='s'><v>99</v></c>" << shared
            << unreadableCell(QStringLiteral("ячейка «Квартира»")) << false;
        // An error stands for no value: "#N/A" is no name and no share.
        QTest::newRow("the owner, an error")
            << 5 << "<c r='F2' t='e'><v>#N/A</v></c>" << shared
            << unreadableCell(QStringLiteral("ячейка «Собственник»")) << false;
        QTest::newRow("the share, an error")
            << 7 << "<c r='H2' t='e'><v>#DIV/0!</v></c>" << shared << unreadable << false;
        QTest::newRow("the area, an empty result of a formula")
            << 2 << "<c r='C2'><f>A1</f><v></v></c>" << shared
            << unreadableCell(QStringLiteral("ячейка «Площадь»")) << false;
    }

    // A share that cannot be read never makes an owner of the whole premises: the row is
    // reported, or its share read from the right's text where it stands there. Another cell
    // that cannot be read is not read as empty: the row is reported.
    void sharesThatCannotBeRead()
    {
        QFETCH(int, column);
        QFETCH(QString, share);
        QFETCH(QString, right);
        QFETCH(QString, listed);
        QFETCH(bool, read);
        const auto cell = [](int row, int column, const QString &text) {
            return QStringLiteral("<c r='%1%2' t='inlineStr'><is><t>%3</t></is></c>")
                .arg(QChar('A' + column))
                .arg(row)
                .arg(text.toHtmlEscaped());
        };
        QStringList values = owner("35:7", "7", "45", "Петров", "", "", right);
        values[column].clear();
        QString sheet = QStringLiteral("<worksheet xmlns='http://schemas.openxmlformats.org/"
                                       "spreadsheetml/2006/main'><sheetData><row r='1'>");
        for (int column = 0; column < extractHeader().size(); ++column) {
            if (!extractHeader().at(column).isEmpty())
                sheet += cell(1, column, extractHeader().at(column));
        }
        sheet += QStringLiteral("</row><row r='2'>");
        for (int at = 0; at < values.size(); ++at) {
            if (at == column)
                sheet += share;
            else if (!values.at(at).isEmpty())
                sheet += cell(2, at, values.at(at));
        }
        sheet += QStringLiteral("</row></sheetData></worksheet>");
        readExtract(TestFiles::writeWorkbookParts(m_dir.filePath(QStringLiteral("unread.xlsx")),
                                                  sheet.toUtf8()));
        // A right written on two lines is listed on two.
        QCOMPARE(listingText(), ownerLine(read ? 1 : 0, 1, values, listed));
    }

    // LibreOffice reads "1/3" typed into a cell of the general format as the 3rd of January:
    // the cell holds the day's number, which the user never typed.
    void shareTakenForADate()
    {
        QFETCH(QString, format);
        QFETCH(int, column);
        QFETCH(QString, reason);
        const QString file = m_dir.filePath(QStringLiteral("date.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        lxw_format *shown = TestFiles::numberFormat(book, format);
        const Rows rows { extractHeader(),
                          owner("35:1", "1", "32.25", "Иванов", "1", "", "Собственность") };
        TestFiles::writeRows(sheet, rows, true);
        worksheet_write_number(sheet, 1, lxw_col_t(column), 46025, shown);
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        readExtract(file);
        QCOMPARE(listing(), QStringList(ownerLine(0, 1, rows.at(1), reason)));
    }

    void rightsAsTheSheetWritesThem_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("listed");
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        const QStringList ivanov
            = owner("35:1", "1", "45", "Иванов", "", "", "Собственность, № 35-1 от 05.06.2018");
        const QStringList petrov
            = owner("35:2", "2", "45", "Петров", "1", "1", "Собственность, № 35-2 от 05.06.2018");
        // The row as the listing gives it, its right's text read on from other cells.
        const auto withRight = [](QStringList values, const QString &more) {
            values[9] += QLatin1Char('\n') + more;
            return values;
        };
        const auto headed = [](const QStringList &more) {
            return QStringList(extractHeader().mid(0, 10)) << QString() << more;
        };
        const auto cells = [](QStringList values, const QStringList &more) {
            return values << QString() << more;
        };
        const QString ended = QStringLiteral("Дата прекращения права");
        QTest::newRow("a column of the right's end")
            << Rows { headed({ ended }), cells(ivanov, { "01.02.2020" }), cells(petrov, { "-" }) }
            << QStringList { endedLine(1, withRight(ivanov, ended + ": 01.02.2020")),
                             ownerLine(1, 2, withRight(petrov, ended + ": -"), whole) };
        QTest::newRow("a column of the record's status")
            << Rows { headed({ "Статус записи" }), cells(ivanov, { "прекращена" }),
                      cells(petrov, { "актуальная" }) }
            << QStringList { endedLine(1, withRight(ivanov, "Статус записи: прекращена")),
                             ownerLine(1, 2, withRight(petrov, "Статус записи: актуальная"),
                                       whole) };
        for (const char *status : { "архивная", "неактуальная", "недействующая" })
            QTest::addRow("a column of the record's status «%s»", status)
                << Rows { headed({ "Статус записи" }), cells(ivanov, { status }) }
                << QStringList { endedLine(
                       1, withRight(ivanov, "Статус записи: " + QString::fromUtf8(status))) };
        const QString endedOther = QStringLiteral("Дата окончания права");
        QTest::newRow("a column of the right's end, named otherwise")
            << Rows { headed({ endedOther }), cells(ivanov, { "01.02.2020" }),
                      cells(petrov, { "-" }) }
            << QStringList { endedLine(1, withRight(ivanov, endedOther + ": 01.02.2020")),
                             ownerLine(1, 2, withRight(petrov, endedOther + ": -"), whole) };
        QTest::newRow("a second column of the right, past the headers looked at")
            << Rows { headed({ "Право" }), cells(ivanov, { "прекращено 01.02.2020" }) }
            << QStringList { endedLine(1, withRight(ivanov, "прекращено 01.02.2020")) };
        QStringList rightTwice = extractHeader();
        rightTwice[10] = QStringLiteral("Право");
        QTest::newRow("a second column of the right, the one read left of it")
            << Rows { rightTwice, QStringList(ivanov) << "прекращено 01.02.2020" }
            << QStringList { endedLine(1, withRight(ivanov, "прекращено 01.02.2020")) };
        // A column whose values say the right has ended, whatever its header.
        for (const char *header : { "Примечание", "Вид записи", "" }) {
            const QString said = QString::fromUtf8(header).isEmpty()
                ? QStringLiteral("L: Право прекращено 01.02.2020")
                : QStringLiteral("%1: Архивная").arg(QString::fromUtf8(header));
            QTest::addRow("a column saying the end, headed «%s»", header)
                << Rows { headed({ QString::fromUtf8(header) }),
                          cells(ivanov, { said.section(QStringLiteral(": "), -1) }) }
                << QStringList { endedLine(1, withRight(ivanov, said)) };
        }
        // A column on the end where another header's value is read: it is read as both.
        QStringList statusBesideOwner = extractHeader();
        statusBesideOwner[6] = QStringLiteral("Статус записи");
        QStringList ivanovStatus = ivanov;
        ivanovStatus[6] = QStringLiteral("погашена");
        QTest::newRow("a status right of the owner")
            << Rows { statusBesideOwner, ivanovStatus }
            << QStringList { endedLine(1, withRight(ivanov, "Статус записи: погашена"))
                                 .replace("Тип собственника : Физическое лицо",
                                          "Тип собственника : погашена") };
        QStringList endBesideKind = extractHeader();
        endBesideKind[4] = ended;
        QStringList ivanovEnd = ivanov;
        ivanovEnd[4] = QStringLiteral("01.02.2020");
        QTest::newRow("an end right of the kind")
            << Rows { endBesideKind, ivanovEnd }
            << QStringList { endedLine(1, withRight(ivanov, ended + ": 01.02.2020"))
                                 .replace("Тип : Жилое помещение", "Тип : 01.02.2020") };
        QTest::newRow("other columns with data are named, one with a header only is not")
            << Rows { headed({ "Примечание", "", "Комментарий" }),
                      cells(petrov, { "выписка от 2020 года", "х" }) }
            << QStringList { ownerLine(1, 1, petrov, whole),
                             "Не прочитаны столбцы: L «Примечание», M" };
        QTest::newRow("one other column")
            << Rows { headed({ "Примечание" }), cells(petrov, { "выписка от 2020 года" }) }
            << QStringList { ownerLine(1, 1, petrov, whole),
                             "Не прочитан столбец: L «Примечание»" };

        // A sheet made from an extract wraps a record onto rows that hold only the right.
        const QStringList wrapped { "", "", "", "", "", "", "", "", "", "" };
        const auto rightOnly
            = [&wrapped](const QString &right) { return QStringList(wrapped.mid(0, 9)) << right; };
        const QString endedOn
            = QStringLiteral("Дата государственной регистрации прекращения права: 01.02.2020");
        QTest::newRow("the right's end on the next row")
            << Rows { extractHeader(), ivanov, rightOnly(endedOn), petrov }
            << QStringList { endedLine(1, withRight(ivanov, endedOn)),
                             ownerLine(1, 3, petrov, whole) };
        const QString mortgage = QStringLiteral("Ипотека в силу закона, № 9 от 01.02.2015");
        QTest::newRow("an encumbrance and its end on two rows")
            << Rows { extractHeader(), petrov, rightOnly(mortgage),
                      rightOnly("прекращено 01.02.2020") }
            << QStringList { ownerLine(
                   1, 1, withRight(petrov, mortgage + "\nпрекращено 01.02.2020"), whole) };
        const QString emptyRow
            = QStringLiteral("Строка %1. Кадастровый номер : ; Квартира : ; Площадь : ; Тип : ; "
                             "Собственник : ; Тип собственника : ; Право : %2; %3");
        QStringList shareOnly = wrapped;
        shareOnly[7] = QStringLiteral("1");
        shareOnly[8] = QStringLiteral("2");
        QTest::newRow("rows after an empty row or with a share are rows of their own")
            << Rows { extractHeader(), petrov, wrapped, rightOnly("прекращено 01.02.2020"),
                      shareOnly }
            << QStringList { ownerLine(1, 1, petrov, whole),
                             emptyRow.arg(3).arg("прекращено 01.02.2020",
                                                 "Не учтена: право прекращено"),
                             emptyRow.arg(4).arg("", "Не прочитана: не указан собственник") };
    }

    // The right is read from every cell that writes it: columns on its end or its record's
    // status, and the rows a record is wrapped onto; another column that holds data is named.
    void rightsAsTheSheetWritesThem()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, listed);
        readExtract(workbook("rights.xlsx", rows));
        QCOMPARE(listingText(), listed.join(QLatin1Char('\n')));
    }

    void ownersInOneCell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("several"); // the owners named, none for one owner
        const QStringList orlovs { "Орлов Олег Олегович", "Орлова Ольга Олеговна" };
        QTest::newRow("on two lines") << orlovs.join("\n") << orlovs;
        QTest::newRow("on two lines, \\r\\n") << orlovs.join("\r\n") << orlovs;
        QTest::newRow("a line break between blanks") << orlovs.join(" \n ") << orlovs;
        QTest::newRow("joined by «и»") << orlovs.join(" и ") << orlovs;
        QTest::newRow("joined by « / »") << orlovs.join(" / ") << orlovs;
        QTest::newRow("joined by «/»")
            << "Орлов О.О./Орлова О.О." << QStringList { "Орлов О.О.", "Орлова О.О." };
        QTest::newRow("joined by «;»") << orlovs.join("; ") << orlovs;
        QTest::newRow("joined by a comma") << orlovs.join(", ") << orlovs;
        const QStringList capitals { "ОРЛОВ ОЛЕГ ОЛЕГОВИЧ", "ОРЛОВА ОЛЬГА ОЛЕГОВНА" };
        QTest::newRow("in capitals, on two lines") << capitals.join("\n") << capitals;
        QTest::newRow("in capitals, joined by «и»") << capitals.join(" и ") << capitals;
        QTest::newRow("three, joined otherwise")
            << "Иванов И.И., Петров П.П. и Сидоров С.С."
            << QStringList { "Иванов И.И.", "Петров П.П.", "Сидоров С.С." };
        QTest::newRow("a person and an organisation")
            << "Иванов Иван Иванович и ООО «Ромашка»"
            << QStringList { "Иванов Иван Иванович", "ООО «Ромашка»" };
        QTest::newRow("shares after the names, on two lines")
            << "Иванов Иван Иванович (доля 1/2)\nИванова Мария Петровна (доля 1/2)"
            << QStringList { "Иванов Иван Иванович (доля 1/2)",
                             "Иванова Мария Петровна (доля 1/2)" };
        QTest::newRow("others not named")
            << "Иванов И.И. и др." << QStringList { "Иванов И.И.", "др." };
        QTest::newRow("two persons and a birth year")
            << "Иванов И.И., Петров П.П., 1980 г.р."
            << QStringList { "Иванов И.И.", "Петров П.П.", "1980 г.р." };
        // Two persons, however the cell parts them or writes their names.
        const QStringList ivanovs { "Иванов Иван Иванович", "Иванова Мария Петровна" };
        const QChar nbsp(0x00A0);
        QTest::newRow("apart by a tab") << ivanovs.join("\t") << ivanovs;
        QTest::newRow("apart by blanks") << ivanovs.join("   ") << ivanovs;
        QTest::newRow("apart by non-breaking blanks") << ivanovs.join(QString(2, nbsp)) << ivanovs;
        QTest::newRow("apart by U+0085") << ivanovs.join(QChar(0x0085)) << ivanovs;
        QTest::newRow("apart by U+000B") << ivanovs.join(QChar(0x000B)) << ivanovs;
        for (const char *joiner : { " & ", " + ", " \\ " })
            QTest::addRow("joined by «%s»", joiner) << "Иванов И.И." + QString::fromUtf8(joiner)
                    + "Иванова М.П." << QStringList { "Иванов И.И.", "Иванова М.П." };
        const QStringList lower { "иванов иван иванович", "иванова мария петровна" };
        QTest::newRow("in lower case, joined by «и»") << lower.join(" и ") << lower;
        QTest::newRow("in capitals, joined by «И»")
            << "ИВАНОВ И.И. И ИВАНОВА М.П." << QStringList { "ИВАНОВ И.И.", "ИВАНОВА М.П." };
        QTest::newRow("without patronymics")
            << "Смит Джон и Смит Мэри" << QStringList { "Смит Джон", "Смит Мэри" };
        QTest::newRow("without patronymics, on two lines")
            << "Иванов Иван\nИванова Мария" << QStringList { "Иванов Иван", "Иванова Мария" };
        const QStringList aliyevs { "Алиев Рашид Гасан оглы", "Алиева Севиль Рашид Кызы" };
        QTest::newRow("«оглы» and «Кызы»") << aliyevs.join(" и ") << aliyevs;
        QTest::newRow("initials without points")
            << "Иванов И И и Иванова М П" << QStringList { "Иванов И И", "Иванова М П" };
        QTest::newRow("numbered, on two lines") << "1) " + ivanovs.join("\n2) ") << ivanovs;
        QTest::newRow("numbered, on one line") << "1. " + ivanovs.join(" 2. ") << ivanovs;
        QTest::newRow("«гр.» before each")
            << "гр. " + ivanovs.join(" и гр. ")
            << QStringList { "гр. " + ivanovs.at(0), "гр. " + ivanovs.at(1) };
        QTest::newRow("birth dates after the names")
            << "Иванов Иван Иванович 01.01.1980 г.р. и Иванова Мария Петровна 02.02.1982 г.р."
            << QStringList { "Иванов Иван Иванович 01.01.1980 г.р.",
                             "Иванова Мария Петровна 02.02.1982 г.р." };
        QTest::newRow("shares after the names, joined by «;»")
            << ivanovs.join(" 1/2 доли; ") + " 1/2 доли"
            << QStringList { ivanovs.at(0) + " 1/2 доли", ivanovs.at(1) + " 1/2 доли" };
        QTest::newRow("a maiden name in brackets")
            << "Иванова (Петрова) Мария Петровна и Иванов Иван Иванович"
            << QStringList { "Иванова (Петрова) Мария Петровна", "Иванов Иван Иванович" };
        QTest::newRow("two public owners")
            << "Муниципальное образование \"Город Энск\" и Российская Федерация"
            << QStringList { "Муниципальное образование \"Город Энск\"", "Российская Федерация" };
        // An organisation's own name is one owner, whatever stands in it.
        for (const char *name :
             { "Общество с ограниченной ответственностью \"Альфа, Бета\"", "ООО \"Рога и копыта\"",
               "ООО «Рога и копыта»", "ООО Рога и копыта", "АО «Иванов и партнёры»",
               "ООО «Альфа / Бета»", "ООО «Альфа»,\nИНН 1234567890",
               "Иванов Иван Иванович, 1980 г.р.", "Иванов Иван\nИванович",
               "Петров Пётр Петрович\nпаспорт 1234 567890",
               "Российская Федерация / Министерство обороны", "ООО \"\"Альфа и Омега\"\"" })
            QTest::addRow("one owner: %s", qPrintable(QString::fromUtf8(name).simplified()))
                << QString::fromUtf8(name) << QStringList();
        // An organisation or a public owner first, another owner after it.
        for (const QStringList &owners :
             { QStringList { "ООО Ромашка", "Иванов И.И." },
               QStringList { "Российская Федерация", "Иванов Иван Иванович" },
               QStringList { "Город Москва", "Петрова Анна Сергеевна" },
               QStringList { "Московская область", "И.И. Иванов" },
               QStringList { "Банк ВТБ (ПАО)", "Иванов Иван" },
               QStringList { "ТСЖ «Дом и сад»", "ООО «Ромашка»" },
               QStringList { "Муниципальное образование «Город Энск»", "Петров П.П." } })
            QTest::addRow("%s, then %s on the next line", qPrintable(owners.at(0)),
                          qPrintable(owners.at(1)))
                << owners.join("\n") << owners;
        // A person whose surname begins in lower case with its particle, after an organisation
        // or a public owner.
        for (const QStringList &owners :
             { QStringList { "Российская Федерация", "ван Дейк Питер" },
               QStringList { "ООО «Восток»", "ван дер Линден Питер" },
               QStringList { "Муниципальное образование «Город Энск»", "фон Браун Вернер" },
               QStringList { "Санкт-Петербург", "ООО «Нева»" },
               QStringList { "Москва", "де ла Крус Мария" } })
            for (const char *joiner : { "\n", ", ", " / " })
                QTest::addRow("%s, then %s joined by «%s»", qPrintable(owners.at(0)),
                              qPrintable(owners.at(1)), joiner)
                    << owners.join(QString::fromUtf8(joiner)) << owners;
        // Persons numbered as a list of Roman numbers or letters, and names with initials
        // written one after the other.
        const QStringList kims { "Ким Ен Су", "Пак Со Ён" };
        QTest::newRow("numbered in Roman, on two lines") << "I. " + kims.join("\nII. ") << kims;
        QTest::newRow("numbered in Roman, on one line") << "I. " + kims.join(" II. ") << kims;
        QTest::newRow("numbered in Roman from XIV") << "XIV. " + kims.join("\nXV. ") << kims;
        QTest::newRow("lettered, on two lines") << "а) " + kims.join("\nб) ") << kims;
        QTest::newRow("lettered, on one line") << "а) " + kims.join(" б) ") << kims;
        QTest::newRow("initials, a single blank between")
            << "Ким Е.С. Ли Д.В." << QStringList { "Ким Е.С.", "Ли Д.В." };
        QTest::newRow("initials apart, a single blank between")
            << "Орлов О. О. Орлова О. О." << QStringList { "Орлов О. О.", "Орлова О. О." };
        for (const char *joiner : { " / ", "; ", " и ", ", " })
            QTest::addRow("two organisations joined by «%s»", joiner)
                << "АО «Альфа»" + QString::fromUtf8(joiner) + "ООО «Бета»"
                << QStringList { "АО «Альфа»", "ООО «Бета»" };
        QTest::newRow("an organisation, then a person with a patronymic, joined by «и»")
            << "ООО Ромашка и Петров Пётр Петрович"
            << QStringList { "ООО Ромашка", "Петров Пётр Петрович" };
        QTest::newRow("an organisation, then a person after a slash")
            << "ООО Ромашка / Иванов Иван" << QStringList { "ООО Ромашка", "Иванов Иван" };
        QTest::newRow("an organisation's quoted name, then a person")
            << "ООО «Ромашка» Иванов И.И." << QStringList { "ООО «Ромашка»", "Иванов И.И." };
        QTest::newRow("a public owner, then a person joined by «и»")
            << "Российская Федерация и Иванов Иван"
            << QStringList { "Российская Федерация", "Иванов Иван" };
        QTest::newRow("two sole traders") << "ИП Иванов И.И., ИП Петров П.П."
                                          << QStringList { "ИП Иванов И.И.", "ИП Петров П.П." };
        QTest::newRow("a public owner, then a company after a slash")
            << "Город Москва / ООО «Ромашка»" << QStringList { "Город Москва", "ООО «Ромашка»" };
        QTest::newRow("a public owner, its body and a person after slashes")
            << "Российская Федерация / Министерство обороны / Иванов И.И."
            << QStringList { "Российская Федерация", "Министерство обороны", "Иванов И.И." };
        // A person after an organisation named by a word of its kind, in every separation.
        for (const char *organisation :
             { "ПАО Банк", "АО Банк", "ООО Компания", "АО Страховая компания", "ПАО Сбербанк" })
            for (const char *joiner : { "\n", "\n\n", ", ", " и ", " / ", "; " })
                QTest::addRow("%s, then a person joined by «%s»", organisation,
                              qPrintable(QString::fromUtf8(joiner).replace('\n', "⏎")))
                    << QString::fromUtf8(organisation) + QString::fromUtf8(joiner) + "Петров П.П."
                    << QStringList { QString::fromUtf8(organisation), "Петров П.П." };
        QTest::newRow("an organisation named by its kind, then a person in full")
            << "ООО Компания\nИванов Иван Иванович"
            << QStringList { "ООО Компания", "Иванов Иван Иванович" };
        // Names of one person, and of two beside them.
        QTest::newRow("a four-word name, then a person")
            << "Гарсия Лопес Хуан Карлос\nГарсия Лопес Мария"
            << QStringList { "Гарсия Лопес Хуан Карлос", "Гарсия Лопес Мария" };
        QTest::newRow("a two-word given name with a patronymic, then a person")
            << "Ким Ен Сук Ринатович и Ким Ми Ра"
            << QStringList { "Ким Ен Сук Ринатович", "Ким Ми Ра" };
        QTest::newRow("two persons with citizenships")
            << "Мамедов Ахмед Рашид оглы, гражданин Азербайджанской Республики; Мамедова Айгюн "
               "Рафик кызы, гражданка Азербайджанской Республики"
            << QStringList { "Мамедов Ахмед Рашид оглы", "гражданин Азербайджанской Республики",
                             "Мамедова Айгюн Рафик кызы", "гражданка Азербайджанской Республики" };
        QTest::newRow("a person and a citizen named, without a comma")
            << "Иванов Иван Иванович гражданин Российской Федерации\nПетров П.П."
            << QStringList { "Иванов Иван Иванович гражданин Российской Федерации", "Петров П.П." };
        QTest::newRow("a person and a citizen named")
            << "Иванов Иван Иванович, гражданин Петров Пётр Петрович"
            << QStringList { "Иванов Иван Иванович", "гражданин Петров Пётр Петрович" };
        for (const char *name :
             { "Гарсия Лопес Хуан Карлос", "Мухаммад Али Хасан Ахмед", "Ким Ен Сук Ринатович",
               "Ан Е Ли", "Шарипов Ш.Ш. угли", "Алиева А.А. кызы", "Шарипов Ш. Ш. угли",
               "Мамедов Ахмед Рашид оглы, гражданин Азербайджанской Республики",
               "Иванов Иван Иванович, гражданин Российской Федерации",
               "Ли Мин Хо, гражданин Республики Корея",
               "Иванов Иван Иванович гражданин Республики Казахстан", "Петрова А.С. гражданка РФ",
               "Смит Джон, подданный Соединённого Королевства", "ГАРСИЯ ЛОПЕС ХУАН КАРЛОС",
               "Ким Ен Сук Ринатовна" })
            QTest::addRow("one person: %s", name) << QString::fromUtf8(name) << QStringList();
        // An organisation's quoted name holds persons' names; a public owner with its body.
        for (const char *name :
             { "ООО «Иванов и Петров»", "АО «Петров П.П. и сыновья»", "ПАО Банк «Иванов И.И.»",
               "Севастополь\nДепартамент городского имущества",
               "Севастополь / Департамент городского имущества",
               "Москва / Департамент городского имущества",
               "Санкт-Петербург\nКомитет имущественных отношений",
               "город федерального значения Севастополь" })
            QTest::addRow("one owner: %s", qPrintable(QString::fromUtf8(name).replace('\n', "⏎")))
                << QString::fromUtf8(name) << QStringList();
        QTest::newRow("Севастополь, then a person")
            << "Севастополь\nИванов И.И." << QStringList { "Севастополь", "Иванов И.И." };
        // A family named as one.
        QTest::newRow("a family: Муж и жена Ивановы")
            << "Муж и жена Ивановы" << QStringList { "Муж", "жена Ивановы" };
        for (const char *family : { "Супруги Ивановы", "Ивановы", "Семья Петровых",
                                    "Наследники Иванова И.И.", "СУПРУГИ ИВАНОВЫ" })
            QTest::addRow("a family: %s", family)
                << QString::fromUtf8(family) << QStringList { QString::fromUtf8(family) };
        QTest::newRow("a family, then the names")
            << "Ивановы Иван и Мария" << QStringList { "Ивановы Иван", "Мария" };
        // One organisation's or public owner's own name, with the commas, quotes and «и» of its
        // name, or the body acting for a public owner.
        for (const char *name :
             { "ЗАО Иванов и Сыновья",
               "ТСЖ «Дом и сад»",
               "ООО «Рога, копыта и К»",
               "ООО Рога, копыта и К",
               "ООО «Альфа-Бета» (ИНН 1234567890)",
               "АО «Иванов, Петров и партнёры»",
               "Общество с ограниченной ответственностью\n«Рога и копыта»",
               "Муниципальное образование,\nгородской округ Энск",
               "Российская Федерация / Министерство обороны Российской Федерации",
               "Город Москва / Департамент городского имущества города Москвы",
               "Российская Федерация, в лице Министерства обороны",
               "Московская область",
               "Город Москва",
               "г. Москва",
               "Энская республика",
               "Муниципальное образование «Город Энск»",
               "Муниципальное образование город Энск",
               "Санкт-Петербург",
               "Москва",
               "Севастополь",
               "ООО «Восток»\nв лице директора Иванова И.И.",
               "Иванов И.И. Паспорт 1234 567890",
               "Российская Федерация\nМинистерство обороны Российской Федерации",
               "Ханты-Мансийский автономный округ - Югра",
               "Муниципальное образование «Город Энск» Энской области",
               "ПАО «Сбербанк России» Энское отделение",
               "Индивидуальный предприниматель Иванов Иван Иванович" })
            QTest::addRow("one owner: %s", qPrintable(QString::fromUtf8(name).simplified()))
                << QString::fromUtf8(name) << QStringList();
        // One person's name, however the person is named.
        for (const char *name :
             { "О Сон Ми", "Ли Ен Хо", "ван дер Берг Ханс", "фон Браун Вернер", "де ла Крус Мария",
               "аль-Фаси Ахмед", "Иванов Иван Иванович.", "Иванова М.П.", "И.И. Иванов.",
               "Петров Пётр Петрович;", "Ким Ир Сен", "Ван дер Берг Ханс", "д'Артаньян Шарль",
               "Иванов Иван Иванович, ИП",
               // A surname of one letter with initials, a particle with a capital or close after
               // the initials, the patronymic endings of Azerbaijani and Uzbek names.
               "О С.М.", "Ли Д.В.", "Ле В.Т.", "Де Лука М.", "Ди Маттео Роберто Карлович",
               "Ибн Сина Абу Али", "П.Г.ван дер Линден", "П.ван дер Линден", "М.де Лука",
               "М.Де Лука", "М. Де Лука", "С.М. О", "Алиева Айгюн Рафик гызы",
               "Шарипова Гулнора Бахтиёр кизи", "Каримов Рустам Бахтиёр угли" })
            QTest::addRow("one person: %s", name) << QString::fromUtf8(name) << QStringList();
        // Letters written as a letter and its mark, and a stress mark.
        for (const QString &name : { QString::fromUtf8("Кии\u0306ко Сергеи\u0306 Андреевич"),
                                     QString::fromUtf8("Фе\u0308доров Пе\u0308тр Семе\u0308нович"),
                                     QString::fromUtf8("Ива\u0301нов Иван Иванович") })
            QTest::addRow("one person: %s", qPrintable(name)) << name << QStringList();
        QTest::newRow("two persons, a letter and its mark")
            << QString::fromUtf8("Кии\u0306ко С.А.\nКии\u0306ко М.П.")
            << QStringList { QString::fromUtf8("Кийко С.А."), QString::fromUtf8("Кийко М.П.") };
    }

    // Several owners in one cell are refused however the cell parts them, whatever the owner's
    // kind says: whose share each holds is not guessed. An organisation's name is one owner.
    void ownersInOneCell()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, several);
        for (const char *kind : { "Физическое лицо", "Юридическое лицо" }) {
            QStringList row = owner("35:1", "1", "30", name, "", "", "Собственность, № 35-1");
            row[6] = QString::fromUtf8(kind);
            readExtract(workbook("owners.xlsx", { extractHeader(), row }));
            QCOMPARE(m_reader->listing(),
                     QStringList(several.isEmpty()
                                     ? ownerLine(1, 1, row, "1/1 (1.0000000000000000000)")
                                     : ownerLine(0, 1, row,
                                                 "в ячейке собственника несколько собственников: «"
                                                     + several.join("», «") + "»")));
        }
    }

    void formerOwnersAreNotCounted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said"); // "ended", "in force" or "doubt"
        QTest::newRow("in the owner's cell") << "Иванов Иван Иванович (бывший собственник)"
                                             << "Физическое лицо"
                                             << "ended";
        QTest::newRow("after a comma") << "Иванов И.И., прежний правообладатель"
                                       << "Физическое лицо"
                                       << "ended";
        QTest::newRow("as the owner's kind") << "Иванов И.И."
                                             << "Бывший собственник"
                                             << "ended";
        QTest::newRow("denied") << "Иванов И.И. (не бывший собственник)"
                                << "Физическое лицо"
                                << "in force";
        // The mark in short or with the day it ended, or the owner said to have sold.
        for (const char *name :
             { "Иванов Иван Иванович (быв. собственник)",
               "Иванов Иван Иванович (прежний собственник до 2019 г.)",
               "Иванов И.И., прежний владелец по 01.02.2020", "Иванов И.И., продал 01.02.2020",
               "Иванова И.И. (продала)", "Иванов И.И., подарил сыну" })
            QTest::addRow("marked: %s", name) << QString::fromUtf8(name) << "Физическое лицо"
                                              << "ended";
        // One who left the premises may be a resident who still holds the right.
        for (const char *name :
             { "Иванов И.И. (выбыл 01.02.2020)", "Иванова И.И. (выбыла)", "Иванов И.И., выбыл" })
            QTest::addRow("left: %s", name) << QString::fromUtf8(name) << "Физическое лицо"
                                            << "doubt";
        for (const char *name : { "Бывшев Илья Сергеевич", "Продалов Иван Иванович",
                                  "Иванов И.И. (не продал)", "Иванов И.И. (новый собственник)" })
            QTest::addRow("not marked: %s", name) << QString::fromUtf8(name) << "Физическое лицо"
                                                  << "in force";
        QTest::newRow("a former owner named") << "Иванов И.И."
                                              << "Физическое лицо, бывший собственник Петров"
                                              << "in force";
    }

    // An owner marked as a former one holds nothing now: the row is said to be left out.
    void formerOwnersAreNotCounted()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QStringList row = owner("35:1", "1", "30", name, "", "", "Собственность, № 35-1");
        row[6] = kind;
        readExtract(workbook("former.xlsx", { extractHeader(), row }));
        QCOMPARE(m_reader->listing(),
                 QStringList(said == QLatin1String("ended") ? endedLine(1, row)
                                 : said == QLatin1String("doubt")
                                 ? ownerLine(0, 1, row, notKnown(name))
                                 : ownerLine(1, 1, row, "1/1 (1.0000000000000000000)")));
    }

    void endsAndStatuses_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("listed"); // "ended", "in force", or the reason not read
        const QString ended = QStringLiteral("ended");
        const QString inForce = QStringLiteral("in force");
        const auto add = [](const char *header, const char *value, const QString &listed) {
            QTest::addRow("«%s»: «%s»", header, value)
                << QString::fromUtf8(header) << QString::fromUtf8(value) << listed;
        };
        const QString doubt = QStringLiteral("не известно, действует ли право: «%1: %2»");
        const QString notRead = QStringLiteral("not read");
        // The words an end or a status is named by.
        add("Дата прекращения права", "01.02.2020", ended);
        add("Дата прекращения права", "-", inForce);
        add("Дата окончания права", "01.02.2020", ended);
        add("Дата окончания права", "нет", inForce);
        add("Статус записи", "прекращена", ended);
        add("Статус записи", "актуальная", inForce);
        add("Дата погашения записи", "01.02.2020", ended);
        add("Дата погашения записи", "—", inForce);
        add("Дата аннулирования записи", "01.02.2020", ended);
        add("Дата аннулирования записи", "нет данных", inForce);
        add("Дата утраты права", "01.02.2020", ended);
        // The state register's own headers on the passing or end of the right.
        for (const char *header :
             { "Дата, номер и основание государственной регистрации перехода (прекращения) права",
               "Дата государственной регистрации перехода (прекращения) права",
               "Дата государственной регистрации прекращения права",
               "Номер и дата государственной регистрации перехода (прекращения) права" }) {
            add(header, "15.05.2021", ended);
            add(header, "15.05.2021 № 35:01:0000000:1-35/001/2021-5", ended);
            add(header, "нет", inForce);
            add(header, "-", inForce);
        }
        add("Дата утраты права", "-", inForce);
        add("Актуальность записи", "неактуальна", ended);
        add("Актуальность записи", "не актуальная", ended);
        add("Актуальность записи", "актуальна", inForce);
        add("Актуальность записи", "нет", ended);
        add("Актуальность записи", "да", inForce);
        add("Снято с учёта", "снято", ended);
        add("Снято с учета", "01.02.2020", ended);
        add("Снято с учёта", "нет", inForce);
        add("Состояние записи", "погашена", ended);
        add("Состояние записи", "действующая", inForce);
        add("Состояние записи", "архив", ended);
        // Every form of the words: "актуален" as "актуальна", the leaving of the right.
        add("Актуален", "нет", ended);
        add("Актуален", "да", inForce);
        add("Aктуален", "нет", ended);
        add("Статус записи", "неактуален", ended);
        add("Статус записи", "актуален", inForce);
        // A status in more words than one, the record named in it.
        add("Статус записи", "Актуальная запись", inForce);
        add("Статус записи", "Запись актуальна", inForce);
        add("Статус записи", "Актуальная (зарегистрирована)", inForce);
        add("Статус записи", "Действующая, зарегистрирована", inForce);
        add("Статус записи", "Запись действующая.", inForce);
        add("Статус записи", "Запись неактуальна", ended);
        add("Статус записи", "Запись погашена", ended);
        add("Статус записи", "Неактуальная запись", ended);
        add("Статус записи", "Актуальная запись погашена",
            doubt.arg("Статус записи", "Актуальная запись погашена"));
        add("Действителен", "нет", ended);
        add("Дата выбытия", "01.02.2020", ended);
        add("Дата выбытия", "-", inForce);
        add("Выбыл", "да", ended);
        add("Выбыл", "нет", inForce);
        add("Дата продажи", "01.02.2020", ended);
        // A look-alike letter in the header or in the value.
        add("Дата пpекращения права", "01.02.2020", ended);
        add("Дата пpекращения права", "-", inForce);
        add("Cтатус записи", "архивная", ended);
        add("Статус записи", "нeактуальна", ended);
        add("Статус записи", "Недействительная", ended);
        // Other words for an end or a status, and headers with brackets, a slash or invisible
        // characters in them.
        add("Действует", "нет", ended);
        add("Действует", "да", inForce);
        add("Право действует?", "нет", ended);
        add("Архив", "да", ended);
        add("Архивная запись", "да", ended);
        add("Текущая запись", "нет", ended);
        add("Удалено", "да", ended);
        add("Дата закрытия записи", "01.02.2020", ended);
        add("Дата отчуждения", "01.02.2020", ended);
        // The passing of the right is how this owner came by it, unless it passed to another.
        add("Дата перехода права к другому лицу", "01.02.2020", ended);
        add("Дата прекр. права", "01.02.2020", ended);
        add("Дата пре\u00ADкращения права", "01.02.2020", ended);
        add("Дата пре\u200Bкращения права", "01.02.2020", ended);
        add("CTATYC", "погашена", ended);
        add("Статус записи (ЕГРН)", "архивная", ended);
        add("Статус/актуальность", "архивная", ended);
        add("Актуальность (ЕГРН)", "неактуальна", ended);
        add("Дата прекращения права (при наличии)", "-", inForce);
        add("Дата прекращения/погашения", "-", inForce);
        // What the reader does not know leaves the right's end in doubt.
        add("Статус записи", "на регистрации", doubt.arg("Статус записи", "на регистрации"));
        add("Статус записи", "X", doubt.arg("Статус записи", "X"));
        add("Статус записи", "да", doubt.arg("Статус записи", "да"));
        add("Статус записи", "нет", doubt.arg("Статус записи", "нет"));
        add("Состояние записи", "да", doubt.arg("Состояние записи", "да"));
        add("Дата прекращения права", "см. примечание",
            doubt.arg("Дата прекращения права", "см. примечание"));
        add("Актуальность записи", "частично", doubt.arg("Актуальность записи", "частично"));
        add("Снято с учёта", "по заявлению", doubt.arg("Снято с учёта", "по заявлению"));
        add("Статус записи (ЕГРН)", "Временная", doubt.arg("Статус записи (ЕГРН)", "Временная"));
        add("Срок действия права", "до 01.02.2099",
            doubt.arg("Срок действия права", "до 01.02.2099"));
        add("Срок действия права", "до 01.02.2020", ended);
        add("Действует до", "01.02.2020", ended);
        // Headers that name the object, the premises, a document, an encumbrance, the data or
        // the start of the right: what they say is no end of the right.
        add("Статус объекта", "Учтенный", notRead);
        add("Статус объекта", "Ранее учтенный", notRead);
        add("Статус объекта недвижимости", "Архивный", notRead);
        add("Состояние помещения", "Удовлетворительное", notRead);
        add("Состояние объекта", "снят с учета", notRead);
        add("Действует с", "01.02.2015", notRead);
        add("Актуально на", "01.02.2024", notRead);
        add("Дата начала действия права", "01.02.2015", notRead);
        add("Дата актуальности сведений", "01.02.2024", notRead);
        add("Дата актуальности", "01.02.2024", notRead);
        add("Закрытые сведения", "да", notRead);
        add("Закрыто", "01.02.2020", notRead);
        add("Закрытый перечень", "нет", notRead);
        // Headers of other registers that hold a word of an end or a status but name the end or
        // the state of something else.
        add("Дата снятия показаний", "25.11.2024", notRead);
        add("Срок действия доверенности", "до 01.02.2020", notRead);
        add("Дата удаления из рассылки", "01.02.2020", notRead);
        add("Выбытие жильцов", "01.02.2020", notRead);
        add("Кадастровый статус", "Временный", notRead);
        add("Актуальная площадь", "52.4", notRead);
        add("Статус собственника", "Собственник", notRead);
        add("Статус правообладателя", "Собственник", notRead);
        add("Статус лица", "Гражданин РФ", notRead);
        add("Текущий собственник", "Ли Ен Хо", notRead);
        add("Актуальный номер телефона", "+7 916 123-45-67", notRead);
        add("Действующий лицевой счёт", "1234567", notRead);
        add("Состояние расчётов", "долг", notRead);
        add("Текущие показания", "12345", notRead);
        add("Дата актуализации", "01.12.2024", notRead);
        // The right's own end, with its day written otherwise.
        add("Дата прекращения права", "1 февраля 2020 г.", ended);
        add("Дата прекращения права", "2020.02.01", ended);
        add("Отметка о прекращении права", "да", ended);
        add("Дата государственной регистрации прекращения права", "01.02.2020", ended);
        add("Дата регистрации перехода права", "01.02.2015", notRead);
        add("Дата перехода права", "01.02.2020", notRead);
        // A passing told under its own header does not say whom the right passed to.
        add("Переход права", "зарегистрирован 01.02.2015",
            doubt.arg("Переход права", "зарегистрирован 01.02.2015"));
        // A remark on the end of something else.
        add("Примечание", "Ипотека погашена", notRead);
        add("Примечание", "Задолженность погашена 01.02.2020", notRead);
        add("Примечание", "Счётчик ХВС снят с учёта 12.05.2023", notRead);
        add("Статус записи об ипотеке", "погашена", notRead);
        add("Дата погашения ипотеки", "01.02.2020", notRead);
        add("Документ, подтверждающий право собственности",
            "Соглашение о прекращении права общей совместной собственности и определении долей "
            "от 10.10.2015",
            notRead);
        add("Документы-основания",
            "Решение Энского районного суда от 01.02.2016 о прекращении права общей долевой "
            "собственности и выделе доли в натуре",
            notRead);
        add("Основание государственной регистрации",
            "Соглашение об определении долей и прекращении совместной собственности", notRead);
        add("Правоустанавливающий документ", "Договор об отчуждении от 01.02.2015", notRead);
        // The basis of the right's end is on its end: a document of it says the right ended.
        add("Основание прекращения права", "Договор купли-продажи от 01.02.2020", ended);
        add("Основание прекращения права", "-", inForce);
        // A header that speaks of the end of the right, its registration or its document, or of
        // the owner's leaving, whatever other words it holds: a day past or today ends the
        // right, a day to come leaves its end in doubt, a dash says none.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        for (const char *header :
             { "Дата гос. регистрации прекращения права", "Дата гос.регистрации прекращения права",
               "Дата рег. прекращения права", "Дата гос. рег. прекращения",
               "Номер и дата государственной регистрации прекращения права",
               "Дата и номер регистрации прекращения права", "Дата прекращения права, номер записи",
               "Дата прекращения права собственника", "Дата прекращения права у собственника",
               "Дата прекращения права собственности на помещение",
               "Дата прекращения права на квартиру",
               "Дата прекращения права собственности гражданина", "Дата выбытия собственника",
               "Собственник до", "Правообладатель по", "Дата окончания владения",
               "Дата отчуждения права собственности" }) {
            add(header, "15.05.2021", ended);
            add(header, "-", inForce);
            add(header, "15.05.2099", doubt.arg(QString::fromUtf8(header), "15.05.2099"));
            QTest::addRow("«%s»: today", header) << QString::fromUtf8(header) << today << ended;
        }
        add("Номер и дата государственной регистрации прекращения права",
            "35-35/001/2021-5 от 15.05.2021", ended);
        // The number sign for "номер", the premises or a share sold: the same end.
        for (const char *header :
             { "Дата и № гос. рег. прекращения права", "№ и дата рег. прекращения права",
               "Дата и № прекращения права", "Дата продажи квартиры", "ДАТА ПРОДАЖИ КВАРТИРЫ",
               "Дата отчуждения помещения", "Дата продажи объекта", "Дата продажи кв.",
               "Дата продажи доли", "Дата прекращения права на долю",
               "Дата прекращения права пользования, владения и распоряжения" }) {
            add(header, "15.05.2021", ended);
            add(header, "-", inForce);
            add(header, "15.05.2099", doubt.arg(QString::fromUtf8(header), "15.05.2099"));
        }
        add("№ рег. записи о прекращении права", "35-35/001/2021-5", ended);
        add("№ рег. записи о прекращении права", "-", inForce);
        add("Номер записи о прекращении права", "35-35/001/2021-5", ended);
        add("Номер записи о прекращении права", "нет", inForce);
        add("Номер записи о прекращении права", "см. примечание",
            doubt.arg("Номер записи о прекращении права", "см. примечание"));
        add("Номер записи о праве", "35-1", notRead);
        add("Дата прекращения права", "15.05.2099",
            doubt.arg("Дата прекращения права", "15.05.2099"));
        QTest::newRow("«Дата прекращения права»: today")
            << "Дата прекращения права" << today << ended;
        for (const char *header :
             { "Документ о прекращении права", "Документ, подтверждающий прекращение права",
               "Реквизиты документа о прекращении права" }) {
            add(header, "Договор купли-продажи от 15.05.2021", ended);
            add(header, "Свидетельство о праве на наследство № 35-1", ended);
            add(header, "-", inForce);
            add(header, "см. примечание", doubt.arg(QString::fromUtf8(header), "см. примечание"));
        }
        // The end of another right or thing, whatever words of the right it holds.
        for (const char *header :
             { "Дата прекращения права аренды", "Дата прекращения ипотеки",
               "Дата прекращения права хозяйственного ведения",
               "Дата прекращения права оперативного управления", "Дата окончания аренды",
               "Дата снятия счётчика с учёта", "Дата прекращения статуса объекта",
               "Дата прекращения регистрации по месту жительства",
               "Дата снятия с регистрационного учёта", "Дата окончания проживания",
               "Документ о прекращении обременения" })
            add(header, "15.05.2021", notRead);
        // Remarks and the owner's status that say the owner is a former one.
        add("Примечание", "продал квартиру 15.05.2021", ended);
        // A change of owner does not say whose holding ended: the row may be the new owner's.
        add("Примечание", "Собственник сменился 15.05.2021",
            doubt.arg("Примечание", "Собственник сменился 15.05.2021"));
        add("Комментарий", "Продала 15.05.2021", ended);
        add("Примечание", "Сменился собственник 15.05.2021",
            doubt.arg("Примечание", "Сменился собственник 15.05.2021"));
        add("Примечание", "смена собственника 15.05.2021",
            doubt.arg("Примечание", "смена собственника 15.05.2021"));
        add("Примечание", "Собственник сменил фамилию 15.05.2021", notRead);
        add("Примечание", "Сменила фамилию", notRead);
        add("Статус собственника", "бывший", ended);
        add("Статус собственника", "прежний", ended);
        add("Статус собственника", "продал 15.05.2021", ended);
        add("Статус правообладателя", "Бывший", ended);
        add("Отметка о собственнике", "предыдущий", ended);
        add("Статус", "бывший", ended);
        add("Статус", "Собственник", inForce);
        add("Статус объекта", "бывший", notRead);
        add("Статус собственника", "не собственник", ended);
        add("Статус", "Не собственник", ended);
        add("Статус собственника", "не указан", notRead);
        add("Статус собственника", "Не собственник (арендатор)", ended);
        add("Статус собственника", "не является собственником", ended);
        add("Примечание", "Бывший собственник с 15.05.2021", ended);
        add("Примечание", "переоформлено на нового собственника 15.05.2021", ended);
        add("Прим.", "Переоформлено на другое лицо 15.05.2021", ended);
        // The end of a right that is not ownership ends nothing.
        add("Примечание", "Прекращено право аренды 01.02.2020", notRead);
        add("Примечание", "Прекращено право хозяйственного ведения 01.02.2020", notRead);
        add("Примечание", "Право оперативного управления прекращено", notRead);
        for (const char *remark :
             { "Прекращено право хоз. ведения", "Прекращен договор найма",
               "Снят с регистрационного учета 01.02.2020", "Снята с рег. учёта 01.02.2020",
               "Жилец выбыл 01.02.2020", "Наниматель выбыл 01.02.2020",
               "Прекращена регистрация жильца", "Погашена запись об аресте",
               "Прекращено право пользования жилым помещением",
               "Прекращено право пользования квартирой", "ПРЕКРАЩЕНО ПРАВО ХОЗ. ВЕДЕНИЯ",
               "Погашена регистрационная запись об ипотеке" })
            add("Примечание", remark, notRead);
        // An end cut short before a document may be "прекращено, договор …".
        add("Примечание", "прекращ. договор аренды",
            notKnown(QStringLiteral("Примечание: прекращ. договор аренды")));
        // The ownership's own end beside the end of another thing, or named by its powers.
        for (const char *remark :
             { "Прекращено право владения, пользования и распоряжения",
               "Право собственности прекращено в связи с продажей, жилец выбыл",
               "продал квартиру, снят с рег. учета" })
            add("Примечание", remark, ended);
        for (const char *header : { "Дата прекращения права пользования", "Дата выбытия нанимателя",
                                    "Дата прекращения найма", "Дата продажи показаний" })
            add(header, "15.05.2021", notRead);
        // The right's own record and status, named otherwise.
        add("Закрыта запись", "да", ended);
        add("Дата закрытия права", "01.02.2020", ended);
        add("Статус", "Учтенный", inForce);
        add("Статус", "Временный", inForce);
        add("Состояние", "Удовлетворительное", inForce);
        add("Состояние", "погашена", ended);
        add("Статус права", "актуальное", inForce);
        add("Сведения о прекращении права", "01.02.2020", ended);
        // A remark whose value says the premises were sold leaves the end in doubt as the
        // right's own cell would.
        add("Комментарий", "продана", doubt.arg("Комментарий", "продана"));
        add("Примечание", "подарено 01.02.2020", doubt.arg("Примечание", "подарено 01.02.2020"));
        // A remark's end or term alone ends the right in the words of the right or its record;
        // in others it does not say whose it is, nor does an end column's day beside words of
        // another matter.
        for (const char *remark : { "прекращено 15.05.2021", "погашена", "Архивная" })
            add("Примечание", remark, ended);
        for (const char *remark :
             { "снят 15.05.2021", "исключён", "до 01.02.2020", "прекр. 15.05.2021" })
            add("Примечание", remark, doubt.arg("Примечание", QString::fromUtf8(remark)));
        add("Дата прекращения права", "льгота до 01.02.2020",
            doubt.arg("Дата прекращения права", "льгота до 01.02.2020"));
        // A bare status ends the right in the words of the right or its record, not in those of a
        // person or thing it does not name.
        for (const char *status : { "Закрыт", "выбыл 01.02.2020", "Квартира продана" })
            add("Статус", status, doubt.arg("Статус", QString::fromUtf8(status)));
    }

    // A column on the right's end or its record's status is read as part of the right, its
    // header as the sheet shows it: an end or a status that is not known refuses the row,
    // which is never counted while its right may have ended.
    void endsAndStatuses()
    {
        QFETCH(QString, header);
        QFETCH(QString, value);
        QFETCH(QString, listed);
        QStringList headers = extractHeader().mid(0, 10);
        headers << QString() << header;
        QStringList row = owner("35:1", "1", "45", "Иванов", "", "", "Собственность, № 35-1");
        row << QString() << value;
        readExtract(workbook("ends.xlsx", { headers, row }, false, true));
        QStringList shown = row.mid(0, 10);
        shown[9] += QLatin1Char('\n') + header + QStringLiteral(": ") + value;
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        // A column that is not the right's is named as one not read.
        const QStringList expected = listed == QLatin1String("ended")
            ? QStringList { endedLine(1, shown) }
            : listed == QLatin1String("in force") ? QStringList { ownerLine(1, 1, shown, whole) }
            : listed == QLatin1String("not read")
            ? QStringList { ownerLine(1, 1, row.mid(0, 10), whole),
                            QStringLiteral("Не прочитан столбец: L «%1»").arg(header) }
            : QStringList { ownerLine(0, 1, shown, listed) };
        QCOMPARE(m_reader->listing(), expected);
    }

    void remarksOnOtherMatters_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("sold"); // another owner's cell in the column, empty for none
        for (const char *header : { "Примечание", "Статус собственника", "Статус" }) {
            for (const char *remark :
                 { "льгота до 01.02.2020", "член ТСЖ с 2010 по 2019", "исключён из членов ТСЖ",
                   "закрыт лицевой счёт", "прекращена подача газа", "погашен долг",
                   "снят с регистрации", "прекращён договор с УК", "Исключен из членов ТСЖ 2019",
                   "бывший член ТСЖ", "Снята с рег. учёта 01.02.2020",
                   "Пенсионер, льгота до 01.02.2020", "Собственник, член ТСЖ с 2010 по 2019",
                   "льгота до\n01.02.2020", "прекращено право на льготу 01.02.2020",
                   "прекращено членство в ТСЖ 01.02.2020", "Прекращена подача газа в квартиру",
                   "Член ТСЖ\nс 2010 по 2019" }) {
                for (const char *sold : { "", "продал 15.05.2021", "бывший" })
                    QTest::addRow("«%s»: «%s», beside «%s»", header, remark, sold)
                        << QString::fromUtf8(header) << QString::fromUtf8(remark)
                        << QString::fromUtf8(sold);
            }
        }
    }

    // A remark or a status about another matter ends no right, whatever day it names and
    // whatever the same column says of another owner who sold.
    void remarksOnOtherMatters()
    {
        QFETCH(QString, header);
        QFETCH(QString, remark);
        QFETCH(QString, sold);
        const Rows rows = readTwoOwners(header, remark, sold);
        const QStringList &current = rows.at(0);
        const QStringList &former = rows.at(1);
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        // A status named so is the right's own column; a remark's column is read with the right
        // only where a cell of it speaks of the right.
        const bool read = !sold.isEmpty() || header == QStringLiteral("Статус");
        QStringList expected;
        if (read) {
            expected << ownerLine(1, 1, withRemark(current, header), whole);
            expected << (sold.isEmpty() ? ownerLine(2, 2, withRemark(former, header), whole)
                                        : endedLine(2, withRemark(former, header)));
        } else {
            expected << ownerLine(1, 1, current.mid(0, 10), whole)
                     << ownerLine(2, 2, former.mid(0, 10), whole)
                     << QStringLiteral("Не прочитан столбец: L «%1»").arg(header);
        }
        QCOMPARE(m_reader->listing(), expected);
    }

    void endsBesideRemarksOnOtherMatters_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("remark"); // the current owner's cell in the same column
        const auto add = [](const char *header, const char *end, const char *remark) {
            QTest::addRow("«%s»: «%s», beside «%s»", header, end, remark)
                << QString::fromUtf8(header) << QString::fromUtf8(end) << QString::fromUtf8(remark);
        };
        // A sale by the owner, the owner marked former or changed, the right or its record ended.
        add("Примечание", "продал 15.05.2021", "льгота до 01.02.2020");
        add("Примечание", "Продала 15.05.2021", "исключён из членов ТСЖ");
        add("Примечание", "продал квартиру 15.05.2021", "член ТСЖ с 2010 по 2019");
        add("Примечание", "бывший", "закрыт лицевой счёт");
        add("Примечание", "Бывший собственник с 15.05.2021", "прекращена подача газа");
        add("Примечание", "Собственник продал квартиру 15.05.2021", "погашен долг");
        add("Примечание", "Право собственности прекращено 15.05.2021", "снят с регистрации");
        add("Примечание", "Запись о праве погашена 15.05.2021", "прекращён договор с УК");
        add("Примечание", "Погашена регистрационная запись о праве", "льгота до 01.02.2020");
        add("Примечание", "Собственник до 15.05.2021", "член ТСЖ с 2010 по 2019");
        add("Примечание", "продал квартиру, снят с рег. учета", "погашен долг");
        add("Примечание", "льгота до 01.02.2020, продал 15.05.2021",
            "Пенсионер, льгота до 01.02.2020");
        add("Статус собственника", "бывший", "льгота до 01.02.2020");
        add("Статус собственника", "продал 15.05.2021", "член ТСЖ с 2010 по 2019");
        add("Статус собственника", "не собственник", "исключён из членов ТСЖ");
        add("Статус", "бывший", "прекращён договор с УК");
        add("Статус", "продал 15.05.2021", "закрыт лицевой счёт");
        add("Статус", "погашена", "погашен долг");
        add("Статус", "Архив", "Пенсионер, льгота до 01.02.2020");
        // A numbered record of the end and a real end column.
        add("№ рег. записи о прекращении права", "35-35/001/2021-5", "-");
        add("Дата прекращения права", "15.05.2021", "-");
        add("Дата прекращения права", "прекр. 15.05.2021", "");
        add("Дата прекращения права", "прекращено 15.05.2021", "нет");
        add("Дата гос. рег. прекращения права", "15.05.2021", "");
        // The reason of an end is no other matter whose end it is.
        add("Примечание", "прекращено 15.05.2021 в связи со смертью", "льгота до 01.02.2020");
        add("Примечание", "погашено 15.05.2021 на основании заявления", "погашен долг");
        // How the right ended is no other matter either.
        add("Примечание", "прекращено решением суда 15.05.2021",
            "прекращено право на льготу 01.02.2020");
        add("Состояние права", "ПРОДАЛ КВАРТИРУ", "актуальна");
        // The owner marked former under a label of his own.
        add("Примечание", "Собственник: бывший", "член ТСЖ с 2010 по 2019");
    }

    // What speaks of the right or its owner still ends the right beside remarks about other
    // matters in the same column, which leave their owner counted.
    void endsBesideRemarksOnOtherMatters()
    {
        QFETCH(QString, header);
        QFETCH(QString, end);
        QFETCH(QString, remark);
        const Rows rows = readTwoOwners(header, end, remark);
        const QStringList &former = rows.at(0);
        const QStringList &current = rows.at(1);
        QCOMPARE(m_reader->listing(),
                 QStringList({ endedLine(1, withRemark(former, header)),
                               ownerLine(1, 2, withRemark(current, header),
                                         "1/1 (1.0000000000000000000)") }));
    }

    void remarksInTheRightsCell_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("ended");
        const auto add = [](const char *remark, bool ended) {
            QTest::addRow("«%s» after a comma", remark)
                << QStringLiteral(", ") + QString::fromUtf8(remark) << ended;
            QTest::addRow("«%s» on a line of its own", remark)
                << QStringLiteral("\n") + QString::fromUtf8(remark) << ended;
        };
        // Another matter's term or end, whatever day it names.
        add("льгота до 01.02.2020", false);
        add("Пенсионер, льгота до 01.02.2020", false);
        add("член ТСЖ с 2010 по 2019", false);
        add("доверенность до 01.02.2020", false);
        // The right's own end, its reason said or not.
        add("прекращено 15.05.2021", true);
        add("прекр. 15.05.2021", true);
        add("прекр. решением суда 15.05.2021", true);
        add("продал 15.05.2021", true);
        add("бывший", true);
        add("прекращено 15.05.2021 в связи со смертью", true);
        add("погашено 15.05.2021 на основании заявления", true);
        add("дата окончания 01.02.2020", true);
        // The owner's own term beside another matter's or his name after a bracket or a dash.
        add("бывший собственник (член ТСЖ по 2019)", true);
        add("Собственник - Иванов И.И. до 15.05.2021", true);
        add("Собственник (Иванов) до 15.05.2021", true);
        add("бывший собственник [член ТСЖ по 2019]", true);
        add("Собственник / Иванов И.И. по 15.05.2021", true);
        add("собственник до 15.05.2021 (член ТСЖ до 2019)", true);
    }

    // A remark written in the right's own cell ends it as one in a column beside it would.
    void remarksInTheRightsCell()
    {
        QFETCH(QString, remark);
        QFETCH(bool, ended);
        const QStringList row
            = owner("35:1", "1", "45", "Иванов", "", "", "Собственность, № 35-1" + remark);
        readExtract(workbook("cell.xlsx", { extractHeader().mid(0, 10), row }));
        QCOMPARE(m_reader->listing(),
                 QStringList(ended ? endedLine(1, row)
                                   : ownerLine(1, 1, row, "1/1 (1.0000000000000000000)")));
    }

    void remarksOnEveryPath_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("listed"); // "ended", "in force" or "doubt"
        const QString ended = QStringLiteral("ended");
        const QString inForce = QStringLiteral("in force");
        const QString doubt = QStringLiteral("doubt");
        // The paths the same words are read by: the right's own cell after a comma, a semicolon,
        // on a line of its own and under a label, a column of remarks, a bare status, the day of
        // the end and the right's state.
        const QStringList inTheCell { ", ", "; ", "\n", "\nПримечание: " };
        const QStringList remarks { "Примечание", "Статус" };
        // Where a text reads alike as a remark and as the right's own words, and as the value of
        // a column on the end and on the right's state.
        const auto add = [&](const char *text, const QString &asRemark, const QString &underEnd,
                             const QString &underState) {
            const auto row = [&](const char *right, const QString &path, const QString &listed) {
                QTest::addRow("«%s» %s «%s»", right, qPrintable(QString(path).replace('\n', "\\n")),
                              text)
                    << QString::fromUtf8(right) << path << QString::fromUtf8(text) << listed;
            };
            // The right's own words may hold a share.
            for (const char *right :
                 { "Собственность, № 35-1", "Общая долевая собственность, 1/3, № 35-1" }) {
                for (const QString &path : inTheCell)
                    row(right, path, asRemark);
            }
            const char *sole = "Собственность, № 35-1";
            for (const QString &path : remarks)
                row(sole, path, asRemark);
            row(sole, QStringLiteral("Дата прекращения права"), underEnd);
            row(sole, QStringLiteral("Состояние права"), underState);
        };
        // Another matter's end, its participle agreeing with a noun that follows it, not with the
        // right; a right of another kind; an encumbrance's own end.
        for (const char *other :
             { "прекращена подача газа", "прекращено право на льготу 01.02.2020",
               "погашен долг 01.03.2019", "закрыт лицевой счёт", "исключён из членов ТСЖ",
               "прекращён договор с УК", "прекращено членство в ТСЖ 01.02.2020",
               "Прекращена подача газа в квартиру", "Подача газа прекращена",
               "погашена задолженность 01.03.2019", "прекращено обслуживание 01.02.2020",
               "прекращена регистрация по месту жительства", "исключена из реестра членов ТСЖ",
               "погашены долги", "прекращены выплаты 01.02.2020", "право на субсидию прекращено",
               "прекращено право пользования 01.02.2020", "прекращение ипотеки 01.02.2020",
               "ипотека погашена" })
            add(other, inForce, doubt, doubt);
        // The same cut short, a person taken off another register or leaving it, a term on a line
        // of its own or under the matter's label.
        for (const char *other :
             { "прекр. подача газа", "прекр. членство в ТСЖ", "погаш. задолж. 01.03.2019",
               "погаш.долг", "погашена задолж. по взносам", "снят с учета в ТСЖ 01.02.2020",
               "Выбыла из членов ТСЖ 2019", "Член ТСЖ\nс 2010 по 2019", "Льготы: до 01.02.2020",
               "ТСЖ: с 2010 по 2019" })
            add(other, inForce, doubt, doubt);
        // The right's or its record's own end, in words that agree with it or name it.
        for (const char *end :
             { "прекращено 15.05.2021", "погашена 15.05.2021", "прекращено", "погашено", "архивная",
               "прекращено право собственности", "прекращено право на долю",
               "прекращено решением суда 15.05.2021", "погашено досрочно",
               "погашено Управлением Росреестра 15.05.2021",
               "Прекращено право собственности 15.05.2021 решением суда",
               "прекращено право на квартиру", "прекращена государственная регистрация права",
               "Прекращено. Подача газа", "отчуждена 15.05.2021" })
            add(end, ended, ended, ended);
        // Words of the right, its record or its owner.
        for (const char *end : { "право прекращено", "Бывший собственник", "ПРОДАЛ КВАРТИРУ",
                                 "запись о праве погашена" })
            add(end, ended, ended, ended);
        // The same cut short, the owner said to be none, the kind named again to say it ended.
        for (const char *end :
             { "бывший собств.", "собств. прекращена 15.05.2021", "не собственник с 15.05.2021",
               "Не является собственником", "Собственником не является с 2021 г.",
               "Собственность прекращена", "собственность прекращена 15.05.2021" })
            add(end, ended, ended, ended);
        // The owner gone or the right passing, not said to have ended.
        for (const char *left :
             { "умер", "наследство", "ликвидирован", "переход права", "отчуждение доли" })
            add(left, doubt, doubt, doubt);
        // A sale's day is the day of the end under a column on it.
        add("продажа 15.05.2021", doubt, ended, doubt);
        // An end of what may be the right's or another matter's: a registration named alone, a
        // document after an end cut short, a leaving beside the place of residence.
        for (const char *unclear :
             { "Регистрация прекращена", "прекр. договор с УК", "прекр. договор купли-продажи",
               "выбыла 01.02.2020 в связи со сменой места жительства" })
            add(unclear, doubt, doubt, doubt);
        // Another matter in brackets after the end.
        for (const char *other : { "погашено 01.03.2019 (долг за ЖКУ)", "прекр. 15.05.2021 (долг)",
                                   "погашено 01.03.2019 [долг за ЖКУ]" })
            add(other, inForce, doubt, doubt);
        // Another matter under a label of its own, its end after the label or on the line below;
        // a term of another matter after the owner named for himself; a right of use for life.
        for (const char *other :
             { "льгота: прекращена 01.02.2020", "Газ: прекращено", "Долг: погаш.",
               "Льгота:\nпрекращена 01.02.2020", "собственник (член ТСЖ до 2019)",
               "Собственник - член ТСЖ с 2010 по 2019",
               "собственник с 2015 г. (член ТСЖ по 2019 г.)",
               "Собственник (председатель совета МКД по 01.02.2020)",
               "собственник [член ТСЖ до 2019]", "собственник / член ТСЖ до 2019",
               "СОБСТВЕННИК (ЧЛЕН ТСЖ ДО 2019)", "Членство в ТСЖ: прекращено 01.02.2020",
               "ТСЖ: выбыл", "Долг:\nпогашен 01.03.2019",
               "прекращено право пожизненного пользования 01.02.2020",
               "Собственник (льгота прекращена 01.02.2020)", "Собственник (снят с учета в ТСЖ)",
               "Собственник (погашен долг)" })
            add(other, inForce, doubt, doubt);
        // The right's own end beside another matter's in brackets, or in brackets itself.
        for (const char *end :
             { "Право прекращено (льгота до 01.02.2020)", "Собственник (прекращено 15.05.2021)" })
            add(end, ended, ended, ended);
        // A record in force.
        for (const char *current : { "актуальна", "действует" })
            add(current, inForce, doubt, inForce);
    }

    // The same words say the same of the right on every path it is read by: another matter's
    // end ends nothing, the right's own end or its owner's leaving ends it, and what does not
    // say whether it ended leaves the end in doubt.
    void remarksOnEveryPath()
    {
        QFETCH(QString, right);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, listed);
        QStringList headers = extractHeader().mid(0, 10);
        QStringList row = owner("35:1", "1", "45", "Иванов", "", "", right);
        // A path is what the text follows in the right's cell, or the header of its column.
        if (QStringLiteral(",;\n").contains(path.at(0))) {
            row[9] += path + text;
        } else {
            headers << QString() << path;
            row << QString() << text;
        }
        readExtract(workbook("paths.xlsx", { headers, row }, false, true));
        const QString said = saidOfFirstRow(text);
        QCOMPARE(said, listed);
    }

    void rightsInForceAsWritten_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("listed");
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        const QString half = QStringLiteral("1/2 (0.5000000000000000000)");
        const QString sole = QStringLiteral("Собственность, № 35-35/001/2015-1 от 01.02.2015");
        // A label before the kind.
        QTest::newRow("«Вид права:»") << "Вид права: Собственность"
                                      << ""
                                      << "" << whole;
        QTest::newRow("«Вид права:» above the kind") << "Вид права:\n" + sole << ""
                                                     << "" << whole;
        // An end whose colon names the matter after it, under a remark's label.
        QTest::newRow("«Погашено: долг» as a remark") << sole + "\nПримечание: Погашено: долг"
                                                      << ""
                                                      << "" << whole;
        QTest::newRow("«Вид права:», a shared right")
            << "Вид права: Общая долевая собственность, доля в праве 1/2"
            << ""
            << "" << half;
        QTest::newRow("«Вид, номер и дата государственной регистрации права:»")
            << "Вид, номер и дата государственной регистрации права: " + sole << ""
            << "" << whole;
        // An entry's number without a point after it.
        QTest::newRow("«1.1 »") << "1.1 Собственность"
                                << ""
                                << "" << whole;
        QTest::newRow("«2 »") << "2 Собственность, № 35-1"
                              << ""
                              << "" << whole;
        QTest::newRow("«1) »") << "1) Общая долевая собственность, доля 1/2"
                               << ""
                               << "" << half;
        // An encumbrance written before the right it encumbers.
        QTest::newRow("a mortgage, then the right")
            << "Ипотека в силу закона, № 35-35/001/2015-2 от 01.02.2015\n" + sole << ""
            << "" << whole;
        QTest::newRow("a mortgage, then a shared right")
            << "Ипотека в силу закона\nОбщая долевая собственность, доля в праве 1/2"
            << ""
            << "" << half;
        QTest::newRow("a numbered mortgage, then the right")
            << "1. Ипотека в силу закона\n2. " + sole << ""
            << "" << whole;
        // A dash where the label's colon stands, an entry's number without a blank after it, a
        // Roman one.
        for (const char *label : { "Вид права - ", "Вид права — ", "Вид права – ", "Вид права —\n",
                                   "1.1.", "2)", "I. ", "IV) " })
            QTest::addRow("«%s»", qPrintable(QString::fromUtf8(label).replace('\n', "⏎")))
                << QString::fromUtf8(label) + sole << ""
                << "" << whole;
        QTest::newRow("«II.», a shared right") << "II. Общая долевая собственность, доля 1/2"
                                               << ""
                                               << "" << half;
        QTest::newRow("Roman numbered entries on one line")
            << "I. Ипотека в силу закона II. Собственность, № 1"
            << ""
            << "" << whole;
        // Encumbrances named otherwise, and one joined to the right by a comma.
        for (const char *encumbrance :
             { "Запрещение регистрации\n", "Запрещение сделок с имуществом\n",
               "Ипотека в силу закона, № 35-2 от 01.02.2015, ", "Арест, " })
            QTest::addRow("«%s» before the right",
                          qPrintable(QString::fromUtf8(encumbrance).replace('\n', "⏎")))
                << QString::fromUtf8(encumbrance) + sole << ""
                << "" << whole;
        QTest::newRow("a mortgage, then a shared right, joined by a comma")
            << "Ипотека в силу закона, Общая долевая собственность, доля в праве 1/2"
            << ""
            << "" << half;
        // The share in the right's text, or before the kind.
        for (const char *right :
             { "Общая долевая собственность (1/2)", "Общая долевая собственность 1/2",
               "Общая долевая собственность - 1/2",
               "1/2 доля в праве общей долевой собственности" })
            QTest::addRow("«%s»", right) << QString::fromUtf8(right) << ""
                                         << "" << half;
        QTest::newRow("a share with a fraction slash")
            << "Общая долевая собственность" << QStringLiteral("1\u20442") << "" << half;
        // Entries on one line, and the marks an entry may begin with.
        QTest::newRow("a mortgage, then the right, on one line")
            << "Ипотека в силу закона; Собственность, № 1"
            << ""
            << "" << whole;
        QTest::newRow("numbered entries on one line")
            << "1. Ипотека в силу закона 2. Собственность, № 1"
            << ""
            << "" << whole;
        for (const char *mark : { "- ", "• ", "а) ", "п. 1 ", "№ 1 " })
            QTest::addRow("«%sСобственность»", mark) << QString::fromUtf8(mark) + "Собственность"
                                                     << ""
                                                     << "" << whole;
        // Dashes in the share's cells give no share.
        for (const char *dash : { "-", "—", "–" }) {
            QTest::addRow("a sole right, «%s» in both share cells", dash)
                << sole << QString::fromUtf8(dash) << QString::fromUtf8(dash) << whole;
            QTest::addRow("a sole right, «%s» in the share cell", dash)
                << sole << QString::fromUtf8(dash) << "" << whole;
            QTest::addRow("a joint right, «%s» in both share cells", dash)
                << "Общая совместная собственность, № 35-3" << QString::fromUtf8(dash)
                << QString::fromUtf8(dash) << "совместная собственность";
        }
        // How the owner came by the right ends nothing.
        QTest::newRow("passed to the owner by inheritance")
            << "Собственность. Право перешло к собственнику по наследству"
            << ""
            << "" << whole;
        QTest::newRow("passed to the holder")
            << sole + ", право перешло к правообладателю на основании договора"
            << ""
            << "" << whole;
        for (const char *passed :
             { "; право перешло к ней в порядке наследования",
               " (право перешло к нему по договору дарения от 01.02.2015)",
               "\nПраво перешло к ним по договору мены", ", право к нему перешло 01.02.2015",
               " (приобретено у прежнего собственника)",
               ", получено от бывшего правообладателя по договору" })
            QTest::addRow("passed to the owner: %s",
                          qPrintable(QString::fromUtf8(passed).simplified()))
                << sole + QString::fromUtf8(passed) << ""
                << "" << whole;
        // Ownership in the words registers and management companies write it in.
        for (const char *kind :
             { "Единоличная собственность", "Личная собственность",
               "Единоличная собственность, № 35-1", "Право единоличной собственности",
               "Право личной собственности, № 35-1", "1. Единоличная собственность",
               "Ипотека в силу закона; Личная собственность" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << ""
                                        << "" << whole;
        for (const char *kind :
             { "Общая совместная собственность супругов", "Совместная собственность супругов",
               "Общая совместная собственность супругов, № 35-3 от 01.02.2015",
               "Право общей совместной собственности супругов" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << ""
                                        << ""
                                        << "совместная собственность";
        for (const char *kind : { "Собственность единоличная", "Собственность частная, № 35-1",
                                  "Собственность физического лица" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << ""
                                        << "" << whole;
        QTest::newRow("«Общая долевая собственность граждан»")
            << "Общая долевая собственность граждан, доля в праве 1/2"
            << ""
            << "" << half;
        // A common kind written as one word or without the word of ownership, a share in the
        // right alone, whose ownership it is in short.
        for (const char *kind : { "Общедолевая собственность", "Общая долевая", "Долевая",
                                  "Общедолевая", "общая долевая, № 35-2" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << "1"
                                        << "2" << half;
        for (const char *kind : { "Доля в праве 1/2", "1/2 доли", "Доля 1/2", "Доля в праве: 1/2",
                                  "Общая долевая, доля в праве 1/2" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << ""
                                        << "" << half;
        for (const char *kind : { "Общая совместная", "Совместная", "Общесовместная собственность",
                                  "общая совместная, № 35-3" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << ""
                                        << ""
                                        << "совместная собственность";
        for (const char *kind :
             { "Собственность РФ", "Собственность субъекта РФ", "Собственность РФ, № 35-1" })
            QTest::addRow("«%s»", kind) << QString::fromUtf8(kind) << ""
                                        << "" << whole;
        // Entries numbered in Roman numbers of four letters and more.
        for (const char *right :
             { "VIII. Собственность, № 35-1", "XVIII. Собственность", "XXIII) Собственность",
               "VII. Ипотека в силу закона VIII. Собственность, № 1",
               "XVII. Ипотека в силу закона\nXVIII. Собственность, № 1",
               "XVIII. Ипотека в силу закона XXIII. Собственность",
               // Of six letters and more, up to a hundred, a ten typed as the Cyrillic letter.
               "XXVIII. Собственность", "XXXIII. Собственность", "XXXVIII. Собственность, № 35-1",
               "LII. Собственность", "LXXXVIII) Собственность", "XCIX. Собственность",
               "C. Собственность", "ХIV. Собственность", "ХХVIII. Собственность",
               "XLVII. Ипотека в силу закона XLVIII. Собственность, № 1" })
            QTest::addRow("«%s»", qPrintable(QString::fromUtf8(right).replace('\n', "⏎")))
                << QString::fromUtf8(right) << ""
                << "" << whole;
        QTest::newRow("«VIII.», a shared right") << "VIII. Общая долевая собственность, доля 1/2"
                                                 << ""
                                                 << "" << half;
        // A title with words before its kind, and the end of an encumbrance, a debt or a meter,
        // end nothing of the right.
        for (const char *said :
             { "; Брачный договор о прекращении режима совместной собственности от 01.02.2015",
               "\nНотариально удостоверенное соглашение о прекращении права общей совместной "
               "собственности от 01.02.2015",
               "; Дополнительное соглашение о прекращении права общей долевой собственности",
               "\nЗаочное решение Энского районного суда о прекращении права общей долевой "
               "собственности от 01.02.2016",
               ", запись об ипотеке погашена 01.02.2021", "\nИпотека погашена 01.02.2021",
               ", задолженность погашена", "\nСчётчик ХВС снят с учёта 12.05.2023",
               ", прекращено право аренды" })
            QTest::addRow("ends nothing: %s", qPrintable(QString::fromUtf8(said).simplified()))
                << sole + QString::fromUtf8(said) << ""
                << "" << whole;
        // The title of the document a right rests on ends nothing of it, nor names its share.
        const QString agreement = QStringLiteral(
            "Соглашение о прекращении права общей совместной собственности и определении долей "
            "от 10.10.2015");
        const QString partition = QStringLiteral(
            "Решение Энского районного суда Энской области от 01.02.2016 по делу № 2-15/2016 о "
            "прекращении права общей долевой собственности и выделе доли в натуре");
        const QString shared
            = QStringLiteral("Общая долевая собственность, № 35-2, доля в праве 1/2");
        for (const QString &title : { agreement, partition }) {
            for (const QString &before :
                 { QStringLiteral("\n"), QStringLiteral("\nОснование: "), QStringLiteral(", "),
                   QStringLiteral("; "), QStringLiteral("\nДокументы-основания: "),
                   QStringLiteral(", на основании "), QStringLiteral(". "),
                   QStringLiteral("\nОснование государственной регистрации: ") }) {
                QTest::addRow("a sole right, «%s» before %s",
                              qPrintable(QString(before).replace('\n', "⏎")),
                              qPrintable(title.left(20)))
                    << sole + before + title << ""
                    << "" << whole;
                QTest::addRow("a shared right, «%s» before %s",
                              qPrintable(QString(before).replace('\n', "⏎")),
                              qPrintable(title.left(20)))
                    << shared + before + title << ""
                    << "" << half;
            }
        }
        // The passing of the right to its owner, and the object's status, in the right's cell.
        for (const char *line :
             { "Дата регистрации перехода права: 01.02.2015",
               "Дата государственной регистрации перехода права собственности: 01.02.2015",
               "Статус объекта: Ранее учтенный", "Состояние объекта: снят с учета" })
            QTest::addRow("«%s»", line) << sole + "\n" + QString::fromUtf8(line) << ""
                                        << "" << whole;
        QTest::newRow("a document's title after the record, without a sign")
            << sole + " " + agreement << ""
            << "" << whole;
        QTest::newRow("a document's title right after the kind")
            << "Общая долевая собственность " + partition << "1"
            << "2" << half;
        QTest::newRow("a shared right, its share in the cells, a basis naming shares")
            << "Общая долевая собственность\nОснование: Соглашение об определении долей от "
               "10.10.2015"
            << "1"
            << "2" << half;
        // Plain ownership with its start, basis or registration after it.
        for (const char *right :
             { "Собственность с 12.03.2018", "Собственность с 2018 г.",
               "Собственность от 12.03.2018",
               "Собственность на основании договора купли-продажи … от 01.02.2015",
               "Собственность по наследству", "Право собственности зарегистрировано",
               "Собственность зарегистрирована 12.03.2018", "Собств.", "Собств", "Индивидуальная",
               "Частная", "Единоличная собственность с 12.03.2018",
               "Собственность согласно договору дарения", "Собственность со 2 марта 2018 г." })
            QTest::addRow("«%s»", right) << QString::fromUtf8(right) << ""
                                         << "" << whole;
        QTest::newRow("«Общая долевая собственность с 12.03.2018, доля в праве 1/2»")
            << "Общая долевая собственность с 12.03.2018, доля в праве 1/2"
            << ""
            << "" << half;
        QTest::newRow("«Общая долевая собственность от 12.03.2018», its share in the cells")
            << "Общая долевая собственность от 12.03.2018"
            << "1"
            << "2" << half;
        for (const char *right : { "Общая совместная собственность с 12.03.2018",
                                   "Совместная собственность супругов с 2018 г." })
            QTest::addRow("«%s»", right) << QString::fromUtf8(right) << ""
                                         << ""
                                         << "совместная собственность";
        QTest::newRow("a sole right by a contract ending a joint one")
            << "Собственность, № 35-1 по договору о прекращении совместной собственности"
            << ""
            << "" << whole;
    }

    // Rights in force written in the ways registers write them are read as the rights they
    // name, with their shares.
    void rightsInForceAsWritten()
    {
        QFETCH(QString, right);
        QFETCH(QString, share);
        QFETCH(QString, denominator);
        QFETCH(QString, listed);
        const QStringList row = owner("35:1", "1", "30", "Иванов", share, denominator, right);
        readExtract(workbook("inforce.xlsx", { extractHeader(), row }, false, true));
        QCOMPARE(m_reader->listing(), QStringList(ownerLine(1, 1, row, listed)));
    }

    void rightsThatMayHaveEnded_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("listed"); // "ended", or the reason not read
        const QString sole = QStringLiteral("Собственность, № 35-1");
        QTest::newRow("a status not known")
            << sole + "\nСтатус записи: на регистрации"
            << "не известно, действует ли право: «Статус записи: на регистрации»";
        QTest::newRow("a status void") << sole + "\nСтатус записи: недействительная"
                                       << "ended";
        QTest::newRow("not actual") << sole + "\nАктуальность записи: неактуальна"
                                    << "ended";
        QTest::newRow("the right lost") << sole + "\nДата утраты права: 01.02.2020"
                                        << "ended";
        QTest::newRow("lost, in words") << sole + ", право утрачено 01.02.2020"
                                        << "ended";
        QTest::newRow("taken off the register") << sole + "\nСнято с учёта 01.02.2020"
                                                << "ended";
        QTest::newRow("passed to another") << sole + "\nПраво перешло к Петрову П.П."
                                           << "ended";
        QTest::newRow("passed to another, a name like a pronoun")
            << sole + "\nПраво перешло к Нечаеву П.П."
            << "ended";
        QTest::newRow("ended, and its mortgage too")
            << sole + ", право прекращено 01.02.2020; ипотека погашена"
            << "ended";
        QTest::newRow("ended by a court's decision")
            << sole + ", прекращено 01.02.2020 Заочным решением суда"
            << "ended";
        QTest::newRow("passed to the heirs") << sole + ", право перешло к наследникам"
                                             << "ended";
        QTest::newRow("left, labelled") << sole + "\nДата выбытия: 01.02.2020"
                                        << "ended";
        // Who left is not said: a resident may leave as well.
        QTest::newRow("left, in words")
            << sole + ", выбыл 01.02.2020" << notKnown(sole + ", выбыл 01.02.2020");
        QTest::newRow("not actual, in the short form") << sole + "\nАктуален: нет"
                                                       << "ended";
        QTest::newRow("a mortgage, then an ended right")
            << "Ипотека в силу закона\n" + sole + ", прекращено 01.02.2020"
            << "ended";
        QTest::newRow("sold") << sole + ", продано 01.02.2020"
                              << "не известно, действует ли право: «" + sole
                + ", продано 01.02.2020»";
        // A right with an end date, or its owner marked as a former one.
        for (const char *end :
             { " (до 15.05.2021)", " до 15.05.2021", ", бывший собственник",
               " (бывший собственник)", "\nБывший правообладатель", ", прежний собственник",
               " (бывш. собственник)", ", с 01.02.2010 по 15.05.2021",
               "\nСрок действия права: до 15.05.2021",
               // An end date in words, a year alone, an end named without a colon, an archived
               // record in words.
               " (до 3 марта 2020 г.)", " (до марта 2020 г.)", " (по 15 мая 2021 года)",
               " (дата окончания 01.02.2020)", " (дата прекращения права 01.02.2020)",
               " (с 2005 г. по 2019 г.)", " (до 2020 г.)", ", архивная запись",
               "\nЗапись архивная" })
            QTest::addRow("ended: %s", qPrintable(QString::fromUtf8(end).simplified()))
                << sole + QString::fromUtf8(end) << "ended";
        for (const char *end : { " (до 2099 г.)", " (до марта 2099 г.)" })
            QTest::addRow("an end to come: %s", qPrintable(QString::fromUtf8(end).simplified()))
                << sole + QString::fromUtf8(end)
                << "не известно, действует ли право: «" + sole + QString::fromUtf8(end) + "»";
        // A term whose day cannot be placed.
        for (const char *end :
             { " (до 31.02.2021)", " (до 15.05)", " по 15 мая", " до 32.01.2021" })
            QTest::addRow("a term not placed: %s", qPrintable(QString::fromUtf8(end).simplified()))
                << sole + QString::fromUtf8(end)
                << "не известно, действует ли право: «" + sole + QString::fromUtf8(end) + "»";
        QTest::newRow("a year of something else") << sole + " (дом до 1917 г. постройки)"
                                                  << "not ended";
        QTest::newRow("an archived record denied") << sole + ", не архивная запись"
                                                   << "not ended";
        QTest::newRow("an end date to come")
            << sole + " (до 15.05.2099)"
            << "не известно, действует ли право: «" + sole + " (до 15.05.2099)»";
        // The former owner named is whom the right passed from.
        QTest::newRow("the former owner named") << sole + ", бывший собственник Петров П.П."
                                                << "not ended";
        QTest::newRow("the basis of the right's end")
            << sole + "\nОснование прекращения права: Договор купли-продажи от 01.02.2020"
            << "ended";
        // Marks that the record is no longer in force.
        for (const char *mark : { " (архив)",
                                  " (архивная)",
                                  ", архив",
                                  " [архив]",
                                  " (неактуальная запись)",
                                  " (запись неактуальна)",
                                  " (неактуально)",
                                  ", недействующая",
                                  " (недействительна)",
                                  " (до 2021)",
                                  ", Архивная",
                                  "\nНеактуальна",
                                  " (по 2020)",
                                  " - архив",
                                  " — архив",
                                  "\nАрхив",
                                  " (не действует)",
                                  " (НЕ ДЕЙСТВУЕТ)",
                                  " (не действующая)",
                                  " (бывшая)",
                                  " (бывш.)",
                                  " - бывшая",
                                  " (прежняя)",
                                  " (снята)",
                                  ", снята",
                                  " (2015-2021)",
                                  " (2015 — 2021)" })
            QTest::addRow("marked: %s", qPrintable(QString::fromUtf8(mark).simplified()))
                << sole + QString::fromUtf8(mark) << "ended";
        for (const char *mark : { " (не архив)", ", архивный номер 12", " (неактуальный телефон)",
                                  ", сменила фамилию 01.02.2020", ", не продал", " (снята ипотека)",
                                  " - Архипов", ", быв. гос. собственность", " (бывшего супруга)",
                                  " (прежний номер 35-1)", " (не действует ипотека)",
                                  " (бывшая муниципальная)", " (снятие ареста 01.02.2020)" })
            QTest::addRow("not marked: %s", qPrintable(QString::fromUtf8(mark).simplified()))
                << sole + QString::fromUtf8(mark) << "not ended";
        // A day of the end that is today has come; a year alone is held to its last day.
        const QDate today = QDate::currentDate();
        for (const QString &end :
             { " (до " + today.toString(QStringLiteral("dd.MM.yyyy")) + ")",
               ", по " + today.toString(QStringLiteral("dd.MM.yyyy")),
               "\nДата прекращения права: " + today.toString(QStringLiteral("dd.MM.yyyy")) })
            QTest::addRow("ended today: %s", qPrintable(end.simplified())) << sole + end << "ended";
        for (const QString &end : { QStringLiteral(" (по %1 г.)"), QStringLiteral(" (до %1)") }) {
            const QString right = sole + end.arg(today.year());
            QTest::addRow("held to this year: %s", qPrintable(end.arg(today.year())))
                << right
                << (today.month() == 12 && today.day() == 31
                        ? QStringLiteral("ended")
                        : "не известно, действует ли право: «" + right + "»");
        }
        QTest::newRow("held to a year to come")
            << sole + " (2015-2099)"
            << "не известно, действует ли право: «" + sole + " (2015-2099)»";
        // The right's own end beside the end of another thing.
        for (const char *said : { "\nПраво собственности прекращено; ипотека погашена",
                                  "\nСобственник продал квартиру, наниматель выбыл",
                                  "\nПрекращено право собственности, аренда продолжается",
                                  "\nпрекращено право владения, пользования и распоряжения",
                                  " (прекращено право пользования и распоряжения)" })
            QTest::addRow("ended beside another: %s",
                          qPrintable(QString::fromUtf8(said).simplified()))
                << sole + QString::fromUtf8(said) << "ended";
        // Other rights stay none of ownership, whatever follows them.
        for (const char *right : { "Аренда с 12.03.2018", "Хозяйственное ведение с 12.03.2018",
                                   "Собственник с 12.03.2018", "Собственности нет" })
            QTest::addRow("«%s»", right)
                << QString::fromUtf8(right) << "не является правом собственности";
        // Premises passed into ownership are no sign they were given away.
        QTest::newRow("passed into ownership")
            << "Собственность (передана в собственность по договору приватизации)"
            << "not ended";
        QTest::newRow("passed into ownership, a sole right")
            << sole + ", квартира передана в собственность гражданина"
            << "not ended";
        // The end of a right that is not ownership ends nothing of the ownership.
        for (const char *said :
             { "\nПрекращено право хозяйственного ведения МУП «ЖКХ»",
               ", прекращено право оперативного управления ГБУ «Жилищник»",
               "\nПраво хозяйственного ведения прекращено 01.02.2020",
               "; прекращено право безвозмездного пользования", "\nАренда прекращена 01.02.2020",
               "\nПогашена запись об ипотеке 01.02.2020", "\nПрекращено право хоз. ведения",
               "\nПрекращено право хоз.ведения", ", прекращено право опер. управления",
               "\nПрекращен договор найма", "\nПрекращён договор социального найма",
               "\nПрекращено право пользования жилым помещением", "\nНаниматель выбыл 01.02.2020",
               "\nЖилец выбыл 01.02.2020", "\nПрекращена регистрация жильца",
               "\nСнят с регистрационного учета 01.02.2020", "\nСнята с рег. учёта 01.02.2020" })
            QTest::addRow("ends nothing: %s", qPrintable(QString::fromUtf8(said).simplified()))
                << sole + QString::fromUtf8(said) << "not ended";
        QTest::newRow("an end cut short before a document")
            << sole + "\nпрекращ. договор аренды" << notKnown(sole + " прекращ. договор аренды");
        QTest::newRow("an encumbrance's term") << sole + "\nИпотека в силу закона до 15.05.2021"
                                               << "not ended";
        // The encumbrance's own line says what it encumbers: no right of the row's owner.
        QTest::newRow("a mortgage of the ownership, in one line")
            << "Ипотека; собственность, № 35-11"
            << "не является правом собственности";
    }

    // A right whose end its own cell tells or leaves in doubt is not counted.
    void rightsThatMayHaveEnded()
    {
        QFETCH(QString, right);
        QFETCH(QString, listed);
        const QStringList row = owner("35:1", "1", "30", "Иванов", "", "", right);
        readExtract(workbook("mayhaveended.xlsx", { extractHeader(), row }));
        QCOMPARE(m_reader->listing(),
                 QStringList(listed == QLatin1String("ended") ? endedLine(1, row)
                                 : listed == QLatin1String("not ended")
                                 ? ownerLine(1, 1, row, "1/1 (1.0000000000000000000)")
                                 : ownerLine(0, 1, row, listed)));
    }

    void endWordsInEveryPlace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // "ended", "in force", "doubt", "not in force" or "not ended"
        QTest::addColumn<QString>("listed");
        const QString ended = QStringLiteral("ended");
        const QString inForce = QStringLiteral("in force");
        const QString doubt = QStringLiteral("doubt");
        // The right's own cell, a remark, an owner's status, a bare status, the day of the end
        // and the right's state.
        const QStringList everywhere { ", ",
                                       "\n",
                                       " (",
                                       "Примечание",
                                       "Комментарий",
                                       "Статус собственника",
                                       "Статус",
                                       "Дата прекращения права",
                                       "Состояние права" };
        const auto add = [&](const QStringList &paths, const char *text, const QString &listed) {
            for (const QString &path : paths) {
                QTest::addRow("%s «%s»", qPrintable(QString(path).replace('\n', "\\n")), text)
                    << path << QString::fromUtf8(text) << listed;
            }
        };
        // An end with how it came or whom the right passed to, in brackets.
        for (const char *end :
             { "прекращено 15.05.2021 (дарение)", "прекращено 15.05.2021 (мена)",
               "прекращено 15.05.2021 (наследование)", "прекращено 15.05.2021 [решение суда]",
               "прекращено 15.05.2021 (ДКП)", "прекращено 15.05.2021 (к Петрову П.П.)",
               "Прекращено 15.05.2021 (договор купли-продажи)", "погашено 15.05.2021 (отчуждение)",
               "право прекращено (дарение)", "Право собственности прекращено [ДКП от 10.05.2021]",
               "прекращено (переход к Сидоровой А.А.)", "запись погашена (мена)",
               "прекращено 15.05.2021 (по решению суда)", "прекращено 15.05.2021 (приватизация)" })
            add(everywhere, end, ended);
        // An end after a preface saying on what grounds: how it came.
        for (const char *end : { "на основании решения суда право прекращено 01.02.2020",
                                 "согласно ДКП от 10.05.2021 право прекращено",
                                 "На основании договора дарения от 10.05.2021 право "
                                 "собственности прекращено",
                                 "по решению суда право прекращено 01.02.2020",
                                 "согласно договору мены запись погашена 10.05.2021" })
            add(everywhere, end, ended);
        // Another matter's end given a reason that names a sale, a death or a change of owner:
        // the right may have ended with it.
        for (const char *end :
             { "л/с закрыт в связи со сменой собственника",
               "исключен из ТСЖ в связи с продажей квартиры",
               "льгота прекращена в связи со смертью", "лицевой счёт закрыт в связи с продажей",
               "Газоснабжение прекращено в связи со "
               "смертью собственника",
               "исключена из членов ТСЖ по причине продажи квартиры",
               "субсидия прекращена в связи с переходом права", "долг погашен в связи с продажей",
               "льгота прекращена в связи с продажей" })
            add(everywhere, end, doubt);
        // Another matter's own end, in the right's cell and a remark; a day of a debt is no day
        // of the right's end.
        const QStringList remarks { ", ", "\n", "Примечание", "Статус собственника", "Статус" };
        for (const char *other :
             { "погашен долг собственника", "погашен долг собственника 01.02.2020",
               "долг собственника погашен", "льгота прекращена 01.02.2020",
               "исключен из ТСЖ 01.02.2020" })
            add(remarks, other, inForce);
        // A column named for another matter: its end is that matter's unless its words name the
        // right or its owner.
        const QStringList otherMatters { "Членство в ТСЖ", "Льгота",
                                         "Долг",           "Газоснабжение",
                                         "Договор с УК",   "Субсидия",
                                         "Льготы",         "Задолженность",
                                         "Лицевой счёт",   "Регистрация по месту жительства" };
        for (const char *value : { "прекращено 01.02.2020", "прекращена 01.02.2020", "погашено",
                                   "прекр. 01.02.2020", "закрыт 01.02.2020", "Прекращено",
                                   "исключен 01.02.2020", "прекращено 01.02.2020 (решение суда)" })
            add(otherMatters, value, inForce);
        for (const char *value :
             { "право собственности прекращено 15.05.2021", "продал квартиру 15.05.2021",
               "бывший собственник", "запись о праве погашена" })
            add(otherMatters, value, ended);
        for (const char *value :
             { "прекращено в связи с продажей квартиры", "закрыт в связи со смертью собственника" })
            add(otherMatters, value, doubt);
        // Under another matter, a sale, a change of owner or a taker, as the end's reason or
        // alone, may have ended the right with it.
        for (const char *value :
             { "(смена собственника)", "прекращено 01.02.2020 (смена собственника)",
               "прекращено 15.05.2021 (ДКП)", "прекр. 15.05.2021 (дарение)",
               "прекращено 15.05.2021\n(дарение)", "прекращено 15.05.2021 (к Петрову П.П.)",
               "прекращено 15.05.2021 (Петров П.П.)",
               "прекращено 15.05.2021 (к новому собственнику)", "закрыт 15.05.2021 (выкуп)",
               "продана", "продажа 15.05.2021", "со слов соседей продана",
               "прекращено 15.05.2021, ДКП", "Прекращено 15.05.2021\nна основании ДКП" })
            add(otherMatters, value, doubt);
        // An end followed in brackets by words that say neither how it came, whom the right
        // passed to nor what ended, hedged or asked: the words do not settle it.
        for (const char *end :
             { "прекращено 15.05.2021 (xyz)", "прекращено 15.05.2021 (ошибка)",
               "Право прекращено 15.05.2021 (оспаривается)", "погашено [уточнить]",
               "прекращено 15.05.2021 (см. выше)", "запись погашена (не подтверждено)",
               "прекращено?", "прекращено 15.05.2021 (?)", "возможно, прекращено 15.05.2021",
               "предположительно право прекращено", "по данным УК прекращено",
               "якобы продал квартиру" })
            add(everywhere, end, doubt);
        // An end of no right, whoever's it is: the right's cell leaves it in doubt as a remark
        // does.
        for (const char *end :
             { "снят 15.05.2021", "Закрыт 15.05.2021", "исключен 15.05.2021", "расторгнут",
               "договор расторгнут 15.05.2021", "снят в связи со сменой собственника",
               "закрыт в связи с продажей квартиры" })
            add({ ", ", "\n", " (", "Примечание", "Комментарий", "Статус собственника", "Статус" },
                end, doubt);
        // Another matter's contract ended for a sale.
        add(everywhere + otherMatters, "договор с УК расторгнут в связи с продажей квартиры",
            doubt);
        // Another matter's term in a bracket left open is still that matter's.
        add({ ", ", "\n", " ", "Примечание" }, "(член ТСЖ до 2019", inForce);
        // How it came or whom it passed to, in brackets on a line of their own, or named
        // otherwise.
        for (const char *end :
             { "прекращено 15.05.2021\n(дарение)", "прекращено 15.05.2021 (выкуп)",
               "погашено 15.05.2021 [к сыну]", "прекращено 15.05.2021 (покупатель Сидоров С.С.)",
               "прекращено 15.05.2021 (запись № 35-35/001-2021-5)",
               "Прекращено 15.05.2021 (ДАРЕНИЕ)" })
            add(everywhere, end, ended);
        // An end to come, asked for, held up, in part or of a part.
        for (const char *end :
             { "будет прекращено 15.05.2030", "прекращение права 15.05.2030",
               "прекращение права приостановлено", "подано заявление о прекращении права",
               "прекращено частично", "прекращено в части 1/2 доли", "продал 1/2 доли",
               "прекращено 15.05.2021 (1/2)" })
            add(everywhere, end, doubt);
        // No end, in words.
        for (const char *none : { "нет прекращения", "сведений о прекращении нет" })
            add({ ", ", "\n", " (", "Примечание", "Статус" }, none, inForce);
        // Another matter named in brackets after the end, in capitals or in a title.
        for (const char *other : { "прекращено 15.05.2021 (ДОЛГ)", "погашено (Субсидия)" })
            add({ ", ", "\n", " (", "Примечание", "Статус" }, other, inForce);
        add({ "Примечание", "Комментарий", "Статус собственника", "Статус", ", ", "\n" },
            "прекращено 15.05.2021 (договор с УК)", inForce);
        // An encumbrance named in brackets after the end is what ended, in the right's cell as
        // in a remark.
        for (const char *end :
             { "прекращено 15.05.2021 (ипотека)", "прекращено 15.05.2021 (аренда)" })
            add({ ", ", "\n", "Примечание", "Комментарий", "Статус собственника", "Статус" }, end,
                inForce);
        // An arrest's end may have come with the right's: as in a remark, not known.
        add({ ", ", "\n", "Примечание", "Комментарий", "Статус собственника", "Статус" },
            "прекращено 15.05.2021 (арест)", doubt);
        // Wordings the rows above do not name, where only a wrong certainty is a fault: "not in
        // force" is ended or in doubt, "not ended" in force or in doubt.
        const QString notInForce = QStringLiteral("not in force");
        const QString notEnded = QStringLiteral("not ended");
        // Columns named for other matters the reader may not know, a contract other than the
        // right's own among them.
        const QStringList moreMatters
            = otherMatters + QStringList { "Членство в ЖСК", "Капремонт",
                                           "Домофон",        "Договор управления",
                                           "Договор найма",  "Согласие на обработку ПД",
                                           "Взносы" };
        // An end with how it came or who took it, written otherwise.
        for (const char *end : { "прекращено 15.05.2021 (купля-продажа)",
                                 "прекращено 15.05.2021 (договор мены)",
                                 "прекращено 15.05.2021 (по наследству)",
                                 "прекращено 15.05.2021 (изъятие)",
                                 "прекращено 15.05.2021 (договор ренты)",
                                 "прекращено 15.05.2021 (к Ивановой А.А.)",
                                 "прекращено 15.05.2021 (новый собственник Петров П.П.)",
                                 "прекращено 15.05.2021 (перешло к Петрову)",
                                 "прекращено 15.05.2021 (продано)",
                                 "прекращено 15.05.2021 (отказ от права)",
                                 "прекращено 15.05.2021 (реализация с торгов)",
                                 "прекращено 15.05.2021 (решение суда от 10.02.2021)",
                                 "прекращено 15.05.2021 {дарение}",
                                 "прекращено 15.05.2021 - дарение",
                                 "прекращено 15.05.2021: дарение",
                                 "прекращено 15.05.2021г. (дарение)",
                                 "Прекращено: 15.05.2021 (дарение)",
                                 "аннулировано 15.05.2021 (решение суда)",
                                 "прекращено 15.05.2021 (дарение; Петров)",
                                 "прекращено 15.05.2021 (ДКП, Петров П.П.)",
                                 "прекращено  15.05.2021  ( дарение )",
                                 "прекращено 15.05.2021 ((дарение))",
                                 "прекращено 15.05.2021 (дарение",
                                 "прекращено 2021-05-15 (дарение)",
                                 "прекращено 15 мая 2021 г. (дарение)" })
            add(everywhere, end, notInForce);
        // A sale, a death or a change of owner, as another matter's reason, after a preface or
        // alone: under any header.
        for (const char *end : { "л/с закрыт в связи с продажей",
                                 "лицевой счет закрыт по причине смены собственника",
                                 "счёт закрыт из-за смерти владельца",
                                 "исключен из членов ТСЖ ввиду продажи квартиры",
                                 "льгота отменена в связи со смертью",
                                 "газ отключен в связи с продажей квартиры",
                                 "договор с УК расторгнут по причине смены собственника",
                                 "субсидия прекращена в связи с отчуждением квартиры",
                                 "в связи с продажей квартиры право прекращено",
                                 "в соответствии с решением суда право прекращено",
                                 "после смерти собственника право прекращено",
                                 "в связи со смертью собственника",
                                 "умер 01.02.2020",
                                 "продала квартиру",
                                 "квартира продана 15.05.2021",
                                 "сменился собственник",
                                 "новый собственник Петров П.П.",
                                 "перешло к Петрову П.П.",
                                 "квартира подарена сыну",
                                 "право перешло к наследникам" })
            add(everywhere + moreMatters, end, notInForce);
        // An end beside words the reader does not know, undone, asked, in part or hedged.
        for (const char *end :
             { "прекращено (см. приложение)", "прекращено по ошибке",
               "прекращено, восстановлено 01.06.2021", "прекращено ли?",
               "прекращено 15.05.2021 (абракадабра)", "прекращено 15.05.2021 (отменено)",
               "прекращение отменено судом", "прекращено 15.05.2021 (в процессе)",
               "прекращено 15.05.2021 (до выяснения)", "прекращено 15.05.2021 (заявление)" })
            add(everywhere, end, notInForce);
        // Under a column named for another matter, its end in any words.
        for (const char *value :
             { "прекращено 01.02.2020", "прекращён", "расторгнут 01.02.2020", "закрыто",
               "отключено 01.02.2020", "ПРЕКРАЩЕНО", "прекращено 01.02.2020 (решение ОСС)",
               "прекращено по заявлению", "не действует", "неактуально", "архив", "нет", "да" })
            add(moreMatters, value, notEnded);
        // Another matter's end named in its own words, in any place.
        for (const char *other :
             { "членство в ТСЖ прекращено 01.02.2020", "прекращено членство в ТСЖ",
               "право на льготу прекращено", "договор управления расторгнут",
               "задолженность погашена 01.02.2020", "подача газа прекращена",
               "регистрация по месту жительства прекращена",
               "снят с регистрационного учёта 01.02.2020", "доверенность отозвана",
               "ипотека погашена 01.02.2020", "обременение снято", "выбыл из членов ТСЖ",
               "прекращено начисление за вывоз ТКО", "погашена задолженность по капремонту",
               "прекращено право пользования парковкой", "субсидия на ЖКУ прекращена",
               "согласие на обработку ПД отозвано" })
            add(everywhere + moreMatters, other, notEnded);
        // Another person than the row's owner (Иванов) named as holding the right or as the
        // owner: whose end it is, or whether the owner changed, is not said; the owner himself
        // named in any case settles it.
        const QStringList remarkPlaces { ", ", "\n", "Примечание", "Статус собственника" };
        for (const char *other : { "право Петрова П.П. прекращено", "собственник - Петров П.П.",
                                   "сейчас собственник Петров" })
            add(remarkPlaces, other, doubt);
        add(remarkPlaces, "право Иванова И.И. прекращено", ended);
        add(remarkPlaces, "собственник - Иванов И.И.", inForce);
        // A day to come written with commas, a right undone, a former owner in short, a death
        // told by its document.
        for (const char *end : { "прекращено 15,05,2099", "отменено право", "б/собственник",
                                 "поступило свидетельство о смерти" })
            add(remarkPlaces, end, notInForce);
        // An end in the masculine agrees with a contract or a debt, not with the right; whose
        // contract is not said.
        for (const char *end : { "договор прекращён 01.02.2020", "погашен", "аннулирован" })
            add({ "Примечание", "Статус собственника" }, end, doubt);
        // A document's end is not the right's; a share bought out, an owner changed, an account
        // opened for a new owner may have ended it.
        for (const char *end : { "свидетельство утрачено",
                                 "Свидетельство о праве собственности от 01.02.2010 аннулировано",
                                 "доля выкуплена", "счёт открыт на нового собственника" })
            add({ "Примечание", "Статус собственника" }, end, doubt);
        // An end that names nothing of its own after another matter's clause; a new owner in
        // another case than the owner's own.
        for (const char *end :
             { "член ТСЖ, прекращено 01.02.2020", "Газ: отключен, прекращено 01.02.2020" })
            add({ "Примечание", "Статус собственника" }, end, doubt);
        for (const char *end :
             { "прекращено по заявлению нового собственника", "погашен новым собственником" })
            add(moreMatters, end, doubt);
        // The owner's holding in the past, or held until a year.
        for (const char *end :
             { "ранее собственник", "был собственником до 2019 года", "собственник до 2019 г." })
            add(remarkPlaces, end, notInForce);
        add(remarkPlaces, "собственник до 2099 г.", doubt);
        // Premises alienated, under another matter's header, may have ended the right with it.
        add(moreMatters, "отчуждено", doubt);
        // An end named only to deny it.
        for (const char *none :
             { "не прекращено", "прекращение не зарегистрировано", "прекращения нет",
               "сведения о прекращении отсутствуют", "запись не погашена", "без прекращения" })
            add(everywhere, none, notEnded);
        // An end denied after it, or a label of an end left without a value.
        for (const char *none :
             { "прекращено не было", "погашена не была", "Прекращено: -", "Погашено: —",
               "ни прекращения, ни обременений", "погашения не было" })
            add(everywhere, none, notEnded);
        // An end to come, contested or heard of.
        for (const char *end :
             { "подлежит прекращению", "право подлежит прекращению", "в суде спор о прекращении",
               "иск о прекращении права", "говорят, продал", "вроде продал квартиру" })
            add(everywhere, end, doubt);
        // An end for a reason that names no matter that ended; a forced sale beside an
        // encumbrance; another owner named.
        for (const char *end :
             { "прекращено (за долги)", "прекращено 15.05.2021 (из-за долга)",
               "прекращено в связи с долгом", "прекращено 15.05.2021 (ипотека, торги)",
               "прекращено 15.05.2021 (ипотека - обращение взыскания)",
               "погашено 15.05.2021 (залог, реализация)", "другой собственник", "иной собственник",
               "собственник другой" })
            add(everywhere, end, notInForce);
        // Another matter's end in brackets after its name, or under a column on the end.
        for (const char *other :
             { "льгота (прекращена)", "льгота [прекращена 01.02.2020]", "долг (погашен)",
               "членство в ТСЖ {прекращено}", "л.с. закрыт 01.02.2020", "выписан 01.02.2020" })
            add(everywhere, other, notEnded);
        // An end cut short, a former owner written otherwise, the premises given to another.
        for (const char *end :
             { "аннул.", "прекр", "экс-собственник", "переоформлено на сына", "переписал на сына",
               "отдал квартиру дочери", "теперь собственник Петров П.П." })
            add(everywhere, end, notInForce);
        // An end after another matter's own: the matter has ended already.
        add({ ", ", "\n" }, "ипотека погашена 01.02.2020, прекращено 15.05.2021 (дарение)",
            notInForce);
        for (const char *end :
             { "прекращено 15.05.2021 (долг погашен)", "прекращено 15.05.2021 (ипотека погашена)" })
            add(everywhere.mid(0, 2) + everywhere.mid(3), end, notInForce);
        // Beside the owner's name and in the owner's kind, as in a remark; a name's own words
        // are no end.
        const QStringList ownerCells { "Собственник (", "Тип собственника, " };
        for (const char *end : { "прекращено 15.05.2021", "умер", "право прекращено", "архив",
                                 "экс-собственник", "продал", "бывший собственник" })
            add(ownerCells, end, notInForce);
        for (const char *other : { "член ТСЖ", "льгота прекращена", "долг погашен", "л/с закрыт",
                                   "представитель", "1970 г.р." })
            add(ownerCells, other, inForce);
        for (const char *name : { "Погашев Иван Иванович", "Бывалова Анна Сергеевна",
                                  "Снятков Пётр Петрович", "Новая Анна Петровна" })
            add({ "Собственник" }, name, inForce);
        // A state asked and left empty, or no data: no end.
        for (const char *none : { "Актуальность: -", "Действует: —", "нет данных" })
            add({ ", ", "\n", "Примечание", "Статус" }, none, inForce);
        // An end in the making, hedged between commas or not registered.
        for (const char *end :
             { "готовится прекращение", "заявка на прекращение", "на стадии прекращения",
               "ожидается прекращение", "прекращение в работе", "право, может быть, прекращено",
               "прекращено, но не зарегистрировано" })
            add(everywhere, end, doubt);
        // An end on a month or a day to come, however written.
        for (const char *end : { "прекращено 01.2099", "прекращено 15 .05.2099",
                                 "прекращено в мае 2099 г.", "прекращено 15 . 05 . 2099" })
            add(everywhere, end, doubt);
        // The right's start told under its end's header gainsays it.
        for (const char *start :
             { "собственник с 15.05.2021", "право зарегистрировано 01.02.2015" })
            add({ "Дата прекращения права" }, start, notEnded);
        // A column on the end of something it names besides the right.
        for (const char *value : { "01.02.2020", "прекращено 01.02.2020", "да" })
            add({ "Дата прекращения регистрации", "Дата отключения газа" }, value, notEnded);
        // An end said of one thing and then, after "а" or "но", of another: whose it is moves.
        for (const char *end :
             { "не льгота прекращена, а право", "не только льгота прекращена, но и право" })
            add(everywhere, end, notInForce);
        add(everywhere, "не право прекращено, а льгота", notEnded);
        // An end not in whole.
        for (const char *end : { "прекращено не полностью", "право погашено не окончательно" })
            add(everywhere, end, doubt);
        // The owner's holding ceased in words of no end, or the right itself said not to be.
        for (const char *end : { "перестал быть собственником", "больше не владеет", "права нет",
                                 "право отсутствует", "запись отсутствует" })
            add(everywhere, end, notInForce);
        // Another person said to have sold or given, or the owner to have sold to one named.
        for (const char *end : { "Сидорова А.А. подарила долю", "Петрова П.П. продала квартиру" })
            add(everywhere, end, notEnded);
        add(everywhere, "продал квартиру Петрову П.П.", notInForce);
        add({ "Собственник (" }, "Сидорова А.А. подарила долю", doubt);
        // An end that names nothing, another matter's end told after it in brackets.
        for (const char *end :
             { "прекращено (исключен из ТСЖ)", "прекращено 15.05.2021 (исключена из членов ТСЖ)",
               "погашено 01.02.2020 (льгота прекращена)" })
            add(everywhere, end, notEnded);
        // A right cut short or denied in words the rows above do not use.
        for (const char *end : { "неакт.", "не действ." })
            add(remarkPlaces, end, notInForce);
        for (const char *end : { "права не имеет", "не имеет права", "право не зарегистрировано" })
            add(everywhere, end, notInForce);
        // Another person's right named past the words of the right and the owner, a name
        // cut short before it.
        for (const char *other : { "прекращено право собственности гр. Петрова",
                                   "прекращено право собственности гражданина Петрова П.П." })
            add(everywhere, other, doubt);
        // Under another matter's header, the right named in a clause of its own beside an end.
        add(moreMatters, "право зарегистрировано 15.05.2021, прекращено 01.02.2022", notInForce);
        // An owner in the past, and a passing registered to another person.
        for (const char *end :
             { "ранее собственник", "был собственником", "являлся собственником",
               "раньше был собственником", "зарегистрирован переход права к Петрову" })
            add(everywhere, end, notInForce);
        add(remarkPlaces, "ранее собственник Петров П.П.", notEnded);
        // An end with an aside that denies another matter: what ended is not said (within
        // brackets of the right's cell the aside is nested, as above).
        for (const char *end : { "прекращено 15.05.2021 (задолженность отсутствует)",
                                 "погашено 15.05.2021 (долгов нет)" })
            add(everywhere.mid(0, 2) + everywhere.mid(3), end, notInForce);
        // The premises taken away, under any header.
        for (const char *end : { "квартира изъята", "квартира конфискована" })
            add(everywhere + moreMatters, end, notInForce);

        // An encumbrance's record, end and term, in its own column, after it in its clause or
        // in its bracket, are the encumbrance's: they neither end the right nor doubt it.
        const QStringList encumbranceColumns { "Ограничение прав и обременение объекта "
                                               "недвижимости",
                                               "Обременение",
                                               "Ограничения (обременения) права",
                                               "Вид обременения",
                                               "Ипотека",
                                               "Арест",
                                               "Залог" };
        const QStringList besideTheRight { ", ", "\n", "Примечание", "Комментарий" };
        for (const char *encumbrance :
             { "Ипотека в силу закона, запись погашена 23.07.2015",
               "Залог, запись погашена 01.02.2016", "Арест, запись погашена 11.11.2017",
               "Аренда, запись погашена 05.06.2018",
               "Запрещение регистрации, запись погашена 01.02.2016",
               "Ипотека в силу закона, срок действия с 28.10.2016 по 20.02.2036",
               "Ипотека, срок действия с 28.10.2016 по 20.02.2019",
               "Ипотека в силу договора, погашена 23.07.2015",
               "Ипотека (запись погашена 23.07.2015)", "Аренда (прекращена 01.02.2020)",
               "ипотека Сбербанк, закрыта 2022", "ипотека, снята 01.02.2020",
               "Арест, № 35:1-35/055/2023-7 от 27.03.2023, срок действия: до снятия ареста",
               "Ипотека в силу закона, срок действия: до полного погашения обязательства",
               "Запрещение регистрации, срок: до отмены запрета" })
            add(besideTheRight + encumbranceColumns + otherMatters, encumbrance, inForce);
        // Under an encumbrance's or another matter's header, the record named alone is the
        // column's.
        for (const char *record :
             { "запись погашена 23.07.2015", "погашена 23.07.2015", "запись погашена",
               "срок действия с 28.10.2016 по 20.02.2036", "с 28.10.2016 по 20.02.2019",
               "прекращено 01.02.2020", "снято 01.02.2020", "Запись погашена 23.07.2015 г." })
            add(encumbranceColumns + otherMatters, record, inForce);
        // The right's own end said beside an encumbrance is still the right's.
        for (const char *end : { "Ипотека погашена 01.02.2020, право собственности прекращено "
                                 "15.05.2021",
                                 "Ипотека, запись погашена, продал квартиру 15.05.2021" })
            add(besideTheRight + encumbranceColumns, end, notInForce);
        add(besideTheRight, "Ипотека погашена 01.02.2020, прекращено 15.05.2021", notInForce);
        // A previous, former or other owner named apart is that person: his end is not the
        // row's owner's.
        for (const char *previous :
             { "собственник с 12.03.2019 (ДКП), прежний собств. Орлов", "прежн. собств. Орлов",
               "прежний собственник Орлов О.О.", "предыдущий собственник - Орлов",
               "прежний собственник умер", "прежний собственник продал 12.03.2019",
               "предыдущий собственник умер 01.02.2018", "прежний собственник выбыл" })
            add(besideTheRight + QStringList { "Статус собственника" }, previous, notEnded);
        // The owner's own leaving stays his.
        for (const char *own : { "прежний собственник", "прежн. собств.", "бывш. собств." })
            add(besideTheRight, own, notInForce);
        // Words of an end, a passing or another owner that do not settle it, and contradictions.
        for (const char *words : { "Статус собственника: должник (погашено)", "снята с продажи",
                                   "Собственность с 15.05.2021 (сменился собственник)" })
            add(besideTheRight, words, notEnded);
        add({ ", ", "\n" }, "Прекращена рента 01.02.2020", notEnded);
        for (const char *contradiction :
             { "Актуален: да, прекращено 15.05.2021", "Действителен: да; погашено",
               "Актуальность: актуально, прекращено", "Актуально, прекращено 15.05.2021" })
            add(besideTheRight + QStringList { "Статус", "Статус записи" }, contradiction, doubt);
        for (const char *words :
             { "решением суда признан утратившим право",
               "ДКП от 15.05.2021, покупатель Петров П.П.", "обменял квартиру 01.02.2020",
               "передал квартиру по договору дарения", "закрыт л/с, новый собственник", "(история)",
               "(не акт.)", "л/с закрыт, новый собственник Петров", "продавец", "старый",
               "прошлый" })
            add(besideTheRight + QStringList { "Статус собственника", "Статус" }, words,
                notInForce);
        for (const char *status : { "старый собственник", "прошлый владелец", "продавец квартиры" })
            add({ "Статус собственника", "Статус" }, status, notInForce);
        // Another matter in plain words leaves the right in force: a telephone, a receipt, a
        // benefit, a resident's registration, a debt, another contract, how the right came.
        for (const char *matter : { "тел. не действует",
                                    "дом. тел. отключен",
                                    "телефон отключен 01.02.2020",
                                    "отказ от бумажной квитанции",
                                    "отказ от квитанции",
                                    "ЕДК прекращена 01.2024",
                                    "ЕДВ прекращена",
                                    "ЕДК прекращена",
                                    "зарег. 2 чел., врем. рег. до 10.10.2024",
                                    "временная регистрация до 01.02.2020",
                                    "выписан сын 12.04.2019",
                                    "выписана дочь 01.02.2020",
                                    "2018: долг 23 000 / 2019: погашен",
                                    "Договор соц. найма расторгнут 2008 (приватизация)",
                                    "договор социального найма прекращен (приватизация 2008)",
                                    "счет закрыт в связи с переходом на прямые договоры с РСО",
                                    "вступил в наследство 2020",
                                    "вступила в наследство 01.02.2020",
                                    "ипотека Сбербанк, закрыта 2022",
                                    "собственник, но не проживает",
                                    "Статус: нет данных о прекращении",
                                    "старый номер не действует",
                                    "прежний номер отключен",
                                    "прежний телефон отключен 01.02.2020",
                                    "жалоба на шум — снята",
                                    "претензия отозвана 01.02.2020",
                                    "договор на паркинг прекращён",
                                    "договор с провайдером расторгнут 2020",
                                    "в наследство вступила 06.2020",
                                    "данных о переходе права нет",
                                    "нет данных о переходе права",
                                    "сведений о смене собственника нет",
                                    "выбыл квартирант 06.12.2020",
                                    "брак расторгнут 2024, л/с на неё" })
            add(besideTheRight + QStringList { "Статус собственника" }, matter, inForce);
        add({ "Статус" }, "нет данных о прекращении", inForce);
        // A change of owner beside another matter, or another owner now, or beside no data of
        // a passing: never in force.
        for (const char *changed :
             { "член ТСЖ, смена собственника", "собственник теперь Сидоров",
               "член ТСЖ, сменился собственник", "данных о переходе права нет, квартира продана",
               "брак расторгнут, квартира продана" })
            add(everywhere + moreMatters, changed, notInForce);
        // An end with how it passed under a label on the end.
        for (const char *end : { "прекращение права: дарение", "Прекращение права: ДКП",
                                 "прекращение права: купля-продажа" })
            add({ ", ", "\n", "Примечание" }, end, ended);
        // An end told in square brackets reads as in parentheses.
        for (const char *end : { "прекращено 15.05.2021 [ипотека]", "прекращено [аренда]" })
            add(besideTheRight, end, inForce);
        add(besideTheRight, "прекращено 15.05.2021 [арест]", doubt);
        // The state register's column on the passing: a passing not registered is none; the
        // owner asked or named as the former one with a question.
        for (const char *none : { "переход права не зарегистрирован", "не зарегистрировано" })
            add({ "Дата, номер и основание государственной регистрации перехода (прекращения) "
                  "права" },
                none, inForce);
        for (const char *asked : { "собственник? (сменился?)", "прежний собственник Иванов?" })
            add(besideTheRight, asked, doubt);
        // Words after the owner's name with a comma, as in brackets.
        for (const char *end : { "умер", "умер 01.02.2020", "продал", "бывший собственник" })
            add({ "Собственник, " }, end, notInForce);
        // An encumbrance ended in a verb of its own, then its record redeemed.
        const QStringList besideItsName { "Примечание", "Статус", "\n",
                                          "Ограничение прав и обременение объекта недвижимости" };
        for (const char *redeemed :
             { "ипотека снята, запись погашена 23.07.2015", "арест снят, запись погашена",
               "залог снят; запись погашена", "обременение снято, запись погашена",
               "запрет снят, запись погашена 17.08.2022", "аренда окончена, запись погашена",
               "ипотека прекращена, запись погашена 23.07.2015" })
            add(besideItsName, redeemed, notEnded);
        // A previous owner named apart, then an end or a sale: his, not the row's owner's.
        for (const char *previous :
             { "прежний собственник Орлов О.О., продал 12.03.2019",
               "прежний собственник Орлов О.О. (право прекращено)",
               "предыдущий собственник Сидоров С.С., право прекращено 12.03.2019",
               "бывший собственник Орлов О.О. - право прекращено",
               "прежн. собств. Орлов (прекращено 12.03.2019)",
               "прежний собственник: Орлов О.О.; право прекращено 12.03.2019",
               "бывший собственник Орлов, продал",
               "прежний правообладатель Орлов О.О. — право прекращено 12.03.2019" })
            add({ ", ", "\n", "Примечание" }, previous, notEnded);
        // A record kept as history or outdated, or the owner as the one who gave it away.
        for (const char *history :
             { "историческая", "исторический", "запись историческая", "устаревшая", "даритель" })
            add({ "Статус", "Статус собственника", ", " }, history, notInForce);
        // Another person named as the one who bought it or owns it now, or the premises sold
        // off: never in force; the owner's own purchase stays his.
        for (const char *taken :
             { "покупатель - Сидоров", "покупатель: Сидоров С.С.", "купила Петрова А.С. 2021",
               "квартиру приобрел Сидоров С.С.", "собственником является Сидоров С.С.",
               "реализована на торгах 2022", "реализована с торгов", "деприватизирована" })
            add({ "Примечание", "\n", "Статус собственника" }, taken, notInForce);
        for (const char *bought : { "купил в 2019", "приобрел у Орлова О.О.", "куплена в 2019" })
            add({ "Примечание", "\n" }, bought, notEnded);
        // A person named, then called the former owner in brackets: his end, not the row's.
        for (const char *former : { "Орлов О.О. (бывший собственник) выписан",
                                    "от Орлова О.О. (прежний собственник, право прекращено "
                                    "12.03.2019)" })
            add({ "Примечание", "\n", "Статус собственника" }, former, notEnded);
        add({ "Собственник (" }, "бывший собственник", notInForce);

        // Another person or a body named where the holder stands, before or after a purchase or
        // as the owner now: never in force; the row's owner himself, and a person a word
        // introduces as a resident, a representative or a contact, leave it so.
        const QStringList remarkOrStatus { "Примечание", "\n", "Статус собственника" };
        for (const char *holder : { "купил Сидоров",
                                    "куплена Сидоровым",
                                    "приобретена Сидоровым 15.05.2021",
                                    "квартиру купил Сидоров",
                                    "купила Козлова",
                                    "собственник с 2021 года Сидоров С.С.",
                                    "собственник с 2020 г. Козлов К.К.",
                                    "владелец с 2021 Сидоров",
                                    "теперь Петрова",
                                    "сейчас Козлов К.К.",
                                    "Сидоров С.С.",
                                    "Сидоров С.С. с 15.05.2021",
                                    "Козлов К.К. с 01.02.2020",
                                    "в собственности Петровых",
                                    "фактически владеет Сидоров",
                                    "Петров П.П. (собственник)",
                                    "купил кто-то",
                                    "принадлежит банку",
                                    "квартира банка",
                                    "ушла к банку по долгам",
                                    "квартира ушла банку за долги",
                                    "квартиру забрал банк",
                                    "квартира в собственности города",
                                    "принадлежит администрации",
                                    "муниципальная с 2020",
                                    "государственная с 2019",
                                    "муниципальная?",
                                    "собственник - муниципалитет",
                                    "собственник - администрация города",
                                    "владелец кв. - ПАО Сбербанк",
                                    "собственник неизвестен",
                                    "собственник не известен",
                                    "собственник не установлен",
                                    "собственник не определен" })
            add(remarkOrStatus, holder, notInForce);
        for (const char *plain :
             { "купил Иванов", "собственник с 2015 года Иванов И.И.", "Иванов И.И. с 15.05.2015",
               "Сидоров С.С. проживает", "представитель Сидоров С.С.", "тел. Сидоров С.С.",
               "дочь Сидорова А.А. зарегистрирована", "собственник в Москве",
               "кредит в банке погашен", "бывшая муниципальная" })
            add(remarkOrStatus, plain, inForce);
        add({ "Членство в ТСЖ" }, "новый собственник не вступил", notInForce);
        // The right contested, undone, taken or exchanged, the owner named as the deceased, a
        // bare status of a record undone or kept as history: never in force.
        for (const char *lost :
             { "приватизация отменена", "приватизация отменена судом", "право оспорено",
               "право собственности оспаривается", "оспаривается в суде", "спорная", "в суде",
               "право под вопросом", "банк претендует на квартиру", "обмен, выехал", "мена 2020",
               "отобрана по суду", "наследодатель" })
            add(remarkOrStatus, lost, notInForce);
        for (const char *status : { "отменена", "history", "б/с" })
            add({ "Статус", "Статус собственника" }, status, notInForce);
        for (const char *plain : { "не оспаривается", "льгота отменена", "спор с УК по оплате",
                                   "по договору мены от 2010" })
            add(remarkOrStatus, plain, inForce);
        add({ "Членство в ТСЖ", "Льготы" }, "отменена", inForce);
        // An end after an encumbrance named bare beside the right that does not agree with it
        // may be the right's; one that repeats the encumbrance's own end, agrees with it or tells
        // its term run out is the encumbrance's.
        for (const char *end :
             { "Собственность, аренда, прекращено", "Собственность, ипотека, прекращено" })
            add({ "=" }, end, notInForce);
        for (const char *repeated :
             { "ипотека, погашено 23.07.2015", "ипотека погашена, прекращено",
               "арест снят, прекращено", "снята ипотека, прекращено 23.07.2015",
               "запрет снят 17.08.2022, прекращено", "залог закрыт, погашено 2018",
               "запрет снят, запись погашена 17.08.2022",
               "аренда закончилась, прекращено 15.03.2017", "аренда, срок истек" })
            add({ "Примечание", "\n", " (", "Статус" }, repeated, inForce);
        // Under an encumbrance's column the record of a right may be the encumbrance holder's.
        for (const char *record :
             { "запись о праве погашена 15.05.2021", "погашена запись о праве собственности",
               "Запись о праве погашена" })
            add({ "Ограничение прав и обременение объекта недвижимости", "Обременение",
                  "Вид обременения", "Ипотека" },
                record, doubt);
        // An end told after another matter's name is the matter's where it agrees with it or is
        // its term run out; one that does not agree, or names another day than its own end, is
        // not known.
        const QStringList asides { "Примечание", "\n", " (", "Статус собственника" };
        for (const char *matter : { "Доверительное управление, прекращено 01.09.2021",
                                    "льгота, срок истек", "акт о непроживании, срок истек",
                                    "срок поверки истек", "субсидия, прекращена 01.02.2020" })
            add(asides, matter, inForce);
        add({ "Примечание", "Статус собственника" }, "доверенность на сына, срок до 01.01.2025",
            inForce);
        for (const char *unsettled : { "льгота, прекращено 01.02.2020",
                                       "исключен из ТСЖ 01.02.2020, прекращено 15.05.2021" })
            add({ "Примечание", "\n", "Статус собственника" }, unsettled, doubt);
        // Words that plainly name another matter: mail, meters, guardianship, passports, loans,
        // enforcement, residents and their deaths, a sale of something offered, a matter of the
        // previous owner's.
        for (const char *matter : { "эл. почта не действует",
                                    "моб. номер не действует",
                                    "снята с рег. учета дочь 2020",
                                    "счетчик ХВС заменен, старый снят",
                                    "опека прекращена (совершеннолетие)",
                                    "паспорт заменен, старый недействителен",
                                    "кредит погашен",
                                    "исполнительное производство прекращено",
                                    "исп. производство окончено 05.2022",
                                    "выписана бабушка (умерла)",
                                    "перерасчет закрыт",
                                    "закладная погашена",
                                    "ипот. погаш. 2015",
                                    "обрем. снято",
                                    "кредит закрыт, обременение снято",
                                    "пломба снята 15.03.2023",
                                    "договор страхования истек 2021",
                                    "рассрочка закончилась",
                                    "судебный приказ отменен",
                                    "отказ от голосования",
                                    "не живет, квартира закрыта",
                                    "тел. прежнего собственника",
                                    "долг бывшего собственника погашен",
                                    "рента прекращена в связи со смертью получателя" })
            add(asides, matter, inForce);
        for (const char *own : { "Иванов И.И. (умер)", "выписан, умер", "сын продал квартиру" })
            add(asides, own, notInForce);
        // A sale under way when the note was written may have been made since.
        for (const char *sale : { "продает", "на продаже", "объявление о продаже",
                                  "квартира продаётся", "выдана доверенность на продажу" })
            add(asides, sale, doubt);
        // How the owner came by the right: a seller, an heir, a passing from another, a previous
        // owner named apart and what he did.
        for (const char *acquired :
             { "продавец Орлов О.О.", "купил у Орлова, сделка 12.03.2019", "наследник",
               "наследник по закону", "наследник (по закону)",
               "наследник после смерти Орловой М.И.", "наследник Орловой М.И. (умерла 15.01.2020)",
               "по наследству от матери (умерла 2019)", "наследник Иванов вступил 2020",
               "переход права от Орлова зарегистрирован 12.03.2019",
               "ранее собственник - администрация (приватизация 1993)",
               "пред. собственник - Орлов О.О.",
               "прежний собственник Орлов О.О., продал 12.03.2019",
               "прежний собств. Орлов О.О. (умер 2019)",
               "старый собственник Петров продал ей в 2020",
               "бывш. собств. Орлов, право прекр. 12.03.2019" })
            add(remarkOrStatus, acquired, inForce);
        add({ "=" }, "Собственность с 12.03.2019, ранее собственник Орлов", inForce);
        for (const char *heir : { "Петров П.П. (наследник Орловой)", "Иванов И.И. (наследник)" })
            add({ "Собственник" }, heir, inForce);
        for (const char *taken : { "наследник Петров П.П.", "продавец Иванов", "сделка 12.03.2019",
                                   "прежн. собств. Орлов оспаривает ДКП" })
            add(remarkOrStatus, taken, notInForce);
        for (const char *passed :
             { "собственность перешла к дочери", "собственность передана сыну" })
            add({ "\n" }, passed, notInForce);
        // Headers on the record's status, the passing, another contract and a telephone.
        add({ "Дата, номер и основание государственной регистрации перехода (прекращения) права" },
            "Нет данных о переходе", inForce);
        add({ "Статус записи" }, "текущая", inForce);
        add({ " (", "Статус записи" }, "актуальна/погашена", doubt);
        add({ "Договор управления" }, "расторгнут в связи с переходом в ТСЖ", inForce);
        add({ "Телефон" }, "тел. прежнего собственника", inForce);
        // A previous owner named by the years he held it.
        for (const char *previous :
             { "до 2019 собственник Кузнецова", "до 2018 г. собственник Орлов О.О." })
            add(remarkOrStatus, previous, inForce);
        // A day of the end beside words that deny it, and a day left unsaid.
        for (const char *contradiction :
             { "нет / 01.02.2020", "01.02.2020 (не прекращено)", "нет; переход 01.02.2020" })
            add({ "Дата прекращения права" }, contradiction, doubt);
        add({ "Дата прекращения права" }, "не указана", inForce);
        // How the owner came by the right, in a clerk's words: a certificate of inheritance, a
        // giver named, the owner before him, inheritance in brackets beside the right or his
        // start; a resident's death told after her day.
        for (const char *acquired :
             { "получила св-во о праве на наследство 05.09.2016",
               "по договору дарения от 17.03.2022, даритель Чернышёва С.В.",
               "ДКП 10.11.2021, до этого собств. Кузнецов Е.Б.",
               "л/с переоформлен на собственника 2022", "собств. с 2025 (наследство)",
               "снята с рег. учёта мать 20.02.2018 (умерла)" })
            add(remarkOrStatus, acquired, inForce);
        add({ "=" }, "Собственность (наследство)", inForce);
        add({ "Статус собственника" }, "даритель Иванов И.И.", notInForce);
        // Another person named by his surname alone: acting or standing as the owner, or beside
        // a deal, he leaves the right open; introduced otherwise, or what he is not, he is only
        // named.
        for (const char *acts :
             { "живет и платит Петров, считает себя собственником", "ренту платит Петров",
               "коммуналку оплачивает Сидорова", "вместо него - Сидоров",
               "Петров (ДКП 2022) / Иванов", "собственник по суду - Петров?",
               "собственником считается Петрова" })
            add(remarkOrStatus, acts, doubt);
        add({ "Договор управления", "Примечание" }, "подписал Петров как собственник", doubt);
        for (const char *named :
             { "Сидоров - сожитель, не собственник", "Петрова - не собственник, дочь",
               "проживает Петров (сын)", "контактное лицо Сидорова", "ранее Сидорова",
               "получил по мене от Петровых", "Собственник (прежний - Орлов)" })
            add(remarkOrStatus, named, inForce);
        add({ ", " }, "Архипов", inForce);
        // An end, then the owner's taking the premises again: the row may hold the new right.
        for (const char *regained :
             { "продал в 2019, выкупил 2021", "право прекр. 2015, вновь зарегистрировано 2016",
               "2019: продал; 2020: купил обратно", "продала в 2019, купила обратно в 2020" })
            add({ ", ", "\n", " (", "Примечание", "Статус собственника" }, regained, doubt);
        // The row's own owner named as the previous one, his initials no other person.
        add({ ", ", "\n", " (", "Примечание" }, "прежний собственник Иванов И.И.", notInForce);
        // A question whether the owner holds the right, or a status asked: never in force; a
        // question of another matter is that matter's.
        for (const char *asked : { "уточнить собственника", "собственник?", "Собственность?",
                                   "не прекращено?", "право уточнить" })
            add({ ", ", "\n", " (", "Примечание", "Статус собственника" }, asked, doubt);
        add({ "=" }, "Собственность?", doubt);
        for (const char *asked : { "?", "уточнить", "? уточнить" })
            add({ "Статус", "Статус собственника", "Статус записи", "Состояние записи" }, asked,
                doubt);
        for (const char *other : { "тел. уточнить", "льгота?", "уточнить телефон", "долг?" })
            add({ ", ", "\n", " (", "Примечание", "Статус собственника" }, other, inForce);
        // An heirless estate passes to the city: never in force.
        for (const char *heirless :
             { "выморочное имущество - муниципальное", "выморочное имущество",
               "признана выморочной 2021", "выморочная квартира" })
            add({ ", ", "\n", " (", "Примечание", "Статус собственника", "Статус" }, heirless,
                doubt);
        // A column of whom the right passed to, or of its passing: any value but none leaves the
        // right in doubt.
        const QStringList successor { "Правопреемник", "Новый собственник", "Переход права" };
        for (const char *named :
             { "Петров П.П.", "ПАО Сбербанк", "Муниципальное образование г. Пермь",
               "Сидорова Е.А. (ДКП 2022)", "неизвестен", "не известен", "наследники", "да",
               "да, 15.05.2021", "к Петрову П.П. по ДКП", "?", "уточнить" })
            add(successor, named, doubt);
        for (const char *none : { "нет", "-", "не имеется", "не было", "отсутствует", "н/д" })
            add(successor, none, inForce);
        // The day of a passing asked.
        for (const char *asked : { "?", "уточнить", "12.03.2019?" })
            add({ "Дата перехода права" }, asked, doubt);
        // A passing to another named by the header is an end.
        for (const char *header : { "Дата перехода права к новому собственнику",
                                    "Дата перехода права собственности к приобретателю" })
            add({ header }, "12.03.2020", ended);
        // A note beside an end in the same brackets hides no end.
        for (const char *noted :
             { "прекращено 05.06.2021, тел. 89115551234", "прекращено; ЕДК",
               "запись погашена 01.02.2022, ЕДК", "прекр. 12.12.2020, прописан сын",
               "Прекращено 12.12.2020. Долг погашен" })
            add({ " (" }, noted, ended);
        add({ " (", "\n", "Примечание" }, "прекращено 05.06.2021 (тел. 89115551234)", notInForce);
        // An end's word mistyped may speak of an end.
        const QStringList beside { " (", "\n", ", ", "Примечание", "Комментарий" };
        for (const char *mistyped : { "прекрашено", "пркращено", "пагашено", "погошено", "пордана",
                                      "прдал", "прекаращено 12.03.2020" })
            add(beside, mistyped, doubt);
        for (const char *near : { "подал заявление", "пропала кошка", "прописана" })
            add(beside, near, inForce);
        // A question, a doubt, a contradiction, a rent the owner receives, a social tenancy, an
        // heir or a widow, a gift to a relative, the premises taken or pulled down, another named
        // as the holder, a document undone: the right may have ended.
        for (const char *open :
             { "не ясно, кто собственник",
               "собственник не тот - проверить выписку",
               "сведения противоречивы",
               "уточнить, жив ли собственник",
               "прекращено / не прекращено",
               "бывший? действующий?",
               "право не подтверждено",
               "получатель ренты",
               "рентополучатель",
               "под ренту",
               "рента с Сидоровой А.П.",
               "договор социального найма",
               "соц. найм",
               "наследник - сын Петров",
               "наследник вступил в права",
               "наследственное дело № 123/2020",
               "вдова собственника проживает",
               "наследник собственника - сын",
               "дарение внуку 2021",
               "оформлена на сына",
               "банк забрал квартиру",
               "квартира перепродана",
               "дом снесён",
               "истребовано из чужого незаконного владения",
               "правопреемник Петров",
               "в квартире новые хозяева",
               "задаток получен",
               "собственник не Иванов",
               "решение суда о признании права за Петровым П.П.",
               "признано отсутствующим",
               "договор дарения на регистрации",
               "Свидетельство о праве на наследство от 01.02.2010 отменено нотариусом",
               "Договор дарения от 05.06.2015 - признан ничтожным",
               "Решение суда от 12.03.2015, не вступило в законную силу",
               "собственник продал долю сыну",
               "продал гараж в 2020" })
            add(beside, open, doubt);
        // Brackets after a document tell of the document: its undoing leaves the right open.
        for (const char *undone : { "Договор купли-продажи от 12.03.2019 (недействителен)",
                                    "Договор купли-продажи от 12.03.2019 (аннулирован)",
                                    "ДКП от 12.03.2019 (признан недействительным)" })
            add({ ", ", "\n", "Примечание" }, undone, doubt);
        // Answers joined by a slash settle nothing: a status answered and denied, an end said
        // and denied.
        add({ ", ", "\n", "Примечание" }, "право действует / нет", notEnded);
        add({ ", ", "\n", "Примечание" }, "прекращено / не прекращено", doubt);
        // An earlier record's end may not be this right's.
        add({ " (" }, "предыдущая запись № 35-35/001/2010-1 погашена", notEnded);
        // An end of a record numbered otherwise than the right is that record's.
        add({ ", ", "\n" }, "запись № 35-35/001/2019-4 погашена", doubt);
        add({ ", " }, "запись № 35-1 погашена", ended);
        // A court's decision on the right's end, but for one that made the right beside it.
        add({ "Примечание", "Комментарий" }, "решение суда о прекращении права", doubt);
        // What the owner pays, lets, sues about or inherited stays his.
        for (const char *own :
             { "плательщик ренты", "рента в пользу Сидоровой А.П.",
               "договор найма с квартирантом до 2024", "иск о выселении квартиранта",
               "наследник Орловой М.И.", "предыдущий собственник продал квартиру Иванову И.И." })
            add({ "Примечание", "Собственник (" }, own, inForce);
        // A check asked beside the right is of the right; alone in a remark it may be of the
        // matter the line before it names.
        add({ " (" }, "уточнить", doubt);
        // Beside the owner's name a question, a court or a rent is about him.
        for (const char *aboutHim : { "?", "уточнить", "суд", "рента", "дарение сыну" })
            add({ "Собственник (" }, aboutHim, doubt);
        // A column on who gave the premises away, held them before or died: the owner named
        // there, a yes or a day of death leaves the right open; another named is another.
        for (const char *header :
             { "Продавец", "Даритель", "Прежний собственник", "Предыдущий правообладатель" }) {
            add({ header }, "Иванов И.И.", doubt);
            add({ header }, "Петров П.П.", inForce);
            add({ header }, "-", inForce);
        }
        for (const char *header : { "Бывший собственник", "Умер", "Отметка о смерти" }) {
            add({ header }, "да", doubt);
            add({ header }, "нет", inForce);
        }
        for (const char *header : { "Дата смерти", "Дата смерти собственника" }) {
            add({ header }, "12.03.2020", doubt);
            add({ header }, "-", inForce);
        }
        // A basis column: its document as the right came by it, or undone, contested or made by
        // the owner giving the premises away.
        const QStringList bases { "Основание", "Документ-основание",
                                  "Основание государственной регистрации",
                                  "Правоустанавливающий документ" };
        for (const char *plain :
             { "Договор купли-продажи от 12.03.2019", "Договор мены",
               "Договор купли-продажи от 12.03.2019, покупатель Иванов И.И.",
               "Свидетельство о праве на наследство по закону",
               "Соглашение о прекращении права общей совместной собственности и определении долей",
               "Решение суда о прекращении права общей долевой собственности и выделе доли" })
            add(bases, plain, inForce);
        for (const char *open :
             { "Договор купли-продажи от 12.03.2019, продавец Иванов И.И.",
               "Договор купли-продажи от 12.03.2019, покупатель Петров П.П.",
               "Договор дарения, даритель Иванов И.И.",
               "Договор дарения от 01.02.2010 признан недействительным",
               "Решение суда от 01.02.2015 (отменено)", "Договор купли-продажи расторгнут",
               "Договор ренты от 01.01.2005, получатель ренты Иванов И.И.",
               "Решение суда о признании права отсутствующим от 10.10.2020",
               "Договор дарения от 05.06.2015 ?" })
            add(bases, open, doubt);
        // The premises taken or sold off by force, shared out, handed to a company, or being
        // re-registered: the right may have passed, whatever other matter is named with it.
        const QStringList besideAndRemarks { ", ",         "\n",         " (",
                                             "Примечание", "Отметка УК", "Собственник (" };
        for (const char *taken :
             { "конфискация",
               "изъятие для муниципальных нужд",
               "обращено взыскание на квартиру",
               "исполнительное производство (долг по ЖКУ), обращено взыскание на квартиру",
               "банкротство гражданина, процедура реализации имущества",
               "торги состоялись, победитель Петров П.П.",
               "брак расторгнут, раздел имущества",
               "реорганизовано в форме присоединения к ООО \"Лютик\"",
               "внесена в уставный капитал ООО «Ромашка»",
               "пай не выплачен",
               "переоформляется",
               "документы на переоформление в МФЦ",
               "перерегистрирована на сына 2014-06-26",
               "квартира принадлежит Петрову П.П. с 2006-09-23",
               "идёт суд по квартире",
               "суд: признать право собственности за ООО \"Ромашка\"",
               "признан безвестно отсутствующим",
               "данные не совпадают с ЕГРН",
               "в выписке ЕГРН не значится",
               "возможно, ошибка в ФИО собственника",
               "прекращается",
               "собств-к другой",
               "апелляция по делу о праве собственности",
               "кассация по праву на кв.",
               "апелляционная жалоба на решение о признании права",
               "по старым данным",
               "в ЕГРН другие данные",
               "на регистрации переход права",
               "приостановлено" })
            add(besideAndRemarks, taken, doubt);
        // A new owner unnamed in a note may be the row's owner or one after him; beside his
        // name, or with the day he came, he is the row's.
        for (const char *newOwner : { "новый собственник", "собственник новый" }) {
            add(besideAndRemarks.mid(0, 5), newOwner, doubt);
            add({ "Собственник (" }, newOwner, inForce);
        }
        for (const char *plain : { "новый собственник с 15.05.2021", "жалоба на шум в квартире",
                                   "приостановлена подача газа" })
            add(besideAndRemarks, plain, inForce);
        // A rent, and who takes it told apart: the owner receiving it gave the premises away.
        for (const char *rent : { "договор пожизненной ренты, получатель Иванов И.И.",
                                  "пожизненная рента, получатель - собственник",
                                  "рента, плательщик Петров П.П.", "дарственная на внука" })
            add(besideAndRemarks.mid(0, 5), rent, doubt);
        for (const char *rent :
             { "рента, плательщик Иванов И.И.", "договор ренты, получатель Петров П.П.",
               "льгота, получатель Иванов И.И.", "дарственная от бабушки" })
            add(besideAndRemarks.mid(0, 5), rent, inForce);
        for (const char *open : { "право под сомнением", "два собственника по разным данным",
                                  "документы на регистрацию перехода права сданы 12.03.2024",
                                  "мёртв", "мертв с 2019", "собственник до 07.10.41" })
            add(besideAndRemarks.mid(0, 5), open, doubt);
        add({ "Собственник (" }, "Квартира в муниципальной собственности с 12.2020", doubt);
        // Another named since a day has taken the owner's place; the owner's own surname since a
        // day is a name changed.
        add(besideAndRemarks, "с 12.03.2020 - Петров П.П.", doubt);
        add(besideAndRemarks, "с 2015 - Иванова", inForce);
        // Whom the register names, whom an heir is, and a doubt of the owner in words; an initial
        // is no account ("Л." is no "л/с").
        for (const char *open : { "в наследство вступила дочь Петрова О.И. 12.03.2020",
                                  "собственник указан неверно, правильно: Сидорова А.В.",
                                  "собственник — Иванов И.И., но в выписке — Кузнецова Л.П.",
                                  "продал квартиру Кузнецовой Л.П." })
            add(besideAndRemarks.mid(0, 5), open, QStringLiteral("not in force"));
        for (const char *plain : { "в наследство вступил 12.03.2020",
                                   "в выписке ЕГРН — Иванов И.И.", "телефон указан неверно" })
            add(besideAndRemarks.mid(0, 5), plain, inForce);
        add({ "Примечание" }, "собственник до «7» апреля 2023г.", QStringLiteral("not in force"));
        // A record numbered as the state register numbers it, colons and all, is no label: what
        // stands after it is read as after any number.
        const QString registered
            = QStringLiteral("Собственность, № 35:24:0264518:235-35/053/2019-3 от 12.03.2019 (%1)");
        for (const char *aside : { "прежний собственник Петров П.П., продал 12.03.2019",
                                   "прежний правообладатель: Петров П.П., право прекращено",
                                   "долг погашен", "ипотека, запись погашена 23.07.2015" })
            add({ "=" }, registered.arg(QString::fromUtf8(aside)).toUtf8().constData(), inForce);
        for (const char *end : { "прекращено 15.05.2021", "запись погашена 15.05.2021",
                                 "бывший собственник", "Дата прекращения: 15.05.2021" })
            add({ "=" }, registered.arg(QString::fromUtf8(end)).toUtf8().constData(), ended);
        // A claim on the right or an objection to it, written in the cell or a note, but none.
        for (const char *claim :
             { "заявлено право требования Петрова П.П., № 35:24:0264518:235-35/053/2021-7",
               "Правопритязания: Петров П.П., договор купли-продажи от 01.02.2021",
               "возражение в отношении зарегистрированного права" })
            add({ "; ", "Примечание" }, claim, doubt);
        for (const char *none :
             { "заявленные в судебном порядке права требования: данные отсутствуют",
               "правопритязания отсутствуют", "права требования по долгу уступлены коллекторам",
               "Договор уступки права требования от 02.02.2017" })
            add({ "; ", "Примечание" }, none, inForce);
        // The owner named as a tenant holds the premises by a tenancy; another tenant is a
        // lodger.
        add(besideAndRemarks.mid(0, 5), "квартира муниципальная, наниматель Иванов", doubt);
        add(besideAndRemarks.mid(0, 5), "сдаёт квартиру, наниматель Петров", inForce);
        // A name in full is a person's: another's beside the right or as its holder is doubt,
        // the owner's own or a former surname in brackets is nothing.
        add({ ", ", "Правообладатель" }, "Петров Пётр Петрович", doubt);
        for (const char *own : { "собственник — Иванов Иван Иванович (подтверждено выпиской)",
                                 "Иванова (Петрова) Мария Сергеевна" })
            add({ "Примечание" }, own, inForce);
        add({ "Правообладатель" }, "Иванов Иван Иванович", inForce);
        add({ "Примечание" }, "квартира в муниципальной собственности с 2020",
            QStringLiteral("not in force"));
        for (const char *plain :
             { "судебный приказ о взыскании долга за ЖКУ", "взыскание задолженности 12 000 руб.",
               "торговое помещение", "пай выплачен 1995", "л/с переоформляется",
               "квартира принадлежит Иванову И.И.", "ранее принадлежала Петрову П.П." })
            add(besideAndRemarks, plain, inForce);
        // Beside the owner's name a doubt in words is of him.
        for (const char *plain :
             { "ошибка в площади", "л/с переоформлен на собственника в 2019 (был на прежнего)" })
            add(besideAndRemarks.mid(0, 5), plain, inForce);
        add({ "Основание" }, "соглашение о разделе имущества от 12.03.2019", inForce);
        add({ "Наследник" }, "сын Петров П.П.", doubt);
        add({ "Наследник" }, "нет", inForce);
        // Notes joined by a slash are read apart: an end beside a note is not the note's, but a
        // bare end after another matter's note is that matter's.
        const QStringList remarksAndCell { ", ", "\n", "Примечание", "Комментарий" };
        for (const char *end : { "погашена запись 12.03.2019 / счётчики ХВС/ГВС поверены",
                                 "запись погашена 12.03.2019 / не член товарищества",
                                 "тел. 89115551234 / право прекращено 12.03.2019" })
            add(remarksAndCell, end, ended);
        for (const char *open : { "наследственное дело открыто / долг за ЖКУ 12 345,67 руб.",
                                  "тел. 89115551234 / прекращено 12.03.2019",
                                  "в кв. проживают квартиранты / конфискация",
                                  "ранее принадлежала Козлову В.И. / прекращено/действует" })
            add(remarksAndCell, open, doubt);
        for (const char *matter : { "2018: долг 23 000 / 2019: погашен", "член ТСЖ / выбыл 2019",
                                    "СНИЛС 123-456-789 01 / тел. 89115551234" })
            add(remarksAndCell, matter, inForce);
        // An owner's term written with a month in words, or with "г.".
        for (const char *term :
             { "владелец до июнь 2020", "владелец до 03.07.2015 г.",
               "собственник до 17 июня 2016 г.", "собственник по 12 марта 2019 г." })
            add({ "Примечание", "Отметка УК" }, term, QStringLiteral("not in force"));
        add({ "Примечание" }, "собственник до 17 июня 2099 г.", doubt);
        // An earlier record's end beside the right.
        add({ " (" }, "ранее - 35-35-01/012/2008-345, погашено", doubt);
    }

    // Whatever place the words stand in, the right is listed in force only where each end they
    // speak of is plainly another matter's, ended only where they plainly end the right, its
    // record or its owner's holding, and else not read, the words quoted.
    void endWordsInEveryPlace()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, listed);
        QStringList headers = extractHeader().mid(0, 10);
        QStringList row = owner("35:1", "1", "45", "Иванов", "", "", "Собственность, № 35-1");
        if (path == QLatin1String(" ("))
            row[9] += path + text + QLatin1Char(')');
        else if (path == QStringLiteral("Собственник ("))
            row[5] += QStringLiteral(" (") + text + QLatin1Char(')');
        else if (path == QStringLiteral("Собственник, "))
            row[5] = QStringLiteral("Иванов Иван Иванович, ") + text;
        else if (path == QStringLiteral("Собственник"))
            row[5] = text;
        else if (path == QLatin1String("="))
            row[9] = text;
        else if (path == QStringLiteral("Тип собственника, "))
            row[6] += QStringLiteral(", ") + text;
        else if (QStringLiteral(",;\n").contains(path.at(0)))
            row[9] += path + text;
        else {
            headers << QString() << path;
            row << QString() << text;
        }
        readExtract(workbook("places.xlsx", { headers, row }, false, true));
        const QString said = saidOfFirstRow(text);
        // Where only a wrong certainty is a fault, a doubt or the other certainty will do.
        if (listed == QLatin1String("not in force"))
            QVERIFY2(said == QLatin1String("ended") || said == QLatin1String("doubt"),
                     qPrintable(said));
        else if (listed == QLatin1String("not ended"))
            QVERIFY2(said == QLatin1String("in force") || said == QLatin1String("doubt"),
                     qPrintable(said));
        else
            QCOMPARE(said, listed);
    }

    void aLongCellIsReadInLinearTime_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("counted");
        const QString remark = QStringLiteral("Примечание");
        const QString right = QStringLiteral("Право");
        // Terms of another matter, each in a bracket left open, that each term is read against.
        QTest::newRow("brackets left open") << remark << " (член ТСЖ до 2019" << true;
        QTest::newRow("brackets closed") << remark << " (льгота до 2019)" << true;
        // Labels whose values stand on the next line: one clause of every line.
        QTest::newRow("labels over lines") << remark << " Льгота:\n" << true;
        // Words looked at against every word after them in one clause.
        QTest::newRow("former members") << remark << " бывший член ТСЖ" << true;
        QTest::newRow("new members") << remark << " новый член ТСЖ" << true;
        QTest::newRow("ends denied") << remark << " не было не было прекращено" << true;
        // In the right's own cell: encumbrances' ends, square brackets and parentheses, open and
        // closed, names, records and labels.
        QTest::newRow("encumbrances' ends in the right's cell")
            << right << " прекращено (ипотека)" << false;
        QTest::newRow("encumbrances' ends in the right's cell, each with a blank after it")
            << right << "прекращено (ипотека) " << false;
        QTest::newRow("arrests' ends in the right's cell")
            << right << "прекращено [арест] " << false;
        QTest::newRow("square brackets in the right's cell")
            << right << " прекращено [ипотека]" << false;
        QTest::newRow("brackets left open in the right's cell") << right << " (ипотека" << true;
        QTest::newRow("records of encumbrances in the right's cell")
            << right << " Ипотека, запись погашена 23.07.2015;" << false;
        QTest::newRow("names in the right's cell") << right << " Петров П.П.," << false;
        QTest::newRow("ends with names in the right's cell")
            << right << " прекращено (к Петрову П.П.)" << false;
        QTest::newRow("labels in the right's cell")
            << right << " Дата прекращения права: -;" << false;
        QTest::newRow("encumbrances' ends in a remark")
            << remark << " прекращено (ипотека)" << true;
        // Arrests, days and brackets of every sort, names, terms and records, in every place a
        // long text may stand.
        QTest::newRow("arrests and their ends in the right's cell")
            << right << " арест 01.02.2019 снят 03.04.2020" << false;
        QTest::newRow("days in the right's cell") << right << " 01.02.2020" << true;
        QTest::newRow("brackets nested in the right's cell") << right << " (ипотека" << true;
        QTest::newRow("brackets unbalanced in the right's cell")
            << right << " прекращено ((ипотека)" << false;
        QTest::newRow("brackets closed alone in the right's cell")
            << right << " ) прекращено" << false;
        const QString owner = QStringLiteral("Собственник");
        QTest::newRow("names in the owner's cell") << owner << " Петров Петр Петрович," << false;
        QTest::newRow("words in the owner's cell") << owner << " Иванов Иван Иванович" << false;
        QTest::newRow("arrests and their ends in a remark")
            << remark << " арест наложен снят" << true;
        QTest::newRow("days in a remark") << remark << " 01.02.2020" << true;
        QTest::newRow("previous owners in a remark")
            << remark << " прежний собственник Орлов продал 12.03.2019," << true;
        QTest::newRow("encumbrances' records in their column")
            << "Ограничение прав и обременение объекта недвижимости"
            << " Ипотека в силу закона, запись погашена 23.07.2015;" << true;
        // Clauses inside brackets, questions of other matters, passings and words mistyped.
        QTest::newRow("notes beside ends in brackets in the right's cell")
            << right << " (прекращено 05.06.2021, тел. 89115551234 (моб.))" << false;
        QTest::newRow("questions of other matters in a remark") << remark << " тел. ?," << true;
        QTest::newRow("passings in registration in a remark")
            << remark << " переход права на регистрации" << false;
        QTest::newRow("mistyped ends in a remark") << remark << " прекрашено" << false;
        // Slashes with nothing to join, and notes each joined by one.
        QTest::newRow("bare slashes in a remark") << remark << " / " << true;
        QTest::newRow("notes joined by slashes in a remark") << remark << " / долг 2019" << true;
    }

    // A cell of any length a spreadsheet keeps is read in time that grows with its length, not
    // with its square; a longer one is refused before it is read (the xlsx reader's tests).
    void aLongCellIsReadInLinearTime()
    {
        QFETCH(QString, place);
        QFETCH(QString, term);
        QFETCH(bool, counted);
        const bool inRight = place == QStringLiteral("Право");
        const bool inOwner = place == QStringLiteral("Собственник");
        // Rows of one owner each, every right, owner or cell of a column of its own the given
        // length.
        const auto writeCells = [this, &term, &place, inRight, inOwner](int rows, int length) {
            QStringList headers = extractHeader().mid(0, 10);
            headers << QString() << (inRight || inOwner ? QStringLiteral("Примечание") : place);
            QList<QStringList> table { headers };
            // The whole cell the given length, its first words included.
            const QString first = (inRight ? QStringLiteral("Собственность")
                                       : inOwner ? QStringLiteral("Петров Петр Петрович")
                                                 : QStringLiteral("Собственник"))
                + (term.startsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" "));
            const QString text = first + term.repeated((length - first.size()) / term.size());
            for (int row = 1; row <= rows; ++row) {
                QStringList cells = owner(QStringLiteral("35:%1").arg(row), QString::number(row),
                                          "45", inOwner ? text : QStringLiteral("Иванов"), "", "",
                                          inRight ? text : QStringLiteral("Собственность"));
                cells << QString() << (inRight || inOwner ? QString() : text);
                table << cells;
            }
            return TestFiles::writeWorkbookParts(
                m_dir.filePath(QStringLiteral("long%1.xlsx").arg(rows)), inlineSheet(table));
        };
        const QString tenCellsFile = writeCells(10, 3276);
        const QString oneCellFile = writeCells(1, 32760);
        // Each read twice over, so that a few milliseconds of noise weigh little; the two taken
        // in turns and the fastest turn of each kept, so that a busy machine, which slows some
        // turns, slows neither side alone, and the first reading's setting up is not counted.
        const auto readTwice = [this](const QString &file) {
            const ProcessorClock clock;
            for (int time = 0; time < 2; ++time)
                readExtract(file);
            return clock.elapsed();
        };
        qint64 tenCells = std::numeric_limits<qint64>::max();
        qint64 oneCell = tenCells;
        for (int turn = 0; turn < 5; ++turn) {
            tenCells = qMin(tenCells, readTwice(tenCellsFile));
            oneCell = qMin(oneCell, readTwice(oneCellFile));
        }
        tenCells = qMax<qint64>(tenCells, 10);
        QCOMPARE(m_reader->listing().value(0).startsWith(QStringLiteral("1. Строка 1. ")), counted);
        qInfo("one cell read in %lld ms, the same text in ten in %lld ms", oneCell, tenCells);
        // The same text in ten cells and in one: ten times the ten cells' reading for a square;
        // a linear one, without the first reading's setting up, was seen at up to three times
        // theirs beside eight busy processes.
        QVERIFY2(oneCell < 4 * tenCells,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(oneCell).arg(tenCells)));
    }

    void markedBooks_data()
    {
        QTest::addColumn<QString>("book");
        for (const char *book : { "state-register", "management-company", "partnership" })
            QTest::newRow(book) << QString::fromUtf8(book);
    }

    // Lists written and marked row by row before the reader was made (see the README beside
    // them): no row is listed with a certainty its mark does not give. The share of plain rows
    // left in doubt is told.
    void markedBooks()
    {
        QFETCH(QString, book);
        const QList<QStringList> marked = csvRows(QString::fromUtf8(TestFiles::read(
            QStringLiteral(VT_SOURCE_DIR "/tests/data/extracts/%1.csv").arg(book))));
        QVERIFY(marked.size() > 250);
        QList<QStringList> rows;
        QStringList marks;
        for (const QStringList &row : marked) {
            marks << row.value(0);
            rows << row.mid(1);
        }
        readExtract(workbook("book.xlsx", rows));
        QVERIFY2(m_reader->refusal().isEmpty(), qPrintable(m_reader->refusal()));
        // Each listed line by the number of its row.
        static const QRegularExpression rowNumber(
            QStringLiteral("^(?:\\d+\\. )?Строка (\\d+)\\. "));
        QHash<int, QString> lines;
        for (const QString &line : m_reader->listing()) {
            const QRegularExpressionMatch found = rowNumber.match(line);
            if (found.hasMatch())
                lines.insert(found.captured(1).toInt(), line);
        }
        // Rows whose mark the rule reads otherwise: an end told with an encumbrance in square
        // brackets in the right's cell is the encumbrance's, as in parentheses.
        const QList<QPair<QString, int>> readOtherwise { { "state-register", 75 },
                                                         { "state-register", 305 } };
        QStringList wrong;
        int plain = 0;
        int doubted = 0;
        for (int row = 1; row < marks.size(); ++row) {
            const QString line = lines.value(row);
            const QString said = line.endsWith(QStringLiteral("Не учтена: право прекращено"))
                ? QStringLiteral("ended")
                : line.contains(QStringLiteral(". Строка ")) ? QStringLiteral("in_force")
                                                             : QStringLiteral("unknown");
            if (said != QLatin1String("unknown") && said != marks.at(row)
                && !readOtherwise.contains(qMakePair(book, row + 1)))
                wrong << QStringLiteral("%1 (%2): %3").arg(marks.at(row)).arg(row + 1).arg(line);
            if (marks.at(row) == QLatin1String("in_force")) {
                ++plain;
                doubted += said == QLatin1String("unknown") ? 1 : 0;
            }
        }
        qInfo("%d of %d plain rows not counted (%.1f %%)", doubted, plain, 100.0 * doubted / plain);
        for (const QString &one : qAsConst(wrong))
            qInfo("%s", qPrintable(one));
        QVERIFY(wrong.isEmpty());
    }

    // A cell far below the rows, in the sheet's last row, costs what a cell in the row after
    // them costs: the listing follows the cells the sheet holds, not the rows it spans.
    void aStrayFarCellCostsNothing()
    {
        QStringList headers = extractHeader().mid(0, 10);
        QList<QStringList> table { headers };
        for (int row = 1; row <= 120; ++row)
            table << owner(QStringLiteral("35:%1").arg(row), QString::number(row), "45", "Иванов",
                           "", "", QStringLiteral("Собственность"));
        const auto readWith = [this, &table](int strayRow) {
            const QString file = TestFiles::writeWorkbookParts(
                m_dir.filePath(QStringLiteral("stray.xlsx")), inlineSheet(table, strayRow));
            const ProcessorClock clock;
            for (int time = 0; time < 4; ++time)
                readExtract(file);
            return clock.elapsed();
        };
        const qint64 near = qMax<qint64>(readWith(table.size() + 1), 20);
        const qint64 far = readWith(1048576);
        QCOMPARE(m_reader->listing().value(119).left(16), QStringLiteral("120. Строка 120."));
        qInfo("a stray cell in the last row read in %lld ms, in the row after the rows in %lld ms",
              far, near);
        QVERIFY2(far < 2 * near,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(far).arg(near)));
    }

    // A register of several hundred rows as a management company makes it from extracts: owners
    // of every sort, shares and joint rights, the titles of the documents the rights rest on, and
    // the columns an extract has of the object and the data. Every row is listed with its share.
    void aRegisterOfSeveralHundredRows()
    {
        const QStringList persons { "Иванов Иван Иванович",
                                    "О Сон Ми",
                                    "ван дер Берг Ханс",
                                    "Петрова А.С.",
                                    "Алиев Рашид Гасан оглы",
                                    "Ким Ир Сен",
                                    "Смирнова-Кольцова Мария Петровна",
                                    "И.И. Сидоров",
                                    "Кузнецов Пётр Сергеевич.",
                                    "Ли Ен Хо",
                                    "Фёдорова Анна",
                                    "аль-Фаси Ахмед",
                                    "С.М. О",
                                    "М.Де Лука",
                                    "П.Г.ван дер Линден",
                                    "Алиева Айгюн Рафик гызы",
                                    "Ди Маттео Роберто Карлович" };
        const QStringList bodies {
            "ООО «Рога, копыта и К»",
            "ЗАО Иванов и Сыновья",
            "ТСЖ «Дом и сад»",
            "Город Москва",
            "Московская область",
            "Российская Федерация",
            "Муниципальное образование «Город Энск»",
            "Банк ВТБ (ПАО)",
            "Российская Федерация / Министерство обороны Российской "
            "Федерации",
            "Общество с ограниченной ответственностью \"Альфа, Бета и Гамма\""
        };
        const QStringList documents {
            "Соглашение о прекращении права общей совместной собственности и определении долей от "
            "10.10.2015",
            "Решение Энского районного суда Энской области от 01.02.2016 о прекращении права общей "
            "долевой собственности и выделе доли в натуре",
            "Договор купли-продажи квартиры от 12.03.2012",
            "Свидетельство о праве на наследство по закону от 01.06.2018",
            "Договор передачи жилого помещения в собственность граждан от 05.11.1993"
        };
        const QStringList soleRights { "Собственность",
                                       "Единоличная собственность",
                                       "Личная собственность",
                                       "VIII. Собственность",
                                       "Право собственности",
                                       "XXXVIII. Собственность",
                                       "Собственность; право перешло к нему по наследству" };
        const QStringList objectColumns { "Статус объекта",
                                          "Документ, подтверждающий право собственности",
                                          "Дата регистрации перехода права",
                                          "Состояние помещения",
                                          "Действует с",
                                          "Дата актуальности сведений",
                                          "Актуальная площадь",
                                          "Дата снятия показаний" };
        const QStringList statuses { "Актуальная", "Актуальная запись", "Запись актуальна",
                                     "Актуальная (зарегистрирована)" };
        Rows rows;
        QStringList listed;
        const auto add = [&](int premises, const QString &name, const QString &kind,
                             const QString &share, const QString &denominator, const QString &right,
                             const QString &listedShare) {
            QStringList row = owner(QStringLiteral("77:01:0001001:%1").arg(1000 + premises),
                                    QString::number(premises), QStringLiteral("45.5"), name, share,
                                    denominator, right);
            row[6] = kind;
            const QString document = documents.at((premises + rows.size()) % documents.size());
            row << QString()
                << (premises % 2 ? QStringLiteral("Учтенный") : QStringLiteral("Ранее учтенный"))
                << document << "15.03.2016"
                << "Удовлетворительное"
                << "15.03.2016"
                << "01.12.2024"
                << "45.5"
                << "25.11.2024";
            // The record's status, read with the right.
            const QString status = statuses.at(rows.size() % statuses.size());
            row << status;
            QStringList shown = row.mid(0, 10);
            shown[9] += QStringLiteral("\nСтатус записи: ") + status;
            rows << row;
            listed << ownerLine(rows.size(), rows.size(), shown, listedShare);
        };
        const QString whole = QStringLiteral("1/1 (1.0000000000000000000)");
        const QString person = QStringLiteral("Физическое лицо");
        const QString body = QStringLiteral("Юридическое лицо");
        for (int premises = 1; premises <= 225; ++premises) {
            const QString record = QStringLiteral(", № 77-77/001/2015-%1").arg(premises);
            const QString name = persons.at(premises % persons.size());
            const QString other = persons.at((premises + 5) % persons.size());
            switch (premises % 5) {
            case 0:
                add(premises, name, person, "", "",
                    soleRights.at(premises / 5 % soleRights.size()) + record, whole);
                break;
            case 1:
                add(premises, bodies.at(premises / 5 % bodies.size()), body, "1", "1",
                    "Собственность" + record, whole);
                break;
            case 2: {
                const QString right = "Общая долевая собственность" + record + ", доля в праве 1/2";
                add(premises, name, person, "", "", right, "1/2 (0.5000000000000000000)");
                add(premises, other, person, "", "",
                    right + "\nОснование: " + documents.at(premises % documents.size()),
                    "1/2 (0.5000000000000000000)");
                break;
            }
            case 3: {
                const QString right = "Общая совместная собственность супругов" + record;
                add(premises, name, person, "", "", right, "совместная собственность");
                add(premises, other, person, "", "", right, "совместная собственность");
                break;
            }
            default: {
                const QString right = "Общая долевая собственность" + record + "\n"
                    + documents.at(premises % documents.size());
                add(premises, name, person, "1", "4", right, "1/4 (0.2500000000000000000)");
                add(premises, other, person, "1/4", "", right, "1/4 (0.2500000000000000000)");
                add(premises, bodies.at(premises % bodies.size()), body, "1", "2", right,
                    "1/2 (0.5000000000000000000)");
            }
            }
        }
        QVERIFY(rows.size() >= 400);
        QStringList unread;
        for (int at = 0; at < objectColumns.size(); ++at)
            unread << QStringLiteral("%1 «%2»").arg(QChar('L' + at), objectColumns.at(at));
        listed << "Не прочитаны столбцы: " + unread.join(QStringLiteral(", "));
        readExtract(workbook(
            "register.xlsx",
            Rows { QStringList(extractHeader()) << objectColumns << "Статус записи" } + rows));
        const QStringList read = m_reader->listing();
        for (int at = 0; at < qMin(read.size(), listed.size()); ++at)
            QCOMPARE(read.at(at), listed.at(at));
        QCOMPARE(read.size(), listed.size());
    }

    void listingTellsItsProgress_data()
    {
        QTest::addColumn<int>("stopAt"); // the percentage at which progress stops the listing
        QTest::newRow("listed whole") << 101;
        QTest::newRow("stopped at once") << 0;
        QTest::newRow("stopped while the remarks are read") << 10;
        QTest::newRow("stopped while the rows are listed") << 90;
        QTest::newRow("stopped at the end") << 100;
    }

    // A register of several hundred rows with remarks read by their values tells its listing's
    // progress rising in small steps (a column settled by one of its values is passed at once),
    // and lists nothing once progress stops it.
    void listingTellsItsProgress()
    {
        QFETCH(int, stopAt);
        const XlsxReader sheet(workbook("company.xlsx", OwnersFixture::companyRegister().rows),
                               RegisterExtractReader::columnsRead);
        const RegisterExtractReader whole(sheet);
        QList<int> heard;
        const RegisterExtractReader reader(sheet, [&heard, stopAt](int percent) {
            heard << percent;
            return percent < stopAt;
        });
        QCOMPARE(heard.first(), 0);
        for (int at = 1; at < heard.size(); ++at) {
            QVERIFY(heard.at(at) > heard.at(at - 1));
            QVERIFY(heard.at(at - 1) < stopAt);
        }
        QVERIFY(reader.refusal().isEmpty());
        if (stopAt > 100) {
            QCOMPARE(heard.last(), 100);
            QVERIFY(heard.size() > 50);
            QCOMPARE(reader.listing(), whole.listing());
        } else {
            QVERIFY(heard.last() >= stopAt);
            QCOMPARE(reader.listing(), QStringList());
        }
    }

    // A register as a management company keeps it, its owners' rights ended, marked or said in
    // its own columns and words: every current owner is counted, no former one, and every end
    // that cannot be placed leaves its row not read.
    void aManagementCompanysRegister()
    {
        const OwnersFixture::CompanyRegister made = OwnersFixture::companyRegister();
        QVERIFY(made.listed.size() >= 200);
        QStringList listed;
        int shown = 0;
        for (int row = 1; row < made.rows.size(); ++row) {
            QStringList values = made.rows.at(row);
            values[9] = made.right.at(row - 1);
            const QString &said = made.listed.at(row - 1);
            if (said == QLatin1String("ended"))
                listed << endedLine(row, values);
            else if (said.startsWith(QStringLiteral("не известно")))
                listed << ownerLine(0, row, values, said);
            else
                listed << ownerLine(++shown, row, values, said);
        }
        listed << "Не прочитаны столбцы: " + made.unread.join(QStringLiteral(", "));
        readExtract(workbook("company.xlsx", made.rows));
        const QStringList read = m_reader->listing();
        for (int at = 0; at < qMin(read.size(), listed.size()); ++at)
            QCOMPARE(read.at(at), listed.at(at));
        QCOMPARE(read.size(), listed.size());
    }

    void headersMatchAsShown_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("column");
        QTest::newRow("as expected") << "Квартира" << 1;
        QTest::newRow("in the eleventh column") << "Квартира" << 10;
        QTest::newRow("trailing blank") << "Квартира " << 1;
        QTest::newRow("leading blank") << " Квартира" << 1;
        QTest::newRow("other case") << "квартира" << 1;
        QTest::newRow("beyond the eleventh column") << "Квартира" << 11;
        QTest::newRow("Latin look-alike letters") << "Kвapтиpa" << 1;
    }

    // A header is found as the sheet shows it, blanks around it and Latin look-alike letters
    // unseen; one not found is named, not read as an empty column.
    void headersMatchAsShown()
    {
        QFETCH(QString, header);
        QFETCH(int, column);
        QStringList headers = extractHeader();
        headers[1].clear();
        while (headers.size() <= column)
            headers << QString();
        headers[column] = header;
        QStringList data = extractRow("35:1", "2");
        while (data.size() <= column)
            data << QString();
        // The flat moves with its header: a column left without one is named as not read.
        data[1].clear();
        data[column] = QStringLiteral("12");
        readExtract(workbook("headers.xlsx", { headers, data }));
        // A Latin letter typed for the Cyrillic one it looks like is seen as that.
        const bool shown = header.trimmed() == QStringLiteral("Квартира")
            || header == QStringLiteral("Kвapтиpa");
        if (shown && column < 11) {
            QVERIFY(m_reader->refusal().isEmpty());
            QCOMPARE(listing(),
                     QStringList(extractLine(1, 1, "35:1", "12", "2", "0.5000000000000000000")));
        } else {
            QCOMPARE(m_reader->refusal(),
                     QStringLiteral("в столбцах A–K строки заголовков нет заголовка «Квартира»"));
            QVERIFY(listing().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestRegisterExtractReader)
#include "tst_registerextractreader.moc"
