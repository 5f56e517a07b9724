/*
 * Edits one row of Identity_Cards in a small grid of fields. The constructor fills the list of
 * document types alone; the place and department lists get their rows in clear(), so clear() or
 * load() has to run before they offer anything. load() starts from clear() and then shows the
 * stored row, and save() turns the fields back into SQL values. The member cardKey links the two:
 * load() sets it, and save() hands it to the helper that writes the row.
 */
#include "qidentitycardedit.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qdatelineedit.h"
#include "qpopcombobox.h"
#include "transactions.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel *addLabel(QGridLayout *layout, const QString &text, int row, int column)
{
    // The layout must already be set on a widget, because that widget becomes the label's parent
    // and owner.
    auto *label = new QLabel(text, layout->parentWidget());
    label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label, row, column);
    return label;
}

QPopComboBox *newCombo(QWidget *parent, bool clearInvalidateText)
{
    auto *combo = new QPopComboBox(parent, clearInvalidateText);
    combo->setMaxVisibleItems(30);
    return combo;
}

// A typed text stops where its column ends: the server refuses a longer one.
void limitTyping(QPopComboBox *combo, int columnLength)
{
    // A combo box has a line edit only while it is editable; without one there is nothing to
    // limit.
    if (QLineEdit *line = combo->lineEdit())
        line->setMaxLength(columnLength);
}

QString orDefault(const QString &query, const char *builtIn)
{
    return query.isEmpty() ? QString::fromLatin1(builtIn) : query;
}

} // namespace

QIdentityCardEdit::QIdentityCardEdit(QWidget *parent, const QString &placeQuery,
                                     const QString &departmentQuery)
    : QFrame(parent)
    , placeQuery(placeQuery)
    , departmentQuery(departmentQuery)
{
    // The form helpers know the editor by this name.
    setObjectName(QStringLiteral("QIdentityCardEdit"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    for (const int column : { 1, 2, 4 })
        gridLayout->setColumnStretch(column, 2);

    // Qt tabs through widgets in the order of their creation, so moving one of these blocks also
    // changes the tab order.
    lblType = addLabel(gridLayout, tr("Вид документа"), 0, 0);
    cmbType = newCombo(this, true);
    // The second column is the key by which load() selects the type and which save() reads back as
    // the current code.
    cmbType->populate(QStringLiteral(
        "SELECT Paper_Code || ' ' || Paper_Name, Paper_Key FROM Identity_Card_Types"));
    gridLayout->addWidget(cmbType, 0, 1, 1, 2);
    setFocusProxy(cmbType);

    lblNumber = addLabel(gridLayout, tr("Серия и № документа"), 0, 3);
    edNumber = new QLineEdit(this);
    edNumber->setMaxLength(16);
    gridLayout->addWidget(edNumber, 0, 4);

    lblPlace = addLabel(gridLayout, tr("Выдан"), 1, 0);
    cmbPlace = newCombo(this, false);
    limitTyping(cmbPlace, 500);
    gridLayout->addWidget(cmbPlace, 1, 1, 1, 4);

    lblDate = addLabel(gridLayout, tr("от"), 2, 0);
    dateEdit = new QDateLineEdit(this, false);
    dateEdit->setAccessibleName(tr("Дата выдачи документа"));
    dateEdit->setPastOnly(true);
    gridLayout->addWidget(dateEdit, 2, 1);

    lblDepartment = addLabel(gridLayout, tr("Код подразделения"), 2, 3);
    cmbDepartment = newCombo(this, false);
    limitTyping(cmbDepartment, 20);
    gridLayout->addWidget(cmbDepartment, 2, 4);
}

void QIdentityCardEdit::clear()
{
    // Otherwise the next save() would still carry the key of the document loaded before.
    cardKey.clear();
    cmbType->setCurrentIndex(-1);
    edNumber->clear();
    // Sorted, so that both databases list them alike.
    cmbPlace->populate(orDefault(placeQuery,
                                 "SELECT DISTINCT Paper_Place, Paper_Place FROM Identity_Cards "
                                 "ORDER BY 1 NULLS FIRST"));
    dateEdit->clear();
    // Text and code are the same column here, so load() can select an entry by the stored text
    // itself.
    cmbDepartment->populate(orDefault(departmentQuery,
                                      "SELECT DISTINCT Department_Code, Department_Code FROM "
                                      "Identity_Cards ORDER BY 1 NULLS FIRST"));
}

void QIdentityCardEdit::load(const QString &cardKey)
{
    clear();
    // Set after clear(), which has just emptied it. The key stays set even when the query finds no
    // row.
    this->cardKey = cardKey;
    if (cardKey.isEmpty())
        return;
    QSqlQuery query(liveDatabase());
    query.prepare(QStringLiteral("SELECT Paper_Key, Paper_Number, Paper_Place, Paper_Date, "
                                 "Department_Code FROM Identity_Cards WHERE Card_Key = ?"));
    query.addBindValue(cardKey);
    if (query.exec() && query.next()) {
        cmbType->select(variantText(query.value(0)));
        edNumber->setText(query.value(1).toString());
        cmbPlace->select(query.value(2).toString());
        // A NULL date gives an invalid QDate, whose text is empty, so the field stays empty.
        dateEdit->setText(query.value(3).toDate().toString(QStringLiteral("dd.MM.yyyy")));
        cmbDepartment->select(query.value(4).toString());
    }
    errorMessage(nullptr, query);
}

// Without a type or a number the database is not touched, even when cardKey names a stored
// document, and the caller's transaction goes on.
bool QIdentityCardEdit::save()
{
    const QString paperKey = cmbType->currentCode();
    const QString number = optionalText(edNumber->text());
    if (paperKey.isEmpty() || number.isEmpty())
        return true;
    const QString columns
        = QStringLiteral("Paper_Key, Paper_Number, Paper_Place, Paper_Date, Department_Code");
    // The values must stand in the same order as the names in columns, since they are matched by
    // position alone.
    const QString values = QStringList { sqlQuoted(paperKey), sqlQuoted(number),
                                         sqlQuoted(optionalText(cmbPlace->currentText())),
                                         sqlQuoted(dateEdit->dateText(true)),
                                         sqlQuoted(optionalText(cmbDepartment->currentText())) }
                               .join(QStringLiteral(", "));
    // The helper gets the address of cardKey, so the key of a newly written row can reach the
    // owner through this member.
    return writeRowUnderKey(QStringLiteral("Identity_Cards"), QStringLiteral("Card_Key"), &cardKey,
                            columns, values);
}
