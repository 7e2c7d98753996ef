// The aircraft list and the big table: row order by the shared sort state, header clicks,
// the cell texts that depend on a condition, and picking a row.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "tests/ui/UiSupport.h"
#include "ui/AircraftGrid.h"
#include "ui/MainWindow.h"
#include "ui/TableForm.h"

namespace aerotrace::test {
namespace {

// Returns the slots from the top row down. Comparing slots instead of cell texts also shows the
// order of rows whose texts are equal.
std::vector<int> shownSlots(const AircraftTableModel& model) {
    std::vector<int> shown;
    for (int row = 0; row < model.rowCount(); ++row) shown.push_back(model.slotAt(row));
    return shown;
}

// Looks a column up by its header, or gives -1 if the grid has none. The grid has to be named
// because the same index stands for different columns in the two grids.
int columnOf(const char* header, GridKind grid) {
    const auto columns = gridColumns(grid);
    for (int c = 0; c < int(columns.size()); ++c)
        if (std::string_view(columns[std::size_t(c)].header) == header) return c;
    return -1;
}

// Four aircraft; slots 1 and 2 share their altitude.
struct Fleet : UiStation {
    // The slots are handed out in this order, a lowest and d highest. The expected orders for
    // equal altitudes rest on that.
    Fleet() {
        a = plane(0x100001, 30000);
        b = plane(0x100002, 12000);
        c = plane(0x100003, 12000);
        d = plane(0x100004, 41000);
    }
    int a, b, c, d;
};

TEST(AircraftTables, HeaderClicksOrderBothGridsByTheSharedColumn) {
    Fleet f;
    WiredWindow window(f.station, "  (small)");
    AircraftGrid& list = *window.aircraftList();
    AircraftTableModel& model = list.tableModel();
    // The window has to exist before this call, because make_Table fills the list through the
    // outlets the window has connected.
    f.station.cycle.activePlanes = f.station.cycle.make_Table();
    // At start: slot number, descending.
    EXPECT_EQ(shownSlots(model), (std::vector<int>{f.d, f.c, f.b, f.a}));

    const int alt = columnOf("Alt", GridKind::List);
    int altX = 0;
    // headerClick takes a horizontal pixel position, so the widths of the columns to the left are
    // added up. The 3 added later puts the click just inside the wanted column.
    for (int c = 0; c < alt; ++c) altX += list.columnWidth(c);
    // A running hold is set first, so that its reset by the click can be seen.
    f.station.selection.selectionHold = 30;
    list.headerClick(altX + 3);
    EXPECT_EQ(f.station.selection.sortColumn, alt);
    EXPECT_FALSE(f.station.selection.sortAscending);
    EXPECT_EQ(f.station.selection.selectionHold, 0);
    // Descending; the equal altitudes keep the higher slot first.
    EXPECT_EQ(shownSlots(model), (std::vector<int>{f.d, f.a, f.c, f.b}));
    // tableRow counts from 1: the aircraft in model row 0 gets 1.
    EXPECT_EQ(f.station.planes[f.d].tableRow, 1);

    list.headerClick(altX + 3);  // the same column again: ascending, lower slot first
    EXPECT_TRUE(f.station.selection.sortAscending);
    EXPECT_EQ(shownSlots(model), (std::vector<int>{f.b, f.c, f.a, f.d}));

    // The big table reads index 4 as its own column "Nation" at its next refresh.
    TTableForm& big = window.bigTable();
    // The sort state is shared as a column index, not as a name. Index 4 is the altitude in the
    // list but another column here, and the big table follows only once it is refreshed.
    big.FillBigTable();
    EXPECT_EQ(big.model().headerData(alt, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Nation"));
    EXPECT_EQ(big.model().rowCount(), 4);

    // Right of the last column counts as the slot number, descending.
    list.headerClick(100000);
    // The click also drops the ascending order left by the previous one, since a newly chosen
    // column starts descending.
    EXPECT_EQ(f.station.selection.sortColumn, 0);
    EXPECT_FALSE(f.station.selection.sortAscending);
    EXPECT_EQ(shownSlots(model), (std::vector<int>{f.d, f.c, f.b, f.a}));
}

TEST(AircraftTables, TextsOrderByteByByteBeyondTheirFirstEightCharacters) {
    UiStation u;
    // The four long names share their first eight characters, "Boeing 7", so a comparison that
    // stopped there would leave them tied. The shorter "Boeing" ranks below them and the empty
    // text below that.
    const char* subTypes[] = {"Boeing 737-8", "Boeing 737-7", "",
                              "Boeing 737-8", "Boeing 737-9", "Boeing"};
    std::vector<int> slot;
    for (const char* subType : subTypes) {
        slot.push_back(u.plane(0x200000u + uint32_t(slot.size())));
        AirframeRecord& a = u.station.planes[slot.back()].airframe;
        a.found = true;
        a.subType = subType;
    }
    // Every ordering comparison with NaN is false, so a plain less-than would call it equal to all
    // other speeds and give the sort no consistent order. It needs a place of its own, at the end.
    u.station.planes[slot[1]].speed = std::nan("");  // a speed that is no number sorts last
    AircraftTableModel list(u.station, GridKind::BigTable);
    // The sort column is set directly, without a click, so the direction stays descending and the
    // rows move only at the next refreshAll.
    u.station.selection.sortColumn = columnOf("Sub-Type", GridKind::BigTable);
    list.refreshAll();
    // Descending; the two equal texts keep the higher slot first.
    EXPECT_EQ(shownSlots(list),
              (std::vector<int>{slot[4], slot[3], slot[0], slot[1], slot[5], slot[2]}));
    u.station.selection.sortColumn = columnOf("Speed", GridKind::BigTable);
    list.refreshAll();
    EXPECT_EQ(list.slotAt(5), slot[1]);
}

TEST(AircraftTables, AClickOnTheHeaderRowOfTheViewSorts) {
    Fleet f;
    WiredWindow window(f.station, "  (small)");
    // The header needs its laid-out geometry before a click position can be taken from it.
    window.show();
    AircraftGrid& list = *window.aircraftList();
    f.station.cycle.make_Table();
    QHeaderView* header = list.horizontalHeader();
    const int alt = columnOf("Alt", GridKind::List);
    // The event goes to the header's viewport, in that viewport's coordinates, so it takes the
    // same way as a user's click. Five pixels keep it inside the section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(alt) + 5, header->height() / 2));
    EXPECT_EQ(f.station.selection.sortColumn, alt);
    EXPECT_EQ(list.tableModel().slotAt(0), f.d);
}

TEST(AircraftTables, CellsShowWhatIsKnown) {
    UiStation u;
    const int slot = u.plane(0x4840D6, 35000, 11);
    PlaneRecord& p = u.station.planes[slot];
    // The stale mark is what adds the "M": the age of 11 s shows as "11 M", while the other
    // aircraft, not marked, shows a plain "10".
    p.stale = true;  // as the previous refresh left it
    p.heading = kUnknownHeading;
    p.latitude = 50.123;
    // 19 is 16 + 3, which the big table shows as "SI-3".
    p.interrogator = 19;
    const int ground = u.plane(0x3C0001, 1200, 10);
    // On the ground the altitude cell shows the word "ground" in place of the 1200 ft the record
    // still holds.
    u.station.planes[ground].airborne = false;
    u.station.planes[ground].heading = 3.14159265358979 / 2;

    AircraftTableModel list(u.station, GridKind::List);
    u.station.outlets.aircraftList = nullptr;  // unused: the model is filled by hand
    // Rows are added only between beginRefresh and endRefresh. Their order does not matter here,
    // as the lookup below goes by slot.
    list.beginRefresh();
    list.add(ground);
    list.add(slot);
    list.endRefresh();
    // Finds the row by slot, so the checks hold for any sort order. A missing aircraft gives "?",
    // which cannot be mistaken for the empty text that several cases expect.
    const auto cell = [&](int s, const char* header, GridKind grid, AircraftTableModel& m) {
        for (int row = 0; row < m.rowCount(); ++row)
            if (m.slotAt(row) == s) return m.cellText(row, columnOf(header, grid));
        return QString("?");
    };
    const struct {
        int slot;
        const char* header;
        const char* text;
    } cases[] = {
        {slot, "ICAO24", "4840D6"}, {slot, "Alt", "35000"},  {ground, "Alt", "ground"},
        {slot, "Lat", "50.12"},     {slot, "Long", ""},      {slot, "Head.", ""},
        {ground, "Head.", "90"},    {slot, "T-out", "11 M"}, {ground, "T-out", "10"},
        {slot, "Speed", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.slot, c.header, GridKind::List, list), QString::fromLatin1(c.text))
            << c.header;

    AircraftTableModel big(u.station, GridKind::BigTable);
    // Unlike the list above, this model collects its rows from the plane table itself.
    big.refreshAll();
    EXPECT_EQ(cell(slot, "Interrogator", GridKind::BigTable, big), QStringLiteral("SI-3"));
    EXPECT_EQ(cell(ground, "Interrogator", GridKind::BigTable, big), QString());
    EXPECT_EQ(cell(slot, "Dist [km]", GridKind::BigTable, big), QString());
    EXPECT_EQ(cell(slot, "detected at", GridKind::BigTable, big), QStringLiteral("12:00:00"));
}

TEST(AircraftTables, TheListShowsADroppedAircraftUntilTheNextRefresh) {
    UiStation u;
    u.station.options.dropSeconds = 20;
    // 25 s without a message is past the limit of 20 s, so the next make_Table drops this
    // aircraft; the one at 3 s stays.
    const int old = u.plane(0x100001, 1000, 25);
    u.plane(0x100002, 2000, 3);
    WiredWindow window(u.station, "  (small)");
    // The result counts the aircraft that remain, so it can be smaller than the number of rows:
    // here 1 against 2. The dropped one still has its row although its slot is already free.
    EXPECT_EQ(u.station.cycle.make_Table(), 1);
    AircraftTableModel& model = window.aircraftList()->tableModel();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(u.station.planes[old].used);
    u.station.cycle.make_Table();
    EXPECT_EQ(model.rowCount(), 1);
    u.station.planes[model.slotAt(0)].used = false;
    // Clearing the flag by hand goes past the table's own bookkeeping, so the index is rebuilt
    // before the next refresh. That refresh then has to empty the list as well.
    u.station.planes.reindex();
    EXPECT_EQ(u.station.cycle.make_Table(), 0);
    EXPECT_EQ(model.rowCount(), 0);
}

struct FilterProbe : FilterOutlet {
    uint32_t address = 0;
    void SetFilterAddress(uint32_t a) override { address = a; }
};

TEST(AircraftTables, PickingARowPicksItsAircraftWhenItHasATrack) {
    UiStation u;
    const int tracked = u.plane(0x100001);
    u.track(tracked);
    const int untracked = u.plane(0x100002);
    CountingMap map;
    FilterProbe filter;
    u.station.outlets.filter = &filter;
    WiredWindow window(u.station, "  (small)");
    // The map widget serves the outlet; the probe stands in for it while it counts.
    MapOutlet* scene = u.station.outlets.map;
    // The swap has to follow the construction of the window, which puts its own map widget into
    // this outlet.
    u.station.outlets.map = &map;
    window.show();
    u.station.cycle.make_Table();
    AircraftGrid& list = *window.aircraftList();
    // Rows depend on the sort order, so they are looked up by slot after the table has been
    // filled.
    const auto rowOf = [&](int slot) {
        for (int r = 0; r < list.tableModel().rowCount(); ++r)
            if (list.tableModel().slotAt(r) == slot) return r;
        return -1;
    };

    // Redraws made while the window opened are discarded, so the later check counts only those
    // caused by the click.
    map.draws = 0;
    const QRect cell = list.visualRect(list.model()->index(rowOf(untracked), 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(filter.address, 0x100002u);
    // Without a track there is nothing to select on the map, so no hold starts. The filter address
    // is still set and the map still redrawn.
    EXPECT_EQ(u.station.selection.selectionHold, 0);
    EXPECT_EQ(u.station.selection.mapSelected, -1);
    EXPECT_GE(map.draws, 1);

    const QRect other = list.visualRect(list.model()->index(rowOf(tracked), 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(filter.address, 0x100001u);
    EXPECT_EQ(u.station.selection.selectionHold, 30);  // the redraw did not re-project
    EXPECT_EQ(u.station.selection.pickedSlot, tracked);
    EXPECT_EQ(u.station.selection.mapSelected, tracked);
    // The station outlives both local probes. Its outlets are put back so that neither the
    // window's teardown nor the station is left with a pointer to them.
    u.station.outlets.map = scene;
    u.station.outlets.filter = Outlets().filter;
}

TEST(AircraftTables, TheBigTableCoversTheMainWindowWhileLocked) {
    UiStation u;
    WiredWindow window(u.station, "  (big)");
    window.setGeometry(40, 50, 1300, 820);
    window.show();
    TTableForm& big = window.bigTable();
    EXPECT_FALSE(big.isVisible());
    window.action("ToolButton21")->trigger();
    EXPECT_TRUE(big.isVisible());
    // While locked, the table takes the main window's exact geometry, not a place of its own.
    EXPECT_EQ(big.geometry(), window.geometry());

    // Closing only hides it and keeps its place; unlocked it comes back there.
    big.setGeometry(100, 120, 900, 500);
    big.close();
    EXPECT_FALSE(big.isVisible());
    const WindowPlace& place = u.station.windows.table;
    EXPECT_EQ(place.width, 900);
    EXPECT_EQ(place.height, 500);
    // The action toggles the lock, which is kept with the settings. Only unlocked does reopening
    // use the stored place instead of the main window's geometry.
    window.action("lockedtomainwindow1")->trigger();
    EXPECT_FALSE(u.station.initFile.kept.tableLocked);
    window.action("activate1")->trigger();
    EXPECT_TRUE(big.isVisible());
    EXPECT_EQ(big.size(), QSize(900, 500));
    // Compared with the stored value and not with 100, because a window system may place a window
    // slightly differently from what was asked.
    EXPECT_EQ(big.x(), place.left);
}

}  // namespace
}  // namespace aerotrace::test
