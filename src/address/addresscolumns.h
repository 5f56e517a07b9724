#ifndef ADDRESSCOLUMNS_H
#define ADDRESSCOLUMNS_H

// How many characters the address columns of Firms and Addresses hold. An address field takes
// no more: a server refuses a longer value in a raw error where a file database stores it whole.
namespace AddressColumns {

// House, Building, Structure, Flat and Room.
constexpr int NumberLength = 20;
// Postal_Index.
constexpr int PostalIndexLength = 6;
// Address, the text the field shows.
constexpr int TextLength = 250;

} // namespace AddressColumns

#endif // ADDRESSCOLUMNS_H
