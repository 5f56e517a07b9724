#ifndef PROTOCOLREADINESS_H
#define PROTOCOLREADINESS_H

#include <QString>

#include <optional>

// The first part of its own that the meeting's protocol still lacks, as the protocol tab says it:
// every item with its three minutes, the officers registered, the appendices listed. Empty when
// the protocol is written; none when a read failed (said).
std::optional<QString> missingProtocolPart(const QString &meetingKey);

// The first reason the protocol of the meeting cannot be printed yet: besides its own parts, the
// owners taking part hold the house's area. Empty when it can be printed; none when a read
// failed (said).
std::optional<QString> protocolReadiness(const QString &meetingKey);

#endif // PROTOCOLREADINESS_H
