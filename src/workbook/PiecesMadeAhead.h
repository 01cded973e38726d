#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {

// Pieces of work made on a thread of their own and taken, in the order they
// were made, by the thread that owns the queue: the one makes what comes
// next while the other uses what came before.
//
// At most `queued` made pieces wait to be taken, and taken pieces go back
// for reuse (Piece::reset() readies one for the maker), so memory stays at a
// few pieces whatever the total. What the maker throws comes out of take()
// as it was thrown, once the pieces made before it are taken. Destroying
// the queue stops the maker after the piece it is making and waits for its
// thread.
template <typename P>
class PiecesMadeAhead {
public:
    using Piece = P;
    // Fills a piece (a new one, or one given back and reset). Returns false
    // once it filled the last piece of all.
    using Maker = std::function<bool(Piece& piece)>;

    // Starts the thread; throws std::system_error when it cannot.
    PiecesMadeAhead(Maker maker, std::size_t queued)
        : maker_(std::move(maker)), queued_(queued == 0 ? 1 : queued) {
        thread_ = std::thread([this] { run(); });
    }
    ~PiecesMadeAhead() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    PiecesMadeAhead(const PiecesMadeAhead&) = delete;
    PiecesMadeAhead& operator=(const PiecesMadeAhead&) = delete;

    // The next piece, waiting for it; null after the last one.
    std::unique_ptr<Piece> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !made_.empty() || finished_; });
        if (made_.empty()) {
            if (thrown_) {
                std::rethrow_exception(thrown_);
            }
            return nullptr;
        }
        std::unique_ptr<Piece> piece = std::move(made_.front());
        made_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return piece;
    }
    // A taken piece whose contents are no longer needed.
    void giveBack(std::unique_ptr<Piece> piece) {
        if (piece) {
            const std::lock_guard lock(mutex_);
            spare_.push_back(std::move(piece));
        }
    }

private:
    void run() {
        try {
            for (;;) {
                std::unique_ptr<Piece> piece;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return stop_ || made_.size() < queued_; });
                    if (stop_) {
                        return;
                    }
                    if (!spare_.empty()) {
                        piece = std::move(spare_.back());
                        spare_.pop_back();
                    }
                }
                if (piece) {
                    piece->reset();
                } else {
                    piece = std::make_unique<Piece>();
                }
                const bool more = maker_(*piece);
                {
                    const std::lock_guard lock(mutex_);
                    made_.push_back(std::move(piece));
                    finished_ = !more;
                }
                changed_.notify_all();
                if (!more) {
                    return;
                }
            }
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                thrown_ = std::current_exception();
                finished_ = true;
            }
            changed_.notify_all();
        }
    }

    Maker maker_;
    std::size_t queued_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Piece>> made_;
    std::vector<std::unique_ptr<Piece>> spare_;
    std::exception_ptr thrown_;
    bool finished_ = false;  // the maker made its last piece, or threw
    bool stop_ = false;
    std::thread thread_;  // last: started once the rest is ready
};

}  // namespace velmora
