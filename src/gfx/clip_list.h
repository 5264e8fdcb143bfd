// Lists of visible rectangles.
//
// Each window draws straight to the screen, but only inside the parts of its
// frame that no window above it covers. `makeclist` builds that list: it starts
// from the window's frame and cuts away the frame of every window above it, one
// after the other, splitting a rectangle into at most four pieces each time.
#pragma once

#include <cstdint>
#include <span>

namespace bh {

struct ClipRect {
    std::int16_t x1 = 0, y1 = 0;  // top-left corner
    std::int16_t x2 = 0, y2 = 0;  // bottom-right corner, exclusive
    ClipRect* next = nullptr;
    ClipRect* prev = nullptr;
};

// Results of rtollision.
enum : int {
    CLIP_PIECES = 0,   // pieces made
    CLIP_SAME = 1,     // the candidate is the cover itself
    CLIP_APART = 2,    // no overlap
    CLIP_COVERED = 3,  // the candidate is wholly covered
};

// The parts of `frame` that none of `covers` (the frames above it, nearest
// first) hides, as a new list; null when it is wholly covered. Only the
// coordinates of the rectangles given are read.
ClipRect* makeclist(const ClipRect& frame, std::span<const ClipRect> covers);
// The pieces of `a` outside `b`, linked in their fixed order, with status 0; or
// null with status 1 to 3.
ClipRect* rtollision(const ClipRect* a, const ClipRect* b, int* status);
// How b's x (or y) extent lies against a's: 4 beyond a's end, 0 before its start,
// 1 over its start, 2 within, 3 over its end, 5 over all of it.
int findxedge(const ClipRect* a, const ClipRect* b);
int findyedge(const ClipRect* a, const ClipRect* b);

// Frees every node of a list.
void free_clip_list(ClipRect* head);

}  // namespace bh
