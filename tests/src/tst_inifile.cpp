/*
 * Checks QIniFile by writing small settings files to a temporary folder, loading them and
 * examining the values, the node tree and the saved copy. A table of lookups pins how a line
 * splits into key and value and which of several equal keys is found. The other tests cover
 * integer defaults, loads that give an empty tree, edits and a very long line. Each test makes its
 * own QIniFile, so only the folder is shared between them.
 */
#include "qinifile.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The path of a new file holding content; loading it fails when it could not be written.
    QString write(const QByteArray &content, const QString &name = QStringLiteral("t.ini"))
    {
        const QString path = m_dir.filePath(name);
        return TestFiles::write(path, content) ? path : QString();
    }

private slots:
    // Where expectNull is true, lookups() never compares expected, so the empty string in those
    // rows is a filler.
    void lookups_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("expectNull");

        QTest::newRow("no final newline") << QByteArray("Server=db1") << "Server"
                                          << "db1" << false;
        // The key is all the text before the "=", its blank included, so "Server" finds nothing
        // here, while the next row finds "Server " with the value " db1".
        QTest::newRow("blanks belong to the key") << QByteArray("Server = db1\n") << "Server"
                                                  << "" << true;
        QTest::newRow("key with trailing blank") << QByteArray("Server = db1\n") << "Server "
                                                 << " db1" << false;
        QTest::newRow("value keeps its \"=\"") << QByteArray("Password=dGVzdA==\n") << "Password"
                                               << "dGVzdA==" << false;
        QTest::newRow("value holding a key") << QByteArray("Filter=Name=Ivanov\n") << "Filter"
                                             << "Name=Ivanov" << false;
        // The line splits at its first "=" alone: "k===" gives the key "k" and keeps the other two
        // as the value.
        QTest::newRow("value of only \"=\"") << QByteArray("k===\n") << "k"
                                             << "==" << false;
        QTest::newRow("last line ends in CR") << QByteArray("a=1\nServer=db1\r") << "Server"
                                              << "db1" << false;
        // An empty value reads as null, yet the search still ends at the first match and does not
        // go on to "x" in [B].
        QTest::newRow("first node wins even empty")
            << QByteArray("[A]\nServer=\n[B]\nServer=x\n") << "Server"
            << "" << true;
        QTest::newRow("key before sections first")
            << QByteArray("Server=r\n[A]\nServer=a\n") << "Server"
            << "r" << false;
        QTest::newRow("earlier section wins")
            << QByteArray("[A]\nServer=a\n[B]\nServer=b\n") << "Server"
            << "a" << false;
        QTest::newRow("section without bracket") << QByteArray("[Main\nk=v\n") << "k"
                                                 << "v" << false;
        QTest::newRow("CRLF line ends") << QByteArray("Server=db1\r\n") << "Server"
                                        << "db1" << false;
        // The explicit length 6 keeps the NUL and the bytes after it; without it QByteArray would
        // end at "k=a" and the row would test nothing.
        QTest::newRow("NUL ends the line") << QByteArray("k=a\0b\n", 6) << "k"
                                           << "a" << false;
        QTest::newRow("keys are case-sensitive") << QByteArray("server=x\n") << "Server"
                                                 << "" << true;
        QTest::newRow("missing key") << QByteArray("[Main]\n; note\n") << "Server"
                                     << "" << true;
        QTest::newRow("Cyrillic value") << QByteArray("Comment=Основная база\n") << "Comment"
                                        << QString::fromUtf8("Основная база") << false;
    }

    void lookups()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, expectNull);

        QIniFile ini;
        QVERIFY(ini.load(write(content)));
        const QString value = ini.value(key);
        // QString compares a null string equal to an empty one, so nullness needs its own check.
        QCOMPARE(value.isNull(), expectNull);
        if (!expectNull)
            QCOMPARE(value, expected);
    }

    void intValue()
    {
        QIniFile ini;
        QVERIFY(ini.load(write("AutoLogin=yes\nEmpty=\nCount=12\n")));
        QCOMPARE(ini.intValue(QStringLiteral("AutoLogin"), 0), 0);
        // The default stands in for a missing or empty value. "yes" is present but no number, so
        // it gives 0 even with the default 7.
        QCOMPARE(ini.intValue(QStringLiteral("AutoLogin"), 7), 0);
        QCOMPARE(ini.intValue(QStringLiteral("Empty"), 7), 7);
        QCOMPARE(ini.intValue(QStringLiteral("Missing"), 5), 5);
        QCOMPARE(ini.intValue(QStringLiteral("Count"), 5), 12);
    }

    void emptyAndMissingFiles()
    {
        QIniFile ini;
        QVERIFY(ini.load(write(QByteArray(), QStringLiteral("empty.ini"))));
        QVERIFY(!ini.root->firstChild);
        // A tree without nodes is not saved: save() reports failure.
        QVERIFY(!ini.save(m_dir.filePath(QStringLiteral("out.ini"))));

        QVERIFY(ini.load(write("Server=db1\n")));
        QCOMPARE(ini.value(QStringLiteral("Server")), QStringLiteral("db1"));
        // A failed load still drops what the earlier one read, so the old db1 must not be found
        // afterwards.
        QVERIFY(!ini.load(m_dir.filePath(QStringLiteral("missing.ini"))));
        QVERIFY(ini.value(QStringLiteral("Server")).isNull());
        QVERIFY(!ini.root->firstChild);
    }

    void treeShapeAndRoundTrip()
    {
        const QByteArray content(
            "; settings\nTop=1\n[Main]\nServer=db1\n\nServer=db2\n[Other]\nk=v\n");
        QIniFile ini;
        QVERIFY(ini.load(write(content)));

        QIniNode *comment = ini.root->firstChild;
        QVERIFY(comment->comment);
        QIniNode *main = ini.find(nullptr, QStringLiteral("[Main]"), false);
        QVERIFY(main);
        QCOMPARE(main->firstChild->name, QStringLiteral("Server"));
        QCOMPARE(QIniFile::lastChild(main)->value, QStringLiteral("db2"));
        // With Server twice in the section, findLast() gives the later node, whereas value() takes
        // the first match.
        QCOMPARE(ini.findLast(main, QStringLiteral("Server"))->value, QStringLiteral("db2"));

        const QString out = m_dir.filePath(QStringLiteral("roundtrip.ini"));
        QVERIFY(ini.save(out));
        QCOMPARE(TestFiles::read(out), content);
    }

    void valuesWithEqualsSurviveASave()
    {
        const QByteArray content("[Main]\nPassword=dGVzdA==\nFilter=Name=Ivanov\n");
        QIniFile ini;
        QVERIFY(ini.load(write(content)));
        const QString out = m_dir.filePath(QStringLiteral("equals.ini"));
        QVERIFY(ini.save(out));
        QCOMPARE(TestFiles::read(out), content);
    }

    void setValueAndRemove()
    {
        QIniFile ini;
        QVERIFY(ini.load(write("[Main]\nServer=db1\n")));
        ini.setValue(QStringLiteral("Server"), QStringLiteral("db9"));
        // An existing key is changed where it stands, but a new one is added at the end of the
        // root, outside [Main]. That is why User outlives the removal of the section below.
        ini.setValue(QStringLiteral("User"), QStringLiteral("admin"));
        QCOMPARE(ini.value(QStringLiteral("Server")), QStringLiteral("db9"));
        QCOMPARE(QIniFile::lastChild(ini.root)->name, QStringLiteral("User"));

        QIniFile::removeNode(ini.find(nullptr, QStringLiteral("[Main]"), false));
        QVERIFY(ini.value(QStringLiteral("Server")).isNull());
        QCOMPARE(ini.value(QStringLiteral("User")), QStringLiteral("admin"));
    }

    // A 100,000-byte line is one line: text far inside it never sets a key of its own.
    void longLineIsReadWhole()
    {
        // "Filter=" takes 7 bytes, so head is exactly 65024 bytes long and "Base=other" starts at
        // that offset. The filler then brings the 65034 bytes up to 100000.
        const QByteArray head = "Filter=" + QByteArray(65024 - 7, 'x');
        QByteArray line = head + "Base=other";
        line += QByteArray(100000 - line.size(), 'y');
        QIniFile ini;
        QVERIFY(ini.load(write(line + "\nBase=vt_demo\n")));
        QCOMPARE(ini.value(QStringLiteral("Filter")), QString::fromLatin1(line.mid(7)));
        QCOMPARE(ini.value(QStringLiteral("Base")), QStringLiteral("vt_demo"));
        QIniNode *first = ini.root->firstChild;
        // Exactly two nodes: a line cut into pieces would leave more.
        QVERIFY(first && first->next && !first->next->next);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
