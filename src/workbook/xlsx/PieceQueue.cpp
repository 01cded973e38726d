/*
 * Runs a producer thread that calls maker_ to fill pieces ahead of a consumer. run keeps up to
 * queued_ made pieces in made_, take hands them over in order, and giveBack returns used pieces to
 * spare_ for reuse. The lists and flags are shared under mutex_, and changed_ is signalled when
 * made_, finished_ or stop_ change.
 */
#include "workbook/xlsx/PieceQueue.h"

#include <utility>

namespace velmora {

PieceQueue::PieceQueue(Maker maker, std::size_t queued)
    : maker_(std::move(maker)), queued_(queued == 0 ? 1 : queued) {
    // Started last, so the thread sees every member already built.
    thread_ = std::thread([this] { run(); });
}

PieceQueue::~PieceQueue() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so the producer cannot miss it between its check and its wait; join
        // then waits out any maker_ call under way.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PieceQueue::run() {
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
            if (!piece) {
                piece = std::make_unique<Piece>();
            }
            piece->bytes.clear();
            piece->stream = 0;
            piece->firstItem = piece->endItem = 0;
            piece->lastOfStream = false;
            piece->crc = 0;
            // maker_ runs unlocked so take and giveBack can proceed meanwhile; false means this
            // was the last piece.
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
            // take rethrows this only once the pieces made before it have been taken.
            thrown_ = std::current_exception();
            finished_ = true;
        }
        changed_.notify_all();
    }
}

std::unique_ptr<PieceQueue::Piece> PieceQueue::take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !made_.empty() || finished_; });
    // Empty with finished_ set means either the end or the maker's exception.
    if (made_.empty()) {
        if (thrown_) {
            std::rethrow_exception(thrown_);
        }
        return nullptr;
    }
    std::unique_ptr<Piece> piece = std::move(made_.front());
    made_.pop_front();
    lock.unlock();
    // Notified after unlocking, to wake the producer, which may now have room.
    changed_.notify_all();
    return piece;
}

void PieceQueue::giveBack(std::unique_ptr<Piece> piece) {
    if (piece) {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(piece));
    }
}

}  // namespace velmora
