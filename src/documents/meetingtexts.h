#ifndef MEETINGTEXTS_H
#define MEETINGTEXTS_H

#include <QString>

// The sentences the ballots and the notice compose from a meeting's head data, worded as the
// documents have always printed them.

// "годовое" → "годов", the stem the headings decline.
QString meetingKindStem(const QString &kind);

// "Уважаемый Иван Петрович !": the ending by the name's sex, then the name without the surname.
QString appealText(const QString &fullName);

// The meeting's dates, house, kind and voting form in one sentence; with a decision date it
// opens with "C " (a Latin C, as the printed forms always had it).
QString generalMeetingText(const QString &meetingDate, const QString &decisionDate,
                           const QString &houseName, const QString &kind,
                           const QString &formGenitive);

// Where the meeting's materials can be read.
QString reviewPlaceText(const QString &place);

#endif // MEETINGTEXTS_H
