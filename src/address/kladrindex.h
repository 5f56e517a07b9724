#ifndef KLADRINDEX_H
#define KLADRINDEX_H

// The KLADR classifier in memory, read from "kladr.dbf" (regions, districts, cities,
// settlements) and "street.dbf" (streets). Codes are digit strings: region 1-2, district 3-5,
// city 6-8, settlement 9-11 and two trailing digits for an object (13 digits); a street adds
// digits 12-15 and two trailing digits to the first 11 digits of its parent (17 digits). Texts
// are NUL-terminated strings in code page 1251. Levels are 0 region to 4 street.
//
// Nothing in the program loads it, so the program-wide index stays empty and every lookup
// finds nothing.
class KladrIndex
{
public:
    // A row is the dBase field row of a record: every field NUL-terminated.
    static constexpr int ObjectRowSize = 97;
    static constexpr int ObjectCodeOffset = 52;
    static constexpr int ObjectIndexOffset = 66;
    static constexpr int StreetRowSize = 99;
    static constexpr int StreetCodeOffset = 52;
    static constexpr int StreetIndexOffset = 70;
    static constexpr int NameOffset = 0;
    static constexpr int AbbreviationOffset = 41;

    KladrIndex() = default;
    ~KladrIndex();

    KladrIndex(const KladrIndex &) = delete;
    KladrIndex &operator=(const KladrIndex &) = delete;

    void clear();
    // Both files from directory, given with its trailing separator; a loaded index is kept.
    // False leaves the index empty.
    bool load(const char *directory);
    bool isLoaded() const { return objects && streets; }

    // The first row from start that has code (exact) or that lies at level under the parent
    // code names; codeOut gets its code and textOut "name abbreviation". -1 when none.
    int find(int level, bool exact, int start, const char *code, char *codeOut, char *textOut,
             int size) const;
    // Replaces code by the code of the first row from start under the parent in code whose text
    // begins with text in any letter case; code stays when there is none.
    void search(int level, int start, const char *text, char *code, int size) const;
    // The postal index of the row of code; false when there is none.
    bool postalIndex(int level, const char *code, char *out, int size) const;

    // codeLength: how many characters of code count.
    int findObjectRow(int level, int start, bool exact, const char *code, int codeLength) const;
    int findStreetRow(int start, bool exact, const char *code) const;
    int searchObjectRow(int level, int start, const char *text, const char *parentCode,
                        int codeLength) const;
    int searchStreetRow(int start, const char *text, const char *parentCode) const;

    int objectRows() const { return objectCount; }
    int streetRows() const { return streetCount; }

private:
    const char *objectRow(int row) const
    {
        return objects + static_cast<long>(row) * ObjectRowSize;
    }
    const char *streetRow(int row) const
    {
        return streets + static_cast<long>(row) * StreetRowSize;
    }
    // The row at level (4: a street) and its code.
    const char *levelRow(int level, int row) const;
    const char *rowCode(int level, int row) const;

    char *objects = nullptr;
    int objectCount = 0;
    char *streets = nullptr;
    int streetCount = 0;
};

#endif // KLADRINDEX_H
