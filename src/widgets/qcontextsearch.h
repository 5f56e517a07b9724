#ifndef QCONTEXTSEARCH_H
#define QCONTEXTSEARCH_H

#include "qmodmainwindow.h"

#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPopComboBox;
class QPushButton;
class QSqlQuery;

// Finds one record of a table by a typed part of a text column and hands its key back through
// ContextSearchClose(QString), an empty key on cancel.
class PanelContextSearch : public QWidget
{
    Q_OBJECT
public:
    // tableName, searchColumn, keyColumn, sortColumn: program constants, never user text. The
    // panel stays empty unless the first three are given; an empty sortColumn sorts by the
    // searched column.
    PanelContextSearch(QWidget *parent, const QString &tableName, const QString &searchColumn,
                       const QString &keyColumn, const QString &sortColumn);

    QGridLayout *gridLayout = nullptr;
    int maxShown = 20; // fewer matches than this are offered as a short list
    QString tableName;
    QString searchColumn;
    QString keyColumn;
    QString sortColumn;
    QLabel *lblStatus = nullptr;
    QLineEdit *edSearch = nullptr;
    QPopComboBox *cmbName = nullptr;
    QPushButton *pbOk = nullptr;
    QPushButton *pbCancel = nullptr;
    QCheckBox *chkIgnoreCase = nullptr;

    // The key of the current match, empty without one.
    QString selectedKey();

signals:
    void ContextSearchClose(QString);

public slots:
    void cmbChange();
    void edChange();
    void populateComboBox();
    void pbOk_clicked();
    void pbCancel_clicked();
    // The ending of "запис…" after a count: "ь", "и" or "ей".
    QString EndingOfWord(int NumberForWord);
    // The statement of the matches: shown text, key and sort value; its one placeholder takes
    // the search text as a LIKE pattern with the text's own wildcards escaped.
    QString ListQuery();
    // Esc: clears the search text, or with none cancels.
    void operateClearing();

private:
    int execListQuery(QSqlQuery &matches);
    void showMatches(QSqlQuery &matches);
};

// The window "Контекстный поиск" around the panel; closes on the panel's first answer.
class DlgContextSearch : public QModMainWindow
{
    Q_OBJECT
public:
    DlgContextSearch(QWidget *parent, const QString &tableName, const QString &searchColumn,
                     const QString &keyColumn, const QString &sortColumn);

    PanelContextSearch *panel = nullptr; // callers connect its ContextSearchClose(QString)

public slots:
    void operateClearing() override;
};

// The search of a house by its name, houses listed street by street in natural number order,
// over the active window. The caller connects the panel's answer and shows the window.
DlgContextSearch *newHouseSearch();

#endif // QCONTEXTSEARCH_H
