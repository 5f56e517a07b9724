#ifndef LOSTCONNECTION_H
#define LOSTCONNECTION_H

#include <QString>
#include <QStringList>

#include <functional>

class DialogWatcher;
class PanelVoting;

// What the tests of reads and saves that lose their database share: the papers built on demo
// meeting 1, what the user was told, and premises whose owners hold them whole.
namespace LostConnection {

enum Document { Register, Notice, Ballots, Protocol, Votes };

// The report file of the paper, empty when it was not built.
QString build(Document document);

// What the user was told: the boxes' texts, then the error windows' notices.
QStringList said(const DialogWatcher &watcher);

// What a press told: the boxes it showed, then the error windows it left.
QStringList toldBy(const std::function<void()> &press);

// The error windows that told a loss, closed.
void closeTold();

// The words that tell a lost server, or on a database file one held by another copy.
QString lossWords();

// An account of the demo house whose owners hold the whole premises, and its flat and room.
QStringList wholePremises();

// The voting tab of demo meeting 1 filled on its first item: the owners it shows.
int votingOnFirstItem(PanelVoting &tab);

} // namespace LostConnection

#endif // LOSTCONNECTION_H
