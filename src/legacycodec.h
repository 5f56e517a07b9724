#ifndef LEGACYCODEC_H
#define LEGACYCODEC_H

class QTextCodec;

// The 8-bit code page of the file formats written for Windows sites (report files, KLADR texts).
QTextCodec *legacy8BitCodec();

#endif // LEGACYCODEC_H
