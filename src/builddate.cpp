/*
 * Turns the number VT_BUILD_DATE into a QDate through its eight-digit text.
 */
#include "builddate.h"

#include <QDate>
#include <QString>

QDate programBuildDate()
{
    return QDate::fromString(QString::number(VT_BUILD_DATE), QStringLiteral("yyyyMMdd"));
}
