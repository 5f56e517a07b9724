/*
 * Reads zip entries through libzip, either whole with a size limit or chunk by chunk. Failures are
 * kept as null handles: an archive that did not open makes entry() report not found and leaves a
 * ZipEntryStream closed, whose read() then returns -1.
 */
#include "ziparchive.h"

#include <QFile>

#include <zip.h>

namespace {

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

} // namespace

ZipArchive::ZipArchive(const QString &path)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
}

ZipArchive::~ZipArchive()
{
    // Closes the archive without writing anything back.
    if (m_archive)
        zip_discard(m_archive);
}

QByteArray ZipArchive::entry(const QString &name, qint64 maxBytes, bool *found) const
{
    *found = false;
    if (!m_archive)
        return QByteArray();
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen(m_archive, name.toUtf8().constData(), 0));
    if (!file)
        return QByteArray();
    QByteArray bytes;
    char buffer[16384];
    zip_int64_t count;
    // Ends with 0 at the end of the entry and with -1 on a read error, which the check after the
    // loop tells apart.
    while ((count = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
        // Checked before appending, so the result never outgrows the limit. With maxBytes 20000, a
        // first chunk of 16384 fits, and a second of 5000 would make 21384 and is refused.
        if (bytes.size() + count > maxBytes)
            return QByteArray();
        bytes.append(buffer, int(count));
    }
    *found = count == 0;
    return *found ? bytes : QByteArray();
}

ZipEntryStream::ZipEntryStream(const ZipArchive &archive, const QString &name)
{
    if (!archive.m_archive)
        return;
    const QByteArray entryName = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size counts only where libzip marks it as known; otherwise the claim stays 0.
    if (zip_stat(archive.m_archive, entryName.constData(), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_SIZE))
        m_claimedSize = qint64(stat.size);
    m_file = zip_fopen(archive.m_archive, entryName.constData(), 0);
}

ZipEntryStream::~ZipEntryStream()
{
    if (m_file)
        zip_fclose(m_file);
}

qint64 ZipEntryStream::read(char *data, qint64 size)
{
    if (!m_file)
        return -1;
    const zip_int64_t count = zip_fread(m_file, data, zip_uint64_t(size));
    return count < 0 ? -1 : qint64(count);
}
