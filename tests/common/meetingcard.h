#ifndef MEETINGCARD_H
#define MEETINGCARD_H

#include <QString>

class PanelMeetingHead;

namespace MeetingCard {

// A complete new card of the house, with the meeting, the decisions and the protocol on date
// ("dd.MM.yyyy"), ready to save.
void fillNew(PanelMeetingHead *card, const QString &house, const QString &date,
             const QString &number);

} // namespace MeetingCard

#endif // MEETINGCARD_H
