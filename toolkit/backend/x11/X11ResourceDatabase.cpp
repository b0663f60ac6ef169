#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include "toolkit/backend/x11/X11ResourceBoolean.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace {

bool IsBinding(char c) {
    return c == '.' || c == '*';
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The first line of text, without its LF or CR LF; text goes on after it.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// An odd number of backslashes at the end: the last one is not itself escaped, so the value
// goes on in the next line.
bool ContinuesOnNextLine(std::string_view line) {
    std::size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    return backslashes % 2 == 1;
}

// Appends the value with its escapes replaced, up to the first NUL it holds.
void AppendUnescaped(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            if (next == 'n') {
                c = '\n';
                i += 1;
            } else if (i + 3 < value.size() && IsOctalDigit(next) && IsOctalDigit(value[i + 2]) &&
                       IsOctalDigit(value[i + 3])) {
                c = char(((next - '0') << 6) | ((value[i + 2] - '0') << 3) | (value[i + 3] - '0'));
                i += 3;
            } else {
                // "\\", "\ " and any other pair stand for the second character.
                c = next;
                i += 1;
            }
        }
        if (c == '\0') {
            return;
        }
        out += c;
    }
}

// Room for size elements, growing at least twofold so that many small additions stay linear.
template <class TContainer>
void ReserveFor(TContainer& container, std::size_t size) {
    if (size > container.capacity()) {
        container.reserve(std::max(size, container.capacity() * 2));
    }
}

// FNV-1a, folded to 16 bits: enough to tell most names apart at a glance.
std::uint16_t ResourceHash(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    return std::uint16_t(hash ^ (hash >> 16U));
}

// How well a line's level matches, higher being better, compared first at the application's
// level and then at the resource's; 0 is no match.
int LevelRank(std::string_view component, bool loose, std::string_view name,
              std::string_view className) {
    int kind = 0;
    if (component == name) {
        kind = 3;
    } else if (component == className) {
        kind = 2;
    } else if (component == "?") {
        kind = 1;
    } else {
        return 0;
    }
    // Name over class over "?", and within each a tight binding over a loose one: 1 to 6.
    return (kind - 1) * 2 + (loose ? 1 : 2);
}

} // namespace

void TX11ResourceDatabase::Add(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // Offsets are of 32 bits; the callers' texts are capped far below.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - FText.size()) {
        throw std::length_error("X resources of more than 4 GB in all cannot be read");
    }
    // Room for the most that the text can keep, so that a large text is not copied as it
    // grows; memory is touched only as far as it is used. A line keeps no more bytes than it
    // has, and one entry at most.
    ReserveFor(FText, FText.size() + text.size());
    ReserveFor(FEntries,
               FEntries.size() + std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        AddLine(line, text);
    }
}

void TX11ResourceDatabase::AddLine(std::string_view line, std::string_view& rest) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '!' || line[first] == '#') {
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    // The value, and only the value, goes on in the next line after a "\" at the end; it is
    // read to its end even where the name is dropped below, so that its lines are not taken
    // for names.
    std::string_view value = line.substr(colon + 1);
    std::string joined;
    if (ContinuesOnNextLine(value)) {
        joined.assign(value.substr(0, value.size() - 1));
        while (!rest.empty()) {
            const std::string_view next = TakeLine(rest);
            if (!ContinuesOnNextLine(next)) {
                joined.append(next);
                break;
            }
            joined.append(next.substr(0, next.size() - 1));
        }
        value = joined;
    }

    const std::string_view name = line.substr(first, colon - first);
    std::size_t pos = 0;
    struct TLevel {
        std::string_view Component;
        bool Loose = false;
    };
    // A resource two levels deep is matched by names of one or two components; names of more
    // are read only to be dropped.
    std::array<TLevel, 2> levels;
    std::size_t count = 0;
    std::string_view last;
    for (;;) {
        bool loose = false;
        while (pos < name.size() && IsBinding(name[pos])) {
            loose = loose || name[pos] == '*';
            ++pos;
        }
        const std::size_t start = pos;
        if (pos < name.size() && name[pos] == '?') {
            ++pos;
        } else {
            while (pos < name.size() && IsNameChar(name[pos])) {
                ++pos;
            }
        }
        if (pos == start) {
            // A binding with no component after it, or no name at all.
            return;
        }
        last = name.substr(start, pos - start);
        if (count < levels.size()) {
            levels[count] = {last, loose};
        }
        ++count;
        if (pos == name.size() || !IsBinding(name[pos])) {
            break;
        }
    }
    if (name.find_first_not_of(" \t", pos) != std::string_view::npos) {
        return;
    }
    // The last component names the resource itself, which "?" cannot; "resource: value"
    // without "*" names a resource one level deep, no application's.
    if (last == "?" || count > levels.size() || (count == 1 && !levels[0].Loose)) {
        return;
    }
    TEntry entry;
    entry.Start = std::uint32_t(FText.size());
    const std::string_view resource = last;
    if (count == 1) {
        entry.LooseBeforeResource = true;
    } else {
        FText.append(levels[0].Component);
        entry.ApplicationLength = std::uint32_t(levels[0].Component.size());
        entry.LooseBeforeApplication = levels[0].Loose;
        entry.LooseBeforeResource = levels[1].Loose;
    }
    FText.append(resource);
    entry.ResourceLength = std::uint32_t(resource.size());
    entry.ResourceHash = ResourceHash(resource);
    const std::size_t valueStart = FText.size();
    // Trimmed after the escapes are read: "\ " at the end is a blank, not a backslash, and goes
    // like any blank around the value.
    AppendUnescaped(FText, value);
    const std::string_view unescaped = std::string_view(FText).substr(valueStart);
    const std::string_view trimmed = TrimResourceBlanks(unescaped);
    const std::size_t leading = std::size_t(trimmed.data() - unescaped.data());
    const std::size_t length = trimmed.size();
    FText.erase(valueStart, leading);
    FText.resize(valueStart + length);
    entry.ValueLength = std::uint32_t(length);
    FEntries.push_back(entry);
}

std::string_view TX11ResourceDatabase::Application(const TEntry& entry) const {
    return std::string_view(FText).substr(entry.Start, entry.ApplicationLength);
}

std::string_view TX11ResourceDatabase::Resource(const TEntry& entry) const {
    return std::string_view(FText).substr(entry.Start + entry.ApplicationLength,
                                          entry.ResourceLength);
}

std::string_view TX11ResourceDatabase::Value(const TEntry& entry) const {
    return std::string_view(FText).substr(std::size_t(entry.Start) + entry.ApplicationLength +
                                              entry.ResourceLength,
                                          entry.ValueLength);
}

std::optional<std::string> TX11ResourceDatabase::Find(std::string_view instance,
                                                      std::string_view className,
                                                      std::string_view resource,
                                                      std::string_view resourceClass) const {
    const std::uint16_t nameHash = ResourceHash(resource);
    const std::uint16_t classHash = ResourceHash(resourceClass);
    const TEntry* best = nullptr;
    int bestRank = 0;
    for (const TEntry& entry : FEntries) {
        if (entry.ResourceHash != nameHash && entry.ResourceHash != classHash) {
            continue;
        }
        const int resourceRank =
            LevelRank(Resource(entry), entry.LooseBeforeResource, resource, resourceClass);
        if (resourceRank == 0) {
            continue;
        }
        // 0 where "*" skips the application's level, below any line that names it.
        int applicationRank = 0;
        if (entry.ApplicationLength > 0) {
            applicationRank =
                LevelRank(Application(entry), entry.LooseBeforeApplication, instance, className);
            if (applicationRank == 0) {
                continue;
            }
        }
        // The application's level first: a resource's rank is at most 6.
        const int rank = applicationRank * 8 + resourceRank;
        // At equal rank the lines name the same thing, and the later one overrides.
        if (rank >= bestRank) {
            best = &entry;
            bestRank = rank;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return std::string(Value(*best));
}

std::optional<std::string> TX11ResourceDatabase::Find(std::string_view instance,
                                                      std::string_view className,
                                                      std::string_view resource) const {
    if (instance.empty() || className.empty() || resource.empty()) {
        return std::nullopt;
    }
    std::string resourceClass(resource);
    if (resourceClass[0] >= 'a' && resourceClass[0] <= 'z') {
        resourceClass[0] = char(resourceClass[0] - 'a' + 'A');
    }
    return Find(instance, className, resource, resourceClass);
}
