/*
 * Feeds small RTF strings and hand-built DOCX archives to readRtf and readDocx, then compares the
 * paragraphs, block formats and character formats that land in a QTextDocument. Two lookup helpers
 * find a text in the result, so a check can ask for the format of a word without knowing its
 * position. The program's user guide goes through the same DOCX reader and is held to its
 * headings, bullets and wording. The last tests drive QDocumentWindow, with a missing file and
 * with a real one, and press the button that passes the file to xdg-open, whose exit code the test
 * chooses.
 */
#include "docxreader.h"
#include "qdocumentwindow.h"
#include "rtfreader.h"
#include "standins.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

namespace {

// The format of the fragment that holds the text.
QTextCharFormat formatOf(const QTextDocument &document, const QString &text)
{
    // Fragments are runs of one character format, so the text asked for must lie inside a single
    // run. "жирный и" would not be found in the sample below, because the bold ends before the
    // blank.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    // Reached when no fragment holds the text; the empty format carries no weight, size or italics
    // of its own.
    return QTextCharFormat();
}

// Searches the joined text of each block, so unlike formatOf it also finds a text that spans
// several formats. The first match wins, which is why the callers pass text that is distinctive
// enough.
QTextBlock blockWith(const QTextDocument &document, const QString &text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    // An invalid block marks a failed search; the heading check in the guide test relies on
    // isValid() to report which heading is absent.
    return QTextBlock();
}

// Sizes in w:sz are half-points: the default 24 gives 12 pt and the heading's 32 gives 16 pt.
// Outline level 0 is the top one and becomes heading level 1. The Strong style sets both bold and
// italic, so that a run can switch off one of them and keep the other.
const char stylesXml[]
    = "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<w:styles xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>\n"
      "<w:docDefaults><w:rPrDefault><w:rPr><w:sz "
      "w:val='24'/></w:rPr></w:rPrDefault></w:docDefaults>\n"
      "<w:style w:type='paragraph' w:default='1' w:styleId='a'><w:name w:val='Normal'/></w:style>\n"
      "<w:style w:type='paragraph' w:styleId='1'><w:name w:val='heading 1'/><w:basedOn "
      "w:val='a'/>\n"
      "<w:pPr><w:outlineLvl w:val='0'/></w:pPr><w:rPr><w:b/><w:sz w:val='32'/></w:rPr></w:style>\n"
      "<w:style w:type='character' w:styleId='Strong'><w:rPr><w:b/><w:i/></w:rPr></w:style>\n"
      "</w:styles>";

// Each paragraph carries a trap for the reader: italics that belong to the paragraph mark, a w:tab
// that defines a tab stop and is no character, deleted text, a field instruction, an empty
// paragraph, a list item, and a choice with a fallback of which one branch may appear.
const char documentXml[]
    = "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'\n"
      " xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'><w:body>\n"
      "<w:p><w:pPr><w:pStyle "
      "w:val='1'/><w:rPr><w:i/></w:rPr></w:pPr><w:r><w:t>Заголовок</w:t></w:r></w:p>\n"
      "<w:p><w:pPr><w:jc w:val='center'/><w:tabs><w:tab w:val='left' "
      "w:pos='720'/></w:tabs></w:pPr>\n"
      "<w:r><w:rPr><w:b/></w:rPr><w:t>жирный</w:t></w:r><w:r><w:t xml:space='preserve'> и "
      "</w:t></w:r>\n"
      "<w:r><w:rPr><w:rStyle w:val='Strong'/><w:b w:val='0'/></w:rPr><w:t>курсив</w:t></w:r>\n"
      "<w:del><w:r><w:delText>удалено</w:delText></w:r></w:del>\n"
      "<w:r><w:instrText>PAGE</w:instrText></w:r></w:p>\n"
      "<w:p/>\n"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val='0'/><w:numId w:val='1'/></w:numPr><w:ind "
      "w:left='720'/></w:pPr>\n"
      "<w:r><w:t>пункт</w:t><w:tab/><w:t>после табуляции</w:t><w:br/><w:t>новая "
      "строка</w:t></w:r></w:p>\n"
      "<w:p><w:r><mc:AlternateContent><mc:Choice><w:t>надпись</w:t></mc:Choice>\n"
      "<mc:Fallback><w:t>запасной вариант</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>\n"
      "</w:body></w:document>";

} // namespace

class TestDocumentReaders : public QObject
{
    Q_OBJECT

private slots:
    void rtfText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QStringList>("expected");
        // Six hex escapes are six bytes of the declared code page, one letter each. The text ends
        // in \par, yet no empty paragraph is expected after it.
        QTest::newRow("code page 1251") << QByteArray(
            R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Times;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2\par})")
                                        << QStringList { "Привет" };
        // The same bytes without \ansicpg must give the same word, so the fallback is the Cyrillic
        // page and not 1252.
        QTest::newRow("no code page reads as 1251")
            << QByteArray(R"({\rtf1\ansi \'cf\'f0\'e8\'e2\'e5\'f2})") << QStringList { "Привет" };
        QTest::newRow("code page 1252")
            << QByteArray(R"({\rtf1\ansi\ansicpg1252 caf\'e9})") << QStringList { "café" };
        QTest::newRow("unicode with a stand-in")
            << QByteArray(R"({\rtf1\ansi\uc1\u1055?\u1088?\u1080\'3f!})") << QStringList { "При!" };
        QTest::newRow("two stand-ins")
            << QByteArray(R"({\rtf1\uc2\u8212\'97\'97x})") << QStringList { "—x" };
        // RTF writes code units above 32767 as signed 16-bit numbers: -3913 + 65536 = 61623 =
        // 0xF0B7.
        QTest::newRow("negative unicode")
            << QByteArray(R"({\rtf1\u-3913?})") << QStringList { QString(QChar(0xF0B7)) };
        QTest::newRow("stand-in count ends with its group")
            << QByteArray(R"({\rtf1{\uc0\u1071}\u1071?})") << QStringList { "ЯЯ" };
        // Tables and document properties are skipped by their known names, while \* marks a group
        // to be skipped when its control word is unknown.
        QTest::newRow("hidden destinations")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;})"
                          R"({\*\generator Writer;}{\info{\title T}}Text{\*\unknown hidden}})")
            << QStringList { "Text" };
        // \line stays within its paragraph as U+2028, where \par starts a new one. The single
        // blank after a control word ends the word and is no text, so "two" has no blank in front.
        QTest::newRow("paragraphs and special characters")
            << QByteArray(R"({\rtf1 one\par two\line three\tab four \{x\}\\ )"
                          R"(\emdash\~\ldblquote q\rdblquote\-})")
            << QStringList { "one", QStringLiteral("two\u2028three\tfour {x}\\ —\u00A0“q”\u00AD") };
        // A backslash directly before a line break means \par, although a bare line break means
        // nothing.
        QTest::newRow("backslash before a line break")
            << QByteArray("{\\rtf1 a\\\nb}") << QStringList { "a", "b" };
        // The two bytes after "\bin2 " are "}{", which are data and must not count as braces. The
        // next brace closes the picture group, and b is text again.
        QTest::newRow("binary data")
            << QByteArray(R"({\rtf1 a{\pict\bin2 }{}b})") << QStringList { "ab" };
        QTest::newRow("line breaks of the file are no text")
            << QByteArray("{\\rtf1 a\r\nb\\par\r\n}") << QStringList { "ab" };
    }

    void rtfText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QStringList, expected);
        QTextDocument document;
        readRtf(rtf, &document);
        // The whole list is compared, so a surplus empty paragraph fails a row just as a wrong
        // letter does.
        QCOMPARE(TestFiles::paragraphs(document), expected);
    }

    void rtfFormatsFollowTheGroups()
    {
        QTextDocument document;
        // Formats open and close with groups and resets: bold ends with its brace, \pard ends the
        // centring, and \fs28 is 14 pt in half-points. Of the two blanks after \i the first ends
        // the control word and the second is text, hence "plain slanted".
        readRtf(R"({\rtf1\pard\qc{\b bold}\fs28 big\par\pard\li720 plain\i  slanted\par})",
                &document);
        QCOMPARE(TestFiles::paragraphs(document), QStringList({ "boldbig", "plain slanted" }));
        QCOMPARE(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(document.begin().next().blockFormat().alignment(), Qt::AlignLeft);
        // \li720 is in twips, 1440 to the inch: half an inch, or 48 pixels at 96 dpi.
        QCOMPARE(document.begin().next().blockFormat().leftMargin(), 48.0);
        QCOMPARE(formatOf(document, "bold").fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(document, "big").fontWeight() != QFont::Bold);
        QCOMPARE(formatOf(document, "big").fontPointSize(), 14.0);
        QVERIFY(!formatOf(document, "plain").fontItalic());
        QVERIFY(formatOf(document, "slanted").fontItalic());
    }

    void docxParagraphsAndFormats()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sample.docx"));
        // A DOCX file is a zip archive; the text and its styles are two separate entries, and the
        // heading checks need both.
        QVERIFY(TestFiles::writeZip(path,
                                    { { "word/document.xml", QByteArray(documentXml) },
                                      { "word/styles.xml", QByteArray(stylesXml) } }));
        QTextDocument document;
        QVERIFY(readDocx(path, &document));
        // Deleted text and the PAGE instruction are gone, the empty paragraph is kept, the list
        // item gets a bullet and a tab in front, and the Choice branch wins over the Fallback.
        QCOMPARE(TestFiles::paragraphs(document),
                 QStringList({ "Заголовок", "жирный и курсив", "",
                               QStringLiteral("•\tпункт\tпосле табуляции\u2028новая строка"),
                               "надпись" }));

        const QTextBlock heading = document.begin();
        QCOMPARE(heading.blockFormat().headingLevel(), 1);
        // The bold and the 16 pt come from the paragraph style alone, since the run sets no format
        // itself.
        QCOMPARE(formatOf(document, "Заголовок").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(document, "Заголовок").fontPointSize(), 16.0);
        // The w:i sits in the run properties of the paragraph, which format the paragraph mark and
        // not the text of its runs.
        QVERIFY(!formatOf(document, "Заголовок").fontItalic());

        QCOMPARE(heading.next().blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(formatOf(document, "жирный").fontWeight(), int(QFont::Bold));
        // The run after the bold one sets nothing, so it must fall back to the default weight and
        // to the 12 pt of the document defaults.
        QCOMPARE(formatOf(document, " и ").fontWeight(), int(QFont::Normal));
        QCOMPARE(formatOf(document, " и ").fontPointSize(), 12.0);
        // The run's own w:b with value 0 overrides the bold of its Strong style, while the italics
        // of that style remain.
        QCOMPARE(formatOf(document, "курсив").fontWeight(), int(QFont::Normal));
        QVERIFY(formatOf(document, "курсив").fontItalic());
        QCOMPARE(blockWith(document, "пункт").blockFormat().leftMargin(), 48.0);
    }

    // Covers three ways to fail: a file that is no zip archive, an archive without
    // word/document.xml, and a path where nothing exists.
    void notADocxDocument()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("text.docx"));
        QVERIFY(TestFiles::write(text, "plain text"));
        const QString emptyZip = dir.filePath(QStringLiteral("empty.docx"));
        QVERIFY(TestFiles::writeZip(emptyZip, { { "readme.txt", QByteArray("x") } }));

        for (const QString &path : { text, emptyZip, dir.filePath(QStringLiteral("none.docx")) }) {
            // A new document for each path, so the emptiness checked below belongs to this read
            // alone. A refused file must leave nothing behind in it.
            QTextDocument document;
            QVERIFY2(!readDocx(path, &document), qPrintable(path));
            QVERIFY(document.isEmpty());
        }
    }

    void theUserGuideKeepsItsLayout()
    {
        // The guide is looked up beside the built program, in its help folder, so this test needs
        // that folder in place and not just the sources.
        const QString guide = QFileInfo(QStringLiteral(VT_PROGRAM_PATH)).absolutePath()
            + QStringLiteral("/help/VT_help.docx");
        QTextDocument document;
        QVERIFY(readDocx(guide, &document));
        const QTextBlock title = document.begin();
        QCOMPARE(title.text(), QStringLiteral("Справка по работе с программой «Вельтрана»"));
        QCOMPARE(title.blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(formatOf(document, "Справка по работе").fontWeight(), int(QFont::Bold));

        const QStringList headings { "1. Запуск программы",    "2. Дома и собственники",
                                     "3. Подготовка собрания", "4. Регистрация участников",
                                     "5. Голосование",         "6. Протокол и его печать" };
        for (const QString &heading : headings) {
            const QTextBlock block = blockWith(document, heading);
            QVERIFY2(block.isValid(), qPrintable(heading));
            QCOMPARE(block.blockFormat().headingLevel(), 1);
        }
        // The guide's list items must carry the same bullet and tab that the reader puts before
        // the item in the small sample.
        QVERIFY(
            blockWith(document, "Esc — очистка формы").text().startsWith(QStringLiteral("•\t")));
        QCOMPARE(formatOf(document, "Esc").fontWeight(), int(QFont::Bold));
        QVERIFY(
            document.toPlainText().contains(QStringLiteral("файлы report*.xml и report*.xlsx")));
        // Double asterisks would be leftover bold marks of a plain-text markup. The single ones in
        // the file masks checked just before are real text and have to stay.
        QVERIFY(!document.toPlainText().contains(QStringLiteral("**")));
        // The spreadsheet program the print windows hand a document to.
        QVERIFY(document.toPlainText().contains(QStringLiteral("LibreOffice Calc")));
        // Beyond the name of the option the program's print window itself gives.
        QVERIFY(!document.toPlainText()
                     .remove(QStringLiteral("Сохранять отчет в формате Excel (xlsx)"))
                     .contains(QStringLiteral("Excel")));
        // The windows as the program has them: every option of the notice's print window, the
        // register's print closed while it totals by premises, the question on unsaved votes, the
        // extract shown and logged but never written to the owners.
        for (const char *text :
             { "Отчет без горизонтальных разрывов на страницы",
               "Сохранять отчет в формате Excel (xlsx)", "Печать числовых значений в формате числа",
               "Переносить данные в колонках, если не помещаются", "Сохранять отчет в формате PDF",
               "Печатать объявление", "Печатать индивидуальные повестки",
               "Печать c итогом по помещениям не доступна!",
               "Голоса изменены. Сохранить изменения?",
               "Выписка не записывается в реестр собственников" })
            QVERIFY2(document.toPlainText().contains(QString::fromUtf8(text)), text);
    }

    void aDocumentWindowWithoutItsFile()
    {
        QDocumentWindow window;
        // Nothing exists at this path, so the window has no text to show and its button for
        // another program is disabled.
        window.openFile(QStringLiteral("missing/JK 44-48.rtf"));
        QVERIFY(window.text().isEmpty());
        QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("pbOpenExternally"))->isEnabled());

        // The same window is reused, which checks that the failed opening does not keep the button
        // disabled.
        window.openFile(TestDb::sourcePath(QStringLiteral("site/docs/pr44.rtf")));
        QVERIFY(
            window.text().contains(QStringLiteral("Приказ Минстроя России от 28.01.2019 N 44/пр")));
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("pbOpenExternally"))->isEnabled());
    }

    // The file goes to the desktop's opener; a failure it reports, or no opener at all (the
    // offscreen desktop has none), is told with the file's name.
    void openerFailuresAreReported_data()
    {
        QTest::addColumn<int>("exitCode"); // of the opener; -1 for none on PATH
        QTest::addColumn<QString>("reason"); // empty when nothing is to be said
        QTest::newRow("opened") << 0 << QString();
        // Exit code 3 expects the same wording as a missing opener, because the user's situation
        // is the same. Code 4 is told as an error of the opener, with its number.
        QTest::newRow("no program for the file") << 3 << QStringLiteral("для него нет программы");
        QTest::newRow("the program failed") << 4 << QStringLiteral("сообщила об ошибке (код 4)");
        QTest::newRow("no opener") << -1 << QStringLiteral("для него нет программы");
    }

    void openerFailuresAreReported()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        // Declared before the programs that live in it, so the folder is removed after they are
        // destroyed.
        const QTemporaryDir dir;
        ProgramStandIns programs(dir.filePath(QStringLiteral("bin")));
        // With -1 no xdg-open is added, and the click meets a desktop that has no opener.
        if (exitCode >= 0)
            programs.addXdgOpen(exitCode);
        programs.hideOtherPrograms();
        const QString file = TestDb::sourcePath(QStringLiteral("site/docs/pr44.rtf"));
        QDocumentWindow window;
        window.openFile(file);
        // In place before the click, so that a message box raised during it is counted too.
        DialogWatcher boxes;
        window.findChild<QPushButton *>(QStringLiteral("pbOpenExternally"))->click();
        if (exitCode >= 0) {
            // The opener is a separate process, so its call is awaited, up to a minute on a slow
            // machine. It must be called once, with the absolute path as its one argument.
            QTRY_COMPARE_WITH_TIMEOUT(programs.calls(QStringLiteral("xdg-open")).size(), 1, 60000);
            QCOMPARE(programs.calls(QStringLiteral("xdg-open")).first(),
                     QStringList { QFileInfo(file).absoluteFilePath() });
        }
        if (reason.isEmpty()) {
            // There is no event to wait for when nothing should happen, so a short fixed pause
            // gives an unwanted box the time to appear before the count.
            QTest::qWait(300);
            boxes.poll();
            QCOMPARE(boxes.count(), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, 60000);
        QCOMPARE(boxes.last().title, QStringLiteral("Открыть во внешней программе"));
        // The file's name and the reason are looked for separately, which leaves the rest of the
        // sentence free to change.
        QVERIFY2(boxes.last().text.contains(QStringLiteral("pr44.rtf"))
                     && boxes.last().text.contains(reason),
                 qPrintable(boxes.last().text));
    }
};

// Creates the QApplication that the windows need and runs the slots. The moc file is included
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestDocumentReaders)
#include "tst_documentreaders.moc"
