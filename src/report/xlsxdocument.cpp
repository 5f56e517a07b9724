#include "xlsxdocument.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <clocale>
#include <limits>
#include <locale.h>
#include <vector>

static_assert(XlsxDocument::maxRowBreaks == LXW_BREAKS_MAX, "the library's limit of breaks");

namespace {

// Excel's column geometry: a width counts digits of 7 pixels, plus 5 pixels of padding.
const double maxDigitPixels = 7;
const double paddingPixels = 5;

// The library's colour value: its 0 means "unset", black has a code of its own.
lxw_color_t libraryColour(QRgb colour)
{
    const lxw_color_t rgb = colour & 0xffffff;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// Formats numbers with a point while it lives: the library writes them through the C library,
// which follows LC_NUMERIC of the locale Qt takes from the environment.
class CNumericLocale
{
public:
    CNumericLocale()
        : m_locale(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~CNumericLocale()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }

    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

} // namespace

void XlsxFormat::setPatternBackgroundColor(QRgb colour)
{
    m_hasBackground = true;
    m_background = colour;
}

void XlsxFormat::setFont(const QString &family, int pointSize, bool bold, bool italic,
                         bool underline)
{
    m_hasFont = true;
    m_family = family;
    m_pointSize = pointSize;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
}

void XlsxFormat::setBorder(Side side, int style, QRgb colour)
{
    m_borderStyles[side] = style;
    m_borderColours[side] = colour;
}

QByteArray XlsxFormat::key() const
{
    QByteArray key;
    QDataStream stream(&key, QIODevice::WriteOnly);
    stream << m_hasBackground << m_background << int(m_horizontal) << int(m_vertical) << m_wrap
           << m_rotation << m_hasFont << m_family << m_pointSize << m_bold << m_italic
           << m_underline;
    for (int side = 0; side < 4; ++side)
        stream << m_borderStyles[side] << m_borderColours[side];
    return key;
}

struct XlsxDocument::Workbook
{
    // The library writes a sheet's rows as they are left, and its numbers through the C library.
    const CNumericLocale numbers;
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    // A sheet of a large house shows a few dozen looks in hundreds of thousands of cells.
    QHash<QByteArray, lxw_format *> formats;

    lxw_format *format(const XlsxFormat &look);
    lxw_format *newFormat(const XlsxFormat &look);
};

lxw_format *XlsxDocument::Workbook::format(const XlsxFormat &look)
{
    const QByteArray key = look.key();
    lxw_format *&format = formats[key];
    if (!format)
        format = newFormat(look);
    return format;
}

lxw_format *XlsxDocument::Workbook::newFormat(const XlsxFormat &look)
{
    lxw_format *format = workbook_add_format(book);
    if (!format)
        return nullptr;
    if (look.m_hasBackground)
        format_set_bg_color(format, libraryColour(look.m_background));
    static const uint8_t horizontal[] = { 0, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT };
    static const uint8_t vertical[]
        = { 0, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_VERTICAL_BOTTOM };
    if (look.m_horizontal != XlsxFormat::HorizontalDefault)
        format_set_align(format, horizontal[look.m_horizontal]);
    if (look.m_vertical != XlsxFormat::VerticalDefault)
        format_set_align(format, vertical[look.m_vertical]);
    if (look.m_wrap)
        format_set_text_wrap(format);
    if (look.m_rotation != 0)
        format_set_rotation(format, int16_t(look.m_rotation));
    if (look.m_hasFont) {
        if (!look.m_family.isEmpty())
            format_set_font_name(format, look.m_family.toUtf8().constData());
        if (look.m_pointSize > 0)
            format_set_font_size(format, look.m_pointSize);
        if (look.m_bold)
            format_set_bold(format);
        if (look.m_italic)
            format_set_italic(format);
        if (look.m_underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
    }
    using SideSetter = void (*)(lxw_format *, uint8_t);
    using ColourSetter = void (*)(lxw_format *, lxw_color_t);
    static const SideSetter styles[]
        = { format_set_left, format_set_top, format_set_right, format_set_bottom };
    static const ColourSetter colours[] = { format_set_left_color, format_set_top_color,
                                            format_set_right_color, format_set_bottom_color };
    for (int side = 0; side < 4; ++side) {
        if (look.m_borderStyles[side] == 0)
            continue;
        styles[side](format, uint8_t(look.m_borderStyles[side]));
        colours[side](format, libraryColour(look.m_borderColours[side]));
    }
    return format;
}

XlsxDocument::XlsxDocument(const QString &fileName)
    : m_workbook(new Workbook)
    , m_temporaryFolder(
          QFile::encodeName(QDir::toNativeSeparators(QFileInfo(fileName).absolutePath())))
{
    // Each sheet's rows wait in a file of the library's until the workbook is closed: beside the
    // workbook, where there is room for it, rather than in a temporary folder that may be held
    // in memory.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_temporaryFolder.data();
    m_workbook->book = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
    // A column's width counts digits of the workbook's default font. The library's default,
    // Calibri, is replaced by a wider font where it is missing, and LibreOffice then widens every
    // column by a quarter; Arial, or its metric twin, is everywhere, with Excel's 7-pixel digit.
    if (m_workbook->book && !STAILQ_EMPTY(m_workbook->book->formats)) {
        lxw_format *normal = STAILQ_FIRST(m_workbook->book->formats);
        format_set_font_name(normal, "Arial");
        format_set_font_size(normal, 10);
    }
}

XlsxDocument::~XlsxDocument()
{
    if (m_workbook->book)
        lxw_workbook_free(m_workbook->book);
}

void XlsxDocument::addSheet(const QString &name)
{
    closeMerges(std::numeric_limits<int>::max());
    m_rowTexts.clear();
    m_row = 0;
    m_workbook->sheet = nullptr;
    if (!m_workbook->book)
        return;
    // Spreadsheet programs take sheet names in any letter case as one; the library only knows
    // the Latin letters' cases.
    const bool repeated
        = std::any_of(m_sheetNames.cbegin(), m_sheetNames.cend(), [&name](const QString &earlier) {
              return earlier.compare(name, Qt::CaseInsensitive) == 0;
          });
    if (!name.isEmpty() && !repeated)
        m_workbook->sheet = workbook_add_worksheet(m_workbook->book, name.toUtf8().constData());
    if (!m_workbook->sheet)
        m_workbook->sheet = workbook_add_worksheet(m_workbook->book, nullptr);
    if (m_workbook->sheet) {
        m_sheetName = QString::fromUtf8(m_workbook->sheet->name);
        m_sheetNames.append(m_sheetName);
    }
}

void XlsxDocument::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (!m_workbook->sheet || firstColumn < 1 || lastColumn < firstColumn)
        return;
    // The library adds Excel's padding of 5 pixels (on a digit of 7) to the width it is given,
    // so it is given the width without it: the file then holds the report's own width.
    const double pixels = qRound(qBound(0.0, width, 255.0) * maxDigitPixels);
    const double unpadded = pixels >= maxDigitPixels + paddingPixels
        ? (pixels - paddingPixels) / maxDigitPixels
        : pixels / (maxDigitPixels + paddingPixels);
    worksheet_set_column(m_workbook->sheet, lxw_col_t(firstColumn - 1), lxw_col_t(lastColumn - 1),
                         unpadded, nullptr);
}

void XlsxDocument::setRowHeight(int firstRow, int lastRow, double height)
{
    if (!m_workbook->sheet || firstRow < 1)
        return;
    // Spreadsheets hold a row at 409 points at most.
    const double points = qBound(0.0, height, maxRowHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        enterRow(row);
        worksheet_set_row(m_workbook->sheet, lxw_row_t(row - 1), points, nullptr);
    }
}

void XlsxDocument::write(int row, int column, const QString &text, const XlsxFormat &format)
{
    if (!m_workbook->sheet || row < 1 || column < 1)
        return;
    enterRow(row);
    if (row == m_row)
        m_rowTexts.insert(column, text);
    noteLoss(worksheet_write_string(m_workbook->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                    text.toUtf8().constData(), m_workbook->format(format)),
             row, column);
}

void XlsxDocument::noteLoss(int result, int row, int column)
{
    if (result == LXW_NO_ERROR)
        return;
    const QString cell = QStringLiteral("Лист \"%1\", строка %2, столбец %3: ")
                             .arg(m_sheetName)
                             .arg(row)
                             .arg(column);
    if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        m_losses.append(cell + QStringLiteral("текст длиннее 32767 знаков не вошёл в файл."));
    else if (result == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        m_losses.append(cell
                        + QStringLiteral("ячейка за пределами листа (1048576 строк, 16384 "
                                         "столбца) не вошла в файл."));
    else
        m_losses.append(cell
                        + QStringLiteral("ячейка не вошла в файл (%1).")
                              .arg(QString::fromUtf8(lxw_strerror(lxw_error(result)))));
}

void XlsxDocument::setPageSetup(const XlsxPageSetup &setup)
{
    lxw_worksheet *sheet = m_workbook->sheet;
    if (!sheet)
        return;
    if (setup.landscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    worksheet_set_paper(sheet, uint8_t(qBound(0, setup.paperSize, 255)));
    worksheet_set_margins(sheet, setup.left, setup.right, setup.top, setup.bottom);
    // Texts the format cannot hold (over 255 characters) are left out by the library.
    const auto headerOptions = [](double margin) {
        lxw_header_footer_options options {};
        options.margin = margin > 0 ? margin : 0.3;
        return options;
    };
    if (!setup.header.isEmpty()) {
        lxw_header_footer_options options = headerOptions(setup.headerMargin);
        worksheet_set_header_opt(sheet, setup.header.toUtf8().constData(), &options);
    }
    if (!setup.footer.isEmpty()) {
        lxw_header_footer_options options = headerOptions(setup.footerMargin);
        worksheet_set_footer_opt(sheet, setup.footer.toUtf8().constData(), &options);
    }
    worksheet_set_start_page(sheet, uint16_t(qBound(1, setup.firstPageNumber, 65535)));
    if (setup.fitWidth > 0)
        worksheet_fit_to_pages(sheet, uint16_t(qMin(setup.fitWidth, 32767)),
                               uint16_t(qBound(0, setup.fitHeight, 32767)));
    std::vector<lxw_row_t> breaks;
    for (const int row : setup.rowBreaks) {
        if (row > 0 && breaks.size() < size_t(maxRowBreaks))
            breaks.push_back(lxw_row_t(row));
    }
    if (!breaks.empty()) {
        breaks.push_back(0); // the end of the list
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
}

void XlsxDocument::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn,
                              const XlsxFormat &format)
{
    if (!m_workbook->sheet || firstRow < 1 || firstColumn < 1 || lastRow < firstRow
        || lastColumn < firstColumn)
        return;
    enterRow(firstRow);
    const Merge merge { firstRow,
                        firstColumn,
                        lastRow,
                        lastColumn,
                        m_workbook->format(format),
                        firstRow == m_row ? m_rowTexts.value(firstColumn) : QString() };
    m_merges.push_back(merge);
    // The library borders the area's last row when it is given the area; the rows above carry
    // the borders at the area's edges, its top row across, the rows between at both sides.
    if (lastRow > firstRow) {
        for (int column = firstColumn + 1; column <= lastColumn; ++column)
            worksheet_write_blank(m_workbook->sheet, lxw_row_t(firstRow - 1), lxw_col_t(column - 1),
                                  merge.format);
    }
}

void XlsxDocument::enterRow(int row)
{
    if (row <= m_row)
        return;
    // Row by row only while areas are open: the rows between carry their side borders.
    for (int r = m_merges.empty() ? row : m_row + 1; r <= row; ++r) {
        closeMerges(r);
        for (const Merge &merge : m_merges) {
            if (r <= merge.firstRow || r >= merge.lastRow)
                continue;
            for (const int column : { merge.firstColumn, merge.lastColumn })
                worksheet_write_blank(m_workbook->sheet, lxw_row_t(r - 1), lxw_col_t(column - 1),
                                      merge.format);
        }
    }
    m_row = row;
    m_rowTexts.clear();
}

void XlsxDocument::closeMerges(int row)
{
    if (!m_workbook->sheet) {
        m_merges.clear();
        return;
    }
    // The library takes an area while its last row is being written: it writes the text into
    // the top left cell when that is still there to write, and borders the last row.
    std::stable_sort(m_merges.begin(), m_merges.end(),
                     [](const Merge &a, const Merge &b) { return a.lastRow < b.lastRow; });
    auto open = m_merges.begin();
    for (; open != m_merges.end() && open->lastRow < row; ++open) {
        noteLoss(worksheet_merge_range(m_workbook->sheet, lxw_row_t(open->firstRow - 1),
                                       lxw_col_t(open->firstColumn - 1),
                                       lxw_row_t(open->lastRow - 1),
                                       lxw_col_t(open->lastColumn - 1),
                                       open->text.toUtf8().constData(), open->format),
                 open->firstRow, open->firstColumn);
    }
    m_merges.erase(m_merges.begin(), open);
}

bool XlsxDocument::save()
{
    if (!m_workbook->book)
        return false;
    closeMerges(std::numeric_limits<int>::max());
    lxw_workbook *book = m_workbook->book;
    m_workbook->book = nullptr; // closing frees it, whatever the result
    m_workbook->sheet = nullptr;
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        m_losses.append(
            QStringLiteral("Файл не записан: %1.").arg(QString::fromUtf8(lxw_strerror(result))));
    return m_losses.isEmpty();
}
