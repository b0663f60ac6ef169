#pragma once

// The sd-bus functions of libsystemd, loaded when the program first joins a bus rather than
// linked: a program that never joins one (or joins only after its first frame) does not pay
// for mapping and relocating libsystemd and its own libraries at start. The header still gives
// the types, constants and vtable macros; only the functions come through the table.
//
// Error policy: a library that cannot be loaded, or lacks a function, raises ESdBusUnavailable
// naming the library and the loader's reason; nothing is half loaded.

#include <stdexcept>
#include <systemd/sd-bus.h>

class ESdBusUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library's name as the dynamic loader looks it up.
inline constexpr const char* SdBusLibraryName = "libsystemd.so.0";

// Each symbol the toolkit uses: the table's field and the library's name of it.
#define DRILL_SD_BUS_FUNCTIONS(X)                                                                  \
    X(AddFallbackVtable, sd_bus_add_fallback_vtable)                                               \
    X(AddFilter, sd_bus_add_filter)                                                                \
    X(AddObjectVtable, sd_bus_add_object_vtable)                                                   \
    X(CallAsync, sd_bus_call_async)                                                                \
    X(CallMethodAsync, sd_bus_call_method_async)                                                   \
    X(CloseUnref, sd_bus_close_unref)                                                              \
    X(EmitSignal, sd_bus_emit_signal)                                                              \
    X(ErrorSet, sd_bus_error_set)                                                                  \
    X(ErrorSetf, sd_bus_error_setf)                                                                \
    X(GetEvents, sd_bus_get_events)                                                                \
    X(GetFd, sd_bus_get_fd)                                                                        \
    X(GetTimeout, sd_bus_get_timeout)                                                              \
    X(GetUniqueName, sd_bus_get_unique_name)                                                       \
    X(MatchSignalAsync, sd_bus_match_signal_async)                                                 \
    X(MessageAppend, sd_bus_message_append)                                                        \
    X(MessageCloseContainer, sd_bus_message_close_container)                                       \
    X(MessageEnterContainer, sd_bus_message_enter_container)                                       \
    X(MessageExitContainer, sd_bus_message_exit_container)                                         \
    X(MessageGetError, sd_bus_message_get_error)                                                   \
    X(MessageIsMethodError, sd_bus_message_is_method_error)                                        \
    X(MessageIsSignal, sd_bus_message_is_signal)                                                   \
    X(MessageNewMethodCall, sd_bus_message_new_method_call)                                        \
    X(MessageNewMethodReturn, sd_bus_message_new_method_return)                                    \
    X(MessageOpenContainer, sd_bus_message_open_container)                                         \
    X(MessagePeekType, sd_bus_message_peek_type)                                                   \
    X(MessageRead, sd_bus_message_read)                                                            \
    X(MessageSkip, sd_bus_message_skip)                                                            \
    X(MessageUnref, sd_bus_message_unref)                                                          \
    X(New, sd_bus_new)                                                                             \
    X(OpenUser, sd_bus_open_user)                                                                  \
    X(Process, sd_bus_process)                                                                     \
    X(Ref, sd_bus_ref)                                                                             \
    X(ReplyMethodReturn, sd_bus_reply_method_return)                                               \
    X(Send, sd_bus_send)                                                                           \
    X(SetAddress, sd_bus_set_address)                                                              \
    X(SetBusClient, sd_bus_set_bus_client)                                                         \
    X(SetConnectedSignal, sd_bus_set_connected_signal)                                             \
    X(SlotUnref, sd_bus_slot_unref)                                                                \
    X(Start, sd_bus_start)                                                                         \
    X(Unref, sd_bus_unref)                                                                         \
    X(VtableFormat, sd_bus_object_vtable_format)

// The functions, each a pointer of the library function's own type (the variadic ones too);
// and the vtable format the library reads, which only a library that reads the vtables below
// has.
struct TSdBusFunctions {
// Field is the name being declared, which no parentheses may enclose.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define DRILL_SD_BUS_FIELD(Field, symbol) decltype(&(symbol)) Field = nullptr;
    DRILL_SD_BUS_FUNCTIONS(DRILL_SD_BUS_FIELD)
#undef DRILL_SD_BUS_FIELD
};

// The first entry of a vtable, as SD_BUS_VTABLE_START gives it but for the format reference:
// that one names the library's own number, which a program that links the library gets from
// the linker and this one has only once the library is loaded. The library reads only whether
// the reference is there; that it reads the format is checked when it is loaded.
inline constexpr unsigned SdBusVtableFormat = 242;
#define DRILL_SD_BUS_VTABLE_START(Flags)                                                           \
    {                                                                                              \
        .type = _SD_BUS_VTABLE_START, .flags = (Flags),                                            \
        .x = {.start = {.element_size = sizeof(sd_bus_vtable),                                     \
                        .features = _SD_BUS_VTABLE_PARAM_NAMES,                                    \
                        .vtable_format_reference = &SdBusVtableFormat}},                           \
    }

// Loads library and resolves every function; raises ESdBusUnavailable when it cannot. The first
// table loaded stays for the program's life; a later call only checks that its library would
// do.
void LoadSdBus(const char* library = SdBusLibraryName);

// The loaded functions; loads the library first where nothing has yet (and then raises as
// LoadSdBus does).
const TSdBusFunctions& SdBus();
