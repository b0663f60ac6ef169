#pragma once

// The compositor's outputs and the whole scale of each (wl_output.scale: a fractional scale is
// announced as the next whole one). A window learns from its surface which outputs it is on and
// is drawn at the largest of their scales; a change of an output's scale is told to whoever
// listens, so that the windows on it follow.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct wl_output;
struct wl_registry;

class TWaylandOutputs {
public:
    TWaylandOutputs() = default;
    ~TWaylandOutputs();
    TWaylandOutputs(const TWaylandOutputs&) = delete;
    TWaylandOutputs& operator=(const TWaylandOutputs&) = delete;

    // The registry announced an output (name is its global's), or took one away.
    void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version);
    void Remove(std::uint32_t name);

    // The scale of an output of this list; 1 for one it does not know.
    int ScaleOf(const wl_output* output) const;
    // The largest scale of all outputs, 1 without any: what a window will most likely be on
    // before it tells.
    int LargestScale() const;
    // Called after an output's scale changed, or an output went.
    void SetChangeListener(std::function<void()> listener) { FChanged = std::move(listener); }

    struct TOutput {
        TWaylandOutputs* Owner = nullptr;
        wl_output* Output = nullptr;
        std::uint32_t Name = 0;
        int Scale = 1;
        // The scale announced since the last done event.
        int PendingScale = 1;
    };
    void Done(TOutput& output);

private:
    std::vector<std::unique_ptr<TOutput>> FOutputs;
    std::function<void()> FChanged;
};
