/*
 * Turns RTF bytes into formatted text in one forward pass. parse() looks at each byte in turn:
 * control words change the state on top of a stack of groups, and text gathers in two buffers,
 * first as undecoded bytes, then as characters. Both buffers go to the writer under the current
 * character format, so they are flushed before that format or the group changes. The paragraph
 * format is handed over when a paragraph ends. Hidden groups are parsed like others, which keeps
 * the braces balanced, but their text is dropped.
 */
#include "rtfreader.h"

#include "documenttextwriter.h"
#include "legacycodec.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCodec>
#include <QVector>

namespace {

// Destinations whose content is not text of the document body.
bool isHiddenDestination(const QByteArray &word)
{
    static const QSet<QByteArray> destinations { "fonttbl",      "colortbl",   "stylesheet",
                                                 "info",         "pict",       "object",
                                                 "header",       "headerl",    "headerr",
                                                 "headerf",      "footer",     "footerl",
                                                 "footerr",      "footerf",    "footnote",
                                                 "fldinst",      "themedata",  "datastore",
                                                 "latentstyles", "listtable",  "listoverridetable",
                                                 "rsidtbl",      "xmlnstbl",   "generator",
                                                 "filetbl",      "revtbl",     "colorschememapping",
                                                 "userprops",    "nonshppict", "shppict" };
    return destinations.contains(word);
}

// The control words that stand for one character; a null character for any other word.
QChar characterOfWord(const QByteArray &word)
{
    static const QHash<QByteArray, QChar> characters {
        { "line", QChar::LineSeparator }, { "tab", QLatin1Char('\t') },
        { "cell", QLatin1Char('\t') },    { "emdash", QChar(0x2014) },
        { "endash", QChar(0x2013) },      { "bullet", QChar(0x2022) },
        { "lquote", QChar(0x2018) },      { "rquote", QChar(0x2019) },
        { "ldblquote", QChar(0x201C) },   { "rdblquote", QChar(0x201D) }
    };
    // A missing word gives a default QChar, the null character that controlWord() tests for.
    return characters.value(word);
}

// What an opening brace saves and a closing brace brings back. The whole struct is copied, so a
// nested group starts with the formats, skip length and hidden flag of the group around it.
struct GroupState
{
    QTextCharFormat chars;
    QTextBlockFormat block;
    int unicodeSkip = 1; // characters that stand in for each \uN
    // Never cleared inside a group: text shows again when the closing brace brings back an outer
    // state that is not hidden.
    bool hidden = false;
};

class RtfParser
{
public:
    RtfParser(const QByteArray &rtf, QTextDocument *document)
        : rtf(rtf)
        , writer(document)
        , codec(legacy8BitCodec())
    {
        // The base state lies below all brace groups, so state() has an element to return even
        // before the first '{'.
        groups.append(GroupState());
    }

    void parse()
    {
        while (position < rtf.size()) {
            const char c = rtf.at(position++);
            switch (c) {
            case '{':
                flushText();
                groups.append(groups.last());
                skipCount = 0;
                break;
            case '}':
                // Must come before the group is removed: flushText() takes the format on top of
                // the stack, and bold text of the inner group would otherwise get the outer
                // format.
                flushText();
                // A surplus '}' leaves the base state in place, as last() needs a non-empty
                // vector.
                if (groups.size() > 1)
                    groups.removeLast();
                skipCount = 0;
                break;
            case '\\':
                readControl();
                break;
            case '\r':
            case '\n':
                break;
            default:
                textByte(c);
            }
        }
        flushText();
        writer.finish(groups.last().block);
    }

private:
    GroupState &state() { return groups.last(); }

    void readControl()
    {
        if (position >= rtf.size())
            return;
        const char c = rtf.at(position);
        if (isAsciiLetter(c)) {
            readControlWord();
        } else if (c == '\'') {
            bool ok = false;
            // At the end of the input mid() returns fewer than two bytes, and the size test below
            // drops such a cut-off escape. The position may then lie past the end, which the loop
            // in parse() takes as the end.
            const QByteArray hex = rtf.mid(position + 1, 2);
            const int byte = hex.toInt(&ok, 16);
            position += 3;
            if (ok && hex.size() == 2)
                textByte(char(byte));
        } else {
            ++position;
            controlSymbol(c);
        }
    }

    // Splits a control word into letters, an optional signed number and one delimiting space. For
    // "\fs24 Hi" the word is fs, the parameter 24, and the text goes on at "H", because the space
    // belongs to the control word.
    void readControlWord()
    {
        const int start = position;
        while (position < rtf.size() && isAsciiLetter(rtf.at(position)))
            ++position;
        const QByteArray word = rtf.mid(start, position - start);
        const int parameterStart = position;
        if (position < rtf.size() && rtf.at(position) == '-')
            ++position;
        while (position < rtf.size() && rtf.at(position) >= '0' && rtf.at(position) <= '9')
            ++position;
        // Tells \b from \b0, which both yield the number 0. A lone '-' or a number too large for
        // an int counts as no parameter.
        bool hasParameter = false;
        const int parameter
            = rtf.mid(parameterStart, position - parameterStart).toInt(&hasParameter);
        if (position < rtf.size() && rtf.at(position) == ' ')
            ++position;
        // Done here, before any test for hidden groups, because a brace among the raw bytes would
        // upset the group stack. A negative length skips nothing.
        if (word == "bin") {
            // Raw bytes of a picture or object, never beyond the end of the text.
            position += qBound(0, parameter, rtf.size() - position);
            return;
        }
        controlWord(word, hasParameter, parameter);
    }

    void controlWord(const QByteArray &word, bool hasParameter, int parameter)
    {
        if (word == "u") {
            if (state().hidden)
                return;
            // Bytes still waiting stand before this character in the text, so they are decoded
            // first.
            flushBytes();
            pendingText += QChar(ushort(parameter < 0 ? parameter + 65536 : parameter));
            skipCount = state().unicodeSkip;
            return;
        }
        skipCount = 0;
        if (isHiddenDestination(word)) {
            state().hidden = true;
            return;
        }
        if (state().hidden)
            return;
        // The text so far was read under the old settings: it is written before a branch below
        // changes the character format, and its bytes are decoded before \ansicpg replaces the
        // codec.
        flushText();
        const bool on = !hasParameter || parameter != 0;
        QTextCharFormat &chars = state().chars;
        QTextBlockFormat &block = state().block;
        const QChar character = characterOfWord(word);
        if (word == "par" || word == "row" || word == "page" || word == "sect")
            writer.finishParagraph(block);
        else if (!character.isNull())
            pendingText += character;
        else if (word == "uc")
            state().unicodeSkip = qMax(0, parameter);
        else if (word == "ansicpg")
            useCodePage(parameter);
        else if (word == "plain")
            chars = QTextCharFormat();
        else if (word == "b")
            chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == "i")
            chars.setFontItalic(on);
        else if (word == "strike")
            chars.setFontStrikeOut(on);
        else if (word == "ulnone")
            chars.setFontUnderline(false);
        else if (word.startsWith("ul") && word != "ulc")
            chars.setFontUnderline(on);
        else if (word == "fs" && parameter > 0)
            chars.setFontPointSize(pointsOfHalfPoints(parameter));
        else if (word == "pard")
            block = QTextBlockFormat();
        else if (word == "ql")
            block.setAlignment(Qt::AlignLeft);
        else if (word == "qc")
            block.setAlignment(Qt::AlignHCenter);
        else if (word == "qr")
            block.setAlignment(Qt::AlignRight);
        else if (word == "qj")
            block.setAlignment(Qt::AlignJustify);
        else if (word == "li")
            block.setLeftMargin(pixelsOfTwips(parameter));
        else if (word == "fi")
            block.setTextIndent(pixelsOfTwips(parameter));
        else if (word == "sb")
            block.setTopMargin(pixelsOfTwips(parameter));
        else if (word == "sa")
            block.setBottomMargin(pixelsOfTwips(parameter));
    }

    void controlSymbol(char symbol)
    {
        switch (symbol) {
        case '*':
            state().hidden = true; // an optional destination this reader does not know
            break;
        case '\\':
        case '{':
        case '}':
            textByte(symbol);
            break;
        case '\r':
        case '\n':
            // For a backslash before "\r\n" the '\r' ends the paragraph and parse() ignores the
            // '\n', so just one paragraph ends.
            controlWord("par", false, 0);
            break;
        case '~':
            literal(QChar(0x00A0));
            break;
        case '-':
            literal(QChar(0x00AD));
            break;
        case '_':
            literal(QChar(0x2011));
            break;
        default:
            break;
        }
    }

    void literal(QChar character)
    {
        if (state().hidden)
            return;
        flushBytes();
        pendingText += character;
    }

    void textByte(char byte)
    {
        if (skipCount > 0) {
            --skipCount;
            return;
        }
        if (!state().hidden)
            pendingBytes += byte;
    }

    void useCodePage(int codePage)
    {
        // Qt owns the codecs, so the pointer is replaced without deleting anything.
        if (QTextCodec *named = QTextCodec::codecForName("windows-" + QByteArray::number(codePage)))
            codec = named;
    }

    // The bytes of a multi-byte code page may come as several \'xx, so they are decoded together.
    void flushBytes()
    {
        if (pendingBytes.isEmpty())
            return;
        pendingText += codec->toUnicode(pendingBytes);
        pendingBytes.clear();
    }

    void flushText()
    {
        flushBytes();
        writer.appendText(pendingText, state().chars);
        pendingText.clear();
    }

    static bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A reference, not a copy: the caller's array must outlive the parser.
    const QByteArray &rtf;
    int position = 0;
    DocumentTextWriter writer;
    QTextCodec *codec;
    QVector<GroupState> groups;
    // These bytes follow pendingText in the document, so whatever appends to pendingText directly
    // has to flush them first.
    QByteArray pendingBytes;
    QString pendingText;
    int skipCount = 0;
};

} // namespace

void readRtf(const QByteArray &rtf, QTextDocument *document)
{
    RtfParser(rtf, document).parse();
}
