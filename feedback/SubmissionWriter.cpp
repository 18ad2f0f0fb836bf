#include "feedback/SubmissionWriter.h"

#include <utility>

namespace scrivala {

SubmissionWriter::SubmissionWriter(std::unique_ptr<SubmissionStore> store, ErrorHandler onError,
                                   std::chrono::milliseconds retryDelay)
    : store_(std::move(store)), onError_(std::move(onError)), retryDelay_(retryDelay), thread_([this] { run(); })
{
}

SubmissionWriter::~SubmissionWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SubmissionWriter::Post(ReceivedRequest request)
{
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void SubmissionWriter::run()
{
    std::vector<ReceivedRequest> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this, &batch] { return stopping_ || !waiting_.empty() || !batch.empty(); });
        for (ReceivedRequest& request : waiting_)
            batch.push_back(std::move(request));
        waiting_.clear();
        const bool last = stopping_;
        if (batch.empty() && last)
            return;

        lock.unlock();
        const bool stored = store(batch);
        lock.lock();

        if (!stored && last) {
            onError_(std::to_string(batch.size()) + " request(s) could not be stored and are lost");
            return;
        }
        if (!stored)
            wake_.wait_for(lock, retryDelay_, [this] { return stopping_; });
    }
}

bool SubmissionWriter::store(std::vector<ReceivedRequest>& batch)
{
    try {
        store_->Add(batch);
        batch.clear();
        return true;
    } catch (const StoreError& error) {
        onError_(error.what());
        return false;
    }
}

} // namespace scrivala
