#pragma once
// One fixed SQL text of the logbook code with the name it is known by. The texts live in one
// header per table so that a test can prepare every one of them on a fresh logbook.

#include <QLatin1String>
#include <vector>

struct TStatementText {
    const char* Name;
    QLatin1String Sql;
};

using TStatementList = std::vector<TStatementText>;
