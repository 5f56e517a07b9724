// Turns a table of text into an Excel workbook (.xlsx) of one sheet.
//
// Every line of the source is a row, its cells separated by ";" (a cell cannot hold one).
// Lines starting with "#" are comments and blank lines are skipped. The first row is the
// header and is written in bold. A cell that reads as a plain decimal number ("45", "60.75")
// is stored as a number, as a spreadsheet program keeps it; an empty cell is left out.
//
// Usage: vt_xlsxgen source.csv output.xlsx

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace {

QList<QStringList> parseRows(const QString &source)
{
    QList<QStringList> rows;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        QStringList cells = text.split(QLatin1Char(';'));
        for (QString &cell : cells)
            cell = cell.trimmed();
        rows.append(cells);
    }
    return rows;
}

bool writeWorkbook(const QString &path, const QList<QStringList> &rows)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    QList<int> widths;
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList &cells = rows.at(row);
        for (int column = 0; column < cells.size(); ++column) {
            const QString &text = cells.at(column);
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths.at(column), int(text.size()));
            lxw_format *format = row == 0 ? bold : nullptr;
            if (number.match(text).hasMatch())
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), text.toDouble(),
                                       format);
            else if (!text.isEmpty())
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                       text.toUtf8().constData(), format);
        }
    }
    for (int column = 0; column < widths.size(); ++column)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                             std::min(widths.at(column) + 2, 60), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vt_xlsxgen source.csv output.xlsx\n");
        return 2;
    }
    QFile source(QFile::decodeName(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vt_xlsxgen: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!writeWorkbook(QFile::decodeName(argv[2]),
                       parseRows(QString::fromUtf8(source.readAll())))) {
        std::fprintf(stderr, "vt_xlsxgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
