#pragma once
// A report is laid out only on a sheet that holds it: on a smaller one a page would cut it, lose
// it past the paper's edge or print a band over another, so it is refused before any page is
// made, naming the report and the paper. The program and the command-line tools share the rule.

#include "platform/report/DisplayList.h"
#include "platform/report/ReportLayout.h"

#include <QPageSize>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace print {

class SheetTooSmall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The paper as the user chose it: its name, or for a paper of its own size its size.
QString PaperName(const QPageSize& paper);

// A report laid out anew for a sheet of another size (as printed, the margins kept): the sheet
// it needs may depend on the sheet it is given.
using SheetReport =
    std::function<platform::report::ReportDefinition(const platform::report::PageGeometry&)>;

// What a refusal may tell: which ways the sheet is short and, when one was found that holds the
// report as laid out for it, that sheet.
struct NeededSheet {
    bool wider = false;
    bool longer = false;
    std::optional<platform::report::SheetSize> holding;
};

// Looks for the least sheet, no smaller than the report's own, that holds the report laid out
// for it by forSheet (none: the report as it is), in a few rounds.
NeededSheet FindNeededSheet(const platform::report::ReportDefinition& definition,
                            const SheetReport& forSheet);

// The refusal: the report, the paper with the sheet's size as printed, what it needs.
QString SheetTooSmallText(const QString& report, const QString& paper,
                          const platform::report::PageGeometry& sheet, const NeededSheet& needed);

// Lays the report out on its page; throws SheetTooSmall with that text when the sheet is smaller
// than the report needs.
platform::report::DisplayList LayOutOnSheet(const platform::report::ReportDefinition& definition,
                                            const platform::report::ReportRows& rows,
                                            const QString& report, const QString& paper,
                                            const SheetReport& forSheet = {});

} // namespace print
