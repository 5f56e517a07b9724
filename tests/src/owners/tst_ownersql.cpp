/*
 * Checks that OwnerSql::shownDate() turns a stored yyyy-MM-dd text into dd.MM.yyyy and returns
 * other texts unchanged, with QDate as the yardstick.
 */
#include "ownersql.h"

#include <QDate>
#include <QtTest>

class TestOwnerSql : public QObject
{
    Q_OBJECT

private slots:
    void shownDateOfStoredText_data();
    void shownDateOfStoredText();
};

void TestOwnerSql::shownDateOfStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("date") << QStringLiteral("2019-04-30");
    QTest::newRow("leap day") << QStringLiteral("2020-02-29");
    QTest::newRow("no leap day") << QStringLiteral("2019-02-29");
    QTest::newRow("month 13") << QStringLiteral("2019-13-01");
    QTest::newRow("day 0") << QStringLiteral("2019-04-00");
    QTest::newRow("year 0") << QStringLiteral("0000-01-01");
    // The signed and spaced rows, up to "early year", keep ten characters, so a check of the
    // length alone would let them pass.
    QTest::newRow("signed month") << QStringLiteral("2019-+4-30");
    QTest::newRow("signed day") << QStringLiteral("2019-04-+3");
    QTest::newRow("signed year") << QStringLiteral("+019-04-30");
    QTest::newRow("spaced") << QStringLiteral("2019- 4-30");
    QTest::newRow("spaced after") << QStringLiteral("2019-4 -30");
    QTest::newRow("early year") << QStringLiteral("0019-04-30");
    QTest::newRow("short") << QStringLiteral("2019-4-30");
    QTest::newRow("shown form") << QStringLiteral("30.04.2019");
    QTest::newRow("time") << QStringLiteral("2019-04-30T10:00");
    QTest::newRow("empty") << QString();
}

// The stored ISO form turns into the shown one exactly as the date parser reads it; anything
// else is shown as stored.
void TestOwnerSql::shownDateOfStoredText()
{
    QFETCH(QString, stored);
    // The expected text is worked out, not listed in the rows: 2019-04-30 gives 30.04.2019, while
    // 2019-02-29 is no date and has to come back as it is.
    const QDate parsed = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(OwnerSql::shownDate(stored),
             parsed.isValid() ? parsed.toString(QStringLiteral("dd.MM.yyyy")) : stored);
}

// Only text and dates are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestOwnerSql)
#include "tst_ownersql.moc"
