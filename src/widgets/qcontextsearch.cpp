/*
 * Looks up one record by a typed part of a text column and answers with its key. A changed search
 * text runs edChange(), which has execListQuery() run and count the statement from ListQuery(),
 * then hands the rows to showMatches() to fill the combo box. The row current there decides
 * through cmbChange() whether OK is enabled. Both buttons answer through the one signal
 * ContextSearchClose, on which the surrounding dialog closes.
 */
#include "qcontextsearch.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "globals.h"
#include "qpopcombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// ListQuery() names the same character in its ESCAPE clause; the two must agree, or escaped
// wildcards would not match themselves.
const QChar likeEscape = QLatin1Char('\\');

// The typed text as a LIKE pattern that finds it anywhere: its own wildcards are searched for,
// not obeyed.
QString containsPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // The escape character is itself escaped, so a typed backslash is searched for too. "5%_a"
        // becomes "%5\%\_a%"; an empty text becomes "%%", which matches every value but NULL.
        if (c == likeEscape || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += likeEscape;
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

PanelContextSearch::PanelContextSearch(QWidget *parent, const QString &tableName,
                                       const QString &searchColumn, const QString &keyColumn,
                                       const QString &sortColumn)
    : QWidget(parent)
    , tableName(tableName)
    , searchColumn(searchColumn)
    , keyColumn(keyColumn)
    , sortColumn(sortColumn)
{
    // Without these names no widget is made and the pointers stay null, so selectedKey() and
    // operateClearing() test theirs.
    if (tableName.isEmpty() || searchColumn.isEmpty() || keyColumn.isEmpty())
        return;
    QFont bold = font();
    bold.setWeight(QFont::Bold);

    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(1);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    const int stretches[] = { 0, 5, 1, 1 };
    for (int column = 0; column < 4; ++column)
        gridLayout->setColumnStretch(column, stretches[column]);

    lblStatus = new QLabel(tr("Введите часть строки для поиска"), this);
    lblStatus->setFont(bold);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout->addWidget(lblStatus, 0, 0, 1, 4);

    edSearch = new QLineEdit(this);
    gridLayout->addWidget(edSearch, 1, 0);

    cmbName = new QPopComboBox(this, false);
    cmbName->setObjectName(QStringLiteral("cmbName"));
    cmbName->setMaxVisibleItems(maxShown);
    gridLayout->addWidget(cmbName, 1, 1, 1, 3);

    chkIgnoreCase = new QCheckBox(tr("Не учитывать регистр букв"), this);
    chkIgnoreCase->setChecked(true);
    gridLayout->addWidget(chkIgnoreCase, 2, 1, Qt::AlignRight);
    // The hidden box stays checked, so ListQuery() takes the branch that compares both sides in
    // lower case.
    chkIgnoreCase->hide();

    // Must follow the creation of edSearch and chkIgnoreCase, which the query reads, and precede
    // the connections below, since cmbChange() uses pbOk, which is still null here.
    populateComboBox();

    pbOk = new QPushButton(tr("OK"), this);
    pbOk->setFont(bold);
    pbOk->setEnabled(false);
    pbOk->setAutoDefault(false);
    gridLayout->addWidget(pbOk, 2, 2);
    pbCancel = new QPushButton(tr("Отмена"), this);
    pbCancel->setFont(bold);
    pbCancel->setAutoDefault(false);
    gridLayout->addWidget(pbCancel, 2, 3);

    connect(chkIgnoreCase, &QCheckBox::clicked, this, &PanelContextSearch::edChange);
    connect(cmbName, &QComboBox::editTextChanged, this, &PanelContextSearch::cmbChange);
    connect(edSearch, &QLineEdit::textChanged, this, &PanelContextSearch::edChange);
    connect(pbOk, &QPushButton::clicked, this, &PanelContextSearch::pbOk_clicked);
    connect(pbCancel, &QPushButton::clicked, this, &PanelContextSearch::pbCancel_clicked);
}

QString PanelContextSearch::selectedKey()
{
    return cmbName ? cmbName->currentCode() : QString();
}

void PanelContextSearch::cmbChange()
{
    pbOk->setEnabled(!selectedKey().isEmpty());
}

void PanelContextSearch::edChange()
{
    // Pairs with the connect at the end. Without it each run would add one more connection, and a
    // single keystroke would run the query several times.
    disconnect(edSearch, &QLineEdit::textChanged, this, &PanelContextSearch::edChange);
    QSqlQuery matches(liveDatabase());
    const int count = execListQuery(matches);
    if (count < 0) {
        // The read failed and was reported: nothing is known of the matches.
        lblStatus->clear();
    } else if (count == 0) {
        lblStatus->setText(tr("Не найдено ни одной записи"));
    } else {
        // All matches go into the list, even when the message calls them too many. Filling leaves
        // no row current, so select(0) must come after it.
        showMatches(matches);
        if (count == 1) {
            lblStatus->setText(tr("Поиск завершен успешно"));
            cmbName->select(0);
        } else if (count < maxShown) {
            // A count of 3 reads "3 записи" and 5 reads "5 записей". With maxShown at 20 this
            // branch takes 2 to 19.
            lblStatus->setText(tr("Найдено %1 запис%2. Введите ещё символы или выберите нужную "
                                  "запись из списка")
                                   .arg(QString::number(count), EndingOfWord(count)));
        } else {
            lblStatus->setText(tr("Найдено слишком много записей (%1). Введите ещё символы или "
                                  "выберите нужную запись из списка")
                                   .arg(count));
        }
    }
    connect(edSearch, &QLineEdit::textChanged, this, &PanelContextSearch::edChange);
}

void PanelContextSearch::populateComboBox()
{
    cmbName->show();
    QSqlQuery matches(liveDatabase());
    if (execListQuery(matches) >= 0)
        showMatches(matches);
}

void PanelContextSearch::pbOk_clicked()
{
    emit ContextSearchClose(cmbName->currentCode());
}

void PanelContextSearch::pbCancel_clicked()
{
    emit ContextSearchClose(QString());
}

QString PanelContextSearch::EndingOfWord(int NumberForWord)
{
    // The teens are tested first because their last digit misleads: 12 would get "и" from its 2
    // but needs "ей".
    if (NumberForWord >= 11 && NumberForWord <= 19)
        return QStringLiteral("ей");
    const int remainder = NumberForWord % 10;
    if (remainder == 1)
        return QStringLiteral("ь");
    if (remainder >= 2 && remainder <= 4)
        return QStringLiteral("и");
    return QStringLiteral("ей");
}

QString PanelContextSearch::ListQuery()
{
    const QString condition = chkIgnoreCase && chkIgnoreCase->isChecked()
        ? QStringLiteral("lower(%1) LIKE lower(?) ESCAPE '\\'")
        : QStringLiteral("%1 LIKE ? ESCAPE '\\'");
    // One pass of arg(), so no name is taken for a later placeholder.
    return QStringLiteral("SELECT %1, %2, %3 FROM %4%5 WHERE %6 ORDER BY 3")
        .arg(searchColumn, keyColumn, sortColumn.isEmpty() ? searchColumn : sortColumn,
             schemaPrefix, tableName, condition.arg(searchColumn));
}

void PanelContextSearch::operateClearing()
{
    // Clearing emits textChanged, so edChange() lists the matches of an empty text again; a second
    // call finds the field empty and cancels.
    if (edSearch && !edSearch->text().isEmpty())
        edSearch->clear();
    else
        pbCancel_clicked();
}

// The number of matches, or -1 for a read the database did not answer: that is reported, never
// taken for "nothing found". A statement the table cannot answer finds nothing.
int PanelContextSearch::execListQuery(QSqlQuery &matches)
{
    // A database file held by another copy refuses the statement already when it is prepared.
    if (matches.prepare(ListQuery())) {
        matches.addBindValue(containsPattern(edSearch->text()));
        if (matches.exec()) {
            const int count = queryRowCount(matches, mainDatabase);
            // Stepping through the rows reads them too.
            if (!matches.lastError().isValid())
                return qMax(0, count);
        }
    }
    // Failures of prepare, exec and stepping all arrive here; only an ended lock wait or a lost
    // connection goes on to be reported as -1.
    if (!isLockWaitEnded(queryFailure(matches)) && !connectionLost(mainDatabase))
        return 0;
    errorMessage(this, matches);
    return -1;
}

// Fills the list from the executed query in the layout of a lookup model (shown text, key,
// sort value); no row is left current.
void PanelContextSearch::showMatches(QSqlQuery &matches)
{
    QStringList cells;
    // The query must stand before its first row, or next() would skip matches. Cells lie row after
    // row, so two matches give six; the key stays second because the combo box reads codes from
    // column 1.
    while (matches.next()) {
        for (int column = 0; column < 3; ++column)
            cells.append(variantText(matches.value(column)));
    }
    cmbName->populate(cells, 3);
}

DlgContextSearch::DlgContextSearch(QWidget *parent, const QString &tableName,
                                   const QString &searchColumn, const QString &keyColumn,
                                   const QString &sortColumn)
    : QModMainWindow(parent, 800, 60)
{
    QModMainWindow::setup(tr("Контекстный поиск"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelContextSearch(centralWidget, tableName, searchColumn, keyColumn, sortColumn);
    mainHLayout->addWidget(panel);
    // Connected before any caller can connect, so close() runs ahead of the callers' slots. The
    // key is dropped here, as close() takes no argument.
    connect(panel, &PanelContextSearch::ContextSearchClose, this, &QWidget::close);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void DlgContextSearch::operateClearing()
{
    panel->operateClearing();
}

DlgContextSearch *newHouseSearch()
{
    // Texts sort character by character, which puts "10" before "2". Padded on the left with
    // blanks to one width, 2 comes before 10.
    const auto padded
        = [](const QString &expression) { return sqlPadLeft(expression, 50, QLatin1Char(' ')); };
    // Joining with NULL yields NULL in SQL, so a missing building or structure becomes '' first;
    // otherwise the house would lose its whole sort value.
    const QString order
        = QStringLiteral("%1 || %2 || %3 ")
              .arg(
                  padded(QStringLiteral("house")),
                  padded(QStringLiteral("case when building IS NULL then '' else building end")),
                  padded(QStringLiteral("case when structure IS NULL then '' else structure end")));
    return new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("houses"),
                                QStringLiteral("house_name"), QStringLiteral("house_code"), order);
}
