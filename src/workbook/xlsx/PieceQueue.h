#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// Pieces of bytes made on a thread of their own and taken, in the order they
// were made, by the thread that owns the queue: the one compresses while the
// other makes what comes next.
//
// At most `queued` made pieces wait to be taken, and taken pieces go back
// for reuse, so memory stays at a few pieces whatever the total. What the
// maker throws comes out of take() as it was thrown, once the pieces made
// before it are taken. Destroying the queue stops the maker after the piece
// it is making and waits for its thread.
class PieceQueue {
public:
    struct Piece {
        std::string bytes;
        std::size_t stream = 0;  // which of the maker's outputs it belongs to
        int firstItem = 0;       // the items (rows) made into it: [firstItem, endItem)
        int endItem = 0;
        bool lastOfStream = false;
        std::uint32_t crc = 0;  // the maker's checksum of its stream up to the piece's end
    };
    // Fills a piece (handed over cleared, its capacity kept). Returns false
    // once it filled the last piece of all.
    using Maker = std::function<bool(Piece& piece)>;

    // Starts the thread; throws std::system_error when it cannot.
    PieceQueue(Maker maker, std::size_t queued);
    ~PieceQueue();
    PieceQueue(const PieceQueue&) = delete;
    PieceQueue& operator=(const PieceQueue&) = delete;

    // The next piece, waiting for it; null after the last one.
    std::unique_ptr<Piece> take();
    // A taken piece whose bytes are no longer needed.
    void giveBack(std::unique_ptr<Piece> piece);

private:
    void run();

    Maker maker_;
    std::size_t queued_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Piece>> made_;
    std::vector<std::unique_ptr<Piece>> spare_;
    std::exception_ptr thrown_;
    bool finished_ = false;  // the maker made its last piece, or threw
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace velmora
