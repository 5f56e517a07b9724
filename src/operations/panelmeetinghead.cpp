#include "panelmeetinghead.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "columnwidths.h"
#include "commonSupport.h"
#include "decimaltext.h"
#include "dlgcalendar.h"
#include "globals.h"
#include "heldmeetings.h"
#include "inputsarea.h"
#include "lookups.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "meetingforms.h"
#include "numbering.h"
#include "panelcalendar.h"
#include "qcontextsearch.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "transactions.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QRegularExpression>

#include <optional>

namespace {

const QString shownDateFormat = QStringLiteral("dd.MM.yyyy");
const int textLimit = 500;
const int wideDesktop = 1200;

// A stored ISO date as the date fields show it.
QString shownDate(const QVariant &value)
{
    const QString text = variantText(value);
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(shownDateFormat) : text;
}

// A date column as text that sorts in date order: the list model would show ISO text as
// "dd.MM.yyyy", which does not.
QString sortableDate(const QString &column)
{
    return QStringLiteral("replace(cast(%1 as text), '-', '')").arg(column);
}

// The date as the save reads it, also one still being typed.
QDate fieldDate(const QDateLineEditWithCalendar *field)
{
    return field->dateEdit->date();
}

void setFieldDate(QDateLineEditWithCalendar *field, const QDate &date)
{
    field->setText(date.isValid() ? date.toString(shownDateFormat) : QString());
}

// A time of day "hh:mm" from 00:00 to 23:59; any other text is refused, never cut to one.
class TimeField : public QSelLineEdit
{
public:
    using QSelLineEdit::QSelLineEdit;

    QString inputError() const override
    {
        static const QRegularExpression time(
            QRegularExpression::anchoredPattern(QStringLiteral("([01][0-9]|2[0-3]):[0-5][0-9]")));
        if (text().isEmpty() || time.match(text()).hasMatch())
            return QString();
        return PanelMeetingHead::tr("Введите время в виде чч:мм, от 00:00 до 23:59");
    }
};

QSelLineEdit *timeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new TimeField(parent, 0);
    edit->setObjectName(name);
    edit->setStyleSheet(QStringLiteral("QSelLineEdit {min-width: 50; max-width: 50px; }"));
    return edit;
}

// The mask's help after the user's edit: the colon after two typed hours, or a colon typed
// after that one dropped. What else the mask would cut away stays, for leaving the field to
// refuse rather than turn into another time.
void maskTime(QSelLineEdit *edit)
{
    const QString typed = edit->text();
    QString masked = typed;
    timeInputMask(masked);
    const bool colonAdded = masked == typed + QLatin1Char(':');
    const bool colonRepeated
        = typed.endsWith(QLatin1String("::")) && masked + QLatin1Char(':') == typed;
    if (colonAdded || colonRepeated)
        edit->QLineEdit::setText(masked);
}

// A required field is marked by its prompt and by the bold caption.
void setRequired(QWidget *field, QLabel *label, bool required, const QString &prompt)
{
    field->setProperty("necessary", required ? prompt : QString());
    setFontWeight(label, required ? QFont::Bold : QFont::Normal);
}

bool wideScreen()
{
    return QApplication::desktop()->width() >= wideDesktop;
}

} // namespace

PanelMeetingHead::PanelMeetingHead(QWidget *parent, const QString &initialCode, bool emitSignals,
                                   const QString &meetingKey)
    : QReferencePanel(parent, emitSignals ? EmitSignals : 0, initialCode)
    , meetingKey(meetingKey)
{
    setObjectName(QStringLiteral("PanelMeetingHead"));
    buildInputs();

    connect(inputsArea, &InputsArea::roomChanged, this, &PanelMeetingHead::fitRows);
    connect(pbSearch, &QPushButton::clicked, this,
            &PanelMeetingHead::pbContextSearchAddress_clicked);
    connect(tblReference, &QAbstractItemView::doubleClicked, this,
            &PanelMeetingHead::TabDblClicked);
    connect(tblReference->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PanelMeetingHead::ChangeOrder);
    connect(edTimeStart, &QLineEdit::textEdited, this, &PanelMeetingHead::TimeChanged1);
    connect(edDecisionTime, &QLineEdit::textEdited, this, &PanelMeetingHead::TimeChanged2);
    followHouse(true);
    connect(cmbVotingForm, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PanelMeetingHead::cmbVotingForm_changed);

    installFilterOnChildren(this, this);
    deleteQuestion = tr("Удалить собрание?");
    createActions();
    cmbList->select(meetingKey);
}

void PanelMeetingHead::buildInputs()
{
    gridLayout->removeWidget(lblName);
    gridLayout->removeWidget(edName);
    gridLayout->removeWidget(lblList);
    gridLayout->removeWidget(cmbList);
    // The card scrolls where the window is too low for its wrapped captions, the Ok row and the
    // list table staying below it.
    mainVLayout->removeItem(gridLayout);
    gridLayout->setParent(nullptr);
    inputsArea = new InputsArea(gridLayout, this);
    inputsArea->setObjectName(QStringLiteral("inputsArea"));
    mainVLayout->insertWidget(0, inputsArea);
    QWidget *card = inputsArea->widget();
    // In their order, as the framework clears the fields after its name field.
    for (QWidget *framed : { static_cast<QWidget *>(lblList), static_cast<QWidget *>(cmbList),
                             static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName) })
        framed->setParent(card);
    lblName->hide();
    edName->hide();
    // The voting form, the last field of its row, takes what the other fields leave.
    for (int column = 0; column < 15; ++column)
        gridLayout->setColumnStretch(column, column < 9 || column % 2 == 0 ? 0 : 1);

    lblList->setText(tr("Список\nсобраний"));
    keepComboNarrow(cmbList);
    gridLayout->addWidget(lblList, 1, 0);
    gridLayout->addWidget(cmbList, 1, 1, 1, 14);

    gridLayout->addWidget(fieldCaption(card, tr("Дом"), true), 2, 0);
    cmbHouse = new QPopComboBox(card, true);
    cmbHouse->setObjectName(QStringLiteral("cmbHouse"));
    cmbHouse->setMaxVisibleItems(30);
    keepComboNarrow(cmbHouse);
    cmbHouse->setProperty("necessary", tr("Выберите дом"));
    gridLayout->addWidget(cmbHouse, 2, 1, 1, 13);
    pbSearch = new QPushButton(tr("Поиск"), card);
    pbSearch->setObjectName(QStringLiteral("pbSearch"));
    setFontWeight(pbSearch, QFont::Bold);
    pbSearch->setAutoDefault(false);
    pbSearch->setProperty("buttonNoClickByEnter", true);
    if (!wideScreen())
        setButtonWidth(pbSearch, 35);
    setFocusProxy(pbSearch);
    gridLayout->addWidget(pbSearch, 2, 14);

    gridLayout->addWidget(fieldCaption(card, tr("Номер"), true), 3, 0);
    edNumber = new QSelLineEdit(card, 0);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    edNumber->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{0,2}")), edNumber));
    edNumber->setMaxLength(2);
    // Two digits need little room; the forms further along the row need it more.
    edNumber->setMaximumWidth(edNumber->fontMetrics().horizontalAdvance(QStringLiteral("000"))
                              + 16);
    edNumber->setProperty("necessary", tr("Введите номер собрания"));
    gridLayout->addWidget(edNumber, 3, 1);

    lblMeetingDate = wrappedCaption(card, tr("Начало собрания: дата"), true);
    edMeetingDate = new QDateLineEditWithCalendar(card, false);
    edMeetingDate->dateEdit->setAccessibleName(tr("Дата собрания"));
    edMeetingDate->setProperty("necessary", tr("Введите дату собрания"));

    lblTimeStart = fieldCaption(card, tr(" время"), true);
    edTimeStart = timeEdit(card, QStringLiteral("edTimeStart"));

    lblKind = wrappedCaption(card, tr("Вид собрания"), false);
    cmbKind = new QPopComboBox(card, true);
    cmbKind->setObjectName(QStringLiteral("cmbKind"));
    cmbKind->populate(
        QStringList { tr("годовое"), QStringLiteral("0"), tr("внеочередное"), QStringLiteral("1") },
        2);
    showWholeEntries(cmbKind);

    lblVotingForm = wrappedCaption(card, tr("Форма голосования"), true);
    cmbVotingForm = new QPopComboBox(card, true);
    cmbVotingForm->setObjectName(QStringLiteral("cmbVotingForm"));
    cmbVotingForm->setProperty("necessary", tr("Выберите форму голосования"));
    cmbVotingForm->populate(internalListQuery(InternalListType::VotingForm, 2));
    showWholeEntries(cmbVotingForm);

    lblDecisionDate
        = wrappedCaption(card, tr("Окончание приема решений собственников: дата"), true);
    gridLayout->addWidget(lblDecisionDate, 5, 0, 1, 3);
    edDecisionDate = new QDateLineEditWithCalendar(card, false);
    edDecisionDate->dateEdit->setAccessibleName(tr("Дата окончания приема решений собственников"));
    gridLayout->addWidget(edDecisionDate, 5, 3);
    lblDecisionTime = fieldCaption(card, tr(" время"), true);
    gridLayout->addWidget(lblDecisionTime, 5, 4);
    edDecisionTime = timeEdit(card, QStringLiteral("edDecisionTime"));
    gridLayout->addWidget(edDecisionTime, 5, 5);
    lblProtocolDate = wrappedCaption(card, tr("Дата протокола"), true);
    edProtocolDate = new QDateLineEditWithCalendar(card, false);
    edProtocolDate->dateEdit->setAccessibleName(tr("Дата протокола"));
    edProtocolDate->setProperty("necessary", tr("Введите дату протокола"));
    arrangeRows(false);

    // The notification form's entries are longer than what a row of dates leaves on a narrow
    // screen: the field has a row of its own, as wide as the places below.
    gridLayout->addWidget(wrappedCaption(card, tr("Форма уведомления о собрании"), true), 9, 0);
    cmbNotification = new QPopComboBox(card, true);
    cmbNotification->setObjectName(QStringLiteral("cmbNotification"));
    keepComboNarrow(cmbNotification);
    cmbNotification->setProperty("necessary", tr("Выберите форму уведомления о собрании"));
    cmbNotification->populate(internalListQuery(InternalListType::NotificationForm, 1));
    gridLayout->addWidget(cmbNotification, 9, 1, 1, 14);

    auto *lblPlaces = wrappedCaption(card, tr("Место или адрес:"), true);
    lblPlaces->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout->addWidget(lblPlaces, 10, 0);

    const auto addPlace
        = [this](int row, QLabel *label, QPlainTextEdit *edit, const QString &prompt) {
              gridLayout->addWidget(label, row, 0);
              gridLayout->addWidget(edit, row, 1, 1, 14);
              keepWithinLength(edit, textLimit);
              if (!prompt.isEmpty())
                  edit->setProperty("necessary", prompt);
          };
    edMeetingPlace = fixedTextEdit(card, QStringLiteral("edMeetingPlace"), 22);
    addPlace(11, fieldCaption(card, tr("проведения"), true), edMeetingPlace,
             tr("Введите место проведения"));
    lblDecisionPlace = wrappedCaption(card, tr("передачи решений"), true);
    edDecisionPlace = fixedTextEdit(card, QStringLiteral("edDecisionPlace"), 22);
    addPlace(12, lblDecisionPlace, edDecisionPlace, QString());
    edReviewPlace = fixedTextEdit(card, QStringLiteral("edReviewPlace"), 22);
    addPlace(13, wrappedCaption(card, tr("ознакомления\nс материалами собрания"), true),
             edReviewPlace,
             tr("Введите место или адрес, где можно ознакомиться с материалами, протоколом "
                "собрания"));
    edStoragePlace = fixedTextEdit(card, QStringLiteral("edStoragePlace"), 22);
    addPlace(14, wrappedCaption(card, tr("хранения подлинника\nпротокола собрания"), true),
             edStoragePlace, tr("Введите место или адрес хранения подлинника протокола собрания"));
    edStoragePlaceCopy = fixedTextEdit(card, QStringLiteral("edStoragePlaceCopy"), 22);
    addPlace(15, wrappedCaption(card, tr("хранения копии\nпротокола собрания"), true),
             edStoragePlaceCopy, tr("Введите место или адрес хранения копии протокола собрания"));
    edComment = fixedTextEdit(card, QStringLiteral("edComment"), 28);
    addPlace(16, fieldCaption(card, tr("Примечание"), false), edComment, QString());

    cmbVotingForm_changed();
    // A date needs no more than its field's least width, which holds a whole date: the room goes
    // to the notification form at the end of the row.
    for (QDateLineEditWithCalendar *date : { edMeetingDate, edDecisionDate, edProtocolDate })
        date->setMaximumWidth(date->minimumSizeHint().width() + 16);

    tblReference->setSortingEnabled(true);
    tblReference->stretchColumn = 6;
    tblReference->refitOnResize = true;
    // Houses and places are read whole: a long one takes more lines.
    tblReference->rowsFitContents = true;
    tblReference->fitFlags = 2;
}

// Where the card is narrower than the row of dates and forms needs, the meeting date, the
// protocol date, the kind and the voting form take rows of their own, as the decision date has,
// rather than cut their captions.
void PanelMeetingHead::arrangeRows(bool narrow)
{
    struct Place
    {
        QWidget *widget;
        int row, column, columns; // beside the number
        int narrowRow, narrowColumn, narrowColumns; // under it
    };
    const Place places[] = {
        { lblMeetingDate, 3, 2, 1, 4, 0, 3 },  { edMeetingDate, 3, 3, 1, 4, 3, 1 },
        { lblTimeStart, 3, 4, 1, 4, 4, 1 },    { edTimeStart, 3, 5, 1, 4, 5, 1 },
        { lblKind, 3, 6, 1, 7, 0, 1 },         { cmbKind, 3, 7, 1, 7, 1, 3 },
        { lblVotingForm, 3, 8, 1, 8, 0, 1 },   { cmbVotingForm, 3, 9, 1, 8, 1, 14 },
        { lblProtocolDate, 5, 6, 1, 6, 0, 3 }, { edProtocolDate, 5, 7, 1, 6, 3, 1 },
    };
    for (const Place &place : places) {
        gridLayout->removeWidget(place.widget);
        if (narrow)
            gridLayout->addWidget(place.widget, place.narrowRow, place.narrowColumn, 1,
                                  place.narrowColumns);
        else
            gridLayout->addWidget(place.widget, place.row, place.column, 1, place.columns);
    }
    narrowRows = narrow;
}

void PanelMeetingHead::fitRows(int room)
{
    // The width the one row needs is known while it stands.
    if (!narrowRows)
        wideRowsWidth = gridLayout->minimumSize().width();
    if ((room < wideRowsWidth) != narrowRows)
        arrangeRows(!narrowRows);
}

bool PanelMeetingHead::eventFilter(QObject *watched, QEvent *event)
{
    KeyOperations operations;
    operations.clear = [this] { operateClearing(true); };
    operations.remove = [this] { operateDeletion(); };
    if (runKeyOperation(watched, event, operations))
        return true;
    return QReferencePanel::eventFilter(watched, event);
}

void PanelMeetingHead::followHouse(bool on)
{
    const auto signal = qOverload<int>(&QComboBox::currentIndexChanged);
    if (on)
        connect(cmbHouse, signal, this, &PanelMeetingHead::populate1, Qt::UniqueConnection);
    else
        disconnect(cmbHouse, signal, this, &PanelMeetingHead::populate1);
}

void PanelMeetingHead::TimeChanged1()
{
    maskTime(edTimeStart);
}

void PanelMeetingHead::TimeChanged2()
{
    maskTime(edDecisionTime);
}

void PanelMeetingHead::TabDblClicked()
{
    const QModelIndex current = tblReference->currentIndex();
    if (!current.isValid())
        return;
    const QString key = variantText(tblReference->model->index(current.row(), 1).data());
    if (key.isEmpty())
        return;
    meetingKey = key;
    emit MeetingKeyChanged(key, true);
}

QString PanelMeetingHead::deletionRefusal(bool *failed) const
{
    const QString code = cmbList->currentCode();
    // A check that failed proves no absence of votes or participants: it has been said.
    const SqlFailureWatch reads;
    const std::optional<bool> votes = hasVotes(QStringLiteral("Meeting"), code);
    *failed = !votes || reads.failed();
    if (*failed)
        return QString();
    if (*votes)
        return tr("Имеются результаты голосования. Собрание удалить нельзя!");
    const QString participants
        = selectText(QStringLiteral("SELECT count(*) FROM %2vt_meeting_participants WHERE "
                                    "meeting_key = %1")
                         .arg(quotedOrNull(code), schemaPrefix));
    *failed = reads.failed();
    if (*failed)
        return QString();
    // A protocol drawn up names the meeting's officers: a meeting without participants has none
    // drawn up, whatever its date.
    if (decimalCompare(participants, QStringLiteral(">"), QStringLiteral("0")))
        return tr("Имеются участники собрания. Собрание удалить нельзя!");
    return QString();
}

// Asked again inside the deletion: another copy may have registered a participant or recorded
// a vote while the user answered the question.
bool PanelMeetingHead::preDel()
{
    return holdMeetingVotes(cmbList->currentCode()) && deletionAllowedInside();
}

// The agenda, the list of appendices, the numbers its ballots were printed under and the day its
// protocol was printed go with the meeting, so that none passes to a meeting stored later under
// its key, and the keys of its items and appendices pass to no other rows; votes and
// participants, which would hold them, it has none.
bool PanelMeetingHead::del()
{
    for (const KeyColumn &rows :
         { meetingItemKeys(), appendixKeys(),
           KeyColumn { QStringLiteral("vt_meeting_ballots"), QString() },
           KeyColumn { QStringLiteral("vt_protocol_prints"), QString() } }) {
        QSqlQueryWithLog query(mainDatabase);
        const bool deleted = (rows.column.isEmpty() || keepLargestKey(query, rows))
            && query.exec(QStringLiteral("DELETE FROM %1%2 WHERE meeting_key = %3")
                              .arg(schemaPrefix, rows.table, quotedOrNull(cmbList->currentCode())));
        errorMessage(query, 3);
        if (!deleted)
            return false;
    }
    return QReferencePanel::del();
}

void PanelMeetingHead::operateClearing(bool changeFocus)
{
    if (firstClearing) {
        StartComboBox();
        firstClearing = false;
    }
    populate();
    if (changeFocus) {
        clearInputs(this);
        tblReference->clearSelection();
        cmbList->setCurrentIndex(-1);
        meetingKey.clear();
        emit MeetingKeyChanged(QString(), false);
    }
    operateColumnsInfo();
    emit MeetingKeyChanged(meetingKey, false);
    cmbKind->select(QStringLiteral("0"));
    cmbHouse->setFocus();
}

void PanelMeetingHead::operateSaving()
{
    if (!validate())
        return;
    // A check that failed proves no absence of the same meeting: the failure has been said.
    QString same;
    if (!readSameMeeting(&same))
        return;
    if (!same.isEmpty()) {
        QMessageBox::critical(nullptr, tr("Ошибка"),
                              tr("Собрание с таким номером и такой датой уже существует. "
                                 "Информация не сохранена!"));
        edMeetingDate->dateEdit->setFocus();
        return;
    }
    const bool newMeeting = cmbList->currentCode().isEmpty();
    if (!transactSave())
        return;
    const QString saved = currentCode;
    populate();
    cmbList->select(saved);
    emit MeetingKeyChanged(meetingKey, newMeeting);
}

bool PanelMeetingHead::readSameMeeting(QString *key)
{
    key->clear();
    const QString houseCode = cmbHouse->currentCode();
    if (!isIntegerKey(houseCode))
        return true;
    const QString edited = cmbList->currentCode();
    return readText(QStringLiteral("SELECT Meeting_key FROM %3vt_Meetings WHERE Meeting_date='%1' "
                                   "and Meeting_number = %2 AND House_Code = %4%5")
                        .arg(edMeetingDate->dateEdit->dateText(true), sqlQuoted(edNumber->text()),
                             schemaPrefix, houseCode,
                             isIntegerKey(edited)
                                 ? QStringLiteral(" AND Meeting_key <> %1").arg(edited)
                                 : QString()),
                    key);
}

// The database keeps one meeting of a number on a date in a house: the check before the save
// cannot see another copy's meeting that is not committed yet.
void PanelMeetingHead::errorMessage(const QSqlQuery &query, int operation)
{
    QString same;
    if (operation == 1 && isUniqueViolation(query.lastError()) && readSameMeeting(&same)
        && !same.isEmpty()) {
        refuseSave(tr("Ошибка"),
                   tr("Собрание с таким номером и такой датой уже существует: его только что "
                      "ввели в другой копии программы. Информация не сохранена!"),
                   edMeetingDate->dateEdit);
        return;
    }
    QReferencePanel::errorMessage(query, operation);
}

void PanelMeetingHead::operateCopying()
{
    // The days between the dates are taken as the save would read them: a date still being
    // typed counts as typed, and what the save refuses is refused before the copy is made, as
    // dates out of their order would give the copy no days to keep.
    if (!checkTypedValues())
        return;
    const QDate meetingDate = fieldDate(edMeetingDate);
    const QDate decisionDate = fieldDate(edDecisionDate);
    const QDate protocolDate = fieldDate(edProtocolDate);
    decisionDayOffset = edDecisionDate->dateEdit->text().isEmpty()
        ? -1
        : spaceCommonSupport::daysBetween(meetingDate, decisionDate);
    protocolDayOffset = meetingDate.isValid() && protocolDate.isValid()
        ? spaceCommonSupport::daysBetween(meetingDate, protocolDate)
        : 0;
    auto *calendar = new DlgCalendarr(QApplication::activeWindow());
    calendar->setWindowTitle(tr("Дата нового собрания"));
    connect(calendar->panel, &PanelCalendarr::CalendarrClose, this,
            &PanelMeetingHead::operateCopyingFromCalendar);
    calendar->show();
}

void PanelMeetingHead::operateCopyingFromCalendar(QDate NewDate)
{
    qDebug() << "PanelMeetingHead::operateCopying()";
    currentCode.clear();
    followList(false);
    mirrorListInTable(false);
    cmbList->setCurrentIndex(-1);

    setFieldDate(edMeetingDate, NewDate);
    edNumber->setText(nextNumber(NewDate));
    setFieldDate(edDecisionDate,
                 decisionDayOffset >= 0 ? NewDate.addDays(decisionDayOffset) : QDate());
    setFieldDate(edProtocolDate, NewDate.addDays(protocolDayOffset));

    // The copy is checked as the card's save is, whether or not the card showed a stored
    // meeting; the written copy alone is announced, so the other tabs never name a meeting
    // that is not stored.
    const bool written = validate() && transactSave();
    if (written) {
        populate();
        cmbList->select(meetingKey);
    }
    followList(true);
    mirrorListInTable(true);
    if (written)
        emit MeetingKeyChanged(meetingKey, false);
}

void PanelMeetingHead::operateSelection(int index)
{
    if (index < 0) {
        tblReference->clearSelection();
        clearRecord();
        meetingKey.clear();
    } else {
        load();
    }
    emit rowSelected(cmbList->currentCode());
    edMeetingDate->dateEdit->setFocus();
}

void PanelMeetingHead::populate()
{
    populateList();
    if (!meetingKey.isEmpty()) {
        cmbList->select(meetingKey);
        currentCode = cmbList->currentCode();
        tblReference->selectRow(cmbList->currentIndex());
    } else {
        cmbList->setCurrentIndex(-1);
        tblReference->clearSelection();
        currentCode.clear();
    }
}

void PanelMeetingHead::populate1()
{
    showHouseMeetings(QDate::currentDate());
}

void PanelMeetingHead::changeCriteria()
{
    meetingKey.clear();
    showHouseMeetings(periodDefaultDate(currentYear, currentMonth));
}

void PanelMeetingHead::showHouseMeetings(const QDate &proposedFrom)
{
    const SqlFailureWatch reads;
    populateList();
    tblReference->clearSelection();
    SetMeetingDateAndNumber(proposedFrom);
    // A number proposed beside the meetings of a read that failed may repeat one of them.
    if (reads.failed()) {
        {
            // Chosen anew, the house is read again.
            const QSignalBlocker unchosen(cmbHouse);
            cmbHouse->setCurrentIndex(-1);
        }
        tblReference->populate(QStringList(), 0, false);
        edNumber->clear();
        edMeetingDate->dateEdit->clear();
    }
}

void PanelMeetingHead::StartComboBox()
{
    cmbHouse->populate(houseListSql(QString()));
}

QString PanelMeetingHead::nextNumber(const QDate &date) const
{
    return nextDocumentNumber(
        QStringLiteral("vt_Meetings"), QStringLiteral("Meeting_number"),
        QStringLiteral("Meeting_date"), QStringLiteral("year"), date,
        QStringLiteral("AND house_code = %1 ").arg(quotedOrNull(cmbHouse->currentCode())));
}

void PanelMeetingHead::SetMeetingDateAndNumber(QDate SetFromDate)
{
    const QDate proposed = SetFromDate.addDays(10);
    setFieldDate(edMeetingDate, proposed);
    edNumber->setText(nextNumber(proposed));
    edMeetingDate->dateEdit->setFocus();
    edMeetingDate->dateEdit->setCursorPosition(0);
}

void PanelMeetingHead::GetMeetingInfo()
{
    const QString date
        = selectText(QStringLiteral("SELECT Meeting_date FROM %2VT_Meetings WHERE Meeting_key =%1")
                         .arg(quotedOrNull(meetingKey), schemaPrefix));
    if (date.isEmpty())
        SetMeetingDateAndNumber(QDate::currentDate());
    else
        edMeetingDate->setText(shownDate(date));
}

void PanelMeetingHead::pbContextSearchAddress_clicked()
{
    const QString padded = sqlPadLeft(QStringLiteral("%1"), 50, ' ');
    const QString sortExpression
        = QStringLiteral("%1 || %2 || %3 ")
              .arg(padded.arg(QStringLiteral("house")),
                   padded.arg(
                       QStringLiteral("case when building IS NULL then '' else building end")),
                   padded.arg(
                       QStringLiteral("case when structure IS NULL then '' else structure end")));
    auto *search = new DlgContextSearch(QApplication::activeWindow(), QStringLiteral("houses"),
                                        QStringLiteral("house_name"), QStringLiteral("house_code"),
                                        sortExpression);
    connect(search->panel, &PanelContextSearch::ContextSearchClose, this,
            &PanelMeetingHead::ContextAddress);
    search->show();
}

void PanelMeetingHead::ContextAddress(QString AddressKey)
{
    cmbHouse->select(AddressKey);
}

void PanelMeetingHead::ChangeOrder(int colNum)
{
    static const QHash<int, int> sortColumns { { 3, 12 }, { 9, 13 }, { 10, 14 } };
    const int sortColumn = sortColumns.value(colNum, -1);
    if (sortColumn < 0 || !tblReference->model)
        return;
    const Qt::SortOrder order = tblReference->horizontalHeader()->sortIndicatorOrder();
    // The header has sorted by the shown text; the hidden ISO text sorts across years.
    tblReference->model->sort(sortColumn, order);
}

void PanelMeetingHead::operateColumnsInfo()
{
    const bool wide = wideScreen();
    tblReference->titles = QStringList {
        tr("Meeting_date || Meeting_number"),
        QStringLiteral("Meeting_key"),
        wide ? tr("Номер") : tr("№"),
        tr("Дата"),
        tr("Время"),
        tr("Дом"),
        tr("Место"),
        tr("Форма\nголосования"),
        tr("Вид\nсобрания"),
        wide ? tr("Дата приема\nрешений") : tr("Дата\nприема\nрешений"),
        tr("Дата\nпротокола"),
        QStringLiteral("HouseCode"),
        tr("Дата собрания для упорядочивания"),
        tr("Дата приема решений для упорядочивания"),
        tr("Дата протокола для упорядочивания"),
    };
    const QList<int> hidden { 0, 1, 11, 12, 13, 14 };
    const QList<int> fixed { 2, 3, 4, 7, 8, 9, 10 };
    QList<int> widths { 1, 1, 45, 70, 60, 150, 150, 50, 50, 80, 70, 1, 1, 1, 1 };
    // The fixed columns still show a whole date, time, form, kind and title in this platform's
    // fonts.
    const QFontMetrics cells = tblReference->fontMetrics();
    const QHeaderView *header = tblReference->horizontalHeader();
    const QString sample[] = { QString(),
                               QString(),
                               QStringLiteral("99"),
                               QStringLiteral("00.00.0000"),
                               QStringLiteral("00:00"),
                               QString(),
                               QString(),
                               tr("очно-заочное"),
                               tr("внеочередное"),
                               QStringLiteral("00.00.0000"),
                               QStringLiteral("00.00.0000") };
    for (int column : fixed)
        widths[column] = qMax(widths.at(column), cells.horizontalAdvance(sample[column]) + 12);
    widths = widenToCaptions(header, widths, tblReference->titles, fixed);
    tblReference->hiddenColumns = hidden;
    // Every title shows whole; the place takes what the other columns leave of the list's
    // width.
    tblReference->widths = widenToCaptions(
        header, fitColumnWidths(widths, fixed, hidden, QApplication::desktop()->width(), 25),
        tblReference->titles, { 5, 6, 7, 8 });
    tblReference->setUpColumns();
}

bool PanelMeetingHead::transactSave()
{
    warnOfLateProtocol();
    if (!QReferencePanel::transactSave())
        return false;
    // The meeting saved is the one chosen: under its key, which the insert may have moved on
    // from a key another copy took.
    meetingKey = currentCode;
    return true;
}

void PanelMeetingHead::warnOfLateProtocol()
{
    const QDate reference = edDecisionDate->dateEdit->text().isEmpty() ? fieldDate(edMeetingDate)
                                                                       : fieldDate(edDecisionDate);
    const QDate protocol = fieldDate(edProtocolDate);
    const int days = reference.isValid() && protocol.isValid()
        ? spaceCommonSupport::daysBetween(reference, protocol)
        : 0;
    if (days > 10) {
        QMessageBox::critical(
            nullptr, tr("Предупреждение"),
            tr("Протокол должен быть оформлен не позднее 10 дней после проведения собрания (см. "
               "п. 2 Приложения N 1 к приказу Министерства строительства и "
               "жилищно-коммунального хозяйства РФ от 28 января 2019 г. N 44/пр)."));
    }
}

bool PanelMeetingHead::okToSave()
{
    const struct
    {
        QDateLineEditWithCalendar *earlier;
        QDateLineEditWithCalendar *later;
        QString message;
    } orders[] = {
        { edMeetingDate, edDecisionDate,
          tr("Окончание приема решений собственников не может быть раньше даты собрания") },
        { edMeetingDate, edProtocolDate, tr("Дата протокола не может быть раньше даты собрания") },
        // The minutes record the votes, so they are not dated before the voting closed.
        { edDecisionDate, edProtocolDate,
          tr("Дата протокола не может быть раньше окончания приема решений собственников") },
    };
    for (const auto &order : orders) {
        const QDate earlier = fieldDate(order.earlier);
        const QDate later = fieldDate(order.later);
        if (earlier.isValid() && later.isValid() && later < earlier) {
            QMessageBox::critical(nullptr, tr("Ошибка ввода"), order.message, QMessageBox::Ok);
            order.later->dateEdit->setFocus();
            return false;
        }
    }
    return true;
}

bool PanelMeetingHead::preSave()
{
    // Asked inside the save: the stored dates may come from another copy's save meanwhile. The
    // row is held first: a copy drawing the protocol up meanwhile has committed.
    if (!recordExists() || !isIntegerKey(currentCode))
        return true;
    if (!holdMeetingVotes(currentCode))
        return false;
    QString refusal;
    if (!HeldMeetings::changeRefusal(
            printedUnchangedQuery(),
            [this](QString *meeting) {
                return HeldMeetings::protocolledMeeting(currentCode, meeting);
            },
            tr("дом, номер, вид собрания, формы проведения и уведомления, даты, время начала и "
               "места, указанные в нём, изменить нельзя!"),
            &refusal))
        return false;
    if (refusal.isEmpty())
        return true;
    refuseSave(tr("Ошибка сохранения"), refusal, edMeetingDate->dateEdit);
    return false;
}

void PanelMeetingHead::cmbVotingForm_changed()
{
    const QString code = cmbVotingForm->currentCode();
    const bool timeRequired = code != QString::number(VotingForm::Absentee);
    const bool decisionRequired = code != QString::number(VotingForm::InPerson);
    setRequired(edTimeStart, lblTimeStart, timeRequired, tr("Введите время начала собрания"));
    setRequired(edDecisionDate, lblDecisionDate, decisionRequired,
                tr("Введите дату окончания приема решений собственников"));
    setRequired(edDecisionPlace, lblDecisionPlace, decisionRequired,
                tr("Введите место приема решений собственников"));
    setRequired(edDecisionTime, lblDecisionTime, decisionRequired,
                tr("Введите время окончания приема решений собственников"));
}

void PanelMeetingHead::fillFields(const QSqlQuery &query)
{
    followHouse(false);
    cmbHouse->select(variantText(query.value(1)));
    edNumber->setText(variantText(query.value(2)));
    edMeetingDate->setText(shownDate(query.value(3)));
    edProtocolDate->setText(shownDate(query.value(4)));
    edTimeStart->setText(variantText(query.value(5)));
    edMeetingPlace->setPlainText(variantText(query.value(6)));
    cmbVotingForm->select(variantText(query.value(7)));
    cmbKind->select(variantText(query.value(8)));
    cmbNotification->select(variantText(query.value(9)));
    edDecisionDate->setText(shownDate(query.value(10)));
    edDecisionPlace->setPlainText(variantText(query.value(11)));
    edReviewPlace->setPlainText(variantText(query.value(12)));
    edStoragePlace->setPlainText(variantText(query.value(13)));
    edStoragePlaceCopy->setPlainText(variantText(query.value(14)));
    edComment->setPlainText(variantText(query.value(15)));
    edDecisionTime->setText(variantText(query.value(16)));
    // Long names show their beginning.
    for (QComboBox *combo : { cmbHouse, cmbKind, cmbVotingForm, cmbNotification })
        combo->lineEdit()->setCursorPosition(0);
    meetingKey = cmbList->currentCode();
    emit MeetingKeyChanged(meetingKey, false);
    followHouse(true);
}

QStringList PanelMeetingHead::columnValues() const
{
    const auto line = [](const QLineEdit *edit) { return sqlQuoted(optionalText(edit->text())); };
    const auto date = [](const QDateLineEditWithCalendar *field) {
        return quotedOrNull(field->dateEdit->dateText(true));
    };
    return QStringList {
        quotedOrNull(cmbHouse->currentCode()),
        line(edNumber),
        date(edMeetingDate),
        date(edProtocolDate),
        line(edTimeStart),
        typedTextLiteral(edMeetingPlace),
        quotedOrNull(cmbVotingForm->currentCode()),
        quotedOrNull(cmbKind->currentCode()),
        quotedOrNull(cmbNotification->currentCode()),
        date(edDecisionDate),
        typedTextLiteral(edDecisionPlace),
        typedTextLiteral(edReviewPlace),
        typedTextLiteral(edStoragePlace),
        typedTextLiteral(edStoragePlaceCopy),
        typedTextLiteral(edComment),
        line(edDecisionTime),
    };
}

namespace {

const QString meetingColumns = QStringLiteral(
    "house_code, meeting_number, meeting_date, protocol_date, meeting_time_start, "
    "meeting_place, voting_form, is_out_of_order, notification, decision_date, decision_place, "
    "review_place, storage_place, storage_place_copy, comment, decision_time_start");

} // namespace

QString PanelMeetingHead::printedUnchangedQuery() const
{
    // The papers print every column of the card but the comment and the hour decisions end
    // at; a text left empty prints as none.
    static const QStringList notPrinted { QStringLiteral("comment"),
                                          QStringLiteral("decision_time_start") };
    static const QStringList texts {
        QStringLiteral("meeting_time_start"), QStringLiteral("meeting_place"),
        QStringLiteral("decision_place"),     QStringLiteral("review_place"),
        QStringLiteral("storage_place"),      QStringLiteral("storage_place_copy")
    };
    const QStringList columns = meetingColumns.split(QStringLiteral(", "));
    const QStringList values = columnValues();
    QStringList same;
    for (int column = 0; column < columns.size(); ++column) {
        const QString &name = columns.at(column);
        if (notPrinted.contains(name))
            continue;
        const QString form
            = texts.contains(name) ? QStringLiteral("coalesce(%1, '')") : QStringLiteral("%1");
        same << HeldMeetings::sameValue(form.arg(name), form.arg(values.at(column)));
    }
    return QStringLiteral("SELECT meeting_key FROM %1vt_meetings WHERE meeting_key = %2 AND %3")
        .arg(schemaPrefix, currentCode, same.join(QStringLiteral(" AND ")));
}

QString PanelMeetingHead::updateQuery()
{
    if (!isIntegerKey(currentCode))
        return QString();
    return QStringLiteral("UPDATE %1vt_meetings SET (%2) = (%3) WHERE meeting_key = %4")
        .arg(schemaPrefix, meetingColumns, columnValues().join(QStringLiteral(", ")), currentCode);
}

QString PanelMeetingHead::insertQuery()
{
    if (!isIntegerKey(currentCode))
        return QString();
    return QStringLiteral("INSERT INTO %1vt_meetings (meeting_key, %2) VALUES (%3, %4)")
        .arg(schemaPrefix, meetingColumns, currentCode, columnValues().join(QStringLiteral(", ")));
}

QString PanelMeetingHead::selectQuery()
{
    return QStringLiteral("SELECT meeting_key, %2 FROM %3vt_meetings WHERE meeting_key =%1")
        .arg(quotedOrNull(cmbList->currentCode()), meetingColumns, schemaPrefix);
}

QString PanelMeetingHead::deleteQuery()
{
    return QStringLiteral("DELETE FROM %2VT_meetings WHERE meeting_key = %1")
        .arg(quotedOrNull(cmbList->currentCode()), schemaPrefix);
}

QString PanelMeetingHead::listQuery()
{
    const QString meetingDate = sqlDateText(QStringLiteral("Meeting_date"));
    const QString house = cmbHouse->currentCode();
    const QString houseCondition
        = isIntegerKey(house) ? QStringLiteral("AND HAM.house_code = %1").arg(house) : QString();
    const QString keyCondition = isIntegerKey(meetingKey)
        ? QStringLiteral("OR Meeting_key = %1").arg(meetingKey)
        : QString();
    return QStringLiteral(
               "SELECT %4 || ', №'|| Meeting_number ||' / '|| H.house_name, Meeting_key, "
               "Meeting_number, %4, meeting_time_start, H.house_name, meeting_place, "
               "IL.Internal_List_Name, case when is_out_of_order = 0 then 'годовое' else "
               "'внеочередное' end, decision_date, protocol_date, %5 AS HouseCode, "
               "%7, %8, %9 "
               "FROM %3vt_meetings HAM JOIN %3houses H ON H.house_code = HAM.house_code "
               "JOIN %3Internal_Lists IL ON IL.Internal_List_Key = HAM.voting_form "
               "JOIN %6 WHERE (1=1 %1) %2 ORDER BY Meeting_date desc, HouseCode asc")
        .arg(houseCondition, keyCondition, schemaPrefix, meetingDate, sqlHouseSortKey(),
             sqlHouseSortJoin(), sortableDate(QStringLiteral("Meeting_date")),
             sortableDate(QStringLiteral("decision_date")),
             sortableDate(QStringLiteral("protocol_date")));
}

KeyColumn PanelMeetingHead::keyColumn() const
{
    return { QStringLiteral("VT_Meetings"), QStringLiteral("Meeting_key") };
}
