/*
 * Reads the two dBase tables into flat arrays of fixed-size rows and answers lookups by scanning
 * those rows in file order. find and postalIndex match by code through the find…Row methods, while
 * search matches by text below a parent code through the search…Row methods. Level 4 selects the
 * street array, the other levels the object array. The row scans return the first match at or
 * after a start row, so a caller steps through further matches by passing the last result plus
 * one. load fills both arrays or leaves both empty.
 */
#include "kladrindex.h"

#include "dbffile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

const int ObjectCodeLength = 13;
const int StreetCodeLength = 17;
const int ParentCodeLength = 11; // the object part of a street code
const int NameLength = 40;
const int AbbreviationLength = 10;
const int IndexLength = 6;
const int MaxPathLength = 2000;
// Where the group of each object level starts in a code.
const int GroupPositions[] = { 0, 2, 5, 8 };

bool isObjectLevel(int level)
{
    return level >= 0 && level <= 3;
}

// A count of zero gives true. findObjectRow relies on this at the settlement level, where 11 - 8 -
// 3 leaves no lower digits to check.
bool allZeros(const char *digits, int count)
{
    for (int i = 0; i < count; ++i) {
        if (digits[i] != '0')
            return false;
    }
    return true;
}

void clearBuffer(char *buffer, int size)
{
    if (buffer && size > 0)
        std::memset(buffer, 0, size);
}

// Copies at most size - 1 bytes of text (itself at most length bytes) into a zeroed buffer.
void copyText(char *buffer, int size, const char *text, int length)
{
    if (!buffer || size <= 0)
        return;
    // Zeroing first and copying at most size - 1 bytes keeps the result terminated. A 13-digit
    // code therefore needs a size of 14; with a size of 10 only its first 9 digits arrive.
    std::memset(buffer, 0, size);
    std::memcpy(buffer, text, std::min<int>(strnlen(text, length), size - 1));
}

// "name abbreviation" of a row, NUL-terminated.
void rowText(const char *row, char *text)
{
    const int nameLength = strnlen(row + KladrIndex::NameOffset, NameLength);
    const int abbreviationLength
        = strnlen(row + KladrIndex::AbbreviationOffset, AbbreviationLength);
    std::memcpy(text, row + KladrIndex::NameOffset, nameLength);
    text[nameLength] = ' ';
    std::memcpy(text + nameLength + 1, row + KladrIndex::AbbreviationOffset, abbreviationLength);
    text[nameLength + 1 + abbreviationLength] = '\0';
}
// The longest name, a blank, the longest abbreviation and the NUL: 40 + 1 + 10 + 1 = 52 bytes.
// rowText does not check its target, so every buffer given to it must have this size.
const int RowTextSize = NameLength + 1 + AbbreviationLength + 1;

// Letter case in code page 1251, independent of the process locale: Latin, Cyrillic А-Я and Ё.
unsigned char foldCase(unsigned char c)
{
    // Both alphabets keep their small letters 0x20 above the capitals, so А (0xC0) becomes 0xE0. Ё
    // lies outside that range and needs its own case.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return c + 0x20;
    if (c == 0xA8)
        return 0xB8;
    return c;
}

// A text that ends before the prefix does not match; an empty prefix matches every text.
bool beginsWithFolded(const char *text, const char *prefix)
{
    for (; *prefix; ++text, ++prefix) {
        if (!*text
            || foldCase(static_cast<unsigned char>(*text))
                != foldCase(static_cast<unsigned char>(*prefix)))
            return false;
    }
    return true;
}

bool rowTextBegins(const char *row, const char *prefix)
{
    char text[RowTextSize];
    rowText(row, text);
    return beginsWithFolded(text, prefix);
}

// The records of a dBase file as rows of rowSize bytes; false when the file does not have that
// layout.
bool readRows(const char *directory, const char *fileName, int rowSize, char **rows, int *count)
{
    std::string path = std::string(directory) + fileName;
    path.resize(std::min<std::size_t>(path.size(), MaxPathLength));
    DbfFile file;
    // A dBase record length counts the leading deletion mark, which the rows leave out, hence the
    // - 1; each field gains a byte for its NUL. The row offsets are fixed, so a file with another
    // sum cannot be used.
    if (!file.readFile(path.c_str()) || file.recordLength() + file.fieldCountHeld() - 1 != rowSize)
        return false;
    *count = file.recordCount();
    *rows = new (std::nothrow) char[std::size_t(*count) * rowSize];
    if (!*rows)
        return false;
    for (int row = 0; row < *count; ++row) {
        auto *target = reinterpret_cast<unsigned char *>(*rows + std::size_t(row) * rowSize);
        // The array stays allocated and assigned when a record fails; load then frees it through
        // clear.
        if (!file.recordToFields(row, target, rowSize))
            return false;
    }
    return true;
}

} // namespace

KladrIndex::~KladrIndex()
{
    clear();
}

void KladrIndex::clear()
{
    delete[] objects;
    objects = nullptr;
    objectCount = 0;
    delete[] streets;
    streets = nullptr;
    streetCount = 0;
}

bool KladrIndex::load(const char *directory)
{
    if (isLoaded())
        return true;
    clear();
    // The streets are read only after the objects succeeded. If they fail, clear drops the objects
    // too, so isLoaded never sees half an index.
    const bool ok = directory
        && readRows(directory, "kladr.dbf", ObjectRowSize, &objects, &objectCount)
        && readRows(directory, "street.dbf", StreetRowSize, &streets, &streetCount);
    if (!ok)
        clear();
    return ok;
}

const char *KladrIndex::levelRow(int level, int row) const
{
    return level == 4 ? streetRow(row) : objectRow(row);
}

const char *KladrIndex::rowCode(int level, int row) const
{
    return levelRow(level, row) + (level == 4 ? StreetCodeOffset : ObjectCodeOffset);
}

int KladrIndex::find(int level, bool exact, int start, const char *code, char *codeOut,
                     char *textOut, int size) const
{
    if (!code)
        return -1;
    // The buffers are emptied before code is used, so code must not point into either of them.
    // When no row is found both stay empty strings.
    clearBuffer(codeOut, size);
    clearBuffer(textOut, size);
    const int row = level == 4 ? findStreetRow(start, exact, code)
                               : findObjectRow(level, start, exact, code, std::strlen(code));
    if (row < 0)
        return -1;
    copyText(codeOut, size, rowCode(level, row), level == 4 ? StreetCodeLength : ObjectCodeLength);
    char text[RowTextSize];
    rowText(levelRow(level, row), text);
    copyText(textOut, size, text, RowTextSize);
    return row;
}

void KladrIndex::search(int level, int start, const char *text, char *code, int size) const
{
    if (!text || !code)
        return;
    // code is the parent on entry and the result on return, so the scan has to finish before it is
    // overwritten.
    const int row = level == 4 ? searchStreetRow(start, text, code)
                               : searchObjectRow(level, start, text, code, size);
    if (row >= 0)
        copyText(code, size, rowCode(level, row), level == 4 ? StreetCodeLength : ObjectCodeLength);
}

bool KladrIndex::postalIndex(int level, const char *code, char *out, int size) const
{
    clearBuffer(out, size);
    // A null code counts as success with an empty result; only a code without a row gives false.
    if (!code)
        return true;
    const int row = level == 4 ? findStreetRow(0, true, code)
                               : findObjectRow(level, 0, true, code, std::strlen(code));
    if (row < 0)
        return false;
    copyText(out, size, levelRow(level, row) + (level == 4 ? StreetIndexOffset : ObjectIndexOffset),
             IndexLength);
    return true;
}

// With exact, level 1 and "5000400000000", the position is 2 and the width 3: the digits "50004"
// must agree and the next six must be zeros, so the city "5000400100000" is passed over. Without
// exact only "50" is compared, and the first district of that region is returned. The last two
// digits of a row are looked at only when the width is 5.
int KladrIndex::findObjectRow(int level, int start, bool exact, const char *code,
                              int codeLength) const
{
    if (!objects || !code || !isObjectLevel(level))
        return -1;
    const int length = strnlen(code, std::max(codeLength, 0));
    const int position = GroupPositions[level];
    int width = level == 0 ? 2 : 3;
    // A settlement code with its own trailing digits names that one object.
    if (level == 3 && length == ObjectCodeLength && !allZeros(code + 11, 2))
        width = 5;
    char key[ObjectCodeLength];
    // The zeros complete a short code. An exact lookup of "50" at level 1 gets the group "000",
    // which the parent check below rejects, so it finds nothing.
    std::memset(key, '0', sizeof key);
    std::memcpy(key, code, std::min(length, position + width));

    const int compared = exact ? position + width : position;
    for (int row = std::max(start, 0); row < objectCount; ++row) {
        const char *rowCode = objectRow(row) + ObjectCodeOffset;
        if (std::memcmp(rowCode, key, compared) != 0)
            continue;
        // An object of this level, not one further down ...
        if (width != 5 && !allZeros(rowCode + position + width, 11 - position - width))
            continue;
        // ... and not the parent itself.
        if (position > 0 && allZeros(rowCode + position, width))
            continue;
        return row;
    }
    return -1;
}

int KladrIndex::findStreetRow(int start, bool exact, const char *code) const
{
    if (!streets || !code)
        return -1;
    // Without exact the first 11 digits decide, so the code of a street works as well as that of
    // its parent. strncmp stops at the end of a shorter code, which then matches no full row code.
    const int compared = exact ? StreetCodeLength : ParentCodeLength;
    for (int row = std::max(start, 0); row < streetCount; ++row) {
        if (std::strncmp(streetRow(row) + StreetCodeOffset, code, compared) == 0)
            return row;
    }
    return -1;
}

int KladrIndex::searchObjectRow(int level, int start, const char *text, const char *parentCode,
                                int codeLength) const
{
    if (!objects || !text || !*text || !isObjectLevel(level))
        return -1;
    const int parentLength = parentCode ? strnlen(parentCode, std::max(codeLength, 0)) : 0;
    const int parentPart = GroupPositions[level];
    for (int row = std::max(start, 0); row < objectCount; ++row) {
        const char *rowCode = objectRow(row) + ObjectCodeOffset;
        if (level == 0) {
            if (!allZeros(rowCode + 2, ObjectCodeLength - 2))
                continue;
        } else {
            // An empty parent code searches the whole table. One shorter than the groups above the
            // level matches nothing: level 2 needs at least 5 digits.
            if (parentLength > 0
                && (parentLength < parentPart || std::memcmp(rowCode, parentCode, parentPart) != 0))
                continue;
            const int groupEnd = parentPart + 3;
            // The two trailing digits count here, unlike in findObjectRow: at level 3 the group
            // ends at 11, and a settlement ending in "01" is passed over.
            if (!allZeros(rowCode + groupEnd, ObjectCodeLength - groupEnd)
                || allZeros(rowCode + parentPart, ObjectCodeLength - parentPart))
                continue;
        }
        if (rowTextBegins(objectRow(row), text))
            return row;
    }
    return -1;
}

int KladrIndex::searchStreetRow(int start, const char *text, const char *parentCode) const
{
    if (!streets || !text)
        return -1;
    // A short parent code widens the search: "50" covers every street of that region, and an empty
    // code the whole table. An empty text, refused for objects, matches the first street under the
    // parent.
    const int parentLength = parentCode ? strnlen(parentCode, ParentCodeLength) : 0;
    for (int row = std::max(start, 0); row < streetCount; ++row) {
        if (parentLength > 0
            && std::strncmp(streetRow(row) + StreetCodeOffset, parentCode, parentLength) != 0)
            continue;
        if (rowTextBegins(streetRow(row), text))
            return row;
    }
    return -1;
}
