/*
 * Writes a workbook of generated register rows, and decompresses a workbook's parts without
 * parsing them. The writer puts the headers in row 1 and the data from row 2 on, and returns what
 * the save reports; the reader overwrites one buffer with each block it inflates.
 */
#include "registerextract.h"

#include "xlsxdocument.h"

#include <QFile>

#include <zip.h>

bool writeRegisterExtract(const QString &path, int rows)
{
    XlsxDocument book(path);
    book.addSheet(QString());
    const XlsxFormat plain;
    const QStringList headers {
        "Кадастровый номер", "Квартира",         "Площадь", "Тип",   "Назначение",
        "Собственник",       "Тип собственника", "Доля",    "Доля2", "Право"
    };
    for (int column = 0; column < headers.size(); ++column)
        book.write(1, column + 1, headers.at(column), plain);
    int flat = 0;
    int owners = 0;
    for (int row = 2; row < rows + 2; ++row) {
        // One, two or three owners a premises, in turn.
        if (owners == 0) {
            // flat % 3 + 1 gives 2, 3 and 1 owners for premises 1, 2 and 3, so they take rows 2-3,
            // 4-6 and 7.
            ++flat;
            owners = flat % 3 + 1;
        }
        // owners counts down from row to row while share keeps the full count: premises 2 has
        // owners 3, 2, 1 and share 3 throughout.
        const int share = flat % 3 + 1;
        const QString number = QStringLiteral("35:28:0102003:%1").arg(1000 + flat);
        const QStringList cells {
            number,
            QString::number(flat),
            QStringLiteral("%1.%2").arg(30 + flat % 50).arg(flat % 100),
            QStringLiteral("Помещение"),
            QStringLiteral("Жилое помещение"),
            QStringLiteral("Собственников %1 Собственник Собственникович").arg(row),
            QStringLiteral("Физическое лицо"),
            QStringLiteral("1"),
            QString::number(share),
            QStringLiteral("Общая долевая собственность, № %1-35/012/2009-%2 от 17.06.2009")
                .arg(number)
                .arg(owners),
        };
        for (int column = 0; column < cells.size(); ++column)
            book.write(row, column + 1, cells.at(column), plain);
        --owners;
    }
    return book.save();
}

bool inflateWorkbookParts(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool ok = true;
    // Static keeps the 64 KiB off the stack, but calls running at once would share it.
    static char buffer[65536];
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < entries && ok; ++index) {
        const char *name = zip_get_name(archive, zip_uint64_t(index), 0);
        if (!name || qstrncmp(name, "xl/", 3) != 0)
            continue;
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!file) {
            ok = false;
            break;
        }
        zip_int64_t count;
        while ((count = zip_fread(file, buffer, sizeof buffer)) > 0) { }
        // zip_fread returns 0 at the end of an entry and -1 on an error, which also ends the outer
        // loop.
        ok = count == 0;
        zip_fclose(file);
    }
    zip_discard(archive);
    return ok;
}
