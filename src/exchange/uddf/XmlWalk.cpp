/*
 * Decodes a logbook file's bytes to text and walks the XML with QXmlStreamReader one element at a
 * time. Every reader error, document type declaration or entity reference becomes
 * InvalidPalmLogbook. DocumentText picks the decoding from the XML declaration. A TXmlWalk needs
 * Root first. After that, each NextChild that returns true leaves a child current, and the caller
 * must consume it with its own NextChild loop, Text or Skip before asking for the next. m_content
 * records whether the current element held anything besides blank text.
 */
#include "exchange/uddf/XmlWalk.h"

#include "exchange/uddf/PalmImportError.h"

#include <QRegularExpression>

namespace palm {

namespace {

// Characters of windows-1252's bytes 0x80-0x9F; its five unassigned bytes keep their code.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Latin-1 maps each byte to the code point of the same value, so only 0x80-0x9F need the table:
// byte 0x85 takes entry 0x85 - 0x80 = 5.
QString FromWindows1252(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(kWindows1252High[c.unicode() - 0x80]);
    return text;
}

} // namespace

QString DocumentText(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\bencoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"));
    // The declaration is sought only in the first 256 bytes, read as Latin-1 so that any byte maps
    // to one character. The pattern is anchored at the start, so a byte order mark or a longer
    // prologue before it means UTF-8.
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(256)));
    if (m.hasMatch()) {
        // Lowercased, so "ISO-8859-1" and "Windows-1252" match as well.
        const QString name = m.captured(1).toLower();
        if (name == QLatin1String("iso-8859-1") || name == QLatin1String("iso_8859-1") ||
            name == QLatin1String("latin1"))
            return QString::fromLatin1(bytes);
        if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252"))
            return FromWindows1252(bytes);
    }
    // A missing declaration, or any other encoding name such as "utf-16", is read as UTF-8.
    return QString::fromUtf8(bytes);
}

TXmlWalk::TXmlWalk(const QString& text) : m_reader(text) {
    // Nothing outside the document is ever read.
    m_reader.setEntityResolver(nullptr);
    // Names are compared as written, prefix included: an element under a prefix is an unknown
    // element, and an undeclared prefix does not spoil the document.
    m_reader.setNamespaceProcessing(false);
}

void TXmlWalk::Fail() {
    if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        throw InvalidPalmLogbook(QStringLiteral("The file ends before the logbook does."));
    throw InvalidPalmLogbook(
        QStringLiteral("%1 (line %2).").arg(m_reader.errorString()).arg(m_reader.lineNumber()));
}

// Other token types return normally, so the caller's loop goes on past them.
void TXmlWalk::Refuse(QXmlStreamReader::TokenType type) {
    // Entity definitions could expand a small file into an enormous text.
    if (type == QXmlStreamReader::DTD || type == QXmlStreamReader::EntityReference)
        throw InvalidPalmLogbook(
            QStringLiteral("Document type declarations and entities are not accepted (line %1).")
                .arg(m_reader.lineNumber()));
    if (type == QXmlStreamReader::Invalid)
        Fail();
}

// A malformed start returns false instead of throwing, so input that is not XML reads as having no
// element. Other tokens before the root, such as the declaration or comments, pass through Refuse.
bool TXmlWalk::Root() {
    while (!m_reader.atEnd()) {
        const QXmlStreamReader::TokenType type = m_reader.readNext();
        if (type == QXmlStreamReader::StartElement) {
            m_content = false;
            return true;
        }
        if (type == QXmlStreamReader::Invalid)
            return false;
        Refuse(type);
    }
    return false;
}

bool TXmlWalk::NextChild() {
    for (;;) {
        const QXmlStreamReader::TokenType type = m_reader.readNext();
        switch (type) {
        case QXmlStreamReader::StartElement:
            m_content = true;
            return true;
        // Because each child is consumed before the next call, an end element here is the current
        // element's own end.
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!m_reader.isWhitespace())
                m_content = true;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            m_content = true;
            break;
        case QXmlStreamReader::EndDocument:
            // The document ending inside an element is an error. Fail throws, so nothing falls
            // into the default case.
            Fail();
        default:
            Refuse(type);
        }
    }
}

QString TXmlWalk::Attribute(const char* name) const {
    return m_reader.attributes().value(QLatin1String(name)).toString();
}

QString TXmlWalk::Text() {
    // Text of nested elements is concatenated in, and the reader is left on the element's end, as
    // after Skip.
    const QString text = m_reader.readElementText(QXmlStreamReader::IncludeChildElements);
    if (m_reader.hasError())
        Fail();
    return text.trimmed();
}

void TXmlWalk::Skip() {
    m_reader.skipCurrentElement();
    if (m_reader.hasError())
        Fail();
}

} // namespace palm
