#ifndef WRITTENPROTOCOL_H
#define WRITTENPROTOCOL_H

#include <QString>

namespace WrittenProtocol {

// The meeting's protocol written, beside what the meeting holds: an item when it has none, the
// three minutes of each item, a chairman, a secretary and a member of the counting commission
// (the ownership officerOwner) where none is registered, and an appendix, and printed today. Once
// its day has passed, the protocol is drawn up as the meeting's own tabs see it. False when it is
// still not written.
bool complete(const QString &meetingKey, const QString &officerOwner);
// The written protocol made printable: premises the owners the meeting registered do not wholly
// hold count for no area of the house, so that the owners taking part hold the house's area. Its
// attendance is then kept too. False when it still cannot be printed.
bool printable(const QString &meetingKey);

} // namespace WrittenProtocol

#endif // WRITTENPROTOCOL_H
