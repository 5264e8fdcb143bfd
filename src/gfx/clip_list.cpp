#include "gfx/clip_list.h"

#include <new>

#include "system/fatal.h"

namespace bh {

namespace {

// The coordinates a piece is made from.
enum Src : std::uint8_t { AX1, AY1, AX2, AY2, BX1, BY1, BX2, BY2 };

struct Piece {
    Src x1, y1, x2, y2;
};

struct Recipe {
    int count;  // -1: wholly covered; 0: no overlap
    Piece pieces[4];
};

constexpr Recipe NONE{0, {}};
constexpr Recipe ALL{-1, {}};

// Indexed by [x class][y class]. Classes 0 and 4 mean no overlap.
constexpr Recipe PIECES[6][6] = {
    {NONE, NONE, NONE, NONE, NONE, NONE},
    // x class 1: the cover takes A's left part.
    {NONE,
     {2, {{BX2, AY1, AX2, BY2}, {AX1, BY2, AX2, AY2}}},
     {3, {{AX1, AY1, AX2, BY1}, {BX2, BY1, AX2, BY2}, {AX1, BY2, AX2, AY2}}},
     {2, {{AX1, AY1, AX2, BY1}, {BX2, BY1, AX2, AY2}}},
     NONE,
     {1, {{BX2, AY1, AX2, AY2}}}},
    // x class 2: the cover lies within A's width.
    {NONE,
     {3, {{AX1, AY1, BX1, AY2}, {BX1, BY2, BX2, AY2}, {BX2, AY1, AX2, AY2}}},
     {4,
      {{AX1, AY1, AX2, BY1}, {AX1, BY1, BX1, BY2}, {BX2, BY1, AX2, BY2}, {AX1, BY2, AX2, AY2}}},
     {3, {{AX1, AY1, BX1, AY2}, {BX1, AY1, BX2, BY1}, {BX2, AY1, AX2, AY2}}},
     NONE,
     {2, {{AX1, AY1, BX1, AY2}, {BX2, AY1, AX2, AY2}}}},
    // x class 3: the cover takes A's right part.
    {NONE,
     {2, {{AX1, AY1, BX1, BY2}, {AX1, BY2, AX2, AY2}}},
     {3, {{AX1, AY1, AX2, BY1}, {AX1, BY1, BX1, BY2}, {AX1, BY2, AX2, AY2}}},
     {2, {{AX1, AY1, AX2, BY1}, {AX1, BY1, BX1, AY2}}},
     NONE,
     {1, {{AX1, AY1, BX1, AY2}}}},
    {NONE, NONE, NONE, NONE, NONE, NONE},
    // x class 5: the cover spans A's width.
    {NONE,
     {1, {{AX1, BY2, AX2, AY2}}},
     {2, {{AX1, AY1, AX2, BY1}, {AX1, BY2, AX2, AY2}}},
     {1, {{AX1, AY1, AX2, BY1}}},
     NONE,
     ALL},
};

std::int16_t pick(Src s, const ClipRect* a, const ClipRect* b) {
    switch (s) {
        case AX1: return a->x1;
        case AY1: return a->y1;
        case AX2: return a->x2;
        case AY2: return a->y2;
        case BX1: return b->x1;
        case BY1: return b->y1;
        case BX2: return b->x2;
        case BY2: return b->y2;
    }
    return 0;
}

// Classifies extent [b1, b2) against [a1, a2); -1 when none holds.
int edge_class(int a1, int a2, int b1, int b2) {
    if (b1 >= a2) return 4;
    if (a1 >= b2) return 0;
    if (a2 >= b2 && a1 < b2 && a1 >= b1) return 1;
    if (b1 >= a1 && b1 < a2 && a2 >= b2) return 2;
    if (b2 >= a2 && b1 >= a1 && b1 < a2) return 3;
    if (a1 >= b1 && b2 >= a2) return 5;
    return -1;
}

ClipRect* new_node(const char* failure) {
    auto* node = new (std::nothrow) ClipRect;
    if (!node) fatal_error(failure);
    return node;
}

// Unlinks a node; answers the node that followed it, or the one before it
// when it was the last. `head` follows the list's first node.
ClipRect* unlink(ClipRect*& head, ClipRect* node) {
    if (node->prev)
        node->prev->next = node->next;
    else
        head = node->next;
    if (node->next) node->next->prev = node->prev;
    ClipRect* after = node->next ? node->next : node->prev;
    delete node;
    return after;
}

}  // namespace

int findxedge(const ClipRect* a, const ClipRect* b) {
    const int c = edge_class(a->x1, a->x2, b->x1, b->x2);
    if (c < 0) fatal_error("%%%%%%ERROR! findxedge\n");
    return c;
}

int findyedge(const ClipRect* a, const ClipRect* b) {
    const int c = edge_class(a->y1, a->y2, b->y1, b->y2);
    if (c < 0) fatal_error("%%%%%%ERROR! findyedge\n");
    return c;
}

ClipRect* rtollision(const ClipRect* a, const ClipRect* b, int* status) {
    int s = CLIP_APART;
    ClipRect* head = nullptr;
    if (a == b) {
        s = CLIP_SAME;
    } else {
        const Recipe& r = PIECES[findxedge(a, b)][findyedge(a, b)];
        if (r.count < 0) {
            s = CLIP_COVERED;
        } else if (r.count > 0) {
            s = CLIP_PIECES;
            ClipRect* tail = nullptr;
            for (int i = 0; i < r.count; ++i) {
                ClipRect* n = new_node("%%%%% Error Mallocing in makeclist 1\n");
                const Piece& p = r.pieces[i];
                n->x1 = pick(p.x1, a, b);
                n->y1 = pick(p.y1, a, b);
                n->x2 = pick(p.x2, a, b);
                n->y2 = pick(p.y2, a, b);
                n->prev = tail;
                if (tail)
                    tail->next = n;
                else
                    head = n;
                tail = n;
            }
        }
    }
    if (status) *status = s;
    return head;
}

void free_clip_list(ClipRect* head) {
    while (head) {
        ClipRect* next = head->next;
        delete head;
        head = next;
    }
}

ClipRect* makeclist(const ClipRect& frame, std::span<const ClipRect> covers) {
    ClipRect* head = new_node("%%%%% Error Mallocing in makeclist 1\n");
    head->x1 = frame.x1;
    head->y1 = frame.y1;
    head->x2 = frame.x2;
    head->y2 = frame.y2;
    // The covers, nearest first, after the candidate.
    ClipRect* tail = head;
    ClipRect* first_cover = nullptr;
    for (const ClipRect& c : covers) {
        ClipRect* n = new_node("%%%%% Error Mallocing in makeclist 2\n");
        n->x1 = c.x1;
        n->y1 = c.y1;
        n->x2 = c.x2;
        n->y2 = c.y2;
        n->prev = tail;
        tail->next = n;
        tail = n;
        if (!first_cover) first_cover = n;
    }

    // Cut every candidate by each cover in turn. A split candidate is replaced
    // by its pieces in place and the scan starts again from the head; the new
    // pieces lie outside the cover and are passed over.
    ClipRect* cover = first_cover;
    ClipRect* cur = head;
    while (cover) {
        int status = CLIP_APART;
        ClipRect* pieces = rtollision(cur, cover, &status);
        switch (status) {
            case CLIP_APART:
                cur = cur->next;
                break;
            case CLIP_COVERED:
                cur = unlink(head, cur);
                break;
            case CLIP_PIECES: {
                ClipRect* last = pieces;
                while (last->next) last = last->next;
                last->next = cur->next;
                if (cur->next) cur->next->prev = last;
                pieces->prev = cur;
                cur->next = pieces;
                unlink(head, cur);
                cur = head;
                break;
            }
            case CLIP_SAME: {
                ClipRect* following = cover->next;
                unlink(head, cover);
                cover = following;
                cur = head;
                break;
            }
        }
    }

    // Drop empty pieces; the last node of the list is left as it is.
    for (ClipRect* n = head; n && n->next;) {
        if (n->x1 == n->x2 || n->y1 == n->y2)
            n = unlink(head, n);
        else
            n = n->next;
    }
    return head;
}

}  // namespace bh
