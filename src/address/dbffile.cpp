/*
 * Reads and writes DBF table files, keeping the header, field descriptors and records as the raw
 * bytes of the file. A file is either loaded whole by readFile or streamed: openRead, then
 * readNext or readBlock, then closeRead. To write one, call createFields, setField for the fields,
 * createHeader, putRecord and writeFile, in that order, since each step uses sizes set by the ones
 * before. Callers exchange records as rows in which a NUL follows each field. Record count and
 * record length are taken from the header bytes, so changing those changes what the other methods
 * compute.
 */
#include "dbffile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {

// Positions in the file header. Its numbers of several bytes stand lowest byte first.
enum HeaderOffset {
    VersionByte = 0,
    YearByte = 1,
    MonthByte = 2,
    DayByte = 3,
    RecordCountBytes = 4,
    HeaderLengthBytes = 8,
    RecordLengthBytes = 10,
    LanguageByte = 29
};

enum DescriptorOffset { NameBytes = 0, TypeByte = 11, LengthByte = 16, DecimalsByte = 17 };

const int NameLength = 11;
const unsigned char FieldTerminator = 0x0D;
const unsigned char EndOfFile = 0x1A;
const unsigned char Blank = 0x20;
// The header length is a 16-bit number: 32 bytes a descriptor after the header, and the
// terminator.
const int MaxFields = (0xFFFF - 1) / 32 - 1;

// Lowest byte first: the bytes 0x34, 0x12 give 0x1234.
unsigned readUnsigned(const unsigned char *bytes, int width)
{
    unsigned value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

void writeUnsigned(unsigned char *bytes, int width, unsigned value)
{
    for (int i = 0; i < width; ++i, value >>= 8)
        bytes[i] = static_cast<unsigned char>(value & 0xFF);
}

// A character field loses its trailing blanks; a float field is moved to the start of its
// bytes. Both keep the freed bytes as NULs.
void tidyField(unsigned char *field, int length, char type)
{
    if (type == 'C') {
        for (int i = length - 1; i >= 0 && field[i] == Blank; --i)
            field[i] = 0;
    } else if (type == 'F') {
        int blanks = 0;
        while (blanks < length && field[blanks] == Blank)
            ++blanks;
        if (blanks > 0) {
            // Source and target overlap, hence memmove. Two blanks before "12" in a field of four
            // become "12" and two NULs.
            std::memmove(field, field + blanks, length - blanks);
            std::memset(field + length - blanks, 0, blanks);
        }
    }
}

// Numbers stand at the right of their field.
void rightJustify(unsigned char *field, int length)
{
    int blanks = 0;
    while (blanks < length && field[length - 1 - blanks] == Blank)
        ++blanks;
    // A field of blanks alone stays as it is; "12" followed by two blanks becomes two blanks and
    // "12".
    if (blanks > 0 && blanks < length) {
        std::memmove(field + blanks, field, length - blanks);
        std::memset(field, Blank, blanks);
    }
}

} // namespace

DbfFile::DbfFile()
{
    std::memset(header, 0, HeaderSize);
}

DbfFile::~DbfFile()
{
    // A streaming read left open would otherwise keep its file.
    if (stream)
        std::fclose(stream);
    clear();
}

// Measures by seeking to the end and back, so the caller's position is kept. Returns -1 if the
// file can't be positioned, which makes the size checks in readStructure fail.
std::int64_t DbfFile::remainingBytes(std::FILE *file)
{
    const off_t position = ftello(file);
    if (position < 0 || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(file);
    if (fseeko(file, position, SEEK_SET) != 0 || end < position)
        return -1;
    return end - position;
}

// Expects a file just opened and leaves it at the first record. On failure the object may be half
// filled; readFile and openRead clear it then.
bool DbfFile::readStructure(std::FILE *file)
{
    // An object read before lets go of its descriptors and records first.
    clear();
    const std::int64_t fileSize = remainingBytes(file);
    if (std::fread(header, 1, HeaderSize, file) != HeaderSize)
        return false;
    // The header, its descriptors and the terminator lie inside the file.
    const int headerLength = static_cast<int>(readUnsigned(header + HeaderLengthBytes, 2));
    if (headerLength < HeaderSize + 1 || headerLength > fileSize)
        return false;
    // Takes off the header and the terminator: a header length of 97 gives (97 - 32 - 1) / 32 = 2
    // fields.
    fieldCount = (headerLength - HeaderSize - 1) / DescriptorSize;
    if (fieldCount > 0) {
        fields = new (std::nothrow) unsigned char[std::size_t(fieldCount) * DescriptorSize]();
        if (!fields)
            return false;
        if (std::fread(fields, DescriptorSize, fieldCount, file) != std::size_t(fieldCount))
            return false;
    }
    if (std::fgetc(file) != FieldTerminator || recordLength() == 0)
        return false;
    // So do all the records the header counts.
    const std::int64_t count = readUnsigned(header + RecordCountBytes, 4);
    return count <= INT_MAX && count * recordLength() <= remainingBytes(file);
}

// The record length must already be in the header. The new bytes are not initialised: callers fill
// them by reading or with blanks. A count of 0 succeeds and holds no buffer.
bool DbfFile::allocateRecords(std::int64_t count)
{
    if (count < 0 || count > INT_MAX)
        return false;
    delete[] records;
    records = nullptr;
    heldRecords = 0;
    if (count == 0)
        return true;
    records = new (std::nothrow) unsigned char[std::size_t(count) * recordLength()];
    if (!records)
        return false;
    heldRecords = static_cast<int>(count);
    return true;
}

bool DbfFile::readFile(const char *path)
{
    if (!path)
        return false;
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = readStructure(file);
    const int count = ok ? recordCount() : 0;
    // A file without records is refused, and a short read drops everything: the object ends up
    // complete or empty.
    ok = ok && count > 0 && allocateRecords(count)
        && std::fread(records, recordLength(), count, file) == std::size_t(count);
    if (!ok)
        clear();
    std::fclose(file);
    return ok;
}

int DbfFile::recordCount() const
{
    return static_cast<int>(readUnsigned(header + RecordCountBytes, 4));
}

int DbfFile::recordLength() const
{
    return static_cast<int>(readUnsigned(header + RecordLengthBytes, 2));
}

// The deletion flag goes and each field gains a NUL. Fields of 10 and 5 bytes make a record of 16
// and a row of 16 - 1 + 2 = 17.
int DbfFile::rowSize() const
{
    return recordLength() - 1 + fieldCount;
}

const unsigned char *DbfFile::descriptor(int index) const
{
    if (!fields || index < 0 || index >= fieldCount)
        return nullptr;
    return fields + std::size_t(index) * DescriptorSize;
}

bool DbfFile::recordToFields(int record, unsigned char *row, int rowSize) const
{
    if (!row || rowSize < 0)
        return false;
    // Zeroing supplies the NUL after each field, and leaves an empty row when the request is
    // refused below.
    std::memset(row, 0, rowSize);
    if (rowSize != this->rowSize() || !records || record < 0 || record >= heldRecords)
        return false;
    const int length = recordLength();
    const unsigned char *source = records + std::size_t(record) * length;
    int from = 1; // after the deletion flag
    int to = 0;
    for (int i = 0; i < fieldCount && from < length; ++i) {
        const unsigned char *field = descriptor(i);
        // Descriptors may claim more than the record holds. Cutting the width to what is left
        // keeps the copy inside both the record and the row.
        const int width = std::min<int>(field[LengthByte], length - from);
        std::memcpy(row + to, source + from, width);
        tidyField(row + to, width, static_cast<char>(field[TypeByte]));
        from += width;
        to += width + 1;
    }
    // Only a language byte of 0 has the text converted; with another value the bytes are passed on
    // unchanged.
    if (header[LanguageByte] == 0)
        oemToAnsi(row, rowSize);
    return true;
}

// Leaves the stream open; closing it is up to closeRead, a new openRead or the destructor.
void DbfFile::clear()
{
    std::memset(header, 0, HeaderSize);
    fieldCount = 0;
    delete[] fields;
    fields = nullptr;
    delete[] records;
    records = nullptr;
    heldRecords = 0;
}

// bufferRecords is the largest block readBlock can take later; readNext needs just one record of
// it. If the structure is refused, the stream stays set but the reads return false, as no buffer
// is held.
bool DbfFile::openRead(const char *path, int bufferRecords)
{
    if (!path)
        return false;
    if (stream)
        closeRead();
    stream = std::fopen(path, "rb");
    if (!stream)
        return false;
    const bool ok = readStructure(stream) && bufferRecords > 0 && allocateRecords(bufferRecords);
    if (!ok)
        clear();
    return ok;
}

// Each call overwrites the first buffered record. False means that no full record is left or that
// rowSize differs from rowSize().
bool DbfFile::readNext(unsigned char *row, int rowSize)
{
    if (!stream || !records || std::fread(records, recordLength(), 1, stream) != 1)
        return false;
    return recordToFields(0, row, rowSize);
}

// The records stay in the buffer, to be fetched by recordToFields with 0 to count - 1. Fewer than
// count left in the file gives false, so the last block must be asked for by its real size.
bool DbfFile::readBlock(int count)
{
    if (!stream || !records || count <= 0 || count > heldRecords)
        return false;
    return std::fread(records, recordLength(), count, stream) == std::size_t(count);
}

void DbfFile::closeRead()
{
    if (stream)
        std::fclose(stream);
    stream = nullptr;
    clear();
}

int DbfFile::fieldLength(int index) const
{
    const unsigned char *field = descriptor(index);
    return field ? field[LengthByte] : 0;
}

int DbfFile::fieldDecimals(int index) const
{
    const unsigned char *field = descriptor(index);
    return field ? static_cast<signed char>(field[DecimalsByte]) : 0;
}

bool DbfFile::fieldType(int index, char *type) const
{
    const unsigned char *field = descriptor(index);
    if (type)
        *type = field ? static_cast<char>(field[TypeByte]) : '\0';
    return field != nullptr;
}

bool DbfFile::fieldName(int index, char *name, int nameSize) const
{
    if (name && nameSize > 0)
        std::memset(name, 0, nameSize);
    const unsigned char *field = descriptor(index);
    if (!field)
        return false;
    // A name may fill all 11 bytes with no NUL, so it is copied only into a buffer of 12 or more;
    // a smaller one comes back zeroed, still with true.
    if (name && nameSize > NameLength)
        std::memcpy(name, field + NameBytes, NameLength);
    return true;
}

bool DbfFile::createFields(int count)
{
    clear();
    // 2046 fields give a header of 32 * 2047 + 1 = 65505 bytes; one more would need 65537, beyond
    // 16 bits.
    if (count < 0 || count > MaxFields)
        return false;
    if (count > 0) {
        fields = new (std::nothrow) unsigned char[std::size_t(count) * DescriptorSize]();
        if (!fields)
            return false;
    }
    fieldCount = count;
    return true;
}

bool DbfFile::setField(int index, const char *name, char type, int length, int decimals)
{
    // The file keeps a field's length in one byte, hence the limit of 255.
    if (!descriptor(index) || length < 0 || length > 0xFF)
        return false;
    unsigned char *field = fields + std::size_t(index) * DescriptorSize;
    std::memset(field + NameBytes, 0, NameLength);
    if (name)
        std::memcpy(field + NameBytes, name, strnlen(name, NameLength));
    field[TypeByte] = static_cast<unsigned char>(type);
    field[LengthByte] = static_cast<unsigned char>(length);
    field[DecimalsByte] = static_cast<unsigned char>(static_cast<signed char>(decimals));
    return true;
}

// Run it after the last setField, as it adds up the field lengths. On failure the descriptors are
// cleared too, and the work starts again at createFields.
bool DbfFile::createHeader(int count)
{
    // Starts at 1 for the deletion flag: fields of 10 and 5 bytes make 16.
    int length = 1;
    for (int i = 0; i < fieldCount; ++i)
        length += fieldLength(i);
    std::memset(header, 0, HeaderSize);
    if (length > 0xFFFF) {
        clear();
        return false;
    }
    writeUnsigned(header + RecordLengthBytes, 2, length);
    if (!allocateRecords(count)) {
        clear();
        return false;
    }
    // Records that putRecord never fills are then written as blank ones.
    if (records)
        std::memset(records, Blank, std::size_t(count) * length);

    char year[8], month[8], day[8];
    currentDateParts(year, month, day, sizeof year);
    header[VersionByte] = 3;
    // Takes the last three digits of the year: "2024" gives "024", stored as 24.
    header[YearByte] = static_cast<unsigned char>(std::atoi(year + std::strlen(year) - 3));
    header[MonthByte] = static_cast<unsigned char>(std::atoi(month));
    header[DayByte] = static_cast<unsigned char>(std::atoi(day));
    writeUnsigned(header + RecordCountBytes, 4, count);
    // The header counts as one more descriptor, being of the same size: two fields give 32 * 3 + 1
    // = 97, which readStructure turns back into 2.
    writeUnsigned(header + HeaderLengthBytes, 2, DescriptorSize * (fieldCount + 1) + 1);
    return true;
}

// The reverse of recordToFields, except that the text is stored without any character conversion.
bool DbfFile::putRecord(int record, const unsigned char *row, int rowSize)
{
    if (!row || rowSize != this->rowSize() || !records || record < 0 || record >= heldRecords)
        return false;
    const int length = recordLength();
    unsigned char *target = records + std::size_t(record) * length;
    // A blank in the first byte marks the record as not deleted.
    target[0] = Blank;
    int from = 0;
    int to = 1;
    for (int i = 0; i < fieldCount && to < length; ++i) {
        const unsigned char *field = descriptor(i);
        const int width = std::min<int>(field[LengthByte], length - to);
        // The file pads with blanks where rows have NULs.
        for (int k = 0; k < width; ++k)
            target[to + k] = row[from + k] ? row[from + k] : Blank;
        if (field[TypeByte] == 'F' || field[TypeByte] == 'N')
            rightJustify(target + to, width);
        from += width + 1;
        to += width;
    }
    return true;
}

bool DbfFile::writeFile(const char *path) const
{
    // A record counted by addRecord has no bytes to write.
    const std::int64_t count = readUnsigned(header + RecordCountBytes, 4);
    if (!path || count > heldRecords)
        return false;
    std::FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(header, 1, HeaderSize, file) == HeaderSize;
    if (ok && fieldCount > 0)
        ok = std::fwrite(fields, DescriptorSize, fieldCount, file) == std::size_t(fieldCount);
    ok = ok && std::fputc(FieldTerminator, file) != EOF;
    if (ok && count > 0)
        ok = std::fwrite(records, recordLength(), count, file) == std::size_t(count);
    ok = ok && std::fputc(EndOfFile, file) != EOF;
    // Closing comes first in the condition so that it happens after a failed write too. Its result
    // counts because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

// Raises the header's count alone; the record buffer doesn't grow.
bool DbfFile::addRecord()
{
    writeUnsigned(header + RecordCountBytes, 4, readUnsigned(header + RecordCountBytes, 4) + 1);
    return true;
}

// The size applies to all three buffers, and a null buffer is skipped. Month and day get two
// digits, as in "03".
void DbfFile::currentDateParts(char *year, char *month, char *day, int size)
{
    if (size <= 0)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    const struct
    {
        char *buffer;
        const char *format;
        int value;
    } parts[] = { { year, "%d", local.tm_year + 1900 },
                  { month, "%02d", local.tm_mon + 1 },
                  { day, "%02d", local.tm_mday } };
    for (const auto &part : parts) {
        if (!part.buffer)
            continue;
        std::memset(part.buffer, 0, size);
        std::snprintf(part.buffer, size, part.format, part.value);
    }
}

// Converts Cyrillic text from code page 866 to 1251 in place: 0x80 becomes 0xC0. Other bytes, NULs
// and ASCII among them, stay. It must run once per buffer: 0xA0 becomes 0xE0, which a second pass
// would turn into 0xF0.
unsigned char *DbfFile::oemToAnsi(unsigned char *buffer, int length)
{
    for (int i = 0; buffer && i < length; ++i) {
        unsigned char &c = buffer[i];
        if (c >= 0x80 && c <= 0xAF)
            c += 0x40;
        else if (c >= 0xE0 && c <= 0xEF)
            c += 0x10;
        else if (c == 0xF0)
            c = 0xA8;
        else if (c == 0xF1)
            c = 0xB8;
        else if (c == 0xFC)
            c = 0xB9;
    }
    return buffer;
}
