#include "xlsxdocument.h"

#include "ziparchive.h"

#include <QDir>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Bounds no workbook of a register comes near; beyond them the file is taken as damaged.
const qint64 maxPartBytes = 64 * 1024 * 1024;
const int maxDepth = 64;
const int maxCells = 500000;
const int maxRow = 1048576;
const int maxColumn = 16384;

// Steps through the XML of one part of the workbook. A document type declaration (whose
// entities could expand without end) or nesting deeper than any part needs is a failure.
class PartReader
{
public:
    explicit PartReader(const QByteArray &bytes)
        : xml(bytes)
    { }

    // The next token; false at the end of the part and on failure.
    bool next()
    {
        if (m_failed || xml.atEnd())
            return false;
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > maxDepth)
                return fail();
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        case QXmlStreamReader::DTD:
            return fail();
        case QXmlStreamReader::Invalid:
            return fail();
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            return true;
        }
    }

    bool isStart(const char *name) const
    {
        return xml.isStartElement() && xml.name() == QLatin1String(name);
    }
    bool isEnd(const char *name) const
    {
        return xml.isEndElement() && xml.name() == QLatin1String(name);
    }
    QString attribute(const char *name) const
    {
        return xml.attributes().value(QLatin1String(name)).toString();
    }
    // The text up to the end of the element the reader stands on, which holds text only.
    QString elementText()
    {
        QString text;
        while (next() && !xml.isEndElement()) {
            if (xml.isStartElement()) {
                fail();
                return QString();
            }
            if (xml.isCharacters())
                text += xml.text();
        }
        return text;
    }
    bool failed() const { return m_failed; }

    QXmlStreamReader xml;

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }

    bool m_failed = false;
    int m_depth = 0;
};

// The text of a string item (<si> or <is>) the reader stands on: its own text or the text of its
// runs, without the phonetic reading.
QString stringItemText(PartReader &part, const char *itemName)
{
    QString text;
    int phonetic = 0;
    while (part.next() && !part.isEnd(itemName)) {
        if (part.isStart("rPh"))
            ++phonetic;
        else if (part.isEnd("rPh"))
            --phonetic;
        else if (part.isStart("t") && phonetic == 0)
            text += part.elementText();
    }
    return text;
}

// "C12" as row 12 and column 3; false for anything else.
bool parseCellReference(const QString &reference, int *row, int *column)
{
    const auto within = [](QChar character, char first, char last) {
        return character >= QLatin1Char(first) && character <= QLatin1Char(last);
    };
    int position = 0;
    int columnNumber = 0;
    while (position < reference.size() && position < 3
           && within(reference.at(position), 'A', 'Z')) {
        columnNumber = columnNumber * 26 + (reference.at(position).unicode() - 'A' + 1);
        ++position;
    }
    const int digits = reference.size() - position;
    if (position == 0 || digits < 1 || digits > 7)
        return false;
    int rowNumber = 0;
    for (; position < reference.size(); ++position) {
        if (!within(reference.at(position), '0', '9'))
            return false;
        rowNumber = rowNumber * 10 + (reference.at(position).unicode() - '0');
    }
    *row = rowNumber;
    *column = columnNumber;
    return true;
}

// The path in the archive of the sheet shown on opening: the workbook's active tab among its
// sheets, else the first. Empty for a workbook without sheets or a damaged one.
QString shownSheetPath(const ZipArchive &archive)
{
    bool found = false;
    PartReader workbook(archive.entry(QStringLiteral("xl/workbook.xml"), maxPartBytes, &found));
    if (!found)
        return QString();
    int activeTab = -1;
    QStringList sheetIds;
    while (workbook.next()) {
        if (workbook.isStart("workbookView") && activeTab < 0) {
            activeTab = qMax(0, workbook.attribute("activeTab").toInt());
        } else if (workbook.isStart("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &attribute : workbook.xml.attributes()) {
                if (attribute.name() == QLatin1String("id") && !attribute.prefix().isEmpty())
                    id = attribute.value().toString();
            }
            sheetIds << id;
        }
    }
    if (workbook.failed() || sheetIds.isEmpty())
        return QString();
    const int sheetIndex = activeTab >= 0 && activeTab < sheetIds.size() ? activeTab : 0;

    QString path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);
    PartReader relations(
        archive.entry(QStringLiteral("xl/_rels/workbook.xml.rels"), maxPartBytes, &found));
    while (found && relations.next()) {
        if (relations.isStart("Relationship")
            && relations.attribute("Id") == sheetIds.at(sheetIndex)) {
            const QString target = relations.attribute("Target");
            path = target.startsWith(QLatin1Char('/'))
                ? target.mid(1)
                : QDir::cleanPath(QStringLiteral("xl/") + target);
        }
    }
    return relations.failed() ? QString() : path;
}

// The workbook's shared strings; false when the part is damaged or holds too many.
bool readSharedStrings(const ZipArchive &archive, QStringList *strings)
{
    bool found = false;
    PartReader part(archive.entry(QStringLiteral("xl/sharedStrings.xml"), maxPartBytes, &found));
    while (found && part.next()) {
        if (part.isStart("si")) {
            if (strings->size() >= maxCells)
                return false;
            *strings << stringItemText(part, "si");
        }
    }
    return !part.failed();
}

// The value of a cell of the type (its "t" attribute) written as text; invalid for a shared
// string the workbook does not hold.
QVariant cellValue(const QString &type, const QString &text, const QStringList &sharedStrings)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = text.toInt(&ok);
        return ok && index >= 0 && index < sharedStrings.size() ? QVariant(sharedStrings.at(index))
                                                                : QVariant();
    }
    if (type == QLatin1String("b"))
        return text.trimmed() == QLatin1String("1");
    if (type.isEmpty() || type == QLatin1String("n")) {
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    return text;
}

} // namespace

XlsxReader::XlsxReader(const QString &fileName)
{
    if (!load(fileName))
        m_cells.clear();
}

QVariant XlsxReader::read(int row, int column) const
{
    return m_cells.value(qMakePair(row, column));
}

bool XlsxReader::load(const QString &fileName)
{
    const ZipArchive archive(fileName);
    if (!archive.isOpen())
        return false;
    const QString sheetPath = shownSheetPath(archive);
    QStringList sharedStrings;
    if (sheetPath.isEmpty() || !readSharedStrings(archive, &sharedStrings))
        return false;

    bool found = false;
    PartReader sheet(archive.entry(sheetPath, maxPartBytes, &found));
    if (!found)
        return false;
    int row = 0;
    int column = 0;
    while (sheet.next()) {
        if (sheet.isStart("row")) {
            const QString number = sheet.attribute("r");
            row = number.isEmpty() ? row + 1 : number.toInt();
            column = 0;
        } else if (sheet.isStart("c")) {
            const QString reference = sheet.attribute("r");
            if (reference.isEmpty())
                ++column;
            else if (!parseCellReference(reference, &row, &column))
                return false;
            if (row < 1 || row > maxRow || column < 1 || column > maxColumn
                || m_cells.size() >= maxCells)
                return false;
            const QString type = sheet.attribute("t");
            QString text;
            bool hasValue = false;
            while (sheet.next() && !sheet.isEnd("c")) {
                if (sheet.isStart("v")) {
                    text = sheet.elementText();
                    hasValue = true;
                } else if (sheet.isStart("is")) {
                    text = stringItemText(sheet, "is");
                    hasValue = true;
                }
            }
            const QVariant value = hasValue ? cellValue(type, text, sharedStrings) : QVariant();
            if (value.isValid())
                m_cells.insert(qMakePair(row, column), value);
        }
    }
    return !sheet.failed();
}
