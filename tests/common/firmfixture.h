#ifndef FIRMFIXTURE_H
#define FIRMFIXTURE_H

#include <QString>
#include <QStringList>

// Management companies for the reference-book tests: organisation types 721, 722 and 723,
// two forms, four houses, firm 1 "Уют" serving houses 1 and 2, firm 2 "Ленина" serving house 1
// too, and one contract of house 1 from 01.01.2020 to 31.12.2020.
namespace FirmFixture {

QString sql();
// Meeting № 1 of house 1 on 10.06.2020 initiated by firm 1, its protocol drawn up on 20.06.2020:
// its papers print the firm with the contract of house 1. One statement a row.
QStringList heldMeetingSql();

} // namespace FirmFixture

#endif // FIRMFIXTURE_H
