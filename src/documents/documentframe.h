#ifndef DOCUMENTFRAME_H
#define DOCUMENTFRAME_H

#include "xmlreport.h"

#include <QString>
#include <QVariantList>

#include <initializer_list>

class QStandardItemModel;

// What every meeting document builder shares: the template, the loaders' models, the filling of
// blocks and the report file.

// Loads the document's template from "Templates" (a site's "Templates/Local" first); gives false
// after a message naming the file, missing or not readable as a template, when it cannot be
// loaded.
bool loadDocumentTemplate(XmlReport &report, const QString &fileName);

// A record key as it may stand in a statement: the key when it is a whole number, else nothing,
// which leaves the statement invalid as an empty key does.
QString statementKey(const QString &key);

// Fills a model from a statement on the main database, one row per result row with `columns`
// display texts; the values bind to the statement's "?" in order. A failed statement shows its
// error in a box "Ошибка" and leaves the rows read so far.
void loadListModel(QStandardItemModel *model, int columns, const QString &statement,
                   const QVariantList &values = QVariantList());
// The head data of a document: one row as soon as the statement executed, filled from the first
// result row when there is one.
void loadOneRowModel(QStandardItemModel *model, int columns, const QString &statement,
                     const QVariantList &values = QVariantList());

// The display text of a model cell; empty outside the model.
QString modelText(const QStandardItemModel *model, int row, int column);

// How the documents set a marker: a short value, or one whose row grows to fit it.
constexpr int plainValue = ValuePlain;
constexpr int fittedValue = ValuePlain | ValueFitHeight;

struct MarkerValue
{
    QString marker;
    QString value;
    int flags;
};

// Prints one copy of a template block and sets its markers in order; false, and nothing printed,
// when the template has no such block.
bool printDocumentBlock(XmlReport &report, const QString &block,
                        std::initializer_list<MarkerValue> values = {});

// A page check in flowing text, after the rows printed since the last check: they move to the
// next page whole when they fit on one, else they flow over as many pages as they need. Every
// break ends a page after a row the pages before did not end at. The number of breaks made; the
// cursor is left on the last row.
int breakFlowingPage(XmlReport &report);

// Every sheet of the workbook gets a page footer numbering its pages, "Лист 1", "Лист 2" and so
// on from its first page, on paper, in the preview and in the PDF alike.
void numberSheetPages(XmlReport &report);

// "dd.MM.yyyy" → "yyyyMMdd", the date part of a report file name.
QString fileDatePart(const QString &date);

// "<working folder>/Reports/<kind>_<datePart>.xml"; the folder is made when missing.
QString reportFileName(const QString &kind, const QString &datePart);

// Brings the print area up to the printed rows and writes the report file; the path, or an empty
// text after the message naming the file and the reason when it could not be written.
QString saveDocument(XmlReport &report, const QString &path);

#endif // DOCUMENTFRAME_H
