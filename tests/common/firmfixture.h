#ifndef FIRMFIXTURE_H
#define FIRMFIXTURE_H

#include <QString>

// Management companies for the reference-book tests: organisation types 721, 722 and 723,
// two forms, four houses, firm 1 "Уют" serving houses 1 and 2, firm 2 "Ленина" serving house 1
// too, and one contract of house 1 from 01.01.2020 to 31.12.2020.
namespace FirmFixture {

QString sql();

} // namespace FirmFixture

#endif // FIRMFIXTURE_H
