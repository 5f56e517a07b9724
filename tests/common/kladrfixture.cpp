/*
 * Writes small address classifier files in dBase format and can load them into an index. The
 * public writers choose the field layout and pass it with the rows to one shared routine, which
 * lays each record out in memory and saves the file at the end. The sample rows go the same way,
 * so loading them exercises both the writer and the index. Failure at a step stops the chain and
 * comes back as false.
 */
#include "kladrfixture.h"

#include "dbffile.h"
#include "kladrindex.h"

#include <QFile>
#include <QTextCodec>
#include <QVector>

#include <cstring>

namespace {

// The name and width of one character field; the order in the layout list is the order in the
// file.
struct FieldSpec
{
    const char *name;
    int length;
};

// The first four fields take the texts of KladrRow in order, so each layout has to begin with
// name, abbreviation, code and index. The fields after them stay empty.
bool writeRows(const QString &path, const QVector<FieldSpec> &fields, const QList<KladrRow> &rows)
{
    QTextCodec *oem = QTextCodec::codecForName("IBM866");
    DbfFile file;
    // The calls on the file go in this order: the number of fields, each field, the header with
    // the number of records, the records, and the write to disk.
    if (!oem || !file.createFields(fields.size()))
        return false;
    int rowSize = 0;
    for (int i = 0; i < fields.size(); ++i) {
        if (!file.setField(i, fields[i].name, 'C', fields[i].length, 0))
            return false;
        // Each field takes one byte more than its width, for a closing zero. The eight object
        // fields add up to 89 characters and so to a row of 97 bytes, the seven street fields to
        // 92 and 99.
        rowSize += fields[i].length + 1;
    }
    if (!file.createHeader(rows.size()))
        return false;
    for (int record = 0; record < rows.size(); ++record) {
        const KladrRow &source = rows[record];
        const QString texts[]
            = { source.name, source.abbreviation, source.code, source.postalIndex };
        // Zero filling ends every text and leaves the unused fields empty.
        QByteArray row(rowSize, '\0');
        int offset = 0;
        for (int i = 0; i < fields.size(); ++i) {
            if (i < 4) {
                // Code page 866 has one byte a character, so cutting the bytes at the field's
                // width never splits a letter and keeps the copy inside the field.
                const QByteArray bytes = oem->fromUnicode(texts[i]).left(fields[i].length);
                std::memcpy(row.data() + offset, bytes.constData(), bytes.size());
            }
            offset += fields[i].length + 1;
        }
        if (!file.putRecord(record, reinterpret_cast<const unsigned char *>(row.constData()),
                            rowSize))
            return false;
    }
    return file.writeFile(QFile::encodeName(path).constData());
}

} // namespace

namespace KladrFixture {

bool writeObjects(const QString &path, const QList<KladrRow> &rows)
{
    return writeRows(path,
                     { { "NAME", 40 },
                       { "SOCR", 10 },
                       { "CODE", 13 },
                       { "INDEX", 6 },
                       { "GNINMB", 4 },
                       { "UNO", 4 },
                       { "OCATD", 11 },
                       { "STATUS", 1 } },
                     rows);
}

bool writeStreets(const QString &path, const QList<KladrRow> &rows)
{
    return writeRows(path,
                     { { "NAME", 40 },
                       { "SOCR", 10 },
                       { "CODE", 17 },
                       { "INDEX", 6 },
                       { "GNINMB", 4 },
                       { "UNO", 4 },
                       { "OCATD", 11 } },
                     rows);
}

bool writeSample(const QString &folder)
{
    return writeObjects(folder + QStringLiteral("/kladr.dbf"), sampleObjects())
        && writeStreets(folder + QStringLiteral("/street.dbf"), sampleStreets());
}

bool loadSample(const QString &folder, KladrIndex &index)
{
    // The files are written first, and the index is not touched when that fails. It gets the
    // folder with a closing slash.
    return writeSample(folder)
        && index.load(QFile::encodeName(folder + QLatin1Char('/')).constData());
}

QList<KladrRow> sampleObjects()
{
    // The two objects named Сосновка share the first eleven digits, 35005000012, and differ in the
    // last two, 00 and 51, so neither the name nor those eleven digits tell them apart.
    return {
        { "Энская", "обл", "3500000000000", "162000" },
        { "Заречный", "р-н", "3500500000000", "162630" },
        { "Лесной", "р-н", "3500700000000", "162640" },
        { "Энск", "г", "3500000100000", "162600" },
        { "Ромашкино", "г", "3500500200000", "162635" },
        { "Сосновка", "с", "3500500001200", "162631" },
        { "Сосновка", "п", "3500500001251", "162632" },
        { "Берёзовка", "д", "3500500001500", "162633" },
        { "Ёлкино", "д", "3500700000300", "162641" },
        { "Москва", "г", "7700000000000", "101000" },
        { "Московская", "обл", "5000000000000", "140000" },
    };
}

QList<KladrRow> sampleStreets()
{
    // A street's first eleven digits are those of its object: 35005000012 puts Центральная in
    // Сосновка, and 35000001000 puts Садовая and Ленина in Энск.
    return {
        { "Садовая", "ул", "35000001000004500", "162602" },
        { "Ленина", "ул", "35000001000001200", "162603" },
        { "Центральная", "ул", "35005000012000300", "162631" },
        { "Тверская", "ул", "77000000000028700", "125009" },
    };
}

} // namespace KladrFixture
