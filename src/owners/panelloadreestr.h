#ifndef PANELLOADREESTR_H
#define PANELLOADREESTR_H

#include "qabstractbasepanel.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPopComboBox;
class QProgressPanel;
class XlsxReader;

// The preview of a state-register extract (.xlsx) for a house: its rows listed as text, and a
// load that frames the same listing with an import log in the folder "Reesters". Nothing is
// written to the database. The file is read anew when it changed on disk, showing its progress.
class PanelLoadReestr : public QAbstractBasePanel
{
    Q_OBJECT
public:
    // The positions of the expected headers in `headers`.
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

    explicit PanelLoadReestr(QWidget *parent);
    ~PanelLoadReestr() override;

    QLabel *lblExplanation = nullptr;
    QLabel *lblHouse = nullptr;
    QPopComboBox *cmbHouseCode = nullptr;
    QPushButton *pbContextSearchAddress = nullptr;
    QPushButton *pbFromFile = nullptr;
    QLabel *lblFileName = nullptr; // the chosen file's path, the only place that holds it
    QPlainTextEdit *edListing = nullptr;
    QPushButton *pbLoad = nullptr;
    QProgressPanel *progress = nullptr; // shown while the file is read
    const QStringList headers;

    bool eventFilter(QObject *watched, QEvent *event) override;

    QString updateQuery() override;
    QString insertQuery() override;
    QString selectQuery() override;
    QString deleteQuery() override;
    QString listQuery() override;
    void newKey() override;
    void fillFields(const QSqlQuery &query) override;

public slots:
    void operateClearing(bool changeFocus) override;
    void pbContextSearchAddress_clicked();
    void ContextAddress(const QString &AddressKey);
    void LoadFromFile(bool NeedLoad, const QString &LogName);
    void pbFromFile_clicked();
    void pbOk_clicked();
    void pbLoad_clicked();
    // What an import of one row (values in the order of `headers`) would take from it: the
    // premises' account of the chosen house and the owner's data, as one line of the log.
    void UpdateOwner(const QStringList &ListValues, const QString &LogFileName);
    // The text without its blanks.
    QString SplitWithoutSpace(const QString &textForTrim) const;
    // The digits of the text.
    QString GetValueOnlyChifre(const QString &ValueStr) const;

private:
    bool fileChosen();
    // Whether the house list came whole; one that did not is read again here, when a house is
    // needed.
    bool housesRead();
    // The chosen file's sheet, read again when the file changed on disk since; empty after a
    // cancel.
    const XlsxReader &extract();
    // The headers looked for in the header row: the others stand right of one of them.
    QStringList headersLookedFor() const;
    // The column of each expected header in the header row; 0 for a missing one. Empty when
    // the row holds none of the headers looked for: it is no header row.
    QList<int> headerColumns(const XlsxReader &file) const;
    // Why the columns cannot be read when a value read right of its header would be read from
    // the column of another header looked for; empty when they can.
    QString misplacedColumn(const QList<int> &columns) const;
    // The columns the headers leave unread: those on the right's end or its record's status,
    // read as part of the right's text, and the others that hold data, named for the listing.
    void otherColumns(const XlsxReader &file, const QList<int> &columns, QList<int> *rightColumns,
                      QStringList *unread) const;
    // The lines of the listing: each owner's row with its share, each row that cannot be read
    // with the reason.
    QStringList listing(const XlsxReader &file, const QList<int> &columns) const;
    // The share of a row (values in the order of `headers`) as the listing shows it, and as
    // a fraction to sum ("1" for a joint owner); false with the reason when it cannot be read
    // or names no owner. shareShown says why the share cells cannot be taken as the sheet shows
    // them (a date, a fraction shown for another number), empty when they can; shareUnreadable
    // tells that a share cell holds a value that cannot be read.
    bool rowShare(const QStringList &values, const QString &shareShown, bool shareUnreadable,
                  QString *share, QString *fraction, QString *reason) const;

    // A record of the sheet: its first and last rows (a sheet made from an extract wraps a
    // long right onto rows of its own), its values in the order of `headers`, why its share
    // cells cannot be taken as the sheet shows them, whether one of them cannot be read, and
    // the header of the first other cell that cannot be read.
    struct SheetRow
    {
        int row;
        int lastRow;
        QStringList values;
        QString shareShown;
        bool shareUnreadable;
        QString unreadableHeader;
    };

    std::unique_ptr<XlsxReader> m_extract;
    // The file m_extract was read from, with its size and time of change then.
    QString m_extractPath;
    qint64 m_extractSize = 0;
    QDateTime m_extractModified;
    bool m_reading = false;
    bool m_housesRead = false;
};

#endif // PANELLOADREESTR_H
