#include "toolkit/backend/x11/X11Resources.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ReplyData.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb_xrm.h>

namespace {

// The RESOURCE_MANAGER property of the first screen's root, where xrdb keeps it whatever
// screen the display names; nothing when it is not set. The property is read here rather than
// by the resource library, which would trust the value length the reply announces.
std::optional<std::string> ReadResourceManager(TX11Connection& connection) {
    xcb_connection_t* c = connection.Get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // All of it in one reply: the length asked for is counted in units of 4 bytes.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                                              XCB_ATOM_STRING, 0, UINT32_MAX / 4U);
    TX11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply) {
        connection.Check();
        throw EDisplayError("the X display '" + connection.Name() +
                            "' did not answer the request for its resources (RESOURCE_MANAGER)");
    }
    const auto value = PropertyValueBytes(*reply);
    if (!value) {
        throw EDisplayError("the X display '" + connection.Name() +
                            "' sent its resources (RESOURCE_MANAGER) in a reply shorter than it "
                            "says; the server is at fault");
    }
    if (reply->type != XCB_ATOM_STRING || reply->format != 8 || value->empty()) {
        return std::nullopt;
    }
    return std::string(value->begin(), value->end());
}

// A file of the home folder as a resource database; null when it cannot be read, or when
// HOME is not set.
xcb_xrm_database_t* HomeDatabase(const std::string& name) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return nullptr;
    }
    return xcb_xrm_database_from_file((std::string(home) + "/" + name).c_str());
}

xcb_xrm_database_t* ReadDatabase(TX11Connection& connection) {
    xcb_xrm_database_t* database = nullptr;
    if (const std::optional<std::string> resources = ReadResourceManager(connection)) {
        database = xcb_xrm_database_from_string(resources->c_str());
    } else {
        database = HomeDatabase(".Xresources");
        if (database == nullptr) {
            database = HomeDatabase(".Xdefaults");
        }
    }
    xcb_xrm_database_t* overrides = nullptr;
    if (const char* environment = std::getenv("XENVIRONMENT")) {
        overrides = xcb_xrm_database_from_file(environment);
    } else {
        std::array<char, HOST_NAME_MAX + 1> host{};
        if (gethostname(host.data(), host.size() - 1) == 0) {
            overrides = HomeDatabase(".Xdefaults-" + std::string(host.data()));
        }
    }
    if (overrides != nullptr) {
        xcb_xrm_database_combine(overrides, &database, true);
        xcb_xrm_database_free(overrides);
    }
    return database;
}

} // namespace

TX11Resources::TX11Resources(TX11Connection& connection) : FDatabase(ReadDatabase(connection)) {}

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
