/*
 * Fills the meeting card's widgets directly with a full set of values, without saving. The second
 * function shows the card first and then fills it with fixed values through the first.
 */
#include "meetingcard.h"

#include "panelmeetinghead.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace MeetingCard {

void fillNew(PanelMeetingHead *card, const QString &house, const QString &date,
             const QString &number)
{
    // Clearing comes first, or it would take away the values set below.
    card->operateClearing(true);
    card->cmbHouse->select(house);
    card->edNumber->setText(number);
    card->edMeetingDate->setText(date);
    card->edTimeStart->setText(QStringLiteral("18:00"));
    card->cmbVotingForm->select(QStringLiteral("30001"));
    card->cmbNotification->select(QStringLiteral("30003"));
    // Meeting, decision and protocol share one date; the decision time of 20:00 keeps the decision
    // two hours after the start.
    card->edDecisionDate->setText(date);
    card->edDecisionTime->setText(QStringLiteral("20:00"));
    card->edProtocolDate->setText(date);
    for (QPlainTextEdit *place : { card->edMeetingPlace, card->edDecisionPlace, card->edReviewPlace,
                                   card->edStoragePlace, card->edStoragePlaceCopy })
        place->setPlainText(QStringLiteral("г. Энск, ул. Ленина, д. 10"));
}

void showNew(PanelMeetingHead *card)
{
    card->show();
    fillNew(card, QStringLiteral("3"), QStringLiteral("01.06.2024"), QStringLiteral("4"));
}

} // namespace MeetingCard
