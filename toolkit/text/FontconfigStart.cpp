#include "toolkit/text/FontconfigStart.h"

#include "toolkit/text/ProcessRoom.h"

#include <cstddef>
#include <exception>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace {

// What fontconfig may need to start, with a wide margin: reading Debian's configuration and
// caches for the two families the program installs grows the address space by 0.65 MB, and
// scanning the fonts without any cache by 1.5 MB. Left short of memory while it parses its
// configuration, fontconfig 2.14 crashes the process (in FcRuleDestroy, as the parser ends an
// element), so it only starts where this much is left.
constexpr std::size_t FontconfigBytes = std::size_t{8} << 20;

// The most descriptors fontconfig holds at once while it reads its configuration (a folder of
// files and one of them). Without them it reads no configuration, says only that it could not
// open a file, and then finds no font at all.
constexpr int FontconfigDescriptors = 2;

// What a match may take; fontconfig answers one from the caches it has mapped, in a few
// kilobytes.
constexpr std::size_t MatchBytes = std::size_t{1} << 20;

// The stack of the thread that starts fontconfig. It reads its configuration by recursion, an
// included file at a time; 84 KB deep here with the caches and 87 KB without them. A thread
// otherwise takes the size that RLIMIT_STACK gives the main thread, which can be less (and,
// under an address-space limit, costs the 8 MB it usually is).
constexpr std::size_t LookupStackBytes = std::size_t{1} << 20;

// Starting fontconfig beside the display is only done where neither can leave the other
// short: where this much address space and this many descriptors are left, while the whole
// start takes some 20 MB and 4 descriptors. Where less is left, fontconfig starts first and
// alone, so that what was checked still holds while it runs. The thread would cost more there
// too: glibc gives a thread a heap of its own only where it can map 128 MB (to find 64 MB on a
// 64 MB boundary), and otherwise maps a whole page for each of the thread's allocations; 2,000
// allocations of 32 bytes then take 8 MB.
constexpr std::size_t ThreadBytes = std::size_t{256} << 20;
constexpr int ThreadDescriptors = 16;

// Raises std::runtime_error when less memory than bytes is left for fontconfig to work in.
void RequireMemory(std::size_t bytes, const std::string& purpose) {
    if (!AddressSpaceLeft(bytes)) {
        throw std::runtime_error("not enough memory is left " + purpose + " (fontconfig needs " +
                                 std::to_string(bytes >> 20) +
                                 " MB more); close other programs or raise the limit on the "
                                 "program's memory (ulimit -v)");
    }
}

// Starts fontconfig, reading its configuration and caches, where it can do so without running
// short; raises the cause where it cannot.
void StartFontconfig() {
    RequireMemory(FontconfigBytes, "to read the font configuration");
    if (const int error = DescriptorsLeft(FontconfigDescriptors); error != 0) {
        throw std::runtime_error("fontconfig cannot read its configuration, so no font can be "
                                 "found: " +
                                 std::generic_category().message(error) + " (it needs " +
                                 std::to_string(FontconfigDescriptors) +
                                 " file descriptors; see ulimit -n)");
    }
    if (FcInit() == FcFalse) {
        throw std::runtime_error("fontconfig could not be initialised, so no font can be found; "
                                 "check the fontconfig configuration");
    }
}

// fontconfig's start, on a thread of its own where there is room for one and otherwise at
// once. The thread touches nothing but fontconfig and the members it reports in; the caller
// touches fontconfig, FoundFiles and those members only after joining it.
class TLookupThread {
public:
    TLookupThread() = default;
    ~TLookupThread() {
        Join();
        if (FFontconfigStarted) {
            // No face cache released it: start-up ended before any face was loaded, or files
            // were looked up without a face being made of them.
            FcFini();
        }
    }
    TLookupThread(const TLookupThread&) = delete;
    TLookupThread& operator=(const TLookupThread&) = delete;

    void Start() {
        if (FStarted) {
            return;
        }
        FStarted = true;
        FFontconfigStarted = true;
        if (!RoomForThread() || !StartThread()) {
            Attempt();
        }
    }

    // Once it returns, fontconfig has started; otherwise it raises why not. The failure of a
    // start begun by Start is raised once, and the next call tries again.
    void Ready() {
        Join();
        if (FError) {
            std::rethrow_exception(std::exchange(FError, nullptr));
        }
        if (!FReady) {
            FFontconfigStarted = true;
            StartFontconfig();
            FReady = true;
        }
    }

    void Join() {
        if (FRunning) {
            pthread_join(FThread, nullptr);
            FRunning = false;
        }
    }

    // fontconfig has been released: the next Start or Ready starts it afresh.
    void Released() {
        FStarted = false;
        FReady = false;
        FFontconfigStarted = false;
        FError = nullptr;
    }

private:
    bool FStarted = false;
    bool FFontconfigStarted = false;
    bool FReady = false;
    bool FRunning = false;
    std::exception_ptr FError;
    pthread_t FThread{};

    static bool RoomForThread() {
        return AddressSpaceLeft(ThreadBytes) && DescriptorsLeft(ThreadDescriptors) == 0;
    }

    // False where no thread can be had (a limit on threads or memory).
    bool StartThread() {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) {
            return false;
        }
        FRunning = pthread_attr_setstacksize(&attributes, LookupStackBytes) == 0 &&
                   pthread_create(&FThread, &attributes, Run, this) == 0;
        pthread_attr_destroy(&attributes);
        return FRunning;
    }

    static void* Run(void* self) {
        static_cast<TLookupThread*>(self)->Attempt();
        return nullptr;
    }

    void Attempt() noexcept {
        try {
            StartFontconfig();
            FReady = true;
        } catch (...) {
            FError = std::current_exception();
        }
    }
};

// Destroyed after the face cache, which is made later, so that releasing fontconfig can still
// wait for the thread.
TLookupThread LookupThread;

} // namespace

void BeginFontconfigStart() {
    LookupThread.Start();
}

void AwaitFontconfig() {
    LookupThread.Ready();
}

void RequireMatchMemory(const std::string& family) {
    RequireMemory(MatchBytes, "to look up the font '" + family + "'");
}

void ReleaseFontconfig() {
    LookupThread.Join();
    FcFini();
    LookupThread.Released();
}
