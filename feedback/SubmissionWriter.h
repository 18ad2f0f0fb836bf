#pragma once

// Stores the requests the server takes on a thread of its own, so that no
// connection waits for the disk: a stalled read would hide the pauses by which
// the server tells the messages apart.
//
// Requests that arrive while the store is busy go into one transaction together;
// when that fails, each is tried in a transaction of its own, so that one request
// the store cannot take (on a nearly full disk, say) keeps no other from being
// stored. What the store refused stays in memory, in the server's budget, and is
// tried again a while later.

#include "feedback/MemoryBudget.h"
#include "feedback/SubmissionStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace scrivala {

class SubmissionWriter {
public:
    // Called on the writer's thread with the reason whenever storing fails.
    using ErrorHandler = std::function<void(const std::string&)>;
    // Called on the writer's thread after requests were stored or refused.
    using ProgressHandler = std::function<void()>;

    // The requests' memory is counted in `budget`, which must outlive the writer.
    SubmissionWriter(std::unique_ptr<SubmissionStore> store, MemoryBudget& budget, ErrorHandler onError,
                     std::chrono::milliseconds retryDelay = std::chrono::seconds(1));
    // Finishes, when Finish was not called.
    ~SubmissionWriter();
    SubmissionWriter(const SubmissionWriter&) = delete;
    SubmissionWriter& operator=(const SubmissionWriter&) = delete;

    // Once this returns, only the new handler is called.
    void OnProgress(ProgressHandler handler);

    // Holds the request's memory in the budget until it is stored.
    void Post(ReceivedRequest request);
    // True while requests wait that the store refused at their last try.
    bool Failing() const { return failing_; }
    // How many requests were stored so far.
    std::size_t Stored() const { return stored_; }

    // Stores what is waiting, with one last try for what the store refused, stops
    // the thread and returns how many requests could not be stored.
    std::size_t Finish();

private:
    void run();
    // Stores `batch`, leaving in it what the store refused.
    void store(std::vector<ReceivedRequest>& batch);
    bool add(std::span<const ReceivedRequest> requests, std::string& error);

    std::unique_ptr<SubmissionStore> store_;
    MemoryBudget& budget_;
    ErrorHandler onError_;
    ProgressHandler onProgress_;
    std::chrono::milliseconds retryDelay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<ReceivedRequest> waiting_;
    std::vector<ReceivedRequest> refused_;
    std::chrono::steady_clock::time_point retryAt_;
    std::atomic<bool> failing_ = false;
    std::atomic<std::size_t> stored_ = 0;
    bool stopping_ = false;
    std::size_t lost_ = 0;
    std::thread thread_;
};

} // namespace scrivala
