#pragma once

#include <cstddef>
#include <thread>
#include <vector>

// Runs work(i) for i = 0 .. count - 1, each on a thread of its own but the last, which runs on
// the calling thread; returns when all have ended.
template <typename Work> void inParallel(size_t count, Work work)
{
    if (count == 0)
        return;
    std::vector<std::thread> running;
    for (size_t i = 0; i + 1 < count; ++i)
        running.emplace_back(work, i);
    work(count - 1);
    for (std::thread &t : running)
        t.join();
}
