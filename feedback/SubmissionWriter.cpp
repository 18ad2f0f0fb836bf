#include "feedback/SubmissionWriter.h"

#include <malloc.h>

#include <utility>

namespace scrivala {

namespace {

// Large requests lie in memory of their own, which goes back when they are freed;
// many smaller ones leave free room between others that only a trim gives back.
constexpr std::size_t kTrimBytes = 1024 * 1024;

// A transaction takes at most about this much, so that the memory of stored
// requests comes back while the next ones are read, not all at the end.
constexpr std::size_t kBatchBytes = 16 * 1024 * 1024;

} // namespace

SubmissionWriter::SubmissionWriter(std::unique_ptr<SubmissionStore> store, MemoryBudget& budget, ErrorHandler onError,
                                   std::chrono::milliseconds retryDelay)
    : store_(std::move(store)),
      budget_(budget),
      onError_(std::move(onError)),
      retryDelay_(retryDelay),
      thread_([this] { run(); })
{
}

SubmissionWriter::~SubmissionWriter()
{
    Finish();
}

void SubmissionWriter::OnProgress(ProgressHandler handler)
{
    std::lock_guard lock(mutex_);
    onProgress_ = std::move(handler);
}

void SubmissionWriter::Post(ReceivedRequest request)
{
    budget_.Hold(RequestBytes(request));
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(request));
    }
    wake_.notify_one();
}

std::size_t SubmissionWriter::Finish()
{
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            return lost_;
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    return lost_;
}

void SubmissionWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto woken = [this] { return !waiting_.empty() || stopping_; };
        if (refused_.empty())
            wake_.wait(lock, woken);
        else
            wake_.wait_until(lock, retryAt_, woken);
        const bool last = stopping_;
        const bool retry = !refused_.empty() && (last || std::chrono::steady_clock::now() >= retryAt_);

        // What was refused before goes first: it arrived first.
        std::vector<ReceivedRequest> batch;
        if (retry)
            batch.swap(refused_);
        std::size_t bytes = 0;
        while (!waiting_.empty() && (bytes < kBatchBytes || batch.empty())) {
            bytes += RequestBytes(waiting_.front());
            batch.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        if (batch.empty()) {
            if (last && waiting_.empty())
                return;
            continue;
        }

        lock.unlock();
        store(batch);
        lock.lock();

        const bool retryRunning = !refused_.empty();
        for (ReceivedRequest& request : batch)
            refused_.push_back(std::move(request));
        if (!batch.empty() && (retry || !retryRunning))
            retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
        failing_ = !refused_.empty();
        if (last && waiting_.empty()) {
            lost_ = refused_.size();
            for (const ReceivedRequest& request : refused_)
                budget_.Release(RequestBytes(request));
            refused_.clear();
            return;
        }

        if (onProgress_)
            onProgress_();
    }
}

void SubmissionWriter::store(std::vector<ReceivedRequest>& batch)
{
    std::string error;
    std::size_t stored = 0;
    std::vector<ReceivedRequest> refused;
    std::size_t rows = 0;
    if (batch.size() > 1 && add(batch, error)) {
        for (const ReceivedRequest& request : batch)
            stored += RequestBytes(request);
        rows = batch.size();
    } else {
        for (ReceivedRequest& request : batch) {
            if (add(std::span(&request, 1), error)) {
                stored += RequestBytes(request);
                ++rows;
            } else {
                refused.push_back(std::move(request));
            }
        }
    }
    stored_ += rows;
    batch = std::move(refused);
    if (!batch.empty())
        onError_(error + " - " + std::to_string(batch.size()) + " request(s) kept to try again");
    if (stored > 0) {
        // The stored requests are gone by now; what they took goes back to the
        // system before the server takes more.
        if (stored >= kTrimBytes)
            ::malloc_trim(0);
        budget_.Release(stored);
    }
}

bool SubmissionWriter::add(std::span<const ReceivedRequest> requests, std::string& error)
{
    try {
        store_->Add(requests);
        return true;
    } catch (const StoreError& failure) {
        error = failure.what();
        return false;
    }
}

} // namespace scrivala
