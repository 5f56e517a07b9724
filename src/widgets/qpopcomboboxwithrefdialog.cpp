#include "qpopcomboboxwithrefdialog.h"

#include "qpopcombobox.h"

#include <QHBoxLayout>
#include <QPushButton>

QPopComboBoxWithRefDialog::QPopComboBoxWithRefDialog(QWidget *parent)
    : QWidget(parent)
{
    // The form helpers know the field by this name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPopComboBoxWithRefDialog"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    mainHLayout = new QHBoxLayout(this);
    mainHLayout->setObjectName(QStringLiteral("mainHLayout"));
    mainHLayout->setSpacing(1);
    mainHLayout->setContentsMargins(0, 0, 0, 0);

    cmbComboBox = new QPopComboBox(this, true);
    cmbComboBox->setObjectName(QStringLiteral("cmbComboBox"));
    setFocusProxy(cmbComboBox);
    mainHLayout->addWidget(cmbComboBox, 1);

    pbSelect = new QPushButton(this);
    pbSelect->setObjectName(QStringLiteral("pbSelect"));
    pbSelect->setAutoDefault(false);
    pbSelect->setText(tr("..."));
    const int side = cmbComboBox->height();
    pbSelect->setFixedSize(side, side);
    // A square button has no room for the padding a colour scheme gives push buttons.
    pbSelect->setStyleSheet(QStringLiteral("QPushButton {padding: 0px; }"));
    // Tab and Enter never stop on the button.
    pbSelect->setFocusPolicy(Qt::NoFocus);
    mainHLayout->addWidget(pbSelect);

    connect(pbSelect, &QPushButton::clicked, this, &QPopComboBoxWithRefDialog::selectClicked);
}

void QPopComboBoxWithRefDialog::selectClicked()
{
    emit selectFromList(this, cmbComboBox->currentCode());
}

void QPopComboBoxWithRefDialog::savedAndSelected(const QString &code)
{
    cmbComboBox->populate();
    cmbComboBox->select(code);
}

void QPopComboBoxWithRefDialog::setFocus()
{
    cmbComboBox->setFocus();
}
