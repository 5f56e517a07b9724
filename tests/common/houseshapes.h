#ifndef HOUSESHAPES_H
#define HOUSESHAPES_H

#include <QString>

// House 97 in the shapes real houses have, beside the demo data: lists in which one text stands
// for several records. Premises (flat = account 9700 + flat):
//   1 Волков, alone;
//   2 Петров and Петрова, 1/2 each (ownerships 9702, 9703);
//   3 three Кузнецовы, 1/3 each (9704-9706);
//   4 and 5 the municipality, one person owning both (9707, 9708);
//   6 and 7 two namesakes Иванов Иван Иванович (9709, 9710);
//   8 Смирнов, two ownerships of 1/4 of the flat (9711, 9712).
// Meeting 97, in person, one item (9701): every ownership registered present, the participant
// key being the ownership's. Invited persons 9701 and 9702 are namesakes, 9703 represents
// ownership 9712. Natural persons 9701 and 9702 (np_Persons) are namesakes.
namespace HouseShapes {

QString sql();

} // namespace HouseShapes

#endif // HOUSESHAPES_H
