/*
 * Looks up the Windows-1251 codec on the first call and reuses it afterwards.
 */
#include "legacycodec.h"

#include <QTextCodec>

QTextCodec *legacy8BitCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec;
}
