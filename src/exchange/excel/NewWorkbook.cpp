// A new workbook through libxlsxwriter.
#include "exchange/excel/WorkbookWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <xlsxwriter.h>

namespace {

constexpr lxw_color_t kBlue = 0x0000FF;

struct Workbook {
    lxw_workbook* book;
    explicit Workbook(const QByteArray& path) : book(workbook_new(path.constData())) {}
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

} // namespace

void ReplaceTarget(const QString& temporary, const QString& target) {
    // The temporary file is private to its maker; the workbook keeps its own permissions, and a
    // new one gets those any program's new file gets.
    const QByteArray temp = QFile::encodeName(temporary);
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        ::chmod(temp.constData(), st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.constData(), 0666 & ~mask);
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0)
        throw TWorkbookError(
            QStringLiteral("The workbook '%1' could not be replaced.").arg(target).toStdString());
}

void WriteNewWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets) {
    const QFileInfo target(fileName);
    QTemporaryFile temp(
        target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open())
        throw TWorkbookError(QStringLiteral("No file can be written in '%1'.")
                                 .arg(target.absolutePath())
                                 .toStdString());
    temp.close();

    Workbook wb(QFile::encodeName(temp.fileName()));
    if (!wb.book)
        throw TWorkbookError("The workbook could not be created.");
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

    for (const TExcelSheet& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb.book, s.Name.toUtf8().constData());
        if (!ws)
            throw TWorkbookError(
                QStringLiteral("The sheet '%1' could not be added.").arg(s.Name).toStdString());
        for (std::size_t c = 0; c < s.Columns.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), s.Columns[c].Header.toUtf8().constData(),
                                   header);
        for (int c = int(s.Columns.size()); c < s.AlignedHeaders; ++c)
            worksheet_write_blank(ws, 0, lxw_col_t(c), header);
        worksheet_write_string(ws, 0, 6, s.ModelName.toUtf8().constData(), model);
        worksheet_write_string(ws, 2, 6, "DC Number", nullptr);
        worksheet_write_number(ws, 3, 6, s.DcNumber, nullptr);
        std::vector<lxw_format*> columnFormats;
        for (const TExcelColumn& c : s.Columns)
            columnFormats.push_back(numberFormat(c.Format));
        for (std::size_t r = 0; r < s.Rows.size(); ++r)
            for (std::size_t c = 0; c < s.Rows[r].size(); ++c)
                worksheet_write_number(ws, lxw_row_t(r + 2), lxw_col_t(c), s.Rows[r][c],
                                       columnFormats[c]);
    }
    const lxw_error e = wb.close();
    if (e != LXW_NO_ERROR)
        throw TWorkbookError(QStringLiteral("The workbook '%1' could not be written: %2")
                                 .arg(fileName, QString::fromUtf8(lxw_strerror(e)))
                                 .toStdString());
    ReplaceTarget(temp.fileName(), fileName);
}
