// The dive window's temperature panel follows the chart's cursor.

#include "diveview/ui/DiveForm.h"
#include "diveview/ui/TemperaturePanel.h"

#include <algorithm>

void TDiveForm::showTemperatureAtCursor() {
    if (!TempPanel || TempPanel->isHidden())
        return;
    // Older-format dives carry no temperatures: the thermometer stays empty for them.
    const TDecodedProfile* dive = FView.HasProfile() ? FView.Shown().Dive() : nullptr;
    const TDoubleArray* series = dive ? &dive->RawTemperatureSeries : nullptr;
    if (!series || series->empty()) {
        TempPanel->ShowReading(0, 0, 0, {});
        return;
    }
    const auto [lowest, highest] = std::minmax_element(series->begin(), series->end());
    const int last = static_cast<int>(series->size()) - 1;
    const double value = (*series)[std::clamp(FView.CursorIndex(), 0, last)];
    const QString unit =
        FView.Units.TemperatureUnit == 1 ? QStringLiteral("°F") : QStringLiteral("°C");
    TempPanel->ShowReading(value, *lowest, *highest, QString::number(value, 'f', 1) + unit);
}
