#include "sharetext.h"
#include "testsupport.h"

#include <QtTest>

// Kept out of the valgrind runs: it measures time.
class TestShareSpeed : public QObject
{
    Q_OBJECT

private slots:
    void registerTotalOfSixHundredSharesIsQuickAndExact()
    {
        // 300 premises, each with two owners on a five-digit denominator of its own; all
        // first shares are added before the second ones, so the common denominator grows to
        // thousands of digits before it shrinks back.
        QStringList shares;
        for (int i = 0; i < 300; ++i)
            shares << QStringLiteral("1/%1").arg(10007 + 97 * i);
        for (int i = 0; i < 300; ++i)
            shares << QStringLiteral("%1/%2").arg(10006 + 97 * i).arg(10007 + 97 * i);

        const ProcessorClock clock;
        ShareText total;
        for (const QString &share : qAsConst(shares))
            total = addShares(total, share);
        const qint64 elapsed = clock.elapsed();
        qInfo("600 shares summed in %lld ms", elapsed);

        QCOMPARE(total, QStringLiteral("300"));
        QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestShareSpeed)
#include "tst_sharespeed.moc"
