#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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

std::string Unescaped(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const char next = value[i + 1];
        if (next == 'n') {
            result += '\n';
            i += 1;
        } else if (i + 3 < value.size() && IsOctalDigit(next) && IsOctalDigit(value[i + 2]) &&
                   IsOctalDigit(value[i + 3])) {
            result +=
                char(((next - '0') << 6) | ((value[i + 2] - '0') << 3) | (value[i + 3] - '0'));
            i += 3;
        } else {
            // "\\", "\ " and any other pair stand for the second character.
            result += next;
            i += 1;
        }
    }
    return result;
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
    while (!value.empty() && IsBlank(value.front())) {
        value.remove_prefix(1);
    }
    TEntry entry;
    if (count == 1) {
        entry.LooseBeforeResource = true;
    } else {
        entry.Application = levels[0].Component;
        entry.LooseBeforeApplication = levels[0].Loose;
        entry.LooseBeforeResource = levels[1].Loose;
    }
    entry.Resource = last;
    entry.Value = Unescaped(value);
    FEntries.push_back(std::move(entry));
}

std::optional<std::string> TX11ResourceDatabase::Find(std::string_view instance,
                                                      std::string_view className,
                                                      std::string_view resource,
                                                      std::string_view resourceClass) const {
    const TEntry* best = nullptr;
    int bestRank = 0;
    for (const TEntry& entry : FEntries) {
        const int resourceRank =
            LevelRank(entry.Resource, entry.LooseBeforeResource, resource, resourceClass);
        if (resourceRank == 0) {
            continue;
        }
        // 0 where "*" skips the application's level, below any line that names it.
        int applicationRank = 0;
        if (!entry.Application.empty()) {
            applicationRank =
                LevelRank(entry.Application, entry.LooseBeforeApplication, instance, className);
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
    return best->Value;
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
