#ifndef ZIPARCHIVE_H
#define ZIPARCHIVE_H

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;

// A zip archive opened for reading (the Office Open XML containers); closed with the object.
class ZipArchive
{
public:
    explicit ZipArchive(const QString &path);
    ~ZipArchive();

    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    // The uncompressed entry, read up to maxBytes whatever the archive claims; false in *found
    // when the entry is missing, damaged or longer than that.
    QByteArray entry(const QString &name, qint64 maxBytes, bool *found) const;

private:
    friend class ZipEntryStream;

    zip *m_archive = nullptr;
};

struct zip_file;

// One entry of an archive read from the start a chunk at a time; closed with the object, which
// must not outlive its archive.
class ZipEntryStream
{
public:
    ZipEntryStream(const ZipArchive &archive, const QString &name);
    ~ZipEntryStream();

    ZipEntryStream(const ZipEntryStream &) = delete;
    ZipEntryStream &operator=(const ZipEntryStream &) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Up to size bytes into data; 0 at the end of the entry, -1 when it is damaged.
    qint64 read(char *data, qint64 size);
    // The uncompressed size the archive claims for the entry, 0 when unknown.
    qint64 claimedSize() const { return m_claimedSize; }

private:
    zip_file *m_file = nullptr;
    qint64 m_claimedSize = 0;
};

#endif // ZIPARCHIVE_H
