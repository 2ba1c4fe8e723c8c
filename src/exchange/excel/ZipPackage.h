#pragma once
// An Office Open XML package opened for editing through libzip: parts are read, replaced, added
// and deleted; parts not touched are carried over as stored. Changes are written by Commit.
// Throws TWorkbookError. One thread at a time.

#include <QByteArray>
#include <QString>
#include <list>

struct zip;

class TZipPackage {
public:
    // shownName: the workbook as the user knows it, for messages (path may be a working copy).
    TZipPackage(const QString& path, const QString& shownName);
    ~TZipPackage();
    TZipPackage(const TZipPackage&) = delete;
    TZipPackage& operator=(const TZipPackage&) = delete;

    bool Has(const QString& part) const;
    QByteArray Read(const QString& part) const;              // throws when missing
    void Write(const QString& part, const QByteArray& data); // replaces or adds
    void Remove(const QString& part);                        // no-op when missing
    void Commit();

private:
    zip* m_zip = nullptr;
    QString m_shown;
    std::list<QByteArray> m_buffers; // kept alive until Commit
};
