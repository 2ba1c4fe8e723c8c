// A run-time library that only reports a version, for the component checks.
#include "platform/com/PluginAbi.h"

FL_PLUGIN_EXPORT const char* fl_plugin_version() {
    return FL_TEST_SERVER_VERSION;
}

FL_PLUGIN_EXPORT void* fl_plugin_create(const char*) {
    return nullptr;
}
