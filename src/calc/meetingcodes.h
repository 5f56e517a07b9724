#ifndef MEETINGCODES_H
#define MEETINGCODES_H

#include <QString>

// Codes of the Internal_Lists rows that the program tests itself. Panels compare them as
// texts, statements as numbers.

// Internal_Lists.Internal_List_Type_Key of the lists the meeting panels offer.
namespace InternalListType {
enum Code {
    VotingForm = 3000,
    NotificationForm = 3001,
    ParticipantType = 3002,
    DecisionType = 3003
};
}

// vt_meetings.voting_form. Documents also compare it as a number: up to Mixed the meeting has
// an in-person part, from Mixed on an absentee part.
namespace VotingForm {
enum Code { InPerson = 30000, Mixed = 30001, Absentee = 30002 };
}

// vt_meetings.notification: the one way of notifying that the program tests.
namespace NotificationForm {
enum Code { HandDelivery = 30004 };
}

// vt_owners.is_juristic: who owns. Any kind but a natural person is an organisation.
enum OwnerKind { NaturalPerson = 0, JuristicPerson = 1, PublicProperty = 2 };

namespace ParticipantType {
enum Code {
    Initiator = 30006,
    Chairman = 30007,
    Secretary = 30008,
    ManagementCompany = 30009,
    CountingMember = 30010,
    Invited = 30011,
    OwnerPresent = 30012,
    OwnerAbsent = 30020
};
}

// Any code other than the first two decides by two thirds of all votes.
namespace DecisionType {
enum Code { SimpleMajority = 30013, MajorityOfAll = 30014, TwoThirdsOfAll = 30015 };
}

namespace VoteValue {
enum Code { For = 30016, Against = 30017, Abstained = 30018, Spoiled = 30019, DidNotVote = 30021 };
}

// vt_meeting_participants.election_in_current: 0 no election, N the electing item's number,
// RenumberSwapValue only while two links are exchanged, ElectionNotInAgenda once the item is gone.
constexpr int RenumberSwapValue = 200;
// The agenda's number field holds two digits.
constexpr int MaxItemNumber = 99;
constexpr int ElectionNotInAgenda = 1000;

// vt_protocol_app.app_type: the program's own codes of the protocol's appendices.
namespace AppendixType {
enum Code {
    OwnersRegister = 10,
    NoticeCopy = 20,
    NoticeProof = 30,
    Initiators = 40,
    PresenceList = 51,
    BallotReceiptList = 52,
    VotingList = 53,
    InvitedList = 54,
    DelegatesInPresent = 55,
    DelegatesInInvited = 56,
    DelegatesSeparate = 57,
    OwnersDecisions = 60,
    PowersOfAttorney = 70,
    UserAppendix = 80
};
}

// The name of the appendix that proves the owners were notified, by the way they were.
inline QString noticeProofName(bool handDelivery)
{
    return handDelivery ? QStringLiteral("Реестр вручения собственникам помещений в "
                                         "многоквартирном доме сообщений о проведении общего "
                                         "собрания")
                        : QStringLiteral("Документы, подтверждающие уведомление собственников о "
                                         "проведении собрания");
}

// What every write of an agenda item puts before the wording put to the vote in `propose`;
// the minutes start from it.
inline const QString StandardPropose
    = QStringLiteral("Поставить вопрос на голосование в следующей формулировке:\n ");

#endif // MEETINGCODES_H
