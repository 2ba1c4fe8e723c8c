#pragma once
// TOldPelagrin: the program's handle on one object of the Old library (ProgID "Old.OldPelagrin",
// libOld.so in the program folder). The object is created on first use and told that the table
// files lie in the program folder; freeing the wrapper releases it. One object per wrapper, so
// every wrapper has its own logbook, current dive, profile and current point.
//
// Thread: the thread that uses the wrapper; the object is not shared.
// Throws: EOleError from Old() when the library cannot give an object.

#include "old/IOldPelagrin.h"

#include <memory>
#include <stdexcept>

// The Old library is missing or refuses to create its object.
class EOleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TOldPelagrin {
public:
    TOldPelagrin() = default;
    virtual ~TOldPelagrin();
    TOldPelagrin(const TOldPelagrin&) = delete;
    TOldPelagrin& operator=(const TOldPelagrin&) = delete;

    // The wrapper's object, created on the first call.
    IOldPelagrin& Old();

private:
    std::unique_ptr<IOldPelagrin> m_old;
};
