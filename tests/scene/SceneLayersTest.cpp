// The static layer: rings, rim, receiver, range figures, and when it is rebuilt.
#include <cmath>
#include <set>

#include "SceneFixture.h"

namespace aerotrace::test {
namespace {

class SceneLayersTest : public SceneFixture {
  protected:
    // Distances right of the surface centre, along its row, at which a colour is found.
    std::set<int> radiiRightOfCentre(uint32_t bgr) const {
        std::set<int> radii;
        const int cx = view.surfaceWidth / 2, cy = view.surfaceHeight / 2;
        for (int x = cx; x < view.surfaceWidth; ++x)
            if (bgrAt(x, cy) == bgr) radii.insert(x - cx);
        return radii;
    }
};

// Each expected radius is found within a pixel, and nothing else in the ring colour.
void expectRadii(const std::set<int>& found, std::initializer_list<int> expected) {
    std::set<int> matched;
    for (int r : expected) {
        bool hit = false;
        for (int d = -1; d <= 1; ++d)
            if (found.count(r + d)) {
                hit = true;
                matched.insert(r + d);
            }
        EXPECT_TRUE(hit) << "no ring at radius " << r;
    }
    for (int r : found) EXPECT_TRUE(matched.count(r)) << "unexpected ring pixel at " << r;
}

TEST_F(SceneLayersTest, RangeRingsFollowTheZoomAndTheirSet) {
    view.surfaceWidth = 1000;
    view.surfaceHeight = 1000;
    options.rangeRings = true;
    struct Case {
        RangeRingSet set;
        int zoomLevel;  // 0: the start scale of exactly 100
        std::initializer_list<int> radii;
    };
    // At s = 100: 50 km is round(50 * 100 / 57 / 1.8) = 49 pixels, 50 NM 88 pixels, and the
    // radio horizon of 5,000 ft (87 NM) 153 pixels. Zoom level 70 gives s = 107.0.
    const Case cases[] = {
        {RangeRingSet::Kilometres50, 0, {49, 97, 146, 195, 244, 292, 341, 390}},
        {RangeRingSet::NauticalMiles50, 0, {88, 175, 263, 351, 439}},
        {RangeRingSet::Altitude5000ft, 0, {153, 216, 265, 305, 340, 374, 404, 432}},
        {RangeRingSet::Kilometres50, 70, {52, 104, 157, 209, 261, 313, 365, 417}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.set));
        if (c.zoomLevel) view.setZoomLevel(c.zoomLevel);
        options.rangeRingSet = c.set;
        render();
        expectRadii(radiiRightOfCentre(options.colours.rangeRings), c.radii);
    }
    dump("rings");
}
}  // namespace
}  // namespace aerotrace::test
