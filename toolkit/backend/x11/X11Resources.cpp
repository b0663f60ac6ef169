/*
 * Gathers the user's X resources into one database. ReadDatabase takes a text from the display's
 * root property or, failing that, from a file in the home folder, then adds one more file on top,
 * and the order of the Add calls decides which line wins. Trouble with a file costs only that
 * file, while trouble with the server's reply raises EDisplayError and ends the whole reading.
 * TX11Resources keeps the finished database and replaces it as a whole.
 */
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

// The words for a text of bytes over the bound, as every reader of resources says it.
std::string TooLarge(std::uintmax_t bytes) {
    // The shift rounds down to whole megabytes of 1048576 bytes: a bound of 5000000 would be told
    // as 4 MB, hence the exact count beside it.
    return "it is " + std::to_string(bytes) + " bytes, larger than the " +
           std::to_string(MaxResourceBytes >> 20) + " MB (" + std::to_string(MaxResourceBytes) +
           " bytes) read";
}

// Called once a regular file has been ruled out. A symbolic link does not get here, since fstat
// describes what open reached through it, so character and block devices share the last answer.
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
    // A copy would close the same number twice, and the second close could hit a file opened in
    // between.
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
    // Asked of the open descriptor, not of the path, so the type and size belong to the very file
    // that is read below.
    if (fstat(fd, &status) != 0) {
        LeaveOut(path, std::string("its type cannot be read (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        LeaveOut(path, std::string("it is ") + KindOf(status.st_mode) + ", not a regular file");
        return std::nullopt;
    }
    if (std::uintmax_t(status.st_size) > MaxResourceBytes) {
        LeaveOut(path, TooLarge(std::uintmax_t(status.st_size)));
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
        // An empty file gives an empty text, not nothing, so an empty ~/.Xresources still keeps
        // ~/.Xdefaults from being read.
        if (got == 0) {
            return text;
        }
        text.append(chunk.data(), std::size_t(got));
        // Checked after each chunk, so the text passes the bound by at most one chunk of 16384
        // bytes, however fast the file grows.
        if (text.size() > MaxResourceBytes) {
            // It grew since its size was taken; how far, only reading to its end would tell.
            LeaveOut(path, "it has grown while it was read; " + TooLarge(text.size()));
            return std::nullopt;
        }
    }
}

// A file of the home folder; nothing when HOME is not set.
std::optional<std::string> ReadHomeFile(const std::string& name) {
    const char* home = std::getenv("HOME");
    // An empty HOME would turn the name into a file of the root folder, such as /.Xresources.
    if (home == nullptr || *home == '\0') {
        return std::nullopt;
    }
    return ReadResourceFile(std::string(home) + "/" + name);
}

TX11ResourceDatabase ReadDatabase(TX11Connection& connection) {
    TX11ResourceDatabase database;
    bool fromProperty = false;
    {
        // Read straight from the reply, which is freed before the files are read.
        const TX11RootText property = ReadResourceManagerProperty(connection);
        // A property set to an empty text has no Text and Bytes of 0, so it falls through to the
        // files without a message.
        if (property.Text) {
            database.Add(*property.Text);
            fromProperty = true;
        } else if (property.Bytes > MaxResourceBytes) {
            std::fprintf(stderr,
                         "%s: the X resources of the display (RESOURCE_MANAGER) are left out: "
                         "%s; the resource files are read in their place\n",
                         program_invocation_short_name, TooLarge(property.Bytes).c_str());
        }
    }
    std::optional<std::string> resources;
    if (!fromProperty) {
        resources = ReadHomeFile(".Xresources");
    }
    if (!fromProperty && !resources) {
        resources = ReadHomeFile(".Xdefaults");
    }
    if (resources) {
        database.Add(*resources);
    }
    // Added after, so that they override the lines of the same names.
    std::optional<std::string> overrides;
    // XENVIRONMENT rules out the host's file by being set at all, even when the file it names
    // cannot be read.
    if (const char* environment = std::getenv("XENVIRONMENT")) {
        overrides = ReadResourceFile(environment);
    } else {
        std::array<char, HOST_NAME_MAX + 1> host{};
        // One byte less than the array holds, so a name cut short still ends in a zero.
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

TX11RootText TakeRootText(TX11Connection& connection, xcb_get_property_cookie_t cookie,
                          const std::string& what, std::size_t maxBytes) {
    xcb_connection_t* c = connection.Get();
    TX11RootText text;
    text.Reply.reset(xcb_get_property_reply(c, cookie, nullptr));
    if (!text.Reply) {
        connection.Check();
        throw EDisplayError("the X display '" + connection.Name() +
                            "' did not answer the request for its " + what);
    }
    const xcb_get_property_reply_t& reply = *text.Reply;
    const auto value = PropertyValueBytes(reply);
    if (!value) {
        throw EDisplayError("the X display '" + connection.Name() + "' sent its " + what +
                            " in a reply shorter than it says; the server is at fault");
    }
    // A property that is not set comes with no type and ends here too, with Bytes left at 0, so
    // callers cannot tell it from one of another type.
    if (reply.type != XCB_ATOM_STRING || reply.format != 8) {
        return text;
    }
    // What came plus what the server still holds: 1000 bytes received and 500 left make 1500, over
    // a bound of 1000, and Text stays empty rather than cut short.
    text.Bytes = value->size() + reply.bytes_after;
    if (text.Bytes > maxBytes || value->empty()) {
        return text;
    }
    text.Text = std::string_view(reinterpret_cast<const char*>(value->data()), value->size());
    return text;
}

TX11RootText ReadResourceManagerProperty(TX11Connection& connection) {
    return TakeRootText(connection,
                        connection.AskRootText(XCB_ATOM_RESOURCE_MANAGER, MaxResourceBytes),
                        "resources (RESOURCE_MANAGER)", MaxResourceBytes);
}

TX11Resources::TX11Resources(TX11Connection& connection) : FDatabase(ReadDatabase(connection)) {}

void TX11Resources::ReadAgain(TX11Connection& connection) {
    FDatabase = TX11ResourceDatabase();
    FDatabase = ReadDatabase(connection);
}
