/*
 * Maps a whole font file read-only into memory for the lifetime of the object. The constructor
 * opens the file, accepts only a non-empty disk file and maps it; a refusal or failed system call
 * throws an error naming the path and cause. The destructor releases the view.
 */
#include "general/WideText.h"
#include "toolkit/text/MappedFontFile.h"

#include <stdexcept>
#include <system_error>
#include <windows.h>

namespace {

std::runtime_error Failure(const std::string& path, const std::string& cause) {
    return std::runtime_error("the font file '" + path + "' cannot be read: " + cause);
}

// Must directly follow the failed call, as later system calls can overwrite the error code; a
// throw builds this before unwinding closes any handle.
std::runtime_error LastFailure(const std::string& path) {
    return Failure(path, std::system_category().message(static_cast<int>(GetLastError())));
}

// Closes the file or the mapping however the mapping ends; the view outlives both.
struct THandle {
    explicit THandle(HANDLE handle) : Handle(handle) {}
    ~THandle() { CloseHandle(Handle); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Handle;
};

} // namespace

TMappedFontFile::TMappedFontFile(const std::string& path) {
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw LastFailure(path);
    }
    const THandle fileHandle(file);
    if (GetFileType(file) != FILE_TYPE_DISK) {
        throw Failure(path, "it is not a regular file");
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) == 0) {
        throw LastFailure(path);
    }
    // Windows refuses to map a zero-length file, so this is caught first.
    if (size.QuadPart <= 0) {
        throw Failure(path, "it is empty");
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) {
        throw LastFailure(path);
    }
    const THandle mappingHandle(mapping);
    // Zero offset and length take in the whole mapping.
    void* bytes = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (bytes == nullptr) {
        throw LastFailure(path);
    }
    FBytes = bytes;
    FSize = static_cast<std::size_t>(size.QuadPart);
}

TMappedFontFile::~TMappedFontFile() {
    UnmapViewOfFile(FBytes);
}
