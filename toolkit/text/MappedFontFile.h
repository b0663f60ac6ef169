#pragma once

// A font file's contents mapped into memory, for FreeType to read a face from. The toolkit
// opens the file itself rather than leaving it to FreeType, which only answers that it cannot
// open it: the errno of the failed open or mapping is the cause a person can act on (no such
// file, no permission, too many open files, not enough memory). The descriptor is closed as
// soon as the file is mapped, so that a face holds none.

#include <cstddef>
#include <string>

class TMappedFontFile {
public:
    // Raises std::runtime_error naming the path and the cause where the file cannot be opened
    // or mapped, is empty, or is not a regular file.
    explicit TMappedFontFile(const std::string& path);
    ~TMappedFontFile();
    TMappedFontFile(const TMappedFontFile&) = delete;
    TMappedFontFile& operator=(const TMappedFontFile&) = delete;

    const unsigned char* Bytes() const { return static_cast<const unsigned char*>(FBytes); }
    std::size_t Size() const { return FSize; }

private:
    void* FBytes = nullptr;
    std::size_t FSize = 0;
};
