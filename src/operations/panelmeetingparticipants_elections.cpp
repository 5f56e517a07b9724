// The election of a chairman, secretary or counting member as an item of the agenda.

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "decimaltext.h"
#include "globals.h"
#include "heldmeetings.h"
#include "meetingcodes.h"
#include "meetingdata.h"
#include "panelmeetingparticipants.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpopstandarditemmodel.h"
#include "qsqlquerywithlog.h"
#include "russianfullname.h"
#include "transactions.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QSqlError>

namespace {

const int itemTextLimit = 1000;
const int wordingLimit = 500;
const QString noElection = QStringLiteral("0");
const QString notInAgenda = QString::number(ElectionNotInAgenda);
const QString commissionProposal = QStringLiteral("Выбрать счётную комиссию в составе: ");

// A link that names an agenda item, as opposed to none or one no item carries.
bool namesAnItem(const QString &link)
{
    return decimalCompare(link, QStringLiteral(">"), noElection)
        && decimalCompare(link, QStringLiteral("<"), notInAgenda);
}

QString itemDescription(const QString &number, const QString &text, const QString &proposal)
{
    return PanelMeetingParticipants::tr(
               "Вопрос о выборах был включен в повестку дня под номером %1 с формулировкой "
               "\n<<%2>> \nи формулировкой решения для голосования \n<<%3>>. \n")
        .arg(number, text, proposal);
}

// A failed agenda write does not stop the participant's save, and its report waits on nobody:
// the save's transaction is still open.
void showStatementError(QWidget *parent, const QSqlQuery &query)
{
    errorMessage(parent, query);
}

} // namespace

QStringList PanelMeetingParticipants::electionItem(const QString &itemNumber)
{
    const QString key
        = selectText(QStringLiteral("SELECT item_key FROM %1vt_meeting_items WHERE meeting_key = "
                                    "%2 AND item_number = %3")
                         .arg(schemaPrefix, keyOrNull(meetingKey), keyOrNull(itemNumber)));
    const auto column = [&](const QString &name) {
        return selectText(QStringLiteral("SELECT %3 FROM %1vt_meeting_items WHERE item_key = %2")
                              .arg(schemaPrefix, keyOrNull(key), name));
    };
    return { key, column(QStringLiteral("item_text")), column(QStringLiteral("voiting_propose")) };
}

bool PanelMeetingParticipants::storedLink(QString *link)
{
    if (!readText(QStringLiteral("SELECT election_in_current FROM %1VT_meeting_participants "
                                 "WHERE participant_key = %2")
                      .arg(schemaPrefix, keyOrNull(cmbList->currentCode())),
                  link))
        return false;
    // Rows added from the owners register may carry no link.
    if (link->isEmpty())
        *link = noElection;
    return true;
}

bool PanelMeetingParticipants::cbCurrent_insert()
{
    electionNumber.clear();
    electionWrite = nullptr;
    const std::optional<bool> voted = hasVotes(QStringLiteral("Meeting"), meetingKey);
    if (!voted)
        return false;
    if (*voted) {
        QMessageBox::critical(this, tr("Предупреждение"),
                              tr("Имеются результаты голосования, изменить повестку дня нельзя. "
                                 "Вопрос о выборах не будет отражен в повестке!"));
    } else {
        const int next = nextKey(QStringLiteral("SELECT max(item_number) FROM %1vt_meeting_items "
                                                "WHERE meeting_key = %2")
                                     .arg(schemaPrefix, keyOrNull(meetingKey)))
                             .toInt();
        bool accepted = false;
        // An existing item or the next one: the numbers stay 1..n without a gap.
        const int number = QInputDialog::getInt(
            this, tr("Добавить выборы в повестку дня"),
            tr("Введите номер вопроса для добавления в повестку"), qMin(next, MaxItemNumber), 1,
            qMin(next, MaxItemNumber), 1, &accepted);
        const QString chosen = QString::number(number);
        const bool existing = number < next;
        QStringList item { QString(), QString(), QString() };
        bool extend = accepted;
        if (accepted && existing) {
            extend = QMessageBox::question(this, tr("Изменение вопроса повестки дня"),
                                           tr("Вопрос с таким номером уже существует. Добавить "
                                              "текст о выборах к существующей формулировке?"),
                                           QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
            item = electionItem(chosen);
        }
        // An item that names the election already elects him as it is worded.
        if (accepted)
            electionNumber = chosen;
        if (extend) {
            // Written inside the participant's save; a new item takes its key there.
            electionWrite = [this, item, chosen, existing]() {
                electionNumber = chosen;
                return AddItemChoise(item.at(1), item.at(2), item.at(0), chosen, existing);
            };
        }
    }
    if (electionNumber.isEmpty())
        electionNumber = notInAgenda;
    return true;
}

bool PanelMeetingParticipants::AddItemChoise(QString itemText, QString ItemPropose,
                                             const QString &ItemKey, const QString &ItemNumber,
                                             bool Updating)
{
    const QString caption = cbCurrent->text();
    QString election = caption.left(caption.indexOf(QStringLiteral(" включены в повестку дня")));
    QString decision = election;
    decision.replace(QStringLiteral("Выборы"), QStringLiteral("Выбрать"))
        .replace(QStringLiteral("председателя"), QStringLiteral("председателем собрания"))
        .replace(QStringLiteral("секретаря"), QStringLiteral("секретарем собрания"));
    // The participant's name, not what tells his line apart from his namesakes'.
    const QPopComboBox *participant = cmbParticipant->cmbComboBox;
    const QVariant plainName = participant->model()
                                   ->index(participant->currentIndex(), PopNameColumn)
                                   .data(PopPlainNameRole);
    const QString name = plainName.isValid() ? plainName.toString() : participant->currentText();
    if (!decision.contains(QStringLiteral("комиссии"))) {
        // An organisation's name is no surname with initials: it stands whole.
        const bool organisation = currentSource == ParticipantSource::Owner
            && selectText(
                   QStringLiteral("SELECT is_juristic FROM %1vt_owners WHERE owner_key = %2")
                       .arg(schemaPrefix, keyOrNull(cmbParticipant->cmbComboBox->currentCode())))
                    .toInt()
                != NaturalPerson;
        decision += QLatin1Char(' ') + (organisation ? name : shortNameAccusative(name, true));
    } else {
        if (ItemPropose.contains(commissionProposal)) {
            // The blank before the next name comes with the join below.
            ItemPropose.chop(1);
            ItemPropose += QLatin1Char(',');
            decision.clear();
        } else {
            decision = commissionProposal;
        }
        decision += name;
    }
    decision += QLatin1Char('.');
    election += QLatin1Char('.');
    const QString memberElection = QStringLiteral("Выборы члена счётной комиссии.");
    if (itemText.contains(QStringLiteral("счётной комиссии."))
        && election.contains(memberElection)) {
        election.clear();
        itemText.replace(memberElection, QStringLiteral("Выборы членов счётной комиссии."));
    }
    if (!itemText.isEmpty())
        itemText += QLatin1Char(' ');
    itemText += election;
    if (!ItemPropose.isEmpty())
        ItemPropose += QLatin1Char(' ');
    ItemPropose += decision;

    if (Updating)
        return writeElectionItem(ItemKey, itemText, ItemPropose);
    if (!electionItemFits(itemText, ItemPropose))
        return false;
    if (!isIntegerKey(meetingKey) || !isIntegerKey(ItemNumber))
        return false;
    const QString wording = sqlDoubledQuotes(ItemPropose);
    QString statement;
    QSqlError error;
    bool numberTaken = false;
    // The number was chosen before the save: another copy may have given it to its own item
    // since, which the number's unique index refuses. A key taken meanwhile is taken afresh.
    if (insertWithNewKey(
            largestKeyStatement(meetingItemKeys()),
            [&](const QString &key) {
                statement = QStringLiteral(
                                "INSERT INTO %1VT_meeting_items (item_key, meeting_key, "
                                "decision_type, item_number, item_text, listen, propose, decide, "
                                "voiting_propose, comment) VALUES (%2, %3, %4, %5, '%6', ' ', "
                                "'%7%8', ' ', '%8', '')")
                                .arg(schemaPrefix, key, meetingKey,
                                     QString::number(DecisionType::SimpleMajority), ItemNumber,
                                     sqlDoubledQuotes(itemText), StandardPropose, wording);
                return statement;
            },
            [&](bool *taken, QSqlError *failure) {
                QSqlQuery item(liveDatabase());
                if (!item.exec(QStringLiteral("SELECT item_key FROM %1vt_meeting_items WHERE "
                                              "meeting_key = %2 AND item_number = %3")
                                   .arg(schemaPrefix, meetingKey, ItemNumber))) {
                    *failure = queryFailure(item);
                    return false;
                }
                *taken = item.next();
                return true;
            },
            &numberTaken, &error))
        return true;
    if (numberTaken)
        refuseSave(tr("Ошибка сохранения"),
                   tr("Вопрос № %1 только что добавлен в повестку дня в другой копии программы. "
                      "Участник не сохранён: сохраните его ещё раз, и выборы будут включены в "
                      "повестку под другим номером.")
                       .arg(ItemNumber),
                   cbCurrent);
    else
        ::errorMessage(this, statement, error);
    return false;
}

// The item's texts are stored whole or not at all.
bool PanelMeetingParticipants::electionItemFits(const QString &itemText, const QString &proposal)
{
    const bool textOver = itemText.size() > itemTextLimit;
    if (!textOver && proposal.size() <= wordingLimit)
        return true;
    refuseSave(tr("Ошибка сохранения"),
               tr("%1 вопроса о выборах длиннее %2 знаков. Участник не сохранён: сократите её "
                  "на вкладке \"Повестка\" или включите выборы в другой вопрос.")
                   .arg(textOver ? tr("Формулировка") : tr("Формулировка для голосования"))
                   .arg(textOver ? itemTextLimit : wordingLimit),
               cbCurrent);
    return false;
}

bool PanelMeetingParticipants::writeElectionItem(const QString &itemKey, const QString &itemText,
                                                 const QString &proposal)
{
    if (!electionItemFits(itemText, proposal))
        return false;
    // A number no item carries leaves the key empty: the statement fails and says so.
    const QString wording = sqlDoubledQuotes(proposal);
    QSqlQueryWithLog query(mainDatabase);
    if (query.exec(QStringLiteral("UPDATE %1VT_meeting_items SET (decision_type, item_text, "
                                  "propose, voiting_propose) = (%2, '%3', '%4%5', '%5') WHERE "
                                  "item_key = %6")
                       .arg(schemaPrefix, QString::number(DecisionType::SimpleMajority),
                            sqlDoubledQuotes(itemText), StandardPropose, wording,
                            isIntegerKey(itemKey) ? itemKey : QString())))
        return true;
    showStatementError(this, query);
    return false;
}

bool PanelMeetingParticipants::cbCurrent_update()
{
    electionWrite = nullptr;
    QString link;
    if (!storedLink(&link))
        return false;
    electionNumber = link;
    const bool ticked = cbCurrent->isChecked();
    const std::optional<bool> voted = hasVotes(QStringLiteral("Meeting"), meetingKey);
    if (!voted)
        return false;
    if (!*voted) {
        if (ticked && (link == noElection || link == notInAgenda))
            return cbCurrent_insert();
        if (!ticked) {
            electionNumber = noElection;
            cbCurrent_delete(link);
        }
        return true;
    }
    bool warn = false;
    if (ticked) {
        warn = link == noElection || link == notInAgenda;
        if (link == noElection)
            electionNumber = notInAgenda;
    } else if (decimalCompare(link, QStringLiteral(">"), noElection)) {
        warn = namesAnItem(link);
        electionNumber = noElection;
    }
    if (warn)
        QMessageBox::critical(this, tr("Предупреждение"),
                              tr("Имеются результаты голосования, изменить повестку дня нельзя. "
                                 "Вопрос о выборах может быть не корректно отражен в повестке!"));
    return true;
}

void PanelMeetingParticipants::cbCurrent_delete(const QString &ItemNum)
{
    if (!namesAnItem(ItemNum))
        return;
    const QStringList item = electionItem(ItemNum);
    // No item carries the number: there is nothing on the agenda to remove or reword.
    if (item.at(0).isEmpty())
        return;
    const QString description = itemDescription(ItemNum, item.at(1), item.at(2));
    if (QMessageBox::question(this, tr("Изменение вопроса повестки дня"),
                              description + tr("УДАЛИТЬ вопрос из повестки дня?"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        electionWrite = [this, item, ItemNum]() { return removeElectionItem(item.at(0), ItemNum); };
        return;
    }
    const QString title = tr("Редактирование вопроса повестки дня");
    bool accepted = false;
    // The agenda requires both texts of an item: they are asked for as its form asks for them.
    const QString text
        = requiredTextInput(this, title, description + tr("ВВЕДИТЕ новую формулировку вопроса:"),
                            item.at(1), tr("Введите формулировку вопроса повестки дня"), &accepted);
    if (!accepted)
        return;
    const QString proposal = requiredTextInput(
        this, title,
        tr("Вопрос о выборах был включен c формулировкой решения для голосования\n<<%1>>. "
           "\nВВЕДИТЕ новую формулировку решения для голосования:")
            .arg(item.at(2)),
        item.at(2), tr("Введите формулировку для голосования"), &accepted);
    // Wording confirmed as it stands leaves the item as the user made it: its majority and
    // minutes too.
    if (accepted && (text != item.at(1) || proposal != item.at(2)))
        electionWrite = [this, item, text, proposal]() {
            return writeElectionItem(item.at(0), text, proposal);
        };
}

bool PanelMeetingParticipants::writeDecidedElection()
{
    const std::function<bool()> write = electionWrite;
    if (!write)
        return true;
    const bool inSave = transactionDepth() > 0;
    bool voted = false;
    QString drawnUp;
    const bool written = runTransaction(this, [&] {
        // Decided while the meeting had no votes and no protocol: another copy may have
        // recorded a vote or dated the protocol since.
        const SqlFailureWatch reads;
        if (!holdMeetingVotes(meetingKey))
            return false;
        const std::optional<bool> meetingVoted = hasVotes(QStringLiteral("Meeting"), meetingKey);
        voted = meetingVoted.value_or(false);
        return meetingVoted == false && HeldMeetings::protocolledMeeting(meetingKey, &drawnUp)
            && drawnUp.isEmpty() && !reads.failed() && write();
    });
    const QString title = inSave ? tr("Ошибка сохранения") : tr("Ошибка удаления");
    if (voted)
        refuseSave(title, tr("Имеются результаты голосования, изменить повестку дня нельзя!"));
    else if (!drawnUp.isEmpty())
        refuseSave(title, HeldMeetings::agendaKeptText(drawnUp));
    // Inside a participant's save the form still holds the edits about to be written, and a
    // refusal waits for the save's end.
    if (!inSave) {
        if (written)
            populate();
        else
            showRefusal();
    }
    return written;
}

bool PanelMeetingParticipants::removeElectionItem(const QString &itemKey, const QString &itemNumber)
{
    // The item goes only together with the renumbering of the items after it, in the
    // transaction of writeDecidedElection: the box waits for its end, which undoes both.
    QSqlQueryWithLog query(mainDatabase);
    if (!keepLargestKey(query, meetingItemKeys())
        || !query.exec(QStringLiteral("DELETE FROM %1vt_meeting_items WHERE item_key = %2")
                           .arg(schemaPrefix, keyOrNull(itemKey)))) {
        showStatementError(this, query);
        return false;
    }
    QSqlError error;
    if (closeItemNumberGap(itemNumber.toInt(), meetingKey, &error))
        return true;
    refuseSave(tr("Ошибка перенумерации"), itemRemovalFailureText(error));
    return false;
}
