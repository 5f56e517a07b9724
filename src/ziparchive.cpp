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
    while ((count = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
        if (bytes.size() + count > maxBytes)
            return QByteArray();
        bytes.append(buffer, int(count));
    }
    *found = count == 0;
    return *found ? bytes : QByteArray();
}
