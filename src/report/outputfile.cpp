#include "outputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryFile>

QString temporaryFileBeside(const QString &target, QString *reason)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.dir().filePath(info.fileName() + QStringLiteral(".XXXXXX.part")));
    file.setAutoRemove(false);
    if (!file.open()) {
        *reason = file.errorString();
        return QString();
    }
    return file.fileName();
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
