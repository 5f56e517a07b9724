/*
 * Turns a failure code into text and shows it in a modal error box. The box's text is built from
 * the operation, the member and the code, whose name comes from a fixed table; nothing is kept
 * between calls.
 */
#include "xlapplication.h"

#include <QMessageBox>

namespace {

struct CodeName
{
    // Held as the signed 32-bit value: 0x80020009 is stored as -2147352567, so the same bits
    // passed as a positive long would find no entry.
    long code;
    const char *name;
};

const CodeName codeNames[] = {
    { -2147024882L, "E_OUTOFMEMORY" },           { -2147467262L, "E_NOINTERFACE" },
    { -2147352575L, "DISP_E_UNKNOWNINTERFACE" }, { -2147352573L, "DISP_E_MEMBERNOTFOUND" },
    { -2147352572L, "DISP_E_PARAMNOTFOUND" },    { -2147352571L, "DISP_E_TYPEMISMATCH" },
    { -2147352570L, "DISP_E_UNKNOWNNAME" },      { -2147352569L, "DISP_E_NONAMEDARGS" },
    { -2147352568L, "DISP_E_BADVARTYPE" },       { -2147352567L, "DISP_E_EXCEPTION" },
    { -2147352566L, "DISP_E_OVERFLOW" },         { -2147352564L, "DISP_E_UNKNOWNLCID" },
    { -2147352562L, "DISP_E_BADPARAMCOUNT" },    { -2147352561L, "DISP_E_PARAMNOTOPTIONAL" },
    { -2147221232L, "CLASS_E_NOAGGREGATION" },   { -2147221167L, "REGDB_E_WRITEREGDB" },
    { -2147221164L, "REGDB_E_CLASSNOTREG" },     { -2147221005L, "CO_E_CLASSSTRING" },
    { -1073741819L, "STATUS_ACCESS_VIOLATION" },
};

} // namespace

QString errorCodeName(long code)
{
    for (const CodeName &entry : codeNames) {
        if (entry.code == code)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("UNKNOWN ERROR");
}

QString dispErrorText(const QString &operation, const QString &member, long code,
                      const QString &extra)
{
    if (code == 0)
        return member;
    // One arg() call with all five strings fills the places in a single pass, so a "%1" inside
    // member or extra stays as it is.
    return QStringLiteral("%1(%2) failed with error %3 - %4 - (%5)")
        .arg(operation, member, QString::number(code), errorCodeName(code), extra);
}

void dispErrorMessage(const QString &function, const QString &operation, const QString &member,
                      long code, const QString &extra)
{
    // Titled as the program's other error boxes; the function that failed names the box.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"),
                    dispErrorText(operation, member, code, extra), QMessageBox::Ok);
    // The object name is not displayed; the user sees only the title and the text.
    box.setObjectName(function);
    box.exec();
}
