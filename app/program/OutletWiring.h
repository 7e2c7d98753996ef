#pragma once
// The one place of the program where the station's outlets are connected to the parts that
// serve them, and disconnected before those parts go.
namespace aerotrace {

class MainWindow;
class MessageBoxOutlet;
class Station;

// What serves the outlets; either may be missing (no window in a headless run, or not made
// yet during start-up).
struct OutletServers {
    MessageBoxOutlet* messageBoxes = nullptr;
    MainWindow* window = nullptr;
};

// Connects every outlet that one of the servers serves; the others keep what they had.
void connectOutlets(Station& station, const OutletServers& servers);
// Every outlet back to its do-nothing one.
void disconnectOutlets(Station& station);

}  // namespace aerotrace
