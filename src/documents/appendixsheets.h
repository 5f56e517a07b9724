#ifndef APPENDIXSHEETS_H
#define APPENDIXSHEETS_H

#include "xmlreport.h"

#include <QSet>
#include <QString>

class QStandardItemModel;

// The protocol's appendix sheets that list persons. Each filler prints into its own worksheet of
// a copy of the protocol's report, which shares the protocol's workbook, and writes the number
// of pages it printed to *pages. The register model is the one of LoadProtocolReestr.

// Sheet "Reestr": the register of the owners registered, one row per ownership with its
// representatives and their documents beside.
void FillAppReestr(const QStandardItemModel *reestr, XmlReport report, QString heading, int *pages);

// Sheet "AppDelivery": a delivery list of the notice when noticeProofName names a register
// ("Реестр"), one row per ownership as the register's, else its heading alone.
void FillAppDelivery(const QStandardItemModel *reestr, XmlReport report, QString heading,
                     int *pages, QString noticeProofName);

// Sheet "AppOwners", or a copy of it named sheet: the owners present with a signature of
// presence (the first layout) or of the receipt of a ballot (the second), with the
// representatives next to the owners (without them, represented owners are not listed as
// present), or as a blank form of two pages. The rows are numbered 1..n as printed; an owner
// present for several premises has one row of presence, with his premises, votes and documents each
// joined by "; ", and so has a co-owner present who represents an owner of her premises with those
// of every owner she represents, named beside her with her documents of representing, in either
// layout of representatives; the figures follow the order of the names. A ballot received has
// a row of its own, every owner registered listed, a represented owner with her representatives
// beside her whichever layout of representatives is chosen.
void FillAppOwners(const QStandardItemModel *reestr, int appNumber, XmlReport report,
                   QString heading, int *pages, bool secondLayout, bool withRepresentatives,
                   bool blank, const QString &sheet = QStringLiteral("AppOwners"));

// Sheet "AppVotes": the owners who cast at least one decision, with their register numbers, an
// owner of several premises on one row as in FillAppOwners, a co-owner counted as an owner
// beside those she represents; *pages is 0 when there is none. `continuation` chooses the
// heading of a continued list.
void FillAppVotes(const QStandardItemModel *reestr, int appNumber, XmlReport report,
                  QString heading, int *pages, bool withRepresentatives, bool continuation);

// Sheet "AppDelegates" (representatives) or "AppInvitedes" (invited persons, with the owners'
// representatives when withOwnersRepresentatives), read from the meeting, each person once;
// or a blank form. Given ownersTakingPart (owner keys), a representative is listed for those
// owners only; else for every owner. A person among countedAsOwners (compared names), counted
// and listed as an owner present, is not listed here; nor, in the invited list without the
// representatives, one invited who represents an owner: he is listed as the representative.
void FillAppDelegates(int appNumber, XmlReport report, QString meetingKey, QString heading,
                      int *pages, bool representatives, bool withOwnersRepresentatives, bool blank,
                      const QSet<QString> *ownersTakingPart = nullptr,
                      const QSet<QString> *countedAsOwners = nullptr);

#endif // APPENDIXSHEETS_H
