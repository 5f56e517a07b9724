#ifndef FLATSHEETS_H
#define FLATSHEETS_H

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class QXmlStreamReader;
class QXmlStreamWriter;
class XmlReport;

// LibreOffice's flat OpenDocument form of a workbook, one file a sheet, made ready to print:
// every line of a cell's text a paragraph of its own and, for a report file, each sheet with the
// report's pages. The file is read and written a row at a time, so that a workbook of any size
// takes the program little memory.
class FlatSheets
{
public:
    enum Failure { NoFailure, Unreadable, NoSheet, Unwritable };

    // report: the report file the workbook was read from, its sheet selected as it goes; null
    // for a workbook of another kind. sheetName: the only sheet kept; every sheet when empty.
    FlatSheets(XmlReport *report, const QString &sheetName);

    // Writes the sheets of flatFile into outDir as baseName.fods, or baseName-1.fods and on for
    // several unless oneFile; false on a failure, which failure and failedFile tell.
    bool split(const QString &flatFile, const QString &outDir, const QString &baseName);

    // Every sheet kept in the one file baseName.fods, as a window shows the workbook.
    bool oneFile = false;
    QStringList files;
    Failure failure = NoFailure;
    QString failedFile;

private:
    // A row style derived from another, added to the document's styles once the sheets are read.
    struct DerivedStyle
    {
        QString base;
        QString name;
        QList<QPair<QString, QString>> properties;
    };

    bool keeps(const QString &tableName);
    // Copies the table the reader stands on into fileName, a row at a time.
    bool copyTable(QXmlStreamReader &reader, const QString &fileName);
    // Starts the table, with the page style of its sheet in the report.
    void startTable(const QXmlStreamReader &reader, QXmlStreamWriter &writer);
    // The element the reader stands on, read whole.
    QDomElement readPiece(QXmlStreamReader &reader);
    void writePiece(QDomElement piece, QXmlStreamWriter &writer);
    // The row written as the painter draws the report's rows: a run of repeated rows is split
    // where the report's rows or page breaks need a row of its own.
    void writeRows(QDomElement row, QXmlStreamWriter &writer);
    QString derivedStyle(const QString &base, const QString &suffix,
                         const QList<QPair<QString, QString>> &properties);
    QString heightStyle(const QString &base, int pixels);
    QString pageStyle(const QString &base);
    bool startsPage(int row) const;
    // Gives the document the page styles of the sheets and the derived row styles.
    void addStyles(QDomDocument &flat);
    bool writeSheets(const QByteArray &skeleton, const QStringList &tableFiles,
                     const QString &outDir, const QString &baseName);

    XmlReport *m_report;
    const QString m_sheetName;
    bool m_sheetKept = false;
    // For a report: the sheets given its pages, in order, and the state of the sheet being read.
    QStringList m_pagedSheets;
    bool m_paging = false;
    QDomElement m_sourceRow;
    QVector<int> m_breakRows; // rows from 1 that start a page, in order
    int m_nextRow = 1;
    QList<DerivedStyle> m_derivedStyles;
    QSet<QString> m_derivedNames;
    QDomDocument m_pieces; // owns the piece being written
};

#endif // FLATSHEETS_H
