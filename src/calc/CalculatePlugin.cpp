// The library's entry points for platform::com::ServerRegistry.

#include "calc/Calculator.h"
#include "platform/com/PluginAbi.h"

#include <cstring>
#include <new>

FL_PLUGIN_EXPORT const char* fl_plugin_version() {
    return "1.4.0.0";
}

FL_PLUGIN_EXPORT void* fl_plugin_create(const char* interfaceName) {
    if (!interfaceName || std::strcmp(interfaceName, "ICalc") != 0)
        return nullptr;
    // The caller deletes through ICalc's virtual destructor, so hand out the ICalc pointer.
    return static_cast<ICalc*>(new (std::nothrow) Calculator());
}
