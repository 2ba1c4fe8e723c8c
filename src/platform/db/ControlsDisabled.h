#pragma once
// Holds a dataset's change notification back for one scope: the controls are enabled again however
// the scope is left, so an exception never leaves the views that follow the dataset silenced.

#include "platform/db/Dataset.h"

#include <exception>

namespace platform::db {

class ControlsDisabled {
public:
    explicit ControlsDisabled(Dataset& dataset)
        : m_dataset(dataset), m_unwinding(std::uncaught_exceptions()) {
        dataset.disableControls();
    }
    // A view told of the held-back change may fail to read (another program holds the logbook).
    // Left by an exception, the scope keeps that one: a second would end the program. Left
    // normally, the view's failure goes on to the caller.
    ~ControlsDisabled() noexcept(false) {
        if (std::uncaught_exceptions() == m_unwinding) {
            m_dataset.enableControls();
            return;
        }
        try {
            m_dataset.enableControls();
        } catch (...) {
        }
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Dataset& m_dataset;
    int m_unwinding;
};

} // namespace platform::db
