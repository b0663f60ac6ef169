#include "toolkit/access/SdBusLibrary.h"

#include <dlfcn.h>
#include <string>

namespace {

TSdBusFunctions Functions;
bool Loaded = false;

std::string LoaderError() {
    const char* error = dlerror();
    return error != nullptr ? error : "no reason given";
}

template <typename TFunction>
void Resolve(void* handle, const char* library, const char* symbol, TFunction& function) {
    // Cleared first: only an error of this lookup is read after it.
    dlerror();
    void* address = dlsym(handle, symbol);
    if (address == nullptr) {
        const std::string why = LoaderError();
        dlclose(handle);
        throw ESdBusUnavailable(std::string("cannot find ") + symbol + " in " + library + ": " +
                                why);
    }
    // POSIX guarantees that a function's address survives the round trip through void*.
    function = reinterpret_cast<TFunction>(address);
}

} // namespace

void LoadSdBus(const char* library) {
    // Looked up in full even when a library is loaded already, so that one that is not there,
    // or lacks a function, is never taken for the one loaded; a second opening of the same
    // library gives the same handle and is only counted.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw ESdBusUnavailable(std::string("cannot load ") + library + ": " + LoaderError());
    }
    TSdBusFunctions functions;
#define DRILL_SD_BUS_RESOLVE(Field, symbol) Resolve(handle, library, #symbol, functions.Field);
    DRILL_SD_BUS_FUNCTIONS(DRILL_SD_BUS_RESOLVE)
#undef DRILL_SD_BUS_RESOLVE
    if (Loaded) {
        // The table in use stays, with the library it came from.
        dlclose(handle);
        return;
    }
    Functions = functions;
    Loaded = true;
}

const TSdBusFunctions& SdBus() {
    if (!Loaded) {
        LoadSdBus();
    }
    return Functions;
}
