#pragma once
// The elements of an XML part, known by namespace and local name whatever prefix the part gives
// them, with their places in the text: the workbook writer edits a part as text at these places,
// so everything it does not touch stays as stored. Pure; any thread.

#include <QString>
#include <QXmlStreamAttributes>
#include <vector>

struct TXmlElement {
    QString Namespace;
    QString Name;   // local name
    QString Prefix; // as written; empty for the default namespace
    QXmlStreamAttributes Attributes;
    int Depth = 0;              // the root is 0
    int Parent = -1;            // index in the scan; -1 for the root
    qsizetype Begin = 0;        // '<' of the start tag
    qsizetype ContentBegin = 0; // after the start tag
    qsizetype ContentEnd = 0;   // '<' of the end tag; ContentBegin for an empty-element tag
    qsizetype End = 0;          // after the element
    bool Empty = false;         // written as one empty-element tag

    bool Is(const QString& ns, const QString& name) const {
        return Name == name && Namespace == ns;
    }
    QString Attribute(const QString& name) const { return Attributes.value(name).toString(); }
    QString Attribute(const QString& ns, const QString& name) const {
        return Attributes.value(ns, name).toString();
    }
    // The qualified name a new child or end tag of this namespace takes here.
    QString Qualified(const QString& localName) const {
        return Prefix.isEmpty() ? localName : Prefix + QLatin1Char(':') + localName;
    }
};

struct TXmlScan {
    std::vector<TXmlElement> Elements; // in document order
    QString Error;                     // not well-formed: what is wrong
};

// The elements down to maxDepth (the root is 0).
TXmlScan ScanXml(const QString& text, int maxDepth);

// Replacements of ranges of a text, applied in one pass; ranges must not overlap.
class TTextEdits {
public:
    void Replace(qsizetype begin, qsizetype end, const QString& text);
    void Insert(qsizetype at, const QString& text) { Replace(at, at, text); }
    QString Apply(const QString& original) const;

private:
    struct Edit {
        qsizetype Begin, End;
        QString Text;
    };
    std::vector<Edit> m_edits;
};
