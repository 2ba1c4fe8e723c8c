#pragma once
// Holds a dataset's change notification back for one scope: the controls are enabled again however
// the scope is left, so an exception never leaves the views that follow the dataset silenced.

#include "platform/db/Dataset.h"

namespace platform::db {

class ControlsDisabled {
public:
    explicit ControlsDisabled(Dataset& dataset) : m_dataset(dataset) { dataset.disableControls(); }
    ~ControlsDisabled() { m_dataset.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Dataset& m_dataset;
};

} // namespace platform::db
