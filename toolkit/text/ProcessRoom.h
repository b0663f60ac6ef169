#pragma once

// What is left to the process of its address space and of its file descriptors, asked before a
// library that copes badly with running short is let loose: fontconfig crashes on some failed
// allocations, and reads no configuration, silently, when it cannot open a file. Each answer
// holds for the moment of asking only, so it means something where nothing else of the
// process takes memory or descriptors meanwhile.

#include <cstddef>

// Whether bytes more of address space can be had now, counted as memory the process may write
// to (as the kernel counts it against its limit on committed memory): maps that much without
// touching it, and gives it back.
bool AddressSpaceLeft(std::size_t bytes) noexcept;

// 0 when count more file descriptors (at most 64) can be opened now, otherwise the errno of the
// one that could not (EMFILE where the process has reached its limit): duplicates one that many
// times, and closes them again.
int DescriptorsLeft(int count) noexcept;
