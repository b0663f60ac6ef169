/*
 * Maps a whole font file read-only for as long as the object lives. The constructor opens, checks
 * and maps it, turning each failure into an error with the path and cause; the destructor unmaps
 * it, which ends the use of any pointer from Bytes.
 */
#include "toolkit/text/MappedFontFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::runtime_error Failure(const std::string& path, const std::string& cause) {
    return std::runtime_error("the font file '" + path + "' cannot be read: " + cause);
}

std::runtime_error Failure(const std::string& path, int error) {
    return Failure(path, std::generic_category().message(error));
}

// Closes the descriptor however the mapping ends.
struct TDescriptor {
    explicit TDescriptor(int fd) : Fd(fd) {}
    ~TDescriptor() { close(Fd); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd;
};

} // namespace

TMappedFontFile::TMappedFontFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Failure(path, errno);
    }
    // Owns the descriptor from here on, so each throw below closes it; the mapping itself outlives
    // the close.
    const TDescriptor descriptor(fd);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        throw Failure(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw Failure(path, "it is not a regular file");
    }
    // mmap refuses a length of zero with a bare "invalid argument", so an empty file is named
    // here.
    if (status.st_size <= 0) {
        throw Failure(path, "it is empty");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes == MAP_FAILED) {
        throw Failure(path, errno);
    }
    // Set only once the mapping exists: a constructor that throws runs no destructor, so munmap
    // gets only a real mapping.
    FBytes = bytes;
    FSize = size;
}

TMappedFontFile::~TMappedFontFile() {
    munmap(FBytes, FSize);
}
