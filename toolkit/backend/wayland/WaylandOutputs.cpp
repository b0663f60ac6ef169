/*
 * Binds the compositor's outputs and keeps the scale of each, which arrives in two steps: the
 * scale event stores a pending value and the done event makes it current. The listener reaches its
 * entry through a raw pointer held by libwayland, so each entry lives in its own allocation and
 * stays put when the vector grows. The change callback runs after the list or the scale has been
 * updated, so it can query the new state at once.
 */
#include "toolkit/backend/wayland/WaylandOutputs.h"

#include <algorithm>
#include <utility>
#include <wayland-client.h>

namespace {

// Version 2 brings the scale and the done event.
constexpr std::uint32_t OutputVersion = 2;

TWaylandOutputs::TOutput& OutputOf(void* data) {
    return *static_cast<TWaylandOutputs::TOutput*>(data);
}

// Events of no interest get empty handlers because libwayland aborts when an event arrives whose
// listener entry is null. A factor of 0 or less is stored as 1, so a scale can be divided by.
constexpr wl_output_listener OutputListener = {
    .geometry = [](void* /*data*/, wl_output* /*output*/, std::int32_t /*x*/, std::int32_t /*y*/,
                   std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*subpixel*/,
                   const char* /*make*/, const char* /*model*/, std::int32_t /*transform*/) {},
    .mode = [](void* /*data*/, wl_output* /*output*/, std::uint32_t /*flags*/,
               std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*refresh*/) {},
    .done =
        [](void* data, wl_output* /*output*/) {
            TWaylandOutputs::TOutput& output = OutputOf(data);
            output.Owner->Done(output);
        },
    .scale = [](void* data, wl_output* /*output*/,
                std::int32_t factor) { OutputOf(data).PendingScale = std::max(1, int(factor)); },
    .name = [](void* /*data*/, wl_output* /*output*/, const char* /*name*/) {},
    .description = [](void* /*data*/, wl_output* /*output*/, const char* /*description*/) {},
};

} // namespace

TWaylandOutputs::~TWaylandOutputs() {
    for (const auto& output : FOutputs) {
        wl_output_destroy(output->Output);
    }
}

void TWaylandOutputs::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
    if (version < OutputVersion) {
        // Without a scale it is drawn for at 1, as if unknown.
        return;
    }
    auto output = std::make_unique<TOutput>();
    output->Owner = this;
    output->Name = name;
    // Bound at exactly 2 even when the compositor offers 4, so events added by later versions are
    // not sent.
    output->Output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, OutputVersion));
    wl_output_add_listener(output->Output, &OutputListener, output.get());
    FOutputs.push_back(std::move(output));
}

void TWaylandOutputs::Remove(std::uint32_t name) {
    const auto gone = std::find_if(FOutputs.begin(), FOutputs.end(),
                                   [&](const auto& output) { return output->Name == name; });
    if (gone == FOutputs.end()) {
        return;
    }
    // The proxy goes before its entry, since its listener data points into that entry.
    wl_output_destroy((*gone)->Output);
    FOutputs.erase(gone);
    if (FChanged) {
        FChanged();
    }
}

void TWaylandOutputs::Done(TOutput& output) {
    // A done event also ends changes of mode or geometry; those leave both values equal and notify
    // nobody. With Scale 1 and PendingScale 2, the scale becomes 2 and the listener is called.
    if (output.PendingScale == output.Scale) {
        return;
    }
    output.Scale = output.PendingScale;
    if (FChanged) {
        FChanged();
    }
}

int TWaylandOutputs::ScaleOf(const wl_output* output) const {
    // Only the pointers are compared, so output itself is never read.
    for (const auto& known : FOutputs) {
        if (known->Output == output) {
            return known->Scale;
        }
    }
    return 1;
}

int TWaylandOutputs::LargestScale() const {
    int largest = 1;
    for (const auto& output : FOutputs) {
        largest = std::max(largest, output->Scale);
    }
    return largest;
}
