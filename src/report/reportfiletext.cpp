#include "reportfiletext.h"

#include "workprogress.h"

#include <QDomDocument>
#include <QHash>
#include <QIODevice>
#include <QStringView>
#include <QTextCodec>
#include <QTextStream>

#include <memory>

namespace {

// The text QDomDocument writes, in the stream's encoding: UTF-16 passes every character through
// as it is, to be encoded here.
const char streamEncoding[] = "UTF-16LE";

// The report file's encoding of text that comes in pieces, one encoder for them all: a codec
// asked without one opens a converter of its own for every piece. A surrogate pair split
// between two pieces is still one character.
class WellFormedEncoder
{
public:
    explicit WellFormedEncoder(QTextCodec *codec)
        : m_codec(codec)
        , m_encoder(codec->makeEncoder(QTextCodec::IgnoreHeader))
    { }

    QByteArray encode(QStringView text)
    {
        QString kept;
        if (!m_highSurrogate.isNull()) {
            if (!text.isEmpty() && text.front().isLowSurrogate()) {
                kept = reference(QChar::surrogateToUcs4(m_highSurrogate, text.front()));
                text = text.mid(1);
            }
            m_highSurrogate = QChar();
        }
        // Most texts need no change: runs of characters kept as they are are copied at once.
        int unchanged = 0; // where the present run starts
        const auto replace = [&](int from, int to, const QString &with) {
            kept += text.mid(unchanged, from - unchanged);
            kept += with;
            unchanged = to;
        };
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const ushort code = c.unicode();
            if (code < 0x80) {
                if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
                    replace(i, i + 1, QString());
                continue;
            }
            if (c.isHighSurrogate() && i + 1 == text.size()) {
                replace(i, i + 1, QString());
                m_highSurrogate = c;
                continue;
            }
            if (c.isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
                replace(i, i + 2, reference(QChar::surrogateToUcs4(c, text.at(i + 1))));
                ++i;
                continue;
            }
            if (c.isSurrogate()) {
                replace(i, i + 1, QString());
                continue;
            }
            auto known = m_encodable.find(code);
            if (known == m_encodable.end())
                known = m_encodable.insert(code, m_codec->canEncode(c));
            if (!known.value())
                replace(i, i + 1, reference(code));
        }
        if (unchanged == 0)
            return m_encoder->fromUnicode(text.data(), int(text.size()));
        kept += text.mid(unchanged);
        return m_encoder->fromUnicode(kept);
    }

private:
    static QString reference(uint code) { return QStringLiteral("&#x%1;").arg(code, 0, 16); }

    QTextCodec *const m_codec;
    const std::unique_ptr<QTextEncoder> m_encoder;
    QHash<ushort, bool> m_encodable;
    QChar m_highSurrogate; // a pair's first half that ended the last piece
};

// Takes what a text stream writes in the stream encoding and passes it on to the file encoded;
// the declaration the stream writes first is made to name the file's encoding.
class EncodingDevice : public QIODevice
{
public:
    EncodingDevice(QIODevice *target, QTextCodec *codec)
        : m_target(target)
        , m_codec(codec)
        , m_decoder(QTextCodec::codecForName(streamEncoding)->makeDecoder(QTextCodec::IgnoreHeader))
        , m_encoder(codec)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    // The document comes a line at a time: the windows are kept painted while a large house's
    // report is written.
    qint64 writeData(const char *data, qint64 size) override
    {
        WorkProgress::keepResponsive();
        QString text = m_decoder->toUnicode(data, int(size));
        if (!m_declared) {
            // The declaration comes whole in the stream's first piece.
            m_declared = true;
            const QString written = QStringLiteral("encoding=\"%1\"").arg(streamEncoding);
            const int declared = text.indexOf(written);
            if (declared >= 0 && declared < text.indexOf(QLatin1String("?>")))
                text.replace(
                    declared, written.size(),
                    QStringLiteral("encoding=\"%1\"").arg(QString::fromLatin1(m_codec->name())));
        }
        const QByteArray bytes = m_encoder.encode(text);
        return m_target->write(bytes) == bytes.size() ? size : -1;
    }

private:
    QIODevice *const m_target;
    QTextCodec *const m_codec;
    const std::unique_ptr<QTextDecoder> m_decoder;
    WellFormedEncoder m_encoder;
    bool m_declared = false;
};

} // namespace

bool writeReportText(const QDomDocument &document, QIODevice *device, QTextCodec *codec)
{
    EncodingDevice encoding(device, codec);
    QTextStream stream(&encoding);
    stream.setCodec(streamEncoding);
    stream.setGenerateByteOrderMark(false);
    document.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    return stream.status() == QTextStream::Ok;
}
