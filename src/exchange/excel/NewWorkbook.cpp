// A new workbook through libxlsxwriter, in its constant-memory mode: each row goes to a file of
// its sheet when the next row begins, so rows are written in ascending order.
#include "exchange/excel/WorkbookFile.h"
#include "exchange/excel/WorkbookWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <map>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

constexpr lxw_color_t kBlue = 0x0000FF;
constexpr lxw_col_t kInfoColumn = 6;    // G
constexpr rlim_t kSpareFiles = 64;      // descriptors the rest of the program may hold meanwhile
constexpr int kLargeBlock = 128 * 1024; // glibc's first threshold for mapping blocks

struct Workbook {
    lxw_workbook* book;
    Workbook(const QByteArray& path, lxw_workbook_options* options)
        : book(workbook_new_opt(path.constData(), options)) {}
    ~Workbook() {
        if (book)
            workbook_close(book); // only on failure paths: close() below takes it
    }
    lxw_error close() {
        const lxw_error e = workbook_close(book);
        book = nullptr;
        return e;
    }
};

// The writer keeps one open file per sheet until the workbook is closed; the soft limit of open
// files is raised towards the hard one when the sheets need more.
void allowOpenFiles(std::size_t sheets, const QString& fileName) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t needed = rlim_t(sheets) + kSpareFiles;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
            throw TWorkbookError(QStringLiteral("The workbook '%1' cannot be written: %2 sheets "
                                                "are more than this system lets one program "
                                                "write at once.")
                                     .arg(fileName)
                                     .arg(sheets)
                                     .toStdString());
        limit.rlim_cur = needed;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void writeSheet(lxw_worksheet* ws, const TExcelSheet& s, lxw_format* header, lxw_format* model,
                const std::vector<lxw_format*>& columnFormats) {
    for (std::size_t c = 0; c < s.Columns.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), s.Columns[c].Header.toUtf8().constData(),
                               header);
    for (int c = int(s.Columns.size()); c < s.AlignedHeaders; ++c)
        worksheet_write_blank(ws, 0, lxw_col_t(c), header);
    worksheet_write_string(ws, 0, kInfoColumn, s.ModelName.toUtf8().constData(), model);
    // Row 2 stays empty; rows 3 and 4 carry the dive computer's number beside the samples.
    const std::size_t rows = std::max<std::size_t>(s.Rows.size(), 2);
    for (std::size_t r = 0; r < rows; ++r) {
        const auto row = lxw_row_t(r + 2);
        if (r < s.Rows.size())
            for (std::size_t c = 0; c < s.Rows[r].size(); ++c)
                worksheet_write_number(ws, row, lxw_col_t(c), s.Rows[r][c], columnFormats[c]);
        if (r == 0)
            worksheet_write_string(ws, row, kInfoColumn, "DC Number", nullptr);
        else if (r == 1)
            worksheet_write_number(ws, row, kInfoColumn, s.DcNumber, nullptr);
    }
}

} // namespace

void WriteNewWorkbook(const QString& fileName, const QStringList& names, const TSheetAt& sheetAt) {
    const std::size_t count = std::size_t(names.size());
    CheckWorkbookKind(fileName);
    const QString real = RealWorkbookPath(fileName);
    QTemporaryFile temp;
    OpenWorkbookTemporary(temp, real);
    temp.close();
    allowOpenFiles(count, fileName);

    // The rows wait beside the new workbook, not in a folder that may live in memory.
    QByteArray folder = QFile::encodeName(QFileInfo(temp.fileName()).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    Workbook wb(QFile::encodeName(temp.fileName()), &options);
    if (!wb.book)
        throw TWorkbookError(
            QStringLiteral("The workbook '%1' could not be created.").arg(fileName).toStdString());
    lxw_format* header = workbook_add_format(wb.book);
    format_set_align(header, LXW_ALIGN_RIGHT);
    lxw_format* model = workbook_add_format(wb.book);
    format_set_bold(model);
    format_set_font_color(model, kBlue);
    std::map<QString, lxw_format*> formats;
    const auto numberFormat = [&](const QString& code) {
        auto it = formats.find(code);
        if (it == formats.end()) {
            lxw_format* f = workbook_add_format(wb.book);
            format_set_num_format(f, code.toUtf8().constData());
            it = formats.emplace(code, f).first;
        }
        return it->second;
    };

    // The writer gives every sheet a zeroed 128 KiB table of columns, of which a dive's sheet
    // uses a few entries. Mapped fresh from the system, the rest is never touched and takes no
    // memory; glibc's moving threshold would instead serve it from the heap, cleared, once a
    // large block has been freed. The threshold is pinned at its initial value for that.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    std::vector<lxw_worksheet*> worksheets;
    for (const QString& name : names) {
        lxw_worksheet* ws = workbook_add_worksheet(wb.book, name.toUtf8().constData());
        if (!ws)
            throw TWorkbookError(
                QStringLiteral("The sheet '%1' could not be added.").arg(name).toStdString());
        worksheets.push_back(ws);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TExcelSheet s = sheetAt(i);
        std::vector<lxw_format*> columnFormats;
        for (const TExcelColumn& c : s.Columns)
            columnFormats.push_back(numberFormat(c.Format));
        writeSheet(worksheets[i], s, header, model, columnFormats);
    }
    errno = 0;
    const lxw_error e = wb.close();
    if (e != LXW_NO_ERROR) {
        // The system's reason when a call of the library failed, else the library's own.
        const int error = errno;
        throw TWorkbookError(QStringLiteral("The workbook '%1' could not be written (%2).")
                                 .arg(fileName, error != 0
                                                    ? QString::fromLocal8Bit(std::strerror(error))
                                                    : QString::fromUtf8(lxw_strerror(e)))
                                 .toStdString());
    }
    CheckWorkbookNotOpen(fileName); // made meanwhile by another program
    CheckWorkbookWritable(fileName);
    temp.setAutoRemove(false); // from here on the file is the caller's (see PutWorkbookInPlace)
    PutWorkbookInPlace(temp.fileName(), real, fileName);
}

void WriteNewWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets) {
    QStringList names;
    for (const TExcelSheet& s : sheets)
        names << s.Name;
    WriteNewWorkbook(fileName, names, [&sheets](std::size_t i) { return sheets[i]; });
}
