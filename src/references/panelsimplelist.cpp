/*
 * Edits the entries of the small coded lists, which share one table and are told apart by a type
 * key. The type chosen in cmbType drives the rest: typeChanged looks up whether that type needs an
 * external code, clears the panel and shows or hides the code field, and listQuery offers only the
 * entries of that type. The query methods only build SQL text from the fields, with tablePrefix
 * before the table names. When the constructor is given a list type, deferredInit selects it and
 * locks the type box.
 */
#include "panelsimplelist.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "formcaption.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Position of Simple_List_Code in listQuery, counted from zero; it has to follow that SELECT's
// column order.
const int codeColumn = 2;

// A text column that holds an empty text rather than NULL, also for a text that shows nothing.
QString textLiteral(const QString &text)
{
    const QString typed = optionalText(text);
    return typed.isEmpty() ? QStringLiteral("''") : sqlQuoted(typed);
}

} // namespace

// Both tablePrefix and typeFilter have to be set before the body runs, as setupUi already fills
// cmbType with them.
PanelSimpleList::PanelSimpleList(QWidget *parent, const QString &listType,
                                 const QString &initialCode, bool pickerMode,
                                 const QString &tablePrefix, const QString &typeFilter)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | (pickerMode ? EmitSignals : 0),
                      initialCode)
    , tablePrefix(tablePrefix)
    , typeFilter(typeFilter)
{
    setupUi();
    this->listType = listType;
}

// The signals are connected last, so that filling cmbType here does not run typeChanged on a
// half-built panel.
void PanelSimpleList::setupUi()
{
    lblType = formCaption(this, tr("Тип"), true, 100);
    gridLayout->addWidget(lblType, 0, 0);
    cmbType = new QPopComboBox(this, true);
    cmbType->setProperty("necessary", tr("Выберите тип справочника"));
    cmbType->setMaxVisibleItems(50);
    gridLayout->addWidget(cmbType, 0, 1, 1, 3);
    cmbType->populate(QStringLiteral("SELECT Simple_List_Type_Name, Simple_List_Type_Key FROM "
                                     "%1Simple_List_Types %2 ORDER BY 1")
                          .arg(tablePrefix, typeFilter));

    gridLayout->removeWidget(lblList);
    gridLayout->removeWidget(cmbList);
    lblList->setText(tr("Запись"));
    gridLayout->addWidget(lblList, 1, 0);
    gridLayout->addWidget(cmbList, 1, 1, 1, 3);

    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);
    gridLayout->addWidget(lblName, 2, 0);
    gridLayout->addWidget(edName, 2, 1);
    // Created last: clearing a record empties the children from the code field on.
    lblCode = formCaption(this, tr("Код"), true);
    gridLayout->addWidget(lblCode, 2, 2);
    edCode = new QLineEdit(this);
    edCode->setMaxLength(50);
    gridLayout->addWidget(edCode, 2, 3);

    // One entry for each column of listQuery: name, key, code. The key has no title because column
    // 1 is hidden.
    tblReference->titles = QStringList { tr("Наименование"), QString(), tr("Код") };
    tblReference->widths = QList<int> { 100, 5, 100 };
    tblReference->hiddenColumns = QList<int> { 1 };
    tblReference->stretchColumn = 0;

    setTabOrder(cmbType, cmbList);
    setTabOrder(cmbList, edName);
    setTabOrder(edName, edCode);
    setTabOrder(edCode, pbOk);

    connect(cmbType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PanelSimpleList::typeChanged);
    connect(tblReference, &QPopTableView::columnsInfo, this, &PanelSimpleList::operateColumnsInfo);
}

QString PanelSimpleList::listQuery()
{
    return QStringLiteral("SELECT Simple_List_Name, Simple_List_Key, Simple_List_Code FROM "
                          "%2Simple_Lists WHERE Simple_List_Type_Key = %1 ORDER BY "
                          "Simple_List_Name")
        .arg(keyOrNull(cmbType->currentCode()), tablePrefix);
}

QString PanelSimpleList::selectQuery()
{
    return QStringLiteral("SELECT Simple_List_Name, Simple_List_Code FROM %2Simple_Lists WHERE "
                          "Simple_List_Key = %1")
        .arg(keyOrNull(cmbList->currentCode()), tablePrefix);
}

void PanelSimpleList::fillFields(const QSqlQuery &query)
{
    QReferencePanel::fillFields(query);
    // Here the code is value 1, by selectQuery's columns; in listQuery it is column 2.
    edCode->setText(query.value(1).toString());
}

// All values go in by one arg() call, which replaces each marker once: a name such as "5%3" stays
// as typed, while chained calls would put the code in place of its %3.
QString PanelSimpleList::updateQuery()
{
    // The type of a stored entry never changes.
    return QStringLiteral("UPDATE %4Simple_Lists SET (Simple_List_Name, Simple_List_Code) = "
                          "(%2, %3) WHERE Simple_List_Key = %1")
        .arg(keyOrNull(cmbList->currentCode()), textLiteral(edName->text()),
             textLiteral(edCode->text()), tablePrefix);
}

// The new row's key comes from currentCode, whereas update and delete take the key of the entry
// chosen in cmbList.
QString PanelSimpleList::insertQuery()
{
    return QStringLiteral("INSERT INTO %5Simple_Lists (Simple_List_Type_Key, Simple_List_Key, "
                          "Simple_List_Name, Simple_List_Code) VALUES (%1, %2, %3, %4)")
        .arg(keyOrNull(cmbType->currentCode()), keyOrNull(currentCode), textLiteral(edName->text()),
             textLiteral(edCode->text()), tablePrefix);
}

QString PanelSimpleList::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2Simple_Lists WHERE Simple_List_Key = %1")
        .arg(keyOrNull(cmbList->currentCode()), tablePrefix);
}

// One key sequence over the entries of every type.
KeyColumn PanelSimpleList::keyColumn() const
{
    return { tablePrefix + QStringLiteral("Simple_Lists"), QStringLiteral("Simple_List_Key") };
}

void PanelSimpleList::operateClearing(bool changeFocus)
{
    QAbstractBasePanel::operateClearing(changeFocus);
    if (changeFocus)
        cmbType->setFocus();
}

void PanelSimpleList::deferredInit()
{
    if (listType.isEmpty())
        return;
    // Selecting the type can run typeChanged, which clears the panel, so the entry is selected
    // only after it.
    cmbType->select(listType);
    cmbType->setEnabled(false);
    if (initialCode.isEmpty())
        return;
    shareModel();
    populateList();
    cmbList->select(initialCode);
}

void PanelSimpleList::clearRecord()
{
    // The type and the list keep their choice.
    clearInputs(this, edName, edName);
    // Two calls, because cmbType was created between the two fields and has to keep its choice.
    clearInputs(this, edCode);
    afterLoad();
}

void PanelSimpleList::typeChanged()
{
    // Read without a report: a type that cannot be read needs no code.
    QSqlQuery query(liveDatabase());
    // The && chain reads value(0) only from a row that was found; no row or a NULL gives false.
    needExternalCode
        = query.exec(QStringLiteral("SELECT Need_External_Code FROM %1Simple_List_Types WHERE "
                                    "Simple_List_Type_Key = %2")
                         .arg(tablePrefix, keyOrNull(cmbType->currentCode())))
        && query.next() && query.value(0).toBool();
    operateClearing(false);
    // QGridLayout cannot change the span of a placed widget, so the name is taken out and added
    // again: one column wide beside the code, three without it.
    gridLayout->removeWidget(edName);
    gridLayout->addWidget(edName, 2, 1, 1, needExternalCode ? 1 : 3);
    lblCode->setVisible(needExternalCode);
    edCode->setVisible(needExternalCode);
    edCode->setProperty("necessary", needExternalCode ? tr("Введите код") : QString());
}

void PanelSimpleList::operateColumnsInfo()
{
    tblReference->hiddenColumns
        = needExternalCode ? QList<int> { 1 } : QList<int> { 1, codeColumn };
    // The layout hides columns but never shows them again.
    tblReference->setColumnHidden(codeColumn, !needExternalCode);
}
