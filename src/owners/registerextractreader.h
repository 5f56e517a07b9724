#ifndef REGISTEREXTRACTREADER_H
#define REGISTEREXTRACTREADER_H

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <functional>

class XlsxReader;

// Reads the sheet of a state-register extract as the register writes it: the columns of the
// expected headers, each owner's right in force with its share, each row that cannot be read
// with the reason, and what the sheet holds beyond the rows read.
class RegisterExtractReader
{
    Q_DECLARE_TR_FUNCTIONS(RegisterExtractReader)
public:
    // The positions of the expected headers in `headers()`.
    enum Header {
        HeaderCadastralNumber = 0,
        HeaderFlat = 1,
        HeaderArea = 2,
        HeaderKind = 3,
        HeaderOwner = 4,
        HeaderOwnerKind = 5,
        HeaderShare = 6,
        HeaderShareDenominator = 7,
        HeaderRight = 8
    };

    // The columns of a sheet to open it with: every column is read, to name those the listing
    // leaves out.
    static constexpr int columnsRead = 16384;

    // The expected headers in the order of the listing.
    static QStringList headers();
    // A flat's number, written without blanks, without the word an extract may put before it:
    // "кв.14", "квартира14" and "14" are one flat.
    static QString withoutPremisesWord(const QString &flat);

    // progress hears the percentage of the listing made and stops it with false, which leaves
    // the listing empty.
    explicit RegisterExtractReader(const XlsxReader &file,
                                   const std::function<bool(int)> &progress = nullptr);

    // Why the sheet cannot be listed: its header row is not one or misses a header; empty when
    // it can.
    QString refusal() const { return m_refusal; }
    // The lines of the listing: each owner's row with its share, each row that cannot be read
    // with the reason, and what the sheet holds beyond them. Empty when refused.
    QStringList listing() const { return m_listing; }

private:
    // A cell of a column read beside the right: its column's label, its value, and whether the
    // column is one of remarks or of the owner's status rather than on the right's end.
    struct BesideCell
    {
        QString label;
        QString value;
        bool remark;
    };
    // A record of the sheet: its first and last rows (a sheet made from an extract wraps a
    // long right onto rows of its own), its values in the order of `headers()` (the right as
    // shown, with the columns read beside it), why its share cells cannot be taken as the sheet
    // shows them, whether one of them cannot be read, the header of the first other cell that
    // cannot be read, the right's text, and the cells read beside it.
    struct SheetRow
    {
        int row;
        int lastRow;
        QStringList values;
        QString shareShown;
        bool shareUnreadable;
        QString unreadableHeader;
        QString right;
        QList<BesideCell> beside;
    };

    // The headers looked for in the header row: the others stand right of one of them.
    QStringList headersLookedFor() const;
    // The column of each expected header in the header row; 0 for a missing one. Empty when
    // the row holds none of the headers looked for: it is no header row.
    QList<int> headerColumns() const;
    // Why the columns cannot be read when a header looked for is missing or a value read right
    // of its header would be read from the column of another header looked for; empty when
    // they can.
    QString columnsRefusal(const QList<int> &columns) const;
    QString misplacedColumn(const QList<int> &columns) const;
    // The columns the headers leave unread: those on the right's end or its record's status,
    // read as part of the right's text, and the others that hold data, named for the listing.
    // Columns on the end, read right of another header's, are read as both. A column is on the
    // end by its header; any other column is shown with the right, and listed in remarkColumns,
    // where the words of one of its values end the right or leave its end open, read under its
    // header (see RightEndWords): not where all speak of other matters ("исключён из членов ТСЖ",
    // "льгота до 01.02.2020", "прекращено" under "Членство в ТСЖ"). A document's column is read so
    // too ("признан недействительным", "продавец" naming the row's owner). A column about the
    // object, the premises or an encumbrance is neither, whatever its header's words or its
    // values.
    void otherColumns(const QList<int> &columns, QList<int> *rightColumns,
                      QList<int> *remarkColumns, QStringList *unread);
    // How a column the headers leave is read, by its header.
    enum class OtherColumn {
        Kind, // the kind's header, left of its values
        OnTheEnd, // on the right's end or its record's status
        Taken, // an expected header's own
        AsRight, // a second column of the right
        ByItsValues, // read with the right where one of its values speaks of an end
        Unread
    };
    OtherColumn otherColumn(int column, const QList<int> &columns) const;
    bool valuesSayEnded(int column, int ownerColumn);
    // Whether the column's header is the right's: a second column of the right.
    bool headedAsRight(int column) const;
    // The records of the sheet, a record wrapped onto the rows after it read as one.
    QList<SheetRow> sheetRecords(const QList<int> &columns, const QList<int> &rightColumns,
                                 const QList<int> &remarkColumns) const;
    QStringList listingLines(const QList<int> &columns);
    // The listing's steps: a row for each column read by its values, and a row listed. Tells
    // progress of the steps taken; false once it has stopped the listing.
    bool stepsTaken(qint64 steps);
    // The share of a row (values in the order of `headers()`) as the listing shows it, and as
    // a fraction to sum ("1" for a joint owner); false with the reason when it cannot be read
    // or names no owner. shareShown says why the share cells cannot be taken as the sheet shows
    // them (a date, a fraction shown for another number), empty when they can; shareUnreadable
    // tells that a share cell holds a value that cannot be read.
    bool rowShare(const QStringList &values, const QString &shareShown, bool shareUnreadable,
                  QString *share, QString *fraction, QString *reason) const;

    const XlsxReader &m_file;
    const std::function<bool(int)> m_progress;
    const QStringList m_headers;
    int m_rows = 0; // below the header row, holding cells
    qint64 m_steps = 0;
    qint64 m_stepsTaken = 0;
    int m_percent = -1;
    bool m_stopped = false;
    QString m_refusal;
    QStringList m_listing;
};

#endif // REGISTEREXTRACTREADER_H
