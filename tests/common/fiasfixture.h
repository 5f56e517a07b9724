#ifndef FIASFIXTURE_H
#define FIASFIXTURE_H

#include <QString>

// A small FIAS classifier for the address tests: Энская обл with the city Энск г (streets
// Садовая ул, Мира пр-кт and the outdated Старая ул) and Заречный р-н with the settlement
// Сосновка с (street Центральная ул).
namespace FiasFixture {

extern const char regionCode[];
extern const char areaCode[];
extern const char cityCode[];
extern const char townCode[];
extern const char gardenStreetCode[]; // Садовая ул, in the city
extern const char peaceStreetCode[]; // Мира пр-кт, in the city
extern const char centralStreetCode[]; // Центральная ул, in the settlement
extern const char oldStreetCode[]; // Старая ул, only an outdated version
extern const char house5Code[]; // Садовая 5
extern const char house7Code[]; // Садовая 7, ended
extern const char house12Code[]; // Садовая 12 (Здание) корп.3 стр.1
extern const char house12aCode[]; // Садовая 12А
extern const char house20Code[]; // Садовая 20, the house (EstStatus 2)
extern const char house20BuildingCode[]; // Садовая 20, the building (EstStatus 5)
extern const char peace5Code[]; // Мира 5 стр.1

// The rows, to be run after the FIAS schema.
QString sql();

} // namespace FiasFixture

#endif // FIASFIXTURE_H
