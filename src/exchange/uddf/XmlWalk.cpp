#include "exchange/uddf/XmlWalk.h"

#include "exchange/uddf/PalmImportError.h"

namespace palm {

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

void TXmlWalk::Refuse(QXmlStreamReader::TokenType type) {
    // Entity definitions could expand a small file into an enormous text.
    if (type == QXmlStreamReader::DTD || type == QXmlStreamReader::EntityReference)
        throw InvalidPalmLogbook(
            QStringLiteral("Document type declarations and entities are not accepted (line %1).")
                .arg(m_reader.lineNumber()));
    if (type == QXmlStreamReader::Invalid)
        Fail();
}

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
