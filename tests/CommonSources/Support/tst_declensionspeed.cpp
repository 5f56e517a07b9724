/*
 * Declines 10000 full names in a loop and fails if ProcessorClock counts 500 ms or more, or if the
 * last result is wrong.
 */
#include "commonSupport.h"
#include "testsupport.h"

#include <QtTest>

// Kept out of the valgrind runs: it measures time.
class TestDeclensionSpeed : public QObject
{
    Q_OBJECT

private slots:
    void aRegisterOfNamesDeclinesQuickly()
    {
        // Done before the clock starts, so loading the rules is not measured.
        spaceCommonSupport::initDeclensionRules();
        const QStringList names { QStringLiteral("Иванов Иван Иванович"),
                                  QStringLiteral("Петрова Анна Сергеевна"),
                                  QStringLiteral("Толстой Лев Николаевич"),
                                  QStringLiteral("Кузнецова Мария Ильинична") };
        const ProcessorClock clock;
        QString last;
        for (int i = 0; i < 2500; ++i) {
            // The case runs from 1 to 6; the last pass has i = 2499, which gives 4, the accusative
            // expected below.
            for (const QString &name : names)
                last = spaceCommonSupport::declineFullName(name, 1 + i % 6, 0, 1);
        }
        const qint64 elapsed = clock.elapsed();
        qInfo("10000 names declined in %lld ms", elapsed);
        QCOMPARE(last, QStringLiteral("Кузнецову Марию Ильиничну"));
        QVERIFY2(elapsed < 500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestDeclensionSpeed)
#include "tst_declensionspeed.moc"
