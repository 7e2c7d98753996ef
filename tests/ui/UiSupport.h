#pragma once
// What the window tests share: one application object for the program, a station in a
// folder of its own, and aircraft made to order.
#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "station/Station.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

namespace aerotrace::test {

// A station in a temporary program folder, with its clock set.
struct UiStation {
    UiStation(int capacity = 256) : station(capacity, dir.path().toStdString() + "/") {
        station.clock.set(makeDayTime(2026, 5, 1, 12, 0, 0));
    }
    QTemporaryDir dir;
    Station station;

    // A new aircraft, last heard `silence` seconds ago.
    int plane(uint32_t address, int altitude = 0, double silence = 0) {
        const int slot = station.planes.NewPlane(address);
        PlaneRecord& p = station.planes[slot];
        p.altitude = altitude;
        p.lastSeen = station.clock.now() - silence * kOneSecond;
        return slot;
    }
    // Gives the aircraft one track point (a position).
    void track(int slot) {
        station.tracks.AppendTrackPoint(slot, 50.0, 7.0, 10000, station.clock.now());
    }
};

// The main window with the station's outlets wired to it as the program wires them.
struct WiredWindow : MainWindow {
    WiredWindow(Station& s, const char* suffix = "  (small)")
        : MainWindow(s, QString::fromLatin1(suffix)), st(s) {
        st.outlets.aircraftList = &aircraftTables();
        st.outlets.heartbeat = &windows().heartBeatForm();
        st.outlets.frameRateWindow = &windows().frameRateWindows();
    }
    ~WiredWindow() override {
        st.outlets.aircraftList = Outlets().aircraftList;
        st.outlets.heartbeat = Outlets().heartbeat;
        st.outlets.frameRateWindow = Outlets().frameRateWindow;
    }
    Station& st;
};

// Counts the redraws of the map.
struct CountingMap : MapOutlet {
    int draws = 0;
    int staticDraws = 0;
    void zeichne(bool rebuildStatic) override {
        ++draws;
        if (rebuildStatic) ++staticDraws;
    }
};

}  // namespace aerotrace::test
