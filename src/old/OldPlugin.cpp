// Entry points of libOld.so.
#include "old/OldPelagrin.h"
#include "platform/com/PluginAbi.h"

#include <cstring>
#include <new>

FL_PLUGIN_EXPORT const char* fl_plugin_version() {
    return "1.6.0.0";
}

// Creates an object only when the name is exactly "IOldPelagrin"; a null or different name, or a
// failed nothrow allocation, gives nullptr.
FL_PLUGIN_EXPORT void* fl_plugin_create(const char* interfaceName) {
    if (!interfaceName || std::strcmp(interfaceName, "IOldPelagrin") != 0)
        return nullptr;
    IOldPelagrin* object = new (std::nothrow) old::TOldPelagrin();
    return object;
}
