#include "qreferencepanel.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "middleelidedtext.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// A caption at least 100 pixels wide, and never narrower than its text: a fixed minimum
// would let a narrow window cut a longer caption.
class Caption : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override
    {
        return QLabel::minimumSizeHint().expandedTo(QSize(100, 0));
    }
};

QLabel *newCaption(QWidget *parent, const QString &name)
{
    auto *label = new Caption(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFontWeight(label, QFont::Bold);
    return label;
}

} // namespace

QReferencePanel::QReferencePanel(QWidget *parent, int flags, const QString &initialCode)
    : QAbstractBasePanel(parent, flags)
    , initialCode(initialCode)
{
    deleteQuestion = tr("Удалять запись из справочника?");
    setObjectName(QStringLiteral("QReferencePanel"));

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setColumnStretch(2, 1);

    lblList = newCaption(this, QStringLiteral("lblList"));
    cmbList = new QPopComboBox(this, true);
    cmbList->setObjectName(QStringLiteral("cmbList"));
    cmbList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmbList->setEditable(true);
    cmbList->setMaxVisibleItems(30);
    cmbList->setModelColumn(0);

    int nameRow = 1;
    if (flags & HideList) {
        lblList->hide();
        cmbList->hide();
        nameRow = 0;
    } else {
        gridLayout->addWidget(lblList, 0, 0);
        gridLayout->addWidget(cmbList, 0, 1, 1, 2);
    }

    lblName = newCaption(this, QStringLiteral("lblName"));
    lblName->setText(tr("Наименование"));
    gridLayout->addWidget(lblName, nameRow, 0);
    edName = new QSelLineEdit(this, 0);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(250);
    // A long name shows both its ends, whole in the tooltip.
    new MiddleElidedText(edName);
    edName->setProperty("necessary", tr("Введите наименование"));
    gridLayout->addWidget(edName, nameRow, 1, 1, 2);

    // The editors above the Ok row, the list below it.
    mainVLayout->insertLayout(0, gridLayout);

    tblReference = new QPopTableView(this);
    tblReference->setObjectName(QStringLiteral("tblReference"));
    tblReference->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tblReference->titles = QStringList { tr("Наименование"), QString() };
    tblReference->hiddenColumns = QList<int> { 1 };
    tblReference->stretchColumn = 0;
    tblReference->setColumnsAlignment(
        { Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter });
    mainVLayout->addWidget(tblReference, 2);

    lblList->setBuddy(cmbList);
    lblName->setBuddy(edName);

    followList(true);
    mirrorListInTable(true);
    followTable(true);
    connect(tblReference, &QPopTableView::rightClicked, this,
            qOverload<const QModelIndex &>(&QReferencePanel::operateSelection));
}

// The list's signals are detached and reattached around refills and copies; every connection
// is unique so that a reattachment never doubles it.
void QReferencePanel::followList(bool on)
{
    const auto signal = qOverload<int>(&QComboBox::currentIndexChanged);
    const auto slot = qOverload<int>(&QReferencePanel::operateSelection);
    if (on)
        connect(cmbList, signal, this, slot, Qt::UniqueConnection);
    else
        disconnect(cmbList, signal, this, slot);
}

void QReferencePanel::mirrorListInTable(bool on)
{
    const auto signal = qOverload<int>(&QComboBox::currentIndexChanged);
    if (on)
        connect(cmbList, signal, tblReference, &QTableView::selectRow, Qt::UniqueConnection);
    else
        disconnect(cmbList, signal, tblReference, &QTableView::selectRow);
}

void QReferencePanel::followTable(bool on)
{
    const auto slot = qOverload<const QModelIndex &>(&QReferencePanel::operateSelection);
    if (on)
        connect(tblReference, &QAbstractItemView::clicked, this, slot, Qt::UniqueConnection);
    else
        disconnect(tblReference, &QAbstractItemView::clicked, this, slot);
}

void QReferencePanel::operateClearing(bool changeFocus)
{
    QAbstractBasePanel::operateClearing(changeFocus);
    if (!changeFocus)
        return;
    if (cmbList->isVisible() && cmbList->isEnabled())
        cmbList->setFocus();
    else if (edName->isVisible() && edName->isEnabled())
        edName->setFocus();
    else
        focusFirstInput(this);
}

void QReferencePanel::operateDeletion()
{
    const QModelIndexList rows = tblReference->selectedRows(0);
    if (!(flags & GroupDeletion) || rows.size() <= 1) {
        if (!cmbList->currentCode().isEmpty())
            QAbstractBasePanel::operateDeletion();
        return;
    }
    if (!confirmed(tr("Будет произведено групповое удаление из справочника. Продолжать?"))
        || !confirmed(tr("Уверены?")))
        return;
    for (const QModelIndex &row : rows) {
        operateSelection(row);
        if (!okToDelete())
            continue;
        // Each row is committed on its own; the first failure stops the rest.
        if (!transactDel())
            return;
    }
    operateClearing(true);
    if (flags & EmitSignals)
        emit deleted();
}

void QReferencePanel::operateCopying()
{
    if (!copyQuestion.isEmpty() && !confirmed(copyQuestion))
        return;
    // The copy's name is stored whole or no copy is made: the field would drop its mark.
    const QString copyName = tr("%1 (копия)").arg(edName->text());
    if (!isBlankText(edName->text()) && copyName.size() > edName->maxLength()) {
        QMessageBox::warning(this, tr("Копирование"),
                             tr("Поле \"%1\" вмещает не более %2 знаков: наименование с пометкой "
                                "\"(копия)\" в него не помещается. Копия не сделана.")
                                 .arg(lblName->text(), QString::number(edName->maxLength())));
        return;
    }
    preCopy();
    currentCode.clear();
    // The editors keep the loaded record while the list loses its current row.
    followList(false);
    mirrorListInTable(false);
    cmbList->setCurrentIndex(-1);
    // A name of blanks stays blank, so that the save refuses it as it refuses it on Ok.
    if (!isBlankText(edName->text()))
        edName->setText(copyName);
    copyFields();
    operateSaving();
    followList(true);
    mirrorListInTable(true);
    postCopy();
}

void QReferencePanel::operateSelection(int index)
{
    if (index < 0) {
        tblReference->clearSelection();
        forgetUnreadRecord();
        clearRecord();
    } else {
        load();
    }
    emit rowSelected(cmbList->currentCode());
}

void QReferencePanel::operateSelectionTableRow(int index)
{
    const QString code = cmbList->currentCode();
    if (index >= 0 && tblReference->model && !code.isEmpty()) {
        const QModelIndexList found = tblReference->model->match(
            tblReference->model->index(0, 1), Qt::DisplayRole, code, 1, Qt::MatchExactly);
        if (!found.isEmpty())
            tblReference->selectRow(found.first().row());
        return;
    }
    tblReference->clearSelection();
    emit rowSelected(code);
}

void QReferencePanel::operateSelection(const QModelIndex &index)
{
    cmbList->select(index);
    edName->setFocus();
    emit rowSelected(cmbList->currentCode());
}

bool QReferencePanel::reselectCurrentCode()
{
    if (currentCode.isEmpty()) {
        cmbList->setCurrentIndex(-1);
        tblReference->clearSelection();
        return false;
    }
    cmbList->select(currentCode);
    tblReference->selectRow(cmbList->currentIndex());
    return true;
}

void QReferencePanel::createActions()
{
    shareModel();
    QAbstractBasePanel::createActions();
}

void QReferencePanel::deferredInit()
{
    if (initialCode.isEmpty())
        return;
    shareModel();
    populateList();
    cmbList->select(initialCode);
}

void QReferencePanel::clearFields()
{
    // The list stands beside lookups read with it: one of them failing, neither is shown.
    const SqlFailureWatch reads;
    populateList();
    populateComboBox();
    followList(false);
    clearInputs(this, cmbList, cmbList);
    operateSelection(-1);
    if (reads.failed())
        tblReference->populate(QStringList(), 0, false);
    followList(true);
}

void QReferencePanel::clearRecord()
{
    clearInputs(this, edName);
    afterLoad();
}

QString *QReferencePanel::keyOfNewRecord()
{
    return &currentCode;
}

bool QReferencePanel::transactSave()
{
    currentCode = cmbList->currentCode();
    if (!QAbstractBasePanel::transactSave())
        return false;
    if (flags & EmitSignals)
        emit rowSaved(currentCode);
    return true;
}

bool QReferencePanel::recordExists()
{
    return cmbList->currentIndex() >= 0;
}

void QReferencePanel::fillFields(const QSqlQuery &query)
{
    edName->setText(query.value(0).toString());
}

void QReferencePanel::shareModel()
{
    cmbList->setPopModel(tblReference->model);
}

void QReferencePanel::populateList()
{
    followList(false);
    followTable(false);
    const int keptRow = tblReference->currentIndex().row();
    if (cmbList->model() == tblReference->model) {
        // The combo box must not follow the table's model while it is emptied and refilled.
        QStandardItemModel standIn;
        cmbList->setPopModel(&standIn);
        tblReference->populate(listQuery());
        cmbList->setPopModel(tblReference->model);
    } else {
        tblReference->populate(listQuery());
    }
    followList(true);
    followTable(true);
    if (flags & FitRowHeights)
        tblReference->setRowsHeight(tblReference->rowHeight);
    if (flags & KeepTableRow)
        tblReference->setCurrentIndex(tblReference->model->index(keptRow, 0));
    // Handing the model back to the list passes its first row to the table on the way; with
    // no current record no row may stay selected, or a group deletion would take it along.
    if (cmbList->currentIndex() < 0)
        tblReference->clearSelection();
}

void QReferencePanel::populateComboBox() { }

void QReferencePanel::preCopy() { }

void QReferencePanel::copyFields() { }

void QReferencePanel::postCopy() { }

void QReferencePanel::dropNameField()
{
    lblName->hide();
    edName->hide();
    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);
}
