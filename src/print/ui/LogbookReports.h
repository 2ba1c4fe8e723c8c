#pragma once
// The logbook list and the statistics report on the report form: the list from the dive list
// window's shown columns and the data module's dive list, the statistics from the statistics
// class for the dives listed (the statistics window is left as it is). UI thread only.

class TPrintForm;

void RegisterLogbookReports(TPrintForm& form);
