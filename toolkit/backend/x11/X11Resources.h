#pragma once

// The user's X resources, read once when the display opens, where X programs look for them:
// the RESOURCE_MANAGER property of the first screen (what xrdb loads), or, when the desktop
// sets none, ~/.Xresources or else ~/.Xdefaults; then the file that XENVIRONMENT names, or
// else ~/.Xdefaults-<host>, on top.

#include <optional>
#include <string>

class TX11Connection;
struct xcb_xrm_database_t;

class TX11Resources {
public:
    // Raises EDisplayError when the server sends a RESOURCE_MANAGER reply that contradicts
    // itself.
    explicit TX11Resources(TX11Connection& connection);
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
