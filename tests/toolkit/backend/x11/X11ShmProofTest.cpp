// The proof that a segment the server attached by its id is our memory (run under
// scripts/with-xvfb.sh). Client and server share an IPC namespace here, so the server is made
// to attach a segment of another program on purpose: the id of that segment is handed over
// while the proof is given our memory, as a server in another namespace would do with our own
// id when that number names one of its segments.

#include "toolkit/backend/x11/X11ShmProof.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::size_t OurBytes = 64 * 48 * 4;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

// A System V segment of this process, attached here, gone with the object.
class TSystemVSegment {
public:
    explicit TSystemVSegment(std::size_t bytes)
        : FBytes(bytes), FId(shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600)) {
        if (FId >= 0) {
            FAddress = shmat(FId, nullptr, 0);
            shmctl(FId, IPC_RMID, nullptr);
        }
    }
    ~TSystemVSegment() {
        if (Attached()) {
            shmdt(FAddress);
        }
    }
    TSystemVSegment(const TSystemVSegment&) = delete;
    TSystemVSegment& operator=(const TSystemVSegment&) = delete;

    bool Attached() const { return FId >= 0 && reinterpret_cast<std::intptr_t>(FAddress) != -1; }
    int Id() const { return FId; }
    std::span<std::uint8_t> Memory() const {
        return {static_cast<std::uint8_t*>(FAddress), FBytes};
    }

private:
    std::size_t FBytes;
    int FId;
    void* FAddress = reinterpret_cast<void*>(std::intptr_t(-1));
};

struct TProofCase {
    const char* Name;
    // The size of the other program's segment the server attaches; 0 for ours.
    std::size_t ForeignBytes;
    bool Ours;
};

TEST(X11ShmProof, ProvesOurSegmentAndRefusesAnotherProgramsSegmentOfOurNumber) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0) << "no X display; run under scripts/with-xvfb.sh";
    const auto shm = Owned(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
    ASSERT_TRUE(shm) << "the server lacks MIT-SHM";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    const TProofCase cases[] = {
        {"our own segment", 0, true},
        {"another program's segment larger than ours", 4U << 20U, false},
        {"another program's segment smaller than ours", 4096, false},
        // The server refuses to copy from it at all: an error, which is a "no" too.
        {"another program's segment too small for the token", 16, false},
    };
    for (const TProofCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TSystemVSegment ours(OurBytes);
        ASSERT_TRUE(ours.Attached());
        // The other program's memory is all zero, as ours is before the proof writes to it.
        TSystemVSegment foreign(std::max<std::size_t>(test.ForeignBytes, 1));
        ASSERT_TRUE(foreign.Attached());
        const int named = test.Ours ? ours.Id() : foreign.Id();
        const xcb_shm_seg_t segment = xcb_generate_id(c);
        ASSERT_FALSE(Owned(
            xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(named), 1))));

        EXPECT_EQ(ServerSeesOurSegment(c, root, segment, ours.Memory()), test.Ours);
        EXPECT_TRUE(std::all_of(ours.Memory().begin(), ours.Memory().end(), [](std::uint8_t byte) {
            return byte == 0;
        })) << "the token is left in our memory, which is the window's black image";
        EXPECT_TRUE(std::all_of(foreign.Memory().begin(), foreign.Memory().end(),
                                [](std::uint8_t byte) { return byte == 0; }))
            << "the proof wrote into the other program's memory";

        xcb_shm_detach(c, segment);
        Owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        EXPECT_FALSE(Owned(xcb_poll_for_event(c))) << "the proof left an event or an error queued";
        EXPECT_EQ(xcb_connection_has_error(c), 0);
    }
    xcb_disconnect(c);
}

} // namespace
