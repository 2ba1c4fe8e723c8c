#pragma once
// A walk over an XML document's elements, child by child, on QXmlStreamReader. The document is
// outside input: a document type declaration (and with it every entity definition) is refused,
// and so is any malformed or cut document, with EKelpmarkImport naming the line. Namespaces are
// not processed: a name is its qualified name as written.
//
// Usage: Root() finds the first element; then, for the current element, NextChild() moves to each
// child element in turn, and every child is consumed by reading its children, Text() or Skip().
// Borrows the text, which must outlive the walk. Thread: any.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace palm {

// The text of a document's bytes: UTF-8, unless its XML declaration names ISO-8859-1 or
// windows-1252 (a byte order mark always means UTF-8).
QString DocumentText(const QByteArray& bytes);

class TXmlWalk {
public:
    explicit TXmlWalk(const QString& text);

    // Moves to the document's first element; false when there is none (not XML at all).
    bool Root();
    // Moves to the current element's next child element; false at the element's end.
    bool NextChild();
    // Whether the current element had content so far: a child or any text that is not blank.
    bool HadContent() const { return m_content; }

    QString Name() const { return m_reader.qualifiedName().toString(); }
    bool Is(const char* name) const { return m_reader.qualifiedName() == QLatin1String(name); }
    QString Attribute(const char* name) const;
    bool HasAttributes() const { return !m_reader.attributes().isEmpty(); }
    // The element's text, trimmed (the text of child elements included); the element is consumed.
    QString Text();
    // Consumes the element with all it holds.
    void Skip();
    // Characters of the document read so far.
    qint64 Offset() const { return m_reader.characterOffset(); }

private:
    [[noreturn]] void Fail();
    void Refuse(QXmlStreamReader::TokenType type);

    QXmlStreamReader m_reader;
    bool m_content = false;
};

} // namespace palm
