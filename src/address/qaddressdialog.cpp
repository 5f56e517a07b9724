/*
 * Lets the user edit a KLADR address through five dependent lists, region to street, and a set of
 * number fields. A change in one list runs populateLevel, which refills the lists below it and
 * derives the code and the postal index from the deepest choice. loadChoice puts the address into
 * the same lists from the top down, as each list needs the choices above it. After setObjectQuery
 * an extra list also offers the objects found at the entered address. Ok copies the fields back
 * into the address, while Cancel leaves out that step; both notify the parent before the dialog
 * closes.
 */
#include "qaddressdialog.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "addresscolumns.h"
#include "addressfield.h"
#include "kladraddress.h"
#include "qpopadrcombobox.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qsellineedit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const int NarrowWidth = 380;
const int WideWidth = 760;
const int DialogHeight = 200;
const int StreetLevel = 4;

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QSelLineEdit *numberEdit(QWidget *parent, int maxLength)
{
    auto *edit = new QSelLineEdit(parent, 0);
    // Room for a postal index or a house number with its letter and fraction.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton *boldButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    setFontWeight(button, 75);
    return button;
}

// A condition part of the pick-list: the column equal to a typed value, as an SQL literal.
QString equalsPart(const char *column, const QString &value)
{
    // Both markers are filled by one call, so a typed value that itself contains "%1" or "%2" is
    // not expanded again.
    return QStringLiteral(" %1 = %2 AND ").arg(QLatin1String(column), sqlQuoted(value));
}

} // namespace

QAddressDialog::QAddressDialog(KladrAddress *address, QWidget *parent, const QString &title,
                               int selectOptions)
    : QDialog(parent)
    , address(address)
    , title(title)
    , selectOptions(selectOptions)
{
    // The order matters: the event filter can only go on children that exist, centring needs the
    // size set by setupUi, and the initial focus depends on the choices made by loadChoice.
    setupUi(title);
    installFilterOnChildren(this, this);
    moveToCenter();
    loadChoice(0);
    setInitialFocus();
}

void QAddressDialog::setupUi(const QString &title)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Адрес") : title);

    mainLayout = new QHBoxLayout(this);
    mainLayout->setSpacing(3);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    columnLayout = new QVBoxLayout();
    columnLayout->setSpacing(2);
    columnLayout->setContentsMargins(1, 1, 1, 1);
    mainLayout->addLayout(columnLayout);
    fieldsLayout = new QGridLayout();
    fieldsLayout->setSpacing(2);
    fieldsLayout->setContentsMargins(1, 1, 1, 1);
    columnLayout->addLayout(fieldsLayout);

    const QString levelTitles[]
        = { QStringLiteral("Регион"), QStringLiteral("Район"), QStringLiteral("Город"),
            QStringLiteral("Нас. пункт"), QStringLiteral("Улица") };
    // Addresses of the members, so that one loop can create and place all five lists. The order
    // must match levelTitles and the level numbers, since the loop index is also the grid row.
    QPopAdrComboBox **levels[] = { &cmbRegion, &cmbArea, &cmbCity, &cmbTown, &cmbStreet };
    for (int level = 0; level <= StreetLevel; ++level) {
        fieldsLayout->addWidget(fieldLabel(levelTitles[level], this), level, 0);
        *levels[level] = new QPopAdrComboBox(this);
        (*levels[level])->setEditable(true);
        fieldsLayout->addWidget(*levels[level], level, 1, 1, 5);
    }

    fieldsLayout->addWidget(fieldLabel(QStringLiteral("Дом"), this), 5, 0);
    edHouse = numberEdit(this, AddressColumns::NumberLength);
    fieldsLayout->addWidget(edHouse, 5, 1);
    fieldsLayout->addWidget(fieldLabel(QStringLiteral("Корпус"), this), 5, 2);
    edBuilding = numberEdit(this, AddressColumns::NumberLength);
    fieldsLayout->addWidget(edBuilding, 5, 3);
    fieldsLayout->addWidget(fieldLabel(QStringLiteral("Квартира"), this), 5, 4);
    edFlat = numberEdit(this, AddressColumns::NumberLength);
    fieldsLayout->addWidget(edFlat, 5, 5);
    fieldsLayout->addWidget(fieldLabel(QStringLiteral("Комната"), this), 6, 0);
    edRoom = numberEdit(this, AddressColumns::NumberLength);
    fieldsLayout->addWidget(edRoom, 6, 1);
    fieldsLayout->addWidget(fieldLabel(QStringLiteral("Индекс"), this), 6, 4);
    edIndex = numberEdit(this, AddressColumns::PostalIndexLength);
    fieldsLayout->addWidget(edIndex, 6, 5);

    lblObject = fieldLabel(QString(), this);
    fieldsLayout->addWidget(lblObject, 7, 0);
    cmbObject = new QPopComboBox(this, true);
    fieldsLayout->addWidget(cmbObject, 7, 1, 1, 5);
    // The object row stays hidden, and takes no space in the layout, until setObjectQuery supplies
    // a query.
    lblObject->hide();
    cmbObject->hide();

    buttonLayout = new QHBoxLayout();
    buttonLayout->setSpacing(3);
    buttonLayout->setSizeConstraint(QLayout::SetMinimumSize);
    columnLayout->addLayout(buttonLayout);
    edCode = new QLineEdit(this);
    edCode->setReadOnly(true);
    showAsNotTyped(edCode);
    buttonLayout->addWidget(edCode);
    pbOk = boldButton(QStringLiteral("Ok"), this);
    pbCancel = boldButton(QStringLiteral("Отмена"), this);
    pbSelection = boldButton(QStringLiteral("Подбор"), this);
    buttonLayout->addWidget(pbOk);
    buttonLayout->addWidget(pbCancel);
    buttonLayout->addWidget(pbSelection);
    // Without a title the dialog is the narrow one and offers no button for reloading the lower
    // levels.
    pbSelection->setVisible(!title.isEmpty());

    // The level lists and the numbers share the width evenly.
    for (int column : { 1, 3, 5 })
        fieldsLayout->setColumnStretch(column, 1);
    fixSize(title.isEmpty() ? NarrowWidth : WideWidth);

    setTabOrder(cmbObject, pbOk);
    setTabOrder(pbCancel, edCode);

    // The connections come last because a slot reaches every list and the code and index fields,
    // so all of them must exist before the first signal.
    connect(pbOk, &QPushButton::clicked, this, &QAddressDialog::pbOk_clicked);
    connect(pbCancel, &QPushButton::clicked, this, &QAddressDialog::pbCancel_clicked);
    connect(pbSelection, &QPushButton::clicked, this, &QAddressDialog::pbSelection_clicked);
    // In Qt 5 this signal is overloaded for an index and a text; QOverload picks the index form.
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(cmbRegion, changed, this, &QAddressDialog::cmbRegion_currentIndexChanged);
    connect(cmbArea, changed, this, &QAddressDialog::cmbArea_currentIndexChanged);
    connect(cmbCity, changed, this, &QAddressDialog::cmbCity_currentIndexChanged);
    connect(cmbTown, changed, this, &QAddressDialog::cmbTown_currentIndexChanged);
    connect(cmbStreet, changed, this, &QAddressDialog::cmbStreet_currentIndexChanged);
}

void QAddressDialog::fixSize(int width)
{
    // The size is fixed, but never below what the fields need with the platform's fonts and
    // widget styles (Linux styles need more height than 200 pixels).
    for (QLayout *layout :
         { static_cast<QLayout *>(fieldsLayout), static_cast<QLayout *>(buttonLayout),
           static_cast<QLayout *>(columnLayout), static_cast<QLayout *>(mainLayout) })
        layout->invalidate();
    // Layouts cache their sizes, so without the invalidation above, rows shown a moment ago could
    // be missing from this minimum.
    const QSize needed = mainLayout->minimumSize();
    // For example, a narrow dialog whose fields need 420 by 230 becomes 420 by 230, while one that
    // needs 300 by 150 becomes 380 by 200.
    const QSize size(std::max(width, needed.width()), std::max(DialogHeight, needed.height()));
    setMinimumSize(NarrowWidth, DialogHeight);
    // The maximum has to be raised before resize, which is clamped to it; otherwise the dialog
    // could not grow for the object row.
    setMaximumSize(size);
    resize(size);
}

int QAddressDialog::execDialog(QWidget *parent, KladrAddress *address, const QString &title,
                               int selectOptions)
{
    // exec blocks until the dialog closes, so the dialog can live on the stack. The address is
    // held by pointer and must outlive the call. The result is QDialog::Accepted or
    // QDialog::Rejected.
    QAddressDialog dialog(address, parent, title, selectOptions);
    return dialog.exec();
}

QPopAdrComboBox *QAddressDialog::levelCombo(int level) const
{
    QPopAdrComboBox *const levels[] = { cmbRegion, cmbArea, cmbCity, cmbTown, cmbStreet };
    return level >= 0 && level <= StreetLevel ? levels[level] : nullptr;
}

// Searches upward from level and returns the first list with a code, or -1 when neither it nor any
// list above has one. Levels in between may be empty, as for a city directly under a region.
int QAddressDialog::deepestChosen(int level) const
{
    for (int chosen = std::min(level, StreetLevel); chosen >= 0; --chosen) {
        if (!levelCombo(chosen)->currentCode().isEmpty())
            return chosen;
    }
    return -1;
}

// Accepts the -1 of deepestChosen and turns it into an empty code, so the two can be nested
// without a check. Other levels must not exceed StreetLevel, because levelCombo gives null there.
QString QAddressDialog::chosenCode(int level) const
{
    return level < 0 ? QString() : levelCombo(level)->currentCode();
}

void QAddressDialog::fillLevel(int level)
{
    const QStringList *allowed = nullptr;
    if (level == 3)
        allowed = address->allowedTownCodes;
    else if (level == StreetLevel)
        allowed = address->allowedStreetCodes;
    // The parent is the nearest chosen level, not always the one directly above: with a region
    // chosen and no district, the cities are listed by the region's code.
    const QString parent = level == 0 ? QString() : chosenCode(deepestChosen(level - 1));
    levelCombo(level)->populate(address->index, level, parent, allowed);
}

void QAddressDialog::populateLevel(int level)
{
    // Goes downward because fillLevel reads its parent from the lists above. For the street level
    // the loop does not run, and only the code and the index are renewed.
    for (int below = std::max(level + 1, 1); below <= StreetLevel; ++below)
        fillLevel(below);
    const QString code = chosenCode(deepestChosen(StreetLevel));
    edCode->setText(code);
    // This replaces whatever the index field held, including an index typed by hand.
    edIndex->setText(address->postalIndex(level, code));
}

// Takes over the address from level downward and leaves the lists above as they are. Each round
// fills a list, selects the stored name and refills the lists below, so the next round finds its
// parent already chosen.
void QAddressDialog::loadChoice(int level)
{
    if (level < 0)
        return;
    const QString postalCode = address->postalCode;
    const QString *names[] = { &address->regionName, &address->areaName, &address->cityName,
                               &address->townName, &address->streetName };
    for (int chosen = level; chosen <= StreetLevel; ++chosen) {
        fillLevel(chosen);
        selectLevel(chosen, levelText(*names[chosen]));
        populateLevel(chosen);
    }
    edHouse->setText(address->house);
    edBuilding->setText(address->building);
    edFlat->setText(address->flat);
    edRoom->setText(address->room);
    // Every populateLevel above has overwritten the index field, so the stored postal index is put
    // back last. When none is stored, the one looked up stays.
    if (!postalCode.isEmpty()) {
        address->postalCode = postalCode;
        edIndex->setText(postalCode);
    }
}

// The row of a level named name. Two streets or settlements of one name under one parent are
// told apart by the address's code: the one it lies in, or is, is chosen.
void QAddressDialog::selectLevel(int level, const QString &name)
{
    QPopAdrComboBox *combo = levelCombo(level);
    combo->selectByName(name);
    const int found = combo->currentIndex();
    // The digits of the code up to and including the level's own.
    const int levelDigits[] = { 2, 5, 8, 11, 15 };
    const QString &code = address->code;
    // Without a match there is nothing to refine; with a code too short to reach this level, the
    // first namesake stays selected.
    if (found < 0 || code.size() < levelDigits[level])
        return;
    int within = -1;
    // The list is sorted by name: the namesakes follow the first.
    for (int row = found; row < combo->count() && combo->itemText(row) == combo->itemText(found);
         ++row) {
        const QString rowCode = combo->model()->index(row, PopCodeColumn).data().toString();
        // An equal code ends the search. A 17-digit street code cannot equal the 13-digit code of
        // a settlement, so at level 3 the shared first 11 digits decide, and the first such row is
        // kept.
        if (rowCode == code) {
            within = row;
            break;
        }
        if (within < 0 && rowCode.left(levelDigits[level]) == code.left(levelDigits[level]))
            within = row;
    }
    if (within >= 0)
        combo->select(within);
}

QString QAddressDialog::levelText(const QString &text) const
{
    if (!(selectOptions & 1))
        return text;
    // With bit 0 of selectOptions set, the abbreviation is cut off at the last blank, so a name
    // with blanks of its own stays whole: "Новый Город г" gives "Новый Город". A text without a
    // blank is returned unchanged.
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

// Puts the cursor on the field that follows the deepest choice. A chosen city or settlement leads
// to the street, a district to the city and a region to the district; the tests run from the
// deepest level up, so the first that holds wins.
void QAddressDialog::setInitialFocus()
{
    if (deepestChosen(StreetLevel) == StreetLevel)
        edHouse->setFocus();
    else if (deepestChosen(3) >= 2)
        cmbStreet->setFocus();
    else if (deepestChosen(1) == 1)
        cmbCity->setFocus();
    else if (deepestChosen(0) == 0)
        cmbArea->setFocus();
    else
        cmbRegion->setFocus();
}

// query must contain the marker %1, which populateObject replaces by the conditions. A null
// objectCode or an empty query changes nothing.
void QAddressDialog::setObjectQuery(QString *objectCode, const QString &caption,
                                    const QString &query)
{
    if (!objectCode || query.isEmpty())
        return;
    // Only the pointer is kept; acceptChoice writes through it on Ok, so the string must live at
    // least until the dialog closes.
    this->objectCode = objectCode;
    objectQuery = query;
    lblObject->setText(caption);
    lblObject->show();
    cmbObject->show();
    // Runs after the row is shown, since hidden widgets do not count towards the minimum size of a
    // layout.
    fixSize(title.isEmpty() ? NarrowWidth : WideWidth);
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // Qt calls slots in the order of connection, so the level slots connected in setupUi have
    // already renewed edCode when populateObject reads it. UniqueConnection keeps a second call of
    // this method from doubling the queries.
    for (QPopAdrComboBox *level : { cmbCity, cmbTown, cmbStreet })
        connect(level, changed, this, &QAddressDialog::populateObject, Qt::UniqueConnection);
    for (QSelLineEdit *number : { edHouse, edBuilding, edFlat, edRoom })
        connect(number, &QSelLineEdit::textEditingFinished, this, &QAddressDialog::populateObject,
                Qt::UniqueConnection);
    populateObject();
}

void QAddressDialog::populateObject()
{
    if (objectQuery.isEmpty())
        return;
    // Typed values reach the query as literals with their quotes doubled.
    QString condition;
    // The trailing % makes this a prefix match: all rows whose code begins with the one shown are
    // taken.
    if (!edCode->text().isEmpty())
        condition += QStringLiteral(" Street_Code LIKE %1 AND ")
                         .arg(sqlQuoted(edCode->text() + QLatin1Char('%')));
    if (!edHouse->text().isEmpty())
        condition += equalsPart("House", edHouse->text());
    // A house without a building asks for rows that have none, so house 5 does not also list house
    // 5 building 2. With the house empty too, the building is not restricted.
    if (!edBuilding->text().isEmpty())
        condition += equalsPart("Building", edBuilding->text());
    else if (!edHouse->text().isEmpty())
        condition += QStringLiteral(" Building IS NULL AND ");
    if (!edFlat->text().isEmpty())
        condition += equalsPart("Flat", edFlat->text());
    if (!edRoom->text().isEmpty())
        condition += equalsPart("Room", edRoom->text());
    // With no input at all the list keeps its present content, and no unrestricted query is run.
    if (condition.isEmpty())
        return;
    // Every part ends in AND, so the query must go on with another condition after its marker.
    // House "5" alone inserts " House = '5' AND  Building IS NULL AND ".
    cmbObject->populate(objectQuery.arg(condition));
    cmbObject->selectSingle();
}

void QAddressDialog::acceptChoice()
{
    // The fields are copied after setCode, so their texts have the last word over anything it does
    // to these members.
    address->setCode(edCode->text(), false, StreetLevel);
    address->house = edHouse->text();
    address->building = edBuilding->text();
    address->flat = edFlat->text();
    address->room = edRoom->text();
    address->postalCode = edIndex->text();
    // Null as long as setObjectQuery has not set it; then there is no object to report.
    if (objectCode)
        *objectCode = cmbObject->currentCode();
}

void QAddressDialog::notifyOwner(bool accepted)
{
    if (!parent())
        return;
    QEvent notification(QEvent::User);
    // The accepted flag of the event carries the outcome: set for Ok, cleared for Cancel.
    // sendEvent delivers at once, so the event can live on the stack, and on Ok the parent already
    // finds the address filled in.
    notification.setAccepted(accepted);
    QCoreApplication::sendEvent(parent(), &notification);
}

void QAddressDialog::pbOk_clicked()
{
    acceptChoice();
    notifyOwner(true);
    accept();
}

void QAddressDialog::pbCancel_clicked()
{
    notifyOwner(false);
    reject();
}

void QAddressDialog::pbSelection_clicked()
{
    const int deepest = deepestChosen(StreetLevel);
    // With a street chosen there is no lower level left to load.
    if (deepest == StreetLevel)
        return;
    // Continues below the user's own choice: with a city (2) as the deepest, settlement and street
    // are selected from the names in the address. With nothing chosen, -1 + 1 loads every level.
    loadChoice(deepest + 1);
}

// The index argument is not used in these five slots, because populateLevel reads the current
// codes from the lists themselves.
void QAddressDialog::cmbRegion_currentIndexChanged(int)
{
    populateLevel(0);
}

void QAddressDialog::cmbArea_currentIndexChanged(int)
{
    populateLevel(1);
}

void QAddressDialog::cmbCity_currentIndexChanged(int)
{
    populateLevel(2);
}

void QAddressDialog::cmbTown_currentIndexChanged(int)
{
    populateLevel(3);
}

void QAddressDialog::cmbStreet_currentIndexChanged(int)
{
    populateLevel(StreetLevel);
}

void QAddressDialog::moveToCenter()
{
    const QScreen *screen = QGuiApplication::screenAt(geometry().center());
    // screenAt gives null when the centre of the dialog lies on no screen; the primary screen is
    // used then.
    moveToScreenCentre(this, screen ? screen : QGuiApplication::primaryScreen());
}

bool QAddressDialog::eventFilter(QObject *watched, QEvent *event)
{
    KeyOperations operations;
    // Empties the inputs first and then returns the cursor to the region, where a new address
    // starts. The lambda is used only during this call, so capturing this is enough.
    operations.clear = [this] {
        clearInputs(this);
        cmbRegion->setFocus();
    };
    // A key handled here must not reach the widget as well, so the event is reported as consumed;
    // all other events take the normal path.
    if (runKeyOperation(watched, event, operations))
        return true;
    return QDialog::eventFilter(watched, event);
}
