#pragma once
// The contract between the program and its run-time libraries (libCalculate.so, libOld.so).
//
// A library exports two C functions:
//   const char* fl_plugin_version();
//       its file version as four decimal numbers joined by points ("1.4.0.0");
//   void* fl_plugin_create(const char* interfaceName);
//       a new, independent object implementing the named interface ("ICalc", "IOldPelagrin"),
//       or nullptr when the library does not implement that interface. The caller owns the object
//       and deletes it through the interface's virtual destructor. No process-wide state: several
//       objects may live at once.

#define FL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace platform::com {
inline constexpr const char* kVersionSymbol = "fl_plugin_version";
inline constexpr const char* kCreateSymbol = "fl_plugin_create";
using VersionFunction = const char* (*)();
using CreateFunction = void* (*)(const char*);
} // namespace platform::com
