// The "show IFF-Reply" menu: its captions follow the interrogator ranking, and a choice sets
// the interrogator whose replies the map marks.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QMenu>

#include "tests/ui/UiSupport.h"

namespace aerotrace::test {
namespace {

// Notes the filter the map is drawn with.
struct FilterProbe : MapOutlet {
    explicit FilterProbe(const ViewOptions& o) : options(o) {}
    void zeichne(bool rebuildStatic) override {
        ++draws;
        if (rebuildStatic) ++staticDraws;
        drawnFilter = options.interrogatorFilter;
    }
    const ViewOptions& options;
    int draws = 0;
    int staticDraws = 0;
    int drawnFilter = -2;
};

QStringList captions(WiredWindow& window) {
    QStringList texts;
    for (const char* item : {"all1", "N11", "N12", "N21", "N31", "N41"})
        texts << window.action(QString::fromLatin1(item))->text();
    return texts;
}

TEST(InterrogatorMenu, CaptionsFollowTheRankingAndAChoiceFiltersTheMap) {
    UiStation u;
    WiredWindow window(u.station);
    MapOutlet* scene = u.station.outlets.map;
    FilterProbe map(u.station.view.options);
    u.station.outlets.map = &map;
    const ViewOptions& v = u.station.view.options;
    QMenu* menu = window.findChild<QMenu*>(QStringLiteral("showReply1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("show IFF-Reply"));
    EXPECT_EQ(menu->menuAction()->statusTip(),
              QStringLiteral("show IFF replies of aircraft in graphic display"));

    // Before any ranking: "all" checked, the codes 0 to 4.
    EXPECT_EQ(captions(window), QStringList({"all", "II-0", "II-1", "II-2", "II-3", "II-4"}));
    EXPECT_TRUE(window.action("all1")->isChecked());
    EXPECT_EQ(v.interrogatorFilter, -1);

    InterrogatorCounts& counts = u.station.decoder.interrogatorCounts;
    counts[36] = 50;  // SI-20
    counts[7] = 30;
    counts[16] = 30;  // SI-0
    u.station.decoder.makeIffMasks();
    emit menu->aboutToShow();
    EXPECT_EQ(captions(window), QStringList({"all", "SI-20", "II-7", "SI-0", "II-0", "II-1"}));

    // The second rank: its code is the filter already when the map is drawn, re-projected.
    window.action("N12")->trigger();
    EXPECT_EQ(v.interrogatorFilter, 7);
    EXPECT_EQ(map.drawnFilter, 7);
    EXPECT_GT(map.staticDraws, 0);
    EXPECT_TRUE(u.station.options.groundRadar);
    EXPECT_TRUE(window.action("GroundRADAR1")->isChecked());
    EXPECT_TRUE(window.action("N12")->isChecked());
    EXPECT_FALSE(window.action("all1")->isChecked());

    // A new ranking relabels the items; the filter and the checked item stay.
    counts[7] = 60;
    u.station.decoder.makeIffMasks();
    emit menu->aboutToShow();
    EXPECT_EQ(window.action("N12")->text(), QStringLiteral("SI-20"));
    EXPECT_EQ(v.interrogatorFilter, 7);
    EXPECT_TRUE(window.action("N12")->isChecked());

    // "all" marks every code again, and keeps the radar sites on.
    u.station.options.groundRadar = false;
    window.action("all1")->trigger();
    EXPECT_EQ(v.interrogatorFilter, -1);
    EXPECT_EQ(map.drawnFilter, -1);
    EXPECT_TRUE(u.station.options.groundRadar);
    EXPECT_TRUE(window.action("all1")->isChecked());
    EXPECT_FALSE(window.action("N12")->isChecked());
    u.station.outlets.map = scene;
}

}  // namespace
}  // namespace aerotrace::test
