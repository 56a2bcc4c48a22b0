#include "fifo_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

FifoWatch::FifoWatch(const std::string& path, int seconds) : path_(path)
{
    watcher_ = std::thread(&FifoWatch::Watch, this, seconds);
}

FifoWatch::~FifoWatch()
{
    Waited();
}

bool FifoWatch::Waited()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
    }
    changed_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
    return waited_;
}

void FifoWatch::Watch(int seconds)
{
    std::unique_lock<std::mutex> hold(lock_);
    if (changed_.wait_for(hold, std::chrono::seconds(seconds), [this] { return done_; }))
        return;
    waited_ = true;
    // A writer's open without waiting succeeds only while a reader waits in
    // its own; until then it fails, and is tried again.
    while (!changed_.wait_for(hold, std::chrono::milliseconds(50), [this] { return done_; })) {
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
    }
}
