#pragma once

#include <cstddef>
#include <functional>

// Runs work(i) for every i below count, spread over up to four of the
// machine's cores with the calling thread among them; returns once all are done. The work must not
// touch the device or the file layer, which belong to the calling thread.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work);
