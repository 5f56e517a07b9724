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
    zip *m_archive = nullptr;
};

#endif // ZIPARCHIVE_H
