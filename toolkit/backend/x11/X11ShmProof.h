#pragma once

// Whether a segment the X server attached by its id is really ours. An id counts only inside
// one IPC namespace: a server in another (a container that shares the host's X socket but not
// its IPC namespace) looks the number up among its own segments, and where one of them has it,
// the attach succeeds on that program's memory. The server would then show that memory in our
// window, and our pixels would never reach it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <xcb/shm.h>
#include <xcb/xcb.h>

// The bytes at the start of the segment the proof writes to; the memory must hold as many.
inline constexpr std::size_t ShmProofBytes = 32;

// Writes random bytes into the start of memory, our mapping of the segment, has the server
// copy them from its segment into a pixmap on the screen of root and reads the pixmap back:
// the server maps our memory only if the bytes come back. The start of memory is zero again
// afterwards. An error of the server (a segment of theirs too small for the copy, say) is an
// answer, not a fault: false, and nothing reaches the event queue.
bool ServerSeesOurSegment(xcb_connection_t* connection, xcb_window_t root, xcb_shm_seg_t segment,
                          std::span<std::uint8_t> memory);
