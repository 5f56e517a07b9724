#include "legacycodec.h"
#include "reportfiletext.h"
#include "testsupport.h"
#include "workprogress.h"

#include <QBuffer>
#include <QDomDocument>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

namespace {

// The report file's codec, counting the texts it is asked to encode without a converter state
// of the caller's: for each of them it sets up a converter of its own and drops it again.
class CountingCodec : public QTextCodec
{
public:
    QByteArray name() const override { return "x-counting-windows-1251"; }
    int mibEnum() const override { return -3000; }

    mutable int unkeptConverters = 0;

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override
    {
        return legacy8BitCodec()->toUnicode(in, length, state);
    }

    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override
    {
        if (!state)
            ++unkeptConverters;
        return legacy8BitCodec()->fromUnicode(in, length, state);
    }
};

// A sheet of rows lines long, each row written on lines of its own.
QDomDocument sheetOfRows(int rows)
{
    QDomDocument document;
    QDomElement table = document.appendChild(document.createElement(QStringLiteral("Workbook")))
                            .appendChild(document.createElement(QStringLiteral("Table")))
                            .toElement();
    for (int i = 1; i <= rows; ++i)
        table.appendChild(document.createElement(QStringLiteral("Row")))
            .appendChild(document.createElement(QStringLiteral("Data")))
            .appendChild(document.createTextNode(QStringLiteral("Квартира № %1").arg(i)));
    return document;
}

// A window that counts its paint events.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class TestReportFileText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { deleteTopLevelWidgets(); }

    // The file is written through one converter however many lines it has, and reads back.
    void oneConverterForTheWholeFile()
    {
        auto *codec = new CountingCodec; // codecs belong to Qt once made
        QBuffer file;
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(writeReportText(sheetOfRows(2000), &file, codec));
        QCOMPARE(codec->unkeptConverters, 0);
        const QString text = legacy8BitCodec()->toUnicode(file.data());
        QVERIFY(text.startsWith(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"x-counting-windows-1251\"?>")));
        QVERIFY(text.contains(QStringLiteral("<Data>Квартира № 1</Data>")));
        QVERIFY(text.contains(QStringLiteral("<Data>Квартира № 2000</Data>")));
    }

    // A large house's file takes seconds to write: the windows are painted meanwhile.
    void windowsRepaintWhileWriting()
    {
        PaintCounter window;
        QVERIFY(showExposed(&window, QSize(200, 100)));
        const WorkProgress work(QStringLiteral("Формируются бюллетени…"));
        // The work has run past the repaint interval when the file is written.
        QThread::msleep(300);
        window.paints = 0;
        window.update();
        QBuffer file;
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(writeReportText(sheetOfRows(100), &file, legacy8BitCodec()));
        QVERIFY(window.paints > 0);
    }
};

QTEST_MAIN(TestReportFileText)
#include "tst_reportfiletext.moc"
