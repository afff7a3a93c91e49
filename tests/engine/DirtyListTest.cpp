/*
 * Runs MergeDirtyRect over a table of small rectangle lists and compares the complete resulting
 * list, order included. Each row holds the list before the call, the rectangle added and the list
 * expected afterwards. The row's name goes into the trace, so a failure inside the shared
 * comparison helper still tells which rule broke.
 */
#include "engine/DirtyList.h"

#include <gtest/gtest.h>

namespace {

// Made-up addresses that serve only as two distinct owner values; nothing in these tests
// dereferences them.
LEngine* const kA = reinterpret_cast<LEngine*>(0x1000);
LEngine* const kB = reinterpret_cast<LEngine*>(0x2000);

DirtyRect R(int l, int t, int r, int b, LEngine* owner = kA)
{
    DirtyRect d;
    d.left = l;
    d.top = t;
    d.right = r;
    d.bottom = b;
    d.owner = owner;
    return d;
}

void ExpectRects(const DirtyRectList& got, const DirtyRectList& want)
{
    // A size mismatch leaves the helper here, so the loop cannot index past the end of the shorter
    // list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].left, want[i].left) << i;
        EXPECT_EQ(got[i].top, want[i].top) << i;
        EXPECT_EQ(got[i].right, want[i].right) << i;
        EXPECT_EQ(got[i].bottom, want[i].bottom) << i;
        EXPECT_EQ(got[i].owner, want[i].owner) << i;
    }
}

}  // namespace

TEST(DirtyListTest, MergeRuleCases)
{
    struct Case {
        const char* name;
        DirtyRectList before;
        DirtyRect added;
        DirtyRectList after;
    };
    // Right and bottom edges are exclusive, which is why rectangles that merely touch stay apart.
    // In the row that absorbs several, (5,0,35,5) joined with (0,0,10,10) gives (0,0,35,10), and
    // joining (30,0,40,10) to that gives (0,0,40,10).
    const Case cases[] = {
        {"overlap grows and moves to the end",
         {R(0, 0, 10, 10), R(50, 50, 60, 60)},
         R(5, 5, 15, 15),
         {R(50, 50, 60, 60), R(0, 0, 15, 15)}},
        {"shared vertical edge is not merged",
         {R(0, 0, 10, 10)},
         R(10, 0, 20, 10),
         {R(0, 0, 10, 10), R(10, 0, 20, 10)}},
        {"shared horizontal edge is not merged",
         {R(0, 0, 10, 10)},
         R(0, 10, 10, 20),
         {R(0, 0, 10, 10), R(0, 10, 10, 20)}},
        {"touching corner is not merged",
         {R(0, 0, 10, 10)},
         R(10, 10, 20, 20),
         {R(0, 0, 10, 10), R(10, 10, 20, 20)}},
        {"other owner is not merged",
         {R(0, 0, 10, 10, kB)},
         R(5, 5, 15, 15),
         {R(0, 0, 10, 10, kB), R(5, 5, 15, 15)}},
        {"several absorbed in one walk",
         {R(0, 0, 10, 10), R(30, 0, 40, 10)},
         R(5, 0, 35, 5),
         {R(0, 0, 40, 10)}},
        // B overlaps R; the union with B would now overlap A, which was already
        // passed: the walk does not restart, so A stays.
        {"walk never restarts",
         {R(0, 0, 10, 10), R(5, 12, 14, 20)},
         R(12, 5, 20, 15),
         {R(0, 0, 10, 10), R(5, 5, 20, 20)}},
        {"empty rectangle is not appended", {R(0, 0, 10, 10)}, R(30, 30, 30, 40), {R(0, 0, 10, 10)}},
        {"inverted rectangle is not appended", {}, R(10, 10, 0, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirtyRectList list = c.before;
        MergeDirtyRect(list, c.added);
        ExpectRects(list, c.after);
    }
}
