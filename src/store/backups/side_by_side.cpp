/*
 * Runs numbered jobs on the caller's thread and its helpers, each thread taking the next index
 * from a shared atomic counter until the count is reached or a job has thrown.
 */
#include "store/backups/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace mabu {

void forEachSideBySide(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto run = [&] {
        for (std::size_t i; !failed.load() && (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
                failed = true;
            }
        }
    };
    {
        // A jthread joins when destroyed, so the end of this block waits for the helpers; only
        // then may errors be read without a lock.
        std::vector<std::jthread> helpers;
        const std::size_t extra = std::min(threads, count) > 1 ? std::min(threads, count) - 1 : 0;
        helpers.reserve(extra);
        for (std::size_t t = 0; t < extra; ++t) {
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) {
                break;  // no more threads to be had: those there do it all
            }
        }
        run();
    }
    // Slots stand in index order, so the first one set belongs to the lowest index that threw.
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace mabu
