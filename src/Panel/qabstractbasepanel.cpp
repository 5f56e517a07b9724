/*
 * Edits one database record: checks and stores the form, loads a row into the editors, deletes a
 * row. A save goes from operateSaving() through validate() to transactSave(), which runs
 * preSave(), save() and postSave() as one transaction; a deletion goes from okToDelete() to
 * transactDel() in the same way. A refusal found inside a transaction waits in a member until
 * runTransaction() has returned. load() records whether its reading failed, and while that mark
 * stands both saving and deleting are refused.
 */
#include "qabstractbasepanel.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimerEvent>

QAbstractBasePanel::QAbstractBasePanel(QWidget *parent, int flags)
    : QBasePanel(parent)
    , flags(flags)
{
    // Replaces the name the base constructor gave. operateHelp() hands the current name to
    // openHelp(), so a derived panel that renames itself also changes the help it asks for.
    setObjectName(QStringLiteral("QAbstractBasePanel"));
    connect(pbOk, &QPushButton::clicked, this, &QAbstractBasePanel::operateSaving);
    if (flags & DeferredInit) {
        // The timer event is delivered by the event loop, after the constructors have returned, so
        // the virtual calls in timerEvent() reach the derived versions.
        initTimer = startTimer(100);
    } else {
        // The derived part does not exist yet: these are this class's versions.
        createActions();
        clearFields();
    }
}

void QAbstractBasePanel::timerEvent(QTimerEvent *event)
{
    // Once initTimer is 0 no event matches it, as Qt's timer ids are never 0: timers of derived
    // panels pass straight on.
    if (event->timerId() != initTimer) {
        QBasePanel::timerEvent(event);
        return;
    }
    // startTimer() repeats, so without this the start would run again every 100 ms and clear the
    // form each time. Zeroing the id first makes deferredStartPending() false for the calls below.
    killTimer(initTimer);
    initTimer = 0;
    // A panel that starts out of sight, a dock behind another, leaves the keys where they go.
    const bool outOfSight = window()->isVisible() && visibleRegion().isEmpty();
    // Guarded, because the calls below may delete the widget that holds the focus.
    const QPointer<QWidget> focused = window()->focusWidget();
    createActions();
    operateClearing(!(flags & NoInitialFocus));
    deferredInit();
    QWidget *taken = window()->focusWidget();
    // The focus goes back only if the start moved it into this panel. With nothing to return it
    // to, the new holder just gives it up.
    if (outOfSight && taken != focused && isAncestorOf(taken)) {
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        else
            taken->clearFocus();
    }
}

void QAbstractBasePanel::formContextMenu(QMenu *menu)
{
    // Before a deferred start the actions are still null; nothing is added then.
    if (!menu || !actDelete)
        return;
    menu->addAction(actDelete);
    menu->addAction(actCopy);
    menu->addAction(actRefresh);
}

void QAbstractBasePanel::createActions()
{
    actDelete = new QAction(tr("Удалить"), this);
    connect(actDelete, &QAction::triggered, this, &QAbstractBasePanel::operateDeletion);
    actCopy = new QAction(tr("Скопировать"), this);
    connect(actCopy, &QAction::triggered, this, &QAbstractBasePanel::operateCopying);
    actRefresh = new QAction(tr("Обновить"), this);
    connect(actRefresh, &QAction::triggered, this, &QAbstractBasePanel::operateRefreshing);
}

bool QAbstractBasePanel::confirmed(const QString &question)
{
    return QMessageBox::question(this, tr("Внимание!"), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void QAbstractBasePanel::operateSaving()
{
    // Disabled for the whole save, its message boxes included, so no second save can start.
    pbOk->setEnabled(false);
    if (validate() && transactSave()) {
        // Clearing comes before saved(), so a receiver cannot count on the saved values still
        // being in the editors. After a failed save this is skipped and the input stays.
        operateClearing(true);
        if (flags & EmitSignals)
            emit saved();
    }
    pbOk->setEnabled(true);
}

void QAbstractBasePanel::operateClearing(bool)
{
    clearFields();
}

void QAbstractBasePanel::operateDeletion()
{
    if (!okToDelete())
        return;
    if (!deleteQuestion.isEmpty() && !confirmed(deleteQuestion))
        return;
    if (!transactDel())
        return;
    operateClearing(true);
    if (flags & EmitSignals)
        emit deleted();
}

void QAbstractBasePanel::operateCopying() { }

void QAbstractBasePanel::operateRefreshing() { }

void QAbstractBasePanel::operateHelp()
{
    openHelp(objectName());
}

void QAbstractBasePanel::deferredInit() { }

void QAbstractBasePanel::clearFields()
{
    clearInputs(this);
}

void QAbstractBasePanel::clearRecord()
{
    // Runs without a loaded row, so an override of afterLoad() must not assume that fillFields()
    // came before it.
    afterLoad();
}

void QAbstractBasePanel::afterLoad() { }

void QAbstractBasePanel::refuseSave(const QString &title, const QString &text, QWidget *field)
{
    refusal = { title, text, field };
}

void QAbstractBasePanel::showRefusal()
{
    // Taken out and reset before the box opens, since the box runs an event loop. An empty text
    // means the transaction failed for another reason, so refuseSave() needs a text to have any
    // effect.
    const Refusal shown = refusal;
    refusal = Refusal();
    if (shown.text.isEmpty())
        return;
    QMessageBox::critical(this, shown.title, shown.text);
    if (shown.field)
        shown.field->setFocus();
}

bool QAbstractBasePanel::chosenRecordUnread(const QString &refusedAction)
{
    if (!recordUnread)
        return false;
    unreadRecordRefusal(refusedAction);
    return true;
}

void QAbstractBasePanel::unreadRecordRefusal(const QString &refusedAction)
{
    QMessageBox::critical(this, tr("Ошибка"),
                          tr("Выбранная запись не прочитана из базы данных: выберите ее снова. "
                             "%1")
                              .arg(refusedAction));
}

bool QAbstractBasePanel::transactSave()
{
    if (chosenRecordUnread(tr("Информация не сохранена!")))
        return false;
    // A refusal left from an earlier run would be shown again, and would also keep save() from
    // reporting a database error.
    refusal = Refusal();
    // The first step to return false stops the chain, so postSave() can rely on the record having
    // been written.
    if (!runTransaction(this, [this] { return preSave() && save() && postSave(); })) {
        showRefusal();
        return false;
    }
    // The transaction is over by now: nothing postCommit() does changes the result of the save.
    if (needPostCommit())
        postCommit();
    return true;
}

bool QAbstractBasePanel::recordExists()
{
    return true;
}

bool QAbstractBasePanel::preSave()
{
    return true;
}

bool QAbstractBasePanel::save()
{
    QSqlQueryWithLog query(mainDatabase);
    QSqlError levelFailure;
    bool result = false;
    switch (saveMode) {
    case UpdateOrInsert:
        if (recordExists())
            result = query.exec(updateQuery()) && rowStillStored(query);
        else
            result = insertUnderNewKey(query, &levelFailure);
        break;
    case ReplaceRecord:
        result = keepKeyOfDeleted(query) && query.exec(deleteQuery()) && rowStillStored(query);
        // When okToReinsert() says no, result stays true: the save then succeeds with the record
        // deleted and nothing inserted.
        if (result && okToReinsert())
            result = insertUnderNewKey(query, &levelFailure);
        break;
    }
    // A refusal says why the statement was not run; the insert's own level may fail after the
    // statement ran.
    if (!refusal.text.isEmpty())
        return result;
    // If the insert itself fails, the query holds the error and is reported below. If only the
    // savepoint fails, the query holds none, and levelFailure is shown instead.
    if (!result && !queryFailure(query).isValid() && levelFailure.isValid())
        ::errorMessage(this, query.lastQuery(), levelFailure);
    else
        errorMessage(query, 1);
    return result;
}

// The record loaded is written by its key: a statement that found no row under it finds a row
// another copy deleted meanwhile, and the edits are not written anywhere.
bool QAbstractBasePanel::rowStillStored(const QSqlQueryWithLog &query)
{
    if (!query.changedNoRow())
        return true;
    refuseSave(tr("Ошибка сохранения"), deletedElsewhereText());
    return false;
}

QString QAbstractBasePanel::deletedElsewhereText()
{
    return tr("Запись удалена в другой копии программы: изменения не сохранены.");
}

// Another copy of the program may have stored the key just taken: once more with a fresh one.
bool QAbstractBasePanel::insertUnderNewKey(QSqlQueryWithLog &query, QSqlError *error)
{
    return insertRetryingOnce(
        [&](QSqlError *failure) {
            // Inside the retried part, so that a second attempt takes a fresh key instead of
            // repeating the first one.
            newKey();
            QString *key = keyOfNewRecord();
            if (key)
                return insertUnderFreeKey(
                    query, *key,
                    [&](const QString &freeKey) {
                        *key = freeKey;
                        // Built only after the key has been written back through the pointer, so
                        // the statement and the panel's own field agree on the key finally used.
                        return insertQuery();
                    },
                    failure);
            if (query.exec(insertQuery()))
                return true;
            *failure = query.lastError();
            return false;
        },
        error);
}

bool QAbstractBasePanel::postSave()
{
    return true;
}

void QAbstractBasePanel::load()
{
    // Declared before the query so that it also spans the statements fillFields() and afterLoad()
    // may run: a failure in those marks the record as unread too.
    const SqlFailureWatch reads;
    QSqlQuery query(liveDatabase());
    if (query.exec(selectQuery())) {
        if (query.next()) {
            fillFields(query);
            afterLoad();
        } else {
            clearRecord();
        }
    }
    errorMessage(query, 2);
    // Set on every load, so a later successful one lifts the block on saving and deleting.
    recordUnread = reads.failed();
    // What the editors held belongs to the record shown before.
    if (recordUnread)
        clearRecord();
}

void QAbstractBasePanel::forgetUnreadRecord()
{
    recordUnread = false;
}

void QAbstractBasePanel::fillFields(const QSqlQuery &) { }

bool QAbstractBasePanel::transactDel()
{
    if (chosenRecordUnread(tr("Запись не удалена!")))
        return false;
    refusal = Refusal();
    if (!runTransaction(this, [this] { return preDel() && del() && postDel(); })) {
        showRefusal();
        return false;
    }
    return true;
}

bool QAbstractBasePanel::preDel()
{
    return true;
}

bool QAbstractBasePanel::del()
{
    QSqlQueryWithLog query(mainDatabase);
    // Unlike save(), this does not ask whether a row was found: a row already gone counts as
    // deleted.
    const bool result = keepKeyOfDeleted(query) && query.exec(deleteQuery());
    errorMessage(query, 3);
    return result;
}

bool QAbstractBasePanel::postDel()
{
    return true;
}

KeyColumn QAbstractBasePanel::keyColumn() const
{
    return KeyColumn();
}

void QAbstractBasePanel::newKey()
{
    QString *key = keyOfNewRecord();
    // Written into the panel's own field, where insertQuery() finds it. Without such a field or a
    // table name, no key is made.
    if (key && !keyColumn().table.isEmpty())
        *key = nextKey(largestKeyStatement(keyColumn()));
}

// A record loaded in another copy is saved by its key: the key of the record deleted here passes
// to no other record.
bool QAbstractBasePanel::keepKeyOfDeleted(QSqlQueryWithLog &query)
{
    // Has to run before the delete: with 17 as the largest key, a look at the table after that row
    // is gone would find at most 16, and 17 could be given out again.
    return keyColumn().table.isEmpty() || keepLargestKey(query, keyColumn());
}

QString *QAbstractBasePanel::keyOfNewRecord()
{
    return nullptr;
}

void QAbstractBasePanel::postCommit() { }

bool QAbstractBasePanel::needPostCommit()
{
    return true;
}

bool QAbstractBasePanel::validate()
{
    return checkNecessaryFields(this) && checkTypedValues();
}

bool QAbstractBasePanel::checkTypedValues()
{
    // The fields come first, so okToSave() runs only when the checked ones read correctly.
    return checkTypedInputs() && okToSave();
}

bool QAbstractBasePanel::checkTypedInputs()
{
    // findChildren() also returns the fields of nested panels. The walk stops at the nearest
    // record panel above the field: for one in a group box of this panel that is this panel, for
    // one in an embedded panel it is the embedded one.
    const auto ownPanel = [this](const QWidget *field) {
        const QObject *parent = field->parent();
        while (parent && !qobject_cast<const QAbstractBasePanel *>(parent))
            parent = parent->parent();
        return parent == this;
    };
    QList<QSelLineEdit *> refused;
    const QList<QSelLineEdit *> fields = findChildren<QSelLineEdit *>();
    for (QSelLineEdit *field : fields) {
        // isVisible() is also false when a parent is hidden, so only fields on show are checked.
        if (field->isVisible() && field->isEnabled() && ownPanel(field)
            && !field->saveError().isEmpty())
            refused.append(field);
    }
    if (refused.isEmpty())
        return true;
    // The field being typed in comes first: moving the focus away from it would refuse it on
    // its own.
    QSelLineEdit *field = refused.first();
    for (QSelLineEdit *candidate : qAsConst(refused)) {
        if (candidate->hasFocus())
            field = candidate;
    }
    field->setFocus();
    QMessageBox::critical(nullptr, tr("Ошибка ввода"), field->saveError(), QMessageBox::Ok);
    return false;
}

bool QAbstractBasePanel::okToSave()
{
    return true;
}

bool QAbstractBasePanel::okToDelete()
{
    bool failed = false;
    const QString refusal = deletionRefusal(&failed);
    if (!failed && !refusal.isEmpty())
        QMessageBox::critical(nullptr, tr("Ошибка удаления"), refusal);
    // A failed check blocks the deletion just as a refusal does, but without a second message.
    return !failed && refusal.isEmpty();
}

QString QAbstractBasePanel::deletionRefusal(bool *failed) const
{
    *failed = false;
    return QString();
}

bool QAbstractBasePanel::deletionAllowedInside()
{
    bool failed = false;
    // This local hides the member of the same name; refuseSave() fills the member.
    const QString refusal = deletionRefusal(&failed);
    if (!failed && !refusal.isEmpty())
        refuseSave(tr("Ошибка удаления"), refusal);
    return !failed && refusal.isEmpty();
}

bool QAbstractBasePanel::okToReinsert()
{
    return true;
}
