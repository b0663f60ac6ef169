#include "toolkit/backend/x11/X11Resources.h"

#include <cstdlib>
#include <xcb/xcb_xrm.h>

TX11Resources::TX11Resources(xcb_connection_t* connection)
    : FDatabase(xcb_xrm_database_from_default(connection)) {}

TX11Resources::~TX11Resources() {
    if (FDatabase != nullptr) {
        xcb_xrm_database_free(FDatabase);
    }
}

std::optional<std::string> TX11Resources::String(const std::string& instance,
                                                 const std::string& className,
                                                 const std::string& resource) const {
    if (FDatabase == nullptr || instance.empty() || className.empty() || resource.empty()) {
        return std::nullopt;
    }
    std::string resourceClass = resource;
    if (resourceClass[0] >= 'a' && resourceClass[0] <= 'z') {
        resourceClass[0] = char(resourceClass[0] - 'a' + 'A');
    }
    const std::string name = instance + "." + resource;
    const std::string classPath = className + "." + resourceClass;
    char* value = nullptr;
    if (xcb_xrm_resource_get_string(FDatabase, name.c_str(), classPath.c_str(), &value) < 0) {
        return std::nullopt;
    }
    std::string result = value != nullptr ? value : "";
    std::free(value);
    return result;
}
