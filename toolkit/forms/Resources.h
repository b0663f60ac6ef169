#pragma once

// Data built into the executable: files that CMake turns into arrays (drill_embed_resources)
// register themselves here under a name while the program starts.

#include <cstddef>
#include <span>
#include <string_view>

struct TResourceEntry {
    const char* Name;
    const unsigned char* Data;
    std::size_t Size;
};

// One per generated file: registers its entries during static initialisation.
class TResourceRegistrar {
public:
    template <std::size_t N>
    explicit TResourceRegistrar(const TResourceEntry (&entries)[N]) {
        Register(std::span<const TResourceEntry>(entries, N));
    }

private:
    static void Register(std::span<const TResourceEntry> entries);
};

// The bytes of the resource of that name, or nothing (an empty optional-like span with a null
// data pointer) when the executable carries none.
struct TResourceData {
    std::span<const std::byte> Bytes;
    bool Found = false;
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
    }
};
TResourceData FindResource(std::string_view name);
