/*
 * Wraps a libzip archive for reading, replacing and deleting the parts of a workbook package.
 * Changes are only staged until Commit closes the archive and writes it, and an object destroyed
 * without a successful Commit discards them. Every failure throws TWorkbookError naming the file
 * by its shown name.
 */
#include "exchange/excel/ZipPackage.h"

#include "exchange/excel/WorkbookWriters.h"

#include <QFile>
#include <zip.h>

namespace {

// The parts read into memory are the workbook's lists and styles; real ones stay far below this,
// and a larger size, true or merely claimed by the archive, is not allocated.
constexpr zip_uint64_t kLargestPart = 64u << 20;

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw TWorkbookError(QStringLiteral("The workbook '%1' cannot be read or written: %2")
                             .arg(path, what)
                             .toStdString());
}

} // namespace

TZipPackage::TZipPackage(const QString& path, const QString& shownName) : m_shown(shownName) {
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!m_zip) {
        zip_error_t e;
        // zip_open reports a failure only as a code, which is turned here into libzip's text for
        // it.
        zip_error_init_with_code(&e, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        fail(m_shown, text);
    }
}

TZipPackage::~TZipPackage() {
    if (m_zip)
        zip_discard(m_zip);
}

bool TZipPackage::Has(const QString& part) const {
    return zip_name_locate(m_zip, part.toUtf8().constData(), 0) >= 0;
}

QByteArray TZipPackage::Read(const QString& part) const {
    const QByteArray name = part.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(m_zip, name.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        fail(m_shown, QStringLiteral("the part '%1' is missing").arg(part));
    if (st.size > kLargestPart)
        fail(m_shown, QStringLiteral("the part '%1' is too large").arg(part));
    zip_file_t* f = zip_fopen(m_zip, name.constData(), 0);
    if (!f)
        fail(m_shown, QString::fromUtf8(zip_strerror(m_zip)));
    QByteArray data(qsizetype(st.size), '\0');
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // A failed read (-1) or a short read means the stored data does not match the size the archive
    // states.
    if (n != zip_int64_t(st.size))
        fail(m_shown, QStringLiteral("the part '%1' is damaged").arg(part));
    return data;
}

void TZipPackage::Write(const QString& part, const QByteArray& data) {
    // zip_source_buffer with freep 0 neither copies nor frees the data, and it reads the data only
    // when the archive is closed. The bytes are therefore kept in m_buffers until Commit.
    const QByteArray& kept = m_buffers.emplace_back(data);
    zip_source_t* src = zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!src || zip_file_add(m_zip, part.toUtf8().constData(), src,
                             ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        if (src)
            zip_source_free(src);
        fail(m_shown, QString::fromUtf8(zip_strerror(m_zip)));
    }
}

void TZipPackage::Remove(const QString& part) {
    const zip_int64_t index = zip_name_locate(m_zip, part.toUtf8().constData(), 0);
    // A part that is not in the archive is ignored.
    if (index >= 0 && zip_delete(m_zip, zip_uint64_t(index)) != 0)
        fail(m_shown, QString::fromUtf8(zip_strerror(m_zip)));
}

void TZipPackage::Commit() {
    if (zip_close(m_zip) != 0)
        fail(m_shown, QString::fromUtf8(zip_strerror(m_zip)));
    // The pointer is cleared only after success, so a failed close leaves the archive for the
    // destructor to discard.
    m_zip = nullptr;
    m_buffers.clear();
}
