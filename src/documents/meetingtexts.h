#ifndef MEETINGTEXTS_H
#define MEETINGTEXTS_H

#include <QString>

class QStandardItemModel;

// The columns of a meeting's head data as the notice, the ballots and the protocol load it.
enum MeetingHeaderColumn {
    HouseName,
    MeetingDate,
    StartTime,
    MeetingPlace,
    MeetingKind,
    FormGenitive,
    NotificationCode,
    DecisionDate,
    DecisionPlace,
    ReviewPlace,
    VotingFormCode
};

// The sentences the ballots and the notice compose from a meeting's head data, worded as the
// documents have always printed them.

// "годовое" → "годов", the stem the headings decline.
QString meetingKindStem(const QString &kind);

// "Уважаемый Иван Петрович !": the ending by the name's sex, then the name without the surname;
// an organisation's name, or any name that is not a person's surname, given name and
// patronymic written out (a surname alone or with initials, a firm registered as a person),
// whole after the ending of either sex.
QString appealText(const QString &fullName, bool organisation);
// appealText of an addressee row of loadAddresseesModel.
QString addresseeAppealText(const QStandardItemModel &addressees, int row);

// The meeting's date, or "C <date> по <decision date>" with a decision date (a Latin C, as the
// printed forms always had it).
QString meetingPeriodText(const QString &meetingDate, const QString &decisionDate);

// The sentence on the one initiator of a meeting: the first row of an initiators model (name,
// premises, document, "1" for a firm).
QString soleInitiatorText(const QStandardItemModel &initiators);

// The meeting's dates, house, kind and voting form in one sentence; with a decision date it
// opens with "C " (a Latin C, as the printed forms always had it).
QString generalMeetingText(const QString &meetingDate, const QString &decisionDate,
                           const QString &houseName, const QString &kind,
                           const QString &formGenitive);

// Where the meeting's materials can be read.
QString reviewPlaceText(const QString &place);

#endif // MEETINGTEXTS_H
