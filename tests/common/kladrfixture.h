#ifndef KLADRFIXTURE_H
#define KLADRFIXTURE_H

#include <QList>
#include <QString>

class KladrIndex;

// One row of a KLADR file: an object (13-digit code) or a street (17 digits).
struct KladrRow
{
    QString name;
    QString abbreviation;
    QString code;
    QString postalIndex;
};

// KLADR classifier files written with the program's own dBase writer, texts in code page 866
// as the classifier ships them.
namespace KladrFixture {

// "kladr.dbf": 8 fields of 40, 10, 13, 6, 4, 4, 11 and 1 characters.
bool writeObjects(const QString &path, const QList<KladrRow> &rows);
// "street.dbf": 7 fields of 40, 10, 17, 6, 4, 4 and 11 characters.
bool writeStreets(const QString &path, const QList<KladrRow> &rows);
// Both files of the sample classifier into a folder.
bool writeSample(const QString &folder);
// The sample classifier written into a folder and loaded into index from there.
bool loadSample(const QString &folder, KladrIndex &index);

// A region of two districts and a city of its own, a second region, and their streets.
QList<KladrRow> sampleObjects();
QList<KladrRow> sampleStreets();

} // namespace KladrFixture

#endif // KLADRFIXTURE_H
