/*
 * Gives tests of a lost database common ways to build a paper, run an action and collect what the
 * user was shown. Messages come from two places, the dialogs a watcher has seen and the error
 * windows still open, and are joined into one list. Error windows stay until they are deleted, so
 * a test closes them between two actions it wants to tell apart.
 */
#include "lostconnection.h"

#include "bulletinsreport.h"
#include "messagereport.h"
#include "panelvoting.h"
#include "protocolreport.h"
#include "qerrdialog.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "reestrreport.h"
#include "testsupport.h"
#include "votesreport.h"

#include <QLabel>

namespace LostConnection {

QString build(Document document)
{
    const QString meeting = QStringLiteral("1");
    switch (document) {
    case Register:
        return CreateReestrReport(QStringLiteral("1"));
    case Notice:
        return CreateMessageReport(meeting, true, true, false, QString());
    case Ballots:
        return CreateBulletinsReport(meeting);
    case Protocol:
        return CreateProtocolReport(meeting, QStringLiteral("0"), false);
    case Votes:
        return CreateVotesReport(meeting, QStringLiteral("1"));
    }
    // Reached for a value outside the enumeration; the switch has no default branch.
    return QString();
}

QStringList said(const DialogWatcher &watcher)
{
    QStringList texts;
    for (const SeenDialog &dialog : watcher.seen)
        texts << dialog.text;
    // Takes every open error window, including one left by an earlier action. Each must have a
    // label named lblMessage, because the result of the search is used without a check.
    for (const QErrDialog *window : topLevelWindows<QErrDialog>())
        texts << window->findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
    return texts;
}

QStringList toldBy(const std::function<void()> &press)
{
    // The watcher exists before the action starts, and is polled once more after it, before the
    // texts are read.
    DialogWatcher watcher;
    press();
    watcher.poll();
    return said(watcher);
}

void closeTold()
{
    for (QErrDialog *told : topLevelWindows<QErrDialog>())
        delete told;
}

QString lossWords()
{
    return TestDb::onServer() ? QStringLiteral("Соединение с сервером потеряно")
                              : QStringLiteral("База данных занята другой копией программы");
}

QStringList wholePremises()
{
    // Asks for an account with one current ownership, whose numerator equals its denominator, and
    // with no other account on the same flat and room. coalesce makes a missing flat or room
    // comparable, since NULL never equals NULL. The order is that of text, so account 10 comes
    // before 2. Splitting keeps empty parts: account 12 in flat 7 without a room gives "12|7|" and
    // the list 12, 7 and an empty string.
    return TestDb::rowTexts(
               QStringLiteral(
                   "SELECT A.account_code || '|' || coalesce(cast(A.flat_code AS text), '') || "
                   "'|' || coalesce(cast(A.room_code AS text), '') FROM accounts A JOIN vt_owners "
                   "O ON O.account_code = A.account_code WHERE A.house_code = 1 AND O.archive = 0 "
                   "GROUP BY A.account_code, A.flat_code, A.room_code HAVING count(*) = 1 AND "
                   "min(O.share_numerator) = min(O.share_denominator) AND (SELECT count(*) FROM "
                   "accounts B WHERE B.house_code = 1 AND coalesce(B.flat_code, 0) = "
                   "coalesce(A.flat_code, 0) AND coalesce(B.room_code, 0) = "
                   "coalesce(A.room_code, 0)) = 1 ORDER BY 1"))
        .value(0)
        .split(QLatin1Char('|'));
}

int votingOnFirstItem(PanelVoting &tab)
{
    tab.populate();
    tab.cmbItem->select(QStringLiteral("1"));
    return tab.sumTable->rowCount();
}

} // namespace LostConnection
