#include "outputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>

QString temporaryFileBeside(const QString &target, QString *reason)
{
    const QFileInfo info(target);
    // A plain new file gets the permissions of any new file of the user (the umask), where a
    // temporary file would be the user's alone: other operators open the outputs in a shared
    // folder.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QFile file(info.dir().filePath(
            QStringLiteral("%1.%2.part")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        *reason = file.errorString();
        if (!file.exists())
            return QString();
    }
    return QString();
}

bool replaceWithFile(const QString &temporary, const QString &target, QString *reason)
{
    QFile older(target);
    if (older.exists() && !older.remove()) {
        *reason = older.errorString();
        QFile::remove(temporary);
        return false;
    }
    QFile written(temporary);
    if (!written.rename(target)) {
        *reason = written.errorString();
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void showWriteFailure(const QString &fileName, const QString &reason)
{
    QMessageBox::critical(
        nullptr, QCoreApplication::translate("OutputFile", "Ошибка"),
        QCoreApplication::translate("OutputFile", "Не удалось записать файл %1: %2")
            .arg(QDir::toNativeSeparators(fileName), reason));
}
