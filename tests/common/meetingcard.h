#ifndef MEETINGCARD_H
#define MEETINGCARD_H

#include <QString>

class PanelMeetingHead;

namespace MeetingCard {

// A complete new card of the house, with the meeting, the decisions and the protocol on date
// ("dd.MM.yyyy"), ready to save.
void fillNew(PanelMeetingHead *card, const QString &house, const QString &date,
             const QString &number);

// A new card that no demo meeting clashes with, shown: house 3's meeting 4 of 01.06.2024.
void showNew(PanelMeetingHead *card);

} // namespace MeetingCard

#endif // MEETINGCARD_H
