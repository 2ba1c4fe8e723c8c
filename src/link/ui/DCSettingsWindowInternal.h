#pragma once
// Helpers the settings window's files share: named controls, and how a group shows that the
// connected model lacks it. UI thread only.

#include "link/ui/DCSettingsWindow.h"

#include <QString>
#include <QStringList>

#include <string>

class QGroupBox;
class QWidget;
class TStepper;

namespace dcsettings_window {

QString Q(const std::string& s);
TStepper* Stepper(QWidget* parent, const char* name, int min, int max, int step,
                  const QString& suffix);
TRadioGroup Radios(QWidget* parent, const char* name, const QString& title,
                   const QStringList& items);
QGroupBox* Group(QWidget* parent, const char* name, const QString& title);
// A control's own enabled flag, whatever its parents are (they are disabled while a read runs).
bool OwnEnabled(const QWidget* w);
void Grey(QWidget* w, bool grey);

} // namespace dcsettings_window
