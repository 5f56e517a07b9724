/*
 * Splits page header and footer texts into runs, and translates between Excel's codes and
 * SpreadsheetML names. The parser makes a single pass over the text, collecting runs for three
 * sections. The translation searches whichever list it is given, so the caller must pick the one
 * that fits the attribute.
 */
#include "reportdom.h"

#include "xmlreport.h"

namespace reportdom {

// The result has three entries, left, centre and right, and unused ones stay empty. "&LPage
// &P&R&10x" gives the text "Page " and the field P on the left, nothing in the centre and "x" on
// the right.
QList<QList<HeaderFooterRun>> headerFooterSections(const QString &data)
{
    QList<QList<HeaderFooterRun>> sections { {}, {}, {} };
    int section = 1;
    const auto addText = [&](const QString &text) {
        QList<HeaderFooterRun> &runs = sections[section];
        // Text grows the last run until a field ends it. Style codes add no run, so "a&Bb" is the
        // single text "ab".
        if (!runs.isEmpty() && runs.last().field.isNull())
            runs.last().text += text;
        else
            runs.append({ QChar(), text });
    };
    for (int i = 0; i < data.size(); ++i) {
        const QChar c = data.at(i);
        // An ampersand at the very end has no code after it and is kept as text.
        if (c != QLatin1Char('&') || i + 1 == data.size()) {
            addText(c);
            continue;
        }
        const QChar code = data.at(++i).toUpper();
        if (code == QLatin1Char('L') || code == QLatin1Char('C') || code == QLatin1Char('R')) {
            section = QStringLiteral("LCR").indexOf(code);
        } else if (QStringLiteral("PNADTF").contains(code)) {
            sections[section].append({ code, QString() });
        } else if (code == QLatin1Char('&')) {
            addText(code);
        } else if (code == QLatin1Char('"')) {
            // A font name runs to the next quote.
            const int end = data.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the rest of the text is taken as the font name and dropped.
            i = end < 0 ? data.size() : end;
        } else {
            // A font size is the number after the ampersand; other codes are styles.
            while (code.isDigit() && i + 1 < data.size() && data.at(i + 1).isDigit())
                ++i;
        }
    }
    return sections;
}

const CodeNames &horizontalNames()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. ExcelCenter is also in the vertical list, so a code has a meaning only together with
    // its list.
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

// The comparison is exact, case included: "left" does not match "Left" and gives the fallback.
int codeOfName(const CodeNames &names, const QString &name, int fallback)
{
    for (const auto &entry : names) {
        if (entry.second == name)
            return entry.first;
    }
    return fallback;
}

} // namespace reportdom
