#ifndef RIGHTENDWORDS_H
#define RIGHTENDWORDS_H

#include <QString>

// What the words of one cell of an extract settle about the end of the right its row lists, read
// by one rule over the kinds of words rather than by wordings. Words end the right only where
// they plainly end it, its record or its owner's holding, with or without how it came or who
// took it; they speak of another matter only where each word of an end is plainly about a matter
// that they or the column's header name (a benefit, a debt, membership, an account, a service, a
// contract other than the right's own, a registration at an address, an encumbrance). A reason
// that names a sale, a death or a change of owner, a hedge, an end to come or in part, or a word
// the reader does not know beside an end settles nothing; nor do words that leave the owner's
// holding open without naming an end: a question or a contradiction, a contest or a court on
// the right, a document undone, a passing in registration, a rent the owner receives, a social
// tenancy, an heir or a widow, another named as the owner, an end's word mistyped. Reading is
// linear in the text's length.
class RightEndWords
{
public:
    // Where the words stand: the right's own cell, a remark or a status beside it, a column whose
    // header names another matter or an encumbrance (whose own right's record is no owner's), one
    // whose header the reader does not know, or the value of a
    // label or a column on the right's end, which says whose end it is: there an end that agrees
    // with the right is the right's, one of a person, a thing or another matter is not known,
    // and a sale or a passing alone is left to the label and its day; or the words beside the
    // owner's name in his own cell, where a person's end ("выбыл") leaves his right open.
    // A column that names whom the right passed to or its passing ("Правопреемник", "Новый
    // собственник", "Переход права") says the right may have passed by any value but none.
    enum class Place {
        RightsCell,
        Remark,
        OtherMatter,
        Encumbrance,
        UnknownHeader,
        EndColumn,
        OwnersCell,
        Successor
    };
    // Nothing: no end is spoken of; Denied: an end is named only to say there is none
    // ("прекращение не зарегистрировано"); OtherMatter: every end is another matter's; Ended: the
    // right's end is plainly said; Unsettled: the words do not settle it.
    enum class Says { Nothing, Denied, OtherMatter, Ended, Unsettled };

    // owner: the row's owner as the extract writes him; another person named as holding a right
    // or as the owner ("право Петрова П.П.") leaves the end open.
    static Says read(const QString &text, Place place, const QString &owner = QString());
    // Where the values of a column beside the right stand by its header: under another matter's
    // name, under a remark's or a status's (or none), under one of a successor or a passing, or
    // under words the reader does not know.
    static Place placeOfColumn(const QString &header);
    // The text with the clauses that name another matter blanked out, its length kept: what is
    // left may be read for the right's own terms and days.
    static QString withoutOtherMatters(const QString &text);
    // Whether a header on an end says whose it is: what it names after the end is the right,
    // its record, its owner or the premises, or nothing ("Дата выбытия"); "Дата прекращения
    // регистрации" does not.
    static bool namesWhoseEnd(const QString &header);
    // Whether the text names a claim on the right or an objection to it, as the register does:
    // "Правопритязания", "Заявленные в судебном порядке права требования", "возражение".
    static bool namesAClaim(const QString &text);
    // Whether the words name only how a right passed, and perhaps to whom or on what basis:
    // "дарение", "ДКП от 15.05.2021", "купля-продажа".
    static bool tellsHowItPassed(const QString &text);
};

#endif // RIGHTENDWORDS_H
