#ifndef QABSTRACTBASEPANEL_H
#define QABSTRACTBASEPANEL_H

#include "qbasepanel.h"
#include "transactions.h"

#include <QPointer>

class QAction;
class QSqlError;
class QSqlQueryWithLog;

// How save() writes the edited record.
enum SaveMode {
    UpdateOrInsert = 1, // the update when recordExists(), otherwise newKey() and the insert
    ReplaceRecord = 2 // the delete, then, when okToReinsert(), newKey() and the insert
};

// The panel that edits one record of one table. It runs the save, load and delete protocols
// inside transactions on the main database; a derived panel supplies the SQL and the steps it
// needs through the virtual operations below.
class QAbstractBasePanel : public QBasePanel
{
    Q_OBJECT
public:
    QAbstractBasePanel(QWidget *parent, int flags);

    int saveMode = UpdateOrInsert;
    QString deleteQuestion; // asked before a deletion; empty: no question
    QString copyQuestion; // asked before a copy; empty: no question
    const int flags; // PanelFlags
    QAction *actDelete = nullptr;
    QAction *actCopy = nullptr;
    QAction *actRefresh = nullptr;

    void formContextMenu(QMenu *menu) override;

    // The start of a panel made with DeferredInit is still to come: it clears the form.
    bool deferredStartPending() const { return initTimer != 0; }

public slots:
    virtual void operateSaving();
    virtual void operateClearing(bool changeFocus = true);
    virtual void operateDeletion();
    virtual void operateCopying();
    virtual void operateRefreshing();
    virtual void operateHelp();

signals:
    void saved();
    void deleted();

public:
    // Why a save by a row's key stored nothing: another copy deleted the row meanwhile.
    static QString deletedElsewhereText();
    virtual void createActions();
    virtual void deferredInit();
    virtual void clearFields();
    // No record was found to load.
    virtual void clearRecord();
    virtual void afterLoad();
    virtual bool transactSave();
    virtual bool recordExists();
    virtual bool preSave();
    virtual bool save();
    virtual bool postSave();
    virtual void load();
    // Copies the loaded row, on which query stands, into the editors.
    virtual void fillFields(const QSqlQuery &query);
    virtual bool transactDel();
    virtual bool preDel();
    virtual bool del();
    virtual bool postDel();
    virtual QString updateQuery() = 0;
    // Asked for after newKey(), so it can use the new key.
    virtual QString insertQuery() = 0;
    virtual QString selectQuery() = 0;
    virtual QString deleteQuery() = 0;
    // The list of a reference panel: name, key, further table columns.
    virtual QString listQuery() = 0;
    // The column of the keys of the table whose rows the panel gives keys and deletes by them;
    // none for a panel that does neither.
    virtual KeyColumn keyColumn() const;
    // Makes the key of a record about to be inserted and keeps it for insertQuery(): by default
    // the next of keyColumn().
    virtual void newKey();
    // Where newKey() keeps the key, which the insert may move on to one no other copy holds;
    // null for a panel whose insert takes its key itself.
    virtual QString *keyOfNewRecord();
    virtual void postCommit();
    virtual bool needPostCommit();
    virtual bool validate();
    virtual bool okToSave();
    virtual bool okToDelete();
    virtual bool okToReinsert();

protected:
    // Why the chosen record cannot be deleted; empty when it can, or when *failed says the check
    // failed (and said so). Asked before the question and again inside the deletion.
    virtual QString deletionRefusal(bool *failed) const;
    // The refusal asked again inside the deletion's transaction, said after the rollback.
    bool deletionAllowedInside();
    void timerEvent(QTimerEvent *event) override;
    // The framework's confirmation: "Внимание!", Yes and No, No the default.
    bool confirmed(const QString &question);
    // Whether every text field of this panel (not of a panel inside it) takes what it holds;
    // else the field's message, with the focus on the field.
    bool checkTypedInputs();
    // Whether the values typed are taken: every text field reads and the panel's own checks
    // pass; the save adds only the required fields to it, so that a route which fills those
    // itself checks the rest alike.
    bool checkTypedValues();
    // A refusal found inside the save's or the deletion's transaction (a step then returns
    // false): the critical box shows once the transaction is rolled back, so that no other copy of
    // the program waits on it; the focus then goes to the field, when one is given.
    void refuseSave(const QString &title, const QString &text, QWidget *field = nullptr);
    // Shows the refusal found inside a transaction run outside the save and the deletion, once
    // it is rolled back.
    void showRefusal();
    // No record is chosen any more: the one whose reading failed is no longer in the editors.
    void forgetUnreadRecord();
    // Says that the chosen record, which could not be read, is not saved or deleted.
    void unreadRecordRefusal(const QString &refusedAction);

private:
    // False with *error when the insert or its savepoint failed.
    bool insertUnderNewKey(QSqlQueryWithLog &query, QSqlError *error);
    bool keepKeyOfDeleted(QSqlQueryWithLog &query);
    // False, with the refusal, when the write by the record's key found no row.
    bool rowStillStored(const QSqlQueryWithLog &query);
    // A chosen record whose reading failed is neither saved nor deleted: what the editors show
    // is not that record. True, after saying so, when it is such a record.
    bool chosenRecordUnread(const QString &refusedAction);

    struct Refusal
    {
        QString title;
        QString text;
        QPointer<QWidget> field;
    };
    Refusal refusal;
    bool recordUnread = false;

    int initTimer = 0;
};

#endif // QABSTRACTBASEPANEL_H
