#ifndef QPOPADRSTANDARDITEMMODEL_H
#define QPOPADRSTANDARDITEMMODEL_H

#include <QStandardItemModel>
#include <QStringList>

class KladrIndex;

// The rows of one address level in PopModelLayout: the text in column 0, the code in column 1.
// Filled from the KLADR index, or from a model holding rows of the FIAS tables AddrOb or House
// with their columns at fixed positions.
class QPopAdrStandardItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit QPopAdrStandardItemModel(QObject *parent = nullptr);

    // The objects of level (0 region to 4 street) under parentCode, only those whose code is
    // listed in allowedCodes when that is given and not empty. Empty without a parent below
    // the regions.
    virtual void populate(KladrIndex *index, int level, const QString &parentCode,
                          const QStringList *allowedCodes);
    // The AddrOb rows of level (0-4) under the object parentCode, or for level 5 the houses of
    // that object still valid after today.
    virtual void populate(const QAbstractItemModel *source, int level, const QString &parentCode);

    // Whether a FIAS AOLevel belongs to level.
    static bool levelMatches(int level, int aoLevel);

private:
    // Empties the model; false when a level below the regions has no parent to list.
    bool restart(int level, const QString &parentCode);
    void appendRow(const QString &text, const QString &code);
};

#endif // QPOPADRSTANDARDITEMMODEL_H
