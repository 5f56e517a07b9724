#include "panelpersons.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "addressfield.h"
#include "formcaption.h"
#include "globals.h"
#include "qaddresslineedit.h"
#include "qdatelineedit.h"
#include "qidentitycardedit.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "transactions.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const int nameLength = 50;

// The words of the duplicate question, by match level.
const char *const duplicateWords[] = {
    "фамилией, именем",
    "фамилией, именем, паспортными данными",
    "фамилией, именем, датой рождения",
    "фамилией, именем, датой рождения, паспортными данными",
    "фамилией, именем, отчеством",
    "фамилией, именем, отчеством, паспортными данными",
    "фамилией, именем, отчеством, датой рождения",
    "фамилией, именем, отчеством, датой рождения, паспортными данными",
};

} // namespace

PanelPersons::PanelPersons(QWidget *parent, const QString &filterTable, const QString &initialCode,
                           bool pickerMode, const QString &tablePrefix)
    : QReferencePanel(parent, DeferredInit | FitRowHeights | (pickerMode ? EmitSignals : 0),
                      initialCode)
    , tablePrefix(tablePrefix)
    , filterTable(filterTable)
{
    setupUi();
}

void PanelPersons::setupUi()
{
    lblList->setText(tr("ФИО"));
    gridLayout->removeWidget(cmbList);
    gridLayout->addWidget(cmbList, 0, 1, 1, 5);
    lblName->setText(tr("Фамилия"));
    // The base spans the name over two columns; here the first name's caption takes the second.
    gridLayout->removeWidget(edName);
    gridLayout->addWidget(edName, 1, 1);
    edName->setMaxLength(nameLength);
    edName->setProperty("necessary", tr("Введите фамилию"));
    edName->setFlags(CapitalizeFirst | SimplifySpaces);

    const QList<int> stretches { 0, 1, 0, 1, 0, 1 };
    for (int column = 0; column < stretches.size(); ++column)
        gridLayout->setColumnStretch(column, stretches.at(column));

    const auto nameField = [this](const QString &prompt) {
        auto *field = new QSelLineEdit(this, CapitalizeFirst | SimplifySpaces);
        field->setMaxLength(nameLength);
        if (!prompt.isEmpty())
            field->setProperty("necessary", prompt);
        return field;
    };
    lblFirstName = formCaption(this, tr("Имя"), true);
    gridLayout->addWidget(lblFirstName, 1, 2);
    edFirstName = nameField(tr("Введите имя"));
    gridLayout->addWidget(edFirstName, 1, 3);
    lblMiddleName = formCaption(this, tr("Отчество"), false);
    gridLayout->addWidget(lblMiddleName, 1, 4);
    edMiddleName = nameField(QString());
    gridLayout->addWidget(edMiddleName, 1, 5);

    lblBirthDate = formCaption(this, tr("Дата рождения"), false, 100);
    gridLayout->addWidget(lblBirthDate, 2, 0);
    edBirthDate = new QDateLineEdit(this, false);
    edBirthDate->setAccessibleName(tr("Дата рождения"));
    edBirthDate->setPastOnly(true);
    gridLayout->addWidget(edBirthDate, 2, 1);
    lblSex = formCaption(this, tr("Пол"), false, 100);
    gridLayout->addWidget(lblSex, 2, 2);
    cmbSex = new QPopComboBox(this, true);
    cmbSex->setMaxVisibleItems(50);
    cmbSex->populate(
        QStringList { tr("женский"), QStringLiteral("0"), tr("мужской"), QStringLiteral("1") }, 2);
    gridLayout->addWidget(cmbSex, 2, 3);

    lblAddress = formCaption(this, tr("Адрес"), false, 100);
    gridLayout->addWidget(lblAddress, 3, 0);
    edAddress = new QAddressLineEdit(&kladrIndex, this, QAddressLineEdit::ButtonFocus);
    gridLayout->addWidget(edAddress, 3, 1, 1, 6);

    edCard = new QIdentityCardEdit(this, QString(), QString());
    gridLayout->addWidget(edCard, 4, 0, 1, 6);

    tblReference->titles = QStringList { tr("ФИО"), QString(), QString() };
    tblReference->widths = QList<int> { 100, 5, 5 };
    tblReference->hiddenColumns = QList<int> { 1, 2 };
    // Namesakes read as their own rows by their birth dates.
    tblReference->model->distinctionColumn = 2;
    tblReference->stretchColumn = 0;
}

QString PanelPersons::listQuery()
{
    const QString filter = filterTable.isEmpty()
        ? QString()
        : QStringLiteral("WHERE Person_Key IN (SELECT DISTINCT Person_Key FROM %1%2) ")
              .arg(tablePrefix, filterTable);
    return QStringLiteral("SELECT Second_Name || ' ' || First_Name || case when Middle_Name IS "
                          "NULL then '' else ' ' || Middle_Name end, Person_Key, %3 FROM "
                          "%1Persons %2 ORDER BY 1, Birth_Date")
        .arg(tablePrefix, filter, sqlDateText(QStringLiteral("Birth_Date")));
}

QString PanelPersons::selectQuery()
{
    return QStringLiteral("SELECT Second_Name, First_Name, Middle_Name, Birth_Date, Sex_Key, "
                          "Address_Key, Card_Key FROM %2Persons WHERE Person_Key = %1")
        .arg(keyOrNull(cmbList->currentCode()), tablePrefix);
}

void PanelPersons::fillFields(const QSqlQuery &query)
{
    QReferencePanel::fillFields(query);
    edFirstName->setText(query.value(1).toString());
    edMiddleName->setText(query.value(2).toString());
    edBirthDate->setText(query.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    cmbSex->select(variantText(query.value(4)));
    edAddress->loadAddress(variantText(query.value(5)));
    edCard->load(variantText(query.value(6)));
}

bool PanelPersons::transactSave()
{
    for (;;) {
        const QString addressKey = edAddress->addressKey;
        const QString cardKey = edCard->cardKey;
        duplicateMeanwhile = Duplicates();
        if (QReferencePanel::transactSave())
            return true;
        // Rolled back: a row written before the failure is gone, and so must be its key, or the
        // next save would update a row that does not exist.
        edAddress->addressKey = addressKey;
        edCard->cardKey = cardKey;
        // A person like this one, stored meanwhile by another copy, is asked about as one stored
        // before; the question waits until no other copy waits on this one.
        if (duplicateMeanwhile.keys.isEmpty() || !addedBeside(duplicateMeanwhile))
            return false;
    }
}

// Persons may already repeat in stored data, and the user may add one beside a like one, so no
// unique index keeps them apart: the check runs again where the inserts of other copies wait
// for this save's end, and finds a person the question did not name.
bool PanelPersons::preSave()
{
    if (!recordExists()) {
        QSqlError error;
        if (!lockTableForInserts(tablePrefix + QStringLiteral("Persons"), &error)) {
            ::errorMessage(this, QStringLiteral("LOCK TABLE Persons"), error);
            return false;
        }
        const SqlFailureWatch reads;
        const Duplicates found = findDuplicates();
        // A check that failed proves no absence of the same person: the failure has been said.
        if (reads.failed())
            return false;
        for (const QString &key : found.keys) {
            if (!acceptedDuplicates.contains(key)) {
                duplicateMeanwhile = found;
                return false;
            }
        }
    }
    return edAddress->saveAddress() && edCard->save();
}

QStringList PanelPersons::recordValues() const
{
    return { sqlQuoted(edName->text()),
             sqlQuoted(edFirstName->text()),
             sqlQuoted(optionalText(edMiddleName->text())),
             sqlQuoted(edBirthDate->dateText(true)),
             keyOrNull(cmbSex->currentCode()),
             keyOrNull(edAddress->addressKey),
             keyOrNull(edCard->cardKey) };
}

QString PanelPersons::updateQuery()
{
    const QStringList values = recordValues();
    return QStringLiteral("UPDATE %9Persons SET (Second_Name, First_Name, Middle_Name, "
                          "Birth_Date, Sex_Key, Address_Key, Card_Key) = (%2, %3, %4, %5, %6, "
                          "%7, %8) WHERE Person_Key = %1")
        .arg(keyOrNull(cmbList->currentCode()), values.at(0), values.at(1), values.at(2),
             values.at(3), values.at(4), values.at(5), values.at(6), tablePrefix);
}

QString PanelPersons::insertQuery()
{
    const QStringList values = recordValues();
    return QStringLiteral("INSERT INTO %9Persons (Person_Key, Second_Name, First_Name, "
                          "Middle_Name, Birth_Date, Sex_Key, Address_Key, Card_Key) VALUES (%1, "
                          "%2, %3, %4, %5, %6, %7, %8)")
        .arg(keyOrNull(currentCode), values.at(0), values.at(1), values.at(2), values.at(3),
             values.at(4), values.at(5), values.at(6), tablePrefix);
}

QString PanelPersons::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2Persons WHERE Person_Key = %1")
        .arg(keyOrNull(cmbList->currentCode()), tablePrefix);
}

KeyColumn PanelPersons::keyColumn() const
{
    return { tablePrefix + QStringLiteral("Persons"), QStringLiteral("Person_Key") };
}

PanelPersons::Duplicates PanelPersons::findDuplicates()
{
    const QString byName
        = QStringLiteral("SELECT Person_Key FROM %1Persons WHERE Second_Name = %2 AND First_Name "
                         "= %3 ")
              .arg(tablePrefix, sqlQuoted(edName->text()), sqlQuoted(edFirstName->text()));
    Duplicates found { 1, {} };
    QString conditions;
    const QString middleName = optionalText(edMiddleName->text());
    if (!middleName.isEmpty()) {
        conditions += QStringLiteral("AND Middle_Name = %1 ").arg(sqlQuoted(middleName));
        found.level += 4;
    }
    // Stored dates are ISO, so the shown text is compared in that form.
    if (!edBirthDate->text().isEmpty()) {
        conditions
            += QStringLiteral("AND Birth_Date = %1 ").arg(sqlQuoted(edBirthDate->dateText(true)));
        found.level += 2;
    }
    if (!edCard->cardKey.isEmpty()) {
        conditions += QStringLiteral("AND Card_Key = %1 ").arg(keyOrNull(edCard->cardKey));
        found.level += 1;
    }
    QSqlQuery query(liveDatabase());
    if (query.exec(byName + conditions + QStringLiteral("ORDER BY Person_Key"))) {
        while (query.next())
            found.keys << query.value(0).toString();
    }
    ::errorMessage(nullptr, query);
    return found;
}

bool PanelPersons::addedBeside(const Duplicates &found)
{
    const QString question
        = tr("В базе физических лиц уже имеется человек с такими %1. Добавить нового человека в "
             "базу физических лиц?")
              .arg(QString::fromUtf8(duplicateWords[found.level - 1]));
    if (QMessageBox::question(this, tr("Проверка дублей"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        == QMessageBox::Yes) {
        acceptedDuplicates = found.keys;
        return true;
    }
    // The stored person is taken instead, whatever the mode of the panel.
    emit rowSaved(found.keys.first());
    return false;
}

bool PanelPersons::validate()
{
    if (!QReferencePanel::validate() || !addressTextFits(edAddress->line))
        return false;
    acceptedDuplicates.clear();
    // An existing person is being edited.
    if (!cmbList->currentText().isEmpty())
        return true;
    const SqlFailureWatch reads;
    const Duplicates found = findDuplicates();
    // A check that failed proves no absence of the same person: the failure has been said.
    if (reads.failed())
        return false;
    return found.keys.isEmpty() || addedBeside(found);
}
