/*
 * Builds the summary panel's widgets and passes control between the user, the table and the
 * derived panel. Ok runs the field check and then loadRows(); while the table fills, its signals
 * come back through connections made here into the virtual hooks. populateTable() is the other
 * route, running a query itself and giving each row to processRow(). Keys, context menu entries
 * and show events end in the same operate slots, so overriding a slot changes every way of
 * reaching it.
 */
#include "qsummaritypanel.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qprogresspanel.h"
#include "qsumtablewidget.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

QSummarityPanel::QSummarityPanel(QWidget *parent, int flags)
    : QBasePanel(parent)
    , flags(flags)
{
    // The derived part does not exist yet: these are this class's versions.
    QSummarityPanel::createWidgets();
    QSummarityPanel::createActions();
}

void QSummarityPanel::createWidgets()
{
    // Created without a parent: insertLayout() below hands its ownership to mainVLayout, and index
    // 0 keeps the fields above whatever is already there.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    mainVLayout->insertLayout(0, gridLayout);

    pbPrint = new QPushButton(this);
    pbPrint->setObjectName(QStringLiteral("pbPrint"));
    setFontWeight(pbPrint, QFont::Bold);
    // In a dialog an auto-default button could take Enter and start printing.
    pbPrint->setAutoDefault(false);
    pbPrint->setText(tr("Печать"));
    pbOkLayout->addWidget(pbPrint);

    progressPanel = new QProgressPanel(this);
    // No taller than the buttons beside it.
    progressPanel->setMaximumHeight(pbOk->height());
    pbOkLayout->insertWidget(0, progressPanel);
    progressPanel->hide();

    sumTable = new QSumTableWidget(this);
    sumTable->setObjectName(QStringLiteral("sumTable"));
    sumTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sumTable->setFocusPolicy(Qt::StrongFocus);
    // The arrows walk the table; Tab and Enter go on to the next field, as everywhere.
    sumTable->setTabKeyNavigation(false);
    sumTable->setSelectionMode(QAbstractItemView::SingleSelection);
    sumTable->treeColumn = 0;
    // The progress panel exists either way; without the flag the table is not given it here.
    if (flags & ProgressInPanel)
        sumTable->progressPanel = progressPanel;
    mainVLayout->addWidget(sumTable, 2);

    setTabOrder(pbOk, pbPrint);

    connect(pbOk, &QPushButton::clicked, this, &QSummarityPanel::operateLoading);
    connect(pbPrint, &QPushButton::clicked, this, &QSummarityPanel::pbPrint_clicked);
    // A pointer to a virtual slot is resolved when the signal is emitted, so these connections,
    // though made in the base constructor, reach the derived overrides. The hooks come in two
    // sets, one for rows read from a query and one for rows walked in a SummaryMatrix. Table and
    // panel share a thread, so each hook finishes before the table goes on.
    connect(sumTable, QOverload<const QSqlQuery &>::of(&QSumTableWidget::needCheckTotalData), this,
            QOverload<const QSqlQuery &>::of(&QSummarityPanel::needCheckTotalData));
    connect(sumTable, QOverload<const QSqlQuery &>::of(&QSumTableWidget::getData), this,
            QOverload<const QSqlQuery &>::of(&QSummarityPanel::getData));
    connect(sumTable, &QSumTableWidget::insertCurrentRow, this, &QSummarityPanel::insertCurrentRow);
    connect(sumTable, &QSumTableWidget::finishTotal, this, &QSummarityPanel::finishTotal);
    connect(sumTable, QOverload<int, const QSqlQuery &>::of(&QSumTableWidget::startTotal), this,
            QOverload<int, const QSqlQuery &>::of(&QSummarityPanel::startTotal));
    connect(sumTable, QOverload<SummaryMatrix::iterator>::of(&QSumTableWidget::needCheckTotalData),
            this, QOverload<SummaryMatrix::iterator>::of(&QSummarityPanel::needCheckTotalData));
    connect(sumTable, QOverload<SummaryMatrix::iterator>::of(&QSumTableWidget::getData), this,
            QOverload<SummaryMatrix::iterator>::of(&QSummarityPanel::getData));
    connect(sumTable, QOverload<int, SummaryMatrix::iterator>::of(&QSumTableWidget::startTotal),
            this, QOverload<int, SummaryMatrix::iterator>::of(&QSummarityPanel::startTotal));
    connect(sumTable, QOverload<const QSqlQuery &>::of(&QSumTableWidget::beforeStartPopulateCycle),
            this, QOverload<const QSqlQuery &>::of(&QSummarityPanel::beforeStartPopulateCycle));
    connect(sumTable, QOverload<SummaryMatrix *>::of(&QSumTableWidget::beforeStartPopulateCycle),
            this, QOverload<SummaryMatrix *>::of(&QSummarityPanel::beforeStartPopulateCycle));
    connect(sumTable, &QTreeTableWidget::contextMenuFormed, this,
            &QSummarityPanel::formContextMenu);
}

void QSummarityPanel::createActions()
{
    actDelete = new QAction(tr("Удалить"), this);
    connect(actDelete, &QAction::triggered, this, &QSummarityPanel::operateDeletion);
    actRefresh = new QAction(tr("Обновить"), this);
    connect(actRefresh, &QAction::triggered, this, &QSummarityPanel::operateRefreshing);
}

void QSummarityPanel::formContextMenu(QMenu *menu)
{
    // createActions() makes both actions together, so testing one covers the period before it has
    // run.
    if (!menu || !actDelete)
        return;
    menu->addAction(actDelete);
    menu->addAction(actRefresh);
}

void QSummarityPanel::clearFields()
{
    clearInputs(this);
    // Both tables: a grand total left pinned under the emptied rows would belong to nothing.
    sumTable->clearContents();
    sumTable->setUpColumns();
}

bool QSummarityPanel::okToLoad()
{
    return checkNecessaryFields(this);
}

void QSummarityPanel::populateTable(const QString &query)
{
    QSqlQuery rows(liveDatabase());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!query.isEmpty() && rows.exec(query)) {
        // On SQLite the count steps through the whole result and then seeks back to -1: for 1000
        // rows that is 1000 extra steps, after which the first next() below lands on row 0 again.
        // A forward-only query could not be rewound this way.
        sumTable->startProgress(queryRowCount(rows, mainDatabase));
        // Cancelling is tested after the fetch, so the row just fetched is dropped, while the work
        // done for earlier rows stays. finishProgress() runs after a cancel too.
        while (rows.next() && !sumTable->progressCanceled()) {
            processRow(rows);
            sumTable->stepProgress();
        }
        sumTable->finishProgress();
    }
    // Restored on every path, as override cursors stack, and before the error report, so that a
    // message is not shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    errorMessage(rows, 0);
}

// Receives the query standing on the current row; being const, it can be read but not advanced.
// Without an override populateTable() walks the rows and keeps nothing.
void QSummarityPanel::processRow(const QSqlQuery &) { }

bool QSummarityPanel::okToDelete()
{
    return true;
}

void QSummarityPanel::operateLoading()
{
    // A failed check leaves the table as it was.
    if (!okToLoad())
        return;
    // Should loading let events through, a second click on Ok cannot start another load inside the
    // first.
    pbOk->setEnabled(false);
    loadRows();
    pbOk->setEnabled(true);
}

// The argument has no effect here; it matters only to an override that moves the focus.
void QSummarityPanel::operateClearing(bool)
{
    clearFields();
}

// Until overridden, this and operateRefreshing() make their keys and menu entries do nothing.
void QSummarityPanel::operateDeletion() { }

void QSummarityPanel::operateRefreshing() { }

void QSummarityPanel::beforeStartPopulateCycle(const QSqlQuery &) { }

void QSummarityPanel::beforeStartPopulateCycle(SummaryMatrix *) { }

void QSummarityPanel::operateSelection(const QModelIndex &index)
{
    // An invalid index keeps the present selection.
    if (index.isValid())
        sumTable->selectRow(index.row());
}

void QSummarityPanel::operateHelp()
{
    // The object name picks the help topic, and this class sets none: a derived panel has to name
    // itself.
    openHelp(objectName());
}

bool QSummarityPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter also sits on child widgets, but the signals carry the panel: moving between two
    // of its fields gives focusOut and then focusIn for the same panel. The focus event itself is
    // not consumed.
    if (event->type() == QEvent::FocusIn)
        emit focusIn(this);
    else if (event->type() == QEvent::FocusOut)
        emit focusOut(this);
    // The operations are matched to their keys by position, so their order matters.
    if (runKeyOperation(watched, event,
                        { [this] { operateClearing(true); }, [this] { operateDeletion(); },
                          [this] { operateRefreshing(); }, [this] { operateHelp(); } }))
        return true;
    return QBasePanel::eventFilter(watched, event);
}

// Also when a dock tab comes to the front again: the panel starts from empty fields, unless
// the user went back to work he chose to keep.
void QSummarityPanel::showEvent(QShowEvent *event)
{
    // A minimised window coming back can send a show event as well, and clears the panel likewise.
    // Values put into the input fields before showing are therefore lost unless keepsUnsavedWork()
    // returns true.
    if (!keepsUnsavedWork())
        operateClearing(true);
    QBasePanel::showEvent(event);
}

bool QSummarityPanel::keepsUnsavedWork() const
{
    return false;
}
