#include "core/shell/ui/RunCommand.h"

#include "core/base/AppContext.h"

#include "core/data/DataModul.h"
#include "core/shell/CommandBoundary.h"

bool RunCommand(const QString& what, const std::function<void()>& command) {
    // Looked up per command: the data module is created after the main window.
    TDiveData* data = DiveData();
    return TCommandBoundary(data ? &data->Connection : nullptr).Run(what, command);
}
