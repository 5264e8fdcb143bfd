// Lists of visible rectangles.
#include <array>

#include "gfx_fixture.h"

namespace bh::test {
namespace {

using R = std::array<int, 4>;  // x1, y1, x2, y2

// Sets the four edges only; the links next and prev keep the values ClipRect starts with.
// Coordinates must fit in 16 bits.
ClipRect rect(const R& r) {
    ClipRect c;
    c.x1 = static_cast<std::int16_t>(r[0]);
    c.y1 = static_cast<std::int16_t>(r[1]);
    c.x2 = static_cast<std::int16_t>(r[2]);
    c.y2 = static_cast<std::int16_t>(r[3]);
    return c;
}

// Copies the list in order and checks on the way that each following node points back to the one
// before it. A null head gives an empty vector. The prev of the head itself is not looked at, so
// callers that care check it themselves.
std::vector<R> to_vector(const ClipRect* head) {
    std::vector<R> out;
    for (; head; head = head->next) {
        out.push_back({head->x1, head->y1, head->x2, head->y2});
        if (head->next) {
            EXPECT_EQ(head->next->prev, head);
        }
    }
    return out;
}

// Makes a window with nothing but its edges set. The edges x2 and y2 lie just outside the frame,
// as they do for ClipRect.
Window frame(int x1, int y1, int x2, int y2) {
    Window w;
    w.x1 = static_cast<std::int16_t>(x1);
    w.y1 = static_cast<std::int16_t>(y1);
    w.x2 = static_cast<std::int16_t>(x2);
    w.y2 = static_cast<std::int16_t>(y2);
    return w;
}

// Links windows into a stack, bottom first.
void stack(std::vector<Window*> ws) {
    // The next pointer leads from a window to the one above it, and the top window gets null. The
    // windows are linked by address, so they must not move while the stack is in use.
    for (std::size_t i = 0; i < ws.size(); ++i) ws[i]->next = i + 1 < ws.size() ? ws[i + 1] : nullptr;
}

// The candidate a is compared with the cover b along one axis. The order of the conditions
// matters: a cover 0..50 against 50..100 also starts before the candidate and ends no later than
// it, which is class 1, but class 0 comes first. Likewise 100..150 against 0..100 is class 4
// before it can be class 3.
TEST(EdgeClass, FirstConditionThatHoldsGivesTheClass) {
    struct {
        int a1, a2, b1, b2, cls;
    } cases[] = {
        {0, 100, 100, 150, 4},  // touches on the right: apart
        {0, 100, 120, 150, 4},
        {50, 100, 0, 50, 0},    // touches on the left: apart
        {0, 100, -10, 30, 1},
        {0, 100, 0, 100, 1},    // same extent: class 1, not 5
        {0, 100, 0, 30, 1},
        {0, 100, 20, 60, 2},
        {0, 100, 20, 100, 2},   // ends together: within
        {0, 100, 70, 120, 3},
        {0, 100, -10, 120, 5},
        {0, 100, -10, 100, 1},
        {50, 50, 0, 100, 5},    // an empty candidate inside the cover
    };
    for (auto c : cases) {
        // The same extent is used for x and y, so one row of the table tests both functions.
        const ClipRect a = rect({c.a1, c.a1, c.a2, c.a2}), b = rect({c.b1, c.b1, c.b2, c.b2});
        EXPECT_EQ(findxedge(&a, &b), c.cls) << c.a1 << ".." << c.a2 << " / " << c.b1 << ".." << c.b2;
        EXPECT_EQ(findyedge(&a, &b), c.cls);
    }
}

TEST(PieceTable, EveryOverlapGivesItsPiecesInOrder) {
    // Candidate (0, 0, 100, 100); the cover's extent for each class on both axes.
    const std::array<int, 2> extent[6] = {{0, 0}, {-10, 30}, {20, 60}, {70, 120}, {0, 0}, {-10, 120}};
    // The classes of the cover on the x and y axes, and the pieces expected in exactly the order
    // the list gives them.
    struct Case {
        int xc, yc;
        std::vector<R> pieces;
    };
    // The pieces are what remains of the candidate around the cover. For classes 2, 2 the cover is
    // (20, 20, 60, 60) and leaves the strip above, the parts left and right of it, and the strip
    // below. Classes 5, 5 are absent because nothing remains then; classes 0 and 4 are absent
    // because the two do not overlap, so their extents are only fillers.
    const Case cases[] = {
        {1, 1, {{30, 0, 100, 30}, {0, 30, 100, 100}}},
        {1, 2, {{0, 0, 100, 20}, {30, 20, 100, 60}, {0, 60, 100, 100}}},
        {1, 3, {{0, 0, 100, 70}, {30, 70, 100, 100}}},
        {1, 5, {{30, 0, 100, 100}}},
        {2, 1, {{0, 0, 20, 100}, {20, 30, 60, 100}, {60, 0, 100, 100}}},
        {2, 2, {{0, 0, 100, 20}, {0, 20, 20, 60}, {60, 20, 100, 60}, {0, 60, 100, 100}}},
        {2, 3, {{0, 0, 20, 100}, {20, 0, 60, 70}, {60, 0, 100, 100}}},
        {2, 5, {{0, 0, 20, 100}, {60, 0, 100, 100}}},
        {3, 1, {{0, 0, 70, 30}, {0, 30, 100, 100}}},
        {3, 2, {{0, 0, 100, 20}, {0, 20, 70, 60}, {0, 60, 100, 100}}},
        {3, 3, {{0, 0, 100, 70}, {0, 70, 70, 100}}},
        {3, 5, {{0, 0, 70, 100}}},
        {5, 1, {{0, 30, 100, 100}}},
        {5, 2, {{0, 0, 100, 20}, {0, 60, 100, 100}}},
        {5, 3, {{0, 0, 100, 70}}},
    };
    const ClipRect a = rect({0, 0, 100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "classes " << c.xc << ", " << c.yc);
        const ClipRect b = rect({extent[c.xc][0], extent[c.yc][0], extent[c.xc][1], extent[c.yc][1]});
        // Confirms that the chosen extents really give the classes of the row, so that a wrong
        // piece list below points to rtollision and not to the table.
        ASSERT_EQ(findxedge(&a, &b), c.xc);
        ASSERT_EQ(findyedge(&a, &b), c.yc);
        int status = -1;
        ClipRect* pieces = rtollision(&a, &b, &status);
        EXPECT_EQ(status, CLIP_PIECES);
        // to_vector checks only the links behind the head, so the head is checked here.
        EXPECT_EQ(pieces->prev, nullptr);
        EXPECT_EQ(to_vector(pieces), c.pieces);
        free_clip_list(pieces);
    }
}

TEST(PieceTable, SameNodeApartAndWhollyCovered) {
    const ClipRect a = rect({0, 0, 100, 100});
    int status = -1;
    // The same node is recognized by its address. An equal rectangle in another node is a cover
    // like any other, with class 1 on both axes. As all three results in this test are null, only
    // the status tells them apart.
    EXPECT_EQ(rtollision(&a, &a, &status), nullptr);
    EXPECT_EQ(status, CLIP_SAME);
    const ClipRect touching = rect({100, 0, 200, 100});
    EXPECT_EQ(rtollision(&a, &touching, &status), nullptr);
    EXPECT_EQ(status, CLIP_APART);
    // Overlaps the candidate in x but starts where it ends in y; being apart on one axis is
    // enough.
    const ClipRect below = rect({-50, 100, 200, 120});
    EXPECT_EQ(rtollision(&a, &below, &status), nullptr);
    EXPECT_EQ(status, CLIP_APART);
    const ClipRect over = rect({-10, -10, 110, 110});
    EXPECT_EQ(rtollision(&a, &over, &status), nullptr);
    EXPECT_EQ(status, CLIP_COVERED);
}

using ClipListTest = GfxTest;

TEST_F(ClipListTest, ListsForTheUsualStacks) {
    struct Case {
        const char* name;
        std::vector<R> above;
        std::vector<R> visible;
    };
    // In the last case the first cover leaves (0, 16, 320, 32), (64, 32, 320, 80) and (0, 80, 320,
    // 240). The second cover meets only the third of these and cuts it into (0, 80, 320, 200) and
    // (0, 200, 256, 240). For an equal frame both pieces are empty: (320, 16, 320, 240) is dropped
    // and the final (0, 240, 320, 240) is kept.
    const Case cases[] = {
        {"nothing above", {}, {{0, 16, 320, 240}}},
        {"wholly covered", {{-16, 0, 336, 256}}, {}},
        {"covered by an equal frame: only an empty piece is left", {{0, 16, 320, 240}},
         {{0, 240, 320, 240}}},
        {"a smaller window strictly inside: above, left, right, below",
         {{64, 48, 128, 96}},
         {{0, 16, 320, 48}, {0, 48, 64, 96}, {128, 48, 320, 96}, {0, 96, 320, 240}}},
        {"an equal-width window over the top: the empty piece is dropped",
         {{0, 16, 320, 64}},
         {{0, 64, 320, 240}}},
        {"an equal-width window over the bottom: the empty last piece stays",
         {{0, 160, 320, 240}},
         {{0, 16, 320, 160}, {0, 240, 320, 240}}},
        {"a window only touching the right edge", {{320, 16, 400, 240}}, {{0, 16, 320, 240}}},
        {"two windows, cut in stacking order",
         {{-16, 32, 64, 80}, {256, 200, 400, 300}},
         {{0, 16, 320, 32}, {64, 32, 320, 80}, {0, 80, 320, 200}, {0, 200, 256, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = frame(0, 16, 320, 240);
        std::vector<Window> covers;
        covers.reserve(c.above.size());
        for (const R& r : c.above) covers.push_back(frame(r[0], r[1], r[2], r[3]));
        std::vector<Window*> order{&w};
        // Addresses are taken only after covers has its full number of elements, as growing the
        // vector could move the windows.
        for (Window& cw : covers) order.push_back(&cw);
        stack(order);
        // The result has to be stored in the window, because the next makeclist call finds the
        // list to free there.
        w.clip_list = makeclist(&w);
        EXPECT_EQ(to_vector(w.clip_list), c.visible);
        // Rebuilding frees the old list and gives the same result.
        w.clip_list = makeclist(&w);
        EXPECT_EQ(to_vector(w.clip_list), c.visible);
        free_clip_list(w.clip_list);
    }
    EXPECT_EQ(makeclist(nullptr), nullptr);
}

// Every pixel of the frame is in exactly one visible rectangle when no window
// above covers it, and in none otherwise.
TEST_F(ClipListTest, VisibleRectanglesTileTheUncoveredFrameExactly) {
    // A fixed seed and a generator of its own give the same 200 stacks in every run, so a reported
    // trial number can be repeated. The unsigned arithmetic wraps by design, and next(n) returns 0
    // to n - 1.
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<Window> ws;
        const int count = 1 + next(5);
        for (int i = 0; i < count; ++i) {
            // Positions and sizes are multiples of 16, so all edges lie on a 16-pixel grid.
            // Sampling every fourth pixel below therefore misses no rectangle.
            const int x = next(30) * 16, y = next(25) * 16;
            ws.push_back(frame(x, y, x + 16 * (1 + next(12)), y + 16 * (1 + next(10))));
        }
        std::vector<Window*> order;
        for (Window& w : ws) order.push_back(&w);
        stack(order);
        Window& bottom = ws[0];
        bottom.clip_list = makeclist(&bottom);
        const auto list = to_vector(bottom.clip_list);
        for (int y = bottom.y1; y < bottom.y2; y += 4)
            for (int x = bottom.x1; x < bottom.x2; x += 4) {
                bool covered = false;
                // Starts at 1 because window 0 is the bottom one, whose own frame must not count
                // as a cover.
                for (std::size_t i = 1; i < ws.size(); ++i)
                    covered = covered || (x >= ws[i].x1 && x < ws[i].x2 && y >= ws[i].y1 && y < ws[i].y2);
                int hits = 0;
                // Right and bottom edges are exclusive, so neighbouring pieces do not both claim a
                // pixel and an empty piece claims none. Counting hits finds gaps as 0 and overlaps
                // as 2 or more.
                for (const R& r : list) hits += x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
                ASSERT_EQ(hits, covered ? 0 : 1) << "trial " << trial << " at " << x << "," << y;
            }
        free_clip_list(bottom.clip_list);
    }
}

}  // namespace
}  // namespace bh::test
