/*
 * Loads the objects of one address level as rows of text and code. Both ways of filling start with
 * restart, which empties the model and stops when a lower level has no parent. The index is then
 * searched match by match, whereas a source model is read row by row, with houses and the levels
 * above them tested by different columns.
 */
#include "qpopadrstandarditemmodel.h"

#include "kladrindex.h"
#include "legacycodec.h"

#include <QDate>
#include <QTextCodec>

namespace {

const int BufferSize = 255;

// Column positions of the FIAS rows a source model holds.
enum AddrObColumn {
    ActStatusColumn = 0,
    AoGuidColumn = 1,
    AoLevelColumn = 3,
    OffNameColumn = 15,
    ParentGuidColumn = 19,
    ShortNameColumn = 25
};
enum HouseColumn {
    HouseAoGuidColumn = 0,
    EndDateColumn = 2,
    HouseGuidColumn = 4,
    HouseNumColumn = 6
};

QVariant sourceValue(const QAbstractItemModel *source, int row, int column)
{
    return source->index(row, column).data();
}

} // namespace

QPopAdrStandardItemModel::QPopAdrStandardItemModel(QObject *parent)
    : QStandardItemModel(parent)
{ }

bool QPopAdrStandardItemModel::restart(int level, const QString &parentCode)
{
    clear();
    if (parentCode.isEmpty() && level != 0)
        return false;
    // clear() drops the columns too, so they are set up again; after a refusal above the model
    // stays without them.
    setColumnCount(2);
    return true;
}

void QPopAdrStandardItemModel::appendRow(const QString &text, const QString &code)
{
    // Named with its class because the two-argument appendRow here hides the base's. The model
    // takes ownership of both items.
    QStandardItemModel::appendRow({ new QStandardItem(text), new QStandardItem(code) });
}

void QPopAdrStandardItemModel::populate(KladrIndex *index, int level, const QString &parentCode,
                                        const QStringList *allowedCodes)
{
    if (!restart(level, parentCode) || !index)
        return;
    QTextCodec *codec = legacy8BitCodec();
    const QByteArray parent = codec->fromUnicode(parentCode);
    const bool filtered = allowedCodes && !allowedCodes->isEmpty();
    // Just the leading part of a row's code is compared, 17 characters for a street and 11 above
    // it. The entries of allowedCodes must have that length: with a 13-character row code, the
    // last two are ignored.
    const int compared = level == 4 ? 17 : 11;
    char code[BufferSize];
    char text[BufferSize];
    // Each find fills code and text for the row it returns. The search goes on from row + 1, or it
    // would find the same row again, and a negative result ends it.
    for (int row = index->find(level, false, 0, parent.constData(), code, text, BufferSize);
         row >= 0;
         row = index->find(level, false, row + 1, parent.constData(), code, text, BufferSize)) {
        const QString rowCode = codec->toUnicode(code);
        if (filtered && !allowedCodes->contains(rowCode.left(compared)))
            continue;
        appendRow(codec->toUnicode(text), rowCode);
    }
}

void QPopAdrStandardItemModel::populate(const QAbstractItemModel *source, int level,
                                        const QString &parentCode)
{
    if (!restart(level, parentCode) || !source)
        return;
    const QDate today = QDate::currentDate();
    for (int row = 0; row < source->rowCount(); ++row) {
        if (level == 5) {
            // The end date must lie after today, so a house whose date is today, or which has
            // none, is left out.
            if (sourceValue(source, row, HouseAoGuidColumn).toString() != parentCode
                || !(sourceValue(source, row, EndDateColumn).toDate() > today))
                continue;
            appendRow(sourceValue(source, row, HouseNumColumn).toString(),
                      sourceValue(source, row, HouseGuidColumn).toString());
            continue;
        }
        const int aoLevel = sourceValue(source, row, AoLevelColumn).toInt();
        // Regions are found by their level alone; parentCode is not looked at for them.
        const bool underParent = level == 0
            ? aoLevel == 1
            : sourceValue(source, row, ParentGuidColumn).toString() == parentCode;
        if (!underParent || sourceValue(source, row, ActStatusColumn).toInt() == 0
            || !levelMatches(level, aoLevel))
            continue;
        appendRow(QStringLiteral("%1 %2").arg(sourceValue(source, row, OffNameColumn).toString(),
                                              sourceValue(source, row, ShortNameColumn).toString()),
                  sourceValue(source, row, AoGuidColumn).toString());
    }
}

bool QPopAdrStandardItemModel::levelMatches(int level, int aoLevel)
{
    switch (level) {
    case 0:
        return aoLevel == 1;
    case 1:
        return aoLevel == 3;
    case 2:
        return aoLevel == 4;
    case 3:
        return aoLevel == 6;
    case 4:
        // A street list takes in everything deeper than a town: 7 matches here, while 6 belongs to
        // level 3.
        return aoLevel > 6;
    default:
        return false;
    }
}
