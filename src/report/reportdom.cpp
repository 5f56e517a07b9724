#include "reportdom.h"

#include "xmlreport.h"

namespace reportdom {

const CodeNames &horizontalNames()
{
    static const CodeNames names = { { ExcelLeft, QStringLiteral("Left") },
                                     { ExcelCenter, QStringLiteral("Center") },
                                     { ExcelRight, QStringLiteral("Right") } };
    return names;
}

const CodeNames &verticalNames()
{
    static const CodeNames names = { { ExcelTop, QStringLiteral("Top") },
                                     { ExcelCenter, QStringLiteral("Center") },
                                     { ExcelBottom, QStringLiteral("Bottom") } };
    return names;
}

const CodeNames &lineStyleNames()
{
    static const CodeNames names = { { LineContinuous, QStringLiteral("Continuous") },
                                     { LineDash, QStringLiteral("Dash") },
                                     { LineDashDot, QStringLiteral("DashDot") },
                                     { LineDashDotDot, QStringLiteral("DashDotDot") },
                                     { LineDot, QStringLiteral("Dot") },
                                     { LineDouble, QStringLiteral("Double") },
                                     { LineSlantDashDot, QStringLiteral("SlantDashDot") } };
    return names;
}

const CodeNames &borderPositionNames()
{
    static const CodeNames names = { { BorderLeft, QStringLiteral("Left") },
                                     { BorderTop, QStringLiteral("Top") },
                                     { BorderRight, QStringLiteral("Right") },
                                     { BorderBottom, QStringLiteral("Bottom") } };
    return names;
}

QString nameOfCode(const CodeNames &names, int code)
{
    for (const auto &entry : names) {
        if (entry.first == code)
            return entry.second;
    }
    return QString();
}

int codeOfName(const CodeNames &names, const QString &name, int fallback)
{
    for (const auto &entry : names) {
        if (entry.second == name)
            return entry.first;
    }
    return fallback;
}

} // namespace reportdom
