#include "bulletinsreport.h"
#include "documentfixture.h"
#include "messagereport.h"
#include "protocolreport.h"
#include "reestrreport.h"
#include "testsupport.h"

#include <QtTest>

// The documents of the demo database's held meeting, printed to PDF by LibreOffice.
class TestDemoDocuments : public QObject
{
    Q_OBJECT
private slots:
    void printed();
};

void TestDemoDocuments::printed()
{
    usePageSize();
    TestDb::createMain(QString(), true);
    DocumentFolder folder;
    QVERIFY(folder.isValid());
    const QStringList paths {
        CreateReestrReport(QStringLiteral("1")),
        CreateMessageReport(QStringLiteral("1"), true, false, false, QString()),
        CreateBulletinsReport(QStringLiteral("1")),
        CreateProtocolReport(QStringLiteral("1"), QStringLiteral("0"), false),
    };
    Office office;
    const QStringList texts = office.pdfTexts(paths);

    const QString house = QStringLiteral("г. Энск, ул. Садовая, д. 5");
    const QString firstItem = QStringLiteral("Об избрании председателя и секретаря");
    const QString lastItem = QStringLiteral("О предоставлении ПАО «Энсктелеком» в пользование");
    const QList<QStringList> expected {
        { "Реестр собственников помещений", "Иванов Сергей Петрович", "Смирнова Елена Викторовна",
          "7, комн. 3" },
        { "Уведомление о проведении годового общего собрания", house, firstItem, lastItem,
          "Инициаторы собрания:", "Иванов Сергей Петрович" },
        { "РЕШЕНИЕ (БЮЛЛЕТЕНЬ) № 1", house, firstItem, lastItem, "Смирнов Алексей Владимирович",
          "Уважаемый Алексей Владимирович !" },
        { "ПРОТОКОЛ № 1", house, firstItem, lastItem, "Собрание правомочно.",
          "1. Реестр собственников", "Копия уведомления о проведении годового общего собрания",
          "Приложение № 6" },
    };
    for (int document = 0; document < paths.size(); ++document) {
        // pdftotext breaks lines where the PDF does; compare with the blanks simplified.
        const QString text = texts.value(document).simplified();
        QVERIFY2(!text.isEmpty(), qPrintable(paths.at(document)));
        for (const QString &wanted : expected.at(document))
            QVERIFY2(text.contains(wanted), qPrintable(wanted));
    }
    TestDb::drop(QStringLiteral("VT_BASE"));
}

QTEST_MAIN(TestDemoDocuments)
#include "tst_demodocuments.moc"
