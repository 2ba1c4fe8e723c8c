#pragma once
// A report is laid out only on a sheet that holds it: on a smaller one a page would cut it, lose
// it past the paper's edge or print a band over another, so it is refused before any page is
// made, naming the report and the paper. The program and the command-line tools share the rule.

#include "platform/report/DisplayList.h"
#include "platform/report/ReportLayout.h"

#include <QPageSize>
#include <QString>
#include <stdexcept>

namespace print {

class SheetTooSmall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The paper as the user chose it: its name, or for a paper of its own size its size.
QString PaperName(const QPageSize& paper);

// The refusal: the report, the paper with the sheet's size as printed, the least sheet it needs.
QString SheetTooSmallText(const QString& report, const QString& paper,
                          const platform::report::PageGeometry& sheet,
                          const platform::report::SheetSize& least);

// Lays the report out on its page; throws SheetTooSmall with that text when the sheet is smaller
// than the report needs.
platform::report::DisplayList LayOutOnSheet(const platform::report::ReportDefinition& definition,
                                            const platform::report::ReportRows& rows,
                                            const QString& report, const QString& paper);

} // namespace print
