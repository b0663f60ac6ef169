#include "toolkit/backend/x11/X11Resources.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ReplyData.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void LeaveOut(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s: the X resources in %s are left out: %s\n",
                 program_invocation_short_name, path.c_str(), why.c_str());
}

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

// Closes the file however the reading ends.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor() { close(FFd); }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// The text of a resource file; nothing when there is no such file, or when it is left out.
std::optional<std::string> ReadResourceFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            LeaveOut(path, std::string("it cannot be opened (") + std::strerror(errno) + ")");
        }
        return std::nullopt;
    }
    const TFileDescriptor file(fd);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        LeaveOut(path, std::string("its type cannot be read (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        LeaveOut(path, std::string("it is ") + KindOf(status.st_mode) + ", not a regular file");
        return std::nullopt;
    }
    const std::string tooLarge =
        "it is larger than " + std::to_string(MaxResourceFileBytes >> 20) + " MB";
    if (std::uintmax_t(status.st_size) > MaxResourceFileBytes) {
        LeaveOut(path, tooLarge);
        return std::nullopt;
    }
    // Read to the end rather than by the size, which may have changed since.
    std::string text;
    text.reserve(std::size_t(status.st_size));
    std::array<char, 16384> chunk{};
    for (;;) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            LeaveOut(path, std::string("it cannot be read (") + std::strerror(errno) + ")");
            return std::nullopt;
        }
        if (got == 0) {
            return text;
        }
        text.append(chunk.data(), std::size_t(got));
        if (text.size() > MaxResourceFileBytes) {
            LeaveOut(path, tooLarge);
            return std::nullopt;
        }
    }
}

// A file of the home folder; nothing when HOME is not set.
std::optional<std::string> ReadHomeFile(const std::string& name) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return std::nullopt;
    }
    return ReadResourceFile(std::string(home) + "/" + name);
}

TX11ResourceDatabase ReadDatabase(TX11Connection& connection) {
    TX11ResourceDatabase database;
    std::optional<std::string> resources = ReadResourceManager(connection);
    if (!resources) {
        resources = ReadHomeFile(".Xresources");
    }
    if (!resources) {
        resources = ReadHomeFile(".Xdefaults");
    }
    if (resources) {
        database.Add(*resources);
    }
    // Added after, so that they override the lines of the same names.
    std::optional<std::string> overrides;
    if (const char* environment = std::getenv("XENVIRONMENT")) {
        overrides = ReadResourceFile(environment);
    } else {
        std::array<char, HOST_NAME_MAX + 1> host{};
        if (gethostname(host.data(), host.size() - 1) == 0) {
            overrides = ReadHomeFile(".Xdefaults-" + std::string(host.data()));
        }
    }
    if (overrides) {
        database.Add(*overrides);
    }
    return database;
}

} // namespace

std::optional<std::string> ReadRootText(TX11Connection& connection, xcb_atom_t property,
                                        const std::string& what) {
    xcb_connection_t* c = connection.Get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // All of it in one reply: the length asked for is counted in units of 4 bytes.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, root, property, XCB_ATOM_STRING, 0, UINT32_MAX / 4U);
    TX11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply) {
        connection.Check();
        throw EDisplayError("the X display '" + connection.Name() +
                            "' did not answer the request for its " + what);
    }
    const auto value = PropertyValueBytes(*reply);
    if (!value) {
        throw EDisplayError("the X display '" + connection.Name() + "' sent its " + what +
                            " in a reply shorter than it says; the server is at fault");
    }
    if (reply->type != XCB_ATOM_STRING || reply->format != 8 || value->empty()) {
        return std::nullopt;
    }
    return std::string(value->begin(), value->end());
}

std::optional<std::string> ReadResourceManager(TX11Connection& connection) {
    return ReadRootText(connection, XCB_ATOM_RESOURCE_MANAGER, "resources (RESOURCE_MANAGER)");
}

TX11Resources::TX11Resources(TX11Connection& connection) : FDatabase(ReadDatabase(connection)) {}
