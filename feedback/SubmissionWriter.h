#pragma once

// Stores the requests the server takes on a thread of its own, so that no
// connection waits for the disk: a stalled read would hide the pauses by which
// the server tells the messages apart. Requests that arrive while the store is busy
// go into one transaction together. A failed write is retried until it succeeds or
// the writer is destroyed.

#include "feedback/SubmissionStore.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scrivala {

class SubmissionWriter {
public:
    // Called on the writer's thread with the reason whenever a write fails.
    using ErrorHandler = std::function<void(const std::string&)>;

    SubmissionWriter(std::unique_ptr<SubmissionStore> store, ErrorHandler onError,
                     std::chrono::milliseconds retryDelay = std::chrono::seconds(1));
    // Stores what is still waiting (one last try when the store keeps failing), then
    // stops the thread.
    ~SubmissionWriter();
    SubmissionWriter(const SubmissionWriter&) = delete;
    SubmissionWriter& operator=(const SubmissionWriter&) = delete;

    void Post(ReceivedRequest request);

private:
    void run();
    bool store(std::vector<ReceivedRequest>& batch);

    std::unique_ptr<SubmissionStore> store_;
    ErrorHandler onError_;
    std::chrono::milliseconds retryDelay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<ReceivedRequest> waiting_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace scrivala
