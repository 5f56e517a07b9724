#ifndef DBFFILE_H
#define DBFFILE_H

#include <cstdint>
#include <cstdio>

// A dBase III table: a 32-byte header, one 32-byte descriptor per field, the byte 0x0D and
// fixed-length records, each a deletion flag and the fields' bytes. In memory a record becomes a
// field row: each field's bytes followed by one NUL, the deletion flag left out.
//
// Nothing read from a file is trusted: lengths and counts that do not fit the file's size make
// a read fail before anything is allocated from them, and records and fields are only ever
// addressed inside the buffers that hold them.
class DbfFile
{
public:
    DbfFile();
    ~DbfFile();

    DbfFile(const DbfFile &) = delete;
    DbfFile &operator=(const DbfFile &) = delete;

    // The whole file into memory; false leaves the object empty.
    bool readFile(const char *path);
    int recordCount() const;
    int recordLength() const;
    // Record number record as a field row of exactly rowSize bytes; false for another size or a
    // record that is not held, with the row zeroed.
    bool recordToFields(int record, unsigned char *row, int rowSize) const;
    void clear();

    // Reading a large file a block of records at a time. After a failed openRead the file stays
    // open for closeRead.
    bool openRead(const char *path, int bufferRecords);
    bool readNext(unsigned char *row, int rowSize);
    // The next count records into the buffer, then converted as records 0 to count - 1.
    bool readBlock(int count);
    void closeRead();

    int fieldCountHeld() const { return fieldCount; }
    int fieldLength(int index) const;
    int fieldDecimals(int index) const;
    bool fieldType(int index, char *type) const;
    // The name needs a buffer of more than 11 bytes; a smaller one stays empty.
    bool fieldName(int index, char *name, int nameSize) const;

    // Writing: createFields, setField for each field, createHeader, putRecord for each record,
    // writeFile.
    bool createFields(int count);
    bool setField(int index, const char *name, char type, int length, int decimals);
    bool createHeader(int count);
    bool putRecord(int record, const unsigned char *row, int rowSize);
    bool writeFile(const char *path) const;
    // Counts one more record in the header without enlarging the records to write.
    bool addRecord();

    static void currentDateParts(char *year, char *month, char *day, int size);
    // Code page 866 to code page 1251, in place.
    static unsigned char *oemToAnsi(unsigned char *buffer, int length);

private:
    enum { HeaderSize = 32, DescriptorSize = 32 };

    bool readStructure(std::FILE *file);
    bool allocateRecords(std::int64_t count);
    int rowSize() const;
    const unsigned char *descriptor(int index) const;
    static std::int64_t remainingBytes(std::FILE *file);

    int fieldCount = 0;
    unsigned char header[HeaderSize];
    unsigned char *fields = nullptr;
    unsigned char *records = nullptr;
    std::FILE *stream = nullptr;
    int heldRecords = 0; // how many records the buffer holds
};

#endif // DBFFILE_H
