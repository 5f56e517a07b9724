/*
 * Edits who owns which premises of a house: a row joins a person and a premises with a share, an
 * area, a date and a document. Choices cascade through signals: a house fills the premises box and
 * the list, a premises fills the owner box, and an owner brings his current row into the form or
 * leaves it blank for a new one. The current row of cmbList decides whether a save updates or
 * inserts, so handlers that move it block its signals. Saving, deleting and renaming first ask
 * HeldMeetings whether a held meeting relies on the old values. Reads are watched for failure, and
 * a choice whose reads failed is undone rather than shown half filled.
 */
#include "paneltenants.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "areas.h"
#include "columnwidths.h"
#include "decimaltext.h"
#include "globals.h"
#include "heldmeetings.h"
#include "lookups.h"
#include "meetingcodes.h"
#include "meetingforms.h"
#include "ownersql.h"
#include "qcontextsearch.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QValidator>

using namespace OwnerSql;

namespace {

// These positions are shared by the select list of listQuery and by the titles, widths and
// alignments in setUpList, so a column moved here has to move in all of them. The ORDER BY 9, 11,
// 3 of listQuery counts from one: it means ListArchive, ListPremisesOrder and ListPerson.
enum ListColumn {
    ListText = 0,
    ListKey = 1,
    ListPerson = 2,
    ListPremises = 3,
    ListArea = 4,
    ListShare = 5,
    ListDate = 6,
    ListDocument = 7,
    ListArchive = 8,
    ListAccount = 9,
    ListPremisesOrder = 10,
    ListComment = 11,
    ListDateOrder = 12,
    ListPersonCode = 13,
    ListBirthDate = 14
};

// The lengths of the text columns: persons.person_name, vt_owners.ownership_document and
// vt_owners.comment.
const int personNameLength = 250;
const int documentLength = 500;
const int commentLength = 250;
// The column of the owner box's list that holds the birth date shown after the name.
const int birthDateColumn = 2;

// Both modes defer the initialisation and fit the row heights; a picker adds EmitSignals to these
// flags.
int panelFlags(bool pickerMode)
{
    const int flags = DeferredInit | FitRowHeights;
    return pickerMode ? flags | EmitSignals : flags;
}

QLabel *caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFontWeight(label, QFont::Bold);
    return label;
}

// One number of a share: a whole number from 1 to 999999, refused otherwise, never cut.
class ShareField : public QSelLineEdit
{
public:
    using QSelLineEdit::QSelLineEdit;

    // An empty field is not an error here, so a form still being filled in is not refused: 0 or
    // 1000000 returns the text of the rule, "" returns nothing. GetShareReal and the base line
    // edit both go by this answer.
    QString inputError() const override
    {
        return text().isEmpty() || PanelTenants::shareNumberKept(text())
            ? QString()
            : PanelTenants::shareRule();
    }
};

QSelLineEdit *shareField(QWidget *parent, const QString &name, const QString &prompt)
{
    auto *field = new ShareField(parent, 0);
    field->setObjectName(name);
    // Six digits stay readable.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10);
    field->setProperty("necessary", prompt);
    return field;
}

// Keeps the name typed in the owner box within its column as a line edit's maximum length
// does. The birth date shown after the chosen person's name is no part of the name.
class PersonNameLength : public QValidator
{
public:
    explicit PersonNameLength(QComboBox *box)
        : QValidator(box)
        , box(box)
    { }

    // Cuts the excess out of the input itself and answers Acceptable, so an overlong paste is
    // shortened instead of being refused whole. Only the name is measured: with a suffix of 13
    // characters, an input of 263 has a name of exactly 250 and stays as it is. The cursor is put
    // where the cut piece began.
    State validate(QString &input, int &pos) const override
    {
        // With no current row the index is invalid and its data empty, so the whole input counts
        // as the name. The same happens once the user has edited into the suffix and the input no
        // longer ends with it.
        const QString suffix
            = box->model()->index(box->currentIndex(), birthDateColumn).data().toString();
        const int nameSize = !suffix.isEmpty() && input.endsWith(suffix)
            ? input.size() - suffix.size()
            : input.size();
        const TextSpan excess = excessOfInput(input, nameSize, pos, personNameLength);
        if (excess.count > 0) {
            input.remove(excess.from, excess.count);
            pos = excess.from;
        }
        return Acceptable;
    }

private:
    QComboBox *box;
};

QPlainTextEdit *textField(QWidget *parent, const QString &name, int length)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(name);
    keepWithinLength(field, length);
    field->setMaximumHeight(40);
    // Tab moves on to the next field instead of writing a tab character into the text that will be
    // stored.
    field->setTabChangesFocus(true);
    return field;
}

// A free text as an SQL literal, NULL when it shows nothing; its field keeps it within its
// column.
QString textLiteral(const QString &text)
{
    return sqlQuoted(optionalText(text));
}

// The focus may sit on a child, such as the editor inside a composite field, so descendants count
// as well. When no widget of the program has the focus the answer is false.
bool holdsFocus(const QWidget *widget)
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

// An SQL expression, not a text: the query that uses it must name houses H and accounts A. Each
// optional part is tested for NULL because joining a NULL with || would make the whole address
// NULL. Building 2 and flat 10 without a room add ", стр. 2, кв. 10" to the house name.
QString houseAddress()
{
    return QStringLiteral(
        "H.house_name || case when A.building IS NULL then '' else ', стр. ' || A.building end "
        "|| case when A.flat IS NULL then '' else ', кв. ' || A.flat end || case when A.room IS "
        "NULL then '' else ', комн. ' || A.room end");
}

} // namespace

// The order of the four steps matters. The layout and the tab order need the widgets to exist, and
// the signals are connected last, so filling the boxes during construction does not start the
// handlers.
PanelTenants::PanelTenants(QWidget *parent, const QString &initialCode, bool pickerMode)
    : QReferencePanel(parent, panelFlags(pickerMode), initialCode)
{
    setObjectName(QStringLiteral("PanelTenants"));
    createForm();
    layOutForm();
    setUpList();
    connectForm();
}

// Clearing walks the children in the order they are made: the order below is the form's.
void PanelTenants::createForm()
{
    // The list label of the base panel is reused. Its name field is hidden because a person's name
    // is edited in the owner box and written to persons by renamePerson.
    lblList->setText(tr("Собственники"));
    lblName->hide();
    edName->hide();

    lblHouse = caption(this, tr("Дом"));
    cmbHouseCode = new QPopComboBox(this, true);
    cmbHouseCode->setObjectName(QStringLiteral("cmbHouseCode"));
    cmbHouseCode->setMaxVisibleItems(30);
    cmbHouseCode->setProperty("necessary", tr("Выберите дом"));

    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    pbContextSearchAddress->setAutoDefault(false);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    // Focus given to the panel as a whole lands on the address search, the usual first step in
    // choosing a house.
    setFocusProxy(pbContextSearchAddress);

    lblAreas = new QLabel(this);
    lblAreas->setObjectName(QStringLiteral("lblAreas"));
    setLabelColour(lblAreas, QStringLiteral("Blue"));
    // In a large font the areas take a second line rather than the room of the check boxes.
    lblAreas->setWordWrap(true);

    cbWithArchive = new QCheckBox(tr("показывать архив"), this);
    cbWithArchive->setObjectName(QStringLiteral("cbWithArchive"));

    lblAccount = caption(this, tr("Помещение"));
    cmbAccountCode = new QPopComboBox(this, true);
    cmbAccountCode->setObjectName(QStringLiteral("cmbAccountCode"));
    cmbAccountCode->setMaxVisibleItems(30);
    cmbAccountCode->setProperty("necessary", tr("Выберите помещение"));
    // The row gives the box its room: a width taken from the house's premises would move the
    // form at every change of house.
    cmbAccountCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbAccountCode->setMinimumContentsLength(40);

    lblPerson = caption(this, tr("Собственник"));
    cmbPersonCode = new QPopComboBox(this, false);
    cmbPersonCode->setObjectName(QStringLiteral("cmbPersonCode"));
    cmbPersonCode->setMaxVisibleItems(30);
    cmbPersonCode->setProperty("necessary", tr("Выберите собственика"));
    // Room for a full name with the birth date after it.
    cmbPersonCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbPersonCode->setMinimumContentsLength(40);
    cmbPersonCode->setValidator(new PersonNameLength(cmbPersonCode));

    lblArea = caption(this, tr("Площадь"));
    edArea = new QDoubleEdit(10, 2, this);
    edArea->setObjectName(QStringLiteral("edArea"));
    edArea->setMaximumWidth(80);
    edArea->setMinimumWidth(edArea->fontMetrics().horizontalAdvance(QStringLiteral("9999,99"))
                            + 10);
    edArea->setProperty("necessary", tr("Введите площадь помещения"));

    lblShare = caption(this, tr("Доля"));
    edShareNumerator = shareField(this, QStringLiteral("edShareNumerator"),
                                  tr("Введите числитель в доле собственности"));
    lblShareSlash = caption(this, tr("/"));
    edShareDenominator = shareField(this, QStringLiteral("edShareDenominator"),
                                    tr("Введите знаменатель в доле собственности"));
    lblShareReal = new QLabel(this);
    lblShareReal->setObjectName(QStringLiteral("lblShareReal"));
    lblShareReal->setMinimumWidth(
        lblShareReal->fontMetrics().horizontalAdvance(QStringLiteral("(0.0000)")));

    lblDate = caption(this, tr("Дата"));
    edOwnershipDate = new QDateLineEditWithCalendar(this, false);
    edOwnershipDate->dateEdit->setAccessibleName(tr("Дата вступления в собственность"));
    edOwnershipDate->setStyleSheet(QStringLiteral("QDateLineEditWithCalendar {max-width: 160px;}"));
    edOwnershipDate->setMinimumWidth(
        edOwnershipDate->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    edOwnershipDate->setProperty("necessary", tr("Введите дату вступления в собственность"));

    cbArchive = new QCheckBox(tr("Архив"), this);
    cbArchive->setObjectName(QStringLiteral("cbArchive"));
    cbUninhabited = new QCheckBox(tr("нежилое помещение"), this);
    cbUninhabited->setObjectName(QStringLiteral("cbUninhabited"));
    cmbOwnerKind = new QPopComboBox(this, true);
    cmbOwnerKind->setObjectName(QStringLiteral("cmbOwnerKind"));
    // Texts and codes alternate, two to a row. The first row, the natural person, is what
    // cmbPersonCode_changed falls back to by index, so another row put in front would change the
    // default kind of a new owner.
    cmbOwnerKind->populate(QStringList { tr("физическое лицо"), QString::number(NaturalPerson),
                                         tr("юридическое лицо"), QString::number(JuristicPerson),
                                         tr("муниципальная (государственная) собственность"),
                                         QString::number(PublicProperty) },
                           2);
    showWholeEntries(cmbOwnerKind);

    lblDocument = caption(this, tr("Документ о\nсобственности"));
    edDocument = textField(this, QStringLiteral("edDocument"), documentLength);
    edDocument->setProperty("necessary", tr("Введите документ о собственности"));
    lblComment = caption(this, tr("Комментарий"));
    edComment = textField(this, QStringLiteral("edComment"), commentLength);

    pbCheckSum = new QPushButton(tr("Проверка суммы долей"), this);
    pbCheckSum->setObjectName(QStringLiteral("pbCheckSum"));
    setFontWeight(pbCheckSum, QFont::Bold);
    pbCheckSum->setAutoDefault(false);
    pbOkLayout->addWidget(pbCheckSum);
}

// Rearranges the grid inherited from the base panel into 14 columns, 0 to 13. Column 0 holds the
// captions, and the boxes start in column 1. The premises row and the figures row are nested
// horizontal layouts, so their widgets do not force widths on the columns of the grid.
void PanelTenants::layOutForm()
{
    QGridLayout *grid = gridLayout;
    grid->removeWidget(lblName);
    grid->removeWidget(edName);
    grid->removeWidget(cmbList);
    grid->addWidget(cmbList, 0, 1, 1, 13);
    grid->addWidget(lblHouse, 2, 0);
    grid->addWidget(cmbHouseCode, 2, 1, 1, 12);
    grid->addWidget(pbContextSearchAddress, 2, 13);
    // The areas' text is long: it may also use the empty column before the check box.
    grid->addWidget(lblAreas, 3, 0, 1, 13);
    grid->addWidget(cbWithArchive, 3, 13);
    // The premises and the owner each take a row across the card: the boxes keep their room
    // whatever the house, and the longest address or name shows whole. The owner's kind and
    // the figures of the ownership have rows of their own: beside the owner they would squeeze
    // the name in a large font.
    grid->addWidget(lblAccount, 4, 0);
    auto *premises = new QHBoxLayout;
    premises->addWidget(cmbAccountCode, 1);
    premises->addWidget(cbUninhabited);
    grid->addLayout(premises, 4, 1, 1, 13);
    grid->addWidget(lblPerson, 5, 0);
    grid->addWidget(cmbPersonCode, 5, 1, 1, 13);
    grid->addWidget(cmbOwnerKind, 6, 1, 1, 13, Qt::AlignLeft);
    auto *figures = new QHBoxLayout;
    const QList<QWidget *> figureWidgets { lblArea,          edArea,        lblShare,
                                           edShareNumerator, lblShareSlash, edShareDenominator,
                                           lblShareReal,     lblDate,       edOwnershipDate,
                                           cbArchive };
    for (QWidget *widget : figureWidgets)
        figures->addWidget(widget);
    figures->addStretch(1);
    grid->addLayout(figures, 7, 1, 1, 13);
    grid->addWidget(lblDocument, 8, 0, Qt::AlignTop);
    grid->addWidget(edDocument, 8, 1, 1, 13);
    grid->addWidget(lblComment, 9, 0);
    grid->addWidget(edComment, 9, 1, 1, 13);
    // All the stretches are zeroed first so that none set earlier survives. The spare width then
    // goes to columns 1 and 3 in the ratio 3 to 7.
    for (int column = 0; column < 14; ++column)
        grid->setColumnStretch(column, 0);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 7);

    // Tab follows the order of creation by default. The flag of non-residential premises and the
    // owner's kind are created after the date but stand beside the premises and under the owner,
    // so they are moved into place here.
    setTabOrder(cmbAccountCode, cbUninhabited);
    setTabOrder(cbUninhabited, cmbPersonCode);
    setTabOrder(cmbPersonCode, cmbOwnerKind);
    setTabOrder(cmbOwnerKind, edArea);
}

// Titles, widths and alignments each hold fifteen entries in the order of ListColumn. The settings
// made here are read when the list is filled and again by cmbPersonCode_changed and ChangeOrder,
// which rely on the hidden columns.
void PanelTenants::setUpList()
{
    tblReference->titles = QStringList { tr("для списка"),
                                         tr("owner_key"),
                                         tr("Собственник"),
                                         tr("Помещение"),
                                         tr("Площадь"),
                                         tr("Доля"),
                                         tr("Дата"),
                                         tr("Документ"),
                                         tr("Архив"),
                                         tr("account_code"),
                                         tr("Адрес для упорядочивания"),
                                         tr("comment"),
                                         tr("Дата для упорядочивания"),
                                         tr("person_code"),
                                         tr("birth_date") };
    // Hidden columns still carry data. cmbPersonCode_changed finds a row by ListPersonCode and
    // ListAccount, then takes its key and comment from ListKey and ListComment. ChangeOrder sorts
    // by ListPremisesOrder and ListDateOrder. Dropping one from the query breaks these methods
    // although nothing visible changes.
    tblReference->hiddenColumns
        = QList<int> { ListText,    ListKey,       ListAccount,    ListPremisesOrder,
                       ListComment, ListDateOrder, ListPersonCode, ListBirthDate };
    // Namesakes of one premises read as their own rows.
    tblReference->model->distinctionColumn = ListBirthDate;
    tblReference->model->namedColumns = { ListText, ListPerson };
    // No column is sorted until the user clicks one: the list keeps the statement's order.
    tblReference->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the column the indicator names, which is why the
    // indicator is set to none just before.
    tblReference->setSortingEnabled(true);
    // The titles are measured with the room of the sort arrow.
    // The archive's column is as wide as its bold title.
    QFont titleFont = tblReference->horizontalHeader()->font();
    titleFont.setBold(true);
    const int archiveWidth = QFontMetrics(titleFont).horizontalAdvance(tr("Архив")) + 16;
    tblReference->widths = widenToCaptions(
        tblReference->horizontalHeader(),
        fitColumnWidths(
            QList<int> { 3, 3, 200, 200, 80, 80, 80, 200, archiveWidth, 5, 5, 5, 20, 3, 3 },
            QList<int> { ListDocument, ListArchive }, tblReference->hiddenColumns, 1200, 25),
        tblReference->titles, { ListArea, ListShare, ListDate });
    // Every value whole: the documents, then names and premises, take more lines where the
    // window is too narrow for them on one.
    tblReference->wrapColumns = { ListDocument, ListPerson, ListPremises };
    tblReference->refitOnResize = true;
    tblReference->fitFlags = 0x02;
    tblReference->stretchColumn = -1;
    // The archive mark is shown as a check box, and cmbPersonCode_changed asks the model for it
    // with isChecked rather than reading the cell's text.
    tblReference->setCheckColumns(QList<int> { ListArchive });
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;
    tblReference->setColumnsAlignment({ left, right, left, left, right, centre, centre, left,
                                        centre, right, left, left, left, right, left });
}

// Connects the cascade from house to premises to owner. The three handlers run on a change of
// index made by the program as well as by the user, so code that sets an index without wanting the
// reads has to block the box's signals first.
void PanelTenants::connectForm()
{
    const auto changed = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(cmbPersonCode, changed, this, &PanelTenants::cmbPersonCode_changed);
    connect(cmbAccountCode, changed, this, &PanelTenants::cmbAccountCode_changed);
    connect(cmbHouseCode, changed, this, &PanelTenants::cmbHouseCode_changed);
    connect(pbCheckSum, &QPushButton::clicked, this, &PanelTenants::CheckSumShareOwnership);
    connect(pbContextSearchAddress, &QPushButton::clicked, this,
            &PanelTenants::pbContextSearchAddress_clicked);
    connect(cbWithArchive, &QCheckBox::clicked, this, &PanelTenants::cbWithArchive_clicked);
    // The clicked signal comes from the user and not from setChecked, so the marks set by the
    // program while loading a row do not count as the user's change.
    connect(cbUninhabited, &QCheckBox::clicked, this, [this] { uninhabitedChanged = true; });
    for (QSelLineEdit *share : { edShareNumerator, edShareDenominator }) {
        connect(share, &QSelLineEdit::textEditingFinished, this, &PanelTenants::GetShareReal);
        connect(share, &QLineEdit::textChanged, this, &PanelTenants::GetShareReal);
    }
    connect(tblReference->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PanelTenants::ChangeOrder);
}

// Asked again inside the deletion: another copy of the program may have registered the owner in
// a meeting while the user answered the question.
bool PanelTenants::preDel()
{
    return deletionAllowedInside();
}

// Returns the reason why the chosen owner can't be deleted, or an empty text. An empty text means
// consent only while *failed is false, so the caller has to look at that first. Three questions
// are asked in turn, each only when the one before found nothing: is he a participant of a
// meeting, is he named in the papers of a held one, does an invited person represent him.
QString PanelTenants::deletionRefusal(bool *failed) const
{
    const QString owner = cmbList->currentCode();
    QString participant;
    QString meeting;
    QString representative;
    *failed = !readText(QStringLiteral("SELECT participant_key FROM %1vt_meeting_participants "
                                       "WHERE owner_key = %2")
                            .arg(schemaPrefix, key(owner)),
                        &participant)
        || (participant.isEmpty() && !HeldMeetings::namingOwnership(owner, &meeting))
        // Quoted, so that a representative without a name is found too.
        || (participant.isEmpty() && meeting.isEmpty()
            && !readText(QStringLiteral("SELECT '«' || coalesce(invited_name, '') || '»' FROM "
                                        "%1vt_inviteds WHERE owner_key = %2 ORDER BY "
                                        "invited_name")
                             .arg(schemaPrefix, key(owner)),
                         &representative));
    if (*failed)
        return QString();
    if (!participant.isEmpty())
        return tr("Выбранный собственник является участником собрания. Удалить нельзя!");
    // A representative's papers name the owner he stands for.
    if (!meeting.isEmpty())
        return HeldMeetings::protocolKeptText(meeting,
                                              tr("названного в нём собственника удалить нельзя!"));
    // The invited person would stand for no one: the link is undone on his card first.
    if (!representative.isEmpty())
        return tr("Выбранного собственника представляет приглашенное лицо %1 (справочник "
                  "приглашенных лиц). Удалить нельзя!")
            .arg(representative);
    return QString();
}

// Only houses are loaded here. Premises and persons wait for a choice, since their queries are
// limited to one house and one premises.
void PanelTenants::populateComboBox()
{
    cmbHouseCode->populate(houseListSql(QString()));
}

// Prepares the form for the chosen premises: its living persons, its area and its non-residential
// mark. If exactly one person matches the ownership query below, he is chosen as well. If any of
// the reads failed, the premises is unchosen again by forgetPremisesReads.
void PanelTenants::cmbAccountCode_changed()
{
    {
        // The form stops editing the row it showed; the framework must not load another.
        const QSignalBlocker holdList(cmbList);
        // Clearing starts at the owner box. The house, the archive switch and the premises were
        // created before it and keep their values.
        clearInputs(this, cmbPersonCode);
        cmbList->setCurrentIndex(-1);
    }
    const QString premises = quotedKey(cmbAccountCode->currentCode());
    const SqlFailureWatch reads;
    // The three columns are the shown text, the person's code and the birth date suffix. The
    // suffix has to stay third: birthDateColumn points PersonNameLength and the loop below at it.
    cmbPersonCode->populate(QStringLiteral("SELECT %3, P.person_code, %4 FROM %1persons P WHERE "
                                           "P.account_code = %2 AND P.death_date IS NULL ORDER "
                                           "BY 1")
                                .arg(schemaPrefix, premises, personText(QStringLiteral("P")),
                                     birthDateSuffix(QStringLiteral("P"))));
    // A person's name typed whole, without the birth date shown after it, names his row.
    QAbstractItemModel *persons = cmbPersonCode->model();
    for (int row = 0; row < persons->rowCount(); ++row) {
        const QString suffix = persons->index(row, birthDateColumn).data().toString();
        const QModelIndex line = persons->index(row, 0);
        const QString text = line.data().toString();
        if (!suffix.isEmpty() && text.endsWith(suffix))
            persons->setData(line, text.chopped(suffix.size()), PopPlainNameRole);
    }
    GetArea(premises);
    // The register's mark is remembered apart from the check box, so that cmbPersonCode_changed
    // can return to it for as long as the user has not clicked the box. A mark that could not be
    // read starts as false here, and the failure is handled further down.
    registerUninhabited
        = accountNonResidential(cmbAccountCode->currentCode(), QString()).value_or(false);
    cbUninhabited->setChecked(registerUninhabited);
    uninhabitedChanged = false;

    QSqlQuery owners(liveDatabase());
    owners.exec(QStringLiteral("SELECT person_code FROM %1persons WHERE account_code = %2 AND "
                               "ownership_code = 1310 AND death_date IS NULL ORDER BY 1")
                    .arg(schemaPrefix, premises));
    ::errorMessage(nullptr, owners);
    // The premises without the persons of a read that failed would pass for one without any.
    if (reads.failed()) {
        forgetPremisesReads();
        return;
    }
    // Only a single person is chosen without asking. With none, or with two co-owners, the program
    // can't tell whose ownership is being entered, so the focus goes to the owner box.
    if (queryRowCount(owners, mainDatabase) != 1 || !owners.next()) {
        cmbPersonCode->setFocus();
        return;
    }
    cmbPersonCode->select(variantText(owners.value(0)));
    // Choosing the person has already run cmbPersonCode_changed, which fills the share from his
    // current row. If both fields are still empty he has no row yet, and as the sole owner he is
    // offered the whole, 1/1. Setting this before the choice would be lost to the clearing in that
    // handler.
    if (edShareNumerator->text().isEmpty() && edShareDenominator->text().isEmpty()) {
        edShareNumerator->setText(QStringLiteral("1"));
        edShareDenominator->setText(QStringLiteral("1"));
    }
    if (edArea->text().isEmpty())
        edArea->setFocus();
    else
        edOwnershipDate->setFocus();
}

// Returns the form to the state before a premises was chosen: no persons, no values, focus on the
// premises box. The signals are blocked while the index is reset, otherwise the reset would run
// cmbAccountCode_changed and repeat the reads that have just failed.
void PanelTenants::forgetPremisesReads()
{
    {
        // Chosen anew, the premises is read again.
        const QSignalBlocker unchosen(cmbAccountCode);
        cmbAccountCode->setCurrentIndex(-1);
    }
    cmbPersonCode->populate(QStringList(), 0);
    clearInputs(this, cmbPersonCode);
    cmbAccountCode->setFocus();
}

// Fills the premises box, the list and the line of areas for the chosen house. One watch spans all
// these reads, so a failure in any of them empties all three through forgetHouseReads instead of
// leaving parts of the house on the form.
void PanelTenants::cmbHouseCode_changed()
{
    const QString house = cmbHouseCode->currentCode();
    const SqlFailureWatch reads;
    // An entry reads like "кв. 12, комн. 3 (л/с 4501)". The third column pads flat and room for
    // sorting, so that flat 2 comes before flat 10. It stands in the select list because a
    // DISTINCT query can sort only by what it selects.
    cmbAccountCode->populate(
        QStringLiteral("SELECT DISTINCT case when A.flat IS NULL then '' else 'кв. ' || A.flat "
                       "end || case when A.room IS NULL then '' else ', комн. ' || A.room end || "
                       "' (л/с ' || A.account_code || ')', A.account_code, %3 || %4 FROM "
                       "%1accounts A WHERE A.house_code = %2 ORDER BY 3, 2")
            .arg(schemaPrefix, quotedKey(house), paddedColumn(QStringLiteral("A.flat")),
                 paddedColumn(QStringLiteral("A.room"))));
    populateList();
    // Without a house there are no areas to speak of.
    lblAreas->setText(house.isEmpty() ? QString() : houseAreasText(house));
    // A house whose premises or owners were not read shows nothing of the reads beside them.
    if (reads.failed())
        forgetHouseReads();
    cmbAccountCode->setFocus();
}

// Undoes the choice of a house after a failed read and empties what hangs on it. The signals are
// blocked so that resetting the index does not start cmbHouseCode_changed again.
void PanelTenants::forgetHouseReads()
{
    {
        // Chosen anew, the house is read again.
        const QSignalBlocker unchosen(cmbHouseCode);
        cmbHouseCode->setCurrentIndex(-1);
    }
    cmbAccountCode->populate(QStringList(), 0);
    tblReference->populate(QStringList(), 0, false);
    lblAreas->clear();
}

// Builds the line under the house box from three sources: the registered areas, the sum over the
// premises and the sum over the entered owners. An empty result means that one of the reads
// failed, and no partial line is shown then.
QString PanelTenants::houseAreasText(const QString &houseCode)
{
    // One figure as SQL: an area of 5230.5 gives " общая = 5230,5, " and NULL or zero gives an
    // empty text. No part is ever NULL, so one figure that was not entered does not wipe out the
    // others when the three are joined.
    const auto part = [](const char *column, const char *title) {
        return QStringLiteral("case when %1 IS NULL OR %1 = 0 then '' else '%2' || "
                              "replace(%3, '.', ',') || ', ' end")
            .arg(QLatin1String(column), QString::fromUtf8(title),
                 sqlNumericText(QLatin1String(column)));
    };
    // A house may have a row for each month. Year times 100 plus month puts them in order, 202403
    // before 202312 when descending, so the newest row comes first.
    QString registered;
    // No figure of a read that failed is shown: the failure has been said.
    if (!readText(QStringLiteral("SELECT %3 || %4 || %5 FROM %1house_additions WHERE house_code "
                                 "= %2 ORDER BY current_year*100+current_month DESC")
                      .arg(schemaPrefix, quotedKey(houseCode), part("area", " общая = "),
                           part("habited_area", " жилая = "),
                           part("unhabited_area", " нежилая = ")),
                  &registered))
        return QString();
    // Each part ends in a comma and a space, so the last pair is cut off. When nothing was
    // registered the text is empty and chop leaves it so.
    registered.chop(2);
    QString text = tr("Площади: ") + registered;
    // No value means a failed read, while an empty text means that no area was found; the latter
    // is shown as 0.
    const std::optional<QString> premises = houseArea(houseCode, QString());
    if (!premises)
        return QString();
    text += tr("; сумма площадей помещений = %1")
                .arg(commaDecimal(premises->isEmpty() ? QStringLiteral("0") : *premises));
    const std::optional<ExactVotes> owners = ownersAreaSum(houseCode);
    if (!owners)
        return QString();
    if (!owners->isZero())
        text += QStringLiteral(", ")
            + tr(" для введенных собственников = %1")
                  .arg(commaDecimal(owners->text(ShareVoteDecimals)));
    return text;
}

// Summed exactly here: owners of thirds of an area hold votes that a floating sum misses by a
// hair, and the sum is compared with the premises' area.
std::optional<ExactVotes> PanelTenants::ownersAreaSum(const QString &houseCode)
{
    // Adds up area times share over the current rows of the house; archived ones are left out. For
    // a premises of 60 with shares of 1/3 and 2/3 the parts 20 and 40 make exactly 60. A house
    // without owners gives zero, a failed read gives no value, and callers have to tell the two
    // apart.
    QSqlQuery owners(liveDatabase());
    if (!owners.exec(QStringLiteral("SELECT O.area, O.share_numerator, O.share_denominator FROM "
                                    "%1vt_owners O JOIN %1accounts A ON A.account_code = "
                                    "O.account_code WHERE A.house_code = %2 AND O.archive = 0")
                         .arg(schemaPrefix, quotedKey(houseCode)))) {
        errorMessage(owners, 0);
        return std::nullopt;
    }
    ExactVotes sum;
    while (owners.next())
        sum += ExactVotes::ofShare(variantText(owners.value(0)), variantText(owners.value(1)),
                                   variantText(owners.value(2)));
    return sum;
}

void PanelTenants::pbContextSearchAddress_clicked()
{
    DlgContextSearch *search = newHouseSearch();
    connect(search->panel, &PanelContextSearch::ContextSearchClose, this,
            &PanelTenants::ContextAddress);
    search->show();
}

// Choosing the house in the box is all that is needed: its change signal runs
// cmbHouseCode_changed, which loads the premises and the list.
void PanelTenants::ContextAddress(const QString &AddressKey)
{
    cmbHouseCode->select(AddressKey);
}

// Clears the form for the next entry but keeps the user's place: the archive switch and the house
// are put back, and the premises moves on to the one GetNextAccount returns. Where the focus
// stands decides how much is kept. From the house box with changeFocus set the house goes as well,
// and from the premises box only the house stays.
void PanelTenants::operateClearing(bool changeFocus)
{
    // No choice nor conclusion is drawn from the reads after one that failed: it has been said.
    const SqlFailureWatch reads;
    // The switch, the house and the premises are read before the base panel clears the form,
    // because afterwards they can no longer be taken from the widgets.
    const bool withArchive = cbWithArchive->isChecked();
    QString house = cmbHouseCode->currentCode();
    if (changeFocus && holdsFocus(cmbHouseCode))
        house.clear();
    QString premises;
    if (!house.isEmpty() && !holdsFocus(cmbAccountCode))
        premises = cmbAccountCode->currentCode();

    QReferencePanel::operateClearing(changeFocus);
    cbWithArchive->setChecked(withArchive);

    if (house.isEmpty()) {
        tblReference->selectRow(cmbList->currentIndex());
        GetShareReal();
        cmbHouseCode->setFocus();
        return;
    }
    // Choosing the house again reloads its premises, list and areas through the box's signal, so
    // an ownership saved a moment ago is already in the list and in the sum.
    cmbHouseCode->select(house);
    if (reads.failed())
        forgetHouseReads();
    if (premises.isEmpty() || reads.failed()) {
        tblReference->clearSelection();
        cmbAccountCode->setFocus();
        return;
    }
    const std::optional<QString> next = GetNextAccount();
    if (!next) {
        tblReference->clearSelection();
        cmbAccountCode->setFocus();
        return;
    }
    {
        // The handler is called by hand with the signal blocked. It then runs exactly once, even
        // if the selected premises is already the current one and the box would report no change.
        const QSignalBlocker once(cmbAccountCode);
        cmbAccountCode->select(*next);
    }
    cmbAccountCode_changed();
    if (reads.failed())
        return;
    GetShareReal();
    focusAfterNextAccount();
}

void PanelTenants::operateClearing()
{
    operateClearing(true);
}

// Sends the user to the first thing still empty: owner, area, then date. If all are filled and
// further premises follow in the box, the owner box gets the focus. On the last premises the work
// may be complete, so the areas of the house are compared to tell which message to show.
void PanelTenants::focusAfterNextAccount()
{
    if (cmbPersonCode->currentCode().isEmpty()) {
        cmbPersonCode->setFocus();
    } else if (edArea->text().isEmpty()) {
        edArea->setFocus();
    } else if (edOwnershipDate->dateEdit->text().isEmpty()) {
        edOwnershipDate->setFocus();
    } else if (cmbAccountCode->currentIndex() < cmbAccountCode->count() - 1) {
        cmbPersonCode->setFocus();
    } else {
        const QString house = cmbHouseCode->currentCode();
        const std::optional<QString> premises = houseArea(house, QString());
        // The owners are summed only if the premises' area was read, so this one value stands for
        // the success of both reads.
        const std::optional<ExactVotes> owners = premises ? ownersAreaSum(house) : std::nullopt;
        // Areas that were not read are compared with nothing: the failure has been said.
        if (!owners) {
            cmbAccountCode->setFocus();
        } else if (*owners == ExactVotes::fromDecimal(*premises)) {
            QMessageBox::information(this, tr("Ввод собственников"),
                                     tr("В выбранном доме введена информация по всем "
                                        "собственникам!"));
        } else {
            QMessageBox::information(this, tr("Ввод собственников"),
                                     tr("Не найдено собственников, по которым не введена "
                                        "информация, но сумма площадей помещений не "
                                        "соответствует данным в базе!"));
            cmbAccountCode->setFocus();
        }
    }
}

// Proposes the area for a premises. The area of its current ownerships comes first, so that
// co-owners are entered with the same figure, and the register's area is the fallback. AccountCode
// arrives already quoted for SQL.
void PanelTenants::GetArea(const QString &AccountCode)
{
    edArea->clear();
    QSqlQuery areas(liveDatabase());
    areas.exec(QStringLiteral("SELECT DISTINCT area FROM %1vt_owners WHERE account_code = %2 AND "
                              "area>0 AND Archive = 0")
                   .arg(schemaPrefix, AccountCode));
    ::errorMessage(nullptr, areas);
    // The area is taken only if the current rows agree on one. With 60 in one row and 58 in
    // another there are two distinct values, the field stays empty and accountArea decides.
    if (queryRowCount(areas, mainDatabase) == 1 && areas.next())
        edArea->setText(variantText(areas.value(0)));
    if (edArea->text().isEmpty()) {
        // accountArea takes the bare code, so the quotes added for the query above are removed.
        QString account = AccountCode;
        account.remove(QLatin1Char('\''));
        // An area that was not read is no area: the failure has been said.
        edArea->setText(accountArea(account, QString()).value_or(QString()));
    }
}

// Shows the share as a decimal beside the fraction: 1 and 3 give "(0.3333)". A zero denominator, a
// refused number or a share above the whole such as 3/2 leaves the label empty. So does 1/30000,
// which rounds to zero at four places. It runs on every change of either number.
void PanelTenants::GetShareReal()
{
    lblShareReal->clear();
    const QString denominator = edShareDenominator->text();
    // A refused share has no decimal to show.
    if (decimalCompare(denominator, QStringLiteral("="), QStringLiteral("0"))
        || !edShareNumerator->inputError().isEmpty() || !edShareDenominator->inputError().isEmpty()
        || shareAboveWhole(edShareNumerator->text(), denominator))
        return;
    const DecimalText share = decimalRound(decimalDiv(edShareNumerator->text(), denominator), 4);
    if (!decimalCompare(share, QStringLiteral("="), QStringLiteral("0")))
        lblShareReal->setText(QStringLiteral("(%1)").arg(share));
}

// Decides whether the values on the form may replace what held meetings rely on. False means that
// a read failed. True with an empty text means the save may go on, and true with a text means
// refusal, with *field naming the widget to correct. The questions go in order: the ownership as
// counted, its area, the details printed in the protocol, and last the person's name.
bool PanelTenants::heldMeetingRefusal(QString *text, QWidget **field)
{
    text->clear();
    const QString owner = cmbList->currentCode();
    const QString person = cmbPersonCode->currentCode();
    // The values are those about to be saved. Date and document have the same SQL literal form as
    // in rowValues, so both places have to change together.
    const HeldMeetings::Ownership values { person,
                                           cmbAccountCode->currentCode(),
                                           edShareNumerator->text(),
                                           edShareDenominator->text(),
                                           cmbOwnerKind->currentCode(),
                                           uninhabitedCode(),
                                           quotedOrNull(edOwnershipDate->dateEdit->dateText(true)),
                                           textLiteral(edDocument->toPlainText()) };
    QString meeting;
    if (!HeldMeetings::countingOwnership(owner, values, &meeting))
        return false;
    if (!meeting.isEmpty()) {
        *text = tr("Собственник зарегистрирован на проведённом собрании %1: в этой записи нельзя "
                   "заменить собственника, изменить помещение, долю, вид собственности и отметку "
                   "нежилого помещения. Отметьте запись как архивную и введите собственность "
                   "заново с даты её изменения.")
                    .arg(meeting);
        *field = edShareNumerator;
        return true;
    }
    if (!HeldMeetings::countingOwnArea(owner, edArea->numberText(), &meeting))
        return false;
    if (!meeting.isEmpty()) {
        *text = tr("Площадь помещения в этой записи учтена на проведённом собрании %1: в реестре "
                   "нет площади за месяц собрания, изменить её нельзя.")
                    .arg(meeting);
        *field = edArea;
        return true;
    }
    // printingOwnership reports which printed detail differs, and printedField turns that into the
    // widget that gets the focus.
    HeldMeetings::PrintedField changed = HeldMeetings::PrintedField::Document;
    if (!HeldMeetings::printingOwnership(owner, values, &meeting, &changed))
        return false;
    if (!meeting.isEmpty()) {
        *text = HeldMeetings::protocolKeptText(
            meeting,
            tr("собственника, помещение, долю, дату вступления в собственность и документ о "
               "собственности, указанные в нём, изменить нельзя!"));
        *field = printedField(changed);
        return true;
    }
    if (person.isEmpty())
        return true;
    QString shown = cmbPersonCode->currentText();
    // "NIL" in the box counts as no name, here as in preSave.
    if (shown == QLatin1String("NIL"))
        shown.clear();
    QString stored;
    if (!storedPersonText(person, &stored))
        return false;
    // A text equal to the stored one is no renaming, and a person without a stored text has no
    // name that a protocol could lose, so HeldMeetings is not asked in either case.
    if (shown == stored || stored.isEmpty())
        return true;
    if (!HeldMeetings::namingPerson(person, &meeting))
        return false;
    if (!meeting.isEmpty()) {
        *text = HeldMeetings::protocolKeptText(
            meeting, tr("ФИО названного в нём собственника изменить нельзя!"));
        *field = cmbPersonCode;
    }
    return true;
}

// Maps a printed detail to the widget where it is edited. The document also serves as the answer
// for any value the switch does not list.
QWidget *PanelTenants::printedField(HeldMeetings::PrintedField field) const
{
    switch (field) {
    case HeldMeetings::PrintedField::Person:
        return cmbPersonCode;
    case HeldMeetings::PrintedField::Premises:
        return cmbAccountCode;
    case HeldMeetings::PrintedField::Share:
        return edShareNumerator;
    case HeldMeetings::PrintedField::Date:
        return edOwnershipDate;
    case HeldMeetings::PrintedField::Document:
        break;
    }
    return edDocument;
}

// Tells whether the save may go on, and shows the refusal if not. A failed read answers false as
// well, without a second message. Inside the save the refusal goes through refuseSave; outside it
// the message appears at once and the field gets the focus. The field is set wherever
// heldMeetingRefusal writes a text, so it is not null at that point.
bool PanelTenants::heldMeetingAllows(RefusalShown shown)
{
    QString refusal;
    QWidget *field = nullptr;
    if (!heldMeetingRefusal(&refusal, &field))
        return false;
    if (refusal.isEmpty())
        return true;
    if (shown == RefusalShown::AfterRollback) {
        refuseSave(tr("Ошибка сохранения"), refusal, field);
    } else {
        QMessageBox::critical(this, tr("Ошибка сохранения"), refusal);
        field->setFocus();
    }
    return false;
}

// Follows the contract of heldMeetingRefusal: false for a failed read, true otherwise, with the
// text left empty when the area of the premises may be written for this month.
bool PanelTenants::areaWriteRefusal(QString *text)
{
    text->clear();
    QString meeting;
    if (!HeldMeetings::readingAreasOfThisMonth(cmbAccountCode->currentCode(), &meeting))
        return false;
    if (!meeting.isEmpty())
        *text = tr("Площадь помещения за этот месяц учтена на проведённом собрании %1: в месяце "
                   "собрания её изменить нельзя.")
                    .arg(meeting);
    return true;
}

// The last tests inside the save, and the renaming of the person. The order matters: the renaming
// writes to persons, so the area and the held meetings are settled before it. Returning false
// gives up the save, so a refusal by the duplicate test at the end must not be turned into a mere
// warning.
bool PanelTenants::preSave()
{
    if (!decimalCompare(edArea->numberText(), QStringLiteral(">"), QStringLiteral("0"))) {
        refuseSave(tr("Ошибка ввода"), tr("Площадь помещения должна быть положительна"), edArea);
        return false;
    }
    // Asked again inside the save: another copy of the program may have held a meeting since.
    if (!heldMeetingAllows(RefusalShown::AfterRollback))
        return false;
    const QString person = cmbPersonCode->currentCode();
    if (!person.isEmpty()) {
        QString shown = cmbPersonCode->currentText();
        if (shown == QLatin1String("NIL"))
            shown.clear();
        // Only the name is written; the birth date shown after it is not part of it.
        const QString name = editedPersonName(person);
        if (isBlankText(shown) || isBlankText(name) || name == QLatin1String("NIL")) {
            refuseSave(tr("Ошибка ввода"), tr("Имя собственника не может быть пустым"),
                       cmbPersonCode);
            return false;
        }
        // A name that could not be read is no changed name.
        QString stored;
        if (!storedPersonText(person, &stored))
            return false;
        // Text as shown is compared with text as shown, birth date included on both sides. The
        // name without the date is what gets written.
        if (shown != stored) {
            // Asked before the transaction; a name stored meanwhile was not asked about.
            if (!stored.isEmpty() && renameAccepted != shown)
                return false;
            // The name belongs to the persons row, so the change shows in every ownership this
            // person has and not just in the one being saved.
            if (!renamePerson(person, name))
                return false;
        }
    }
    // A chosen row means an update, and the duplicate test below is meant for a new row.
    if (!cmbList->currentCode().isEmpty())
        return true;
    QString archived;
    // A duplicate check that failed proves no absence of a duplicate.
    if (!sameOwnershipMark(&archived))
        return false;
    if (archived.isEmpty())
        return true;
    refuseSave(tr("Ошибка ввода"),
               tr("Собственник с такими ФИО, адресом и датой вступления в собственность уже "
                  "имеется%1. Сохранение не произведено!")
                   .arg(archived == QLatin1String("1") ? tr(" в архиве") : QString()),
               cmbPersonCode);
    return false;
}

// Looks for an ownership of the same person, premises and date, and gives its archive mark: "0"
// for a current one, "1" for an archived one, empty if there is none. The row being edited is left
// out of the search, as it would find itself; a new row has no key yet and needs no such
// condition.
bool PanelTenants::sameOwnershipMark(QString *archived)
{
    const QString edited = cmbList->currentCode();
    return readText(QStringLiteral("SELECT archive FROM %4vt_owners WHERE person_code = %1 AND "
                                   "account_code = %2 AND ownership_date = %3%5")
                        .arg(key(cmbPersonCode->currentCode()), key(cmbAccountCode->currentCode()),
                             quotedOrNull(edOwnershipDate->dateEdit->dateText(true)), schemaPrefix,
                             isIntegerKey(edited)
                                 ? QStringLiteral(" AND owner_key <> %1").arg(edited)
                                 : QString()),
                    archived);
}

// The database keeps one current ownership of a person in a premises from a date: the check
// before the insert cannot see another copy's row that is not committed yet.
void PanelTenants::errorMessage(const QSqlQuery &query, int operation)
{
    // The duplicate is looked up again before it is blamed, because a unique violation may also
    // come from another rule, such as the key. If no such ownership is found, the error goes to
    // the base panel like any other.
    QString archived;
    if (operation == 1 && isUniqueViolation(query.lastError()) && sameOwnershipMark(&archived)
        && !archived.isEmpty()) {
        refuseSave(tr("Ошибка сохранения"),
                   tr("Собственник с такими ФИО, адресом и датой вступления в собственность уже "
                      "имеется: его только что ввели в другой копии программы. Сохранение не "
                      "произведено!"),
                   cmbPersonCode);
        return;
    }
    QReferencePanel::errorMessage(query, operation);
}

// Uses the same expression that fills the owner box, so the result can be compared directly with
// the box's current text.
bool PanelTenants::storedPersonText(const QString &personCode, QString *text)
{
    return readText(QStringLiteral("SELECT %3 FROM %1persons P WHERE P.person_code = %2")
                        .arg(schemaPrefix, key(personCode), personText(QStringLiteral("P"))),
                    text);
}

// The birth date is read by the person's code, so that personName knows which ending of the shown
// text is the date and which part is the name.
QString PanelTenants::editedPersonName(const QString &personCode)
{
    const QString birthDate = selectText(
        QStringLiteral("SELECT %3 FROM %1persons P WHERE P.person_code = %2")
            .arg(schemaPrefix, key(personCode), sqlDateText(QStringLiteral("P.birth_date"))));
    return personName(cmbPersonCode->currentText(), birthDate);
}

// Reports the error itself and returns whether the update ran. Operation 0 keeps a failure here
// out of the duplicate branch of errorMessage, which is about inserting an ownership.
bool PanelTenants::renamePerson(const QString &personCode, const QString &name)
{
    QSqlQueryWithLog rename(mainDatabase);
    const bool done
        = rename.exec(QStringLiteral("UPDATE %3persons SET person_name = %1 WHERE person_code = %2")
                          .arg(textLiteral(name), key(personCode), schemaPrefix));
    errorMessage(rename, 0);
    return done;
}

// Brings the person's current ownership of the chosen premises into the form, taken mostly from
// the list already loaded. If he has none, cmbList is left without a row and the next save inserts
// one.
void PanelTenants::cmbPersonCode_changed()
{
    // A long name is shown from its beginning.
    cmbPersonCode->lineEdit()->setCursorPosition(0);
    // The premises' kind is no part of the owner: it stays as the register or the user has it.
    const bool uninhabited = uninhabitedChanged ? cbUninhabited->isChecked() : registerUninhabited;
    // Clearing starts at the numerator. The area was created before it and survives, because it
    // belongs to the premises and was set by GetArea.
    clearInputs(this, edShareNumerator);
    cbUninhabited->setChecked(uninhabited);
    cmbOwnerKind->setCurrentIndex(0);
    // The person's own ownership, by his code: a father and his son of one name may share the
    // premises.
    const QString person = cmbPersonCode->currentCode();
    const QString premises = cmbAccountCode->currentCode();
    QPopStandardItemModel *list = tblReference->model;
    int found = -1;
    // The search runs from the end, so if several current rows fit, the lowest one in the list is
    // taken. Archived rows are skipped even while they are shown. An empty person code finds
    // nothing.
    for (int row = list->rowCount() - 1; row >= 0 && found < 0 && !person.isEmpty(); --row) {
        if (list->index(row, ListPersonCode).data().toString() == person
            && list->index(row, ListAccount).data().toString() == premises
            && !list->isChecked(row, ListArchive))
            found = row;
    }
    // The row is set with the signals blocked because the form is filled from the list below. The
    // same row number serves both cmbList and the table.
    const QSignalBlocker holdList(cmbList);
    cmbList->setCurrentIndex(found);
    if (found < 0) {
        tblReference->clearSelection();
        return;
    }
    const auto cell
        = [list, found](int column) { return list->index(found, column).data().toString(); };
    edOwnershipDate->setText(cell(ListDate));
    edDocument->setPlainText(cell(ListDocument));
    edComment->setPlainText(cell(ListComment));
    // The list shows the area with a comma; the field reads a point.
    edArea->setText(cell(ListArea).replace(QLatin1Char(','), QLatin1Char('.')));
    const QString share = cell(ListShare);
    // The list holds the share as one text: "1/3" is split at the slash into 1 and 3.
    edShareNumerator->setText(share.section(QLatin1Char('/'), 0, 0));
    edShareDenominator->setText(share.section(QLatin1Char('/'), 1));
    // The kind and the flag are not in the list: the row's own are read, so that saving a
    // changed comment keeps them.
    QSqlQuery kind(liveDatabase());
    kind.exec(QStringLiteral("SELECT is_juristic, is_uninhabited FROM %1vt_owners WHERE owner_key "
                             "= %2")
                  .arg(schemaPrefix, key(cell(ListKey))));
    ::errorMessage(nullptr, kind);
    if (kind.next()) {
        cmbOwnerKind->select(variantText(kind.value(0)));
        cbUninhabited->setChecked(kind.value(1).toInt() != 0);
        // The box now shows the row's own mark, so a click made before this person was chosen no
        // longer counts.
        uninhabitedChanged = false;
    }
    GetShareReal();
    tblReference->selectRow(found);
}

void PanelTenants::cbWithArchive_clicked()
{
    // Clearing starts at the premises box. The house and the switch just clicked were created
    // before it and keep their state, and listQuery reads both when the list is filled again.
    clearInputs(this, cmbAccountCode);
    populateList();
    tblReference->clearSelection();
}

// The header has already changed its arrow when it reports the click, so the direction read here
// is the new one. For premises and dates the rows are sorted once more by the hidden column; other
// columns keep the table's own sorting.
void PanelTenants::ChangeOrder(int colNum)
{
    // Premises and dates sort by their hidden keys: flat 2 before flat 10, dates by date.
    int sortColumn = -1;
    if (colNum == ListPremises)
        sortColumn = ListPremisesOrder;
    else if (colNum == ListDate)
        sortColumn = ListDateOrder;
    if (sortColumn >= 0)
        tblReference->model->sort(sortColumn,
                                  tblReference->horizontalHeader()->sortIndicatorOrder());
}

// Takes the columns by the positions they have in selectQuery. House, premises and person are
// chosen in that order because each choice fills the next box. Their handlers also write into the
// fields below, so the row's own values come after them.
void PanelTenants::fillFields(const QSqlQuery &query)
{
    // The handlers started by the three choices move or clear the current row of cmbList. The key
    // is kept here and chosen again afterwards, otherwise a save would take the loaded ownership
    // for another or a new one.
    const QString keptKey = cmbList->currentCode();
    const QSignalBlocker holdList(cmbList);
    const auto value = [&query](int column) { return variantText(query.value(column)); };
    cmbHouseCode->select(value(0));
    cmbAccountCode->select(value(2));
    cmbPersonCode->select(value(1));
    cmbList->select(keptKey);
    edOwnershipDate->setText(shownDate(value(3)));
    edDocument->setPlainText(value(4));
    edComment->setPlainText(value(5));
    cbArchive->setChecked(query.value(6).toInt() != 0);
    edArea->setText(value(7));
    edShareNumerator->setText(value(8));
    edShareDenominator->setText(value(9));
    cbUninhabited->setChecked(query.value(10).toInt() != 0);
    uninhabitedChanged = false;
    cmbOwnerKind->select(value(11));
    GetShareReal();
    tblReference->selectRow(cmbList->currentIndex());
}

// The values of a row as SQL, in the order of the column lists in updateQuery and insertQuery. The
// two queries share this list, so a new column has to be added at the same place in all three.
QString PanelTenants::rowValues()
{
    return QStringList { quotedKey(cmbPersonCode->currentCode()),
                         quotedKey(cmbAccountCode->currentCode()),
                         quotedOrNull(edOwnershipDate->dateEdit->dateText(true)),
                         textLiteral(edDocument->toPlainText()),
                         textLiteral(edComment->toPlainText()),
                         cbArchive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                         quotedOrNull(edArea->numberText()), key(edShareNumerator->text()),
                         key(edShareDenominator->text()), uninhabitedCode(),
                         // An owner kind the list does not know is stored as unknown.
                         key(cmbOwnerKind->currentCode()) }
        .join(QStringLiteral(", "));
}

QString PanelTenants::uninhabitedCode() const
{
    return cbUninhabited->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// All the texts go in with a single arg call. The document and the comment are free text, and a
// "%1" typed in them would be taken for a place marker if the calls were chained.
QString PanelTenants::updateQuery()
{
    return QStringLiteral("UPDATE %3vt_owners SET (person_code, account_code, ownership_date, "
                          "ownership_document, comment, archive, area, share_numerator, "
                          "share_denominator, is_uninhabited, is_juristic) = (%2) WHERE "
                          "owner_key = %1")
        .arg(key(cmbList->currentCode()), rowValues(), schemaPrefix);
}

// The key comes from currentCode, which newKey has to set before this is built; cmbList has no key
// for a new row.
QString PanelTenants::insertQuery()
{
    return QStringLiteral("INSERT INTO %3vt_owners (owner_key, person_code, account_code, "
                          "ownership_date, ownership_document, comment, archive, area, "
                          "share_numerator, share_denominator, is_uninhabited, is_juristic) "
                          "VALUES (%1, %2)")
        .arg(key(currentCode), rowValues(), schemaPrefix);
}

// fillFields reads these columns by number, from 0 for the house to 11 for the owner's kind, so
// the order is part of the contract between the two.
QString PanelTenants::selectQuery()
{
    return QStringLiteral("SELECT A.house_code, person_code, O.account_code, ownership_date, "
                          "ownership_document, comment, O.archive, O.area, share_numerator, "
                          "share_denominator, is_uninhabited, is_juristic FROM %2vt_owners O "
                          "JOIN %2accounts A ON A.account_code = O.account_code WHERE owner_key "
                          "=%1")
        .arg(quotedKey(cmbList->currentCode()), schemaPrefix);
}

QString PanelTenants::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2vt_owners WHERE owner_key = %1")
        .arg(quotedKey(cmbList->currentCode()), schemaPrefix);
}

// Builds the list for the chosen house, or for all houses if none is chosen, without archived rows
// unless the switch asks for them. The condition 1=1 lets both optional parts start with AND,
// whichever of them is present.
QString PanelTenants::listQuery()
{
    const QString house = cmbHouseCode->currentCode();
    const QString inHouse
        = house.isEmpty() ? QString() : QStringLiteral(" AND A.house_code = %1 ").arg(key(house));
    const QString current
        = cbWithArchive->isChecked() ? QString() : QStringLiteral(" AND T.archive = 0 ");
    const QString order
        = QStringLiteral("H.house_name || case when A.building IS NULL then '' else ', стр. ' || "
                         "A.building end || %1 || %2")
              .arg(paddedColumn(QStringLiteral("A.flat")), paddedColumn(QStringLiteral("A.room")));
    // The date is selected twice. The hidden copy loses its dashes, so 2024-03-05 becomes
    // 20240305, which sorts by date even when compared as text.
    return QStringLiteral(
               "SELECT P.person_name || '  -  ' || %4, T.owner_key, P.person_name, %4, "
               "replace(%6, '.', ','), T.share_numerator || '/'|| "
               "T.share_denominator, T.ownership_date, T.ownership_document, T.archive, "
               "T.account_code, %5, T.comment, replace(cast(T.ownership_date as text), '-', ''), "
               "T.person_code, %7 FROM %1vt_owners T JOIN %1persons P ON P.person_code = "
               "T.person_code "
               "JOIN "
               "%1accounts A ON A.account_code = T.account_code JOIN %1houses H ON H.house_code "
               "= A.house_code WHERE 1=1 %3 %2 ORDER BY 9, 11, 3")
        .arg(schemaPrefix, inHouse, current, houseAddress(), order,
             sqlNumericText(QStringLiteral("T.area")), sqlDateText(QStringLiteral("P.birth_date")));
}

// A key a printed ballot was kept under is never given again: the owner entered under it would
// take the number of a deleted owner's paper ballot.
KeyColumn PanelTenants::keyColumn() const
{
    return { QStringLiteral("vt_owners"), QStringLiteral("owner_key") };
}

void PanelTenants::newKey()
{
    // The largest key is sought in the ballots as well as in the owners. If the owners end at 40
    // but a ballot was kept under 42, the new key is above 42.
    currentCode = nextKey(largestKeyStatement(
        keyColumn(),
        QStringLiteral("SELECT MAX(owner_key) FROM %1vt_meeting_ballots").arg(schemaPrefix)));
}

// Listeners are told only after the base panel has reported success, so a failed save does not
// make them reread anything. transactDel does the same for a deletion.
bool PanelTenants::transactSave()
{
    if (!QReferencePanel::transactSave())
        return false;
    emit ownersChanged();
    return true;
}

bool PanelTenants::transactDel()
{
    if (!QReferencePanel::transactDel())
        return false;
    emit ownersChanged();
    return true;
}
