// The hand-over between the thread that makes pieces and the one that takes
// them: order, the bound on waiting pieces, what the maker throws, and a
// queue dropped while its maker still has pieces to make.
#include "workbook/xlsx/PieceQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace velmora {
namespace {

TEST(PieceQueue, PiecesComeInOrderWithFewWaiting) {
    constexpr int kPieces = 200;
    constexpr std::size_t kQueued = 3;
    std::atomic<int> made{0};
    std::atomic<int> taken{0};
    std::atomic<int> mostAhead{0};
    PieceQueue queue(
        [&](PieceQueue::Piece& piece) {
            // A reused piece comes back cleared.
            EXPECT_TRUE(piece.bytes.empty());
            const int n = made++;
            const int ahead = n - taken.load();
            if (ahead > mostAhead.load()) {
                mostAhead = ahead;
            }
            piece.bytes = "piece " + std::to_string(n);
            piece.stream = static_cast<std::size_t>(n / 50);
            piece.firstItem = n;
            piece.endItem = n + 1;
            piece.lastOfStream = n % 50 == 49;
            return n + 1 < kPieces;
        },
        kQueued);
    for (int n = 0; n < kPieces; ++n) {
        auto piece = queue.take();
        ASSERT_NE(piece, nullptr) << n;
        ++taken;
        EXPECT_EQ(piece->bytes, "piece " + std::to_string(n));
        EXPECT_EQ(piece->stream, static_cast<std::size_t>(n / 50));
        EXPECT_EQ(piece->firstItem, n);
        EXPECT_EQ(piece->lastOfStream, n % 50 == 49);
        queue.giveBack(std::move(piece));
    }
    EXPECT_EQ(queue.take(), nullptr);
    EXPECT_EQ(queue.take(), nullptr);
    // The queued pieces, plus the one being taken.
    EXPECT_LE(mostAhead.load(), static_cast<int>(kQueued) + 1);
}

// What the maker throws reaches the taker as it was thrown, after the
// pieces made before it, whether or not the taker waits for it.
TEST(PieceQueue, WhatTheMakerThrowsComesOutOfTake) {
    struct Panne {
        int piece;
    };
    for (const int panne : {0, 1, 7}) {
        SCOPED_TRACE(panne);
        int made = 0;
        PieceQueue queue(
            [&](PieceQueue::Piece& piece) {
                if (made == panne) {
                    throw Panne{made};
                }
                piece.bytes = std::to_string(made++);
                return true;
            },
            2);
        for (int n = 0; n < panne; ++n) {
            const auto piece = queue.take();
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->bytes, std::to_string(n));
        }
        try {
            (void)queue.take();
            ADD_FAILURE() << "take() did not throw";
        } catch (const Panne& p) {
            EXPECT_EQ(p.piece, panne);
        }
    }
}

// A queue dropped while its maker waits for room, or is making a piece,
// stops it and returns.
TEST(PieceQueue, DroppedQueueStopsItsMaker) {
    for (const int prises : {0, 1, 5}) {
        SCOPED_TRACE(prises);
        std::atomic<int> made{0};
        {
            PieceQueue queue(
                [&](PieceQueue::Piece& piece) {
                    piece.bytes.assign(1000, 'x');
                    ++made;
                    return true;  // pieces without end
                },
                2);
            for (int n = 0; n < prises; ++n) {
                EXPECT_NE(queue.take(), nullptr);
            }
        }
        EXPECT_LE(made.load(), prises + 3);
    }
}

}  // namespace
}  // namespace velmora
