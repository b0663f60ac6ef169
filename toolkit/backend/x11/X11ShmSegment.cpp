#include "toolkit/backend/x11/X11ShmSegment.h"

#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ShmProof.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

bool TX11ShmSegment::Attach(std::size_t bytes) {
    Release();
    // A memory file that cannot be made or passed (an old kernel, a filter on system calls)
    // leaves the id, proved.
    return (FConnection.ShmTakesDescriptors() && AttachDescriptor(bytes)) || AttachSystemV(bytes);
}

bool TX11ShmSegment::AttachDescriptor(std::size_t bytes) {
    const int fd = memfd_create("x11-image", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    void* address = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0) {
        address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (address == MAP_FAILED) {
        close(fd);
        return false;
    }
    xcb_connection_t* c = FConnection.Get();
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // XCB owns the descriptor from here on: it closes it once sent, or at once on a broken
    // connection. The mapping stays ours.
    const TX11Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 1)));
    if (error) {
        munmap(address, bytes);
        return false;
    }
    Keep(segment, address, bytes, true);
    return true;
}

bool TX11ShmSegment::AttachSystemV(std::size_t bytes) {
    // The proof's token needs room at the start, even in the smallest window.
    const std::size_t size = std::max(bytes, ShmProofBytes);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    // shmat fails with the address (void*)-1, compared here as the integer it is.
    if (reinterpret_cast<std::intptr_t>(address) == -1) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    xcb_connection_t* c = FConnection.Get();
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    const TX11Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 1)));
    // Marked for removal now, the segment goes away once both sides have detached, even if
    // the process dies.
    shmctl(id, IPC_RMID, nullptr);
    const bool ours =
        !error && ServerSeesOurSegment(c, FConnection.Screen()->root, segment,
                                       std::span(static_cast<std::uint8_t*>(address), size));
    if (!ours) {
        if (!error) {
            // Attached, but to a segment of another program that has our number.
            xcb_shm_detach(c, segment);
        }
        shmdt(address);
        return false;
    }
    Keep(segment, address, size, false);
    return true;
}

void TX11ShmSegment::Keep(xcb_shm_seg_t id, void* memory, std::size_t bytes, bool mapped) {
    FId = id;
    FMemory = static_cast<std::uint8_t*>(memory);
    FBytes = bytes;
    FMapped = mapped;
}

void TX11ShmSegment::Release() {
    if (FMemory == nullptr) {
        return;
    }
    xcb_shm_detach(FConnection.Get(), FId);
    // The server must be done with the memory before it leaves our address space.
    FConnection.RoundTrip();
    if (FMapped) {
        munmap(FMemory, FBytes);
    } else {
        shmdt(FMemory);
    }
    FId = 0;
    FMemory = nullptr;
    FBytes = 0;
}
