#pragma once

// The user's X resources (the RESOURCE_MANAGER property of the screen, or ~/.Xresources and
// ~/.Xdefaults when the desktop sets none), read once when the display opens.

#include <optional>
#include <string>
#include <xcb/xcb.h>

struct xcb_xrm_database_t;

class TX11Resources {
public:
    explicit TX11Resources(xcb_connection_t* connection);
    ~TX11Resources();
    TX11Resources(const TX11Resources&) = delete;
    TX11Resources& operator=(const TX11Resources&) = delete;

    // The value of instance.resource (class Class.Resource), so that "*resource",
    // "instance.resource" and "Class.Resource" lines all apply; nothing when it is not set.
    std::optional<std::string> String(const std::string& instance, const std::string& className,
                                      const std::string& resource) const;

private:
    xcb_xrm_database_t* FDatabase = nullptr;
};
