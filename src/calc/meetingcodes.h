#ifndef MEETINGCODES_H
#define MEETINGCODES_H

// Codes of the Internal_Lists rows that the program tests itself. Panels compare them as
// texts, statements as numbers.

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
constexpr int ElectionNotInAgenda = 1000;

#endif // MEETINGCODES_H
