#ifndef DOCUMENTFRAME_H
#define DOCUMENTFRAME_H

#include "QGUIExtender.h"
#include "xmlreport.h"

#include <QString>
#include <QVariantList>

#include <functional>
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
// display texts; the values bind to the statement's "?" in order. A failed statement is said in
// a box "Ошибка" (a lost server connection in words, opened again) and gives false.
bool loadListModel(QStandardItemModel *model, int columns, const QString &statement,
                   const QVariantList &values = QVariantList());
// The head data of a document: one row as soon as the statement executed, filled from the first
// result row when there is one.
bool loadOneRowModel(QStandardItemModel *model, int columns, const QString &statement,
                     const QVariantList &values = QVariantList());

// Those the meeting's papers address (meetingAddressees), one row each in the order of their
// ballots: name, premises, votes as the protocol prints them, the ownership document with its
// date, the number of the ballot, which the print keeps for the meeting, and the owner's kind
// (OwnerKind).
enum AddresseeColumn { AddresseeBallot = 4, AddresseeOwnerKind, AddresseeColumns };
void loadAddresseesModel(QStandardItemModel *model, const QString &meetingKey);

// The display text of a model cell; empty outside the model.
QString modelText(const QStandardItemModel *model, int row, int column);

// How the documents set a marker: every value's row grows to fit it, short ones too, as a
// template's row holds only what its own texts need.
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

// A row of headings: it has text, and all of it bold; a null row is none.
bool isHeadingRow(const XmlReport &report, const QDomElement &row);

// A page check in flowing text, after the rows printed since the last check: they move to the
// next page whole when they fit on one, else they flow over as many pages as they need. Every
// break ends a page after a row the pages before did not end at; headings (rows all of whose
// text is bold) right above a break go over with the row they head. The number of breaks made;
// the cursor is left on the last row.
int breakFlowingPage(XmlReport &report);

// The row after which the sheet's last page break so far stands; null without one.
QDomElement lastPageEnd(XmlReport &report);

// A page check in flowing text whose new pages open with a head: after a break, printHead is
// called with the cursor on the row that ends the page before, and the new page is measured
// again with what it printed. The number of breaks made; the cursor is left on the last row.
int breakPageWithHead(XmlReport &report, const std::function<void(const QDomElement &)> &printHead);

// The page check after one copy of a list's detail block, printed after the row before: when
// the copy went over to a new page by itself, the block heads, the list's column heads, opens
// that page; headings the copy follows directly go over with it instead.
int breakListPage(XmlReport &report, const QDomElement &before, const QString &heads);

// One copy of a list's detail block with its values, then its page check under heads
// (breakListPage), whose breaks are added to pages; false, and nothing printed, when the template
// has no such block.
bool printListRow(XmlReport &report, const QString &detail, const QString &heads,
                  std::initializer_list<MarkerValue> values, int *pages = nullptr);

// Every sheet of the workbook gets a page footer numbering its pages, "Лист 1", "Лист 2" and so
// on from its first page, on paper, in the preview and in the PDF alike. A sheet named in
// continuing goes on from the last number of the sheet before it, as a further part of one
// document.
void numberSheetPages(XmlReport &report, const QStringList &continuing = QStringList());

// "dd.MM.yyyy" → "yyyyMMdd", the date part of a report file name.
QString fileDatePart(const QString &date);

// "<working folder>/Reports/<kind>_<datePart>.xml"; the folder is made when missing.
QString reportFileName(const QString &kind, const QString &datePart);

// Brings the print area up to the printed rows and writes the report file; the path, or an empty
// text after the message naming the file and the reason when it could not be written. Nothing
// is written when a statement failed since reads began, nor when the fill stopped short of a
// sheet's last row (said in words naming the template): a document is whole or not made.
QString saveDocument(XmlReport &report, const QString &path, const SqlFailureWatch &reads);
// The same for a paper of one meeting: nor when another copy deleted the meeting meanwhile, which
// is said in words. The meeting still stored after every read was whole at each of them.
QString saveMeetingDocument(XmlReport &report, const QString &path, const SqlFailureWatch &reads,
                            const QString &meetingKey);

#endif // DOCUMENTFRAME_H
