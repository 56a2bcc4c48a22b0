// A bound on a reader that must never wait on a FIFO. Opening a FIFO to read
// waits for a writer, and nothing in a test writes: a reader that waited would
// hang until ctest's timeout. After the bound the watch opens the FIFO as a
// writer itself, again and again, which ends the reader's wait, and tells.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FifoWatch {
public:
    explicit FifoWatch(const std::string& path, int seconds = 10);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    // Ends the watch, once the reader is done: whether the bound was reached.
    bool Waited();

private:
    void Watch(int seconds);

    std::string path_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    bool waited_ = false;
    std::thread watcher_;
};
