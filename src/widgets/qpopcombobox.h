#ifndef QPOPCOMBOBOX_H
#define QPOPCOMBOBOX_H

#include "qabstractpopcombobox.h"

#include <QSqlDatabase>

class QCompleter;
class QPopStandardItemModel;

// The lookup combo box that owns its item model and fills it from SQL or from a list of texts,
// optionally narrowing the list by SQL while the user types.
class QPopComboBox : public QAbstractPopComboBox
{
    Q_OBJECT
public:
    QPopComboBox(QWidget *parent, bool clearInvalidateText);

    QString query; // the SQL of the last populate(QString)
    // The narrowing search; "%1" stands inside a quoted literal for the typed text in lower
    // case, whose quotes are doubled.
    QString contextQuery;
    QCompleter *savedCompleter = nullptr; // put aside while the narrowing search is on

    // On: every edit refills the list from contextQuery and the completer is put aside.
    // Off: the completer comes back and the list is refilled from query.
    void setContextSearch(bool on, const QString &contextQuery = QString());
    // The database the list is read from; the main database unless set.
    void setDatabase(const QSqlDatabase &db);
    // The column of the list whose text tells apart the rows of one shown name (the lookup
    // model's distinctionColumn).
    void setDistinctionColumn(int column);

public slots:
    // Refills the list (an empty query empties it); afterwards no row is current.
    void populate(const QString &query);
    void populate();
    // Refills the list from a flat list of texts, cols texts a row.
    void populate(const QStringList &list, int cols);
    // Refills the list with the records matching text, keeping text in the field.
    void populateContext(const QString &text);

private:
    QPopStandardItemModel *popModel() const;
    void forgetCompletionPrefix();
};

#endif // QPOPCOMBOBOX_H
