#pragma once

// A block of our memory that the X server has attached as an MIT-SHM segment, for images to
// reach it without travelling inside the requests.
//
// Where the server takes a file descriptor (MIT-SHM 1.2) the block is an anonymous memory file
// passed over the socket: it cannot name anything but our memory. An older server takes only
// the id of a System V segment, which a server in another IPC namespace resolves among its own
// segments; that attach is used only once the server has shown that it reads our memory
// (ServerSeesOurSegment).

#include <cstddef>
#include <cstdint>
#include <xcb/shm.h>

class TX11Connection;

class TX11ShmSegment {
public:
    explicit TX11ShmSegment(TX11Connection& connection) : FConnection(connection) {}
    ~TX11ShmSegment() { Release(); }
    TX11ShmSegment(const TX11ShmSegment&) = delete;
    TX11ShmSegment& operator=(const TX11ShmSegment&) = delete;

    // Attaches a zeroed block of bytes (more than 0); false when the server cannot be given one
    // of ours (system limits, a server that cannot reach our memory): the plain requests work
    // everywhere.
    bool Attach(std::size_t bytes);
    // Detaches the block once the server is done with it, and unmaps it; nothing when none is
    // attached.
    void Release();

    // The server's name of the block, and our mapping of it; null while none is attached.
    xcb_shm_seg_t Id() const { return FId; }
    std::uint8_t* Memory() const { return FMemory; }

private:
    bool AttachDescriptor(std::size_t bytes);
    bool AttachSystemV(std::size_t bytes);
    void Keep(xcb_shm_seg_t id, void* memory, std::size_t bytes, bool mapped);

    TX11Connection& FConnection;
    xcb_shm_seg_t FId = 0;
    std::uint8_t* FMemory = nullptr;
    std::size_t FBytes = 0;
    // Mapped with mmap (a memory file) rather than attached with shmat (a System V segment).
    bool FMapped = false;
};
