/*
 * Drives the table of aircraft slots through arrival, lookup, silence and drop, and checks the
 * slots along with the selection, the logs and the outlets that depend on them. NewPlane takes the
 * lowest free slot, FindPlane looks an address up and refreshes its lastSeen, and AgeAircraft
 * compares lastSeen with the clock to mark an aircraft stale or free its slot. Most drops are
 * brought about by moving lastSeen back, so the clock and the other aircraft stay untouched. The
 * last tests check the menu that sets the drop time.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <utility>

#include "TrackingTestSupport.h"
#include "tracking/PlaneTable.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// Stands in for the watch list and the decoded-data server, which live in other windows.
class NewAircraftRecorder : public WatchListOutlet, public DecodedDataServerOutlet {
  public:
    void CheckNewPlane(uint32_t address, int slot) override { checked.emplace_back(address, slot); }
    void ServerSendAir(int slot) override { airSent.push_back(slot); }
    std::vector<std::pair<uint32_t, int>> checked;
    std::vector<int> airSent;
};

class PlaneTableTest : public StationTest {
  protected:
    PlaneTable& planes = parts.planes;
    NewAircraftRecorder recorder;

    void SetUp() override {
        StationTest::SetUp();
        parts.outlets.watchList = &recorder;
        parts.planes.decodedServer = &recorder;
    }

    void loadDatabase(const std::string& lines) {
        writeData("extra/icao24plus.txt", lines);
        parts.airframes.LoadJets(false);
    }
    // The table refresh of one slot after the aircraft stayed silent for the given time.
    int ageAfterSilence(int slot, double seconds) {
        // lastSeen is kept in the clock's own unit, so the seconds are scaled by kOneSecond before
        // they are taken off. The value returned is the silence in whole seconds.
        planes[slot].lastSeen = parts.clock.now() - seconds * kOneSecond;
        return planes.AgeAircraft(slot);
    }
    // One second over the limit, because an aircraft silent for exactly dropSeconds stays. With
    // the starting value of 300 this gives 301. It cannot free a slot while dropSeconds is 0,
    // which means never.
    void dropSlot(int slot) { ageAfterSilence(slot, parts.options.dropSeconds + 1); }
    // Needs an empty table, as it expects the aircraft number i to land in slot i. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void fill(int count, uint32_t firstAddress = 0x3C0000) {
        for (int i = 0; i < count; ++i) ASSERT_EQ(planes.NewPlane(firstAddress + uint32_t(i)), i);
    }
};

TEST_F(PlaneTableTest, StartsEmptyWithMaxSlotOne) {
    // The highest slot starts at 1 although no slot is in use, so loops up to maxSlot must check
    // the used flag.
    EXPECT_EQ(planes.maxSlot(), 1);
    for (int slot = 0; slot < planes.capacity(); ++slot) {
        EXPECT_FALSE(planes[slot].used);
        EXPECT_EQ(planes[slot].distance, kNoDistance);
    }
    EXPECT_EQ(planes.FindPlane(0x3C6586), 256);
}

TEST_F(PlaneTableTest, SlotsAreTakenLowestFirstAndColouredBySlotNumber) {
    // black, red, green, blue, gray, purple, olive, navy, then black again (0x00BBGGRR)
    const uint32_t expected[] = {0x000000, 0x0000FF, 0x008000, 0xFF0000, 0x808080,
                                 0x800080, 0x008080, 0x800000, 0x000000};
    for (int slot = 0; slot < 9; ++slot) {
        ASSERT_EQ(planes.NewPlane(0x400000 + uint32_t(slot)), slot);
        EXPECT_EQ(planes[slot].colour, expected[slot]) << "slot " << slot;
    }
    EXPECT_EQ(planes.maxSlot(), 8);
}

TEST_F(PlaneTableTest, NewPlaneInitialisesAReusedSlotAndTellsTheOutlets) {
    const int slot = planes.NewPlane(0x3C6586);
    PlaneRecord& p = planes[slot];
    // The track storage belongs to the slot and not to the aircraft: the pointer has to survive
    // the reuse, and only trackLast going back to -1 empties the track.
    TrackPoint* const track = p.track;
    p.airborne = false;
    p.cprLatEven = p.cprLonOdd = 1234;
    p.cprTimeEven = 5;
    p.positionQuality = 3;
    p.latitude = 50;
    p.altitude = 35000;
    p.trackLast = 7;
    p.speed = 420;
    p.heading = 1.5;
    p.verticalRate = -640;
    p.ident = "DLH4AB  ";
    // An octal literal with the value 512, since the digits of a squawk are octal; its text form
    // is "1000".
    p.squawk = 01000;
    p.squawkText = "1000";
    p.interrogator = 3;
    p.distance = 12.5;
    p.symbolClass = 3;
    dropSlot(slot);
    ASSERT_FALSE(p.used);

    parts.clock.advanceSeconds(60);
    ASSERT_EQ(planes.NewPlane(0x4840D6), slot);
    EXPECT_TRUE(p.used);
    EXPECT_FALSE(p.stale);
    EXPECT_TRUE(p.airborne);
    EXPECT_EQ(p.address, 0x4840D6u);
    EXPECT_EQ(p.firstSeen, parts.clock.now());
    EXPECT_EQ(p.lastSeen, parts.clock.now());
    EXPECT_EQ(p.lastPositionTime, 0);
    EXPECT_EQ(p.cprLatEven, 0);
    EXPECT_EQ(p.cprLonOdd, 0);
    EXPECT_EQ(p.cprTimeEven, 0);
    EXPECT_EQ(p.positionQuality, 0);
    EXPECT_EQ(p.latitude, 0);
    EXPECT_EQ(p.altitude, 0);
    EXPECT_EQ(p.trackLast, -1);
    EXPECT_EQ(p.track, track);
    EXPECT_EQ(p.speed, 0);
    EXPECT_EQ(p.heading, kUnknownHeading);
    EXPECT_EQ(p.verticalRate, 0);
    EXPECT_TRUE(p.ident.empty());
    EXPECT_EQ(p.squawk, 0);
    EXPECT_TRUE(p.squawkText.empty());
    EXPECT_EQ(p.interrogator, -1);
    EXPECT_EQ(p.distance, kNoDistance);
    EXPECT_EQ(p.symbolClass, 1);

    EXPECT_EQ(planes.FindPlane(0x3C6586), 256);
    EXPECT_EQ(planes.FindPlane(0x4840D6), slot);
    const std::vector<std::pair<uint32_t, int>> told = {{0x3C6586, slot}, {0x4840D6, slot}};
    EXPECT_EQ(recorder.checked, told);
    EXPECT_EQ(recorder.airSent, (std::vector<int>{slot, slot}));
}

TEST_F(PlaneTableTest, FindPlaneRefreshesLastSeen) {
    const int slot = planes.NewPlane(0x3C6586);
    parts.clock.advanceSeconds(7);
    EXPECT_EQ(planes.FindPlane(0x3C6586), slot);
    EXPECT_EQ(planes[slot].lastSeen, parts.clock.now());
    EXPECT_EQ(planes.FindPlane(0x3C6587), 256);
}

TEST_F(PlaneTableTest, FindPlaneAgreesWithAScanOfTheSlotsThroughChurn) {
    // Aircraft come and go in random order, now and then an address twice, until the
    // address index has seen every kind of collision and removal; after each step every
    // address of the pool must give what a scan of the slots gives.
    std::mt19937 random(1090);
    // 400 picks exceed the 256 slots, so the table can fill up and refuse an aircraft. The fixed
    // seed gives the same sequence in each run, which makes a failing step repeatable. Two steps
    // in three try to add, and an address already present is added again about once in 16 tries.
    std::vector<uint32_t> pool;
    for (int i = 0; i < 400; ++i) pool.push_back(0x3C0000 + uint32_t(random() % 0x4000));
    // The plain search that the address index must match: lowest used slot first, capacity (256)
    // when there is none. As it stops at maxSlot, a maxSlot that fell too far would show up as a
    // difference too.
    const auto scan = [&](uint32_t address) {
        for (int slot = 0; slot <= planes.maxSlot(); ++slot)
            if (planes[slot].used && planes[slot].address == address) return slot;
        return planes.capacity();
    };
    for (int step = 0; step < 6000; ++step) {
        const uint32_t address = pool[random() % pool.size()];
        const int slot = int(random() % 256);
        if (random() % 3 != 0) {
            if (scan(address) == 256 || random() % 16 == 0) planes.NewPlane(address);
        } else if (planes[slot].used) {
            dropSlot(slot);
        }
        for (uint32_t a : pool) ASSERT_EQ(planes.FindPlane(a), scan(a)) << "step " << step;
    }
}

TEST_F(PlaneTableTest, FindPlaneGivesTheLowestUsedSlotOfAnAddress) {
    // After the next steps slots 0, 1 and 2 all hold 3C0001, with slot 1 the oldest. The lowest
    // number has to win, not the age, so the drops must lead the lookup from 0 to 1 to 2 and then
    // to 256.
    fill(2, 0x3C0000);  // slots 0 and 1
    dropSlot(0);
    ASSERT_EQ(planes.NewPlane(0x3C0001), 0);  // the address of slot 1 again, in a lower slot
    ASSERT_EQ(planes.NewPlane(0x3C0001), 2);
    EXPECT_EQ(planes.FindPlane(0x3C0001), 0);
    dropSlot(0);
    EXPECT_EQ(planes.FindPlane(0x3C0001), 1);
    dropSlot(1);
    EXPECT_EQ(planes.FindPlane(0x3C0001), 2);
    dropSlot(2);
    EXPECT_EQ(planes.FindPlane(0x3C0001), 256);
}

TEST_F(PlaneTableTest, ASlotFreedDirectlyIsNotFound) {
    const int slot = planes.NewPlane(0x3C6586);
    planes[slot].used = false;
    EXPECT_EQ(planes.FindPlane(0x3C6586), 256);
    EXPECT_EQ(planes.NewPlane(0x4840D6), slot);
}

TEST_F(PlaneTableTest, HeavyTypesGetTheHeavySymbol) {
    loadDatabase(
        "3C0001 D-AAAA\tB744\tBoeing 747-430\r\n"
        "3C0002 D-AAAB\tB738\tBoeing 737-8K5\r\n"
        "3C0003 D-AAAC\tA388\tAirbus A380-841\r\n"
        "3C0004 D-AAAD\tMD11\tMcDonnell Douglas MD-11F\r\n"
        "3C0005 D-AAAE\tA12\tAntonov An-124\r\n"
        "3C0006 D-AAAF\tB7\tshort type\r\n"
        "3C0007 D-AAAG\tb744\tlower case\r\n");
    // Class 0 is the heavy symbol and 1 the normal one. The three-letter A12 is enough for heavy,
    // while B7 is too short to match and b744 fails because the comparison heeds letter case.
    // 3C6586 is in no record and gets the normal symbol.
    const struct {
        uint32_t address;
        int symbolClass;
    } cases[] = {{0x3C0001, 0}, {0x3C0002, 1}, {0x3C0003, 0}, {0x3C0004, 0},
                 {0x3C0005, 0}, {0x3C0006, 1}, {0x3C0007, 1}, {0x3C6586, 1}};
    for (const auto& c : cases) {
        const int slot = planes.NewPlane(c.address);
        ASSERT_LT(slot, 256);
        EXPECT_EQ(planes[slot].symbolClass, c.symbolClass) << std::hex << c.address;
        EXPECT_EQ(planes[slot].airframe.found, c.address != 0x3C6586);
    }
    EXPECT_EQ(planes[0].airframe.registration, "D-AAAA");
    EXPECT_EQ(planes[0].airframe.subType, "Boeing 747-430");
    // Only the address the database does not know is listed as unknown.
    EXPECT_EQ(readData("extra/airframesunknown.txt"), "3C6586:Germany   :::\r\n");
}

TEST_F(PlaneTableTest, MaxSlotFallsToTheHighestUsedSlot) {
    fill(5);
    // The value follows the top of the used slots: dropping 4 gives 3, dropping 2 changes nothing,
    // and dropping 3 skips the empty slot 2 and gives 1. An emptied table ends at 0, unlike a
    // fresh one, which starts at 1.
    ASSERT_EQ(planes.maxSlot(), 4);
    dropSlot(4);
    EXPECT_EQ(planes.maxSlot(), 3);
    dropSlot(2);
    EXPECT_EQ(planes.maxSlot(), 3);
    dropSlot(3);
    EXPECT_EQ(planes.maxSlot(), 1);
    dropSlot(0);
    dropSlot(1);
    EXPECT_EQ(planes.maxSlot(), 0);
    EXPECT_EQ(planes.NewPlane(0x4840D6), 0);
    EXPECT_EQ(planes.maxSlot(), 0);
    EXPECT_EQ(planes.NewPlane(0x4840D7), 1);
    EXPECT_EQ(planes.maxSlot(), 1);
}

TEST_F(PlaneTableTest, FullTableGivesNoSlotUntilOneIsDropped) {
    fill(256);
    EXPECT_EQ(planes.NewPlane(0x4840D6), 256);
    EXPECT_EQ(planes.maxSlot(), 255);
    EXPECT_EQ(planes.FindPlane(0x4840D6), 256);
    EXPECT_EQ(recorder.airSent.size(), 256u);  // nothing announced for the refused one
    dropSlot(17);
    EXPECT_EQ(planes.NewPlane(0x4840D6), 17);
    EXPECT_EQ(planes.NewPlane(0x4840D7), 256);
}

TEST_F(PlaneTableTest, SilenceOverTenSecondsMarksStaleAndClearsCpr) {
    // 10.4 seconds count as 10 and leave the aircraft fresh, while 11 is over the limit. The four
    // CPR values add up to 10 as long as they are kept and to 0 once cleared. 299 stays below the
    // 300 that would allow a drop.
    const struct {
        double silence;
        int seconds;
        bool stale;
    } cases[] = {{0, 0, false}, {10.4, 10, false}, {11, 11, true}, {299, 299, true}};
    for (const auto& c : cases) {
        const int slot = planes.NewPlane(0x3C6586);
        PlaneRecord& p = planes[slot];
        p.cprLatEven = 1;
        p.cprLatOdd = 2;
        p.cprLonEven = 3;
        p.cprLonOdd = 4;
        EXPECT_EQ(ageAfterSilence(slot, c.silence), c.seconds);
        EXPECT_EQ(p.stale, c.stale) << c.silence;
        const int cprSum = p.cprLatEven + p.cprLatOdd + p.cprLonEven + p.cprLonOdd;
        EXPECT_EQ(cprSum, c.stale ? 0 : 10) << c.silence;
        EXPECT_TRUE(p.used);
        dropSlot(slot);
    }
}

TEST_F(PlaneTableTest, AFrameAfterSilenceClearsStaleAtTheNextRefresh) {
    const int slot = planes.NewPlane(0x3C6586);
    ageAfterSilence(slot, 11);
    ASSERT_TRUE(planes[slot].stale);
    planes.FindPlane(0x3C6586);
    EXPECT_EQ(planes.AgeAircraft(slot), 0);
    EXPECT_FALSE(planes[slot].stale);
}

TEST_F(PlaneTableTest, DropsOnlyAfterMoreThanDropSeconds) {
    clickDropAircraft(parts.options, 0);  // "after 20 s"
    fill(2);
    // At exactly 20 seconds the aircraft stays; at 21 it goes, and the call still returns the
    // silence of the aircraft it has just dropped.
    EXPECT_EQ(ageAfterSilence(0, 20), 20);
    EXPECT_TRUE(planes[0].used);
    EXPECT_EQ(ageAfterSilence(0, 21), 21);
    EXPECT_FALSE(planes[0].used);
    EXPECT_EQ(planes.FindPlane(0x3C0000), 256);

    // The silence tried here is longer than the longest menu choice of 36000 seconds, so only the
    // special meaning of 0 keeps the aircraft.
    parts.options.dropSeconds = 0;  // never
    ageAfterSilence(1, 100000);
    EXPECT_TRUE(planes[1].used);
}

TEST_F(PlaneTableTest, DroppingThePickedAircraftEndsItsSelection) {
    fill(3);
    // The picked slot and the one selected on the map differ on purpose. Dropping slot 0 must
    // touch neither, slot 1 ends only the hold, and slot 2 clears only the map selection.
    parts.selection.pickedSlot = 1;
    parts.selection.selectionHold = 30;
    parts.selection.mapSelected = 2;
    dropSlot(0);
    EXPECT_EQ(parts.selection.selectionHold, 30);
    EXPECT_EQ(parts.selection.mapSelected, 2);
    dropSlot(1);
    EXPECT_EQ(parts.selection.selectionHold, 0);
    EXPECT_EQ(parts.selection.mapSelected, 2);
    dropSlot(2);
    EXPECT_EQ(parts.selection.mapSelected, -1);
}

TEST_F(PlaneTableTest, SeenLogRecordsArrivalAndDrop) {
    loadDatabase("3C6586 D-AIBA\tA319\tAirbus A319-112\r\n");
    parts.options.logDetected = true;
    planes.NewPlane(0x3C6586);
    planes.NewPlane(0xAB1234);
    planes[0].ident = "DLH4AB  ";
    planes[1].ident = "N123";
    // Moves the clock itself, so that the drop lines carry 10:05:01, which is 301 seconds after
    // arrival. The aircraft are then aged in the order 1, 0, and the log has to show that order.
    parts.clock.advanceSeconds(301);
    planes.AgeAircraft(1);
    planes.AgeAircraft(0);
    EXPECT_EQ(readData("log/airframesseen-260504.txt"),
              "3C6586\tD-AIBA\tA319\tAirbus A319-112\t> 10:00:00\t\r\n"
              "AB1234\t#USA       \t\t\t> 10:00:00\t\r\n"
              "AB1234\t#USA       \t\t\t< 10:05:01\tN123\r\n"
              "3C6586\tD-AIBA\tA319\tAirbus A319-112\t< 10:05:01\tDLH4AB  \r\n");
}

TEST_F(PlaneTableTest, FailingSeenLogStillCompletesTheNewAircraft) {
    parts.options.logDetected = true;
    blockFolder("log");
    // The error may reach the caller only after the rest is done: the slot can be found, both
    // outlets have been told and the unknown list is written.
    EXPECT_THROW(planes.NewPlane(0x3C6586), std::runtime_error);
    EXPECT_EQ(planes.FindPlane(0x3C6586), 0);
    EXPECT_EQ(recorder.checked.size(), 1u);
    EXPECT_EQ(recorder.airSent, std::vector<int>{0});
    EXPECT_TRUE(dataExists("extra/airframesunknown.txt"));
}

TEST_F(PlaneTableTest, FailingUnknownListStillAnnouncesTheAircraft) {
    // With the log on, its line can prove that NewPlane went on after the unknown list failed. The
    // country with a # in front stands in for the missing registration.
    parts.options.logDetected = true;
    blockFolder("extra");
    EXPECT_THROW(planes.NewPlane(0x3C6586), std::runtime_error);
    EXPECT_EQ(planes.FindPlane(0x3C6586), 0);
    EXPECT_EQ(recorder.airSent, std::vector<int>{0});
    EXPECT_EQ(readData("log/airframesseen-260504.txt"),
              "3C6586\t#Germany   \t\t\t> 10:00:00\t\r\n");
}

TEST_F(PlaneTableTest, FailingSeenLogStillCompletesTheDrop) {
    // The table is filled before the log is switched on and its folder blocked, or these arrivals
    // would throw already. The drop must still free the slot, lower maxSlot and end the hold.
    fill(3);
    parts.selection.pickedSlot = 2;
    parts.selection.selectionHold = 30;
    parts.options.logDetected = true;
    blockFolder("log");
    EXPECT_THROW(dropSlot(2), std::runtime_error);
    EXPECT_FALSE(planes[2].used);
    EXPECT_EQ(planes.maxSlot(), 1);
    EXPECT_EQ(parts.selection.selectionHold, 0);
    parts.options.logDetected = false;
    EXPECT_EQ(planes.NewPlane(0x4840D6), 2);
}

TEST(DropAircraftMenu, EachItemSetsItsSecondsAndShowsChecked) {
    StationOptions options;
    EXPECT_EQ(checkedDropAircraft(options), 2);  // "after 5 min" at start
    const int seconds[] = {20, 60, 300, 1800, 3600, 36000};
    for (int choice = 0; choice < 6; ++choice) {
        clickDropAircraft(options, choice);
        EXPECT_EQ(options.dropSeconds, seconds[choice]);
        EXPECT_EQ(checkedDropAircraft(options), choice);
    }
    // Choices outside 0 to 5 are ignored, so the last valid setting of 36000 stays. A value that
    // matches no item, such as 0, leaves no item checked and gives -1.
    clickDropAircraft(options, 6);
    clickDropAircraft(options, -1);
    EXPECT_EQ(options.dropSeconds, 36000);
    options.dropSeconds = 0;
    EXPECT_EQ(checkedDropAircraft(options), -1);
}

TEST(DropAircraftMenu, HideAfter20sToggles) {
    StationOptions options;
    EXPECT_FALSE(options.hideAfter20s);
    clickHideAfter20s(options);
    EXPECT_TRUE(options.hideAfter20s);
    clickHideAfter20s(options);
    EXPECT_FALSE(options.hideAfter20s);
}

}  // namespace
