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
// written to the database. The file is read anew when it changed on disk; its reading and its
// listing show their progress and can be cancelled.
class PanelLoadReestr : public QAbstractBasePanel
{
    Q_OBJECT
public:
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
    QProgressPanel *progress = nullptr; // shown while the file is read and listed
    const QStringList headers; // as the extract reader expects them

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
    // Whether the chosen file's sheet is kept as read: the file has not changed on disk since.
    bool extractKept() const;
    // The chosen file's sheet, read again unless kept, its reading filling barShare percent of
    // the progress bar; empty after a cancel.
    const XlsxReader &extract(int barShare);
    std::unique_ptr<XlsxReader> m_extract;
    // The file m_extract was read from, with its size and time of change then.
    QString m_extractPath;
    qint64 m_extractSize = 0;
    QDateTime m_extractModified;
    bool m_reading = false;
    bool m_housesRead = false;
};

#endif // PANELLOADREESTR_H
